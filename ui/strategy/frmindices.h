// "Generate Indices": finds a seat's playing and insurance indices by its
// own running count with the simulation library's paired-hand generator,
// shows them with their errors and a chart of the selected row, and writes
// the checked ones into the strategy. The run goes on the runner's thread;
// closing the dialog mid-run stops it.
#pragma once

#include <QDialog>
#include <array>
#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QChartView;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace korvo {

class IndexForm;
class SimRunner;
struct GameSettings;
struct IndexCell;
struct StrategyModel;

class FrmIndices : public QDialog {
    Q_OBJECT
public:
    // The strategy is the editor's own (unsaved) one; `selection` the cells
    // of the block selected in its grid. `runner` null: the program's runner.
    FrmIndices(const GameSettings& gs, StrategyModel& sm, int seat,
               std::vector<IndexCell> selection, QWidget* parent, SimRunner* runner = nullptr);
    ~FrmIndices() override;

    const IndexForm& form() const { return *form_; }
    bool running() const { return running_; }

    QComboBox* cboSeat = nullptr;
    std::array<QRadioButton*, 3> optCells{};  // selection, insurance, most valuable
    QLineEdit* txtBudget = nullptr;
    QComboBox* cboUnit = nullptr;  // hands, seconds
    QPushButton* cmdRun = nullptr;
    QPushButton* cmdCancel = nullptr;
    QProgressBar* prgRun = nullptr;
    QLabel* lblStatus = nullptr;
    QTableWidget* grdIndices = nullptr;
    QChartView* chtGain = nullptr;
    QLabel* lblRow = nullptr;      // the selected row in words
    QCheckBox* chkNone = nullptr;  // show the moves without an index too
    QPushButton* cmdApply = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdHelp = nullptr;

Q_SIGNALS:
    // Apply changed the strategy: the editor shows it again.
    void applied();
    // A run has ended and its results (if any) are showing.
    void runFinished();

public Q_SLOTS:
    void reject() override;  // Close, Escape and the close box: a run is stopped first

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void run();
    void cancelRun();
    void runEnded();
    void setRunning(bool on);
    void showRows();
    void showNoneRows();
    void rowChecked(int row);
    void showRow(int row);
    void apply();
    void stopForClose();
    void warn(const QString& text, bool critical = false);

    const GameSettings& gs_;
    StrategyModel& sm_;
    std::unique_ptr<IndexForm> form_;  // kept out of this header, and so out of moc's
    SimRunner& runner_;
    QButtonGroup* cells_ = nullptr;
    bool running_ = false;
    bool filling_ = false;
    int runSeat_ = 0;
};

}  // namespace korvo
