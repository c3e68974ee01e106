// Long runs on several workers side by side: every card exactly once
// through millions of hands, and the house edge of the shipped basic
// strategy.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "simlib/simworkers.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

namespace {

// Splits every pair, doubles 9 to 11 and soft 13 to 18, hits to 17: long
// rounds with many split hands, to run shoes out within rounds.
void greedyTable(SimSettings& s) {
    for (int c = 2; c <= 11; ++c) {
        for (int r = 2; r <= 21; ++r) s.playTable[c][r] = r < 17 ? "H" : "S";
        for (int r = 9; r <= 11; ++r) s.playTable[c][r] = "D";
        for (int r = 22; r <= 29; ++r) s.playTable[c][r] = r <= 27 ? "D" : "S";
        for (int r = 30; r <= 39; ++r) s.playTable[c][r] = "P";
        s.playTable[c][16] = "R";
    }
}

}  // namespace

TEST(SimLong, EveryCardExactlyOnceThroughMillionsOfHands) {
    struct Case {
        const char* name;
        int decks, shuffleType;
        bool greedy;
        bool cutAtTheEnd;  // rounds start near the last card: shoes run out mid-round
    };
    for (const Case c : {Case{"1 deck random greedy", 1, 0, true, false},
                         Case{"1 deck random, shoe runs out", 1, 0, true, true},
                         Case{"1 deck casino greedy", 1, 1, true, false},
                         Case{"1 deck casino, shoe runs out", 1, 1, true, true},
                         Case{"6 decks casino basic", 6, 1, false, false},
                         Case{"8 decks random basic", 8, 0, false, false}}) {
        SCOPED_TRACE(c.name);
        auto s = shippedSettings();
        s->decks = c.decks;
        s->shuffleType = c.shuffleType;
        s->seatType = {0, 2, 2, 2};
        s->surrenderOffered = 1;
        s->doubleAfterSplit = 1;
        s->washEvery = 97;
        if (c.greedy) greedyTable(*s);
        // Two workers' engines (streams 0 and 1 of one seed) side by side.
        const auto full = fullShoe(c.decks);
        std::unique_ptr<SimEngine> engines[2];
        int64_t midRound[2] = {};
        std::string fault[2];
        const auto work = [&](int k) {
            auto e = std::make_unique<SimEngine>();
            e->start(*s, 2024, k);
            if (c.cutAtTheEnd) e->cutCard = e->N - 2;
            for (int round = 0; round < 700000; ++round) {
                const int end = e->shoeEnd;
                e->simRound();
                midRound[k] += e->shoeEnd != end && e->shoeEnd != e->N;
                if (e->census() != full) {
                    fault[k] = "cards lost or doubled after round " + std::to_string(round);
                    break;
                }
            }
            e->finishStats();
            engines[k] = std::move(e);
        };
        {
            std::jthread second(work, 1);
            work(0);
        }
        for (int k = 0; k < 2; ++k) {
            EXPECT_EQ(fault[k], "") << "worker " << k;
            if (c.cutAtTheEnd) {
                EXPECT_GT(midRound[k], 1000) << "worker " << k;
            }
        }
        SimEngine& e = *engines[0];
        e.addResults(*engines[1]);
        for (int p = 1; p <= 3; ++p) {
            const SimSeat& st = e.seat[p];
            EXPECT_GT(st.handsPlayed, 1400000);
            EXPECT_EQ(st.handStats[StatWon] + st.handStats[StatLost] + st.handStats[StatPush],
                      st.handsPlayed);
            int64_t wagered = 0;
            for (int r = 0; r < kCountRanges; ++r) wagered += st.countStats[2][r];
            EXPECT_EQ(wagered, st.totalWagered);
        }
    }
}

// The shipped default.stg is basic strategy for 4-8 decks, H17, double any
// two, no double after split, no surrender. Published house edge for those
// rules with six decks, split aces one card each, pairs resplit to four
// hands and soft 18 and 19 played "double, else stand": about 0.75% to
// 0.77% of the initial bet; our limit of three hands adds about 0.01%.
// Ten million flat-bet hands (nearly as many rounds) on a random shuffle,
// played by three workers, give a standard error near 0.04%; the window
// allows 3.5 of them around 0.775%.
TEST(SimLong, HouseEdgeOfBasicStrategyMatchesThePublishedFigure) {
    auto s = oneSeatSettings();  // seat 1 alone, flat bets, no insurance, basic strategy
    basicStrategyRules(*s);
    s->betUnit[1] = 1;
    s->bankroll[1] = 0;
    const auto e = mergeWorkers(playWorkers(*s, 20240601, 10000000, 3, nullptr));
    const int64_t rounds = e->roundsPlayed;
    const double edge = -e->seat[1].currentBankroll / static_cast<double>(rounds) * 100;
    RecordProperty("house_edge_percent", std::to_string(edge));
    std::printf("house edge over %lld rounds: %.3f%%\n", static_cast<long long>(rounds), edge);
    EXPECT_GT(edge, 0.775 - 0.13);
    EXPECT_LT(edge, 0.775 + 0.13);
}
