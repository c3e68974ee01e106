// Measures what a set-up wins: the strategy value (won / wagered) of one
// seat with its standard error from batch means, its average bet, and the
// house edge of the same game bet flat without insurance. Reads the shipped
// bj.rul and default.stg unless told otherwise.
//
//   build/bin/korvosim_value [--hands N] [--seed S] [--batch ROUNDS] [--seat P]
//                            [--rul FILE] [--stg FILE]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "simlib/siminput.h"
#include "tests/support/strategyvalue.h"

using namespace korvosim;

namespace {

void report(const char* what, const test::ValueEstimate& r) {
    std::printf("%-34s %+.3f%% +- %.3f%% (%.1f SE), average bet %.2f units\n", what, 100 * r.value,
                100 * r.standardError, r.standardError > 0 ? r.value / r.standardError : 0.0,
                r.averageBet);
}

}  // namespace

int main(int argc, char** argv) {
    int64_t hands = 20000000, batch = 10000;
    uint64_t seed = 20240601;
    int seat = 1;
    std::string rul = std::string(KORVO_RESOURCES) + "/bj.rul";
    std::string stg = std::string(KORVO_RESOURCES) + "/default.stg";
    for (int i = 1; i < argc; ++i) {
        const bool more = i + 1 < argc;
        if (more && !std::strcmp(argv[i], "--hands")) {
            hands = std::atoll(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--seed")) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (more && !std::strcmp(argv[i], "--batch")) {
            batch = std::atoll(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--seat")) {
            seat = std::atoi(argv[++i]);
        } else if (more && !std::strcmp(argv[i], "--rul")) {
            rul = argv[++i];
        } else if (more && !std::strcmp(argv[i], "--stg")) {
            stg = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--hands N] [--seed S] [--batch ROUNDS] [--seat P] "
                         "[--rul FILE] [--stg FILE]\n",
                         argv[0]);
            return 2;
        }
    }
    auto s = std::make_unique<SimSettings>();
    if (!readSimInputs(rul, *s) || !readSimTables(stg, *s)) {
        std::fprintf(stderr, "cannot read %s or %s\n", rul.c_str(), stg.c_str());
        return 1;
    }
    if (seat < 1 || seat > kSeats || s->seatType[seat] == 0 || hands < 1 || batch < 1) {
        std::fprintf(stderr, "seat %d is not in play, or hands or batch below 1\n", seat);
        return 1;
    }
    std::printf("%s, seat %d, %lld hands, batches of %lld rounds, seed %llu\n", rul.c_str(), seat,
                static_cast<long long>(hands), static_cast<long long>(batch),
                static_cast<unsigned long long>(seed));
    const auto counted = test::measureStrategyValue(*s, seat, seed, hands, batch);
    report("strategy value", counted);
    std::printf("%-34s %lld hands, %lld rounds, %lld batches\n", "",
                static_cast<long long>(counted.hands), static_cast<long long>(counted.rounds),
                static_cast<long long>(counted.batches));

    // The same game, same cards, the seat betting one unit and never insuring.
    s->countBet[seat] = 0;
    s->insureByCount[seat] = 0;
    const auto flat = test::measureStrategyValue(*s, seat, seed, hands, batch);
    report("flat bet, no insurance", flat);
    return 0;
}
