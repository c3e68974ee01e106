// The practice record's rules without storage: the weak-cell weighting and
// the hands it deals, the count check, the summary line, the charts' points
// and the CSV export.
#include <gtest/gtest.h>

#include <map>

#include "core/progress/countcheck.h"
#include "core/progress/progressrecord.h"
#include "core/progress/weakcells.h"
#include "tests/support/tablefixture.h"

using namespace korvo;
using namespace korvo::test;

namespace {

constexpr int64_t kNow = 1'700'000'000;  // 2023-11-14 22:13:20 UTC
constexpr int64_t kDay = kSecondsPerDay;

// A wrong answer in one cell, dated back from kNow by whole days, since age is what changes its
// weight. The last field is the right-or-wrong flag, so false makes it a mistake.
CellJudgement mistake(int row, int upCard, int64_t daysAgo = 0) {
    return {kNow - daysAgo * kDay, row, upCard, false};
}

// The share of draws on an even grid of u in [0, 1) that picks each cell.
std::map<std::pair<int, int>, double> pickShares(const std::vector<CellWeight>& weights) {
    std::map<std::pair<int, int>, double> shares;
    constexpr int kDraws = 100000;
    for (int i = 0; i < kDraws; ++i) {
        // The half step takes the middle of each grid slice, so u never hits 0 or 1 and the result
        // is the same on every run. One draw is worth 0.00001, which leaves room for a few draws
        // on a cell's edge inside the 1e-4 tolerance used by the test.
        const auto cell = pickWeakCell(weights, (i + 0.5) / kDraws);
        // A cell that is never picked gets no entry at all, so the size of the map tells whether
        // an unexpected cell was drawn.
        if (cell) shares[{cell->row, cell->upCard}] += 1.0 / kDraws;
    }
    return shares;
}

}  // namespace

TEST(WeakCells, ACellIsPickedInProportionToItsRecentWeightedMistakes) {
    struct Case {
        const char* what;
        std::vector<CellJudgement> judged;
        std::map<std::pair<int, int>, double> shares;  // (row, up card) -> expected share
    };
    const int h16 = hardRow(16), a7 = softRow(18), p8 = pairRow(8), h12 = hardRow(12);
    // Expected shares are a cell's weight over the sum of all weights. A mistake 14 days old
    // weighs 0.5 and one made now weighs 1, so they share the draws as 0.5 / 1.5 and 1 / 1.5. In
    // the unreachable case, two cards making hard 20 or hard 4 are a pair and belong to a pair
    // row, and a two-card 21 holds an ace and is soft.
    const Case cases[] = {
        {"one mistake takes every draw", {mistake(h16, 10)}, {{{h16, 10}, 1.0}}},
        {"three mistakes against one",
         {mistake(h16, 10), mistake(a7, 9), mistake(h16, 10), mistake(h16, 10)},
         {{{h16, 10}, 0.75}, {{a7, 9}, 0.25}}},
        {"right answers weigh nothing",
         {mistake(h16, 10), {kNow, h16, 10, true}, {kNow, p8, 10, true}, mistake(p8, 10)},
         {{{h16, 10}, 0.5}, {{p8, 10}, 0.5}}},
        {"a mistake a half-life old counts half",
         {mistake(h16, 10, 14), mistake(a7, 9, 0)},
         {{{h16, 10}, 1.0 / 3}, {{a7, 9}, 2.0 / 3}}},
        {"two old mistakes equal one new",
         {mistake(h12, 2, 14), mistake(h12, 2, 14), mistake(p8, 11)},
         {{{h12, 2}, 0.5}, {{p8, 11}, 0.5}}},
        {"a cell no two cards reach is not dealt",
         {mistake(hardRow(20), 10), mistake(hardRow(21), 5), mistake(hardRow(4), 6),
          mistake(h16, 7)},
         {{{h16, 7}, 1.0}}},
        {"cells outside the table are ignored",
         {mistake(40, 5), mistake(h16, 12), mistake(h16, 1), mistake(a7, 2)},
         {{{a7, 2}, 1.0}}},
        {"nothing to pick without mistakes", {{kNow, h16, 10, true}}, {}},
    };
    for (const Case& c : cases) {
        const auto shares = pickShares(weakCellWeights(c.judged, kNow));
        // The size check catches extra cells, and it is the only check that acts in the case with
        // no expected shares, where the loop below has nothing to visit.
        ASSERT_EQ(shares.size(), c.shares.size()) << c.what;
        for (const auto& [cell, share] : c.shares) {
            // Must stop the test on a missing cell, because at() in the next line would throw.
            ASSERT_TRUE(shares.count(cell)) << c.what;
            EXPECT_NEAR(shares.at(cell), share, 1e-4) << c.what;
        }
    }
}

