// The index generator's core half: cell labels, the request and tallies
// files, the index read from a tally, and the checks before a run.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/settings/settings.h"
#include "core/simulator/indexgen.h"

using namespace korvo;

namespace {

// Hard totals are their own row number, while softRow takes the soft total and pairRow the card,
// so softRow(18) is written A7 (18 - 11) and pairRow(8) is written 8-8. Column 11 is the ace,
// written A. Each case goes out through cellLabel and back through parseCellLabel, so the two have
// to change together.
TEST(IndexCells, LabelsReadBackAsTheCellTheyName) {
    const struct {
        int row, col;
        const char* label;
    } cases[] = {
        {16, 10, "16v10"},          {12, 3, "12v3"},
        {10, 11, "10vA"},           {softRow(18), 9, "A7v9"},
        {pairRow(8), 10, "8-8v10"}, {pairRow(10), 11, "10-10vA"},
        {pairRow(11), 2, "A-Av2"},  {5, 2, "5v2"},
        {softRow(13), 6, "A2v6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(cellLabel({c.row, c.col}), c.label);
        const auto back = parseCellLabel(c.label);
        // An ASSERT, because the next check dereferences the result.
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, (IndexCell{c.row, c.col}));
    }
    // Letter case is ignored on input, though cellLabel itself writes a small v and a capital A.
    EXPECT_EQ(parseCellLabel("a7V9"), (IndexCell{softRow(18), 9}));
    EXPECT_EQ(parseCellLabel("10va"), (IndexCell{10, 11}));
    EXPECT_EQ(parseCellLabel("a-aVa"), (IndexCell{pairRow(11), 11}));
    // Hard 4 and hard 22 are no labels, the ace column takes neither 1 nor 11, a pair must name
    // the same card twice, and spaces or trailing characters are refused rather than trimmed.
    for (const char* bad : {"4v10", "16v1", "16v11", "16", "v10", "16v", "22v10", "16x10", "",
                            "16v10v", "A10v2", "8-9v10", " 16v10", "16 v10"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(parseCellLabel(bad));
    }
}

// Hard 5 (2-3) is the lowest and hard 19 (10-9) the highest total that two unpaired cards make
// without an ace. Hard 4 would be 2-2, which has its own pair row, and a two-card 21 holds an ace
// and so is soft.
TEST(IndexCells, OnlyTwoCardHandsHaveAFirstDecision) {
    EXPECT_TRUE(cellCanOccur({5, 2}));
    EXPECT_TRUE(cellCanOccur({19, 11}));
    EXPECT_FALSE(cellCanOccur({20, 10}));  // two tens play on 10-10
    EXPECT_FALSE(cellCanOccur({21, 10}));
    EXPECT_FALSE(cellCanOccur({4, 10}));
    EXPECT_TRUE(cellCanOccur({softRow(20), 10}));
    EXPECT_TRUE(cellCanOccur({pairRow(2), 10}));
}

// Shared by the round-trip test and the damage test. The second searches the written text for
// exact pieces of these numbers, so a value changed here must be changed there too.
IndexTallies sampleTallies() {
    IndexTallies t;
    t.seat = 2;
    t.hands = 123456789;
    t.seconds = 12.5;
    t.stopped = true;
    IndexCellTally c;
    c.cell = {16, 10};
    c.tableMove = Move::Hit;
    AlternativeTally s{Move::Stand, {}};
    s.byCount[0] = {3, -4, 8};  // count -30
    // A slot is the count plus 30, so 26 is count -4, written as the line -4,10,6,36. The three
    // numbers are decisions, sum and sum of squares. The squares may not fall below sum * sum / n,
    // here 36 / 10 = 3.6.
    s.byCount[26] = {10, 6, 36};
    s.byCount[60] = {1, 2, 4};  // count +30
    c.alternatives.push_back(s);
    // An alternative without a single decision must also survive the trip through the file.
    c.alternatives.push_back({Move::Surrender, {}});
    t.cells.push_back(c);
    IndexCellTally d;
    d.cell = {pairRow(8), 11};
    d.tableMove = Move::Split;
    d.replays = 40;  // sums of 40 play-outs: beyond what one play-out can reach
    AlternativeTally h{Move::Hit, {}};
    // The sum -1100 over 5 decisions is -220 half bets each, or -5.5 for each of the 40 play-outs.
    // The bound on the squares holds here too: 1100 * 1100 / 5 = 242000, below 250000.
    h.byCount[30] = {5, -1100, 250000};
    d.alternatives.push_back(h);
    t.cells.push_back(d);
    CountTallies ins{};
    ins[33] = {7, 2, 16};
    t.insurance = ins;
    return t;
}

// Compares everything exactly except the seconds, which may differ by a thousandth. The sizes are
// compared before the loops, so indexing b by a's positions stays in range.
bool sameTallies(const IndexTallies& a, const IndexTallies& b) {
    if (a.seat != b.seat || a.hands != b.hands || a.stopped != b.stopped ||
        std::abs(a.seconds - b.seconds) > 1e-3 || a.insurance != b.insurance ||
        a.cells.size() != b.cells.size())
        return false;
    for (size_t i = 0; i < a.cells.size(); ++i) {
        const IndexCellTally &x = a.cells[i], &y = b.cells[i];
        if (!(x.cell == y.cell) || x.tableMove != y.tableMove || x.replays != y.replays ||
            x.alternatives.size() != y.alternatives.size())
            return false;
        for (size_t k = 0; k < x.alternatives.size(); ++k)
            if (x.alternatives[k].move != y.alternatives[k].move ||
                x.alternatives[k].byCount != y.alternatives[k].byCount)
                return false;
    }
    return true;
}

TEST(IndexFiles, RequestAndTalliesReadBackAsWritten) {
    IndexRequest r;
    r.seat = 3;
    r.cells = {{16, 10}, {pairRow(8), 10}, {softRow(18), 9}};
    r.insurance = true;
    r.valuable = true;
    r.force = true;
    r.hands = 5000000;
    r.seconds = 30.25;
    // The largest 64-bit unsigned value, 2^64 - 1: reading it through a signed integer or a double
    // would not give it back.
    r.seed = 18446744073709551615ULL;
    r.workers = 2;
    const std::string text = formatIndexRequest(r);
    // The first line is 19 characters with its CRLF: 15 for the quoted name, 2 for the comma and
    // version, 2 for the line end.
    EXPECT_EQ(text.substr(0, 19), "\"Index request\",1\r\n");
    IndexRequest back;
    ASSERT_EQ(parseIndexRequest(text, back), "");
    EXPECT_EQ(back.seat, 3);
    EXPECT_EQ(back.cells, r.cells);
    EXPECT_TRUE(back.insurance && back.valuable && back.force);
    EXPECT_EQ(back.hands, r.hands);
    EXPECT_DOUBLE_EQ(back.seconds, r.seconds);
    EXPECT_EQ(back.seed, r.seed);
    EXPECT_EQ(back.workers, 2);

    const IndexTallies t = sampleTallies();
    IndexTallies tb;
    ASSERT_EQ(parseIndexTallies(formatIndexTallies(t), tb), "");
    EXPECT_TRUE(sameTallies(t, tb));
    // LF line ends and blank lines at the end read the same.
    std::string lf = formatIndexTallies(t);
    std::erase(lf, '\r');
    ASSERT_EQ(parseIndexTallies(lf + "\n\n", tb), "");
    EXPECT_TRUE(sameTallies(t, tb));
}

// Every damaged text is derived from one that parses, so a refusal comes from the change made and
// not from some other slip in the text.
TEST(IndexFiles, DamagedFilesAreRefusedAndLeaveTheTargetAlone) {
    const std::string head = "\"Index request\",1\r\n";
    const std::string body =
        "\"Seat\",1\r\n\"Hands\",100000\r\n\"Seconds\",0.000\r\n\"Insurance\",1\r\n"
        "\"Valuable\",0\r\n";
    IndexRequest ok;
    // This also shows which lines may be left out: Cell, Workers, Seed and Force are absent here
    // and the request is still accepted.
    ASSERT_EQ(parseIndexRequest(head + body, ok), "");
    for (const std::string& bad :
         {std::string(""), "\"Index request\",2\r\n" + body, "\"Index tallies\",1\r\n" + body,
          head + body + "\"Seat\",2\r\n",               // repeated
          head + body + "\"Colour\",1\r\n",             // unknown
          head + "\"Seat\",1\r\n\"Hands\",100000\r\n",  // lines missing
          head + body + "\"Cell\",3,10\r\n",            // row never stored
          head + body + "\"Cell\",16,12\r\n", head + body + "\"Cell\",16\r\n",
          head + body + "\"Workers\",0\r\n", head + body + "\"Seed\",-1\r\n",
          head + body + "\"Force\",2\r\n",
          head + "\"Seat\",4\r\n\"Hands\",1\r\n\"Seconds\",0\r\n\"Insurance\",1\r\n"
                 "\"Valuable\",0\r\n",
          head + "\"Seat\",1\r\n\"Hands\",100000000000000\r\n\"Seconds\",0\r\n"
                 "\"Insurance\",1\r\n\"Valuable\",0\r\n"}) {
        SCOPED_TRACE(bad);
        IndexRequest r = ok;
        EXPECT_NE(parseIndexRequest(bad, r), "");
        EXPECT_EQ(r.hands, ok.hands);  // untouched
    }

    const std::string good = formatIndexTallies(sampleTallies());
    // Changes the first occurrence only. If the written form changes and the piece is no longer
    // found, the expectation fails and replace throws on npos, so a case cannot quietly turn into
    // the good file.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        const size_t at = s.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return s.replace(at, from.size(), to);
    };
    // The number after a move is how many count lines follow, so "S",3 covers counts -30, -4 and
    // 30. That is why changing -4 to -30 repeats the count before it, and why "Insurance",2
    // promises a line that is not there.
    for (const std::string& bad : {good.substr(0, good.size() / 2),  // cut short
                                   replaced("\"Index tallies\",2", "\"Index tallies\",1"),
                                   replaced("\"P\",1,40", "\"P\",1,0"),     // no play-outs
                                   replaced("\"P\",1,40", "\"P\",1,1025"),  // too many
                                   replaced("\"P\",1,40", "\"P\",1,4"),     // sum beyond 4
                                   replaced("\"P\",1,40", "\"P\",1"),       // not said
                                   replaced("\"Stopped\",1", "\"Stopped\",2"),
                                   replaced("-4,10,6,36", "-4,0,6,36"),    // no decisions
                                   replaced("-4,10,6,36", "-4,10,6,3"),    // squares below sum^2/n
                                   replaced("-4,10,6,36", "-31,10,6,36"),  // count out of range
                                   replaced("-4,10,6,36", "-30,10,6,36"),  // counts not rising
                                   replaced("\"S\",3", "\"H\",3"),         // the table's own move
                                   replaced("\"Cell\",36,11", "\"Cell\",16,10"),    // a cell twice
                                   replaced("\"Insurance\",1", "\"Insurance\",2"),  // lines missing
                                   good + "\"Seat\",1\r\n"}) {
        SCOPED_TRACE(bad);
        IndexTallies t;
        // The file says 123456789 hands, so a parser that filled the target before finding the
        // damage would overwrite this 7.
        t.hands = 7;
        EXPECT_NE(parseIndexTallies(bad, t), "");
        EXPECT_EQ(t.hands, 7);
    }
}

// Tallies of differences of +-2 half bets (one bet won or lost) whose mean
// at count c is slope * (c - cross) bets, n decisions a count.
CountTallies syntheticTally(double slope, double cross, int64_t n, int lo, int hi, uint64_t seed) {
    std::mt19937_64 rng(seed);
    CountTallies t{};
    for (int c = lo; c <= hi; ++c) {
        // A win probability of (1 + gain) / 2 gives a mean of gain bets: with slope 0.02 and
        // crossing -4.3, count 0 has gain 0.086, probability 0.543 and a mean of 0.172 half bets.
        // The clamp keeps the probability within 0.05 to 0.95 on steep slopes: 0.03 * (-25 - 12.2)
        // would be -1.116.
        const double gain = std::clamp(slope * (c - cross), -0.9, 0.9);
        std::bernoulli_distribution win((1 + gain) / 2);
        CountTally& v = t[static_cast<size_t>(c - kIndexMinCount)];
        for (int64_t i = 0; i < n; ++i) {
            const int d = win(rng) ? 2 : -2;
            ++v.n;
            v.sum += d;
            v.sumSq += d * d;
        }
    }
    return t;
}

// The index is the crossing rounded to the nearest count. A rising gain makes the alternative
// right at or above it (>=), a falling gain at or below it (<=).
TEST(IndexFit, FindsAKnownCrossingWithItsDirectionAndError) {
    const struct {
        double slope, cross;
        int index;
        const char* text;
    } cases[] = {
        {0.02, -4.3, -4, "S>=-4"},
        {-0.015, 3.6, 4, "S<=4"},
        {0.03, 12.2, 12, "S>=12"},
        {-0.02, -17.8, -18, "S<=-18"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CountTallies t = syntheticTally(c.slope, c.cross, 200000, -25, 25, 7);
        IndexFinding f = findIndex(t);
        // findIndex sees only the tally, so the move that supplies the S in the text has to be set
        // by the caller.
        f.move = Move::Stand;
        ASSERT_TRUE(f.index) << f.reason;
        EXPECT_EQ(*f.index, c.index);
        EXPECT_EQ(f.atOrAbove, c.slope > 0);
        EXPECT_GT(f.se, 0);
        EXPECT_LT(f.se, 0.5);
        // Rounding alone can put the index 0.5 from the true crossing; the rest allows three
        // standard errors for the noise.
        EXPECT_LT(std::abs(c.cross - (*f.index)), 0.5 + 3 * f.se);
        EXPECT_EQ(f.deviationText(), c.text);
        // Two counts past the index in the alternative's direction it gains,
        // as the fitted curve gives it: surer than that count's own mean.
        const auto past = f.gainPast(2);
        ASSERT_TRUE(past);
        // For the first case this is count -4 + 2 = -2, with a true gain of 0.02 * (-2 + 4.3) =
        // 0.046. For the second the step goes down, to 4 - 2 = 2.
        EXPECT_EQ(past->count, *f.index + (c.slope > 0 ? 2 : -2));
        EXPECT_EQ(past->n, 200000);
        EXPECT_GT(past->se, 0);
        // One result is a bet won or lost, a spread of about 1 bet, so the count's own mean has an
        // error near sqrt(1 / 200000) = 0.0022. The fit must do better by drawing on other counts.
        EXPECT_LT(past->se, std::sqrt(1.0 / 200000));
        EXPECT_GT(past->gain, past->se);
        EXPECT_NEAR(past->gain, c.slope * (past->count - c.cross), 3 * past->se);
    }
}

// Exact tallies (no noise) of sums of `replays` play-outs whose gain in
// opening bets at count c is gain(c), `n(c)` decisions a count, each sum
// with a variance of `var` half bets squared.
template <typename Gain, typename Count>
CountTallies exactTally(Gain gain, Count n, int replays, double var) {
    CountTallies t{};
    for (int c = -25; c <= 25; ++c) {
        // Two half bets to a bet, times the play-outs in a sum. For the bending gain below at
        // count -14 (-0.001584) with 4 play-outs, the mean is -0.012672 and 10000 decisions give a
        // sum of -126.72, stored as -127.
        const double mean = gain(c) * 2 * replays, k = static_cast<double>(n(c));
        t[static_cast<size_t>(c - kIndexMinCount)] = {n(c), std::llround(k * mean),
                                                      std::llround(k * (var + mean * mean))};
    }
    return t;
}

TEST(IndexFit, MoreDecisionsNarrowTheErrorWhereTheCurveBends) {
    // A gain that crosses zero at -13.6 and bends, with the count every
    // shoe starts at (four counts off) gathering half as many decisions
    // again at the gain of a full shoe, below its neighbours: no parabola
    // through a wide window follows it. Sums of four play-outs.
    const auto gain = [](int c) {
        // The other root of this parabola is at -53.6, outside the counts used, so -13.6 is the
        // only smooth crossing. The dip brings count -17 to about -0.0224, below both -18
        // (-0.0157) and -16 (-0.0090).
        const double g = 0.004 * (c + 13.6) + 0.0001 * (c + 13.6) * (c + 13.6);
        return c == -17 ? g - 0.01 : g;
    };
    double before = 0;
    // The order matters: the first pass leaves its error in before, and the second is measured
    // against it.
    for (const int64_t scale : {1, 100}) {
        SCOPED_TRACE(scale);
        const CountTallies t = exactTally(
            gain, [&](int c) { return scale * (c == -17 ? 15000 : 10000); }, 4, 60);
        // The 4 must match the play-outs given to exactTally, or the gains would come out on
        // another scale.
        const IndexFinding f = findIndex(t, false, 4);
        ASSERT_TRUE(f.index) << f.reason;
        // Within its error; with many decisions, on the count itself.
        EXPECT_LT(std::abs(*f.index + 13.6), 0.5 + 2 * f.se);
        if (scale == 100) {
            EXPECT_EQ(*f.index, -14);
        }
        EXPECT_TRUE(f.atOrAbove);
        // Rounding to whole sums moves a gain by at most 0.5 / (10000 * 8) = 0.00000625 bets, well
        // inside the tolerance.
        for (const GainPoint& g : f.gains) EXPECT_NEAR(g.gain, gain(g.count), 2e-5) << g.count;
        // Pure sampling error would shrink by sqrt(100) = 10; a factor of 5 is asked for, which
        // leaves room for the error of the fit.
        if (scale == 1)
            before = f.se;
        else
            EXPECT_LT(f.se, before / 5);  // a hundred times the decisions
    }
}

TEST(IndexFit, GivesNoIndexAndSaysWhy) {
    // Gains above zero at every count: no crossing.
    IndexFinding f = findIndex(syntheticTally(0.01, -60, 100000, -25, 25, 1));
    // The gain runs from 0.35 at count -25 to 0.85 at +25. Without an index the text is empty and
    // gainPast gives nothing, so callers must test for both.
    EXPECT_FALSE(f.index);
    EXPECT_NE(f.reason.find("does not cross zero"), std::string::npos) << f.reason;
    EXPECT_EQ(f.deviationText(), "");
    EXPECT_FALSE(f.gainPast());
    // Few decisions: the crossing is there but too uncertain.
    f = findIndex(syntheticTally(0.01, 0, 12, -25, 25, 2));
    EXPECT_FALSE(f.index);
    EXPECT_NE(f.reason.find("wider than 3"), std::string::npos) << f.reason;
    // Two counts only.
    f = findIndex(syntheticTally(0.01, 0, 1000, 0, 1, 3));
    EXPECT_FALSE(f.index);
    EXPECT_NE(f.reason.find("too few"), std::string::npos) << f.reason;
    // Every difference zero (the table's own move).
    CountTallies zero{};
    for (int i = 5; i < 50; ++i) zero[static_cast<size_t>(i)] = {1000, 0, 0};
    // Neither slope nor spread exists here, so a fit that divides by them must still end in a
    // refusal. Only some reason is required, not its wording.
    f = findIndex(zero);
    EXPECT_FALSE(f.index);
    EXPECT_FALSE(f.reason.empty());
}

// Callers can rely on the order: cell alternatives first, then insurance. The insurance finding
// carries an index but an empty deviation text, so it has to be recognised by its flag.
TEST(IndexFit, FindIndicesNamesEveryAlternativeAndInsuranceLast) {
    IndexTallies t;
    IndexCellTally c;
    c.cell = {16, 10};
    c.tableMove = Move::Hit;
    c.alternatives.push_back({Move::Stand, syntheticTally(0.02, -4.3, 50000, -25, 25, 4)});
    t.cells.push_back(c);
    t.insurance = syntheticTally(0.02, 3.2, 50000, -25, 25, 5);
    const auto all = findIndices(t);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].cell, (IndexCell{16, 10}));
    EXPECT_EQ(all[0].tableMove, Move::Hit);
    EXPECT_EQ(all[0].move, Move::Stand);
    EXPECT_EQ(all[0].deviationText(), "S>=-4");
    EXPECT_TRUE(all[1].insurance);
    EXPECT_EQ(all[1].index, 3);
    EXPECT_EQ(all[1].deviationText(), "");
}

