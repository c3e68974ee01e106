// The simulator window's rules without the window: its grid, the two
// exports, the checks before a run and the reading of the results.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/simulator/simdetail.h"
#include "core/simulator/simexport.h"
#include "core/simulator/simgrid.h"
#include "core/simulator/simprogress.h"
#include "core/simulator/simresults.h"
#include "core/simulator/simsession.h"
#include "core/strategy/strategyfile.h"
#include "tests/support/engineaccess.h"
#include "tests/support/faketable.h"
#include "tests/support/testutil.h"

using namespace korvo;
using namespace korvo::test;

namespace {

// The shipped settings and strategies, seats 1 and 2 in play.
struct Shipped {
    GameSettings gs;
    StrategyModel sm;
    // A constructor cannot use the ASSERT_ macros, which need a function returning void. A failed
    // read is therefore only recorded, and the test goes on with whatever was loaded; look at the
    // first failure reported before the later ones.
    Shipped() {
        // The reader hands back an error or nothing, so EXPECT_FALSE means it went well. It fills
        // gs and takes the same sm that the strategy reader below goes on to fill.
        EXPECT_FALSE(readSettingsFile(fixture("hilo.rul"), gs, sm));
        EXPECT_TRUE(readStrategyFile(resource("default.stg"), sm).ok());
    }
};

// The grid of the expected export files: seats 1 and 2 after a run.
SimGrid fixedGrid() {
    Shipped s;
    // Seat slots are indexed by seat number, with slot 0 unused. This flag puts "Custom" in seat
    // 2's playing system cell, so the expected files cover both that word and seat 1's named
    // system.
    s.gs.customPlay[2] = 1;
    SimGrid g = simGridLayout(s.gs, s.sm);
    showRunHands(g, 100000);
    showRunTime(g, 1.28);
    // The arguments are seat, bankroll, net win and wager, and they agree with the $1,000 start:
    // 1,000 - 262 = 738 and 1,000 + 412.5 = 1,412.5. The value cell is derived from them: -262 /
    // 52,400 = -0.5%, and 412.5 / 61,250 = 0.67%.
    showSeatResult(g, 1, 738, -262, 52400);
    showSeatResult(g, 2, 1412.5f, 412.5f, 61250);
    return g;
}

// The error figures of the expected export files: seat 1 loses on
// average (no N0), seat 2 wins. The window test's stand-in library writes
// the same in simdetail.sim.
SimDetail fixedDetail() {
    SimDetail d;
    // The three run figures belong together: 10 batches of 10 rounds make 100 rounds. Change one
    // and the others have to follow, along with the expected export files.
    d.rounds = 100;
    d.batchRounds = 10;
    d.batches = 10;
    SimSeatDetail s1;
    s1.seat = 1;
    s1.handsPlayed = 100;
    s1.value = -0.005;
    s1.valueError = 0.002;
    s1.meanPerRound = -0.5;
    s1.sdPerRound = 11.2;
    // Seat 2 starts as a copy of seat 1, so it shares the 100 hands; every other figure is set
    // again below. A field added to seat 1 later is carried over here unless it is overwritten
    // too.
    SimSeatDetail s2 = s1;
    s2.seat = 2;
    s2.value = 0.0067;
    s2.valueError = 0.003;
    s2.meanPerRound = 0.65;
    s2.sdPerRound = 11.5;
    d.seats = {s1, s2};
    return d;
}
RunPrecision fixedPrecision() {
    // The list gives the betting unit by seat number, slot 0 unused. With $10 units seat 1's SD of
    // $11.20 a round becomes 1.12 units in the exports.
    return runPrecision(fixedDetail(), {0, 10, 10, 10});
}
// The risk figures of those seats as the window works them out, at the
// window's first settings (the detail has no per-count figures: layout 1).
std::vector<SeatRisk> fixedRisk() {
    Shipped s;
    std::vector<SeatRisk> out;
    // The loop binds to a data member of the temporary, which keeps the whole SimDetail alive
    // until the loop ends. An accessor returning a reference would not do that. The results come
    // out in seat order, so element 0 is seat 1 and element 1 is seat 2.
    for (const SimSeatDetail& d : fixedDetail().seats)
        out.push_back(seatRisk(d, seatRampFor(s.gs, s.sm, d.seat), RiskSettings{}));
    return out;
}

// simoutput.sim lines for one seat, with every count range 0,0,0 except r.
std::vector<std::string> resultLines(int seat, int hands) {
    // Thirteen lines a seat, and other tests damage them by index. The fixed counters add up to
    // 100 hands: won 43 = 36 + 4 + 3, lost 48 = 46 + 2, pushed 9. Only the total follows the
    // argument, so a seat given 102 hands does not add up, and the reader accepts it all the same.
    return {"\"Player\"," + std::to_string(seat),
            "\"Total Hands\"," + std::to_string(hands),
            "\"Hands Won \",43",
            "\"  Single  \",36",
            "\"  BJack   \",4",
            "\"  DD Wins \",3",
            "\"Hands Lost\",48",
            "\"Surrendered\",0",
            "\"  Single  \",46",
            "\"  DD Loss \",2",
            "\"Hands Push\",9",
            "\"Insurance Won\",1",
            "\"Insurance Lost\",3"};
}

std::string crlf(const std::vector<std::string>& lines) {
    // The last line gets its CR LF too, so texts built here can be joined end to end without a
    // line running into the next.
    std::string out;
    for (const auto& l : lines) out += l + "\r\n";
    return out;
}

// A whole results file for seats 1 and 3.
std::vector<std::string> seats1And3() {
    // The file's order is both seats' counters (indices 0 to 25), then the count ranges of seat 1
    // and of seat 3, then one money line a seat. With 14 ranges, range r of the p-th seat is at 26
    // + 14 p + r, and the money lines are at 54 and 55. The other tests rely on these positions.
    std::vector<std::string> lines = resultLines(1, 100);
    for (auto& l : resultLines(3, 102)) lines.push_back(l);
    for (int p = 0; p < 2; ++p)
        for (int r = 0; r < kCountRanges; ++r)
            lines.push_back(r == 4 ? "40,1000,-50" : r == 9 ? "3,30,-10" : "0,0,0");
    // A money line holds the bankroll, the net win and the wager. The second one writes its net
    // win as ".5" to show that a number without a leading zero is read as 0.5.
    lines.push_back("737.5,-262.5,1030");
    lines.push_back("1000.5,.5,1030");
    return lines;
}

std::array<int16_t, kSeats + 1> seats(int a, int b, int c) {
    // Slot 0 is a filler, so that a seat's number is its index. Any value but 0 puts the seat in
    // play, which is why callers mix 1 and 2 freely. The casts are needed because narrowing an int
    // inside braces does not compile.
    return {0, static_cast<int16_t>(a), static_cast<int16_t>(b), static_cast<int16_t>(c)};
}

}  // namespace

