// The library's game: shoe and shuffles, one round of play, settlement and
// statistics. One record (`SimEngine`) holds a run's whole state in fixed
// arrays; a round allocates nothing and touches no strings.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "simlib/siminput.h"
#include "simlib/simrandom.h"

namespace korvosim {

inline constexpr int kMaxCards = 52 * kMaxDecks;  // 416
inline constexpr int kHandSlots = 22;             // 21 aces and one more card
inline constexpr int kCountRanges = 14;
// Running counts from kBetTableLow to kBetTableLow + kBetTableSize - 1 have
// their bets and count ranges looked up in tables made once per run.
inline constexpr int kBetTableLow = -64, kBetTableSize = 128;
// The risk figures keep a round's unit-bet result by the running count it
// started with, from kRiskCountLow to kRiskCountHigh; counts beyond either
// end are kept with that end.
inline constexpr int kRiskCountLow = -30, kRiskCountHigh = 30;
inline constexpr int kRiskCounts = kRiskCountHigh - kRiskCountLow + 1;
// Whether a run gathers the risk figures: the simulated trips and the
// per-count and flat-bet sums. Always on in the library; a benchmark builds
// a copy of the engine without them to measure what they cost.
#ifndef KORVOSIM_RISK_FIGURES
#define KORVOSIM_RISK_FIGURES 1
#endif
inline constexpr bool kRiskFigures = KORVOSIM_RISK_FIGURES;

// A card value 2..11 as stored in the shoe, the tray and the hands. Not a
// character type, so the compiler knows a stored card changes no other
// field and keeps the round's state in registers.
enum Card : uint8_t {};

// Move codes of the playing table. Anything else in a cell is MoveNone,
// which stands.
enum Move : uint8_t { MoveNone, MoveHit, MoveStand, MoveDouble, MoveSplit, MoveSurrender };
Move moveCode(std::string_view cell);

// A deviation cell, parsed once per run: play `move` when the running count
// is at least (AtLeast) or at most (AtMost) `limit`.
struct Deviation {
    enum Cmp : uint8_t { Never, AtLeast, AtMost };
    Move move = MoveNone;
    Cmp cmp = Never;
    int64_t limit = 0;
};
Deviation parseDeviation(std::string_view text);

// Hand counters, in the order the results file lists them.
enum HandStat {
    StatWon,
    StatWonSingle,
    StatWonBlackjack,
    StatWonDoubled,
    StatLost,
    StatSurrendered,
    StatLostSingle,
    StatLostDoubled,
    StatPush,
    StatInsuranceWon,
    StatInsuranceLost,
    kHandStats
};

// How a hand is settled (the factor of the bet it wins).
enum class Payout : uint8_t { Lost, Won, Push, Blackjack, DoubleWon, DoubleLost, Surrender };
inline constexpr int kPayouts = 7;
// The tally column of a hand settled earlier in the round, so the final
// settlement can pass over every hand without a branch.
inline constexpr int kNoPayout = kPayouts;

// Count range 0..13 of a running count.
int countRange(int32_t runningCount);

// A tally row: the hands settled by payout (kPayouts + 1 columns) and, with
// the risk figures, beside them from kRowMoney on, what each column wins in
// half dollars at the row's bet, so a trip's money takes one load a hand.
inline constexpr int kRowMoney = kPayouts + 1;
inline constexpr int kTallyRowWidth = kRiskFigures ? 2 * kRowMoney : kRowMoney;

struct SimHand {
    // Card k (0 first) lies in slots[kHandSlots - 1 - k]: read upwards from
    // the last card dealt, the slots are in the order the tray takes them.
    Card slots[kHandSlots];
    Card card(int k) const { return slots[kHandSlots - 1 - k]; }
    Card& card(int k) { return slots[kHandSlots - 1 - k]; }
    int32_t held = 0;   // cards in the hand
    int32_t total = 0;  // 0 once the hand is settled
    int32_t doubled = 0;
};

struct SimSeat {
    // this round
    int32_t bet = 0;
    int32_t handCount = 0;
    int32_t seatDone = 1;  // the move-by-move turn is over
    int32_t softAces = 0;
    int32_t range = 0;             // count range of roundStartCount
    uint64_t* tallyRow = nullptr;  // slotTally row of this round's start count
    // What this trip may still lose before it is broke, in half dollars,
    // less one: the seat's bankroll - 1 at the start of a trip, then
    // changed hand by hand (insurance included). Below zero at the end of a
    // round: broke.
    int64_t tripHeadroom = 0;
    SimHand hand[4];  // hands 1..3
    // the run's results, worked out by finishStats() from the tallies
    int64_t handsPlayed = 0;
    int64_t handStats[kHandStats] = {};
    int64_t countStats[4][kCountRanges] = {};  // [1] hands, [2] wagered, [3] won
    double currentBankroll = 0;
    int64_t totalWagered = 0;
    // Hands settled, by the running count the round started with (its slot
    // in the bet tables, the last row for any other count) and payout. The
    // bet and count range follow from the slot, so a settlement is a single
    // increment; finishStats() moves the rows into `tally`.
    uint64_t slotTally[kBetTableSize + 1][kTallyRowWidth] = {};
    struct Tally {
        int64_t hands = 0, bets = 0, won = 0;
    };
    Tally tally[kCountRanges][kPayouts] = {};
    int64_t halvesWon = 0;  // money won or lost, in half dollars, insurance included
    int64_t insuranceWon = 0, insuranceLost = 0;

