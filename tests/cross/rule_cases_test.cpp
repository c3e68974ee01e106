// The game and the simulation library play the same round alike, hand by
// hand. Each case writes its rules as an edit of the game's settings and
// strategy, saved as bj.rul and a strategy file that both readers take in;
// the game (its shoe staged) and the library (its shoe staged) then play
// the case's cards, and every seat's money, hand counters, count-range
// statistics and running count must come out the same in both. Seat 1's
// results are also pinned, so a rule that changes in both engines at once
// shows too.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/settings/settings.h"
#include "core/strategy/strategyfile.h"
#include "tests/support/engineaccess.h"
#include "tests/support/faketable.h"
#include "tests/support/simtestutil.h"

namespace {

using korvo::GameSettings;
using korvo::StrategyModel;

// The hand counters are kept in the same order by both engines.
static_assert(int(korvo::kWon) == int(korvosim::StatWon) &&
              int(korvo::kWonDouble) == int(korvosim::StatWonDoubled) &&
              int(korvo::kLostSurrender) == int(korvosim::StatSurrendered) &&
              int(korvo::kPushed) == int(korvosim::StatPush) &&
              int(korvo::kInsuranceLost) == int(korvosim::StatInsuranceLost) &&
              int(korvo::kHandStats) == int(korvosim::kHandStats) &&
              korvo::kCountRanges == korvosim::kCountRanges);

using Rules = std::function<void(GameSettings&, StrategyModel&)>;

// Sets the playing table cell of (dealer card, row), then `more`.
Rules cell(int dealer, int row, const char* move, Rules more = {}) {
    return [=](GameSettings& gs, StrategyModel& sm) {
        sm.playTable[dealer][row] = move;
        if (more) more(gs, sm);
    };
}

// A restricted doubling rule in place of doubling on any two cards.
void nineToEleven(GameSettings& gs, StrategyModel&) {
    gs.doubling = korvo::Doubling::NineToEleven;
}
void tenEleven(GameSettings& gs, StrategyModel&) {
    gs.doubling = korvo::Doubling::TenEleven;
}

// Whether the shoe runs out during the case's round: not at all; when the
// last of the case's cards is dealt; or there, with the new shoe dealing the
// rest of the round (the library's shuffle picks those cards, and the game
// is given the same ones).
enum class RunOut { No, OnLastCard, ThenNewShoe };

struct RuleCase {
    const char* name;
    Rules rules;
    // From the first card dealt: each seat's first card, the up card, each
    // seat's second card, the hole card, then every card drawn.
    std::vector<int> cards;
    double bankroll;                             // change of seat 1's bankroll
    int64_t hands;                               // hands seat 1 settled
    int cardsUsed;                               // cards taken from the shoe
    std::vector<std::pair<int, int64_t>> stats;  // seat 1's hand counters
    // The shoe runs out when the last of `cards` is dealt: in the game the
    // next-to-last card of its shoe, in the library the last.
    RunOut runOut = RunOut::No;
};

const std::vector<RuleCase>
    kRuleCases =
        {
            {"blackjack paid 3 to 2 before play",
             {},
             {11, 9, 10, 7},
             15,
             1,
             4,
             {{korvosim::StatWon, 1}, {korvosim::StatWonBlackjack, 1}}},
            {"dealer blackjack with a ten up: a seat's blackjack pushes",
             {},
             {11, 10, 10, 11},
             0,
             1,
             4,
             {{korvosim::StatPush, 1}}},
            {"dealer blackjack with a ten up: 20 loses and no insurance is offered",
             [](GameSettings&, StrategyModel& sm) {
                 sm.insureByCount[1] = 1, sm.insureAtCount[1] = -100;
             },
             {10, 10, 10, 11},
             -10,
             1,
             4,
             {{korvosim::StatLost, 1},
              {korvosim::StatLostSingle, 1},
              {korvosim::StatInsuranceWon, 0}}},
            {"dealer blackjack with an ace up, insurance not offered: 20 loses",
             [](GameSettings& gs, StrategyModel& sm) {
                 gs.insuranceOffered = 0, sm.insureByCount[1] = 1, sm.insureAtCount[1] = -100;
             },
             {10, 11, 10, 10},
             -10,
             1,
             4,
             {{korvosim::StatLostSingle, 1},
              {korvosim::StatInsuranceWon, 0},
              {korvosim::StatInsuranceLost, 0}}},
            {"insured at running count 3, dealer blackjack: the stake pays twice",
             [](GameSettings&, StrategyModel& sm) {
                 sm.insureByCount[1] = 1, sm.insureAtCount[1] = 3, sm.initialRunningCount[1] = 4;
             },
             {9, 11, 9, 10},
             0,
             1,
             4,
             {{korvosim::StatInsuranceWon, 1}, {korvosim::StatLost, 1}}},
            {"running count 2 is below the insurance count 3",
             [](GameSettings&, StrategyModel& sm) {
                 sm.insureByCount[1] = 1, sm.insureAtCount[1] = 3, sm.initialRunningCount[1] = 3;
             },
             {9, 11, 9, 10},
             -10,
             1,
             4,
             {{korvosim::StatInsuranceWon, 0}, {korvosim::StatLost, 1}}},
            {"insurance lost, then 18 pushes a soft 18",
             [](GameSettings&, StrategyModel& sm) {
                 sm.insureByCount[1] = 1, sm.insureAtCount[1] = -100;
             },
             {9, 11, 9, 7},
             -5,
             1,
             4,
             {{korvosim::StatInsuranceLost, 1}, {korvosim::StatPush, 1}}},
            {"insured blackjack against a dealer blackjack: insurance wins, the hand pushes",
             [](GameSettings&, StrategyModel& sm) {
                 sm.insureByCount[1] = 1, sm.insureAtCount[1] = -100;
             },
             {11, 11, 10, 10},
             10,
             1,
             4,
             {{korvosim::StatInsuranceWon, 1}, {korvosim::StatPush, 1}}},
            {"eights split to three hands; the third 8-8 plays hard 16",
             {},
             {8, 6, 8, 10, 8, 8, 10, 9, 10},
             30,
             3,
             9,
             {{korvosim::StatWon, 3}, {korvosim::StatWonSingle, 3}}},
            {"split once: the second 8-8 plays hard 16",
             [](GameSettings& gs, StrategyModel&) { gs.splitOnce = 1, gs.splitMultiple = 0; },
             {8, 6, 8, 10, 8, 10, 9},
             20,
             2,
             7,
             {{korvosim::StatWon, 2}, {korvosim::StatWonSingle, 2}}},
            {"10,11 only: D on hard 9 is a hit",
             tenEleven,
             {5, 4, 4, 10, 10, 10},
             10,
             1,
             6,
             {{korvosim::StatWonSingle, 1}, {korvosim::StatWonDoubled, 0}}},
            {"10,11 only: D on hard 10 doubles",
             tenEleven,
             {6, 4, 4, 10, 10, 10},
             20,
             1,
             6,
             {{korvosim::StatWonDoubled, 1}}},
            {"10,11 only: D on 5-5 doubles as a hard 10",
             tenEleven,
             {5, 4, 5, 10, 10, 10},
             20,
             1,
             6,
             {{korvosim::StatWonDoubled, 1}}},
            {"9,10,11: D on 5-5 doubles as a hard 10",
             nineToEleven,
             {5, 4, 5, 10, 10, 10},
             20,
             1,
             6,
             {{korvosim::StatWonDoubled, 1}}},
            {"any two: D on hard 9 doubles",
             {},
             {5, 4, 4, 10, 10, 10},
             20,
             1,
             6,
             {{korvosim::StatWonDoubled, 1}}},
            {"9,10,11: D on hard 9 doubles",
             nineToEleven,
             {5, 4, 4, 10, 10, 10},
             20,
             1,
             6,
             {{korvosim::StatWonDoubled, 1}}},
            {"9,10,11: D on hard 8 doubles (the test is on the row)",
             cell(4, 8, "D", nineToEleven),
             {5, 4, 3, 10, 10, 10},
             20,
             1,
             6,
             {{korvosim::StatWonDoubled, 1}}},
            {"9,10,11: D on hard 12 is a hit",
             cell(4, 12, "D", nineToEleven),
             {7, 4, 5, 10, 2, 10},
             10,
             1,
             6,
             {{korvosim::StatWonSingle, 1}}},
            {"10,11: D on hard 8 is a hit",
             cell(4, 8, "D",
                  [](GameSettings& gs, StrategyModel&) {
                      gs.doubling = korvo::Doubling::TenEleven;
                  }),
             {5, 4, 3, 10, 10, 10},
             10,
             1,
             6,
             {{korvosim::StatWonSingle, 1}}},
            {"9,10,11: D on soft 18 stands",
             [](GameSettings& gs, StrategyModel&) { gs.doubling = korvo::Doubling::NineToEleven; },
             {11, 4, 7, 10, 10},
             10,
             1,
             5,
             {{korvosim::StatWonSingle, 1}}},
            {"10,11: D on soft 19 stands",
             cell(6, 28, "D", tenEleven),
             {11, 6, 8, 10, 10},
             10,
             1,
             5,
             {{korvosim::StatWonSingle, 1}}},
            {"9,10,11: D on soft 20 stands",
             cell(6, 29, "D", nineToEleven),
             {11, 6, 9, 10, 10},
             10,
             1,
             5,
             {{korvosim::StatWonSingle, 1}}},
            {"9,10,11: D on soft 17 is a hit",
             cell(4, 26, "D", nineToEleven),
             {11, 4, 6, 10, 3, 10},
             10,
             1,
             6,
             {{korvosim::StatWonSingle, 1}, {korvosim::StatWonDoubled, 0}}},
            {"any two: D on soft 18 doubles",
             {},
             {11, 4, 7, 10, 2, 10},
             20,
             1,
             6,
             {{korvosim::StatWonDoubled, 1}}},
            {"after a hit, D on soft 18 stands",
             cell(4, 24, "H"),
             {11, 4, 4, 10, 3, 10},
             10,
             1,
             6,
             {{korvosim::StatWonSingle, 1}}},
            {"no double after split: D on a split soft 18 stands",
             cell(4, 35, "P"),
             {7, 4, 7, 10, 11, 11, 4},
             0,
             2,
             7,
             {{korvosim::StatPush, 2}}},
            {"no double after split: D on a split hand is a hit",
             {},
             {2, 4, 2, 10, 9, 10, 9, 7, 10},
             20,
             2,
             9,
             {{korvosim::StatWonSingle, 2}, {korvosim::StatWonDoubled, 0}}},
            {"double after split: both split hands double",
             [](GameSettings& gs, StrategyModel&) { gs.doubleAfterSplit = 1; },
             {2, 4, 2, 10, 9, 10, 9, 7, 10},
             40,
             2,
             9,
             {{korvosim::StatWonDoubled, 2}}},
            {"double after split under 10,11: a split 11 doubles, a split 9 hits",
             [](GameSettings& gs, StrategyModel& sm) {
                 tenEleven(gs, sm), gs.doubleAfterSplit = 1;
             },
             {2, 4, 2, 10, 7, 10, 9, 7, 10},
             30,
             2,
             9,
             {{korvosim::StatWonDoubled, 1}, {korvosim::StatWonSingle, 1}}},
            {"split aces take one card each and stand, no re-split",
             {},
             {11, 6, 11, 10, 10, 11, 10},
             20,
             2,
             7,
             {{korvosim::StatWonSingle, 2}, {korvosim::StatWonBlackjack, 0}}},
            {"R on two cards surrenders",
             cell(10, 16, "R", [](GameSettings& gs, StrategyModel&) { gs.surrenderOffered = 1; }),
             {10, 10, 6, 7},
             -5,
             1,
             4,
             {{korvosim::StatLost, 1}, {korvosim::StatSurrendered, 1}}},
            {"R without surrender offered is a hit",
             cell(10, 16, "R"),
             {10, 10, 6, 7, 4},
             10,
             1,
             5,
             {{korvosim::StatSurrendered, 0}, {korvosim::StatWonSingle, 1}}},
            {"R on three cards is a hit",
             cell(10, 16, "R", [](GameSettings& gs, StrategyModel&) { gs.surrenderOffered = 1; }),
             {10, 10, 2, 7, 4, 5},
             10,
             1,
             6,
             {{korvosim::StatSurrendered, 0}, {korvosim::StatWonSingle, 1}}},
            {"R after a split is a hit",
             cell(10, 13, "R",
                  [](GameSettings& gs, StrategyModel& sm) {
                      gs.surrenderOffered = 1, sm.playTable[10][36] = "P";
                  }),
             {8, 10, 8, 7, 5, 6, 10},
             20,
             2,
             7,
             {{korvosim::StatSurrendered, 0}, {korvosim::StatWonSingle, 2}}},
            {"dealer hits soft 17 under H17",
             {},
             {10, 11, 8, 5, 11, 3},
             -10,
             1,
             6,
             {{korvosim::StatLostSingle, 1}}},
            {"dealer stands on soft 17 when dealerHitsSoft17 is 0",
             [](GameSettings& gs, StrategyModel&) { gs.dealerHitsSoft17 = 0; },
             {10, 11, 8, 5, 11, 3},
             10,
             1,
             5,
             {{korvosim::StatWonSingle, 1}}},
            {"dealer 3, A, A, 9 is hard 14 and draws",
             {},
             {10, 3, 10, 11, 11, 9, 10},
             10,
             1,
             7,
             {{korvosim::StatWonSingle, 1}}},
            {"every hand bust: the dealer draws nothing",
             {},
             {10, 10, 6, 6, 10},
             -10,
             1,
             5,
             {{korvosim::StatLostSingle, 1}}},
            {"a custom seat deviates at the limit of S>=2 (count 3 - 1)",
             cell(10, 16, "H",
                  [](GameSettings& gs, StrategyModel& sm) {
                      gs.customPlay[1] = 1, sm.initialRunningCount[1] = 3,
                      sm.deviationTable[10][16] = "S>=2";
                  }),
             {10, 10, 6, 7},
             -10,
             1,
             4,
             {{korvosim::StatLostSingle, 1}}},
            {"a custom seat below the limit plays the table",
             cell(10, 16, "H",
                  [](GameSettings& gs, StrategyModel& sm) {
                      gs.customPlay[1] = 1, sm.deviationTable[10][16] = "S>=2";
                  }),
             {10, 10, 6, 7, 4},
             10,
             1,
             5,
             {{korvosim::StatWonSingle, 1}}},
            {"a custom seat deviates at the limit of H<=-1 (count -3 + 2)",
             cell(4, 12, "S",
                  [](GameSettings& gs, StrategyModel& sm) {
                      gs.customPlay[1] = 1, sm.initialRunningCount[1] = -3,
                      sm.deviationTable[4][12] = "H<=-1";
                  }),
             {7, 4, 5, 6, 8, 10},
             0,
             1,
             6,
             {{korvosim::StatPush, 1}}},
            {"a custom seat above the limit plays the table",
             cell(4, 12, "S",
                  [](GameSettings& gs, StrategyModel& sm) {
                      gs.customPlay[1] = 1, sm.deviationTable[4][12] = "H<=-1";
                  }),
             {7, 4, 5, 6, 8},
             -10,
             1,
             5,
             {{korvosim::StatLostSingle, 1}}},
            {"a custom seat's deviation to double is refused under 10,11 and hits",
             cell(5, 9, "H",
                  [](GameSettings& gs, StrategyModel& sm) {
                      tenEleven(gs, sm), gs.customPlay[1] = 1, sm.deviationTable[5][9] = "D>=0";
                  }),
             {5, 5, 4, 10, 10, 10},
             10,
             1,
             6,
             {{korvosim::StatWonSingle, 1}, {korvosim::StatWonDoubled, 0}}},
            {"a basic seat ignores deviations",
             cell(
                 10, 16, "H",
                 [](GameSettings&,
                    StrategyModel&
                        sm) { sm.initialRunningCount[1] = 4, sm.deviationTable[10][16] = "S>=2"; }),
             {10, 10, 6, 7, 4},
             10,
             1,
             5,
             {{korvosim::StatWonSingle, 1}}},
            {"a cell that is not a move code stands",
             cell(10, 16, "x"),
             {10, 10, 6, 7},
             -10,
             1,
             4,
             {{korvosim::StatLostSingle, 1}}},
            {"P on a row that is not a pair row is a hit",
             cell(10, 16, "P"),
             {10, 10, 6, 7, 4},
             10,
             1,
             5,
             {{korvosim::StatWonSingle, 1}}},
            {"after a hit, a cell that is not a move code stands",
             cell(10, 16, "x"),
             {10, 10, 2, 7, 4},
             -10,
             1,
             5,
             {{korvosim::StatLostSingle, 1}}},
            {"after a hit, D on hard 11 is another hit",
             {},
             {5, 10, 4, 7, 2, 10},
             10,
             1,
             6,
             {{korvosim::StatWonSingle, 1}, {korvosim::StatWonDoubled, 0}}},
            {"count bets: running count 3 takes the row at or above it, 3 units",
             [](GameSettings& gs, StrategyModel& sm) {
                 gs.countBet[1] = 1, sm.initialRunningCount[1] = 3;
                 for (int i = 1; i <= korvo::kBetRows; ++i)
                     sm.betCountLimit[i][1] = static_cast<int16_t>(2 * (i - 1)),
                     sm.betUnits[i][1] = static_cast<int16_t>(i);
             },
             {10, 7, 10, 10},
             30,
             1,
             4,
             {{korvosim::StatWonSingle, 1}}},
            {"count bets above every limit take the last row",
             [](GameSettings& gs, StrategyModel& sm) {
                 gs.countBet[1] = 1, sm.initialRunningCount[1] = 40;
                 for (int i = 1; i <= korvo::kBetRows; ++i)
                     sm.betCountLimit[i][1] = static_cast<int16_t>(2 * (i - 1)),
                     sm.betUnits[i][1] = static_cast<int16_t>(i);
             },
             {10, 7, 9, 10},
             100,
             1,
             4,
             {{korvosim::StatWonSingle, 1}}},
            // Settlement amounts: the bankroll keeps halves, the dollars won are
            // rounded half to even.
            {"blackjack on 5: +7.5",
             [](GameSettings& gs, StrategyModel&) { gs.betUnit[1] = 5; },
             {11, 9, 10, 7},
             7.5,
             1,
             4,
             {{korvosim::StatWonBlackjack, 1}}},
            {"blackjack on 15: +22.5",
             [](GameSettings& gs, StrategyModel&) { gs.betUnit[1] = 15; },
             {11, 9, 10, 7},
             22.5,
             1,
             4,
             {{korvosim::StatWonBlackjack, 1}}},
            {"surrender on 5: -2.5",
             cell(10, 16, "R",
                  [](GameSettings& gs, StrategyModel&) {
                      gs.surrenderOffered = 1, gs.betUnit[1] = 5;
                  }),
             {10, 10, 6, 7},
             -2.5,
             1,
             4,
             {{korvosim::StatSurrendered, 1}}},
            {"three seats: a split with DAS, a count bet and an insured seat",
             [](GameSettings& gs, StrategyModel& sm) {
                 gs.seatType = {0, korvo::kSeatComputer, korvo::kSeatComputer,
                                korvo::kSeatComputer};
                 gs.doubleAfterSplit = 1;
                 gs.countBet[2] = 1, sm.initialRunningCount[2] = 5;
                 for (int i = 1; i <= korvo::kBetRows; ++i)
                     sm.betCountLimit[i][2] = static_cast<int16_t>(i), sm.betUnits[i][2] = 2;
                 sm.insureByCount[3] = 1, sm.insureAtCount[3] = -100;
                 sm.playTable[11][30] = "P";
             },
             // seats 2, 10, 9 and the up card ace; seats 2, 10, 7; hole 7; seat 1
             // splits twos: 9 doubles on 11 with a 10, 6 (8) hits to 18 with a 10;
             // seat 2 stands on 20; seat 3 hits 16 with 3; the dealer's soft 18 stands.
             {2, 10, 9, 11, 2, 10, 7, 7, 9, 10, 6, 10, 3},
             20,
             2,
             13,
             {{korvosim::StatWonDoubled, 1}, {korvosim::StatPush, 1}}},
            {"the shoe runs out on the seat's last card; the hole card counts in the new shoe",
             [](GameSettings& gs, StrategyModel&) { gs.shuffleType = 0; },
             {10, 7, 6, 10, 5},
             10,
             1,
             0,
             {{korvosim::StatWonSingle, 1}},
             RunOut::OnLastCard},
            {"the shoe runs out on the dealer's last card",
             [](GameSettings& gs, StrategyModel&) { gs.shuffleType = 0; },
             {10, 6, 8, 10, 3},
             -10,
             1,
             0,
             {{korvosim::StatLostSingle, 1}},
             RunOut::OnLastCard},
            {"the shoe runs out on the hole card; 16 hits from the new shoe",
             [](GameSettings& gs, StrategyModel&) { gs.shuffleType = 0; },
             {10, 7, 6, 10},
             0,
             1,
             0,
             {},
             RunOut::ThenNewShoe},
};

// The set-up every case starts from: the shipped files, every seat
// counting Hi-Lo from 0, seat 1 a computer seat betting a flat 10 with
// 1000, no seat insuring.
void commonRules(GameSettings& gs, StrategyModel& sm) {
    for (int p = 1; p <= korvo::kSeats; ++p) {
        sm.initialRunningCount[p] = 0;
        for (int c = 2; c <= 11; ++c)
            sm.countValue[c][p] = static_cast<int16_t>(c <= 6 ? 1 : c <= 9 ? 0 : -1);
        sm.insureByCount[p] = 0;
    }
    gs.seatType = {0, korvo::kSeatComputer, korvo::kSeatNone, korvo::kSeatNone};
    gs.countBet = {0, 0, 0, 0};
    gs.customPlay = {0, 0, 0, 0};
    gs.betUnit = {0, 10, 10, 10};
    gs.bankroll = {0, 1000, 1000, 1000};
}

// What a seat ends a round with, in either engine.
struct SeatResult {
    double bankrollChange = 0;
    int64_t handsPlayed = 0, totalWagered = 0, runningCount = 0;
    std::vector<int64_t> handStats, countStats;  // countStats[1..3][0..13] in a row

