/*
 * Runs the modal dialog for the house rules: decks and penetration, shuffle, doubling, splitting
 * and the other table rules. A RulesForm carries the values both ways, with showForm() putting it
 * into the widgets and shown() reading it back. The shuffle type is passed to the settings as soon
 * as it is clicked, the rest when ok() calls applyRules. After an accepted change in the number of
 * decks, ok() can also offer to adapt the count in the strategy model. reject() gives the copy
 * made at opening to cancelRules.
 */
#include "ui/shell/frmrules.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/strategy/countfit.h"
#include "ui/common/dialogkit.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/common/screenfit.h"

namespace korvo {

namespace {

// The shuffle's number boxes: up to nine digits.
constexpr int kNumberLength = 9, kNumberWidth = 64;

}  // namespace

// sm may be null, in which case the dialog works as usual but offerCountFit() does nothing.
// before_ is copied here, ahead of any click that can reach gs_.
FrmRules::FrmRules(GameSettings& gs, QWidget* parent, StrategyModel* sm)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      gs_(gs),
      before_(gs),
      sm_(sm) {
    setObjectName(QStringLiteral("frmRules"));
    fitToScreenOnShow(this);
    setWindowTitle(QStringLiteral("House Rules"));
    setModal(true);

    cboDecks = typedList(this, QStringLiteral("cboDecks"), kDeckItems);
    cboPen = typedList(this, QStringLiteral("cboPen"), kPenetrationItems);
    auto* shoe = new QGridLayout;
    shoe->addWidget(new QLabel(QStringLiteral("Decks"), this), 0, 0);
    shoe->addWidget(cboDecks, 0, 1);
    shoe->addWidget(new QLabel(QStringLiteral("Penetration"), this), 1, 0);
    shoe->addWidget(cboPen, 1, 1);
    shoe->setColumnStretch(2, 1);

    // Radio buttons with the same parent exclude one another. Giving each set its own group box as
    // parent keeps the three choices independent; with the dialog as common parent, only one of
    // all seven buttons could be checked.
    auto* shuffle = new QGroupBox(QStringLiteral("Shuffle Type"), this);
    optCasino = named(new QRadioButton(QStringLiteral("Casino"), shuffle), "optCasino");
    optRandom = named(new QRadioButton(QStringLiteral("Random"), shuffle), "optRandom");
    txtRiffle = numberBox(shuffle, QStringLiteral("txtRiffle"), kNumberLength, kNumberWidth);
    txtLoops = numberBox(shuffle, QStringLiteral("txtLoops"), kNumberLength, kNumberWidth);
    txtWash = numberBox(shuffle, QStringLiteral("txtWash"), kNumberLength, kNumberWidth);
    auto* sg = new QGridLayout(shuffle);
    sg->addWidget(optCasino, 0, 0);
    sg->addWidget(optRandom, 0, 1);
    // Each box says its own name to a screen reader, not the group's.
    auto caption = [shuffle](QWidget* box, const QString& text, const QString& name) {
        auto* label = new QLabel(text, shuffle);
        label->setBuddy(box);
        box->setAccessibleName(name);
        return label;
    };
    sg->addWidget(caption(txtRiffle, QStringLiteral("Riffle Size"), QStringLiteral("Riffle Size")),
                  1, 0);
    sg->addWidget(txtRiffle, 1, 1);
    sg->addWidget(
        caption(txtLoops, QStringLiteral("Shuffle Loops"), QStringLiteral("Shuffle Loops")), 2, 0);
    sg->addWidget(txtLoops, 2, 1);
    // The visible caption is completed by the separate "Hands" label after the box, which isn't
    // tied to it. The spoken name therefore includes the unit.
    sg->addWidget(caption(txtWash, QStringLiteral("Wash cards every"),
                          QStringLiteral("Wash cards every (hands)")),
                  3, 0);
    sg->addWidget(txtWash, 3, 1);
    sg->addWidget(new QLabel(QStringLiteral("Hands"), shuffle), 3, 2);

    auto* doubling = new QGroupBox(QStringLiteral("Doubling"), this);
    optAny2 = named(new QRadioButton(QStringLiteral("Any 2 Cards"), doubling), "optAny2");
    opt91011 = named(new QRadioButton(QStringLiteral("9,10,11"), doubling), "opt91011");
    opt1011 = named(new QRadioButton(QStringLiteral("10,11"), doubling), "opt1011");
    auto* dl = new QVBoxLayout(doubling);
    for (auto* o : {optAny2, opt91011, opt1011}) dl->addWidget(o);

    auto* splitting = new QGroupBox(QStringLiteral("Splitting"), this);
    optOnce = named(new QRadioButton(QStringLiteral("Once"), splitting), "optOnce");
    optMultiple = named(new QRadioButton(QStringLiteral("Multiple"), splitting), "optMultiple");
    auto* spl = new QVBoxLayout(splitting);
    spl->addWidget(optOnce);
    spl->addWidget(optMultiple);
    spl->addStretch();

    auto* other = new QGroupBox(QStringLiteral("Other"), this);
    chkDAS = named(new QCheckBox(QStringLiteral("Double After Split"), other), "chkDAS");
    chkH17 = named(new QCheckBox(QStringLiteral("Dealer Hit S17"), other), "chkH17");
    chkInsurance = named(new QCheckBox(QStringLiteral("Insurance"), other), "chkInsurance");
    chkSurrender = named(new QCheckBox(QStringLiteral("Surrender"), other), "chkSurrender");
    auto* ol = new QVBoxLayout(other);
    for (auto* c : {chkDAS, chkH17, chkInsurance, chkSurrender}) ol->addWidget(c);

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    cmdOK->setDefault(true);
    cmdCancel = named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    // Without this, Cancel would become the default button on getting the focus. OK is meant to
    // keep that role, and the help button is treated alike.
    cmdCancel->setAutoDefault(false);
    cmdHelp = named(new QPushButton(QStringLiteral("?"), this), "cmdHelp");
    cmdHelp->setAutoDefault(false);
    cmdHelp->setFixedWidth(28);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdHelp);

