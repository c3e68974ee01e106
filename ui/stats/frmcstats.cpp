/*
 * Shows a seat's results by count range as a table of labels with a total row. The constructor
 * builds the rows once; after that showView() only replaces their texts, first with the design
 * texts and then, through playerChosen(), with the figures of the chosen seat. The table and
 * settings are held by reference and must outlive the window.
 */
#include "ui/stats/frmcstats.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace korvo {

namespace {

// Each row has a layout of its own, so only these fixed widths make the columns line up.
constexpr int kRangeWidth = 90, kValueWidth = 95;

QFrame* rowFrame(QWidget* parent, bool grey) {
    auto* f = new QFrame(parent);
    if (grey) {
        // A plain child frame does not paint its own background; without this the grey in the
        // palette would not show.
        f->setAutoFillBackground(true);
        QPalette pal = f->palette();
        pal.setColor(QPalette::Window, kBandGrey);
        f->setPalette(pal);
    }
    return f;
}

}  // namespace

FrmCstats::FrmCstats(const TableState& table, const GameSettings& gs, QWidget* owner,
                     std::function<void()> afterClose)
    : StatsWindow("frmCstats", QStringLiteral("Count Statistics"), QStringLiteral("stats"), owner,
                  std::move(afterClose)),
      table_(table),
      gs_(gs) {
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addLayout(playerRow(QStringLiteral("Player")));
    layout->addSpacing(6);

    // One row: the range label and four value labels in fixed columns.
    std::array<QString, 4> heads;
    // The headings must be the first row added: that call finds heads empty and stores its texts
    // there. Later calls find them filled and describe each value by its row's label and its
    // column's heading, so a row added first by mistake would give its own texts as headings.
    auto addRow = [&](QFrame* frame, QLabel* first, std::array<QLabel*, 4> values) {
        for (size_t i = 0; i < values.size(); ++i) {
            if (heads[i].isEmpty())
                heads[i] = values[i]->text();  // the first row is the headings
            else
                describeCell(values[i], first->text(), heads[i]);
        }
        auto* row = new QHBoxLayout(frame);
        row->setContentsMargins(8, 2, 8, 2);
        first->setFixedWidth(kRangeWidth);
        row->addWidget(first);
        for (QLabel* v : values) {
            v->setFixedWidth(kValueWidth);
            row->addWidget(v);
        }
        layout->addWidget(frame);
    };
    // Returns the label it was given, so it can wrap a new label right where a row is put
    // together.
    auto bold = [](QLabel* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };

    QFrame* head = rowFrame(this, false);
    addRow(head, bold(new QLabel(QStringLiteral("Count Range"), head)),
           {bold(valueLabel(head, QStringLiteral("Label3"), QStringLiteral("Hands"))),
            bold(valueLabel(head, QStringLiteral("Label4"), QStringLiteral("$ Wagered"))),
            bold(valueLabel(head, QStringLiteral("Label5"), QStringLiteral("$  Won"))),
            bold(valueLabel(head, QStringLiteral("Label6"), QStringLiteral("Percent")))});

    for (int r = 0; r < kCountRanges; ++r) {
        // Even rows are grey, beginning with row 0. With fourteen ranges the last one, row 13, is
        // plain, so the grey total row stands out beneath it.
        QFrame* f = rowFrame(this, r % 2 == 0);
        lblHands[r] = valueLabel(f, QStringLiteral("lblHands%1").arg(r), QString());
        lblWagered[r] = valueLabel(f, QStringLiteral("lblWagered%1").arg(r), QString());
        lblWon[r] = valueLabel(f, QStringLiteral("lblWon%1").arg(r), QString());
        lblPercent[r] = valueLabel(f, QStringLiteral("lblPercent%1").arg(r), QString());
        addRow(f, new QLabel(QString::fromLatin1(kCountRangeLabels[static_cast<size_t>(r)]), f),
               {lblHands[r], lblWagered[r], lblWon[r], lblPercent[r]});
    }
    layout->addSpacing(6);
    QFrame* total = rowFrame(this, true);
    Label8 = bold(valueLabel(total, QStringLiteral("Label8"), QString()));
    Label9 = bold(valueLabel(total, QStringLiteral("Label9"), QString()));
    Label10 = bold(valueLabel(total, QStringLiteral("Label10"), QString()));
    Label11 = bold(valueLabel(total, QStringLiteral("Label11"), QString()));
    addRow(total, bold(new QLabel(QStringLiteral("Total"), total)),
           {Label8, Label9, Label10, Label11});
    layout->addSpacing(8);
    layout->addLayout(buttonRow());
    // The value labels were made empty, so they get texts before the window is placed.
    showView(countStatsDesignTexts());
    placeOnOwner();
}

// Sets the text of each value label, total included, so nothing of the seat shown before remains.
// Row r of the view goes to the labels with index r; the won and percent columns go through
// setColoured(), the others are plain text.
void FrmCstats::showView(const CountStatsView& v) {
    for (int r = 0; r < kCountRanges; ++r) {
        const CountRowView& row = v.rows[static_cast<size_t>(r)];
        lblHands[r]->setText(QString::fromStdString(row.hands));
        lblWagered[r]->setText(QString::fromStdString(row.wagered));
        setColoured(lblWon[r], row.won);
        setColoured(lblPercent[r], row.percent);
    }
    Label8->setText(QString::fromStdString(v.total.hands));
    Label9->setText(QString::fromStdString(v.total.wagered));
    setColoured(Label10, v.total.won);
    setColoured(Label11, v.total.percent);
}

// Works the view out afresh from the table at each call, so choosing a seat again picks up rounds
// played since.
void FrmCstats::playerChosen(int p) {
    showView(countStatsFor(table_, gs_, p));
}

}  // namespace korvo
