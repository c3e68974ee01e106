// Whole games, headless: a scripted human and computer seats play many
// rounds while the invariants of the table are checked at every round
// boundary and at every wait of the human.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <random>

#include "core/strategy/strategyfile.h"
#include "tests/support/engineaccess.h"
#include "tests/support/faketable.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// Hi-Lo values, bet rows spreading 1 to 8 units, insurance at +3.
void countingStrategy(StrategyModel& sm) {
    for (int p = 1; p <= kSeats; ++p) {
        // Ranks run from 2 to 11, the ace being 11: 2 to 6 count +1, 7 to 9 count 0, tens and aces
        // -1.
        for (int c = 2; c <= 11; ++c) sm.countValue[c][p] = c <= 6 ? 1 : c >= 10 ? -1 : 0;
        // The starts differ by seat, so a count kept for the wrong seat shows up as a mismatch in
        // boundary().
        sm.initialRunningCount[p] = static_cast<int16_t>(p - 2);  // -1, 0, 1
        // Both arrays are read from index 1, so entry 0 is only a filler. Row 4, for instance,
        // gets limit 5 and 4 units, and rows 8 to 10 all bet 8 units. With eleven entries each,
        // they allow kBetRows to be 10 at most.
        const int limits[] = {0, 1, 3, 5, 7, 9, 11, 13, 15, 17, 99};
        const int units[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 8, 8};
        for (int i = 1; i <= kBetRows; ++i) {
            sm.betCountLimit[i][p] = static_cast<int16_t>(limits[i]);
            sm.betUnits[i][p] = static_cast<int16_t>(units[i]);
        }
        sm.insureByCount[p] = 1;
        sm.insureAtCount[p] = 3;
    }
}

// Every card of the shoe's decks exactly once among undealt shoe, table and
// discards. At a boundary the table is empty.
struct CardCheck {
    using Tally = std::array<int, 53>;  // by card id
    // Id 0 marks an empty place and is not tallied.
    static void addTable(const TableState& t, Tally& m) {
        for (const auto& slot : t.tableCards)
            for (const auto& hand : slot)
                for (const Card& c : hand)
                    if (c.id != 0) ++m[c.id];
    }
    // Returns a description of the first fault, or "".
    static std::string check(const TableState& t, bool boundary) {
        // Without a shoe there is nothing to check; boundary() takes the same state as the start
        // of a new game.
        if (t.shoeCards == 0) return "";
        const int decks = t.shoeCards / 52;
        Tally m{};
        addTable(t, m);
        // This has to run before the shoe and the discards are added to the same tally, while it
        // still holds table cards alone.
        if (boundary)
            for (int id = 1; id <= 52; ++id)
                if (m[id] != 0) return "cards left on the table at a round boundary";
        // The undealt cards are shoePos to shoeEnd, both included; the shoe is indexed from 1.
        for (int i = t.shoePos; i <= t.shoeEnd; ++i) ++m[t.shoe[i].id];
        // Here the discards are held in their own tray, with discardPos one past the last of them.
        // Table, undealt shoe and tray together must then give the exact number: with 6 decks,
        // each id 6 times.
        if (t.shoeCasino) {
            for (int i = 1; i < t.discardPos; ++i) ++m[t.discardTray[i].id];
            for (int id = 1; id <= 52; ++id)
                if (m[id] != decks)
                    return "card " + std::to_string(id) + " held " + std::to_string(m[id]) +
                           " times";
        } else {
            // In this mode the tray is not added, so the tally of table and undealt cards only has
            // an upper bound: in a one-deck game a card that is both on the table and still
            // undealt would count 2. The exact test is made on the whole shoe array instead, dealt
            // places included.
            for (int id = 1; id <= 52; ++id)
                if (m[id] > decks)
                    return "card " + std::to_string(id) + " held " + std::to_string(m[id]) +
                           " times";
            Tally whole{};
            for (int i = 1; i <= t.shoeCards; ++i) ++whole[t.shoe[i].id];
            for (int id = 1; id <= 52; ++id)
                if (whole[id] != decks) return "the shoe is not a whole set of decks";
        }
        // Each card stores its value beside its id, so the two could drift apart when cards are
        // moved.
        for (int i = 1; i <= t.shoeCards; ++i)
            if (t.shoe[i].value != cardValue(t.shoe[i].id)) return "a card with a wrong value";
        return "";
    }
};

