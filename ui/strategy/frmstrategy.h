// The strategy editor: each seat's counting, betting and insurance values,
// the Basic/Custom choice, and the table-wide playing and deviation tables,
// with Load, Save and Optimize. Everything is stored in memory at once.
#pragma once

#include <QDialog>
#include <array>

#include "core/forms/appstate.h"
#include "core/forms/strategyeditor.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace korvo {

class FrmStrategy : public QDialog {
    Q_OBJECT
public:
    // `shipped` holds the pristine default.stg that Optimize starts from.
    // Strategy files are read from and saved into the current folder, the
    // program's data folder.
    FrmStrategy(AppState& state, QString shipped, QWidget* parent);

    const StrategyEditor& editor() const { return editor_; }

    QTabWidget* tabStrategy = nullptr;
    // Counting Strategy
    QLineEdit* txtCstrategy = nullptr;
    std::array<QLineEdit*, 10> Text1{};  // cards 2..10, ace
    QLineEdit* txtIRC = nullptr;
    QLabel* lblShoeEnd = nullptr;  // where a full shoe of the house's decks ends
    // Playing Strategy
    QTableWidget* grdPlay = nullptr;
    std::array<QRadioButton*, 2> optPsys{};  // 0 Basic, 1 Custom
    QGroupBox* frmPlay = nullptr;
    QPushButton* optStand = nullptr;
    QPushButton* optHit = nullptr;
    QPushButton* optDouble = nullptr;
    QPushButton* optSplit = nullptr;
    QPushButton* optSurr = nullptr;
    QPushButton* cmdDeviate = nullptr;
    QPushButton* cmdIndices = nullptr;  // "Generate Indices..."
    QLabel* lblPstrat = nullptr;
    std::array<QRadioButton*, 2> optPstrat{};  // 0 Basic, 1 Custom
    QLabel* lblOptimized = nullptr;            // what the last Optimize changed
    // Betting Strategy
    QLineEdit* txtBstrategy = nullptr;
    std::array<QRadioButton*, 2> optBet{};  // 0 Flat bet, 1 Count bet
    std::array<QRadioButton*, 2> optIns{};  // 0 Never Insure, 1 Insure when Count >=
    QLineEdit* txtIns = nullptr;
    std::array<QLineEdit*, kBetRows> txtCount{};
    std::array<QLineEdit*, kBetRows> txtUnit{};
    // Below the tabs
    std::array<QRadioButton*, kSeats + 1> optPlayer{};  // seats 1..3
    QPushButton* cmdSave = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdLoad = nullptr;
    QPushButton* cmdOptimize = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    QWidget* countingTab();
    QWidget* playingTab();
    QWidget* bettingTab();
    void formatGrid();

    SeatBoxes boxes() const;
    void strategyInit();
    bool strategyMemSave();
    // Says once what a change of card values left set for the old count.
    void showCountChangeNote();
    void showPstrategy();
    void refreshGrid();
    void selectionChanged();
    void showShoeEnd();

    void seatChosen(int seat);
    void viewChosen(EditorView view);
    void moveButton(Move move);
    void deviate();
    void generateIndices();
    void load();
    void save();
    void optimize();
    void showOptimized();
    void exitEditor();
    void warn(const QString& text);

    AppState& state_;
    QString shipped_;
    StrategyEditor editor_;
    QButtonGroup* players_ = nullptr;
    bool storingIrc_ = false;
};

}  // namespace korvo