    // ---- For the error file (simdetail.h) ----
    // The sum over the rounds of each round's result squared, in half
    // dollars squared: a round of one hand is counted when its tally row is
    // folded; a round in which the seat split or insured is worked out whole
    // at its end (settleHeldRounds).
    double squaredHalves = 0;
    // Such a round settles into heldRow instead of its tally row (tableRow)
    // until its end; its insurance, in half dollars, is kept beside it.
    uint64_t heldRow[kTallyRowWidth] = {};
    uint64_t* tableRow = nullptr;
    int64_t heldInsurance = 0;

    // ---- For the risk figures (simdetail.h) ----
    // A round's result over its opening bet, in half units, by the running
    // count it started with (index count - kRiskCountLow): rounds, sum and
    // sum of squares, insurance included. Kept from the tally rows as they
    // are folded, so a round costs nothing more; a held round corrects them
    // at its end. Whole numbers, so workers add up exactly.
    int64_t countRounds[kRiskCounts] = {};
    int64_t countHalves[kRiskCounts] = {};
    int64_t countSquares[kRiskCounts] = {};
    // The same over every round without insurance: the flat-bet baseline.
    int64_t flatHalves = 0, flatSquares = 0;
    // Simulated trips: whether this one went broke, and the trips that lost
    // the seat's whole bankroll.
    bool tripBroke = false;
    int64_t tripsBroke = 0;
};

using ProgressFn = int32_t (*)(int32_t);

// Called by play() before rounds with the hands the highest occupied seat
// has settled: before the first round, then whenever `every` more hands
// have been settled (1: before every round).
//
// With `progress` set, play() also calls it before every round, directly,
// with *base (0 without one) plus this engine's hands: the caller's progress
// function costs one call a round, and `call` keeps *base up to date (the
// other workers' hands) every `every` hands.
struct RoundHook {
    void (*call)(void* context, int64_t hands) = nullptr;
    void* context = nullptr;
    int64_t every = 1;
    ProgressFn progress = nullptr;
    const int64_t* base = nullptr;
};

// A whole engine on cache lines of its own, so engines of workers that run
// side by side never share one.
class alignas(64) SimEngine {
public:
    // Sets up a run (the seat limit of the cut card, the parsed tables,
    // initRun) with the generator seeded once from `seed` and moved to
    // worker `stream`'s part of the sequence. The settings must be valid:
    // decks 1..8 and at least one seat in play. The engine keeps its own
    // copy of what it uses.
    void start(const SimSettings& settings, uint64_t seed, int stream = 0);

    // Plays rounds until the highest occupied seat has settled `hands`
    // hands, calling `progress` before every round unless `fast` is set.
    void play(int64_t hands, ProgressFn progress, bool fast);
    // The same, calling `hook` (when it is given) as it says.
    void play(int64_t hands, const RoundHook* hook);