TEST(WeakCells, TheDrawsEdgesStayInsideTheCells) {
    // Weights 1 and 3 add up to 4, so the first cell owns u from 0 up to but not including 0.25,
    // and the second owns the rest.
    const std::vector<CellWeight> w = {{hardRow(16), 10, 1}, {softRow(18), 9, 3}};
    EXPECT_EQ(pickWeakCell(w, 0.0)->row, hardRow(16));
    EXPECT_EQ(pickWeakCell(w, 0.2499)->row, hardRow(16));
    EXPECT_EQ(pickWeakCell(w, 0.25)->row, softRow(18));
    EXPECT_EQ(pickWeakCell(w, 0.99999999999)->row, softRow(18));
    // A u of exactly 1 lies outside the half-open range but still has to give the last cell rather
    // than none.
    EXPECT_EQ(pickWeakCell(w, 1.0)->row, softRow(18));
    EXPECT_FALSE(pickWeakCell({}, 0.5));
    // A list whose weights add up to zero is treated like an empty one: there is nothing to pick.
    EXPECT_FALSE(pickWeakCell({{hardRow(16), 10, 0}}, 0.5));
}

TEST(WeakCells, TheGridTalliesTheLastNJudgementsOfGameAndDrill) {
    ProgressRecord r;
    // The two lists are interleaved in time, 100 to 500, so the cut to the last four works only if
    // game and drill entries are merged by time first. It then drops the entry at 100 and starts
    // with the drill at 200.
    r.decisions = {{100, 1, hardRow(16), 10, 0, 'S', 'H'},  // oldest, cut by lastN
                   {300, 1, hardRow(16), 10, 2, 'H', 'S'},
                   {500, 2, hardRow(16), 10, -1, 'H', 'H'}};
    r.drills = {{200, 10, 19, 28, hardRow(16), 10, 'H', 'S', DrillSource::Borderline},
                {400, 1, 14, 9, pairRow(11), 9, 'P', 'P', DrillSource::WeakHands}};
    const auto judged = cellJudgements(r, 4);
    ASSERT_EQ(judged.size(), 4u);
    EXPECT_EQ(judged.front().time, 200);
    // The grid is indexed by up card first and row second. Hard 16 against a ten keeps the entries
    // at 200, 300 and 500, of which the first two are wrong: three decisions, two mistakes.
    const CellGrid grid = tallyCells(judged);
    EXPECT_EQ(grid[10][hardRow(16)].decisions, 3);
    EXPECT_EQ(grid[10][hardRow(16)].mistakes, 2);
    EXPECT_EQ(grid[9][pairRow(11)].decisions, 1);
    EXPECT_EQ(grid[9][pairRow(11)].mistakes, 0);
    EXPECT_FALSE(grid[2][hardRow(12)].errorRate());
    // A limit of 0 means no limit, not an empty result: all five entries come back.
    EXPECT_EQ(cellJudgements(r, 0).size(), 5u);
}

