// The main window: the table, its labels and the menu bar.
#pragma once

#include <QMainWindow>
#include <array>

#include "app/settings.h"
#include "engine/engine.h"

class QLabel;
class QFrame;

namespace korvo {

// The settings record and the strategy model: one of each for the program.
struct AppState {
    GameSettings gs;
    StrategyModel sm;
};

class FrmMain : public QMainWindow, public TableView {
    Q_OBJECT
public:
    // `shipped` is the folder of the shipped files (for the fallback strategy).
    FrmMain(AppState& state, QString shipped, QWidget* parent = nullptr);

    // Start-up after the window is shown: loads the settings and the strategy
    // file, reports any file that could not be used, sets the running counts
    // and the caption.
    void start();

    // "Larkvale BlackJack   Decks: " and the number of decks.
    void updateMainCaption();

    Engine& engine() { return engine_; }
    AppState& state() { return state_; }

    // TableView
    void closeBetDialog() override;
    void closeDrills() override;
    void showActions(bool visible) override;
    void showDiscardPile(bool visible) override;
    void showBankroll(int seat, bool visible, float amount) override;
    void showCount(int seat, bool visible, int count) override;
    void clearTableDisplay() override;

private:
    AppState& state_;
    QString shipped_;
    Engine engine_;
    QWidget* table_ = nullptr;
    QFrame* fmPlay_ = nullptr;
    QLabel* discardPile_ = nullptr;
    std::array<QLabel*, kSeats + 1> lblMoney_{};
    std::array<QLabel*, kSeats + 1> lblCnt_{};
};

}  // namespace korvo