TEST(SimGrid, LayoutShowsTheRulesAndOnlyTheSeatsInPlay) {
    Shipped s;
    // Only seat 2 is in play, between two empty seats. Rows 8 and 14 (seat 1) and 10 and 16 (seat
    // 3) must then keep their number and nothing else, which shows that a seat has a fixed row and
    // is not moved up.
    s.gs.seatType = {0, 0, kSeatComputer, 0};
    s.gs.dealerHitsSoft17 = 0;
    s.gs.doubling = Doubling::NineToEleven;
    s.sm.insureByCount[2] = 0;
    const SimGrid g = simGridLayout(s.gs, s.sm);
    const char* const expected[][6] = {
        {"Double:", "D9", "Decks:", "6", "", ""},
        {"DAS:", "No", "Penetrate:", "75%", "", ""},
        {"Dealer:", "S17", "Shuffle:", "Casino", "", ""},
        {"Surrender:", "No", "Hands:", "", "", ""},
        {"Insurance:", "Yes", "Sim Time:", "", "", ""},
        {"", "", "", "", "", ""},
        {"", "Counting", "Playing", "Betting", "Betting", ""},
        {"Player", "Strategy", "System", "Strategy", "Unit", "Insurance"},
        {"1", "", "", "", "", ""},
        {"2", "Hi-Lo", "Basic", "Hi-Lo 1-8 spread", "$10", "No"},
        {"3", "", "", "", "", ""},
        {"", "", "", "", "", ""},
        {"", "Starting", "Ending", "Total", "Total", "Strategy"},
        {"Player", "Bankroll", "Bankroll", "Won", "Wagered", "Value"},
        {"1", "", "", "", "", ""},
        {"2", "$1,000", "", "", "", ""},
        {"3", "", "", "", "", ""},
        {"", "", "", "", "", ""},
    };
    // Every cell is compared, the empty ones included, so text that strays into an unused cell
    // fails as well. Seat n has its settings in row 7 + n and its results in row 13 + n; the other
    // grid tests address cells the same way.
    for (int r = 0; r < SimGrid::kRows; ++r)
        for (int c = 0; c < SimGrid::kCols; ++c)
            EXPECT_EQ(g.text(r, c), expected[r][c]) << "row " << r << " column " << c;
    // Bold: column 0, the heading rows, and the labels of column 2 above.
    EXPECT_TRUE(g.at(15, 0).bold);
    EXPECT_TRUE(g.at(6, 3).bold && g.at(13, 5).bold);
    EXPECT_TRUE(g.at(4, 2).bold);
    EXPECT_FALSE(g.at(8, 2).bold || g.at(0, 3).bold || g.at(15, 1).bold);

    // The same settings are changed and laid out again to reach the other branches. A count of -3
    // keeps its sign in "Yes: -3", and the money function passed in writes the whole amount, so
    // "USD " lands before the dollar sign.
    s.gs.doubling = Doubling::TenEleven;
    s.gs.shuffleType = 0;
    s.gs.seatType[1] = kSeatHuman;
    s.gs.customPlay[1] = 1;
    s.sm.insureAtCount[1] = -3;
    const SimGrid h = simGridLayout(s.gs, s.sm, [](double v) { return "USD " + dollars(v); });
    EXPECT_EQ(h.text(0, 1), "D10");
    EXPECT_EQ(h.text(2, 3), "Random");
    EXPECT_EQ(h.text(8, 2), "Custom");
    EXPECT_EQ(h.text(8, 5), "Yes: -3");
    EXPECT_EQ(h.text(14, 1), "USD $1,000");
}

TEST(SimGrid, MoneyResultsAndTheirColours) {
    SimGrid g;
    // Bankroll, net win and value are black or red by their sign, while the wager keeps the
    // default colour because it cannot show a loss. The value is net win over wager: -262 / 52,400
    // = -0.005, shown as -0.5%.
    showSeatResult(g, 1, 738, -262, 52400);
    EXPECT_EQ(g.text(14, 2), "$738");
    EXPECT_EQ(g.at(14, 2).colour, TextColour::Black);
    EXPECT_EQ(g.text(14, 3), "-$262");
    EXPECT_EQ(g.at(14, 3).colour, TextColour::Red);
    EXPECT_EQ(g.text(14, 4), "$52,400");
    EXPECT_EQ(g.at(14, 4).colour, TextColour::Default);
    EXPECT_EQ(g.text(14, 5), "-0.5%");
    EXPECT_EQ(g.at(14, 5).colour, TextColour::Red);

    showSeatResult(g, 3, -40, -1040, 9000);  // the bankroll ran below zero
    EXPECT_EQ(g.text(16, 2), "-$40");
    EXPECT_EQ(g.at(16, 2).colour, TextColour::Red);

    // With nothing wagered the value would be 0 / 0. The cell has to read 0.0% instead of a NaN,
    // and zero counts as not negative, so it is black.
    showSeatResult(g, 2, 1000, 0, 0);  // every hand pushed
    EXPECT_EQ(g.text(15, 5), "0.0%");
    EXPECT_EQ(g.at(15, 5).colour, TextColour::Black);
    EXPECT_EQ(g.at(15, 3).colour, TextColour::Black);

    showRunHands(g, 5000000);
    showRunTime(g, 1234.56);
    EXPECT_EQ(g.text(3, 3), "5,000,000");
    EXPECT_EQ(g.text(4, 3), "1,234.6 s");  // the time says its unit
    showRunTime(g, 0.44);
    EXPECT_EQ(g.text(4, 3), "0.4 s");
}

TEST(SimGrid, TheSpreadsheetFormOfEveryValueIsAPlainNumber) {
    Shipped s;
    SimGrid g = simGridLayout(s.gs, s.sm);
    showRunHands(g, 5000000);
    showRunTime(g, 1234.56);
    showSeatResult(g, 1, 5001, -262.5f, 1234567);
    showSeatResult(g, 2, -4000, 3000, 150000);
    const struct {
        int r, c;
        const char* text;
        const char* sheet;
    } cases[] = {
        {0, 3, "6", "6"},
        {1, 2, "Penetrate:", "Penetrate (%):"},
        {1, 3, "75%", "75"},
        {3, 3, "5,000,000", "5000000"},
        {4, 2, "Sim Time:", "Sim Time (s):"},
        {4, 3, "1,234.6 s", "1234.6"},
        {7, 4, "Unit", "Unit ($)"},
        {8, 4, "$10", "10"},
        {13, 2, "Bankroll", "Bankroll ($)"},
        {13, 5, "Value", "Value (%)"},
        {14, 1, "$1,000", "1000"},
        {14, 2, "$5,001", "5001"},
        {14, 3, "-$263", "-262.5"},
        {14, 4, "$1,234,567", "1234567"},
        {14, 5, "0.0%", "-0.0213"},
        {15, 2, "-$4,000", "-4000"},
        {15, 5, "2.0%", "2"},
        {8, 1, "Hi-Lo", "Hi-Lo"},  // texts stay texts
    };
    for (const auto& k : cases) {
        EXPECT_EQ(g.text(k.r, k.c), k.text) << k.r << "," << k.c;
        EXPECT_EQ(g.sheetText(k.r, k.c), k.sheet) << k.r << "," << k.c;
    }
}