    bool operator==(const SeatResult&) const = default;
};

std::ostream& operator<<(std::ostream& os, const SeatResult& r) {
    os << "bankroll " << r.bankrollChange << ", hands " << r.handsPlayed << ", wagered "
       << r.totalWagered << ", count " << r.runningCount << ", counters";
    for (const int64_t n : r.handStats) os << ' ' << n;
    os << ", by count range";
    for (size_t i = 0; i < r.countStats.size(); ++i)
        if (r.countStats[i] != 0)
            os << " [" << i / korvo::kCountRanges + 1 << "][" << i % korvo::kCountRanges
               << "]=" << r.countStats[i];
    return os;
}

struct RoundResult {
    std::array<SeatResult, korvo::kSeats + 1> seat;
    int cardsUsed = 0;
    std::vector<int> newShoeCards;  // dealt from the new shoe after running out
};

// Puts cards of `values` at shoe[pos..], each swapped in from the undealt
// shoe shoe[2..end] outside the places already staged, so the shoe keeps
// every card once. `valueAt(i)` reads the value of shoe[i].
template <class Shoe, class ValueAt>
bool stageAt(Shoe& shoe, int pos, int end, const std::vector<int>& values, ValueAt valueAt) {
    for (size_t k = 0; k < values.size(); ++k) {
        const int at = pos + static_cast<int>(k);
        int from = at;
        while (from <= end && valueAt(from) != values[k]) ++from;
        if (from > end) {  // from the dealt part before the staged places
            from = 2;
            while (from < pos && valueAt(from) != values[k]) ++from;
            if (from == pos) return false;
        }
        std::swap(shoe[at], shoe[from]);
    }
    return true;
}

// The case's files, written once and read by both engines.
struct CaseFiles {
    korvosim::test::Scratch dir;
    std::string settings() const { return (dir / "sim.rul").string(); }
    std::string table() const { return (dir / "simtable.sim").string(); }
};

void writeCase(const RuleCase& c, CaseFiles& files) {
    GameSettings gs;
    StrategyModel sm;
    korvo::designDefaults(gs, sm);
    ASSERT_FALSE(korvo::readSettingsFile(korvosim::test::resource("bj.rul").string(), gs, sm));
    ASSERT_TRUE(korvo::readStrategyFile(korvosim::test::resource("default.stg").string(), sm).ok());
    commonRules(gs, sm);
    if (c.rules) c.rules(gs, sm);
    ASSERT_FALSE(korvo::writeSettingsFile(files.settings(), gs, sm));
    ASSERT_FALSE(korvo::writeStrategyFile(files.table(), sm));
}

RoundResult libraryRound(const RuleCase& c, const CaseFiles& files) {
    RoundResult out;
    korvosim::SimSettings s;
    EXPECT_TRUE(korvosim::readSimInputs(files.settings(), s));
    EXPECT_TRUE(korvosim::readSimTables(files.table(), s));
    auto e = korvosim::test::startEngine(s);
    int pos = e->shoePos;
    if (c.runOut != RunOut::No) {  // the library deals the last card of its shoe
        e->cutCard = e->N + 1;
        pos = e->shoeEnd - static_cast<int>(c.cards.size()) + 1;
    }
    EXPECT_TRUE(stageAt(e->shoe, pos, e->shoeEnd, c.cards, [&](int i) { return int(e->shoe[i]); }))
        << "the library's shoe lacks a card of the case";
    e->shoePos = pos;
    e->simRound();
    e->finishStats();
    out.cardsUsed = e->shoePos - pos;
    if (c.runOut != RunOut::No)
        for (int i = 2; i < e->shoePos; ++i) out.newShoeCards.push_back(e->shoe[i]);
    for (int p = 1; p <= korvosim::kSeats; ++p) {
        if (s.seatType[p] == 0) continue;
        const korvosim::SimSeat& st = e->seat[p];
        SeatResult& r = out.seat[p];
        r.bankrollChange = st.currentBankroll - s.bankroll[p];
        r.handsPlayed = st.handsPlayed;
        r.totalWagered = st.totalWagered;
        r.runningCount = e->runningCount[p];
        r.handStats.assign(std::begin(st.handStats), std::end(st.handStats));
        for (int k = 1; k <= 3; ++k)
            for (int range = 0; range < korvosim::kCountRanges; ++range)
                r.countStats.push_back(st.countStats[k][range]);
    }
    return out;
}

// The game's table, set up from the case's files, its seats all computer
// seats, nothing shown or waited for.
struct GameTable {
    GameSettings gs;
    StrategyModel sm;
    korvo::test::FakeTable view;
    korvo::Engine engine{gs, sm, view, view};
    // The one place the test writes the table state directly: staging the
    // shoe and holding off the shuffle before the round.
    korvo::TableState& table() { return korvo::EngineTestAccess::table(engine); }
};

RoundResult gameRound(const RuleCase& c, const CaseFiles& files,
                      const std::vector<int>& newShoeCards) {
    RoundResult out;
    GameTable g;
    korvo::designDefaults(g.gs, g.sm);
    EXPECT_FALSE(korvo::readSettingsFile(files.settings(), g.gs, g.sm));
    EXPECT_TRUE(korvo::readStrategyFile(files.table(), g.sm).ok());
    g.gs.casinoSounds = g.gs.actionSounds = 0;
    g.gs.peekDevice = 0;
    g.gs.handsDown = 0;
    g.gs.recordErrors = 0;
    g.gs.bettingTutor = g.gs.playingTutor = 0;
    g.gs.delayShuffle = g.gs.delayDeal = g.gs.delayPlay = g.gs.delayCollect = 0;
    g.engine.seedRandom(7);
    g.view.engine = &g.engine;

    korvo::TableState& t = g.table();
    t.tableMode = korvo::kModeGame;
    g.engine.resetTable();
    g.engine.clearRound();
    g.engine.newShoe();
    int pos = t.shoePos;
    if (c.runOut != RunOut::No) {
        // The game shuffles once the next-to-last card is dealt, so the
        // case's cards end one place before the shoe's last card.
        t.cutCard = t.shoeReserve = INT16_MAX;
        pos = t.shoeEnd - static_cast<int>(c.cards.size());
        g.view.onShuffle = [&](korvo::test::FakeTable&) {
            korvo::test::stageValues(g.engine, newShoeCards);
        };
    }
    EXPECT_TRUE(stageAt(t.shoe, pos, t.shoeEnd, c.cards, [&](int i) { return t.shoe[i].value; }))
        << "the game's shoe lacks a card of the case";
    t.shoePos = static_cast<int16_t>(pos);
    korvo::EngineTestAccess::playRound(g.engine);
    EXPECT_FALSE(g.view.stuck);
    out.cardsUsed = t.shoePos - pos;
    for (int p = 1; p <= korvo::kSeats; ++p) {
        if (g.gs.seatType[p] == korvo::kSeatNone) continue;
        SeatResult& r = out.seat[p];
        r.bankrollChange = double(t.currentBankroll[p]) - g.gs.bankroll[p];
        r.handsPlayed = t.handsPlayed[p];
        r.totalWagered = t.totalWagered[p];
        r.runningCount = t.runningCount[p];
        for (int k = 0; k < korvo::kHandStats; ++k) r.handStats.push_back(t.handStats[k][p]);
        for (int k = 1; k <= 3; ++k)
            for (int range = 0; range < korvo::kCountRanges; ++range)
                r.countStats.push_back(t.countStats[k][range][p]);
    }
    return out;
}

// The case played by the game and by the library.
std::pair<RoundResult, RoundResult> bothEngines(const RuleCase& c) {
    CaseFiles files;
    writeCase(c, files);
    RoundResult library = libraryRound(c, files);
    RoundResult game = gameRound(c, files, library.newShoeCards);
    return {std::move(game), std::move(library)};
}

}  // namespace