// The settings of one run. Per-seat arrays here and in the settings use indexes 1 to 3 for the
// seats and leave index 0 unused.
struct GameConfig {
    int decks = 2;
    const char* penetration = "75%";
    int shuffleType = 1;
    int handsDown = 0;
    int rounds = 3000;
    // Seeds both the engine and, multiplied, the scripted human, so the two draw from separate
    // streams that repeat from run to run.
    uint64_t seed = 1;
    bool aborts = true;        // the human re-seats, resets and restarts now and then
    bool pauseAborts = false;  // ... also from inside pauses
    int splitOnce = 0;
    int das = 1;
    int h17 = 1;
    std::array<int16_t, 4> seats{0, kSeatComputer, kSeatHuman, kSeatComputer};
    bool toTheEnd = false;  // no cut card: rounds run out of cards
};

// Plays one configuration to its end. The constructor hooks the human's answers and the checks
// into the fake table, and run() starts the game, which then calls back for every bet, turn and
// boundary until betweenRounds() resets it. The callbacks capture this, so a copied or moved
// object would still call into the old one.
class GameRun {
    GameConfig cfg_;

public:
    explicit GameRun(const GameConfig& cfg)
        : cfg_(cfg), engine(gs, sm, view, view), human_(cfg.seed * 7919) {
        // The order matters, as later writes win: defaults first, then the strategy file, then the
        // counting values, and last the single deviations.
        designDefaults(gs, sm);
        EXPECT_TRUE(readStrategyFile(resource("default.stg"), sm).ok());
        countingStrategy(sm);
        // The first index is the dealer's card and the second the player's row, so this stands on
        // 16 against a 10 at a count of 0 or more.
        sm.deviationTable[10][16] = "S>=0";
        sm.deviationTable[11][15] = "R>=3";
        sm.deviationTable[2][12] = "S>=3";
        sm.deviationTable[5][30] = "X>=1";  // never a move: the seat stands
        gs.decks = static_cast<int16_t>(cfg.decks);
        gs.penetration = cfg.penetration;
        gs.shuffleType = cfg.shuffleType;
        gs.riffleSize = 3;
        gs.shuffleLoops = 4;
        gs.washEvery = 60;
        gs.doubleAnyTwo = 1;
        gs.splitOnce = static_cast<int16_t>(cfg.splitOnce);
        // The complement of splitOnce, so exactly one of the two split rules is on.
        gs.splitMultiple = static_cast<int16_t>(1 - cfg.splitOnce);
        gs.doubleAfterSplit = static_cast<int16_t>(cfg.das);
        gs.dealerHitsSoft17 = static_cast<int16_t>(cfg.h17);
        gs.insuranceOffered = 1;
        gs.surrenderOffered = 1;
        gs.handsDown = static_cast<int16_t>(cfg.handsDown);
        gs.recordErrors = 1;
        gs.seatType = cfg.seats;
        // Together with customPlay this gives each seat another mix: seat 1 bets by the count and
        // plays the custom table, seat 2 only bets by the count, seat 3 only plays the custom
        // table.
        gs.countBet = {0, 1, 1, 0};
        gs.customPlay = {0, 1, 0, 1};
        gs.bankroll = {0, 1000, 2500, 500};
        gs.betUnit = {0, 5, 10, 25};
        engine.seedRandom(cfg.seed);
        view.engine = &engine;
        view.onBet = [this](FakeTable&) { bet(); };
        view.onInsurance = [this](FakeTable&) { engine.insuranceAnswer(coin(0.5)); };
        view.onTurn = [this](FakeTable&) { turn(); };
        view.onRoundEnd = [this](FakeTable&) { betweenRounds(); };
        view.onBoundary = [this](FakeTable&) { boundary(); };
        // Every seat emptied: the game waits until one is taken again.
        view.onIdle = [this](FakeTable&) { takeASeat(); };
        view.onWait = [this](FakeTable&) {
            // Called in mid-round, so cards on the table are allowed. The fault counter rises with
            // each fault found, but only the first five of a run are printed, whichever check
            // finds them.
            const std::string cards = CardCheck::check(EngineTestAccess::table(engine), false);
            if (!cards.empty() && faults++ < 5) ADD_FAILURE() << cards << " in round " << rounds;
        };
        if (cfg.toTheEnd)
            view.onShuffle = [this](FakeTable&) {
                // A position no shoe reaches, as 8 decks hold 416 cards. It is set again at every
                // shuffle callback, so that each new shoe is dealt without a cut card.
                EngineTestAccess::table(engine).cutCard =
                    EngineTestAccess::table(engine).shoeReserve = 30000;
            };
        if (cfg.pauseAborts)
            view.onPause = [this](FakeTable&, float) {
                // About one pause in 2000 is disturbed. The call comes from inside the engine's
                // own pause, so code that resumes afterwards may find its round gone, as turn()
                // allows for.
                if (coin(0.0005)) disturb();
            };
    }