TEST(SimGrid, HandsTextAcceptsWholeNumbersWithThousandsSeparators) {
    const std::pair<const char*, int32_t> good[] = {
        {"100,000", 100000},          {"10000", 10000}, {" 5,000,000 ", 5000000}, {"1", 1},
        {"2,147,483,647", INT32_MAX}, {"1,00,0", 1000},
    };
    // A comma must stand between two digits, but the groups need not be three long, so "1,00,0" is
    // 1000. Among the refused texts, ",100", "100," and "1,,000" break the comma rule, "-5" and
    // "+5" carry a sign, and 2,147,483,648 is one more than an int32_t can hold.
    for (const auto& [text, v] : good) EXPECT_EQ(parseHandsText(text), v) << text;
    for (const char* bad : {"", "0", "-5", "1.5", "abc", "2,147,483,648", "99999999999", ",100",
                            "100,", "1,,000", "1e5", "+5"})
        EXPECT_FALSE(parseHandsText(bad)) << bad;
    EXPECT_EQ(handsText(100000), "100,000");
    EXPECT_EQ(handsText(999), "999");
}

TEST(SimExport, BothFormsMatchTheExpectedFilesByteForByte) {
    const SimGrid g = fixedGrid();
    const RunPrecision p = fixedPrecision();
    const std::vector<SeatRisk> r = fixedRisk();
    // Setting this variable, to any value, writes both actual texts out so that they can be
    // compared with the expected files after a wanted change. The comparisons below still run, so
    // a dump does not turn a failure into a pass.
    if (std::getenv("KORVO_DUMP_EXPORTS")) {
        writeFile("/tmp/i24_printed.txt", printedExportText(g, p, "3/14/2025", r));
        writeFile("/tmp/i24_sheet.txt", spreadsheetExportText(g, p, "3/14/2025", r));
    }
    // The date is passed in as text, so the result does not depend on the day or on the locale.
    // Comparing whole files also pins down the line ends and trailing blanks.
    EXPECT_EQ(printedExportText(g, p, "3/14/2025", r), readFile(fixture("export_printed.txt")));
    EXPECT_EQ(spreadsheetExportText(g, p, "3/14/2025", r),
              readFile(fixture("export_spreadsheet.txt")));
}

TEST(SimExport, BothFormsCarryTheRiskFiguresLabelledInWords) {
    const SimGrid g = fixedGrid();
    const RunPrecision p = fixedPrecision();
    const std::vector<SeatRisk> r = fixedRisk();
    const std::string printed = printedExportText(g, p, "d", r);
    EXPECT_NE(printed.find("Results and risk: 100 rounds an hour, trips of 10 hours, target risk "
                           "1.0%\r\n"),
              std::string::npos)
        << printed;
    // The expected lines come from seatRiskLines, the function that words the figures, so this
    // loop checks that the export leaves none out. It would not notice wrong wording or numbers;
    // the figure worked out by hand below and the expected files cover those.
    for (const SeatRisk& seat : r)
        for (const std::string& line : seatRiskLines(seat))
            EXPECT_NE(printed.find(line + "\r\n"), std::string::npos) << line;
    // Seat 2 wins $0.65 a round with an SD of $11.50: its 5% bankroll is
    // -11.5^2 ln(0.05) / (2 x 0.65) = $305 (304.75...).
    EXPECT_NE(printed.find("Bankroll for 5% risk $305\r\n"), std::string::npos) << printed;
    const std::string sheet = spreadsheetExportText(g, p, "d", r);
    const size_t at = sheet.find("Results and risk\r\nPlayer\tUnit ($)\tWin per Round ($)");
    ASSERT_NE(at, std::string::npos) << sheet;
    // Seat 1 loses: its bankrolls for a risk are empty cells, never a
    // negative or infinite number.
    EXPECT_EQ(sheet.find("inf"), std::string::npos);
    // Both searches run over the whole sheet, headings included. A new label with "inf" or "nan"
    // inside a word, such as "info", would fail here although every figure is finite.
    EXPECT_EQ(sheet.find("nan"), std::string::npos);
    EXPECT_NE(sheet.find("\r\n2\t10\t0.65\t"), std::string::npos) << sheet;
    // Before a run there are no risk figures and no section.
    EXPECT_EQ(printedExportText(g, std::nullopt, "d").find("Results and risk"), std::string::npos);
}

TEST(SimRisk, TypedSettingsAreTakenInTheirRangesAndRefusedWithAMessage) {
    struct Case {
        RiskSetting which;
        const char* text;
        std::optional<double> value;
    };
    // An empty value means the text must be refused. The limits are inclusive: 1 to 1,000 whole
    // rounds, 0.1 to 1,000 hours, and 0.1% to 50% risk. Risk is typed as a percentage, with or
    // without the sign, and comes back as a fraction, so "13.5" gives 0.135. "nan" needs its own
    // refusal because a NaN is neither below nor above a limit.
    const Case cases[] = {
        {RiskSetting::RoundsPerHour, "100", 100}, {RiskSetting::RoundsPerHour, "1,000", 1000},
        {RiskSetting::RoundsPerHour, " 1 ", 1},   {RiskSetting::RoundsPerHour, "0", {}},
        {RiskSetting::RoundsPerHour, "1001", {}}, {RiskSetting::RoundsPerHour, "2.5", {}},
        {RiskSetting::RoundsPerHour, "", {}},     {RiskSetting::RoundsPerHour, "abc", {}},
        {RiskSetting::TripHours, "10", 10},       {RiskSetting::TripHours, "0.1", 0.1},
        {RiskSetting::TripHours, "1,000", 1000},  {RiskSetting::TripHours, "0.05", {}},
        {RiskSetting::TripHours, "inf", {}},      {RiskSetting::TripHours, "nan", {}},
        {RiskSetting::TripHours, "-3", {}},       {RiskSetting::TargetRisk, "1%", 0.01},
        {RiskSetting::TargetRisk, "13.5", 0.135}, {RiskSetting::TargetRisk, "0.1%", 0.001},
        {RiskSetting::TargetRisk, "50%", 0.5},    {RiskSetting::TargetRisk, "50.1%", {}},
        {RiskSetting::TargetRisk, "0.05%", {}},   {RiskSetting::TargetRisk, "%", {}},
    };
    for (const Case& c : cases) {
        const ParsedRiskSetting r = parseRiskSetting(c.which, c.text);
        // This one is an ASSERT because the next lines read the value: both sides must hold one,
        // or neither, before it is dereferenced.
        ASSERT_EQ(r.value.has_value(), c.value.has_value()) << c.text;
        if (c.value) {
            EXPECT_NEAR(*r.value, *c.value, 1e-12) << c.text;
        } else {
            EXPECT_NE(r.refusal.find(" to "), std::string::npos) << c.text;  // names the range
        }
    }
}

