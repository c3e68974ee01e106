// The statistics windows' texts and colours, and the number formats they
// share with the simulator's grid.
#include <gtest/gtest.h>

#include "core/engine/bankrolltrail.h"
#include "core/formats/statformats.h"
#include "core/stats/chartdata.h"
#include "core/stats/statsviews.h"
#include "tests/support/tablefixture.h"

using namespace korvo;
using korvo::test::TableTest;

// The rows pin rounding, sign and grouping together. A value that rounds to zero loses its minus
// sign, so -0.4 reads "$0", while money keeps "-$0.50" because its cents survive and drops the
// sign only at -0.004. Halves move away from zero in both directions: -262.5 gives "-$263" and
// 12.25 gives "12.3".
TEST(StatFormats, EachFormatOnItsEdgeCases) {
    struct Case {
        std::string got, want;
    };
    const Case cases[] = {
        {dollars(-262), "-$262"},
        {dollars(-262.5), "-$263"},  // halves away from zero
        {dollars(-0.4), "$0"},
        {dollars(0), "$0"},
        {dollars(999), "$999"},
        {dollars(1000), "$1,000"},
        {dollars(1234567.5), "$1,234,568"},
        {dollars(-9876543210.0), "-$9,876,543,210"},
        // A bankroll as the table shows it: cents only where there are any.
        {money(-4000), "-$4,000"},
        {money(4000), "$4,000"},
        {money(1012.5f), "$1,012.50"},
        {money(2500.25f), "$2,500.25"},
        {money(-0.5), "-$0.50"},
        {money(-0.004), "$0"},
        {money(999.999), "$1,000"},
        {money(-1234567.05), "-$1,234,567.05"},
        {groupedNumber(100000), "100,000"},
        {groupedNumber(2147483647), "2,147,483,647"},
        {groupedNumber(0), "0"},
        {groupedOneDecimal(0.04), "0.0"},
        {groupedOneDecimal(1234.56), "1,234.6"},
        {groupedOneDecimal(12.25), "12.3"},
        {percentWhole(-50.0 / 1000), "-5%"},
        {percentWhole(0.004), "0%"},
        {percentWhole(-0.004), "0%"},
        {percentWhole(1.5), "150%"},
        {percentOneDecimal(-0.00523), "-0.5%"},
        {percentOneDecimal(-0.00004), "0.0%"},
        {percentOneDecimal(0.0125), "1.3%"},
        {percentOneDecimal(0), "0.0%"},
        {floorPercent(2, 3), "66%"},  // rounded down, not to the nearest
        {floorPercent(1, 4), "25%"},
        {floorPercent(3, 4), "75%"},
        {floorPercent(29, 100), "29%"},  // 0.29 x 100 is 28.999... in floating point
        {floorPercent(57, 100), "57%"},
        {floorPercent(0, 7), "0%"},
        {floorPercent(7, 7), "100%"},
        {floorPercent(2000000000, 2100000000), "95%"},
        {plainNumber(-15), "-15"},
    };
    // EXPECT rather than ASSERT, so one wrong format does not hide the rows after it; the printed
    // pair of strings identifies the row.
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

namespace {

// A hand-filled table for the view functions, with no engine behind it. Seats are indexed 1 to 3
// and slot 0 stays zero. Tests write the counters directly, so totals and rows agree only if the
// test makes them agree.
struct Seat2 {
    TableState t;
    GameSettings gs;
    static constexpr int p = 2;
    Seat2() {
        gs.bankroll = {0, 1000, 1000, 1000};
        t.resultBase = gs.bankroll;  // as the start of a game sets it
        // In this mode the count statistics show the stored netWon; a test that wants the total
        // taken from the bankroll has to switch tableMode itself.
        t.tableMode = kModeSimulator;
    }
};

}  // namespace

// Hand rows are divided by handsPlayed and the two insurance rows by their own sum. With 3 hands,
// 2 wins give 66.67, shown as "66%", and 1 loss gives "33%".
TEST(HandStatsView, PercentagesRoundDownAndInsuranceIsOverInsuranceDecisions) {
    Seat2 s;
    s.t.handsPlayed[2] = 3;
    s.t.handStats[kWon][2] = 2;
    s.t.handStats[kWonSingle][2] = 2;
    s.t.handStats[kLost][2] = 1;
    // The same lost hand is counted in kLost and again in its kind, so the rows overlap and their
    // percentages are not meant to add up to 100.
    s.t.handStats[kLostDouble][2] = 1;
    s.t.handStats[kInsuranceWon][2] = 1;
    // One won and three lost make 4 insurance decisions, more than the 3 hands played. Dividing by
    // hands would read 33% and 100% instead of 25% and 75%.
    s.t.handStats[kInsuranceLost][2] = 3;
    const HandStatsView v = handStatsFor(s.t, 2);
    EXPECT_EQ(v.caption, "Hand Statistics    Player:2");
    EXPECT_EQ(v.number[0], "2");
    EXPECT_EQ(v.percent[0], "66%");
    EXPECT_EQ(v.percent[1], "66%");
    EXPECT_EQ(v.percent[2], "0%");
    EXPECT_EQ(v.percent[4], "33%");
    EXPECT_EQ(v.percent[7], "33%");
    EXPECT_EQ(v.number[9], "3");  // Total Hands
    EXPECT_EQ(v.percent[9], "100%");
    EXPECT_EQ(v.number[10], "1");
    EXPECT_EQ(v.percent[10], "25%");
    EXPECT_EQ(v.number[11], "3");
    EXPECT_EQ(v.percent[11], "75%");
}

// With all counters at zero both divisors are zero, and the view still has to give readable text.
TEST(HandStatsView, NoHandsAndNoInsuranceReadZeroPercent) {
    Seat2 s;
    const HandStatsView v = handStatsFor(s.t, 1);
    for (int i = 0; i < kHandRows; ++i) {
        EXPECT_EQ(v.number[i], "0") << i;
        // Row 9 is the total itself, so it reads "100%" even when there are no hands.
        EXPECT_EQ(v.percent[i], i == 9 ? "100%" : "0%") << i;
    }
    // Before a player button: the design texts.
    const HandStatsView d = handStatsDesignTexts();
    EXPECT_EQ(d.caption, "Hand Statistics");
    for (int i = 0; i < kHandRows; ++i) EXPECT_EQ(d.percent[i], "100%");
}

// The first index of countStats picks the figure (1 hands, 2 wagered, 3 won), the second the count
// range and the third the seat. Ranges 4 and 9 hold one losing and one winning row; the others
// stay empty.
TEST(CountStatsView, LossesAreRedAndAnEmptyRangeReadsZeroInBlack) {
    Seat2 s;
    s.t.countStats[1][4][2] = 40;
    s.t.countStats[2][4][2] = 1000;
    s.t.countStats[3][4][2] = -50;
    s.t.countStats[1][9][2] = 7;
    s.t.countStats[2][9][2] = 80;
    s.t.countStats[3][9][2] = 30;
    // The totals are set by hand to match the two rows: 40 + 7 hands, 1000 + 80 wagered, -50 + 30
    // won.
    s.t.handsPlayed[2] = 47;
    s.t.totalWagered[2] = 1080;
    s.t.netWon[2] = -20;
    const CountStatsView v = countStatsFor(s.t, s.gs, 2);
    const CountRowView& loss = v.rows[4];
    EXPECT_EQ(loss.hands, "40");
    EXPECT_EQ(loss.wagered, "$1,000");
    EXPECT_EQ(loss.won, (ColouredText{"-$50", TextColour::Red}));
    EXPECT_EQ(loss.percent, (ColouredText{"-5%", TextColour::Red}));
    EXPECT_EQ(v.rows[9].won, (ColouredText{"$30", TextColour::Black}));
    // 30 / 80 is 37.5%, which rounds up here; these percentages go to the nearest, unlike the
    // floored ones of the hand statistics.
    EXPECT_EQ(v.rows[9].percent, (ColouredText{"38%", TextColour::Black}));
    EXPECT_EQ(v.rows[0].percent, (ColouredText{"0%", TextColour::Black}));
    EXPECT_EQ(v.rows[0].wagered, "$0");
    EXPECT_EQ(v.total.hands, "47");
    EXPECT_EQ(v.total.wagered, "$1,080");
    EXPECT_EQ(v.total.won, (ColouredText{"-$20", TextColour::Red}));
    // -20 / 1080 is -1.85%. The total row shows one decimal where the range rows show whole
    // percents.
    EXPECT_EQ(v.total.percent, (ColouredText{"-1.9%", TextColour::Red}));
    EXPECT_EQ(std::string(kCountRangeLabels[5]), "<=  0");
    EXPECT_EQ(std::string(kCountRangeLabels[13]), ">  +10");
}

// Walks one state through the modes, so each step starts from what the last one left, including
// the netWon that countStatsFor itself writes.
TEST(CountStatsView, DuringAGameTheTotalFollowsTheBankrollOtherwiseTheStoredResult) {
    Seat2 s;
    s.t.totalWagered[2] = 400;
    s.t.netWon[2] = 37.5f;  // a simulation's result
    s.t.currentBankroll[2] = 738;
    // The bankroll of 738 is ignored here; measured from the base of 1000 it would have shown a
    // loss.
    EXPECT_EQ(countStatsFor(s.t, s.gs, 2).total.won.text, "$38");
    EXPECT_EQ(s.t.netWon[2], 37.5f);

    s.t.tableMode = kModeGame;
    const CountStatsView v = countStatsFor(s.t, s.gs, 2);
    // Building the view also updates the table: 738 - 1000 is stored in netWon as -262. Over 400
    // wagered that is -65.5%.
    EXPECT_EQ(s.t.netWon[2], -262.0f);
    EXPECT_EQ(v.total.won, (ColouredText{"-$262", TextColour::Red}));
    EXPECT_EQ(v.total.percent, (ColouredText{"-65.5%", TextColour::Red}));

    // After Reset the game's figures stay, and so does the total's source;
    // before any hand the stored result is shown.
    s.t.tableMode = kModeIdle;
    s.t.currentBankroll[2] = 1010;
    // Hands played are what tell a game that was reset from a table not yet used, so the total is
    // still 1010 - 1000.
    s.t.handsPlayed[2] = 4;
    EXPECT_EQ(countStatsFor(s.t, s.gs, 2).total.won.text, "$10");
    s.t.handsPlayed[2] = 0;
    s.t.currentBankroll[2] = 0;
    // Earlier calls overwrote netWon, so it is cleared here. With no hands the bankroll of 0 must
    // not be measured against the base, which would show a loss of $1,000.
    s.t.netWon[2] = 0;
    EXPECT_EQ(countStatsFor(s.t, s.gs, 2).total.won.text, "$0");

    // Nothing wagered yet: the percent stays "0%" in the total row too.
    s.t.tableMode = kModeGame;
    s.t.totalWagered[2] = 0;
    s.t.currentBankroll[2] = 1000;
    EXPECT_EQ(countStatsFor(s.t, s.gs, 2).total.percent, (ColouredText{"0%", TextColour::Black}));
}

// Both percentages are errors over hands played, rounded down: 1 of 3 and 2 of 3. The log text
// passes through unchanged, leading line break included.
TEST(ErrorStatsView, TotalsFloorPercentAndTheLog) {
    Seat2 s;
    s.t.bettingErrors[3] = 1;
    s.t.playingErrors[3] = 2;
    s.t.handsPlayed[3] = 3;
    s.t.errorLog[3] = "\r\nHand 1 ...";
    const ErrorStatsView v = errorStatsFor(s.t, 3);
    EXPECT_EQ(v.bettingTotal, "1");
    EXPECT_EQ(v.bettingPercent, "33%");
    EXPECT_EQ(v.playingTotal, "2");
    EXPECT_EQ(v.playingPercent, "66%");
    EXPECT_EQ(v.log, "\r\nHand 1 ...");
    // The error counts stay nonzero, so this checks a zero divisor and not merely a zero
    // numerator.
    s.t.handsPlayed[3] = 0;
    EXPECT_EQ(errorStatsFor(s.t, 3).bettingPercent, "0%");
}

// Far more rounds are fed in than points may be kept, so the trail has to thin itself. The values
// rise by one per round, which lets a point's value reveal the round it came from.
TEST(BankrollTrail, StaysBoundedAndEvenlySpacedOverALongGame) {
    BankrollTrail trail;
    trail.reset({0, 1000, 500, 0});
    const int64_t rounds = 10007;
    for (int64_t i = 1; i <= rounds; ++i)
        trail.roundSettled({0, 1000.f + static_cast<float>(i), 500, 0});
    EXPECT_LT(trail.points().size(), BankrollTrail::kMaxPoints);
    // The lower bound catches thinning that discards too much: at least about half the capacity
    // must remain in use.
    EXPECT_GT(trail.points().size(), BankrollTrail::kMaxPoints / 2 - 1);
    // The round count covers the rounds whose points were dropped too.
    EXPECT_EQ(trail.rounds(), rounds);
    // Point i is the bankroll after i x spacing rounds.
    for (size_t i = 0; i < trail.points().size(); ++i)
        ASSERT_EQ(trail.points()[i][1], 1000.f + static_cast<float>(i * trail.spacing())) << i;
    EXPECT_EQ(trail.points().front()[2], 500);
}

TEST(BankrollTrail, ASeatThatStartsAnewIsPlottedFromItsNewStart) {
    BankrollTrail trail;
    trail.reset({0, 1000, 500, 0});
    for (int i = 1; i <= 5; ++i) trail.roundSettled({0, 1000.f + i, 500.f - i, 0});
    // Seat 2 restarts after five rounds, so its trail begins at 480 as round 0 and rounds 6 and 7
    // become its 1 and 2. The start value is the one passed in, not the 495 last plotted.
    trail.restartSeat(2, 480);
    for (int i = 6; i <= 7; ++i) trail.roundSettled({0, 1000.f + i, 500.f - i, 0});
    using Points = std::vector<std::pair<double, double>>;
    EXPECT_EQ(trail.seatTrail(2), (Points{{0, 480}, {1, 494}, {2, 493}}));
    // The other seat keeps its start plus seven rounds, hence 8 points.
    EXPECT_EQ(trail.seatTrail(1).size(), 8u);
    EXPECT_EQ(trail.seatTrail(1).back(), (std::pair<double, double>{7, 1007}));
    trail.reset({0, 1, 2, 3});  // a new game: every seat from its start again
    EXPECT_EQ(trail.seatTrail(2), (Points{{0, 2}}));
}

// Seat types 1 and 2 both count as in play. With every seat empty the answer falls back to seat 1,
// so the windows still have a valid seat to show.
TEST(StatsWindowsOpen, OnTheFirstSeatInPlay) {
    GameSettings gs;
    const struct {
        std::array<int16_t, 4> seats;
        int first;
    } cases[] = {{{0, 1, 2, 0}, 1}, {{0, 0, 2, 1}, 2}, {{0, 0, 0, 2}, 3}, {{0, 0, 0, 0}, 1}};
    for (const auto& c : cases) {
        gs.seatType = c.seats;
        EXPECT_EQ(firstSeatInPlay(gs), c.first);
    }
}

// The count statistics and the charts of a real game when the players
// dialog changes a bankroll or a seat in the middle of it.
class StatsOfAGame : public TableTest {
protected:
    StatsOfAGame() {
        gs.seatType = {0, kSeatHuman, kSeatComputer, kSeatNone};
        betFor[1] = 10;
    }
    // A round that seat 1 (17) and seat 2 (18) lose to the dealer's 20.
    void losingRound() { round({10, 10, 10, 7, 8, 10}, "S"); }
    // The players dialog's OK with `gs` already holding its values.
    void playersOk() {
        engine.playersConfirmed(0);
        // The tests deal further rounds after the dialog, so the abort flag must not carry over
        // into them.
        EngineTestAccess::table(engine).roundAbort = false;
    }
    // Adds the won figures of all count ranges and formats only the finished sum, so it can be
    // compared with the total's text without rounding each row.
    std::string rowsSum(int p) {
        double sum = 0;
        for (int r = 0; r < kCountRanges; ++r)
            sum += EngineTestAccess::table(engine).countStats[3][r][p];
        return dollars(sum);
    }
};

TEST_F(StatsOfAGame, TheTotalStaysTheSumOfItsRowsWhenTheBankrollIsSetMidGame) {
    openTable();
    losingRound();
    losingRound();
    ASSERT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 980);
    // The order matters: the new value goes into gs first, then the engine is told which seat
    // changed, then the dialog is confirmed.
    gs.bankroll[1] = 5000;  // the players dialog stored a new bankroll
    engine.bankrollSet(1);
    playersOk();
    EXPECT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 5000)
        << "the table plays on from it at once";
    EXPECT_EQ(view.bankroll[1], std::make_pair(true, 5000.f));
    CountStatsView v = countStatsFor(EngineTestAccess::table(engine), gs, 1);
    // The total is bankroll minus resultBase, so -$20 at 5000 needs a base of 5020. Against the
    // old base of 1000 the new money would look like winnings of $4,000.
    EXPECT_EQ(v.total.won.text, "-$20");
    EXPECT_EQ(v.total.won.text, rowsSum(1));
    // Two lost bets of 10 are the whole 20 wagered.
    EXPECT_EQ(v.total.percent.text, "-100.0%");

    losingRound();
    v = countStatsFor(EngineTestAccess::table(engine), gs, 1);
    EXPECT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 4990);
    EXPECT_EQ(v.total.won.text, "-$30");
    EXPECT_EQ(v.total.won.text, rowsSum(1));
    // After Reset the figures stay as they were.
    EngineTestAccess::table(engine).tableMode = kModeIdle;
    EXPECT_EQ(countStatsFor(EngineTestAccess::table(engine), gs, 1).total.won.text, "-$30");
}

