// The house rules dialog: decks, penetration, the shuffle, doubling,
// splitting and the other rules. "OK" stores them; "Cancel" or Escape
// leaves every rule as it was.
#pragma once

#include <QDialog>

#include "core/forms/settingsforms.h"
#include "core/strategy/strategymodel.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korvo {

class FrmRules : public QDialog {
    Q_OBJECT
public:
    // With `sm`, "OK" offers to move the start of each unbalanced count when
    // the decks change.
    FrmRules(GameSettings& gs, QWidget* parent, StrategyModel* sm = nullptr);

    QComboBox* cboDecks = nullptr;
    QComboBox* cboPen = nullptr;
    QRadioButton* optCasino = nullptr;
    QRadioButton* optRandom = nullptr;
    QLineEdit* txtRiffle = nullptr;
    QLineEdit* txtLoops = nullptr;
    QLineEdit* txtWash = nullptr;
    QRadioButton* optAny2 = nullptr;
    QRadioButton* opt91011 = nullptr;
    QRadioButton* opt1011 = nullptr;
    QRadioButton* optOnce = nullptr;
    QRadioButton* optMultiple = nullptr;
    QCheckBox* chkDAS = nullptr;
    QCheckBox* chkH17 = nullptr;
    QCheckBox* chkInsurance = nullptr;
    QCheckBox* chkSurrender = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    RulesForm shown() const;
    void showForm(const RulesForm& f);
    void shuffleChosen(bool casino);
    void ok();
    void offerCountFit(int oldDecks);

    GameSettings& gs_;
    const GameSettings before_;  // the settings as the dialog found them
    RulesForm opened_;
    StrategyModel* sm_ = nullptr;
};

}  // namespace korvo