TEST(SimRisk, ALineWithoutItsFigureKeepsItsReasonApartForTheTooltip) {
    // Seat 1 is the one to use here: it loses and has no risk inputs, so it gives lines with a
    // figure as well as lines with only a dash and a reason.
    const std::vector<SeatRisk> r = fixedRisk();
    const std::vector<RiskLine> rows = seatRiskRows(r[0]);  // seat 1 loses
    const std::vector<std::string> lines = seatRiskLines(r[0]);
    ASSERT_EQ(rows.size(), lines.size());
    bool sawDash = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].reason.empty()) {
            // A figure with a word more (the trip risk's plain figure) has
            // it in brackets in the text.
            EXPECT_EQ(lines[i], rows[i].note.empty() ? rows[i].text
                                                     : rows[i].text + " (" + rows[i].note + ")");
            continue;
        }
        sawDash = true;
        // The three bytes are the UTF-8 form of the long dash. The dash stays in the line's text,
        // and the reason is added only in the joined form, in brackets.
        EXPECT_NE(rows[i].text.find("\xE2\x80\x94"), std::string::npos) << rows[i].text;
        EXPECT_EQ(lines[i], rows[i].text + " (" + rows[i].reason + ")");
    }
    // Without this check the test would still pass if every reason came back empty, because the
    // dash branch would then not run at all.
    EXPECT_TRUE(sawDash);
}

TEST(SimExport, BothFormsCarryEveryErrorFigureOfThePanel) {
    const SimGrid g = fixedGrid();
    const RunPrecision p = fixedPrecision();
    const std::string printed = printedExportText(g, p, "3/14/2025");
    EXPECT_NE(printed.find("Error of the results: " + runPrecisionHeading(p)), std::string::npos);
    for (const RunPrecision::Seat& s : p.seats)
        for (const std::string& line : seatPrecisionLines(s.figures))
            EXPECT_NE(printed.find(line + "\r\n"), std::string::npos) << line;

    // Percentages and dollars as the cells should hold them. Seat 1: -0.5 -/+ 1.96 x 0.2 gives
    // -0.892 and -0.108. Seat 2: 0.67 -/+ 1.96 x 0.3 gives 0.082 and 1.258, and its N0 is (11.5 /
    // 0.65)^2 = 313 rounds. The empty last cell of seat 1 still has its tab, so the columns stay
    // aligned.
    const std::string sheet = spreadsheetExportText(g, p, "3/14/2025");
    // Seat 1: value, margin, interval, SD in dollars and units; its N0
    // cell is empty, as it loses. Seat 2 has its N0.
    EXPECT_NE(sheet.find("\r\n1\t-0.5\t0.2\t-0.892\t-0.108\t11.2\t1.12\t\r\n"), std::string::npos)
        << sheet;
    EXPECT_NE(sheet.find("\r\n2\t0.67\t0.3\t0.082\t1.258\t11.5\t1.15\t313\r\n"), std::string::npos)
        << sheet;
    // No money or grouped number is written as text: "$" only in the
    // labels' units, no thousands separator.
    for (size_t at = sheet.find('$'); at != std::string::npos; at = sheet.find('$', at + 1))
        EXPECT_EQ(sheet.substr(at - 1, 3), "($)") << at;
    EXPECT_EQ(sheet.find("1,000"), std::string::npos);

    // Before any run: the grid, and a line saying there are no figures yet.
    for (const std::string& text :
         {printedExportText(g, std::nullopt, "d"), spreadsheetExportText(g, std::nullopt, "d")})
        EXPECT_NE(text.find("No error figures"), std::string::npos);
}

TEST(SimExport, PrintColumnsOfTheFirstRowsBeforeAnyRun) {
    Shipped s;
    const SimGrid g = simGridLayout(s.gs, s.sm);
    const auto lines = [](const std::string& text) {
        std::vector<std::string> out;
        for (size_t pos = 0; pos < text.size();) {
            const size_t end = text.find("\r\n", pos);
            EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
            out.push_back(text.substr(pos, end - pos));
            pos = end + 2;
        }
        return out;
    };
    // Grid row r is printed at index 3 + r, after the title, the date and a line of two blanks.
    // That holds up to row 7; after it the extra lines shift the rest.
    const auto printed = lines(printedExportText(g, std::nullopt, "01/02/25"));
    EXPECT_EQ(printed[0], kExportTitle);
    EXPECT_EQ(printed[1], "01/02/25");
    EXPECT_EQ(printed[2], "  ");
    // "Double:" and "DA2" together, blanks to column 20, then "Decks:6" and
    // blanks up to column 39.
    EXPECT_EQ(printed[3], "Double:DA2" + std::string(9, ' ') + "Decks:6" + std::string(13, ' '));
    // The third cell starts at the same offset in every row of this block: 12 characters and 7
    // blanks here, 10 characters and 9 blanks in the row of "Double:", both 19. Both lines end at
    // 39 characters.
    EXPECT_EQ(printed[6], "Surrender:No" + std::string(7, ' ') + "Hands:" + std::string(14, ' '));
    EXPECT_EQ(printed[8], std::string(64, ' '));  // separator row 5
    EXPECT_EQ(printed[11], "  ");                 // after the "Player" heading
    // A strategy name too long for its column ends the line: seats 1 and 2
    // each take one more line.
    EXPECT_EQ(printed[12], "1        Hi-Lo     Basic          Hi-Lo 1-8 spread");
    // The line before is 50 characters long, one more than the offset of 49 where the unit starts.
    // The unit can no longer be put there, so it goes to a new line, padded with 49 blanks to its
    // usual place.
    EXPECT_EQ(printed[13], std::string(49, ' ') + "$10            Yes: 10");
    // That makes 27 lines against the 23 of the spreadsheet form below: the heading (3), the grid
    // (18) and the closing lines (2) are common to both. The other four exist only in print: two
    // spacer lines, such as index 11, and the two lines the long strategy names push over.
    EXPECT_EQ(printed.size(), 3u + 18u + 2u + 2u + 2u);

    const auto sheet = lines(spreadsheetExportText(g, std::nullopt, "01/02/25"));
    EXPECT_EQ(sheet.size(), 3u + 18u + 2u);
    // Six columns need five tabs in every row, and empty cells count too. A row that dropped its
    // trailing tabs would still look right but would have fewer columns than its neighbours.
    for (size_t i = 3; i < 3 + 18; ++i)
        EXPECT_EQ(std::count(sheet[i].begin(), sheet[i].end(), '\t'), 5) << i;
    EXPECT_EQ(sheet[3], "Double:\tDA2\tDecks:\t6\t\t");
}

