// The main window: the table, the menu bar, and the window side of the game.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "core/engine/engine.h"
#include "core/forms/appstate.h"
#include "ui/progress/progressrecorder.h"
#include "ui/shell/frminsurance.h"
#include "ui/table/frmbaction.h"

class QAction;

namespace korvo {

class FrmDrill;
class FrmPdrill;
class TableDisplay;

class FrmMain : public QMainWindow, public HostPort {
    Q_OBJECT
public:
    // `shipped` is the folder of the shipped files (for the fallback strategy).
    FrmMain(AppState& state, QString shipped, QWidget* parent = nullptr);
    ~FrmMain() override;

    // Start-up after the window is shown: loads the settings and the strategy
    // file, reports any file that could not be used, sets the running counts
    // and the caption.
    void start();

    // "Larkvale BlackJack   Decks: " and the number of decks.
    void updateMainCaption() override;
    // Puts the program's other windows in front of the main window.
    void sendMainToBack();
    // The compact layout for screens of at most 7500 twips, else the normal.
    void applyLayout(int screenHeightTwips);
    // The window's size: the table under the menu bar, whatever its height.
    void fitAroundTable();
    bool compactLayout() const { return compact_; }

    // "File" / "Exit": the save dialog, then the end of the program.
    // Returns false when the user cancelled.
    bool exitProgram();
    // Whether the program is on its way out; every wait ends then.
    bool quitting() const { return quitting_; }

    // The Game menu's "Players", "Rules" and "Options" and the "Strategy"
    // menu: each opens its dialog modally. The three settings dialogs send
    // the main window back when they close.
    void openPlayers();
    void openRules();
    void openOptions();
    void openStrategy();
    // "Simulate": opens the simulator, asking first when it would end a game
    // or replace a game's statistics.
    void openSimulatorWindow(const std::function<void()>& sendToBack);

    Engine& engine() { return engine_; }
    ProgressRecorder& recorder() { return recorder_; }
    AppState& state() { return state_; }
    TableDisplay* table() const { return table_; }
    FrmBaction* betDialog() const { return betDialog_; }
    FrmInsurance* insuranceDialog() const { return insuranceDialog_; }

    // HostPort: the game's dialogs, sounds and waits.
    void showBetDialog(const BetDialogState& state) override;
    void closeBetDialog() override;
    void askInsurance(int seat, const std::string& caption) override;
    void closeInsuranceDialog() override;
    void closeDrills() override;
    void playSound(int id) override;
    void waitTenths(float tenths, const WaitCondition& abandon) override;
    void waitUntil(const WaitCondition& done) override;
    void handleEvents() override;
    void roundStateChanged() override;

    // ---- The drills ------------------------------------------------------
    // Game / "Counting Drill" and "Playing Drill". While a game runs, the
    // game ends first and the drill opens once it has unwound.
    void openCountingDrill();
    void openPlayingDrill();
    FrmDrill* countingDrill() const;
    FrmPdrill* playingDrill() const;

Q_SIGNALS:
    // "Exit" was chosen: the program ends now.
    void programEnding();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setupMenus();
    // A menu item (or a menu-bar command) that runs `command`.
    QAction* addCommand(QWidget* menu, const char* name, const QString& text,
                        std::function<void()> command);

    AppState& state_;
    QString shipped_;
    TableDisplay* table_;        // the central widget, made before the engine that shows on it
    ProgressRecorder recorder_;  // outlives the engine that tells it
    Engine engine_;
    bool compact_ = false;
    bool quitting_ = false;
    QPointer<FrmBaction> betDialog_;
    QPointer<FrmInsurance> insuranceDialog_;
    // The drill windows, and a drill waiting for the game to unwind.
    void openPendingDrill();
    QPointer<FrmDrill> drill_;
    QPointer<FrmPdrill> pdrill_;
    TableMode pendingDrill_ = kModeIdle;  // its tableMode, kModeIdle none
};

}  // namespace korvo
