// Fixed seeds and set-ups give a fixed game. Each run plays its rounds on
// the recording fake table, with computer seats and a scripted human, and
// hashes what the table was shown and what the seats ended with. A change
// of these digests changes what the game plays or shows: make it on
// purpose, in its own commit, and say why.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "core/settings/settings.h"
#include "core/strategy/strategyfile.h"
#include "tests/support/faketable.h"
#include "tests/support/testutil.h"

using namespace korvo;

namespace {

// FNV-1a, 64 bits.
uint64_t digest(const std::string& bytes) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (const unsigned char b : bytes) {
        h ^= b;
        h *= 0x100000001b3ULL;
    }
    return h;
}

struct GoldenGame {
    const char* name;
    std::function<void(GameSettings&, StrategyModel&)> setup;  // on top of the shipped files
    int rounds;
    uint64_t seed;
    uint64_t digest;
};

const GoldenGame kGolden[] = {
    {"shipped: seat 1 a human, seat 2 a computer, 6 decks casino, H17, insurance",
     [](GameSettings&, StrategyModel&) {}, 400, 1, 0xe95e802afc114e19ULL},
    {"three seats, 1 deck random to 70%, S17, DAS, surrender, deviations, count bets",
     [](GameSettings& gs, StrategyModel& sm) {
         gs.decks = 1;
         gs.penetration = "70%";
         gs.shuffleType = 0;
         gs.dealerHitsSoft17 = 0;
         gs.doubleAfterSplit = 1;
         gs.surrenderOffered = 1;
         gs.seatType = {0, kSeatComputer, kSeatHuman, kSeatComputer};
         gs.customPlay = {0, 1, 1, 0};
         gs.countBet = {0, 1, 0, 1};
         sm.playTable[10][16] = sm.playTable[11][16] = "R";
         sm.deviationTable[10][16] = "S>=0";
         sm.deviationTable[4][12] = "H<=-1";
         sm.deviationTable[11][11] = "D>=1";
         sm.insureByCount = {0, 1, 1, 0};
     },
     600, 2, 0xdabaa92419dbfdc8ULL},
    {"seats 1 and 3, 2 decks casino with washes, doubles on 10-11, split once",
     [](GameSettings& gs, StrategyModel&) {
         gs.decks = 2;
         gs.washEvery = 40;
         gs.doubling = Doubling::TenEleven;
         gs.splitOnce = 1, gs.splitMultiple = 0;
         gs.seatType = {0, kSeatHuman, kSeatNone, kSeatComputer};
     },
     400, 3, 0xb4cab820083b6849ULL},
};

std::string seatSummary(const TableState& t, int p) {
    std::ostringstream out;
    out << "seat " << p << " bankroll " << t.currentBankroll[p] << " hands " << t.handsPlayed[p]
        << " wagered " << t.totalWagered[p] << " errors " << t.bettingErrors[p] << ' '
        << t.playingErrors[p] << " counters";
    for (int k = 0; k < kHandStats; ++k) out << ' ' << t.handStats[k][p];
    for (int k = 1; k <= 3; ++k)
        for (int r = 0; r < kCountRanges; ++r) out << ' ' << t.countStats[k][r][p];
    out << t.errorLog[p];
    return out.str();
}

// Plays the game and returns its record: every line the fake table logged,
// then each seat's results.
std::string playGolden(const GoldenGame& g) {
    GameSettings gs;
    StrategyModel sm;
    test::FakeTable view;
    Engine engine(gs, sm, view, view);
    designDefaults(gs, sm);
    EXPECT_FALSE(readSettingsFile(test::resource("bj.rul"), gs, sm));
    EXPECT_TRUE(readStrategyFile(test::resource("default.stg"), sm).ok());
    g.setup(gs, sm);
    engine.seedRandom(g.seed);
    view.engine = &engine;
    view.logging = true;

    // The human bets 1 to 3 units in turn, insures every other time it is
    // asked, and plays what the strategy says except on every seventh turn,
    // where it stands.
    int rounds = 0, turns = 0, asked = 0;
    view.onBet = [&](test::FakeTable& v) {
        const int units = 1 + rounds % 3;
        EXPECT_EQ(engine.betOk(std::to_string(units * gs.betUnit[v.bet.seat])), "");
    };
    view.onInsurance = [&](test::FakeTable&) { engine.insuranceAnswer(++asked % 2 == 0); };
    view.onTurn = [&](test::FakeTable&) {
        const Move m = engine.decideMove().move;
        const char key = ++turns % 7 == 0 || m == Move::None ? 'S' : static_cast<char>(m);
        if (!engine.playKey(key)) engine.playKey('S');
    };
    view.onRoundEnd = [&](test::FakeTable& v) {
        const TableState& t = engine.table();
        std::string line = "round " + std::to_string(rounds);
        for (int p = 1; p <= kSeats; ++p)
            line += ' ' + std::to_string(t.currentBankroll[p]) + ' ' +
                    std::to_string(t.runningCount[p]);
        v.log.push_back(line);
        if (++rounds >= g.rounds) engine.resetGame();
    };
    engine.startGame();
    EXPECT_FALSE(view.stuck);
    EXPECT_EQ(rounds, g.rounds);

    std::string record;
    for (const std::string& line : view.log) record += line + '\n';
    for (int p = 1; p <= kSeats; ++p) record += seatSummary(engine.table(), p) + '\n';
    return record;
}

}  // namespace

TEST(GameGolden, FixedSeedsGiveTheRecordedGame) {
    for (const GoldenGame& g : kGolden) {
        SCOPED_TRACE(g.name);
        const std::string record = playGolden(g);
        const uint64_t d = digest(record);
        EXPECT_EQ(d, g.digest) << "digest 0x" << std::hex << d << " of " << record.size()
                               << " bytes";
    }
}

// The same seed plays the same game twice; another seed another game.
TEST(GameGolden, TheRecordDependsOnTheSeedAlone) {
    GoldenGame g = kGolden[1];
    g.rounds = 50;
    const std::string first = playGolden(g);
    EXPECT_EQ(playGolden(g), first);
    g.seed = 99;
    EXPECT_NE(playGolden(g), first);
}
