// The main window: the table, the menu bar, and the window side of the game.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>

#include "shell/frminsurance.h"
#include "settings/appstate.h"
#include "engine/engine.h"
#include "strategy/frmbaction.h"

class QAction;

namespace korvo {

class TableDisplay;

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
    void updateMainCaption() override;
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
    TableDisplay* table() const { return table_; }
    FrmBaction* betDialog() const { return betDialog_; }
    FrmInsurance* insuranceDialog() const { return insuranceDialog_; }

    // TableView: everything the game shows, sounds and waits for.
    void closeBetDialog() override;
    void closeDrills() override;
    void showActions(bool visible) override;
    void showDiscardPile(bool visible) override;
    void showBankroll(int seat, bool visible, float amount) override;
    void showCount(int seat, bool visible, int count) override;
    void clearTableDisplay() override;
    void showPlayerCard(int seat, int hand, int slot, int picture) override;
    void hidePlayerCard(int seat, int hand, int slot) override;
    void movePlayerCard(int seat, int fromHand, int fromSlot, int toHand, int toSlot) override;
    void hideHandCards(int seat, int hand) override;
    void showDealerCard(int slot, int picture) override;
    void showHandResult(int seat, int hand, int slot, const std::string& text) override;
    void hideHandResult() override;
    void showDealerResult(int dealerCards, const std::string& text) override;
    void placeChip(int seat, int place, int amount) override;
    void payWinnings(int seat, int amount) override;
    void returnDealerHand(int seat) override;
    void takeChip(int seat, int place) override;
    void takeHalfChip(int seat, int place, int remaining) override;
    void hideChip(int seat, int place) override;
    void hideWinnings(int seat) override;
    void pointerToDealer() override;
    void movePointerToSeat(int seat) override;
    void movePointerToCard(int seat, int hand, int cardCount) override;
    void movePointerHome() override;
    void showPointer(bool visible) override;
    void showPeekDevice(bool visible, int raisedBy) override;
    void setPeekLight(PeekLight colour) override;
    void setDiscardPileWidth(int pixels) override;
    void showShuffleText(const std::string& text) override;
    void showActionFrame(int seat, const ActionButtons& buttons) override;
    void showWongButton(int seat) override;
    void showBetDialog(const BetDialogState& state) override;
    void askInsurance(int seat, const std::string& caption) override;
    void closeInsuranceDialog() override;
    void showTutor(int seat, const std::string& text) override;
    void hideTutor() override;
    void playSound(int id) override;
    void waitTenths(float tenths, const WaitCondition& abandon) override;
    void waitUntil(const WaitCondition& done) override;
    void handleEvents() override;
    void roundStateChanged() override;

Q_SIGNALS:
    // "Exit" was chosen: the program ends now.
    void programEnding();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setupMenus();
    // A menu item (or a menu-bar command) that runs `command`.
    QAction* addCommand(QWidget* menu, const char* name, const QString& text,
                        std::function<void()> command);
    void notYetAvailable(const QString& window);

    AppState& state_;
    QString shipped_;
    Engine engine_;
    bool compact_ = false;
    bool quitting_ = false;
    TableDisplay* table_ = nullptr;
    QPointer<FrmBaction> betDialog_;
    QPointer<FrmInsurance> insuranceDialog_;
};

}  // namespace korvo
