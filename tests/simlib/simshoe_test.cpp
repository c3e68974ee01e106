// The library's shoe: building, the random shuffle, the casino riffle and
// its washes, the cut card and a shoe that runs out within a round.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numeric>

#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

TEST(SimShoe, BuiltInBlocksOfThirteen) {
    auto s = oneSeatSettings();
    s->decks = 2;
    auto e = startEngine(*s);
    e->simBuildShoe();
    const int block[13] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10};
    for (int i = 1; i <= 104; ++i) EXPECT_EQ(e->shoe[i], block[(i - 1) % 13]) << i;
}

TEST(SimShoe, RandomShuffleIsSeededAndBurnsTheFirstCard) {
    auto s = oneSeatSettings();
    s->shuffleType = 0;
    s->initialRunningCount[1] = 3;
    auto a = startEngine(*s, 11), b = startEngine(*s, 11), c = startEngine(*s, 12);
    EXPECT_EQ(0, std::memcmp(a->shoe + 1, b->shoe + 1, 312));
    EXPECT_NE(0, std::memcmp(a->shoe + 1, c->shoe + 1, 312));
    EXPECT_EQ(a->census(), fullShoe(6));
    EXPECT_EQ(a->shoePos, 2);
    EXPECT_EQ(a->runningCount[1], 3);  // the burn card is not counted
    const int first = a->shoe[2];
    a->simRound();
    EXPECT_EQ(a->seat[1].hand[1].card(0), first);
}

TEST(SimShoe, RandomShuffleIsUniform) {
    // Every card equally likely at every place: count the aces at each of
    // the 52 places of a one-deck shoe over many shuffles.
    auto s = oneSeatSettings();
    s->decks = 1;
    s->shuffleType = 0;
    auto e = startEngine(*s, 5);
    const int shuffles = 26000;
    std::array<int, 53> aces{};
    for (int i = 0; i < shuffles; ++i) {
        e->simReshuffle(false);
        for (int k = 1; k <= 52; ++k) aces[k] += e->shoe[k] == 11;
    }
    const double expected = shuffles * 4.0 / 52, sd = std::sqrt(expected * (1 - 4.0 / 52));
    for (int k = 1; k <= 52; ++k) EXPECT_NEAR(aces[k], expected, 5 * sd) << "place " << k;
}

// The riffle as written: passes over the pile, blocks of r, first packet
// first, then the leftovers of the first and of the second packet.
static std::vector<int> rifflePasses(std::vector<int> x, int c, int r, int loops) {
    const int n = static_cast<int>(x.size()), e = c / r, f = c - e * r, h = n - c - e * r;
    for (int pass = 0; pass < loops; ++pass) {
        std::vector<int> y;
        for (int j = 0; j < e; ++j) {
            for (int t = 0; t < r; ++t) y.push_back(x[j * r + t]);
            for (int t = 0; t < r; ++t) y.push_back(x[c + j * r + t]);
        }
        for (int t = 0; t < f; ++t) y.push_back(x[e * r + t]);
        for (int t = 0; t < h; ++t) y.push_back(x[c + e * r + t]);
        x = y;
    }
    return x;
}

TEST(SimShoe, RiffleAlternatesBlocksOfThePackets) {
    // One deck, R = 1, one pass, first packet 20: 2 x 20 cards alternate,
    // then the 12 left of the second packet.
    uint16_t q[kMaxCards];
    riffleOrder(52, 20, 1, 1, q);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(q[i], i % 2 == 0 ? i / 2 : 20 + i / 2) << i;
    for (int i = 40; i < 52; ++i) EXPECT_EQ(q[i], i) << i;

    struct Case {
        int n, c, r, loops;
    };
    for (const Case k : {Case{52, 18, 3, 4}, Case{52, 26, 3, 1}, Case{52, 21, 4, 2},
                         Case{312, 140, 3, 4}, Case{312, 156, 7, 9}, Case{416, 150, 1, 4},
                         Case{52, 20, 1, 0}, Case{52, 20, 25, 3}, Case{30, 15, 2, 5}}) {
        std::vector<int> x(static_cast<size_t>(k.n));
        std::iota(x.begin(), x.end(), 0);
        const std::vector<int> want = rifflePasses(x, k.c, k.r, k.loops);
        riffleOrder(k.n, k.c, k.r, k.loops, q);
        for (int i = 0; i < k.n; ++i)
            ASSERT_EQ(q[i], want[static_cast<size_t>(i)]) << "n " << k.n << " c " << k.c;
    }
}

TEST(SimShoe, HugeLoopCountsRiffleAtOnce) {
    // The riffle is a fixed order of the pile, so any number of passes costs
    // one walk of its cycles: two billion passes finish at once.
    auto s = oneSeatSettings();
    s->shuffleLoops = 2000000000;
    s->washEvery = 1000000;
    auto e = startEngine(*s);
    for (int i = 0; i < 200; ++i) e->simRound();
    EXPECT_GT(e->riffles, 0);
    EXPECT_EQ(e->census(), fullShoe(6));
}

