#include "ui/simulator/simrunner.h"

#include <QDir>
#include <QLibrary>
#include <QThread>
#include <QTimer>
#include <memory>

#include "core/simulator/simprogress.h"
#include "ui/common/programfolders.h"
#include "ui/presentation/waiting.h"

namespace korvo {

SimRunner::SimRunner(QObject* parent) : QObject(parent) {
    timer_ = new QTimer(this);
    timer_->setInterval(15);
    connect(timer_, &QTimer::timeout, this, [this] { Q_EMIT progressed(simProgressDone()); });
}

SimRunner::~SimRunner() {
    if (thread_) {
        stop();
        thread_->wait();
        delete thread_;
    }
}

SimRunner& SimRunner::shared() {
    static SimRunner* runner = new SimRunner;  // lives as long as the process
    return *runner;
}

void SimRunner::setStandIn(StartFn start, StopFn stop) {
    standInStart_ = std::move(start);
    standInStop_ = std::move(stop);
}

void SimRunner::setIndicesStandIn(IndicesFn indices, StopFn stop) {
    standInIndices_ = std::move(indices);
    standInIndicesStop_ = std::move(stop);
}

void SimRunner::setLibraryPath(const QString& path) {
    libraryPath_ = path;
}

QString SimRunner::check() {
    return standInStart_ ? QString() : load();
}

QString SimRunner::checkIndices() {
    if (standInIndices_) return {};
    if (QString problem = load(); !problem.isEmpty()) return problem;
    if (loadedIndices_) return {};
    using Indices = void (*)(int32_t(*)(int32_t));
    auto indices = reinterpret_cast<Indices>(library_->resolve("SIMINDICES"));
    if (!indices)
        return QStringLiteral(
                   "The simulation library %1 has no SIMINDICES. No indices can be generated; "
                   "the rest of the program works as usual.")
            .arg(QDir::toNativeSeparators(library_->fileName()));
    loadedIndices_ = [indices](int32_t (*progress)(int32_t)) { indices(progress); };
    return {};
}

QString SimRunner::load() {
    const QString path = libraryPath_.isEmpty()
                             ? QDir(libraryFolder()).filePath(QStringLiteral("libKORVOSIM.so"))
                             : libraryPath_;
    if (library_ && library_->fileName() == path && loadedStart_) return {};
    auto lib = std::make_unique<QLibrary>(path);
    if (!lib->load())
        return QStringLiteral(
                   "The simulation library cannot be loaded:\n%1\n\n%2\n\nNo simulation can be "
                   "run; the rest of the program works as usual.")
            .arg(QDir::toNativeSeparators(path), lib->errorString());
    using Start = void (*)(int32_t(*)(int32_t), int32_t, int32_t);
    using Stop = void (*)(int32_t);
    auto start = reinterpret_cast<Start>(lib->resolve("SIMSTART"));
    auto stop = reinterpret_cast<Stop>(lib->resolve("SIMSTOP"));
    if (!start || !stop)
        return QStringLiteral(
                   "The simulation library %1 has no %2. No simulation can be run; the rest of "
                   "the program works as usual.")
            .arg(QDir::toNativeSeparators(path),
                 start ? QStringLiteral("SIMSTOP") : QStringLiteral("SIMSTART"));
    // Kept loaded for the rest of the program's run.
    library_ = lib.release();
    loadedIndices_ = {};
    loadedStart_ = [start](int32_t (*progress)(int32_t), int32_t hands, int32_t fast) {
        start(progress, hands, fast);
    };
    loadedStop_ = [stop](int32_t on) { stop(on); };
    return {};
}

bool SimRunner::start(int32_t hands, bool fast) {
    if (running() || !check().isEmpty()) return false;
    const StartFn call = standInStart_ ? standInStart_ : loadedStart_;
    return launch([call, hands, fast] { call(simProgress, hands, fast ? 1 : 0); },
                  standInStart_ ? standInStop_ : loadedStop_, !fast);
}

bool SimRunner::startIndices() {
    if (running() || !checkIndices().isEmpty()) return false;
    const IndicesFn call = standInIndices_ ? standInIndices_ : loadedIndices_;
    return launch([call] { call(simProgress); },
                  standInIndices_ ? standInIndicesStop_ : loadedStop_, true);
}

bool SimRunner::launch(std::function<void()> body, StopFn stop, bool report) {
    runStop_ = std::move(stop);
    // A stop asked for after the last run ended must not stop this one.
    if (runStop_) runStop_(0);
    stopRequested_ = false;
    resetSimProgress();
    startedAt_ = waitClock().now();
    thread_ = QThread::create([body = std::move(body)] {
        try {
            body();
        } catch (...) {
            // A stand-in that throws ran nothing; the results file says so.
        }
    });
    // Queued: the thread is deleted on this one. A finish that stopAndWait
    // has already handled finds another thread, or none, and is dropped.
    QThread* const started = thread_;
    connect(
        thread_, &QThread::finished, this,
        [this, started] {
            if (thread_ == started) ended();
        },
        Qt::QueuedConnection);
    if (report) timer_->start();
    thread_->start();
    return true;
}

void SimRunner::stop() {
    if (!running() || stopRequested_) return;
    stopRequested_ = true;
    if (runStop_) runStop_(1);
}

void SimRunner::stopAndWait() {
    if (!running()) return;
    stop();
    thread_->wait();
    ended();
}

void SimRunner::ended() {
    elapsedMs_ = waitClock().now() - startedAt_;
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    timer_->stop();
    Q_EMIT finished();
}

}  // namespace korvo
