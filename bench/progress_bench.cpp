// The cost of recording one judged decision in the practice record, with a
// record that already holds 100,000 decisions: the time of each of a few
// thousand single writes (each its own transaction, as the game makes them),
// reported as percentiles. The goal is under 1 ms at the 95th percentile.
//   progress_bench [decisions in the record] [writes timed] [folder]
#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "ui/progress/progressstore.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int existing = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int writes = argc > 2 ? std::atoi(argv[2]) : 3000;
    // The folder decides the disk: a tmpfs /tmp hides the cost of syncing.
    QTemporaryDir dir(argc > 3 ? QString::fromLocal8Bit(argv[3]) + "/progress-bench-XXXXXX"
                               : QDir::tempPath() + "/progress-bench-XXXXXX");
    if (!dir.isValid()) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 2;
    }
    korvo::ProgressStore store(dir.filePath("progress.sqlite"));
    if (!store.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.takeNotice()));
        return 2;
    }
    std::vector<korvo::DecisionEntry> fill;
    fill.reserve(existing);
    for (int i = 0; i < existing; ++i)
        fill.push_back({1'700'000'000 + i, 1 + i % 3, 5 + i % 35, 2 + i % 10, i % 21 - 10, 'H',
                        i % 25 == 0 ? 'S' : 'H'});
    if (!store.addDecisions(fill)) {
        std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
        return 2;
    }
    std::vector<double> us;
    us.reserve(writes);
    for (int i = 0; i < writes; ++i) {
        const korvo::DecisionEntry e{1'800'000'000 + i, 1, 16, 10, 2, 'H', 'S'};
        const auto t0 = std::chrono::steady_clock::now();
        const bool ok = store.addDecision(e);
        const auto t1 = std::chrono::steady_clock::now();
        if (!ok) {
            std::fprintf(stderr, "%s\n", qPrintable(store.lastError()));
            return 2;
        }
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    auto pct = [&](double p) { return us[std::min(us.size() - 1, size_t(p / 100 * us.size()))]; };
    std::printf("record of %d decisions in %s, %d single writes\n", existing,
                qPrintable(dir.path()), writes);
    std::printf("median %.1f us, 95th percentile %.1f us, 99th %.1f us, max %.1f us\n", pct(50),
                pct(95), pct(99), us.back());
    std::printf("goal: 95th percentile under 1000 us: %s\n", pct(95) < 1000 ? "met" : "NOT met");
    return 0;
}
