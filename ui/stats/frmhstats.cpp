/*
 * Shows one seat's hand counts and percentages as rows on grey bands, one band for each entry of
 * kHandGroups. The constructor builds the rows from kHandRowSpecs and stores the value labels by
 * row number, and showView later fills them by that same number. A chosen seat goes through
 * playerChosen, which takes a fresh view from the table. The table is held by reference and must
 * outlive the window.
 */
#include "ui/stats/frmhstats.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvo {

namespace {
constexpr int kLabelWidth = 130, kValueWidth = 80;
}

FrmHstats::FrmHstats(const TableState& table, QWidget* owner, std::function<void()> afterClose)
    : StatsWindow("frmHstats", QStringLiteral("Hand Statistics"), QStringLiteral("stats"), owner,
                  std::move(afterClose)),
      table_(table) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(playerRow(QStringLiteral("Player")));

    auto* heads = new QHBoxLayout;
    heads->setContentsMargins(8, 0, 8, 0);
    // Leaves the width of the row labels free, so that the headings stand above the values. The
    // side margins of 8 match those of the bands for the same reason.
    heads->addSpacing(kLabelWidth);
    auto* number = valueLabel(this, QStringLiteral("Label3"), QStringLiteral("Number"));
    auto* percent = valueLabel(this, QStringLiteral("Label5"), QStringLiteral("Percentage"));
    for (QLabel* h : {number, percent}) {
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        h->setFixedWidth(kValueWidth);
        heads->addWidget(h);
    }
    layout->addLayout(heads);

    for (const auto& [first, count] : kHandGroups) {
        auto* band = new QFrame(this);
        // Without this the band would not paint the grey set in its palette.
        band->setAutoFillBackground(true);
        QPalette pal = band->palette();
        pal.setColor(QPalette::Window, kBandGrey);
        band->setPalette(pal);
        auto* grid = new QGridLayout(band);
        grid->setContentsMargins(8, 3, 8, 3);
        grid->setVerticalSpacing(1);
        for (int i = first; i < first + count; ++i) {
            const HandRowSpec& row = kHandRowSpecs[static_cast<size_t>(i)];
            auto* label = new QLabel(QString::fromLatin1(row.label), band);
            label->setFixedWidth(kLabelWidth);
            label->setIndent(row.indented ? 18 : 0);
            if (!row.indented) {
                QFont f = label->font();
                f.setBold(true);
                label->setFont(f);
            }
            // A negative counter marks the row whose number label has a name of its own instead of
            // a numbered one.
            lblNumber[i] = valueLabel(band,
                                      row.counter < 0 ? QStringLiteral("lblThands")
                                                      : QStringLiteral("lblNumber%1").arg(i),
                                      QString());
            lblPercent[i] = valueLabel(band, QStringLiteral("lblPercent%1").arg(i), QString());
            lblNumber[i]->setFixedWidth(kValueWidth);
            lblPercent[i]->setFixedWidth(kValueWidth);
            describeCell(lblNumber[i], label->text(), number->text());
            describeCell(lblPercent[i], label->text(), percent->text());
            grid->addWidget(label, i - first, 0);
            grid->addWidget(lblNumber[i], i - first, 1);
            grid->addWidget(lblPercent[i], i - first, 2);
        }
        layout->addWidget(band);
    }
    layout->addLayout(buttonRow());
    showView(handStatsDesignTexts());
    placeOnOwner();
}

void FrmHstats::showView(const HandStatsView& v) {
    setWindowTitle(QString::fromStdString(v.caption));
    // Relies on the groups covering every row from 0 to kHandRows - 1: a row in no group would
    // have no labels to write to.
    for (int i = 0; i < kHandRows; ++i) {
        lblNumber[i]->setText(QString::fromStdString(v.number[i]));
        lblPercent[i]->setText(QString::fromStdString(v.percent[i]));
    }
}

void FrmHstats::playerChosen(int p) {
    showView(handStatsFor(table_, p));
}

}  // namespace korvo
