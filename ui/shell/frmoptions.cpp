/*
 * Builds the modal dialog for the play options, fills it from the game settings and writes them
 * back. The constructor takes a copy of the settings and of the count labels, then loads the boxes
 * through openOptions. "Display Count" goes to the engine at each click, while the other choices
 * wait in their widgets until ok() collects them with shown() and hands them to applyOptions. The
 * hand totals and the practice record bypass the game settings and go to the preferences. reject()
 * uses the two copies to undo, so they must be taken before the user can click anything.
 */
#include "ui/shell/frmoptions.h"
#include "ui/common/preferences.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/engine/engine.h"
#include "ui/common/dialogkit.h"
#include "ui/common/help.h"
#include "ui/common/preferences.h"
#include "ui/common/screenfit.h"
#include "ui/presentation/sounds.h"

namespace korvo {

// gs_ refers to the caller's settings, while before_ is a full copy of them and countShownBefore_
// a copy of the label flags for the seats. The window hints ask for a title bar without a close
// button.
FrmOptions::FrmOptions(Engine& engine, GameSettings& settings, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      engine_(engine),
      gs_(settings),
      before_(settings),
      countShownBefore_(engine.table().countShown) {
    setObjectName(QStringLiteral("frmOptions"));
    fitToScreenOnShow(this);
    setWindowTitle(QStringLiteral("Play Options"));
    setModal(true);

    // Each box is a child of the dialog, which therefore deletes it; the raw pointers in the class
    // own nothing.
    auto box = [this](const char* name, const char* text) {
        return named(new QCheckBox(QString::fromLatin1(text), this), name);
    };
    chkCasino = box("chkCasino", "Casino Sounds");
    chkAction = box("chkAction", "Action Sounds");
    // Without an audio output the boxes stay as they are, with a word on why
    // nothing is heard.
    if (!soundDeviceAvailable())
        for (auto* c : {chkCasino, chkAction}) c->setToolTip(noSoundDeviceNote());
    chkCount = box("chkCount", "Display Count");
    chkPeek = box("chkPeek", "Display Peek Device");
    chkErrors = box("chkErrors", "Record Errors");
    chkBtutor = box("chkBtutor", "Enable Betting Tutor");
    chkPtutor = box("chkPtutor", "Enable Playing Tutor");
    chkHandsDown = box("chkHandsDown", "Hands Down Game");
    // Our own preferences, not lines of bj.rul.
    chkTotal = box("chkTotal", "Show Hand Totals");
    chkTotal->setToolTip(QStringLiteral("The total of the hand you are playing beside its cards"));
    // Read straight from the preferences, since OptionsForm carries no field for it. The same goes
    // for chkRecord, and ok() writes both back.
    chkTotal->setChecked(preferences::showHandTotals());
    chkRecord = box("chkRecord", "Keep a Practice Record");
    chkRecord->setToolTip(
        QStringLiteral("Keeps your judged moves and bets, games and drills in progress.sqlite "
                       "for the Progress window. Nothing leaves this computer."));
    chkRecord->setChecked(preferences::flag(preferences::kKeepPracticeRecord, true));
    auto* checks = new QVBoxLayout;
    // The order of this list is the order of the boxes from top to bottom.
    for (auto* c : {chkCasino, chkAction, chkCount, chkPeek, chkErrors, chkBtutor, chkPtutor,
                    chkHandsDown, chkTotal, chkRecord})
        checks->addWidget(c);
    checks->addStretch();

    auto* delays = new QGroupBox(QStringLiteral("Delay Times (10ths of sec)"), this);
    auto* dg = new QGridLayout(delays);
    // Adds one caption and its edit field as a row of the grid. The twelve characters only limit
    // the typing: the text isn't checked against the range in the tip here, but goes to
    // applyOptions as it stands when OK is pressed.
    auto delay = [&](const char* name, const char* caption, int row) {
        auto* edit = named(new QLineEdit(delays), name);
        edit->setMaxLength(12);
        edit->setFixedWidth(64);
        edit->setToolTip(QStringLiteral("0 to 100 tenths of a second"));
        dg->addWidget(new QLabel(QString::fromLatin1(caption), delays), row, 0);
        dg->addWidget(edit, row, 1);
        return edit;
    };
    txtShuffle = delay("txtShuffle", "Card Shuffle", 0);
    txtDeal = delay("txtDeal", "Card Deal", 1);
    txtPlay = delay("txtPlay", "Card Play", 2);
    txtCollect = delay("txtCollect", "Card Collect", 3);

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    // A push button in a dialog is auto-default unless told otherwise, and would take over as the
    // default button when it gets the focus. Turning this off leaves that role to OK.
    cmdCancel->setAutoDefault(false);
    cmdHelp = named(new QPushButton(QStringLiteral("?"), this), "cmdHelp");
    cmdHelp->setAutoDefault(false);
    cmdHelp->setFixedWidth(28);
    auto* right = new QVBoxLayout;
    right->addWidget(delays);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(checks);
    layout->addSpacing(12);
    layout->addLayout(right);

    // opened_ keeps the form as it was filled in, because ok() passes it to applyOptions beside
    // the form shown then. The setChecked calls below don't emit clicked, so loading the boxes
    // can't reach the engine through the "Display Count" handler.
    opened_ = openOptions(gs_);
    chkCasino->setChecked(opened_.casinoSounds);
    chkAction->setChecked(opened_.actionSounds);
    chkCount->setChecked(opened_.displayCount);
    chkPeek->setChecked(opened_.peekDevice);
    chkErrors->setChecked(opened_.recordErrors);
    chkBtutor->setChecked(opened_.bettingTutor);
    chkPtutor->setChecked(opened_.playingTutor);
    chkHandsDown->setChecked(opened_.handsDown);
    txtShuffle->setText(QString::fromStdString(opened_.delayShuffle));
    txtDeal->setText(QString::fromStdString(opened_.delayDeal));
    txtPlay->setText(QString::fromStdString(opened_.delayPlay));
    txtCollect->setText(QString::fromStdString(opened_.delayCollect));
    // Comes after the fields are filled and the layouts complete, so that the hint covers the
    // whole content.
    setFixedSize(sizeHint());

    // The count labels follow the box at once, before "OK".
    connect(chkCount, &QCheckBox::clicked, this, [this](bool on) { engine_.setCountDisplay(on); });
    connect(cmdOK, &QPushButton::clicked, this, &FrmOptions::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmOptions::reject);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("options"), this); });
    installDialogKeys(this, QStringLiteral("options"), true);
}