TEST(SimResults, ReadsTheSeatsInPlayAndStoresThemInTheStatistics) {
    // The scratch folder is the working folder while this object lives, so the bare file names
    // below land in it. It has to be created before the first write.
    ScratchFolder dir;
    const auto lines = seats1And3();
    // 2 x 13 counter lines, 2 x 14 range lines and 2 money lines. This guards the fixed indices
    // used below: a change in the number of ranges shows up here first.
    ASSERT_EQ(lines.size(), 56u);
    writeFile("simoutput.sim", crlf(lines));
    SimResults r;
    ASSERT_FALSE(readSimResults("simoutput.sim", seats(1, 0, 2), r));
    // The result holds only the seats in play, packed together: element 1 is seat 3, not seat 1 or
    // 2. Use the seat field, not the index, to tell whose figures they are.
    ASSERT_EQ(r.seats.size(), 2u);
    EXPECT_EQ(r.seats[1].seat, 3);
    EXPECT_EQ(r.seats[1].handsPlayed, 102);
    EXPECT_EQ(r.seats[0].handStats[kInsuranceLost], 3);
    EXPECT_EQ(r.seats[1].countStats[4][2], -50);
    // Comparing floats for equality is exact here because halves have an exact binary form. A
    // figure such as 737.1 would need a tolerance.
    EXPECT_EQ(r.seats[0].currentBankroll, 737.5f);
    EXPECT_EQ(r.seats[0].netWon, -262.5f);
    EXPECT_EQ(r.seats[1].netWon, 0.5f);
    EXPECT_EQ(r.seats[1].totalWagered, 1030);

    TableState t;
    t.handsPlayed[2] = 77;  // a seat not in the run keeps what it had
    applySimResults(r, t);
    EXPECT_EQ(t.handsPlayed[1], 100);
    EXPECT_EQ(t.handsPlayed[2], 77);
    EXPECT_EQ(t.handsPlayed[3], 102);
    EXPECT_EQ(t.handStats[kWonBlackjack][3], 4);
    // Storing swaps the order of the indices. The results keep [range][item] for each seat with
    // items from 0, while the table keeps [item][range][seat] with items from 1. Seat 3's range 9
    // holds "3,30,-10", so its -10 is at [3][9][3], and seat 1's at [3][9][1].
    EXPECT_EQ(t.countStats[1][4][3], 40);
    EXPECT_EQ(t.countStats[2][4][3], 1000);
    EXPECT_EQ(t.countStats[3][9][1], -10);
    EXPECT_EQ(t.currentBankroll[3], 1000.5f);
    EXPECT_EQ(t.netWon[1], -262.5f);
    EXPECT_EQ(t.totalWagered[1], 1030);
}

TEST(SimResults, ALongRunsTotalsPast32BitsAreReadAndKept) {
    // About 100 million hands of the shipped seats wager more than
    // $2,147,483,647: the library writes such totals, and they are kept.
    ScratchFolder dir;
    auto lines = seats1And3();
    lines[1] = "\"Total Hands\",2200000000";
    // Each number placed here is chosen to be past 2,147,483,647, except the 2,100,000,000, which
    // is near it. Index 26 + 4 is seat 1's range 4, since its ranges start right after the 26
    // counter lines, and 54 is its money line.
    lines[26 + 4] = "2100000000,3000000000,-4000000000";  // seat 1, range 4
    lines[54] = "737.5,-262.5,5000000000";
    writeFile("simoutput.sim", crlf(lines));
    SimResults r;
    ASSERT_FALSE(readSimResults("simoutput.sim", seats(1, 0, 2), r));
    EXPECT_EQ(r.seats[0].handsPlayed, 2200000000);
    EXPECT_EQ(r.seats[0].countStats[4][1], 3000000000);
    EXPECT_EQ(r.seats[0].countStats[4][2], -4000000000);
    EXPECT_EQ(r.seats[0].totalWagered, 5000000000);
    TableState t;
    applySimResults(r, t);
    EXPECT_EQ(t.handsPlayed[1], 2200000000);
    EXPECT_EQ(t.countStats[1][4][1], 2100000000);
    EXPECT_EQ(t.countStats[2][4][1], 3000000000);
    EXPECT_EQ(t.countStats[3][4][1], -4000000000);
    EXPECT_EQ(t.totalWagered[1], 5000000000);
}

TEST(SimResults, ADamagedFileIsRefusedWithItsLineAndChangesNothing) {
    ScratchFolder dir;
    struct Case {
        const char* name;
        std::function<void(std::vector<std::string>&)> damage;
        int line;
    };
    // The line in each case counts from 1, so damage at index i is reported as i + 1; a file cut
    // to 40 lines is reported at 41. 10,000,000,000,000,000 would fit in 64 bits, so that counter
    // is refused by a limit of the reader's own and not by overflow.
    const Case cases[] = {
        {"short", [](auto& l) { l.resize(40); }, 41},  // the line that is missing
        {"empty", [](auto& l) { l.clear(); }, 1},
        {"extra line", [](auto& l) { l.push_back("1,2,3"); }, 57},
        {"other seat", [](auto& l) { l[13] = "\"Player\",2"; }, 14},
        {"seat out of range", [](auto& l) { l[0] = "\"Player\",9"; }, 1},
        {"negative counter", [](auto& l) { l[2] = "\"Hands Won \",-1"; }, 3},
        {"counter too large", [](auto& l) { l[1] = "\"Total Hands\",10000000000000000"; }, 2},
        {"counter not a number", [](auto& l) { l[1] = "\"Total Hands\",many"; }, 2},
        {"three items for two", [](auto& l) { l[3] = "\"  BJack   \",5,36"; }, 4},
        {"two items for three", [](auto& l) { l[30] = "1,2"; }, 31},
        {"negative wager", [](auto& l) { l[30] = "1,-2,3"; }, 31},
        {"money not a number", [](auto& l) { l[54] = "abc,-262.5,1030"; }, 55},
        {"unclosed quote", [](auto& l) { l[5] = "\"  DD Wins ,3"; }, 6},
    };
    for (const auto& c : cases) {
        auto lines = seats1And3();
        c.damage(lines);
        writeFile("simoutput.sim", crlf(lines));
        SimResults r;
        // The result is filled with a recognisable value first. The reader may store only once the
        // whole file has proved good, so both the size and the 4242 must survive, even when the
        // damage is in the last lines.
        r.seats.resize(1);
        r.seats[0].handsPlayed = 4242;
        const auto err = readSimResults("simoutput.sim", seats(2, 0, 1), r);
        ASSERT_TRUE(err) << c.name;
        EXPECT_EQ(err->line, c.line) << c.name << ": " << err->message();
        EXPECT_EQ(err->file, "simoutput.sim");
        ASSERT_EQ(r.seats.size(), 1u) << c.name;
        EXPECT_EQ(r.seats[0].handsPlayed, 4242) << c.name;
    }
    SimResults r;
    const auto missing = readSimResults("nothere.sim", seats(1, 0, 0), r);
    ASSERT_TRUE(missing);
    EXPECT_NE(missing->message().find("missing"), std::string::npos);
}