TEST(WeakCells, AHandDealtForACellFallsInThatCell) {
    Random rng;
    // The fixed seed makes a failing cell fail again on the next run.
    rng.seed(11);
    int dealable = 0;
    for (int row = kFirstRow; row <= kLastRow; ++row)
        for (int up = kFirstCol; up <= kLastCol; ++up) {
            if (!cellDealable(row, up)) {
                // handForCell() has to agree with cellDealable(): where the cell cannot be dealt,
                // it returns no hand instead of one from a nearby cell.
                EXPECT_FALSE(handForCell(row, up, rng)) << row;
                continue;
            }
            ++dealable;
            // The cards are drawn at random, so each cell is tried several times to see different
            // hands for the same row and up card.
            for (int i = 0; i < 20; ++i) {
                const auto h = handForCell(row, up, rng);
                ASSERT_TRUE(h);
                // Checks the ids against the 52 cards of a deck before cardValue() is given them
                // below, and stops the test if one is out of range.
                for (int id : {h->card1, h->card2, h->upCardId}) {
                    ASSERT_GE(id, 1);
                    ASSERT_LE(id, 52);
                }
                EXPECT_EQ(twoCardRow(cardValue(h->card1), cardValue(h->card2)), row)
                    << rowLabel(row);
                EXPECT_EQ(cardValue(h->upCardId), up);
            }
        }
    // Hard 5..19, soft 13..20 and ten pairs, against ten up cards.
    EXPECT_EQ(dealable, (15 + 8 + 10) * 10);
}

// The drill's answer for a two-card hand is what the engine decides for the
// same hand at the table, without deviations; the drill has no surrender.
class DrillAnswer : public TableTest {};

TEST_F(DrillAnswer, IsTheEnginesMoveForTheSameTwoCardsUnderEachDoublingRule) {
    struct Rules {
        int16_t nineToEleven, tenEleven;
    };
    // Changes two cells of the strategy so that the sweep also meets a surrender code while
    // surrender is not offered, and a cell with no code. The drill and the engine must agree on
    // both.
    sm.playTable[10][hardRow(16)] = "R";  // a surrender cell
    sm.playTable[5][hardRow(13)] = "";    // no move code
    // Covers any two cards, nine to eleven, and ten or eleven, in that order. Both flags at 0
    // select the any-two rule.
    for (const Rules rules : {Rules{0, 0}, Rules{1, 0}, Rules{0, 1}}) {
        gs.doubling = rules.nineToEleven ? Doubling::NineToEleven
                      : rules.tenEleven  ? Doubling::TenEleven
                                         : Doubling::AnyTwo;
        gs.surrenderOffered = 0;
        // No game is started here; the mode is set by hand so that decideMove() is asked as it
        // would be during a game.
        EngineTestAccess::table(engine).tableMode = kModeGame;
        for (int row = kFirstRow; row <= kLastRow; ++row)
            for (int up = kFirstCol; up <= kLastCol; ++up) {
                if (!cellDealable(row, up)) continue;
                Random rng;
                // Any hand of the cell will do, because the answers are compared by row and up
                // card and not by the particular cards.
                const auto h = handForCell(row, up, rng);
                setHand({cardValue(h->card1), cardValue(h->card2)}, 1, false);
                EngineTestAccess::table(engine).dealerUpCard = static_cast<int16_t>(up);
                const MoveDecision d = engine.decideMove();
                // Confirms that the engine put the hand in the same row before the moves are
                // compared; otherwise the two answers would belong to different cells.
                ASSERT_EQ(d.row, row);
                // A move's value is its letter, so the cast gives the character the drill uses. No
                // move has to be mapped to 0 to match the drill's empty answer.
                const char want = d.move == Move::None ? 0 : static_cast<char>(d.move);
                EXPECT_EQ(drillAnswerForCell(sm, gs, row, up), want)
                    << rowLabel(row) << " v " << up << " rules " << rules.nineToEleven
                    << rules.tenEleven;
            }
    }
}

// The offset is the answer minus the right count, so its sign gives the direction: 3 against 5 is
// -2, told as "2 low", and 2 against -1 is +3, told as "3 high". Positive counts carry a plus sign
// in the text, while zero has no sign.
TEST(CountCheck, JudgesRightAndWrongAnswers) {
    struct Case {
        int answer, rightCount;
        bool right;
        int off;
        const char* verdict;
    };
    const Case cases[] = {
        {3, 3, true, 0, "Count right: +3"},
        {0, 0, true, 0, "Count right: 0"},
        {-4, -4, true, 0, "Count right: -4"},
        {3, 5, false, -2, "Count +5, you said +3 (2 low)"},
        {2, -1, false, 3, "Count -1, you said +2 (3 high)"},
        {-7, -6, false, -1, "Count -6, you said -7 (1 low)"},
    };
    for (const Case& c : cases) {
        const CountCheck check{c.answer, c.rightCount};
        EXPECT_EQ(check.right(), c.right);
        EXPECT_EQ(check.off(), c.off);
        EXPECT_EQ(countVerdict(check), c.verdict);
    }
}

