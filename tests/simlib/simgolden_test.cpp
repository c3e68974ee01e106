// Fixed seeds and set-ups give fixed results files. A change of these
// digests changes what the library plays or writes: make it on purpose, in
// its own commit, and say why. The runs use one worker, whatever the
// machine: the results of a seed depend on the number of workers.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>

#include "simlib/simrun.h"
#include "tests/support/simtestutil.h"

using namespace korvosim;
using namespace korvosim::test;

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

struct Golden {
    const char* name;
    std::map<int, std::string> settings;  // sim.rul lines changed (numbered from 1)
    std::vector<StgCell> table;           // simtable.sim cells changed
    int32_t hands;
    uint64_t seed;
    uint64_t digest;
};

// The deviations of the custom seats below.
const std::vector<StgCell> kDeviations = {
    {10, 16, "S>=0", true}, {4, 12, "H<=-1", true}, {11, 11, "D>=1", true},
    {5, 38, "P>=5", true},  {10, 15, "R>=3", true}, {6, 27, "S<=-4", true},
};

const Golden kGolden[] = {
    {"shipped: seats 1 and 2, 6 decks casino, H17, no DAS, count bets, insurance at +10",
     {},
     {},
     40000,
     1,
     0x276438a536177f00ULL},
    {"one seat, 1 deck random to 70%, S17, DAS, surrender, flat bets",
     {{2, "1"},
      {3, "\"70%\""},
      {4, "0,3,4,300"},
      {7, "1"},
      {8, "0"},
      {10, "1"},
      {11, "2,0,0"},
      {12, "0,0,0"}},
     {{9, 16, "R"}, {10, 16, "R"}, {11, 16, "R"}, {10, 15, "R"}},
     30000,
     2,
     0xcaef0e17614a4909ULL},
    {"three seats, 6 decks random, doubles on 9-11, deviations, insurance by count",
     {{4, "0,3,4,300"},
      {5, "0,1,0"},
      {10, "1"},
      {11, "2,2,2"},
      {12, "1,0,1"},
      {13, "1,1,0"},
      {27, "0,2,-3"},
      {40, "1,3,0,0,1,-2"}},
     kDeviations,
     20000,
     3,
     0x1caa7387940547c9ULL},
    {"three seats, 1 deck casino to 80%, doubles on 10-11, split once, DAS, washes",
     {{2, "1"},
      {3, "\"80%\""},
      {4, "1,2,3,50"},
      {5, "0,0,1"},
      {6, "1,0"},
      {7, "1"},
      {11, "2,2,2"},
      {12, "1,1,1"},
      {13, "0,1,1"}},
     kDeviations,
     20000,
     4,
     0x0324264bd8cc3080ULL},
    {"seats 1 and 3, 8 decks casino, S17, surrender, count bets on seat 3",
     {{2, "8"},
      {4, "1,5,2,1000"},
      {8, "0"},
      {10, "1"},
      {11, "2,0,2"},
      {12, "0,0,1"},
      {40, "0,0,0,0,1,5"}},
     {{10, 16, "R"}, {11, 16, "R"}, {11, 17, "R"}},
     20000,
     5,
     0xd0970b89f68e2676ULL},
};

}  // namespace

TEST(SimGolden, FixedSeedsGiveTheRecordedResults) {
    for (const Golden& g : kGolden) {
        SCOPED_TRACE(g.name);
        Scratch dir;
        dir.writeInputs(g.settings, g.table.empty() ? "" : strategyText(g.table));
        ASSERT_EQ(runSimulation(nullptr, g.hands, 1, RunOptions{dir.path(), g.seed, 1}),
                  RunResult::Written);
        const uint64_t d = digest(readText(dir / "simoutput.sim"));
        EXPECT_EQ(d, g.digest) << "digest 0x" << std::hex << d;
    }
}
