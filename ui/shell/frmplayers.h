// The players dialog: who sits at each seat, bankrolls, bet units, each
// seat's strategy and the seat that waits to wong in. "OK" stores them;
// "Cancel" or Escape leaves the seats as they were.
#pragma once

#include <QDialog>
#include <array>

#include "core/forms/appstate.h"
#include "core/forms/settingsforms.h"

class QComboBox;
class QCheckBox;
class QPushButton;

namespace korvo {

class Engine;

class FrmPlayers : public QDialog {
    Q_OBJECT
public:
    // `shipped` is the folder of the shipped files (the editor's Optimize).
    FrmPlayers(AppState& state, Engine& engine, QString shipped, QWidget* parent);

    // Per seat 1..3 (index 0 unused).
    std::array<QComboBox*, kSeats + 1> cboPlayer{};
    std::array<QComboBox*, kSeats + 1> cboBank{};
    std::array<QComboBox*, kSeats + 1> cboUnit{};
    std::array<QPushButton*, kSeats + 1> optStrategy{};
    // At most one ticked; clicking the ticked one again unticks it.
    std::array<QCheckBox*, kSeats + 1> optWong{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    PlayersForm shown() const;
    void playerChosen(int seat, int position);
    void wongClicked(int seat);
    void showWongChoices();
    void openStrategy(int seat);
    void ok();

    AppState& state_;
    Engine& engine_;
    QString shipped_;
    GameSettings before_;  // the settings as the dialog found them
    PlayersForm opened_;
    PlayersForm form_;  // the choices as they stand
};

}  // namespace korvo