TEST(CountCheck, ReadsTypedCountsAndRefusesAnythingElse) {
    // The accepted range is that of a signed 16-bit number, with both ends tested and 32768 just
    // past it. Blanks around the number are skipped, but one between sign and digits is refused.
    // The long row of nines must be refused too, not wrapped into some valid count.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"3", 3},
        {"+3", 3},
        {"-12", -12},
        {"  0 ", 0},
        {"-0", 0},
        {"32767", 32767},
        {"-32768", -32768},
        {"32768", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"+", std::nullopt},
        {"--3", std::nullopt},
        {"+-3", std::nullopt},
        {"3.5", std::nullopt},
        {"1e3", std::nullopt},
        {"three", std::nullopt},
        {"- 3", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) EXPECT_EQ(parseCount(text), value) << text;
    // The message has to quote what was typed, so that the player sees which entry was refused.
    EXPECT_NE(badCountMessage("x").find("\"x\""), std::string::npos);
}

TEST(CountCheck, StopsOncePerWholeDeckInsideIt) {
    Random rng;
    rng.seed(3);
    for (const int cards : {52, 104, 208, 416, 51, 0}) {
        for (int round = 0; round < 50; ++round) {
            const auto stops = countStops(cards, rng);
            // Integer division gives one stop per whole deck: 416 cards have eight, while 51 cards
            // and an empty shoe have none.
            ASSERT_EQ(static_cast<int>(stops.size()), cards / 52);
            for (size_t d = 0; d < stops.size(); ++d) {
                // Stop d lies between 52d + 5 and 52d + 47, so the second one falls from 57 to 99.
                // Since the first is at most 47, two stops in a row are at least 10 cards apart.
                EXPECT_GE(stops[d], static_cast<int>(d) * 52 + 5);
                EXPECT_LE(stops[d], static_cast<int>(d) * 52 + 47);
                EXPECT_LT(stops[d], cards);
            }
        }
    }
}

TEST(ProgressSummary, SaysWhatTheLastSevenDaysHold) {
    // One time on each side of the seven-day limit, so that every kind of entry can be tried
    // inside and outside it.
    const int64_t old = kNow - 8 * kDay, recent = kNow - kDay;
    struct Case {
        const char* what;
        ProgressRecord r;
        const char* text;
    };
    ProgressRecord full;
    // The hands in the summary are the session's hands plus the drill's: 400 + 12 = 412. The
    // session's 200 rounds are not used for it, and the older session's 99 hands are left out.
    full.sessions = {{recent - 3600, recent, 200, 400, -35}, {old - 3600, old, 50, 99, 10}};
    for (int i = 0; i < 12; ++i)
        full.drills.push_back({recent, 1, 2, 3, hardRow(7), 3, 'H', i < 11 ? 'H' : 'S'});
    // Accuracy pools drill and game: 11 of 12 and 471 of 488 make 482 of 500, or 96.4%. If the old
    // mistake added below were counted, it would be 482 of 501 and show as 96.2%.
    for (int i = 0; i < 488; ++i)
        full.decisions.push_back({recent, 1, hardRow(16), 10, 0, 'H', i < 471 ? 'H' : 'S'});
    full.decisions.push_back({old, 1, hardRow(16), 10, 0, 'H', 'S'});  // older than 7 days
    // 104 cards in 48 s and 312 cards in 144 s: 24 s per deck; 9 of 10 right.
    full.shoes = {{recent, 2, 1, 104, 48000, 3, 3, 4, 4}, {recent, 6, 2, 312, 144000, 7, 6, 1, 2}};
    ProgressRecord countingOnly;
    // 30.4 seconds for exactly one deck, shown as 30. With no checks made, the part about right
    // counts is left out.
    countingOnly.shoes = {{recent, 1, 1, 52, 30400, 0, 0, {}, {}}};
    ProgressRecord unjudged;  // error recording off: hands, no judgements
    unjudged.sessions = {{recent - 60, recent, 1, 1, 5}};
    ProgressRecord stale;
    stale.decisions = {{old, 1, hardRow(16), 10, 0, 'H', 'S'}};
    ProgressRecord oneCheck;
    // Speed is scaled up to a full deck even for a short shoe: 9 s x 52 / 20 is 23.4, shown as 23.
    // A single check also needs the singular "count".
    oneCheck.shoes = {{recent, 1, 1, 20, 9000, 1, 0, 3, 2}};
    const Case cases[] = {
        {"everything", full,
         "Last 7 days: 412 hands, 96.4% right; counting: 24 s per deck, 9 of 10 counts right"},
        {"counting only", countingOnly, "Last 7 days: 0 hands; counting: 30 s per deck"},
        {"no judgements", unjudged, "Last 7 days: 1 hand"},
        {"only old entries", stale, "Last 7 days: nothing practised"},
        {"empty", ProgressRecord{}, "Last 7 days: nothing practised"},
        {"a check, a short shoe", oneCheck,
         "Last 7 days: 0 hands; counting: 23 s per deck, 0 of 1 count right"},
    };
    for (const Case& c : cases) EXPECT_EQ(progressSummary(c.r, kNow), c.text) << c.what;
}