    void run() {
        // Returns only when the game is over, so the checks below see the state the final reset
        // left.
        engine.startGame();
        EXPECT_FALSE(view.stuck) << "a wait the human could not answer";
        EXPECT_EQ(EngineTestAccess::table(engine).tableMode, kModeIdle);
        EXPECT_FALSE(engine.gameRunning());
    }

    GameSettings gs;
    StrategyModel sm;
    FakeTable view;
    // Declared after the settings, the strategy and the view because members are built in this
    // order and the engine is handed all three.
    Engine engine;
    int rounds = 0, games = 0, dropped = 0, splits = 0, doubles = 0, surrenders = 0, insured = 0;
    int faults = 0;

private:
    // Keeps the top 53 bits and scales them by 2^-53, giving a value from 0 up to but not
    // including 1. The standard's distributions may differ between libraries; this arithmetic does
    // not. pick(5) on 0.5 gives 2, and its results run from 0 to 4.
    double uniform() { return static_cast<double>(human_() >> 11) * 0x1.0p-53; }
    bool coin(double p) { return uniform() < p; }
    int pick(int n) { return static_cast<int>(uniform() * n); }

    void bet() {
        switch (pick(5)) {
            case 0:
                engine.betMultipleChosen(pick(10));
                break;
            case 1:
                engine.betKey(static_cast<char>('0' + pick(10)));
                break;
            case 2:
                engine.betRecommend();
                break;
            case 3:
                EXPECT_TRUE(engine.betUnitChosen(std::array{5, 10, 25}[pick(3)]));
                break;
            default:
                break;
        }
        // A choice above may already have closed the dialog, and then there is no bet left to
        // confirm.
        if (!engine.betDialog().visible) return;
        if (coin(0.05)) {
            // A refused wager must return a message and leave the dialog open, since a valid one
            // is confirmed below.
            EXPECT_NE(engine.betOk(coin(0.5) ? "0" : "ten"), "");
        }
        // Returns at once: after a restart or a re-seating, this bet is no longer the one to
        // confirm.
        if (cfg_.aborts && coin(0.003)) return disturb();
        EXPECT_EQ(engine.betOk(engine.betDialog().wager), "");
    }

    void turn() {
        if (cfg_.aborts && coin(0.003)) return disturb();
        if (coin(0.02)) engine.recommendButton();
        if (coin(0.02)) engine.playKey('c');
        // The advice's pause may have ended the round (a disturbing pause).
        if (!engine.actionsShown()) return;
        // Read before acting, because the move itself changes which buttons are offered.
        const ActionButtons b = engine.actionButtons();
        // Mostly the strategy's move, sometimes any allowed one.
        Move m = engine.decideMove().move;
        if (coin(0.25) || m == Move::None)
            m = std::array{Move::Hit, Move::Stand, Move::Double, Move::Split,
                           Move::Surrender}[pick(5)];
        // Hit and stand are open at every turn; the other moves depend on their buttons. A
        // disallowed pick is still sent, to check that it is refused.
        const bool allowed = m == Move::Hit || m == Move::Stand || (m == Move::Double && b.dbl) ||
                             (m == Move::Split && b.split) || (m == Move::Surrender && b.surrender);
        if (m == Move::Split && allowed) ++splits;
        if (m == Move::Double && allowed) ++doubles;
        if (m == Move::Surrender && allowed) ++surrenders;
        const char key = static_cast<char>(m);
        // A move's value doubles as its key letter. Adding 32 turns an ASCII capital into its
        // small letter, such as S (83) into s (115), so both cases and the button are tried.
        const bool acted = coin(0.5) ? engine.playKey(coin(0.5) ? key : static_cast<char>(key + 32))
                                     : engine.actionButton(m);
        EXPECT_EQ(acted, allowed) << key;
    }

