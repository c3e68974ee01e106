/*
 * Shows the engine's bet state and sends the user's choices back to the engine, which holds the
 * rules of betting. State comes in through showState, while clicks, keys and the wager text go out
 * as engine calls. Two flags steer this: updating_ stops a refresh from being reported as a
 * choice, and keysFirst_ decides whether typed characters go to the engine or to the focused
 * widget. The dialog cannot be dismissed with Escape or a close request.
 */
#include "ui/table/frmbaction.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

#include "core/engine/engine.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"
#include "ui/common/screenfit.h"
#include "ui/presentation/pictures.h"

namespace korvo {

namespace {
// The position in this table is also the button's id in the group. The ampersand marks the
// shortcut key, and the last caption uses 0 because 1 belongs to the first.
const char* const kMultipleCaptions[10] = {"&1X", "&2X", "&3X", "&4X", "&5X",
                                           "&6X", "&7X", "&8X", "&9X", "1&0X"};
}

FrmBaction::FrmBaction(Engine& engine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), engine_(engine) {
    setObjectName(QStringLiteral("frmBaction"));
    fitToScreenOnShow(this);
    setModal(false);

    cboUnit = new QComboBox(this);
    cboUnit->setObjectName(QStringLiteral("cboUnit"));
    for (const char* u : {"5", "10", "25", "100"}) cboUnit->addItem(QString::fromLatin1(u));
    cboUnit->setEditable(false);

    auto* unitRow = new QHBoxLayout;
    auto* unitLabel = new QLabel(QStringLiteral("Bet Unit  $"), this);
    unitLabel->setBuddy(cboUnit);
    cboUnit->setAccessibleName(QStringLiteral("Bet unit in dollars"));
    unitRow->addWidget(unitLabel);
    unitRow->addWidget(cboUnit);
    unitRow->addStretch();

    multiples_ = new QButtonGroup(this);
    multiples_->setExclusive(true);
    auto* grid = new QGridLayout;
    for (int i = 0; i < 10; ++i) {
        Option1[i] = new QRadioButton(QString::fromLatin1(kMultipleCaptions[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1%1").arg(i));
        // The id reported on a click is the index, not the multiple: choosing 3X sends 2 to the
        // engine.
        multiples_->addButton(Option1[i], i);
        grid->addWidget(Option1[i], i / 5, i % 5);
    }

    Text2 = new QLineEdit(QStringLiteral("10"), this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setAlignment(Qt::AlignCenter);
    Text2->setMaxLength(6);
    Text2->setAccessibleName(QStringLiteral("Wager in dollars"));
    auto* wagerRow = new QHBoxLayout;
    auto* wagerLabel = new QLabel(QStringLiteral("Wager  $"), this);
    wagerLabel->setBuddy(Text2);
    wagerRow->addWidget(wagerLabel);
    wagerRow->addWidget(Text2);

    Command1 = new QPushButton(QStringLiteral("OK"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setDefault(true);
    Command1->setAutoDefault(true);
    cmdRec = new QPushButton(this);
    cmdRec->setObjectName(QStringLiteral("cmdRec"));
    cmdRec->setIcon(QIcon(tutorIconPicture()));
    cmdRec->setIconSize(QSize(28, 28));
    cmdRec->setToolTip(QStringLiteral("Recommend a bet (T)"));
    cmdRec->setAccessibleName(QStringLiteral("Recommend a bet"));
    cmdRec->setAccessibleDescription(cmdRec->toolTip());
    // Without autoDefault this button does not become the default when it has the focus, so Enter
    // still presses OK.
    cmdRec->setAutoDefault(false);
    cmdHelp = new QPushButton(QStringLiteral("?"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    cmdHelp->setFixedWidth(28);
    cmdHelp->setToolTip(QStringLiteral("Help"));
    cmdHelp->setAccessibleName(QStringLiteral("Help"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdRec);
    buttons->addStretch();
    buttons->addWidget(Command1);
    buttons->addWidget(cmdHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(unitRow);
    layout->addLayout(grid);
    layout->addLayout(wagerRow);
    layout->addLayout(buttons);
    // The size is fixed only after the layouts are filled, because sizeHint is worked out from
    // their contents.
    setFixedSize(sizeHint());

    connect(cboUnit, &QComboBox::activated, this, [this](int index) {
        if (!updating_) engine_.betUnitChosen(cboUnit->itemText(index).toInt());
    });
    connect(multiples_, &QButtonGroup::idClicked, this, [this](int i) {
        if (!updating_) engine_.betMultipleChosen(i);
    });
    connect(Command1, &QPushButton::clicked, this, &FrmBaction::confirm);
    connect(cmdRec, &QPushButton::clicked, this, [this] { engine_.betRecommend(); });
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("palettes"), this); });

    // The dialog sees every key first, until the wager box takes the focus.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmBaction::showState(const BetDialogState& state) {
    // While this is set, the handlers for the unit and the multiples do not call the engine, so
    // showing a state cannot change it.
    updating_ = true;
    setWindowTitle(QString::fromStdString(state.caption));
    const QString unit = QString::number(state.unit);
    int index = cboUnit->findText(unit);
    if (index < 0) {  // a unit typed in the players dialog
        cboUnit->addItem(unit);
        index = cboUnit->count() - 1;
    }
    cboUnit->setCurrentIndex(index);
    if (state.selectedMultiple >= 0 && state.selectedMultiple < 10) {
        Option1[state.selectedMultiple]->setChecked(true);
    } else {
        // An exclusive group refuses to uncheck its checked button. Exclusivity is lifted for the
        // moment it takes to clear all ten, which is how a wager matching no multiple is shown.
        multiples_->setExclusive(false);
        for (auto* o : Option1) o->setChecked(false);
        multiples_->setExclusive(true);
    }
    Text2->setText(QString::fromStdString(state.wager));
    keysFirst_ = state.keysFirst;
    updating_ = false;
    // The focus goes to OK when the dialog is about to appear or when the wager box holds it. If
    // the user is on another control of the visible dialog, the focus stays there.
    if (keysFirst_ && (!isVisible() || focusWidget() == Text2)) Command1->setFocus();
}

// Returns true when the key has been used up and must go no further. F1 is taken in either mode,
// other keys only while keysFirst_ holds.
bool FrmBaction::handleKey(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        showHelp(QStringLiteral("palettes"), this);
        return true;
    }
    if (!keysFirst_) return false;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab ||
        e->key() == Qt::Key_Backtab || e->key() == Qt::Key_Space)
        return false;  // the default button, moving the focus and pressing buttons work as usual
    const QString text = e->text();
    // Keys without text, such as the arrows, reach the engine as a null character, and they are
    // used up as well.
    engine_.betKey(text.isEmpty() ? '\0' : text.at(0).toLatin1());
    return true;
}

bool FrmBaction::eventFilter(QObject* watched, QEvent* e) {
    // Entering the wager box is reported so that the engine can react. Until a showState call
    // clears keysFirst_, typed characters still go to the engine and not into the box.
    if (watched == Text2 && e->type() == QEvent::FocusIn && keysFirst_) engine_.betWagerFocused();
    if (e->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(e))) return true;
    return QDialog::eventFilter(watched, e);
}

void FrmBaction::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;  // no close box: the bet must be made
    // A key that a child widget ignored arrives here after the filter has already passed it on.
    // Enter is refused by handleKey again, and QDialog then presses the default button.
    if (!handleKey(e)) QDialog::keyPressEvent(e);
}

void FrmBaction::closeEvent(QCloseEvent* e) {
    // An ignored close event leaves the dialog open.
    e->ignore();
}

void FrmBaction::confirm() {
    // An empty reply means that the engine took the wager. Otherwise the reply is the message to
    // show, and the text is selected so that typing replaces it. The dialog does not hide itself
    // in either case.
    const std::string problem = engine_.betOk(Text2->text().trimmed().toStdString());
    if (!problem.empty()) {
        msgbox::show(this, QMessageBox::Warning, windowTitle(), QString::fromStdString(problem));
        Text2->setFocus();
        Text2->selectAll();
    }
}

}  // namespace korvo