TEST(IndexRequests, RefusalsSayWhatIsWrong) {
    GameSettings gs;
    StrategyModel sm;
    designDefaults(gs, sm);
    // Only index 1 is given values here. The "no count" case puts seat 2 in play with type 2 and
    // is refused for having none.
    for (int c = 2; c <= 7; ++c) sm.countValue[c][1] = 1;
    sm.countValue[10][1] = sm.countValue[11][1] = -1;
    IndexRequest ok;
    ok.seat = 1;
    ok.cells = {{16, 10}};
    ok.hands = 100000;
    EXPECT_EQ(refuseIndexRequest(gs, sm, ok), "");

    // The changes are lambdas without captures, so they fit a plain function pointer and can touch
    // only the settings and request passed in.
    const struct {
        const char* what;
        void (*change)(GameSettings&, IndexRequest&);
        const char* says;
    } cases[] = {
        {"seat empty", [](GameSettings&, IndexRequest& r) { r.seat = 2; }, "not in play"},
        {"seat 4", [](GameSettings&, IndexRequest& r) { r.seat = 4; }, "not in play"},
        {"no count", [](GameSettings& g, IndexRequest& r) { g.seatType[2] = 2, r.seat = 2; },
         "no values"},
        {"few hands", [](GameSettings&, IndexRequest& r) { r.hands = 999; }, "outside"},
        {"many hands", [](GameSettings&, IndexRequest& r) { r.hands = kMaxIndexHands + 1; },
         "outside"},
        {"no budget", [](GameSettings&, IndexRequest& r) { r.hands = 0; }, "budget"},
        {"seconds", [](GameSettings&, IndexRequest& r) { r.seconds = -1; }, "seconds"},
        {"nothing", [](GameSettings&, IndexRequest& r) { r.cells.clear(); }, "Nothing"},
        {"hard 20",
         [](GameSettings&, IndexRequest& r) {
             r.cells = {{20, 10}};
         },
         "20v10"},
        {"hard 21",
         [](GameSettings&, IndexRequest& r) {
             r.cells = {{21, 5}};
         },
         "21v5"},
        {"no cell",
         [](GameSettings&, IndexRequest& r) {
             // Row 40 has no label to quote, so the message differs from hard 20 and hard 21,
             // which are named by theirs.
             r.cells = {{40, 5}};
         },
         "not a cell"},
        {"twice",
         [](GameSettings&, IndexRequest& r) {
             r.cells = {{16, 10}, {16, 10}};
         },
         "twice"},
        {"no insurance",
         [](GameSettings& g, IndexRequest& r) { g.insuranceOffered = 0, r.insurance = true; },
         "Insurance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh copies for each case, so that one change cannot carry over into the next.
        GameSettings g = gs;
        IndexRequest r = ok;
        c.change(g, r);
        const std::string why = refuseIndexRequest(g, sm, r);
        EXPECT_NE(why.find(c.says), std::string::npos) << why;
    }
    // A budget in seconds alone, and "the most valuable" alone, are fine.
    IndexRequest bySeconds = ok;
    // Zero hands is refused above only because no seconds are given either; with seconds set it is
    // not held to the lower limit that refuses 999.
    bySeconds.hands = 0;
    bySeconds.seconds = 5;
    bySeconds.cells.clear();
    bySeconds.valuable = true;
    EXPECT_EQ(refuseIndexRequest(gs, sm, bySeconds), "");
}

}  // namespace
