// The index generator in the library: its play-outs against the rounds the
// engine plays, the tallies it writes, and SIMINDICES as the program calls it.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <thread>

#include "simlib/simindex.h"
#include "simlib/simindexplay.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

namespace {

constexpr int pairRowIndex(int card) {
    return card + 28;
}

IndexAsk askFor(std::vector<IndexCellAsk> cells, int64_t hands, bool insurance = false) {
    IndexAsk a;
    a.seat = 1;
    a.cells = std::move(cells);
    a.hands = hands;
    a.insurance = insurance;
    return a;
}

int64_t decisions(const IndexCellTally& c) {
    int64_t n = 0;
    for (const IndexTally& t : c.alternatives.at(0).byCount) n += t.n;
    return n;
}

// The table move's play-out of every decision is the round the engine then
// plays with the same cards, under every rule that changes a turn.
TEST(IndexPlayOut, TheTableMoveGivesTheMoneyTheEngineSettles) {
    const struct {
        const char* rules;
        void (*change)(SimSettings&);
    } cases[] = {
        {"shipped (casino shuffle, H17, no DAS)", [](SimSettings&) {}},
        {"random shuffle, S17, DAS, surrender",
         [](SimSettings& s) {
             s.shuffleType = 0;
             s.dealerHitsSoft17 = 0;
             s.doubleAfterSplit = 1;
             s.surrenderOffered = 1;
             s.playTable[10][16] = "R";
             s.playTable[11][15] = "R";
         }},
        {"split once, double on 10 and 11 only, one deck",
         [](SimSettings& s) {
             s.splitOnce = 1, s.splitMultiple = 0;
             s.doubleTenEleven = 1;
             s.decks = 1;
             s.cutCard = cutCardFor(1, "75%");
         }},
        {"double on 9 to 11, cells without a move code",
         [](SimSettings& s) {
             s.doubleNineToEleven = 1;
             s.playTable[5][12] = "X";
             s.playTable[6][pairRowIndex(8)] = "";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rules);
        auto s = shippedSettings();
        ASSERT_TRUE(s);
        c.change(*s);
        IndexAsk ask = askFor(everyIndexCell(), 200000, true);
        IndexCheck check;
        check.verifyRounds = true;
        const IndexOutput out = generateIndices(*s, ask, 11, 1, nullptr, nullptr, &check);
        EXPECT_EQ(out.hands, 200000);
        EXPECT_GT(check.verified, 150000);
        EXPECT_EQ(check.mismatches, 0);
    }
}

TEST(IndexPlayOut, EveryLegalMoveIsAnAlternativeButTheTables) {
    auto s = shippedSettings();
    ASSERT_TRUE(s);
    s->surrenderOffered = 1;
    const IndexOutput out = generateIndices(
        *s, askFor({{16, 10}, {pairRowIndex(8), 10}, {17, 6}}, 20000), 3, 1, nullptr, nullptr);
    ASSERT_EQ(out.cells.size(), 3u);
    const auto moves = [](const IndexCellTally& c) {
        std::string m;
        for (const auto& a : c.alternatives) m += moveLetter(a.move);
        return m;
    };
    EXPECT_EQ(moveLetter(out.cells[0].tableMove), 'H');
    EXPECT_EQ(moves(out.cells[0]), "SDR");
    EXPECT_EQ(moveLetter(out.cells[1].tableMove), 'P');
    EXPECT_EQ(moves(out.cells[1]), "HSDR");
    EXPECT_EQ(moveLetter(out.cells[2].tableMove), 'S');
    EXPECT_EQ(moves(out.cells[2]), "HDR");
    EXPECT_FALSE(out.insurance);
}

// Two fives are a hard 10 to the restricted doubling rules: the table's
// double is played, and doubling is a legal move there; not on 4-4.
TEST(IndexPlayOut, APairOfFivesDoublesUnderTheRestrictedRules) {
    for (const bool nine : {true, false}) {
        SCOPED_TRACE(nine ? "9-11" : "10-11");
        auto s = shippedSettings();
        ASSERT_TRUE(s);
        s->doubleAnyTwo = 0;
        s->doubleNineToEleven = nine;
        s->doubleTenEleven = !nine;
        const IndexOutput out =
            generateIndices(*s, askFor({{pairRowIndex(5), 6}, {pairRowIndex(4), 6}}, 20000), 3, 1,
                            nullptr, nullptr);
        ASSERT_EQ(out.cells.size(), 2u);
        std::string moves[2];
        for (int i = 0; i < 2; ++i)
            for (const auto& a : out.cells[static_cast<size_t>(i)].alternatives)
                moves[i] += moveLetter(a.move);
        EXPECT_EQ(moveLetter(out.cells[0].tableMove), 'D');
        EXPECT_EQ(moves[0], "HSP");
        EXPECT_EQ(moveLetter(out.cells[1].tableMove), 'H');
        EXPECT_EQ(moves[1], "SP");
    }
}

TEST(IndexGenerator, WorkersAddUpExactlyAndASeedPlaysTheSameAgain) {
    auto s = shippedSettings();
    ASSERT_TRUE(s);
    const IndexAsk ask = askFor({{16, 10}, {12, 3}}, 40000, true);
    const IndexOutput a = generateIndices(*s, ask, 5, 2, nullptr, nullptr);
    const IndexOutput b = generateIndices(*s, ask, 5, 2, nullptr, nullptr);
    EXPECT_EQ(indexOutputText(a).substr(60), indexOutputText(b).substr(60));
    EXPECT_EQ(a.hands, 40000);
    EXPECT_GT(decisions(a.cells[0]), 100);
    ASSERT_TRUE(a.insurance);
    int64_t insured = 0;
    for (const IndexTally& t : *a.insurance) {
        insured += t.n;
        // Each decision wins 2 half bets or loses 1.
        EXPECT_EQ(t.sumSq, 4 * ((t.sum + t.n) / 3) + (t.n - (t.sum + t.n) / 3));
    }
    EXPECT_GT(insured, 40000 / 20);
}

TEST(IndexGenerator, ForcedCellsGatherDecisionsAndStillPlayTheRoundsTheyDeal) {
    auto s = shippedSettings();
    ASSERT_TRUE(s);
    IndexAsk ask = askFor({{10, 11}}, 20000);
    const IndexOutput natural = generateIndices(*s, ask, 9, 1, nullptr, nullptr);
    ask.force = true;
    IndexCheck check;
    check.verifyRounds = true;
    const IndexOutput forced = generateIndices(*s, ask, 9, 1, nullptr, nullptr, &check);
    // About one round in six adds a forced 10 against an ace (one in four
    // is taken, less the dealer's blackjacks) to the natural ones.
    EXPECT_GT(decisions(forced.cells[0]), 20000 / 10);
    EXPECT_GT(decisions(forced.cells[0]), 20 * decisions(natural.cells[0]));
    EXPECT_EQ(check.mismatches, 0);
    EXPECT_GT(check.undealtChecked, 15000);
    EXPECT_EQ(check.undealtWrong, 0);

    // Dealt to the last cards of a one-deck shoe, shuffled at random: shoes
    // that run out in the middle of a round.
    s->decks = 1;
    s->shuffleType = 0;
    s->cutCard = cutCardFor(1, "99%");
    IndexCheck deep;
    deep.verifyRounds = true;
    generateIndices(*s, ask, 4, 1, nullptr, nullptr, &deep);
    EXPECT_GT(deep.undealtChecked, 15000);
    EXPECT_EQ(deep.undealtWrong, 0);
    EXPECT_EQ(deep.mismatches, 0);
}

TEST(IndexGenerator, RareCellsPlayTheirDecisionsOutAgainUnlessForced) {
    auto s = shippedSettings();
    ASSERT_TRUE(s);
    // A common cell, a rarer one and a pair; the first fifth of the run
    // then shows which indices settle slowest.
    IndexAsk ask = askFor({{12, 3}, {15, 10}, {pairRowIndex(3), 4}}, 200000);
    const IndexOutput out = generateIndices(*s, ask, 3, 2, nullptr, nullptr);
    ASSERT_EQ(out.cells.size(), 3u);
    // The rarer the cell, the more play-outs a decision.
    EXPECT_LT(out.cells[1].replays, out.cells[0].replays);
    EXPECT_LT(out.cells[0].replays, out.cells[2].replays);
    EXPECT_GE(out.cells[2].replays, 100);  // about 1 in 2,200 rounds deals it
    for (const IndexCellTally& c : out.cells) EXPECT_LE(c.replays, kMaxIndexReplays);
    // A decision's sum of play-outs stays within what they can reach.
    for (const IndexTally& t : out.cells[2].alternatives[0].byCount)
        EXPECT_LE(std::abs(t.sum), 24 * out.cells[2].replays * t.n);
    ask.force = true;
    for (const IndexCellTally& c : generateIndices(*s, ask, 3, 2, nullptr, nullptr).cells)
        EXPECT_EQ(c.replays, 1);
}

TEST(IndexGenerator, TheValuableModePicksItsCellsFromAFirstPass) {
    auto s = shippedSettings();
    ASSERT_TRUE(s);
    IndexAsk ask = askFor({}, 100000);
    ask.valuable = true;
    const IndexOutput out = generateIndices(*s, ask, 2, 2, nullptr, nullptr);
    EXPECT_EQ(out.cells.size(), static_cast<size_t>(kValuableCells));
    EXPECT_TRUE(out.insurance);
    EXPECT_EQ(out.hands, 100000);
}

TEST(IndexGenerator, ProgressRisesInThousandthsOnTheCallersThread) {
    static std::vector<int32_t> seen;
    static std::thread::id caller;
    static bool otherThread = false;
    seen.clear();
    caller = std::this_thread::get_id();
    auto s = shippedSettings();
    ASSERT_TRUE(s);
    const auto progress = [](int32_t t) -> int32_t {
        seen.push_back(t);
        otherThread = otherThread || std::this_thread::get_id() != caller;
        return 0;
    };
    IndexAsk ask = askFor({{16, 10}}, 0);
    ask.seconds = 0.3;
    const IndexOutput out = generateIndices(*s, ask, 1, 2, progress, nullptr);
    EXPECT_FALSE(otherThread);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(seen.back(), 1000);
    EXPECT_GT(out.hands, 1000);
    EXPECT_NEAR(out.seconds, 0.3, 0.25);
}

TEST(IndexRequests, TheLibraryRefusesWhatCannotRun) {
    auto s = shippedSettings();
    ASSERT_TRUE(s);
    EXPECT_EQ(refuseIndexAsk(*s, askFor({{16, 10}}, 1000)), "");
    EXPECT_NE(refuseIndexAsk(*s, askFor({{16, 10}}, 999)), "");
    EXPECT_NE(refuseIndexAsk(*s, askFor({{20, 10}}, 1000)), "");
    EXPECT_NE(refuseIndexAsk(*s, askFor({{16, 10}, {16, 10}}, 1000)), "");
    EXPECT_NE(refuseIndexAsk(*s, askFor({}, 1000)), "");
    IndexAsk seat3 = askFor({{16, 10}}, 1000);
    seat3.seat = 3;
    EXPECT_NE(refuseIndexAsk(*s, seat3), "");
    for (int c = 2; c <= 11; ++c) s->countValue[c][1] = 0;
    EXPECT_NE(refuseIndexAsk(*s, askFor({{16, 10}}, 1000)), "");
}

// ---- SIMINDICES, loaded by its path --------------------------------------

using SimIndices = void (*)(int32_t (*)(int32_t));
using SimStop = void (*)(int32_t);

class IndexLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        handle_ = dlopen(KORVOSIM_PATH, RTLD_NOW | RTLD_LOCAL);
        ASSERT_NE(handle_, nullptr) << dlerror();
        indices_ = reinterpret_cast<SimIndices>(dlsym(handle_, "SIMINDICES"));
        stop_ = reinterpret_cast<SimStop>(dlsym(handle_, "SIMSTOP"));
        ASSERT_NE(indices_, nullptr);
        ASSERT_NE(stop_, nullptr);
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        writeText(dir_ / "sim.rul", readText(resource("bj.rul")));
        writeText(dir_ / "simtable.sim", readText(resource("default.stg")));
    }
    void TearDown() override {
        std::filesystem::current_path(old_);
        if (handle_) dlclose(handle_);
    }
    void* handle_ = nullptr;
    SimIndices indices_ = nullptr;
    SimStop stop_ = nullptr;
    Scratch dir_;
    std::filesystem::path old_;
};