    auto* left = new QVBoxLayout;
    left->addLayout(shoe);
    left->addWidget(shuffle);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(doubling);
    right->addWidget(splitting);
    auto* far = new QVBoxLayout;
    far->addWidget(other);
    far->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left);
    columns->addLayout(right);
    columns->addLayout(far);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addLayout(buttons);

    // Kept unchanged from here on, since ok() passes it to applyRules together with the form shown
    // at that moment.
    opened_ = rulesFormFor(gs_);
    // Leaves one button checked in each of the three groups. shown() relies on that, as it tests
    // all but one button of a group and takes the last for granted. It also comes before the size
    // is fixed and the Tab order is set to the checked options.
    showForm(opened_);
    setFixedSize(sizeHint());
    // Tab reaches each group of options at its checked one.
    tabToCheckedOption({optCasino, optRandom});
    tabToCheckedOption({optAny2, opt91011, opt1011});
    tabToCheckedOption({optOnce, optMultiple});

    // clicked answers to the user only, not to setChecked. Filling in the form therefore doesn't
    // run shuffleChosen(), which would write to the settings just by opening the dialog.
    connect(optCasino, &QRadioButton::clicked, this, [this] { shuffleChosen(true); });
    connect(optRandom, &QRadioButton::clicked, this, [this] { shuffleChosen(false); });
    connect(cmdOK, &QPushButton::clicked, this, &FrmRules::ok);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmRules::reject);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("rules"), this); });
    installDialogKeys(this, QStringLiteral("rules"), true);
}

// The counterpart of shown(): a field added to one needs its line in the other, or the value is
// lost between opening and OK.
void FrmRules::showForm(const RulesForm& f) {
    setBoxText(cboDecks, QString::fromStdString(f.decks));
    setBoxText(cboPen, QString::fromStdString(f.penetration));
    txtRiffle->setText(QString::fromStdString(f.riffleSize));
    txtLoops->setText(QString::fromStdString(f.shuffleLoops));
    txtWash->setText(QString::fromStdString(f.washEvery));
    (f.casino ? optCasino : optRandom)->setChecked(true);
    // Disabled boxes keep their text. With f.casino false, Random is checked and the three numbers
    // are greyed, yet shown() still reads them and passes them on.
    for (auto* box : {txtRiffle, txtLoops, txtWash}) box->setEnabled(f.casino);
    (f.doubling == Doubling::AnyTwo         ? optAny2
     : f.doubling == Doubling::NineToEleven ? opt91011
                                            : opt1011)
        ->setChecked(true);
    (f.splitOnce ? optOnce : optMultiple)->setChecked(true);
    chkDAS->setChecked(f.doubleAfterSplit);
    chkH17->setChecked(f.dealerHitsSoft17);
    chkInsurance->setChecked(f.insuranceOffered);
    chkSurrender->setChecked(f.surrenderOffered);
}