    // Re-seat, reset and restart, Wong-In or a plain restart.
    void disturb() {
        // The hands are counted before the switch below, since each of its branches can clear the
        // table. boundary() needs them to explain hands that were played but have no result.
        ++dropped;
        // Hands dealt this round and never settled.
        for (int p = 1; p <= kSeats; ++p)
            for (int h = 1; h <= kMaxHands; ++h)
                if (EngineTestAccess::table(engine).handCount[p] > 0 &&
                    EngineTestAccess::table(engine).handTotal[h][p] != 0)
                    ++unsettled_[p];
        switch (pick(4)) {
            case 0: {
                gs.seatType[1] = static_cast<int16_t>(pick(3));
                gs.seatType[3] = static_cast<int16_t>(pick(3));
                // Yields 1 to 3 in 30% of the calls, but only 2 has an effect, so about one
                // re-seating in ten asks for Wong-In. The flag is set before the call because the
                // engine may call back during it, and takeASeat() reads it.
                const int wong = coin(0.3) ? 1 + pick(3) : 0;
                if (wong == 2) wongPending_ = true;
                engine.playersConfirmed(wong == 2 ? 2 : 0);
                // An emptied seat carries no dropped hands forward; boundary() then expects its
                // settled hands alone to match handsPlayed.
                for (int p = 1; p <= kSeats; ++p)
                    if (gs.seatType[p] == kSeatNone) unsettled_[p] = 0;
                break;
            }
            case 1:
                engine.resetGame();
                engine.startGame();  // ends the old game first
                break;
            case 2:
                engine.startGame();
                break;
            default:
                engine.playersConfirmed(0);
                break;
        }
    }

    void takeASeat() {
        // A pending Wong-In is used up here; otherwise the human takes seat 2 again. Without
        // either, the game would go on waiting with no one seated.
        if (wongPending_) {
            engine.wongIn();
            wongPending_ = false;
        } else {
            gs.seatType[2] = kSeatHuman;
        }
    }

    void betweenRounds() {
        ++rounds;
        // Joins with a chance of one in five per round, so the human sits out a varying number of
        // rounds.
        if (wongPending_ && coin(0.2)) {
            engine.wongIn();
            wongPending_ = false;
        }
        // Gives seat 2 back to the human unless a Wong seat is set, so that human turns keep
        // coming.
        if (gs.seatType[2] != kSeatHuman && EngineTestAccess::table(engine).wongSeat == 0)
            gs.seatType[2] = kSeatHuman;
        // This reset is what ends the game and lets run() return.
        if (rounds >= cfg_.rounds) engine.resetGame();
    }

    void boundary() {
        const TableState& t = EngineTestAccess::table(engine);
        // The running sums must restart with the engine's own, or the first boundary of the new
        // game would compare it with the old game's results.
        if (t.shoeCards == 0) {  // a new game: bankrolls and statistics start again
            ++games;
            view.settled.clear();
            view.insurance.clear();
            unsettled_.clear();
            for (int p = 1; p <= kSeats; ++p) start_[p] = gs.bankroll[p];
            return;
        }
        const std::string cards = CardCheck::check(t, true);
        if (!cards.empty() && faults++ < 5) ADD_FAILURE() << cards << " at round " << rounds;
        for (int p = 1; p <= kSeats; ++p) {
            // A seat with no entry yet reads as 0 from the maps. Seat 1, starting at 1000, having
            // won 15 and lost 5 on insurance, must hold 1010. The sum is made in double and
            // narrowed to float to compare with the stored bankroll.
            const double expected = start_[p] + view.settled[p] + view.insurance[p];
            if (t.currentBankroll[p] != static_cast<float>(expected) && faults++ < 5)
                ADD_FAILURE() << "seat " << p << " bankroll " << t.currentBankroll[p]
                              << " expected " << expected;
            const int settledHands =
                t.handStats[kWon][p] + t.handStats[kLost][p] + t.handStats[kPushed][p];
            // Every hand played must be either settled or dropped by disturb(). Runs disturbed
            // from pauses skip this, because disturb() counts every dealt hand as unsettled, which
            // need not be true at an arbitrary pause.
            if (!cfg_.pauseAborts && settledHands + unsettled_[p] != t.handsPlayed[p] &&
                faults++ < 5)
                ADD_FAILURE() << "seat " << p << " hands " << settledHands << " + " << unsettled_[p]
                              << " dropped vs " << t.handsPlayed[p];
            // The statistics split by count range must add up to the seat's totals, so no hand or
            // wager is lost or entered in two ranges.
            int64_t wagered = 0, hands = 0;
            for (int r = 0; r < kCountRanges; ++r) {
                wagered += t.countStats[2][r][p];
                hands += t.countStats[1][r][p];
            }
            if ((wagered != t.totalWagered[p] || hands != settledHands) && faults++ < 5)
                ADD_FAILURE() << "seat " << p << " count ranges " << wagered << " vs "
                              << t.totalWagered[p];
            if (t.runningCount[p] != view.expectedCount[p] && faults++ < 5)
                ADD_FAILURE() << "seat " << p << " count " << t.runningCount[p] << " expected "
                              << view.expectedCount[p];
        }
        // The insurance bets of the round just finished are still readable at the boundary, so
        // this counts rounds with at least one.
        if (t.insuranceBet[1] + t.insuranceBet[2] + t.insuranceBet[3] > 0) ++insured;
    }