TEST(ProgressCharts, PointsPerShoeAndPerLocalDay) {
    // 23:30 and 00:30 UTC: two days in UTC, one day two hours east of it.
    const int64_t lateEvening = 19000 * kDay + 23 * 3600 + 1800;
    const int64_t earlyMorning = lateEvening + 3600;
    ProgressRecord r;
    r.decisions = {{lateEvening, 1, hardRow(12), 2, 0, 'H', 'H'},
                   {lateEvening, 1, hardRow(12), 2, 0, 'H', 'S'},
                   {earlyMorning, 1, hardRow(12), 2, 0, 'H', 'H'}};
    // The last two fields are the right and the chosen units, so only the first of these four bets
    // is right.
    r.bets = {{lateEvening, 1, 3, 2, 2},
              {lateEvening, 1, 3, 2, 1},
              {earlyMorning, 1, 3, 2, 1},
              {earlyMorning, 1, 3, 2, 1}};
    r.shoes = {{lateEvening, 1, 1, 52, 26000, 2, 1, 0, 1},
               {earlyMorning, 1, 1, 0, 0, 0, 0, {}, {}}};

    const ProgressCharts utc = progressCharts(r, 0);
    ASSERT_EQ(utc.gameAccuracy.size(), 2u);
    // A point holds the day number, the percentage and how many entries it rests on. One right
    // decision of two on day 19000 gives 50.
    EXPECT_EQ(utc.gameAccuracy[0], (ChartPoint{19000, 50, 2}));
    EXPECT_EQ(utc.gameAccuracy[1], (ChartPoint{19001, 100, 1}));
    ASSERT_EQ(utc.bettingErrors.size(), 2u);
    // This series counts wrong bets, unlike the accuracy ones, so a higher value is worse: the
    // second day's two wrong bets give 100.
    EXPECT_EQ(utc.bettingErrors[0], (ChartPoint{19000, 50, 2}));
    EXPECT_EQ(utc.bettingErrors[1], (ChartPoint{19001, 100, 2}));

    const ProgressCharts east = progressCharts(r, 7200);  // both past local midnight
    ASSERT_EQ(east.gameAccuracy.size(), 1u);
    EXPECT_EQ(east.gameAccuracy[0].x, 19001);
    // Merged into one day, two of three decisions are right. The percentage is worked out from all
    // entries again; averaging the two daily values 50 and 100 would give 75.
    EXPECT_NEAR(east.gameAccuracy[0].y, 200.0 / 3, 1e-9);
    ASSERT_EQ(east.bettingErrors.size(), 1u);
    // Three wrong bets of four once both times fall on the same local day.
    EXPECT_EQ(east.bettingErrors[0], (ChartPoint{19001, 75, 4}));
    // A shoe with no cards has no speed; only checked shoes have accuracy.
    ASSERT_EQ(utc.countingSpeed.size(), 1u);
    // 26,000 ms for 52 cards is 26 seconds per deck.
    EXPECT_DOUBLE_EQ(utc.countingSpeed[0].y, 26);
    ASSERT_EQ(utc.countAccuracy.size(), 1u);
    EXPECT_DOUBLE_EQ(utc.countAccuracy[0].y, 50);
    EXPECT_TRUE(utc.drillAccuracy.empty());
}

