// frmSimulate: the front end of the simulation library. It shows the house
// rules and the seats' strategies a run will use, runs the library on a
// thread of its own while the window keeps painting its progress bar, reads
// the results back into the seats' statistics, shows the money results with
// the error of each, and exports its grid.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

#include "core/engine/engine.h"
#include "core/simulator/simdetail.h"
#include "core/simulator/simgrid.h"
#include "core/simulator/simsession.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTableWidget;
namespace korvo {

class SimRunner;

class FrmSimulate : public QDialog {
    Q_OBJECT
public:
    // Opening takes the table: it is cleared and every seat's statistics
    // are zero.
    // `runner` runs the library (none: the program's shared runner).
    FrmSimulate(Engine& engine, SimulatorMemory& memory, QWidget* owner,
                std::function<void()> sendMainToBack = {}, SimRunner* runner = nullptr);
    ~FrmSimulate() override;

    // The controls, named as in the window's design.
    QTableWidget* grdSim = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Picture1 = nullptr;
    QFrame* Shape1 = nullptr;
    QCheckBox* chkFast = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboHands = nullptr;
    QPushButton* cmdOutput = nullptr;
    QPushButton* cmdDilimit = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdRun = nullptr;
    QPushButton* cmdStop = nullptr;  // beside "Run It"; only during a run (Escape too)
    QPushButton* cmdHstats = nullptr;
    QPushButton* cmdCstats = nullptr;
    QPushButton* cmdHelp = nullptr;
    // Beside the grid: the settings of the risk figures (kept as the
    // window's preferences), each seat's results and risk (scrolled when
    // longer than the panel) with a "Use this ramp for seat N" button per
    // seat that has a best ramp, and the charts.
    QLineEdit* txtRoundsPerHour = nullptr;
    QLineEdit* txtTripHours = nullptr;
    QLineEdit* txtTargetRisk = nullptr;
    QScrollArea* scrPrecision = nullptr;
    QLabel* lblPrecision = nullptr;
    std::vector<QPushButton*> cmdUseRamp;  // in seat order, for the seats with a best ramp
    QPushButton* cmdCharts = nullptr;
    // The scroll area that holds all of the above, for a screen smaller
    // than the window.
    QScrollArea* scrBody = nullptr;

    const SimGrid& grid() const { return grid_; }
    const RiskSettings& riskSettings() const { return riskSettings_; }
    // The risk figures of the last run's seats (none before a run).
    std::vector<SeatRisk> risk() const;
    bool running() const { return running_; }
    SimRunner& runner() { return runner_; }

    // ---- Shared by every opening, for as long as the program runs --------
    // How SIMSTART is called. Empty (the program): the library
    // libKORVOSIM.so in libraryFolder(), loaded once by that path. Tests
    // put a stand-in here, or another library path.
    using SimStartFn = std::function<void(int32_t (*)(int32_t), int32_t, int32_t)>;
    using SimStopFn = std::function<void(int32_t)>;
    static void setRunner(SimStartFn runner, SimStopFn stop = {});
    static void setLibraryPath(const QString& path);  // empty: libraryFolder()
    // The date line of the exports; empty: today in the system's short form.
    static void setExportDate(const QString& text);

    // Whether a run is under way, and waiting for its end while the windows
    // keep handling events (the program's exit waits for a run this way).
    static bool runInProgress();
    static void waitForRun();
    // The program's exit: a run under way is stopped, and its end waited
    // for (a fraction of a second) instead of the whole run.
    static void stopRunForExit();

Q_SIGNALS:
    // A run ended, with results or with a message.
    void runFinished();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    std::array<int, SimGrid::kCols> designWidths_{};
    void run();
    void stopRun();
    void runEnded();
    void setBarWidth(int pixels);
    // Sets the size of the body the controls sit on, and the window's
    // largest size with it.
    void setBodySize(QSize size);
    void showGrid();
    void fitColumns();
    // Widens the grid by up to `pixels` (as far as the screen allows), and
    // the window with it.
    void widenGrid(int pixels);
    void describeCells();
    // The results and risk panel beside the grid, above the charts button.
    void buildRiskPanel();
    void showPrecision();
    std::optional<RunPrecision> precision() const;
    void setRunning(bool on);
    void exportGrid(bool printed);
    void openHandStats();
    void openCountStats();
    void openCharts();
    void showRiskSettings();
    // Takes the three typed settings; a refused one is named in a message,
    // and its field shows the setting it had.
    bool takeRiskSettings();
    void useBestRamp(int seat);

    Engine& engine_;
    SimulatorMemory& memory_;  // the program's, kept between openings
    std::function<void()> sendMainToBack_;
    SimGrid grid_;
    SimRunner& runner_;
    bool running_ = false;
    QObject* inputBlock_ = nullptr;
    int32_t runHands_ = 0;
    std::optional<int32_t> stoppedAfter_;  // the hands of a stopped run
    GameSettings runSettings_;             // the settings the run was written with
    StrategyModel runStrategy_;            // and the strategy
    RiskSettings riskSettings_;
    bool takingSettings_ = false;
    // The tooltips of the panel's links: why a dash is one, or a word more
    // on a figure.
    QStringList panelTips_;
    QWidget* body_ = nullptr;  // inside scrBody
    QSize size_;               // the body's, as last set
    int barWidth_ = 1;
    bool showResults_ = false;
};

// Opens the simulator from the menu, or brings the open one to the front.
FrmSimulate* openSimulator(Engine& engine, SimulatorMemory& memory, QWidget* owner,
                           std::function<void()> sendMainToBack);

}  // namespace korvo