TEST(GameAndLibrary, PlayEveryRuleCaseAlike) {
    for (const RuleCase& c : kRuleCases) {
        SCOPED_TRACE(c.name);
        const auto [game, library] = bothEngines(c);

        // Both engines alike, seat by seat.
        for (int p = 1; p <= korvo::kSeats; ++p)
            EXPECT_EQ(game.seat[p], library.seat[p]) << "seat " << p;
        if (c.runOut == RunOut::No) {
            EXPECT_EQ(game.cardsUsed, library.cardsUsed);
            EXPECT_EQ(library.cardsUsed, c.cardsUsed);
        }

        // And as the case says.
        const SeatResult& r = library.seat[1];
        EXPECT_EQ(r.handsPlayed, c.hands);
        EXPECT_EQ(r.handStats[korvosim::StatWon] + r.handStats[korvosim::StatLost] +
                      r.handStats[korvosim::StatPush],
                  r.handsPlayed);
        if (c.runOut == RunOut::ThenNewShoe) {  // the new shoe decides the rest
            EXPECT_FALSE(library.newShoeCards.empty());
            continue;
        }
        EXPECT_DOUBLE_EQ(r.bankrollChange, c.bankroll);
        for (const auto& [stat, n] : c.stats)
            EXPECT_EQ(r.handStats.at(static_cast<size_t>(stat)), n) << "counter " << stat;
    }
}