    // When given and set, play() ends at the next round boundary instead
    // of at its hands (the run was stopped); it still finishes the stats.
    const std::atomic<bool>* stop = nullptr;
    bool stopRequested() const { return stop != nullptr && stop->load(std::memory_order_relaxed); }

    // Adds the results of `later`, a run of the same settings played after
    // this one's rounds (the next worker's share), and works the counters
    // out anew. Both runs must be finished (finishStats).
    void addResults(const SimEngine& later);

    void simRound();

    // Works out every seat's counters, count statistics, bankroll and total
    // wagered from what the rounds tallied. play() ends with it.
    void finishStats();

    // --- Test support (never used by a run) ---
    // Makes `cards` (values) the next cards dealt, taking them from the
    // undealt part of the shoe so the shoe keeps its cards. False if the
    // undealt part lacks one of them.
    bool stageShoe(const std::vector<int>& cards);
    // Counts of every card value the run holds now: undealt, on the table,
    // picked up or otherwise discarded. Equal to the full shoe when every
    // card is there exactly once. Call between rounds.
    std::array<int, 12> census() const;
    std::vector<int64_t>* washLog = nullptr;  // handsPlayed at every wash

    // --- The run's state ---
    std::array<int32_t, kSeats + 1> seatType{};  // 0: the seat is empty
    std::array<double, kSeats + 1> bankroll{};   // starting bankrolls
    int32_t N = 0;                               // cards in a full shoe
    int32_t lastSeat = 0;
    int32_t cutCard = 0;

    Card shoe[kMaxCards + 1] = {};  // shoe[1] is the burn card
    int32_t shoePos = 2;
    int32_t shoeEnd = 0;  // last card of this shoe; below N after a mid-round shuffle
    Card discardTray[kMaxCards + 1 + 8] = {};  // 8 spare bytes for eight-byte copies
    int32_t discardPos = 2;
    int64_t washAt = 0, washInterval = 0;
    int64_t riffles = 0, washes = 0;

    alignas(16) int32_t runningCount[4] = {};
    int32_t roundStartCount[4] = {};
    SimSeat seat[kSeats + 1];

    SimHand dealer;
    int32_t dealerUpCard = 0, holeCard = 0;

    int32_t currentSeat = 0, currentHand = 0, cardCount = 0;

    // The operations of a round, public so tests can drive them one by one.
    int dealCard();
    void countCard(int card);
    void simBuildShoe();
    void simRandomShuffle(int n);
    void startShoe(int n);
    void simReshuffle(bool midRound);
    void shuffleCards(Card* cards, int n);
    void simCollectHand(SimHand& h);
    void collectInto(const SimHand& h, int32_t& pos);
    void simCollectDealer();

private:
    // The count values of a card for every seat (lane 0 unused), added to
    // the running counts in one vector step.
    typedef int32_t CountLanes __attribute__((vector_size(16)));
    // The dealing position and running counts, kept in locals through a
    // round and written back to shoePos and runningCount before anything
    // else reads them.
    struct Cursor {
        int32_t pos;
        CountLanes rc;
    };
    // A seat's bet (in dollars), count range and tally row for the usual
    // running counts, so the start of a round is one lookup per seat.
    struct RoundStart {
        int32_t bet = 0, range = 0;
        uint64_t* row = nullptr;  // the seat's slotTally row
    };

    // A seat in play, in the order they play: its record, bet table,
    // opening moves and number.
    struct InPlay {
        SimSeat* seat = nullptr;
        const RoundStart* starts = nullptr;
        const Move (*opening)[16][16] = nullptr;
        int p = 0;
    };

