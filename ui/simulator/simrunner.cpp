#include "ui/simulator/simrunner.h"

#include <dlfcn.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include "core/formats/libraryfile.h"
#include "core/simulator/simprogress.h"
#include "ui/common/programfolders.h"
#include "ui/presentation/waiting.h"

namespace korvo {

SimRunner::SimRunner(QObject* parent) : QObject(parent) {
    timer_ = new QTimer(this);
    timer_->setInterval(15);
    connect(timer_, &QTimer::timeout, this, [this] { Q_EMIT progressed(simProgressDone()); });
}

// Does not go through ended(), so a run cut off here emits no finished().
SimRunner::~SimRunner() {
    if (thread_) {
        stop();
        thread_->wait();
        delete thread_;
    }
}

// Never deleted, so its destructor does not run at exit; a run still under way then has to be
// ended through stopAndWait().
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
    // Looked up once for a loaded library; load() clears it when it takes in another one.
    if (loadedIndices_) return {};
    using Indices = void (*)(int32_t(*)(int32_t));
    auto indices = reinterpret_cast<Indices>(::dlsym(library_, "SIMINDICES"));
    if (!indices)
        return QStringLiteral(
                   "The simulation library %1 has no SIMINDICES. No indices can be generated; "
                   "the rest of the program works as usual.")
            .arg(QDir::toNativeSeparators(libraryFile_));
    loadedIndices_ = [indices](int32_t (*progress)(int32_t)) { indices(progress); };
    return {};
}

QString SimRunner::load() {
    // Always an absolute path: a bare name would send the loader searching.
    const QString path =
        QFileInfo(libraryPath_.isEmpty()
                      ? QDir(libraryFolder()).filePath(QStringLiteral("libKORVOSIM.so"))
                      : libraryPath_)
            .absoluteFilePath();
    if (library_ && libraryFile_ == path && loadedStart_) return {};
    const auto refused = [&path](const QString& why) {
        return QStringLiteral(
                   "The simulation library cannot be loaded:\n%1\n\n%2\n\nNo simulation can be "
                   "run; the rest of the program works as usual.")
            .arg(QDir::toNativeSeparators(path), why);
    };
    // A file cut short would fault the program when its pages are touched:
    // it is checked whole before the loader maps it.
    const QByteArray native = QFile::encodeName(path);
    if (const auto problem = sharedLibraryFileProblem(native.toStdString()))
        return refused(QString::fromStdString(*problem));
    ::dlerror();
    // RTLD_NOW resolves the library's functions here, so a missing one becomes a message now and
    // not a failure in the middle of a run. RTLD_LOCAL keeps its symbols from serving libraries
    // loaded later.
    void* handle = ::dlopen(native.constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* why = ::dlerror();
        return refused(why ? QString::fromLocal8Bit(why)
                           : QStringLiteral("The loader refused it."));
    }
    using Start = void (*)(int32_t(*)(int32_t), int32_t, int32_t);
    using Stop = void (*)(int32_t);
    auto start = reinterpret_cast<Start>(::dlsym(handle, "SIMSTART"));
    auto stop = reinterpret_cast<Stop>(::dlsym(handle, "SIMSTOP"));
    // The members are set only after this test, so a refused library leaves the handle, path and
    // functions of an earlier one as they were.
    if (!start || !stop) {
        ::dlclose(handle);
        return QStringLiteral(
                   "The simulation library %1 has no %2. No simulation can be run; the rest of "
                   "the program works as usual.")
            .arg(QDir::toNativeSeparators(path),
                 start ? QStringLiteral("SIMSTOP") : QStringLiteral("SIMSTART"));
    }
    // Kept loaded for the rest of the program's run.
    library_ = handle;
    libraryFile_ = path;
    // The old function belongs to the library loaded before; once empty, checkIndices() looks
    // SIMINDICES up in the new one.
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
    // A second request does nothing, so the stop function gets its 1 once per run. stopRequested_
    // stays set after the end, so a slot on finished() can still ask whether the run was stopped.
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
    // The finished signal comes from the worker just before it is really over, and deleting a
    // QThread that still runs aborts the program.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    timer_->stop();
    // Comes last: thread_ is already null and the timer stopped, so a slot may start the next run
    // from here without this method undoing it.
    Q_EMIT finished();
}

}  // namespace korvo
