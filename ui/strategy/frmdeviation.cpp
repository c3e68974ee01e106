/*
 * Edits one cell's deviation in a small modal dialog. The constructor turns the cell's text into a
 * DeviationForm, keeps it as opened_ and sets the controls from it. On OK, shown() reads the
 * controls back into a second form, and deviationText either refuses it or lets the dialog be
 * accepted with the result in text_. Cancel leaves through reject, without that step.
 */
#include "ui/strategy/frmdeviation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/dialogkit.h"
#include "ui/common/screenfit.h"

namespace korvo {

namespace {
// The combo box is filled in this order, so an index into the box is also an index into this
// table, in the constructor as in shown(). A move added here also needs the bound of 5 in shown()
// raised.
const std::pair<Move, const char*> kMoves[] = {{Move::Stand, "Stand (S)"},
                                               {Move::Hit, "Hit (H)"},
                                               {Move::Double, "Double (D)"},
                                               {Move::Split, "Split (P)"},
                                               {Move::Surrender, "Surrender (R)"}};
}

FrmDeviation::FrmDeviation(const std::string& cellText, int row, int col, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmDeviation"));
    fitToScreenOnShow(this);
    setWindowTitle(
        QStringLiteral("Deviation: %1 against %2")
            .arg(QString::fromStdString(rowLabel(row)), QString::fromStdString(columnLabel(col))));
    setModal(true);

    chkNone = new QCheckBox(QStringLiteral("No deviation"), this);
    chkNone->setObjectName(QStringLiteral("chkNone"));
    cboMove = new QComboBox(this);
    cboMove->setObjectName(QStringLiteral("cboMove"));
    for (const auto& [move, text] : kMoves) cboMove->addItem(QString::fromLatin1(text));
    cboCompare = new QComboBox(this);
    cboCompare->setObjectName(QStringLiteral("cboCompare"));
    cboCompare->addItem(QStringLiteral(">="));
    cboCompare->addItem(QStringLiteral("<="));
    txtLimit = new QLineEdit(this);
    txtLimit->setObjectName(QStringLiteral("txtLimit"));
    txtLimit->setMaxLength(7);
    txtLimit->setFixedWidth(64);

    auto* g = new QGridLayout;
    g->addWidget(new QLabel(QStringLiteral("Play"), this), 0, 0);
    g->addWidget(cboMove, 0, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("when the running count is"), this), 1, 0, 1, 3);
    g->addWidget(cboCompare, 2, 1);
    g->addWidget(txtLimit, 2, 2);
    g->setColumnStretch(3, 1);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // Keeps Enter with OK even when the focus is on Cancel.
    cmdCancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    auto* cell = new QLabel(
        QStringLiteral("%1 against %2")
            .arg(QString::fromStdString(rowLabel(row)), QString::fromStdString(columnLabel(col))),
        this);
    QFont bold = cell->font();
    bold.setBold(true);
    cell->setFont(bold);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(cell);
    layout->addWidget(chkNone);
    layout->addLayout(g);
    layout->addLayout(buttons);

    opened_ = deviationFormFor(cellText);
    chkNone->setChecked(opened_.none);
    // If no entry matches the move, the box stays on its first one, Stand.
    for (int i = 0; i < cboMove->count(); ++i)
        if (kMoves[i].first == opened_.move) cboMove->setCurrentIndex(i);
    // Follows the order in which the two signs were added: 0 is ">=", 1 is "<=".
    cboCompare->setCurrentIndex(opened_.atOrAbove ? 0 : 1);
    txtLimit->setText(QString::fromStdString(opened_.limit));
    auto enable = [this](bool none) {
        for (QWidget* w : {static_cast<QWidget*>(cboMove), static_cast<QWidget*>(cboCompare),
                           static_cast<QWidget*>(txtLimit)})
            w->setEnabled(!none);
    };
    // Called by hand because the signal is connected only below, and setChecked would send none
    // anyway if the box did not change.
    enable(opened_.none);
    // The width is at least 240; the height of 0 in the minimum leaves the hint's own height as it
    // is.
    setFixedSize(sizeHint().expandedTo(QSize(240, 0)));

    connect(chkNone, &QCheckBox::toggled, this, enable);
    connect(cmdOK, &QPushButton::clicked, this, &FrmDeviation::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    installDialogKeys(this, QStringLiteral("strategy"));
}

DeviationForm FrmDeviation::shown() const {
    // Reads all the controls even when "No deviation" has greyed them out, so none has to be
    // looked at first. With Stand, ">=" and 2 entered, the form holds Move::Stand, atOrAbove true
    // and the limit "2".
    DeviationForm f;
    f.none = chkNone->isChecked();
    const int i = cboMove->currentIndex();
    // currentIndex is -1 when nothing is selected; Stand is then used rather than reading outside
    // the table.
    f.move = i >= 0 && i < 5 ? kMoves[i].first : Move::Stand;
    f.atOrAbove = cboCompare->currentIndex() != 1;
    f.limit = txtLimit->text().toStdString();
    return f;
}

void FrmDeviation::ok() {
    // A value coming back means refusal: the message is shown and the dialog stays open with the
    // entries as typed, so that they can be corrected.
    if (const auto refused = deviationText(shown(), opened_, text_)) {
        showRefused(this, *refused, windowTitle());
        return;
    }
    accept();
}

}  // namespace korvo
