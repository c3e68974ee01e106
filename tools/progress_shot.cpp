// Renders the progress window over a made-up practice record: a temporary
// progress.sqlite filled with a few hundred entries of three weeks of
// practice (a player getting better, with a few weak cells), the window
// shown offscreen, a weak cell clicked, and the window saved as PNG.
//   progress_shot [out.png]      (QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <random>

#include "core/progress/weakcells.h"
#include "ui/progress/frmprogress.h"
#include "ui/progress/progressstore.h"

using namespace korvo;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("progress.png");
    QTemporaryDir dir;
    ProgressStore store(dir.filePath(QStringLiteral("progress.sqlite")));
    if (!store.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(store.takeNotice()));
        return 1;
    }
    constexpr int64_t kNow = 1'780'000'000;  // a fixed "now", so the shots repeat
    std::mt19937_64 gen(7);
    auto below = [&](int n) { return static_cast<int>(gen() % static_cast<uint64_t>(n)); };
    // The cells this player tends to get wrong, and how often.
    struct Weak {
        int row, up;
        int percentWrong;
    };
    const Weak weak[] = {{hardRow(16), 10, 45}, {hardRow(12), 3, 40},  {softRow(18), 9, 50},
                         {pairRow(9), 7, 35},   {hardRow(11), 11, 30}, {softRow(17), 2, 30}};
    const char moves[] = {'H', 'S', 'D', 'P'};
    int entries = 0;
    for (int day = 20; day >= 0; --day) {
        if (day % 4 == 3) continue;  // days without practice
        const int64_t base = kNow - day * kSecondsPerDay - 3 * 3600;
        const double skill = 1.0 - day / 30.0;  // better as the weeks go
        // A game: 20..40 judged moves, a bet each round.
        const int rounds = 12 + below(20);
        for (int i = 0; i < rounds + 10; ++i) {
            DecisionEntry d;
            d.time = base + i * 40;
            d.seat = 1;
            const bool weakCell = below(100) < 30;
            const Weak& w = weak[below(6)];
            d.row = weakCell ? w.row : hardRow(5 + below(15));
            d.upCard = weakCell ? w.up : 2 + below(10);
            d.runningCount = below(13) - 6;
            d.right = moves[below(2)];
            const int wrongPct = weakCell ? static_cast<int>(w.percentWrong * (1.3 - skill)) : 3;
            d.chosen = below(100) < wrongPct ? (d.right == 'H' ? 'S' : 'H') : d.right;
            store.addDecision(d);
            ++entries;
        }
        for (int i = 0; i < rounds; ++i) {
            const int right = 1 + below(4);
            store.addBet({base + i * 60, 1, below(9) - 4, right,
                          below(100) < 25 * (1.2 - skill) ? right + 1 : right});
            ++entries;
        }
        store.addSession({base - 600, base + rounds * 60, rounds, rounds + 2,
                          static_cast<double>(below(200) - 100)});
        ++entries;
        // Two counting shoes, faster as the weeks go, the counts checked.
        for (int s = 0; s < 2; ++s) {
            ShoeEntry e;
            e.time = base + 3600 + s * 600;
            e.decks = 2;
            e.cardsPerHit = 1;
            e.cardsDealt = 104;
            e.elapsedMs = static_cast<int64_t>((40 - 16 * skill + below(6)) * 2 * 1000);
            e.checks = 3;
            e.checksRight = below(100) < 60 + 35 * skill ? 3 : 2;
            e.rightCount = below(9) - 4;
            e.answer = e.checksRight == 3 ? *e.rightCount : *e.rightCount + 1;
            store.addShoe(e);
            ++entries;
        }
        // Ten playing drill answers.
        for (int i = 0; i < 10; ++i) {
            DrillEntry a;
            a.time = base + 5400 + i * 20;
            a.card1 = 10;
            a.card2 = 19;
            a.upCardId = 28;
            a.row = twoCardRow(10, 6);
            a.upCard = 2;
            a.right = 'S';
            a.given = below(100) < 20 * (1.2 - skill) ? 'H' : 'S';
            a.source = i % 2 ? DrillSource::WeakHands : DrillSource::Borderline;
            store.addDrill(a);
            ++entries;
        }
    }
    FrmProgress window(&store, nullptr, kNow, 0);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    window.show();
    window.showCell(hardRow(16), 10);
    QApplication::processEvents();
    if (!window.grab().save(out)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return 1;
    }
    std::printf("%d entries; %s\n", entries, qPrintable(out));
    return 0;
}
