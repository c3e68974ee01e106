// What a correct paired-hand method must give, over millions of rounds: a
// difference of exactly zero when the alternative is the table's own move,
// the table move's play-out equal to the round the engine plays, and an
// insurance index that matches the one worked out from the unseen cards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "core/simulator/indexgen.h"
#include "simlib/simengine.h"
#include "simlib/simindex.h"
#include "simlib/siminput.h"
#include "tests/support/testutil.h"

namespace {

std::unique_ptr<korvosim::SimSettings> shipped() {
    auto s = std::make_unique<korvosim::SimSettings>();
    EXPECT_TRUE(korvosim::readSimInputs(korvo::test::resource("bj.rul"), *s));
    EXPECT_TRUE(korvosim::readSimTables(korvo::test::resource("default.stg"), *s));
    return s;
}

TEST(IndexMethod, TheTablesOwnMoveDiffersByExactlyNothing) {
    auto s = shipped();
    korvosim::IndexAsk ask;
    ask.cells = korvosim::everyIndexCell();
    ask.hands = 2000000;
    korvosim::IndexCheck check;
    check.tableAsAlternative = true;
    check.verifyRounds = true;
    const auto out = korvosim::generateIndices(*s, ask, 17, 2, nullptr, nullptr, &check);
    int64_t decisions = 0;
    for (const auto& c : out.cells) {
        const auto& self = c.alternatives.back();
        ASSERT_EQ(self.move, c.tableMove);
        for (const auto& t : self.byCount) {
            decisions += t.n;
            EXPECT_EQ(t.sum, 0);
            EXPECT_EQ(t.sumSq, 0);
        }
    }
    EXPECT_GT(decisions, 2000000 * 8 / 10);
    // Rare cells' decisions were played out again from the unseen cards
    // dealt anew: those differ by nothing too.
    EXPECT_GT(std::count_if(out.cells.begin(), out.cells.end(),
                            [](const auto& c) { return c.replays > 1; }),
              100);
    // Worker 0's rounds: the table move's play-out is the money the round won.
    EXPECT_GT(check.verified, 700000);
    EXPECT_EQ(check.mismatches, 0);
}

// The value of insuring at each running count straight from the unseen
// cards: with t tens among the u cards the hole card may be, insuring wins
// 2 half bets with chance t/u and loses 1 otherwise, 3t/u - 1 on average.
// Tallied in millionths of a half bet so the fit reads it as it reads the
// generator's tallies.
korvo::CountTallies insuranceFromComposition(const korvosim::SimSettings& settings, int64_t rounds,
                                             uint64_t seed) {
    auto s = std::make_unique<korvosim::SimSettings>(settings);
    s->seatType = {0, 2, 0, 0};
    s->customPlay[1] = 0;
    s->insureByCount[1] = 0;
    s->tripRounds = 0;
    auto e = std::make_unique<korvosim::SimEngine>();
    e->start(*s, seed);
    korvo::CountTallies t{};
    for (int64_t r = 0; r < rounds; ++r) {
        if (e->shoePos >= e->cutCard) e->simReshuffle(false);
        const int pos = e->shoePos, end = e->shoeEnd;
        if (pos + 3 <= end && e->shoe[pos + 1] == 11) {
            int tens = 0;
            for (int i = pos + 3; i <= end; ++i) tens += e->shoe[i] == 10;
            const double unseen = end - pos - 2;
            int32_t rc = e->runningCount[1];
            for (int i = pos; i < pos + 3; ++i) rc += s->countValue[e->shoe[i]][1];
            const int64_t v = std::llround(1e6 * (3 * tens / unseen - 1));
            auto& c = t[static_cast<size_t>(std::clamp(rc, -30, 30) + 30)];
            ++c.n;
            c.sum += v;
            c.sumSq += v * v;
        }
        e->simRound();
    }
    return t;
}

TEST(IndexMethod, TheInsuranceIndexIsTheOneTheUnseenCardsGive) {
    auto s = shipped();
    korvosim::IndexAsk ask;
    ask.insurance = true;
    ask.hands = 40000000;
    const auto out = korvosim::generateIndices(*s, ask, 23, 2, nullptr, nullptr);
    ASSERT_TRUE(out.insurance);
    korvo::CountTallies generated{};
    for (int i = 0; i < korvo::kIndexCounts; ++i) {
        const auto& g = (*out.insurance)[static_cast<size_t>(i)];
        generated[static_cast<size_t>(i)] = {g.n, g.sum, g.sumSq};
    }
    const korvo::IndexFinding fromPairs = korvo::findIndex(generated, true);
    const korvo::IndexFinding fromCards =
        korvo::findIndex(insuranceFromComposition(*s, 10000000, 29), true);
    ASSERT_TRUE(fromPairs.index) << fromPairs.reason;
    ASSERT_TRUE(fromCards.index) << fromCards.reason;
    EXPECT_TRUE(fromPairs.atOrAbove);
    EXPECT_TRUE(fromCards.atOrAbove);
    const double allowed = std::max(1.5, 3 * std::hypot(fromPairs.se, fromCards.se));
    EXPECT_LE(std::abs(*fromPairs.index - *fromCards.index), allowed)
        << "paired " << *fromPairs.index << " +- " << fromPairs.se << ", from the cards "
        << *fromCards.index << " +- " << fromCards.se;
    std::printf("insurance: paired %d +- %.2f, from the cards %d +- %.2f\n", *fromPairs.index,
                fromPairs.se, *fromCards.index, fromCards.se);
}

// The mean gain of doubling over every count, in opening bets, and its
// error.
std::pair<double, double> pooledGainOfDoubling(const korvosim::IndexCellTally& c) {
    const auto alt = std::find_if(c.alternatives.begin(), c.alternatives.end(),
                                  [](const auto& a) { return a.move == korvosim::MoveDouble; });
    EXPECT_NE(alt, c.alternatives.end());
    if (alt == c.alternatives.end()) return {0, 0};
    double n = 0, sum = 0, sumSq = 0;
    for (const auto& t : alt->byCount) {
        n += static_cast<double>(t.n);
        sum += static_cast<double>(t.sum);
        sumSq += static_cast<double>(t.sumSq);
    }
    const double unit = 2.0 * c.replays, mean = sum / n;
    return {mean / unit, std::sqrt((sumSq / n - mean * mean) / n) / unit};
}

TEST(IndexMethod, ReplaysGainWhatFreshlyDealtDecisionsGain) {
    // 10 against an ace: the replayed hole card must never give the dealer
    // a blackjack (the hand would not be played), which would pull the
    // replays' gain of doubling toward zero by about a third. Forced
    // decisions, each from a shoe of its own and played once, say what the
    // gain is.
    auto s = shipped();
    korvosim::IndexAsk ask;
    ask.cells = {{10, 11}};
    ask.hands = 60000000;
    const auto replayed = korvosim::generateIndices(*s, ask, 31, 2, nullptr, nullptr);
    ask.force = true;
    const auto forced = korvosim::generateIndices(*s, ask, 37, 2, nullptr, nullptr);
    ASSERT_GE(replayed.cells.at(0).replays, 8);
    ASSERT_EQ(forced.cells.at(0).replays, 1);
    const auto [a, ea] = pooledGainOfDoubling(replayed.cells[0]);
    const auto [b, eb] = pooledGainOfDoubling(forced.cells[0]);
    std::printf("10 v A, double over hit: replayed %.4f +- %.4f, forced %.4f +- %.4f\n", a, ea, b,
                eb);
    EXPECT_NEAR(a, b, 3 * std::hypot(ea, eb));
}

}  // namespace