// Collects the widgets into a new form and changes no setting. Numbers remain text, so whatever
// was typed, even nothing, is left for applyRules to judge.
RulesForm FrmRules::shown() const {
    RulesForm f;
    f.decks = boxText(cboDecks).toStdString();
    f.penetration = boxText(cboPen).toStdString();
    f.riffleSize = txtRiffle->text().toStdString();
    f.shuffleLoops = txtLoops->text().toStdString();
    f.washEvery = txtWash->text().toStdString();
    f.casino = optCasino->isChecked();
    // Tested in order, with 10,11 as the remaining case. If 9,10,11 is checked, the first test
    // fails, the second succeeds and the result is NineToEleven.
    f.doubling = optAny2->isChecked()    ? Doubling::AnyTwo
                 : opt91011->isChecked() ? Doubling::NineToEleven
                                         : Doubling::TenEleven;
    f.splitOnce = optOnce->isChecked();
    f.doubleAfterSplit = chkDAS->isChecked();
    f.dealerHitsSoft17 = chkH17->isChecked();
    f.insuranceOffered = chkInsurance->isChecked();
    f.surrenderOffered = chkSurrender->isChecked();
    return f;
}

// Acts on gs_ at once, before OK. This is why reject() needs the copy in before_ even when
// applyRules has never been called.
void FrmRules::shuffleChosen(bool casino) {
    chooseShuffle(gs_, casino);
    // The numbers stay in their boxes and in the settings, only greyed out.
    for (auto* box : {txtRiffle, txtLoops, txtWash}) box->setEnabled(casino);
}

void FrmRules::ok() {
    // Has to be read before applyRules, which receives gs_ and can change the number of decks.
    // Read afterwards, the old and new numbers would be equal and offerCountFit() would return at
    // its first test.
    const int oldDecks = gs_.decks;
    // On a refusal the dialog stays open with its entries, and no count fit is offered.
    if (const auto refused = applyRules(shown(), opened_, gs_)) {
        showRefused(this, refused, windowTitle());
        return;
    }
    // Asked while the dialog is still open, as the message box uses it as parent. The rules are
    // already accepted by now, so the answer affects only the strategy model.
    offerCountFit(oldDecks);
    accept();
}

// Offers to adapt the strategy model to a new number of decks and changes it only on a Yes.
void FrmRules::offerCountFit(int oldDecks) {
    if (!sm_ || gs_.decks == oldDecks) return;
    // Both deck numbers are needed: going from 6 decks to 2, oldDecks is 6 and gs_.decks already
    // 2. Going from 6 to 6 never gets this far.
    const CountFit fit = countFitForDecks(*sm_, oldDecks, gs_.decks);
    const std::string question = fit.question(*sm_, oldDecks, gs_.decks);
    // An empty question means there is nothing to offer, so the user sees no message and the model
    // stays as it is.
    if (question.empty()) return;
    if (msgbox::show(this, QMessageBox::Question, windowTitle(), QString::fromStdString(question),
                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        applyCountFit(*sm_, fit);
}

// Serves both the Cancel button and Escape. The settings are dealt with first because
// QDialog::reject() ends the dialog, and the opener continues with whatever gs_ then holds.
void FrmRules::reject() {
    cancelRules(before_, gs_);
    QDialog::reject();
}

// The base class would answer a close request by calling reject(); here the request has no effect.
void FrmRules::closeEvent(QCloseEvent* e) {
    e->ignore();  // no close box: "OK" and "Cancel" are the ways out
}

}  // namespace korvo