    std::mt19937_64 human_;
    std::map<int, double> start_;
    std::map<int, int> unsettled_;
    bool wongPending_ = false;
};

}  // namespace

TEST(Game, InvariantsHoldOverManyRoundsOfEveryKind) {
    constexpr int16_t N = kSeatNone, H = kSeatHuman, C = kSeatComputer;
    struct Case {
        // The rows below are filled by position, so these fields and the columns must keep the
        // same order.
        int decks, shuffleType, handsDown, splitOnce, das, h17;
        const char* penetration;
        std::array<int16_t, 4> seats;
        bool pauseAborts, toTheEnd;
    };
    // Without a cut card (toTheEnd) the shoe runs out in the middle of rounds.
    const Case cases[] = {
        {1, 1, 0, 0, 1, 1, "80%", {0, C, H, C}, false, false},
        {1, 0, 1, 0, 0, 0, "80%", {0, C, H, C}, false, true},
        {1, 1, 1, 0, 1, 1, "80%", {0, C, H, C}, false, true},
        {2, 1, 1, 1, 1, 0, "75%", {0, C, H, C}, true, false},
        {6, 0, 0, 0, 0, 1, "75%", {0, C, H, C}, false, false},
        {8, 1, 1, 0, 1, 1, "50%", {0, H, H, C}, false, false},
        {6, 1, 0, 1, 0, 0, "65%", {0, C, H, H}, false, false},
        {1, 1, 0, 0, 1, 0, "80%", {0, C, H, N}, true, true},
    };
    uint64_t seed = 11;
    int totalRounds = 0, splits = 0, doubles = 0, surrenders = 0, insured = 0, dropped = 0,
        midRound = 0;
    for (const Case& c : cases) {
        GameConfig cfg;
        cfg.decks = c.decks;
        cfg.shuffleType = c.shuffleType;
        cfg.handsDown = c.handsDown;
        cfg.splitOnce = c.splitOnce;
        cfg.das = c.das;
        cfg.h17 = c.h17;
        cfg.penetration = c.penetration;
        cfg.seats = c.seats;
        cfg.pauseAborts = c.pauseAborts;
        cfg.toTheEnd = c.toTheEnd;
        cfg.rounds = 6000;
        // Each case gets its own seed, 11 to 18, so a failing one can be repeated alone.
        cfg.seed = seed++;
        GameRun run(cfg);
        run.run();
        SCOPED_TRACE(std::to_string(c.decks) + " decks, shuffle " + std::to_string(c.shuffleType));
        EXPECT_GE(run.rounds, cfg.rounds);
        // Also catches faults beyond the five that were printed.
        EXPECT_EQ(run.faults, 0);
        totalRounds += run.rounds;
        splits += run.splits, doubles += run.doubles, surrenders += run.surrenders;
        insured += run.insured, dropped += run.dropped, midRound += run.view.midRoundShuffles;
    }
    // The runs went through every kind of play.
    EXPECT_GT(totalRounds, 30000);
    // These totals over all cases keep the test from passing emptily: invariants that hold in runs
    // without splits or insurance would say nothing about them.
    EXPECT_GT(splits, 100);
    EXPECT_GT(doubles, 100);
    EXPECT_GT(surrenders, 100);
    EXPECT_GT(insured, 100);
    EXPECT_GT(dropped, 50);
    // Depends on the cases without a cut card, where the shoe can run out during a round.
    EXPECT_GT(midRound, 0);
}