// Where the two differ on purpose: the game deals a double-down card face
// down and counts it when the hand is settled, as a player at the table
// sees it; the library counts every card as it is dealt. A running count
// read between the two moments differs by that card: by a later seat's
// deviation, or across a shuffle when the shoe runs out on the double.
TEST(GameAndLibrary, ADoubleDownCardIsCountedWhenSettledInTheGameAndWhenDealtInTheLibrary) {
    const RuleCase laterSeat = {
        "seat 1 doubles, seat 2 deviates on the count",
        cell(7, 16, "H",
             [](GameSettings& gs, StrategyModel& sm) {
                 gs.seatType = {0, korvo::kSeatComputer, korvo::kSeatComputer, korvo::kSeatNone};
                 gs.customPlay[2] = 1, sm.deviationTable[7][16] = "S>=2";
             }),
        // Seat 1's 6,5 doubles with a 10; seat 2's 10,6 against a 7 then
        // sees +2 in the game and +1 in the library (the double card): it
        // stands in the game and hits a 5 in the library. Hole card 10.
        {6, 10, 7, 5, 6, 10, 10, 5},
        0,
        1,
        0,
        {}};
    {
        SCOPED_TRACE(laterSeat.name);
        const auto [game, library] = bothEngines(laterSeat);
        EXPECT_EQ(game.seat[1].bankrollChange, library.seat[1].bankrollChange);
        EXPECT_EQ(game.seat[1].handStats, library.seat[1].handStats);
        EXPECT_EQ(game.seat[2].bankrollChange, -10);    // 16 stands against 17
        EXPECT_EQ(library.seat[2].bankrollChange, 10);  // 16 hits to 21
    }
    const RuleCase runOut = {"the shoe runs out on a double; the dealer stands",
                             [](GameSettings& gs, StrategyModel&) { gs.shuffleType = 0; },
                             {6, 7, 5, 10, 10},
                             20,
                             1,
                             0,
                             {},
                             RunOut::OnLastCard};
    {
        SCOPED_TRACE(runOut.name);
        auto [game, library] = bothEngines(runOut);
        // The new shoe counts the hole card in both, and the double card
        // in the game only.
        EXPECT_EQ(library.seat[1].runningCount, -1);
        EXPECT_EQ(game.seat[1].runningCount, -2);
        game.seat[1].runningCount = library.seat[1].runningCount;
        EXPECT_EQ(game.seat[1], library.seat[1]);
        EXPECT_EQ(library.seat[1].bankrollChange, 20);
    }
}