const char* const kAsk =
    "\"Index request\",1\r\n\"Seat\",1\r\n\"Hands\",20000\r\n\"Seconds\",0.000\r\n"
    "\"Insurance\",1\r\n\"Valuable\",0\r\n\"Seed\",4\r\n\"Cell\",16,10\r\n";

TEST_F(IndexLibrary, WritesTheTalliesOfARequest) {
    writeText(dir_ / "simindex.sim", kAsk);
    indices_(nullptr);
    const auto lines = crlfLines(readText(dir_ / "simindexout.sim"));
    ASSERT_GT(lines.size(), 10u);
    EXPECT_EQ(lines[0], "\"Index tallies\",2");
    EXPECT_EQ(lines[1].substr(0, 23), "\"Seat\",1,\"Hands\",20000,");
    EXPECT_EQ(lines[1].substr(lines[1].size() - 12), ",\"Stopped\",0");
    // 16 against a ten: each decision played out three times.
    EXPECT_EQ(lines[2], "\"Cell\",16,10,\"H\",2,3");
    EXPECT_EQ(lines[3].substr(0, 4), "\"S\",");
}

TEST_F(IndexLibrary, BadInputWritesNothing) {
    indices_(nullptr);  // no request
    EXPECT_FALSE(std::filesystem::exists(dir_ / "simindexout.sim"));
    std::string bad = kAsk;
    bad.replace(bad.find("16,10"), 5, "20,10");  // two tens play on 10-10
    writeText(dir_ / "simindex.sim", bad);
    indices_(nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "simindexout.sim"));
    writeText(dir_ / "simindex.sim", kAsk);
    writeText(dir_ / "simtable.sim", "damaged\r\n");
    indices_(nullptr);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "simindexout.sim"));
}

TEST_F(IndexLibrary, AStopWritesWhatWasPlayedMarkedStopped) {
    std::string ask = kAsk;
    ask.replace(ask.find("20000"), 5, "10000000000");
    writeText(dir_ / "simindex.sim", ask);
    std::thread stopper([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop_(1);
    });
    const auto start = std::chrono::steady_clock::now();
    indices_(nullptr);
    stopper.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    const auto lines = crlfLines(readText(dir_ / "simindexout.sim"));
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[1].substr(lines[1].size() - 12), ",\"Stopped\",1");
    // The stop request is cleared: the next run plays its budget.
    writeText(dir_ / "simindex.sim", kAsk);
    indices_(nullptr);
    EXPECT_EQ(crlfLines(readText(dir_ / "simindexout.sim"))[1].substr(0, 23),
              "\"Seat\",1,\"Hands\",20000,");
}

}  // namespace