namespace {

std::string detailText(int hands1) {
    // One seat in layout 1, with rounds that agree: 10 x 100 = 1000. An error of -1 stands for
    // "not known", as in range 0, and is read as no value. The four samples at the end pair a
    // round with the bankroll after it.
    std::vector<std::string> l = {"\"Simulation detail\",1",
                                  "\"Rounds\",1000,\"Batch rounds\",10,\"Batches\",100",
                                  "\"Seat\",1,\"Hands\"," + std::to_string(hands1),
                                  "\"Value\",-0.0052,0.0031", "\"Round\",-0.08,28.4"};
    for (int r = 0; r < kCountRanges; ++r)
        l.push_back("\"Range\"," + std::to_string(r) + (r == 0 ? ",-1" : ",0.02"));
    for (const char* line : {"\"Bankroll\",4", "250,990", "500,985.5", "750,1002", "1000,992"})
        l.push_back(line);
    return crlf(l);
}

}  // namespace

TEST(SimDetail, ReadsTheErrorFileAndWorksOutTheIntervalAndN0) {
    ScratchFolder dir;
    writeFile(kSimDetailFile, detailText(1012));
    SimDetail d;
    ASSERT_FALSE(readSimDetail(kSimDetailFile, seats(1, 0, 0), d));
    ASSERT_EQ(d.seats.size(), 1u);
    const SimSeatDetail& s = d.seats[0];
    EXPECT_EQ(d.rounds, 1000);
    EXPECT_EQ(d.batches, 100);
    EXPECT_EQ(s.handsPlayed, 1012);
    EXPECT_DOUBLE_EQ(*s.valueError, 0.0031);
    EXPECT_FALSE(s.rangeError[0]);
    EXPECT_DOUBLE_EQ(*s.rangeError[13], 0.02);
    ASSERT_EQ(s.bankroll.size(), 4u);
    EXPECT_EQ(s.bankroll[1], (SimSeatDetail::Sample{500, 985.5}));
    EXPECT_EQ(s.bankroll[3], (SimSeatDetail::Sample{1000, 992}));

    // The unit of $10 turns the SD of $28.40 into 2.84 units. The interval is -0.52% -/+ 1.96 x
    // 0.31%, that is -1.1276% to 0.0876%, which the lines below round to -1.13% and 0.09%.
    const SeatPrecision p = seatPrecision(s, 10);
    EXPECT_NEAR(*p.low95, -0.0052 - 1.96 * 0.0031, 1e-12);
    EXPECT_NEAR(p.sdUnits, 2.84, 1e-12);
    // A seat that loses on average has no N0: it reads as a dash.
    EXPECT_FALSE(p.n0);
    const auto lines = seatPrecisionLines(p);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Strategy value -0.52% \xC2\xB1 0.31%");
    EXPECT_EQ(lines[1], "95% interval -1.13% to 0.09%");
    EXPECT_EQ(lines[2], "SD per round $28.40 (2.84 units)");
    EXPECT_EQ(lines[3], "N0 \xE2\x80\x94");
    // One that wins: sd^2 / mean^2 rounds.
    SimSeatDetail winning = s;
    // 28.4 / 0.08 = 355, and 355^2 = 126,025 rounds. The square alone would give a losing seat the
    // same N0, and a mean of 0 would divide by zero, so N0 is given only for a mean above 0.
    winning.meanPerRound = 0.08;
    const SeatPrecision w = seatPrecision(winning, 10);
    ASSERT_TRUE(w.n0);
    EXPECT_NEAR(*w.n0, (28.4 / 0.08) * (28.4 / 0.08), 1e-6);
    EXPECT_EQ(seatPrecisionLines(w)[3], "N0 126,025 rounds");
    winning.meanPerRound = 0;  // no expected win at all
    EXPECT_FALSE(seatPrecision(winning, 10).n0);

    SimResults r;
    // The hands played tie the two files together. One hand of difference is enough to say that
    // the error figures belong to another run.
    r.seats.push_back(SimSeatResults{1, 1012});
    EXPECT_TRUE(detailMatches(d, r));
    r.seats[0].handsPlayed = 1011;
    EXPECT_FALSE(detailMatches(d, r));
}

