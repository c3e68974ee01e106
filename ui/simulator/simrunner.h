// SimRunner: the run control of the simulator window and of the index
// generator. It loads the simulation library (once, by its absolute path
// beside the executable, after checking the file is whole), runs SIMSTART or SIMINDICES on a thread
// of its own, reports the progress on a timer of the window's thread, stops a run through SIMSTOP
// and says when the run has ended. One run at a time.
#pragma once

#include <QObject>
#include <QString>
#include <cstdint>
#include <functional>

class QThread;
class QTimer;

namespace korvo {

class SimRunner : public QObject {
    Q_OBJECT
public:
    using StartFn = std::function<void(int32_t (*)(int32_t), int32_t, int32_t)>;
    using StopFn = std::function<void(int32_t)>;
    using IndicesFn = std::function<void(int32_t (*)(int32_t))>;

    explicit SimRunner(QObject* parent = nullptr);
    // A run still under way is stopped and waited for.
    ~SimRunner() override;

    // The program's one runner.
    static SimRunner& shared();

    // Tests: a stand-in for the library's SIMSTART and SIMSTOP (empty: the
    // library), or another library path (empty: beside the executable).
    void setStandIn(StartFn start, StopFn stop = {});
    // The same for SIMINDICES (with the SIMSTOP its runs use).
    void setIndicesStandIn(IndicesFn indices, StopFn stop = {});
    void setLibraryPath(const QString& path);

    // Loads the library when it is not loaded yet. Empty when it can run;
    // otherwise the message for the user (missing, unreadable, damaged, or
    // without SIMSTART or SIMSTOP), naming the file looked for.
    QString check();
    // The same for the index generator: the library must have SIMINDICES too.
    QString checkIndices();

    // Starts SIMSTART(progress, hands, fast) on a thread of its own. False
    // (nothing started) when check() has a problem.
    bool start(int32_t hands, bool fast);
    // Starts SIMINDICES(progress) on a thread of its own; progress reports
    // thousandths of the budget. False (nothing started) when checkIndices()
    // has a problem or a run is under way.
    bool startIndices();
    // Asks the run under way to stop at its next round boundary; returns at
    // once, finished() follows when the library has written its results.
    void stop();
    // Stops a run under way and waits for its thread (a fraction of a
    // second); for the program's exit.
    void stopAndWait();

    bool running() const { return thread_ != nullptr; }
    bool stopRequested() const { return stopRequested_; }
    qint64 elapsedMs() const { return elapsedMs_; }  // of the last run, once finished

Q_SIGNALS:
    // The hands done so far (thousandths for the index generator), while a
    // run reports progress (every 15 ms).
    void progressed(int32_t done);
    // The run's thread has ended (results written, or none).
    void finished();

private:
    QString load();
    bool launch(std::function<void()> body, StopFn stop, bool report);
    void ended();

    StartFn standInStart_;
    StopFn standInStop_;
    IndicesFn standInIndices_;
    StopFn standInIndicesStop_;
    QString libraryPath_;
    void* library_ = nullptr;  // the loaded library's handle, kept for the program's life
    QString libraryFile_;      // its absolute path
    StartFn loadedStart_;
    StopFn loadedStop_;
    IndicesFn loadedIndices_;
    StopFn runStop_;  // the SIMSTOP of the run under way
    QThread* thread_ = nullptr;
    QTimer* timer_ = nullptr;
    qint64 startedAt_ = 0;
    qint64 elapsedMs_ = 0;
    bool stopRequested_ = false;
};

}  // namespace korvo