TEST(ProgressCsv, OneFilePerKindWithAHeaderAndLocalTimes) {
    ProgressRecord r;
    // The offset of 3600 s below moves time 0 to one in the morning, and up card 11 is written as
    // A.
    r.decisions = {{0, 2, pairRow(8), 11, -3, 'P', 'S'}};
    // The last second of the first day in UTC; an hour further east it falls on the next date, so
    // the date must be worked out after the offset is added.
    r.bets = {{86399, 1, 7, 4, 1}};
    r.sessions = {{1000, 4600, 30, 41, -12.5}};
    // The first shoe turns 61,230 ms into 61.23 seconds. The second was never checked, so its
    // given and right counts must stay empty in the file, because a 0 would read as a real count.
    r.shoes = {{60, 2, 2, 104, 61230, 3, 2, -1, 1}, {61, 1, 1, 52, 20000, 0, 0, {}, {}}};
    // Card ids are written as rank and suit: 1 is AC, 23 is 10D and 48 is 9S. The row is taken
    // from the entry itself and is not worked out from those cards.
    r.drills = {{120, 1, 23, 48, pairRow(11), 10, 'P', 'H', DrillSource::WeakHands}};
    const auto files = progressCsv(r, 3600);
    std::map<std::string, std::string> byName;
    // Collected by name so that the test does not depend on the order of the files; two files with
    // one name would leave fewer than five entries.
    for (const auto& f : files) byName[f.name] = f.text;
    ASSERT_EQ(byName.size(), 5u);
    EXPECT_EQ(byName["decisions"],
              "time,seat,row,dealer,running count,right move,chosen move\r\n"
              "1970-01-01 01:00:00,2,8-8,A,-3,P,S\r\n");
    EXPECT_EQ(byName["bets"],
              "time,seat,running count,right units,chosen units\r\n"
              "1970-01-02 00:59:59,1,7,4,1\r\n");
    EXPECT_EQ(byName["sessions"],
              "start,end,rounds,hands,bankroll change\r\n"
              "1970-01-01 01:16:40,1970-01-01 02:16:40,30,41,-12.50\r\n");
    EXPECT_EQ(byName["counting"],
              "time,decks,cards per hit,cards dealt,seconds,checks,checks right,count given,"
              "right count\r\n"
              "1970-01-01 01:01:00,2,2,104,61.23,3,2,-1,1\r\n"
              "1970-01-01 01:01:01,1,1,52,20.00,0,0,,\r\n");
    EXPECT_EQ(byName["playingdrill"],
              "time,source,card 1,card 2,dealer card,row,dealer,right answer,answer\r\n"
              "1970-01-01 01:02:00,weak hands,AC,10D,9S,A-A,10,P,H\r\n");
}

TEST(ProgressTimes, DaysAndClockTimesInLocalTime) {
    EXPECT_EQ(localTimeText(kNow, 0), "2023-11-14 22:13:20");
    EXPECT_EQ(localTimeText(kNow, 2 * 3600), "2023-11-15 00:13:20");
    EXPECT_EQ(localTimeText(kNow, -10 * 3600), "2023-11-14 12:13:20");
    EXPECT_EQ(localTimeText(951782400, 0), "2000-02-29 00:00:00");
    // Times before 1970 must round down: one second before the epoch belongs to day -1, while
    // plain integer division would give day 0.
    EXPECT_EQ(localTimeText(-1, 0), "1969-12-31 23:59:59");
    EXPECT_EQ(localDay(-1, 0), -1);
    EXPECT_EQ(dayText(0), "1970-01-01");
}