// Layout 2 adds the risk inputs after each seat's bankroll samples.
TEST(SimDetail, ReadsTheRiskInputsOfLayoutTwo) {
    ScratchFolder dir;
    std::string text = detailText(1012);
    // This relies on find returning the first match, which is the layout number on the first line.
    // If an earlier line ended in ",1", the wrong number would be changed.
    text.replace(text.find(",1\r\n"), 4, ",2\r\n");
    const size_t afterHead = text.find("\r\n", text.find("\"Rounds\"")) + 2;
    // The line belongs between the run figures and the first seat. The seed is 2^64 - 1, the
    // largest there is, which a signed 64-bit number or a double could not hold exactly.
    text.insert(afterHead, "\"Workers\",2,\"Seed\",18446744073709551615\r\n");
    std::vector<std::string> risk = {"\"Round error\",0.031", "\"Flat\",-0.0077,0.0006,1.15",
                                     "\"Trips\",1000,120,7,1000", "\"Counts\",61"};
    // Adding ".5" to the printed count gives every line its own value with the right sign: -30
    // becomes -30.5 and 30 becomes 30.5. The checks on counts[0] and counts[60] thus prove that
    // the lowest count goes to slot 0 and that none is shifted.
    for (int c = kRiskCountLow; c <= kRiskCountHigh; ++c)
        risk.push_back(std::to_string(c) + ",100," + std::to_string(c) + ".5,130.25");
    writeFile(kSimDetailFile, text + crlf(risk));
    SimDetail d;
    ASSERT_FALSE(readSimDetail(kSimDetailFile, seats(1, 0, 0), d));
    const SimSeatDetail& s = d.seats[0];
    ASSERT_TRUE(s.risk);
    EXPECT_EQ(d.workers, 2);
    EXPECT_EQ(*d.seed, 18446744073709551615ull);
    EXPECT_DOUBLE_EQ(*s.risk->meanError, 0.031);
    EXPECT_DOUBLE_EQ(s.risk->flatMean, -0.0077);
    EXPECT_DOUBLE_EQ(*s.risk->flatError, 0.0006);
    EXPECT_EQ(s.risk->trips, 120);
    EXPECT_EQ(s.risk->tripsBroke, 7);
    EXPECT_EQ(s.risk->counts[0], (SimRiskInputs::Count{100, -30.5, 130.25}));
    EXPECT_EQ(s.risk->counts[60], (SimRiskInputs::Count{100, 30.5, 130.25}));

    // The old layout still reads, without the risk inputs.
    writeFile(kSimDetailFile, detailText(1012));
    // The same d is read into again on purpose: the risk inputs of the earlier read must be gone
    // afterwards, not left beside the new seat.
    ASSERT_FALSE(readSimDetail(kSimDetailFile, seats(1, 0, 0), d));
    EXPECT_FALSE(d.seats[0].risk);

    // Damaged risk inputs refuse the file with their line.
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"\"Trips\",1000,120,7", "\"Trips\",1000,120,121"},
             {"\"Counts\",61", "\"Counts\",60"},
             {"-30,100", "-29,100"},
             {"\"Flat\",-0.0077,0.0006,1.15", "\"Flat\",-0.0077,0.0006,-1"}}) {
        // Each damage breaks one rule: more trips broke than were played (121 of 120), a number of
        // counts other than 61, a first count that is not -30, and a negative SD.
        std::string bad = text + crlf(risk);
        bad.replace(bad.find(from), from.size(), to);
        writeFile(kSimDetailFile, bad);
        EXPECT_TRUE(readSimDetail(kSimDetailFile, seats(1, 0, 0), d)) << to;
    }
}

TEST(SimDetail, DamagedFilesAreRefused) {
    ScratchFolder dir;
    const std::string good = detailText(5);
    // Every pair replaces one piece of a good file, so a refusal can only come from that piece.
    // The first sample must lie after round 0, rounds must rise strictly, and the number of
    // samples must match the one announced. A header of layout 2 is refused because the lines that
    // layout adds do not follow.
    const std::pair<std::string, std::string> damages[] = {
        {"\"Value\",-0.0052,0.0031", "\"Value\",-0.0052,-0.5"},
        {"\"Bankroll\",4", "\"Bankroll\",5"},  // a sample short
        {"\"Bankroll\",4", "\"Bankroll\",3"},  // a sample too many
        {"500,985.5", "250,985.5"},            // rounds must rise
        {"250,990", "0,990"},
        {"1000,992", "1000,992,7"},
        {"\"Range\",3,", "\"Range\",4,"},
        {"\"Seat\",1,", "\"Seat\",2,"},
        {"\"Simulation detail\",1", "\"Simulation detail\",2"},
        {"\"Round\",-0.08,28.4", "\"Round\",-0.08,-28.4"},
    };
    for (const auto& [from, to] : damages) {
        std::string text = good;
        text.replace(text.find(from), from.size(), to);
        writeFile(kSimDetailFile, text);
        SimDetail d;
        EXPECT_TRUE(readSimDetail(kSimDetailFile, seats(1, 0, 0), d)) << to;
        EXPECT_TRUE(d.seats.empty()) << to;
    }
    // Seats in play that the file lacks.
    writeFile(kSimDetailFile, good);
    SimDetail d;
    // A file that is good in itself is still refused when it does not cover the seats asked for:
    // it has seat 1 only, and seats 1 and 2 are in play.
    EXPECT_TRUE(readSimDetail(kSimDetailFile, seats(1, 1, 0), d));
}

TEST(SimSession, RefusesBadHandsAndAnEmptyTableBeforeWritingAnything) {
    Shipped s;
    // planRun gives either a plan or a message for the player. std::get throws if the variant
    // holds the other one, so a plan refused by mistake fails the test at this point.
    EXPECT_EQ(std::get<RunPlan>(planRun("100,000", true, s.gs)).hands, 100000);
    EXPECT_TRUE(std::get<RunPlan>(planRun("100,000", true, s.gs)).fast);
    for (const char* bad : {"", "0", "ten", "-100", "3000000000", "1.5"}) {
        const auto plan = planRun(bad, false, s.gs);
        ASSERT_TRUE(std::holds_alternative<std::string>(plan)) << bad;
        EXPECT_NE(std::get<std::string>(plan).find("2,147,483,647"), std::string::npos);
    }
    s.gs.seatType = {0, 0, 0, 0};
    const auto plan = planRun("100,000", false, s.gs);
    ASSERT_TRUE(std::holds_alternative<std::string>(plan));
    EXPECT_NE(std::get<std::string>(plan).find("No seat is in play"), std::string::npos);
}

TEST(SimSession, WritesTheInputsAndDeletesTheLastResults) {
    ScratchFolder dir;
    Shipped s;
    s.gs.settingsPath = (dir.path() / "bj.rul").string();
    // Leftovers of an earlier run. If they stayed, a run that wrote nothing would be taken for a
    // finished one, and the old figures would be read as its results.
    writeFile("simoutput.sim", "old");
    writeFile(kSimDetailFile, "old");
    ASSERT_FALSE(writeRunInputs(s.gs, s.sm));
    EXPECT_EQ(s.gs.settingsPath, (dir.path() / "bj.rul").string());
    EXPECT_FALSE(std::filesystem::exists("bj.rul"));
    EXPECT_FALSE(std::filesystem::exists("simoutput.sim"));
    EXPECT_FALSE(std::filesystem::exists(kSimDetailFile));
    EXPECT_EQ(readFile("sim.rul"), settingsFileText(s.gs, s.sm));
    EXPECT_EQ(readFile("simtable.sim"), strategyFileText(s.sm));
    EXPECT_FALSE(std::filesystem::exists("default.stg"));  // the library reads simtable.sim
    // Beside them the trips' length: the window's default 10 hours of 100.
    EXPECT_EQ(readFile(kSimOptionsFile), simOptionsText(1000));
    // The third argument is the length of a trip in rounds, and without it the call above wrote
    // 1000. The second call also shows that the inputs can be written over those already there.
    ASSERT_FALSE(writeRunInputs(s.gs, s.sm, 2500));
    EXPECT_EQ(readFile(kSimOptionsFile), "\"Simulation options\",1\r\n\"Trip rounds\",2500\r\n");
}

