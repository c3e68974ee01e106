#include "ui/presentation/waiting.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <vector>

namespace korvo {

namespace {

// The real clock: a monotonic timer, a local event loop woken by a timer or
// by wake(), and a plain thread sleep for animation frames.
class RealClock final : public WaitClock {
public:
    RealClock() { timer_.start(); }

    qint64 now() override { return timer_.elapsed(); }

    void idle(qint64 ms) override {
        if (quitting_) return;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        bool timedOut = false;
        QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        Loop entry{&loop, false};
        loops_.push_back(&entry);
        timer.start(static_cast<int>(std::clamp<qint64>(ms, 0, kSafetyPollMs)));
        loop.exec();
        loops_.erase(std::find(loops_.begin(), loops_.end(), &entry));
        // An event loop that returns on its own, neither timed out nor woken,
        // was told to end by the application quitting: a new one would
        // return at once too, so every wait must give up instead of spinning.
        if (!timedOut && !entry.woken) quitting_ = true;
    }

    void sleep(qint64 ms) override {
        if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
    }

    void wake() override {
        for (Loop* l : loops_) {
            l->woken = true;
            l->loop->quit();
        }
    }

    bool quitting() const { return quitting_; }

private:
    struct Loop {
        QEventLoop* loop;
        bool woken;
    };
    QElapsedTimer timer_;
    std::vector<Loop*> loops_;
    bool quitting_ = false;
};

RealClock& realClock() {
    static RealClock clock;
    return clock;
}

WaitClock* g_clock = nullptr;
std::function<bool()> g_abort;

qint64 tenthsToMs(double tenths) {
    // Anything longer than a day is a typing error; keep the conversion defined.
    const double ms = std::min(tenths * 100.0, 86'400'000.0);
    return static_cast<qint64>(std::nearbyint(ms));
}

}  // namespace

void setWaitClock(WaitClock* clock) {
    g_clock = clock;
}

WaitClock& waitClock() {
    return g_clock ? *g_clock : realClock();
}

void setWaitAbort(std::function<bool()> abort) {
    g_abort = std::move(abort);
}

bool waitAborted() {
    if (!g_clock && realClock().quitting()) return true;
    return g_abort && g_abort();
}

void wakeWaiters() {
    waitClock().wake();
}

bool waitFor(qint64 ms, const std::function<bool()>& condition) {
    WaitClock& clock = waitClock();
    const qint64 start = clock.now();
    for (;;) {
        if (waitAborted()) return false;
        if (condition && condition()) return true;
        qint64 slice = kSafetyPollMs;
        if (ms >= 0) {
            const qint64 passed = clock.now() - start;
            if (passed >= ms) return !condition;
            slice = std::min(slice, ms - passed);
        }
        clock.idle(slice);
    }
}

bool waitTenths(double tenths) {
    if (!(tenths > 0)) return true;  // also NaN
    return waitFor(tenthsToMs(tenths), {});
}

bool waitUntil(const std::function<bool()>& condition) {
    return waitFor(-1, condition);
}

void effectSleep(qint64 ms) {
    if (ms > 0) waitClock().sleep(ms);
}

}  // namespace korvo