TEST(SimShoe, CasinoShuffleTakesThePickedUpCardsThenTheRest) {
    auto s = oneSeatSettings();
    s->washEvery = 1000000;  // riffles only
    s->shuffleLoops = 0;     // no passes: the new shoe is the pile, cut
    auto e = startEngine(*s);
    for (int i = 0; i < 5; ++i) e->simRound();
    std::vector<int> pile(e->discardTray + 1, e->discardTray + e->discardPos);
    pile.insert(pile.end(), e->shoe + e->shoePos, e->shoe + e->shoeEnd + 1);
    ASSERT_EQ(pile.size(), 312u);
    e->simReshuffle(false);
    // The new shoe is the pile cut at some m in 5..307.
    std::vector<int> shoe(e->shoe + 1, e->shoe + 313);
    int cut = -1;
    for (int m = 5; m <= 307 && cut < 0; ++m)
        if (std::equal(shoe.begin(), shoe.begin() + (312 - m), pile.begin() + m) &&
            std::equal(shoe.begin() + (312 - m), shoe.end(), pile.begin()))
            cut = m;
    EXPECT_GE(cut, 5);
    EXPECT_EQ(e->discardTray[1], e->shoe[1]);
    EXPECT_EQ(e->discardPos, 2);
    EXPECT_EQ(e->shoePos, 2);
}

TEST(SimShoe, WashScheduleFollowsTheHighestSeatsHands) {
    auto s = oneSeatSettings();
    s->washEvery = 1000;
    auto e = startEngine(*s);
    std::vector<int64_t> washes;
    e->washLog = &washes;
    while (e->seat[1].handsPlayed < 5000) e->simRound();
    ASSERT_GE(washes.size(), 4u);
    for (size_t i = 0; i < washes.size(); ++i) {
        const int64_t threshold = 1000 * static_cast<int64_t>(i + 1);
        EXPECT_GE(washes[i], threshold) << i;
        EXPECT_LT(washes[i], threshold + 100) << i;  // the first shuffle point past it
    }
    EXPECT_EQ(e->washAt, 1000 * static_cast<int64_t>(washes.size() + 1));
}

TEST(SimShoe, WashEveryZeroWashesAtEveryShuffle) {
    auto s = oneSeatSettings();
    s->washEvery = 0;
    auto e = startEngine(*s);
    for (int i = 0; i < 500; ++i) e->simRound();
    EXPECT_EQ(e->riffles, 0);
    EXPECT_GT(e->washes, 10);
}

TEST(SimShoe, RoundAtTheCutCardStartsWithAShuffle) {
    for (const int type : {0, 1}) {
        for (const int pos : {232, 233}) {
            auto s = shippedSettings();
            s->shuffleType = type;
            s->seatType = {0, 2, 2, 2};
            auto e = startEngine(*s);
            ASSERT_EQ(e->cutCard, 233);
            // Deal the shoe down to `pos` as earlier rounds would have.
            const int k = pos - e->shoePos;
            std::memcpy(e->discardTray + e->discardPos, e->shoe + e->shoePos,
                        static_cast<size_t>(k));
            e->discardPos += k;
            e->shoePos = pos;
            e->simRound();
            if (pos == 233) {
                EXPECT_LT(e->shoePos, 100) << "type " << type;
            } else {
                EXPECT_GT(e->shoePos, 232) << "type " << type;
            }
            EXPECT_EQ(e->census(), fullShoe(6));
        }
    }
}

TEST(SimShoe, ShoeRunningOutMidRoundKeepsTableCardsOut) {
    for (const int type : {0, 1}) {
        SCOPED_TRACE(type == 0 ? "random" : "casino");
        auto s = oneSeatSettings();
        s->decks = 1;
        s->shuffleType = type;
        s->washEvery = 1000000;
        auto e = startEngine(*s);
        e->cutCard = 52;  // let a round start three cards from the end
        const int k = 50 - e->shoePos;
        std::memcpy(e->discardTray + e->discardPos, e->shoe + e->shoePos, static_cast<size_t>(k));
        e->discardPos += k;
        e->shoePos = 50;
        const int seatFirst = e->shoe[50], up = e->shoe[51], seatSecond = e->shoe[52];
        e->simRound();
        // The hole card was the first card of the new shoe after its burn card.
        EXPECT_EQ(e->holeCard, e->shoe[2]);
        if (type == 0) {
            EXPECT_EQ(e->seat[1].hand[1].card(0), seatFirst);
            EXPECT_EQ(e->seat[1].hand[1].card(1), seatSecond);
            EXPECT_EQ(e->dealerUpCard, up);
        }
        // The new shoe left out the three cards on the table.
        EXPECT_EQ(e->shoeEnd, 49);
        EXPECT_EQ(e->census(), fullShoe(1));
        // Play on: the next shuffle between rounds brings every card back.
        e->cutCard = 41;
        bool full = false;
        for (int i = 0; i < 50; ++i) {
            e->simRound();
            ASSERT_EQ(e->census(), fullShoe(1)) << "round " << i;
            full = full || e->shoeEnd == 52;
        }
        EXPECT_TRUE(full);
    }
}