TEST_F(StatsOfAGame, ASeatThatLeavesAndComesBackShowsTheSameRoundsInEveryWindow) {
    openTable();
    for (int i = 0; i < 3; ++i) losingRound();
    gs.seatType[2] = kSeatNone;  // seat 2 leaves: its statistics start anew
    // Leaving has to be confirmed before the seat type is set back; otherwise the engine would see
    // no change and the old statistics would remain.
    playersOk();
    gs.seatType[2] = kSeatComputer;
    playersOk();
    losingRound();
    // An empty simulator memory, so the charts have only the game to draw from.
    const SimulatorMemory noRun;
    const SeatCharts charts = seatCharts(EngineTestAccess::table(engine), gs, noRun, 2);
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[2], 1);
    EXPECT_EQ(charts.source, ChartSource::Game);
    // The start and one round make two points; the three rounds from before seat 2 left are gone
    // here as in handsPlayed.
    ASSERT_EQ(charts.bankroll.size(), 2u) << "the chart plots the round the statistics hold";
    EXPECT_EQ(charts.bankroll.back().first, 1);
    EXPECT_EQ(charts.bankroll.back().second, EngineTestAccess::table(engine).currentBankroll[2]);
    EXPECT_EQ(countStatsFor(EngineTestAccess::table(engine), gs, 2).total.won.text, rowsSum(2));
    // Seat 1 stayed: its chart and statistics hold all four rounds.
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[1], 4);
    // The start plus four rounds.
    EXPECT_EQ(seatCharts(EngineTestAccess::table(engine), gs, noRun, 1).bankroll.size(), 5u);
}
