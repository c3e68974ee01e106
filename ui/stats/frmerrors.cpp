/*
 * Builds a two-by-two grid of figures above a text box that lists the descriptions. The
 * constructor lays out the widgets, fills them with the design texts and only then sizes and
 * places the window. After that a seat button, or choosePlayer from outside, reaches playerChosen,
 * which has the figures worked out from the table and passes them to showView. The table is held
 * by reference, so it must outlive the window.
 */
#include "ui/stats/frmerrors.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace korvo {

FrmErrors::FrmErrors(const TableState& table, QWidget* owner, std::function<void()> afterClose)
    : StatsWindow("frmErrors", QStringLiteral("Betting/Playing Errors"), QStringLiteral("stats"),
                  owner, std::move(afterClose)),
      table_(table) {
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(playerRow(QStringLiteral("Player ")));

    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    // Returns the label it is given, so that a label can be made, set bold and added to a layout
    // in one expression.
    auto bold = [](QLabel* l) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    grid->addWidget(bold(valueLabel(frame, QString(), QStringLiteral("Total"))), 0, 1);
    grid->addWidget(bold(valueLabel(frame, QString(), QStringLiteral("% of Hands"))), 0, 2);
    grid->addWidget(bold(new QLabel(QStringLiteral("Betting Errors"), frame)), 1, 0);
    grid->addWidget(bold(new QLabel(QStringLiteral("Playing Errors"), frame)), 2, 0);
    lblBerrT = valueLabel(frame, QStringLiteral("lblBerrT"), QString());
    lblBerrP = valueLabel(frame, QStringLiteral("lblBerrP"), QString());
    lblPerrT = valueLabel(frame, QStringLiteral("lblPerrT"), QString());
    lblPerrP = valueLabel(frame, QStringLiteral("lblPerrP"), QString());
    // The same words as the visible headings, so that lblBerrT, for one, is described as "Betting
    // Errors, Total".
    const QString total = QStringLiteral("Total"), share = QStringLiteral("% of Hands");
    const QString betting = QStringLiteral("Betting Errors"),
                  playing = QStringLiteral("Playing Errors");
    describeCell(lblBerrT, betting, total);
    describeCell(lblBerrP, betting, share);
    describeCell(lblPerrT, playing, total);
    describeCell(lblPerrP, playing, share);
    grid->addWidget(lblBerrT, 1, 1);
    grid->addWidget(lblBerrP, 1, 2);
    grid->addWidget(lblPerrT, 2, 1);
    grid->addWidget(lblPerrP, 2, 2);
    layout->addWidget(frame);

    layout->addWidget(
        bold(new QLabel(QStringLiteral("Description of Betting and Playing Errors"), this)));
    txtErrors = new QPlainTextEdit(this);
    txtErrors->setObjectName(QStringLiteral("txtErrors"));
    txtErrors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Each line of the log stays on one line; a long one scrolls sideways.
    txtErrors->setLineWrapMode(QPlainTextEdit::NoWrap);
    txtErrors->setTabChangesFocus(true);  // Tab goes on to OK, as everywhere else
    txtErrors->setMinimumSize(520, 220);
    QPalette pal = txtErrors->palette();
    pal.setColor(QPalette::Text, QColor(255, 0, 0));
    txtErrors->setPalette(pal);
    layout->addWidget(txtErrors);
    layout->addLayout(buttonRow());
    // Has to come before placeOnOwner, which freezes the window at the size hint it has with these
    // texts.
    showView(errorStatsDesignTexts());
    placeOnOwner();
}

void FrmErrors::showView(const ErrorStatsView& v) {
    lblBerrT->setText(QString::fromStdString(v.bettingTotal));
    lblBerrP->setText(QString::fromStdString(v.bettingPercent));
    lblPerrT->setText(QString::fromStdString(v.playingTotal));
    lblPerrP->setText(QString::fromStdString(v.playingPercent));
    QString log = QString::fromStdString(v.log);
    // Folds each CR LF pair into one line feed: "a\r\nb" goes in as "a\nb", two lines with no
    // stray carriage return.
    log.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtErrors->setPlainText(log);
}

void FrmErrors::playerChosen(int p) {
    showView(errorStatsFor(table_, p));
}

}  // namespace korvo