TEST(ProgressEntries, FromTheEnginesJudgements) {
    const DecisionEntry d =
        decisionEntry({2, pairRow(8), 10, -4, Move::Split, Move::Surrender}, 77);
    EXPECT_EQ(d, (DecisionEntry{77, 2, pairRow(8), 10, -4, 'P', 'R'}));
    EXPECT_FALSE(d.isRight());
    const BetEntry b = betEntry({3, 6, 4, 4}, 78);
    EXPECT_EQ(b, (BetEntry{78, 3, 6, 4, 4}));
    EXPECT_TRUE(b.isRight());
}

namespace {
// Keeps copies of what the engine reports, in the order it arrives, so that the test can look at
// them after the rounds are over.
struct FakeRecorder : RecordPort {
    std::vector<JudgedMove> moves;
    std::vector<JudgedBet> bets;
    int started = 0;
    std::vector<GameTotals> ended;
    void moveJudged(const JudgedMove& m) override { moves.push_back(m); }
    void betJudged(const JudgedBet& b) override { bets.push_back(b); }
    void gameStarted() override { ++started; }
    void gameEnded(const GameTotals& t) override { ended.push_back(t); }
};
}  // namespace

// The engine tells the record of every move and bet it judges, right or
// wrong, while errors are recorded, and of nothing when they are not.
class EngineRecord : public TableTest {
protected:
    EngineRecord() {
        engine.setRecorder(&recorder);
        gs.countBet[1] = 1;
        sm.initialRunningCount[1] = 4;
        // Every row of the bet table asks for 3 units up to a count of 99, so the right bet stays
        // 3 units whatever cards the rounds below bring.
        for (int i = 1; i <= kBetRows; ++i) {
            sm.betCountLimit[i][1] = 99;
            sm.betUnits[i][1] = 3;
        }
    }
    FakeRecorder recorder;
};

TEST_F(EngineRecord, HearsEachJudgedMoveAndBetWhileErrorsAreRecorded) {
    gs.recordErrors = 1;
    // 30 at the table is judged as 3 units and the later 10 as 1, so the first bet is right and
    // the second wrong.
    betFor[1] = 30;
    // Cards go to the seat, the dealer, the seat and the dealer: 10 and 6 for the player against a
    // ten, with a 9 below it.
    round({10, 10, 6, 9}, "S");  // 16 against a ten: a hit stood, a right bet
    betFor[1] = 10;
    // 9 and 2 make 11 against a six, and the fifth card takes the hit to 16. That gives two judged
    // moves in one round, three in all.
    round({9, 6, 2, 10, 5}, "HS");  // 11 against a six doubles: hit, then 16 stands (right)
    ASSERT_EQ(recorder.bets.size(), 2u);
    EXPECT_EQ(recorder.bets[0].rightUnits, 3);
    EXPECT_EQ(recorder.bets[0].chosenUnits, 3);
    EXPECT_EQ(recorder.bets[1].chosenUnits, 1);
    ASSERT_EQ(recorder.moves.size(), 3u);
    const JudgedMove& first = recorder.moves[0];
    EXPECT_EQ(first.seat, 1);
    EXPECT_EQ(first.row, hardRow(16));
    EXPECT_EQ(first.upCard, 10);
    EXPECT_EQ(first.right, Move::Hit);
    EXPECT_EQ(first.chosen, Move::Stand);
    EXPECT_EQ(recorder.moves[1].row, hardRow(11));
    EXPECT_EQ(recorder.moves[1].right, Move::Double);
    EXPECT_EQ(recorder.moves[1].chosen, Move::Hit);
    EXPECT_EQ(recorder.moves[2].row, hardRow(16));
    EXPECT_EQ(recorder.moves[2].right, Move::Stand);
    EXPECT_EQ(recorder.moves[2].chosen, Move::Stand);

    // With recording off, the same wrong stand is played again, and both lists must keep their
    // earlier sizes.
    gs.recordErrors = 0;
    round({10, 10, 6, 9}, "S");
    EXPECT_EQ(recorder.moves.size(), 3u);
    EXPECT_EQ(recorder.bets.size(), 2u);
}