    template <int Seats>
    void playRounds(int64_t hands, const RoundHook* hook);
    template <int Seats>
    void roundOf();
    CountLanes loadCount() const;
    void storeCount(CountLanes rc);
    Cursor loadCursor() const;
    void saveCursor(const Cursor& cur);
    int draw(Cursor& cur);
    int32_t betUnitsFor(int p, int32_t runningCount) const;
    RoundStart roundStartFor(int p, int32_t runningCount) const;
    void playSeat(const InPlay& in, Move first, uint8_t state, int up, Cursor& cur);
    void simPlaySeat();
    void simSplit();
    void simNextHand();
    template <int Seats>
    void dealerPlay(uint8_t state, bool draws, Cursor& cur);
    void settleHand(SimSeat& st, SimHand& h, Payout payout);
    template <int Seats>
    void settleAll();
    void foldTally(SimSeat& st, uint64_t* row, int32_t bet, int range, int32_t count);
    static void setRowMoney(uint64_t* row, int32_t bet);
    static int64_t rowMoney(const uint64_t* row, int column);
    void belowFloor(SimSeat& st);
    void endTrip();
    // The headroom of a seat already broke this trip (or playing none):
    // out of reach of any loss.
    static constexpr int64_t kNoFloor = int64_t{1} << 62;
    void settleOffTable();
    // A seat split or insured: the rest of its round settles apart, so the
    // round's whole result is known at its end (for the error file).
    void holdRoundResult(SimSeat& st);
    void settleHeldRounds();

    // settings, copied into compact form once per run
    bool casino_ = false;
    bool hitSoft17_ = false, doubleAfterSplit_ = false, insurance_ = false, surrender_ = false;
    int32_t pairRowHands_ = 3;  // a pair uses its pair row while the seat holds fewer hands
    int32_t decks_ = 0, riffleSize_ = 1, shuffleLoops_ = 0, washEvery_ = 0;
    std::array<int32_t, kSeats + 1> countBet_{}, betUnit_{}, customPlay_{}, insureByCount_{},
        insureAtCount_{};
    int32_t seatsInPlay_[kSeats] = {};
    int32_t numInPlay_ = 0;
    CountLanes countLanes_[12] = {};
    int32_t initialCount_[4] = {};
    int32_t betLimit_[kSeats + 1][11] = {};
    int32_t betUnits_[kSeats + 1][11] = {};
    RoundStart roundStartTable_[kSeats + 1][kBetTableSize] = {};
    bool canDoubleRow_[kLastRow + 1] = {};
    Move play_[12][kLastRow + 1] = {};
    Deviation deviation_[12][kLastRow + 1] = {};
    // For the seats without deviations, by up card: the first move of an
    // unsplit two-card hand [card][card]. A hand is one byte of total and
    // soft ace; bit c of standsAfter_[up card][state] (dealerStandsAfter_
    // [state] for the dealer) is set when the hand stands, or is bust, after
    // drawing a c there. The bits are read before the card arrives, so the
    // loops' branches are decided as soon as it does.
    Move opening_[12][16][16] = {};
    // The same for seats with deviations: MoveSplit everywhere, which sends
    // every turn to simPlaySeat().
    Move alwaysMoveByMove_[12][16][16] = {};
    InPlay inPlay_[kSeats];
    uint16_t standsAfter_[12][64] = {};
    uint16_t dealerStandsAfter_[64] = {};
    uint8_t dealerStandsOn_[64] = {};
    std::vector<uint16_t> riffleTables_;  // riffleOrder for every first packet, full shoe

    int32_t liveHands_ = 0;    // hands dealt this round and not yet settled
    bool heldRounds_ = false;  // a seat's round settles apart (holdRoundResult)
    int32_t roundStartPos_ = 2;
    bool heldOutThisRound_ = false;  // shoe[shoeEnd+1..N] are this round's table cards
    SimRandom rng_;
    uint16_t riffleWork_[kMaxCards] = {};
    // Rounds left in this trip less one (below zero after its last round)
    // and each seat's bankroll in half dollars, which a trip loses to go
    // broke.
    int64_t tripLeft_ = kDefaultTripRounds;
    int64_t brokeHalves_[kSeats + 1] = {};

public:
    // Rounds played by this engine and by the runs addResults() added; last
    // in the record, so the round's own fields keep their places.
    int64_t roundsPlayed = 0;
    // Trips of tripRounds rounds (from the settings; 0 plays none) begun
    // and ended; a trip cut short by the end of the run is left out.
    int64_t tripRounds = kDefaultTripRounds;
    int64_t tripsPlayed = 0;
};

}  // namespace korvosim
