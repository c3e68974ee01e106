// What a correct paired-hand method must give, over millions of rounds: a
// difference of exactly zero when the alternative is the table's own move,
// the table move's play-out equal to the round the engine plays, and an
// insurance index that matches the one worked out from the unseen cards.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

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

}  // namespace
