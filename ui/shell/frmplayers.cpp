/*
 * Runs the modal dialog that seats the players, with one row of controls for each seat. Two forms
 * are kept: opened_ stays as first filled in, while form_ follows the player and Wong choices as
 * they are clicked. Bankrolls and bet units live only in their boxes until shown() merges them
 * with form_. ok() passes that to applyPlayers and then tells the engine, first about changed
 * bankrolls and then that the players are confirmed. reject() hands the copy taken at opening to
 * cancelPlayers.
 */
#include "ui/shell/frmplayers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/engine/engine.h"
#include "ui/common/dialogkit.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/common/screenfit.h"
#include "ui/strategy/frmstrategy.h"

namespace korvo {

namespace {

// Indexed by seat number, so entry 0 is only a filler. The list must grow with kSeats: a missing
// heading would be a null pointer.
const char* const kHeadings[kSeats + 1] = {
    "", "Position One: First Base", "Position Two: Second Base", "Position Three: Third Base"};

}  // namespace

// before_ copies the settings at opening. It serves both to undo on Cancel and, in ok(), to find
// the seats whose bankroll has changed.
FrmPlayers::FrmPlayers(AppState& state, Engine& engine, QString shipped, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state),
      engine_(engine),
      shipped_(std::move(shipped)),
      before_(state.gs) {
    setObjectName(QStringLiteral("frmPlayers"));
    fitToScreenOnShow(this);
    setWindowTitle(QStringLiteral("Players"));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    for (int p = 1; p <= kSeats; ++p) {
        auto* row = new QGroupBox(QString::fromLatin1(kHeadings[p]), this);
        cboPlayer[p] = new QComboBox(row);
        cboPlayer[p]->setObjectName(indexed("cboPlayer", p));
        // The position in this list is the stored value: the constructor selects an item by
        // opened_.player and shown() returns currentIndex. The order of kPlayerItems therefore has
        // to agree with the numbers in the form.
        for (const char* item : kPlayerItems) cboPlayer[p]->addItem(QString::fromLatin1(item));
        cboBank[p] = typedList(row, indexed("cboBank", p), kBankrollItems);
        cboBank[p]->setMinimumContentsLength(8);
        cboUnit[p] = typedList(row, indexed("cboUnit", p), kBetUnitItems);
        cboUnit[p]->setMinimumContentsLength(8);
        optStrategy[p] = new QPushButton(QStringLiteral("Strategy"), row);
        optStrategy[p]->setObjectName(indexed("optStrategy", p));
        // Keeps the Strategy button from becoming the default button when it has the focus, a role
        // meant for OK.
        optStrategy[p]->setAutoDefault(false);
        optWong[p] = new QCheckBox(QStringLiteral("Wong In"), row);
        optWong[p]->setObjectName(indexed("optWong", p));
        optWong[p]->setToolTip(
            QStringLiteral("The seat sits out until you press Wong-In on the table"));

        auto* g = new QGridLayout(row);
        g->addWidget(new QLabel(QStringLiteral("Player"), row), 0, 0);
        g->addWidget(new QLabel(QStringLiteral("Bankroll"), row), 0, 1);
        g->addWidget(new QLabel(QStringLiteral("Bet Unit"), row), 0, 2);
        g->addWidget(cboPlayer[p], 1, 0);
        g->addWidget(cboBank[p], 1, 1);
        g->addWidget(cboUnit[p], 1, 2);
        g->addWidget(optStrategy[p], 1, 3);
        g->addWidget(optWong[p], 1, 4);
        g->setColumnMinimumWidth(4, 80);
        layout->addWidget(row);

        // The handlers capture p by value, which gives each row its own seat number after the loop
        // has ended. activated is emitted for a user's choice only, so setCurrentIndex further
        // down doesn't run playerChosen.
        connect(cboPlayer[p], &QComboBox::activated, this,
                [this, p](int index) { playerChosen(p, index); });
        connect(optWong[p], &QCheckBox::clicked, this, [this, p] { wongClicked(p); });
        connect(optStrategy[p], &QPushButton::clicked, this, [this, p] { openStrategy(p); });
    }

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);
    cmdHelp = new QPushButton(QStringLiteral("?"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    cmdHelp->setFixedWidth(28);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    layout->addLayout(buttons);

    // Both forms start out equal. From here on only form_ changes, and opened_ remains the
    // reference that ok() gives to applyPlayers.
    opened_ = form_ = playersFormFor(state_.gs);
    for (int p = 1; p <= kSeats; ++p) {
        cboPlayer[p]->setCurrentIndex(opened_.player[p]);
        setBoxText(cboBank[p], QString::fromStdString(opened_.bankroll[p]));
        setBoxText(cboUnit[p], QString::fromStdString(opened_.betUnit[p]));
    }
    showWongChoices();
    setFixedSize(sizeHint());

    connect(cmdOK, &QPushButton::clicked, this, &FrmPlayers::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmPlayers::reject);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("players"), this); });
    installDialogKeys(this, QStringLiteral("players"), true);
}

