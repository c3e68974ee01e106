// The main window: the table, its labels and the menu bar.
#pragma once

#include <QMainWindow>
#include <array>

#include "app/settings.h"
#include "engine/engine.h"

class QLabel;
class QFrame;
class QAction;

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
    ~FrmMain() override;

    // Start-up after the window is shown: loads the settings and the strategy
    // file, reports any file that could not be used, sets the running counts
    // and the caption.
    void start();

    // "Larkvale BlackJack   Decks: " and the number of decks.
    void updateMainCaption();
    // Puts the program's other windows in front of the main window.
    void sendMainToBack();
    // The compact layout for screens of at most 7500 twips, else the normal.
    void applyLayout(int screenHeightTwips);
    bool compactLayout() const { return compact_; }

    // "File" / "Exit": the save dialog, then the end of the program.
    // Returns false when the user cancelled.
    bool exitProgram();
    // Whether the program is on its way out; every wait ends then.
    bool quitting() const { return quitting_; }

    Engine& engine() { return engine_; }
    AppState& state() { return state_; }

Q_SIGNALS:
    // "Exit" was chosen: the program ends now.
    void programEnding();

public:
    // TableView
    void closeBetDialog() override;
    void closeDrills() override;
    void showActions(bool visible) override;
    void showDiscardPile(bool visible) override;
    void showBankroll(int seat, bool visible, float amount) override;
    void showCount(int seat, bool visible, int count) override;
    void clearTableDisplay() override;

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setupMenus();
    QAction* addCommand(QWidget* menu, const char* name, const QString& text);
    void notYetAvailable(const QString& window);

    AppState& state_;
    QString shipped_;
    Engine engine_;
    bool compact_ = false;
    bool quitting_ = false;
    bool gameRunning_ = false;  // a game loop is on the stack
    QWidget* table_ = nullptr;
    QFrame* fmPlay_ = nullptr;
    QLabel* discardPile_ = nullptr;
    std::array<QLabel*, kSeats + 1> lblTotal_{};
    std::array<QLabel*, kSeats + 1> lblCnt_{};
};

}  // namespace korvo