// Reads the widgets into a fresh form without changing any setting. The delays stay text here, so
// an empty or malformed entry reaches applyOptions unaltered.
OptionsForm FrmOptions::shown() const {
    OptionsForm f;
    f.casinoSounds = chkCasino->isChecked();
    f.actionSounds = chkAction->isChecked();
    f.displayCount = chkCount->isChecked();
    f.peekDevice = chkPeek->isChecked();
    f.recordErrors = chkErrors->isChecked();
    f.bettingTutor = chkBtutor->isChecked();
    f.playingTutor = chkPtutor->isChecked();
    f.handsDown = chkHandsDown->isChecked();
    f.delayShuffle = txtShuffle->text().toStdString();
    f.delayDeal = txtDeal->text().toStdString();
    f.delayPlay = txtPlay->text().toStdString();
    f.delayCollect = txtCollect->text().toStdString();
    return f;
}

// A refusal is shown and leaves the dialog open with the entries still in it, so the user can
// correct them and press OK again.
void FrmOptions::ok() {
    if (const auto refused = applyOptions(shown(), opened_, gs_)) {
        showRefused(this, refused, windowTitle());
        return;
    }
    // The preferences are written only once applyOptions has accepted the form. A refused OK
    // followed by Cancel thus leaves them untouched, and reject() has nothing to undo for them.
    preferences::setShowHandTotals(chkTotal->isChecked());
    preferences::setFlag(preferences::kKeepPracticeRecord, chkRecord->isChecked());
    accept();
}

// Cancel is connected here, and QDialog calls this slot for Escape too, so both take the same undo
// path. The test after cancelOptions also looks at the labels themselves, since they can differ
// from the copy even when the displayCount setting doesn't.
void FrmOptions::reject() {
    cancelOptions(before_, gs_);
    // The count labels, which followed the box at once, go back too.
    if (gs_.displayCount != before_.displayCount || engine_.table().countShown != countShownBefore_)
        engine_.restoreCountDisplay(before_.displayCount, countShownBefore_);
    QDialog::reject();
}

// QDialog's own handler would turn a close request from the window system into a reject().
// Ignoring the event keeps the dialog open until OK, Cancel or Escape.
void FrmOptions::closeEvent(QCloseEvent* e) {
    e->ignore();
}

}  // namespace korvo