void FrmPlayers::showWongChoices() {
    // At most one, and possibly none, of the three is chosen.
    for (int p = 1; p <= kSeats; ++p) optWong[p]->setChecked(form_.wong[p]);
}

// Ticks are redrawn from form_ because choosePlayer works on the whole form, not just on the
// player at this seat.
void FrmPlayers::playerChosen(int seat, int position) {
    choosePlayer(form_, state_.gs, seat, position);
    showWongChoices();
}

// The check box has already toggled itself when this runs, so its own state isn't trusted:
// chooseWong decides in form_ and the boxes are set from that. This happens before the warning, so
// the boxes already show the result while the message is open. setChecked emits no clicked signal,
// hence no recursion.
void FrmPlayers::wongClicked(int seat) {
    const auto warning = chooseWong(form_, state_.gs, seat);
    showWongChoices();
    if (warning)
        msgbox::show(this, QMessageBox::Warning, windowTitle(), QString::fromStdString(*warning));
}

void FrmPlayers::openStrategy(int seat) {
    // Set before the editor is built from the same state_, and left at this seat after it closes.
    // exec() blocks, so the editor on the stack lives until the user is done with it.
    state_.editorSeat = seat;
    FrmStrategy editor(state_, shipped_, this);
    editor.exec();
}

// Starts from form_ because the Wong choices are kept there, then replaces player, bankroll and
// bet unit with what the boxes hold now.
PlayersForm FrmPlayers::shown() const {
    PlayersForm f = form_;
    for (int p = 1; p <= kSeats; ++p) {
        f.player[p] = cboPlayer[p]->currentIndex();
        f.bankroll[p] = boxText(cboBank[p]).toStdString();
        f.betUnit[p] = boxText(cboUnit[p]).toStdString();
    }
    return f;
}

// Either failure returns with the dialog still open. before_ isn't refreshed by a failed attempt,
// so a later OK still compares bankrolls with those at opening: if only seat 2 went from 500 to
// 800, bankrollSet is called for seat 2 alone.
void FrmPlayers::ok() {
    const PlayersOk result = applyPlayers(shown(), opened_, state_.gs);
    if (result.refused) {
        showRefused(this, result.refused, windowTitle());
        return;
    }
    if (result.noHuman) {
        msgbox::show(this, QMessageBox::Critical, windowTitle(),
                     QString::fromLatin1(kNeedHumanMessage));
        return;
    }
    // A new bankroll shows on the table at once; the round in progress ends
    // at its next wait and a game goes on with the new seats from the next
    // round.
    for (int p = 1; p <= kSeats; ++p)
        if (state_.gs.bankroll[p] != before_.bankroll[p]) engine_.bankrollSet(p);
    // Sent after the bankroll calls and before the dialog closes, with the Wong choice that
    // applyPlayers returned.
    engine_.playersConfirmed(result.wongChoice);
    accept();
}

// Also reached by Escape, through QDialog. The undo has to come before the base call, which ends
// the modal loop and returns control to the opener.
void FrmPlayers::reject() {
    cancelPlayers(before_, state_.gs);
    QDialog::reject();
}

// Refuses close requests from the window system, which QDialog would otherwise treat as a cancel.
void FrmPlayers::closeEvent(QCloseEvent* e) {
    e->ignore();
}

}  // namespace korvo