// A run writes only the library's files: the player's strategy file, damaged
// or edited and not yet saved, stays exactly as it is on the disk, and so does
// bj.rul.
TEST(SimSession, ARunLeavesThePlayersSettingsAndStrategyFileAlone) {
    ScratchFolder dir;
    Shipped s;
    s.gs.settingsPath = (dir.path() / "bj.rul").string();
    s.gs.strategyFile = "mine.stg";
    const std::string damaged = "a strategy file with a damaged line\r\n";
    writeFile("mine.stg", damaged);
    writeFile("bj.rul", "the player's settings\r\n");
    // The edit exists only in memory. It must reach simtable.sim, so that the run plays what the
    // editor shows, while mine.stg keeps its old bytes.
    s.sm.playTable[2][10] = "S";  // edited in the editor, never saved
    ASSERT_FALSE(writeRunInputs(s.gs, s.sm));
    EXPECT_EQ(readFile("mine.stg"), damaged);
    EXPECT_EQ(readFile("bj.rul"), "the player's settings\r\n");
    EXPECT_EQ(readFile("simtable.sim"), strategyFileText(s.sm));
    // The names are compared as a complete set, so any further file left behind, a temporary one
    // included, fails the test. A folder is listed in no particular order, and the set sorts it.
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
        names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"bj.rul", "mine.stg", "sim.rul", "simoptions.sim",
                                            "simtable.sim"}));
}

TEST(SimSession, MissingOrDamagedResultsLeaveTheStatisticsAsTheyWere) {
    ScratchFolder dir;
    Shipped s;
    s.gs.seatType = {0, 1, 0, 1};
    TableState t;
    t.handsPlayed[1] = 5;
    // With no file there, the outcome carries a problem for the player and the table keeps its 5
    // hands. The same count is checked again after the cut file, since nothing may be stored in
    // either case.
    RunOutcome out = collectRunResults(s.gs, t);
    ASSERT_TRUE(out.problem);
    EXPECT_NE(out.problem->find("no results"), std::string::npos);
    EXPECT_EQ(t.handsPlayed[1], 5);

    auto lines = seats1And3();
    lines.pop_back();
    writeFile("simoutput.sim", crlf(lines));
    out = collectRunResults(s.gs, t);
    ASSERT_TRUE(out.problem);
    EXPECT_NE(out.problem->find("simoutput.sim, line 56: the file ends early (it needs 56 lines, "
                                "it has 55)"),
              std::string::npos)
        << *out.problem;
    EXPECT_EQ(t.handsPlayed[1], 5);

    writeFile("simoutput.sim", crlf(seats1And3()));
    // The detail file is optional. Seat 1's 100 hands agree with the results, but seat 3 is
    // missing, so the whole file is dropped without a problem being reported, and the results
    // themselves are still stored.
    writeFile(kSimDetailFile, detailText(100));  // seat 3 missing: not used
    out = collectRunResults(s.gs, t);
    EXPECT_FALSE(out.problem);
    EXPECT_FALSE(out.detail);
    EXPECT_EQ(t.handsPlayed[1], 100);
}

TEST(SimProgress, StoresTheCountAndGivesTheBarWidthIn64Bits) {
    // The count is shared by the whole program, so the test clears it before it starts and again
    // at the end, to leave nothing behind for another test.
    resetSimProgress();
    EXPECT_EQ(simProgressDone(), 0);
    EXPECT_EQ(simProgress(1234), 0);
    EXPECT_EQ(simProgressDone(), 1234);
    EXPECT_EQ(progressWidth(0, 100000, 215), 0);
    EXPECT_EQ(progressWidth(50000, 100000, 215), 107);
    EXPECT_EQ(progressWidth(INT32_MAX, INT32_MAX, 215), 215);
    EXPECT_EQ(progressWidth(INT32_MAX - 1, INT32_MAX, 215), 214);
    EXPECT_EQ(progressWidth(5, 0, 215), 0);
    resetSimProgress();
}

TEST(SimSession, AsksBeforeEndingAGameOrReplacingAGamesStatistics) {
    Shipped s;
    FakeTable view;
    Engine engine(s.gs, s.sm, view, view);
    const struct {
        TableMode mode;
        int32_t hands;
        bool asks;
    } cases[] = {
        {kModeIdle, 0, false},           // nothing to lose
        {kModeIdle, 12, true},           // a game ended with Reset: its statistics
        {kModeGame, 0, true},            // a game running, even before a hand
        {kModeGame, 12, true},           //
        {kModeCountingDrill, 0, false},  // a drill holds no statistics
        {kModeSimulator, 12, false},     // the simulator's own last run
    };
    // The mode alone decides while a game is running; the hands matter only when the table is
    // idle. The hands are put on seat 2, so a check that looked at seat 1 alone would miss them.
    for (const auto& c : cases) {
        EngineTestAccess::table(engine).tableMode = c.mode;
        EngineTestAccess::table(engine).handsPlayed[2] = c.hands;
        EXPECT_EQ(simulatorWouldEndAGame(engine), c.asks) << c.mode << " " << c.hands;
    }
    EXPECT_EQ(std::string(kSimulatorTakesTableQuestion),
              "The simulator takes the table: the game ends and its statistics are replaced by "
              "the simulation's. Go on?");
}

TEST(SimSession, TakingTheTableClearsEveryStatistic) {
    Shipped s;
    FakeTable view;
    Engine engine(s.gs, s.sm, view, view);
    // One value is set in each kind of statistic and at different seats, so clearing that skips a
    // table or a seat shows up.
    EngineTestAccess::table(engine).tableMode = kModeGame;
    EngineTestAccess::table(engine).handsPlayed[2] = 9;
    EngineTestAccess::table(engine).countStats[2][3][1] = 40;
    EngineTestAccess::table(engine).netWon[3] = -5;
    EngineTestAccess::table(engine).currentBankroll[1] = 12;
    engine.takeTableForSimulator();
    EXPECT_EQ(EngineTestAccess::table(engine).tableMode, kModeSimulator);
    EXPECT_EQ(EngineTestAccess::table(engine).handsPlayed[2], 0);
    EXPECT_EQ(EngineTestAccess::table(engine).countStats[2][3][1], 0);
    EXPECT_EQ(EngineTestAccess::table(engine).netWon[3], 0);
    // The bankroll goes back to the starting $1,000 and not to 0, unlike the counters and the net
    // win.
    EXPECT_EQ(EngineTestAccess::table(engine).currentBankroll[1], 1000);
}
