/*
 * Turns judged moves and bets into stored entries, and works out from a record the summary line,
 * the chart points and the CSV texts. Nothing here keeps state between calls: the functions read
 * the record they are given and return new values. Local days and clock times rest on floorDiv
 * over seconds shifted by the caller's offset, and dates on civilFromDays, so a chart's day and
 * the date in the export agree. Figures with decimals go through std::to_chars, which ignores the
 * locale, so a decimal comma cannot slip into the text.
 */
#include "core/progress/progressrecord.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <map>

namespace korvo {

// The casts store the engine's moves as single characters, so isRight() is a plain comparison of
// two codes. They rely on the engine's move values being those codes.
DecisionEntry decisionEntry(const JudgedMove& move, int64_t time) {
    DecisionEntry e;
    e.time = time;
    e.seat = move.seat;
    e.row = move.row;
    e.upCard = move.upCard;
    e.runningCount = move.runningCount;
    e.right = static_cast<char>(move.right);
    e.chosen = static_cast<char>(move.chosen);
    return e;
}

BetEntry betEntry(const JudgedBet& bet, int64_t time) {
    return {time, bet.seat, bet.runningCount, bet.rightUnits, bet.chosenUnits};
}

namespace {
// Division rounding down, where C++ rounds toward zero. One second before 1970 shows the
// difference: -1 / 86400 is 0, but the day must be -1, so 1 is taken off when there is a remainder
// and the signs differ. b must not be 0.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

struct Civil {
    int64_t year;
    int month, day;
};
// The proleptic Gregorian date of a day number (days since 1970-01-01).
Civil civilFromDays(int64_t z) {
    // Moves day 0 to 1 March of year 0, so that a leap day is the last day of its counted year and
    // month lengths follow one pattern. Day 0 becomes 719468: era 4, doe 135080, yoe 369, doy 306,
    // mp 10, which gives 1 January 1970.
    z += 719468;
    const int64_t era = floorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes the leap days out before dividing by 365. The last term matters on just the final day
    // of an era: for doe 146096 the sum is 145999, giving year 399 and not 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months are counted from March, five of them to 153 days, so mp 0 is March and mp 11 is
    // February.
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February close the counted year but belong to the next calendar year, hence the
    // 1 added.
    return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

// A ratio written with one decimal, a period always: 96.4.
std::string oneDecimal(double v) {
    char buf[32];
    // The value is rounded before it is printed, with ties to even in the default rounding mode:
    // 0.25 gives 0.2. to_chars writes no terminating zero, so the string ends at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, std::nearbyint(v * 10) / 10,
                                 std::chars_format::fixed, 1);
    return std::string(buf, r.ptr);
}

std::string wholeNumber(double v) {
    return std::to_string(static_cast<long long>(std::nearbyint(v)));
}
}  // namespace

// The offset is added before dividing, so the day changes at local midnight: 84600 (23:30 UTC)
// with an offset of 3600 is 88200, which is day 1.
int64_t localDay(int64_t time, int utcOffsetSeconds) {
    return floorDiv(time + utcOffsetSeconds, kSecondsPerDay);
}

std::string dayText(int64_t day) {
    const Civil c = civilFromDays(day);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%04lld-%02d-%02d", static_cast<long long>(c.year), c.month,
                  c.day);
    return buf;
}

std::string localTimeText(int64_t time, int utcOffsetSeconds) {
    const int64_t local = time + utcOffsetSeconds;
    const int64_t day = floorDiv(local, kSecondsPerDay);
    // Because the day was rounded down, s lies in 0..86399 for times before 1970 too: local -1 is
    // day -1 with s 86399, shown as 1969-12-31 23:59:59.
    const int64_t s = local - day * kSecondsPerDay;
    char buf[24];
    std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return dayText(day) + buf;
}

std::optional<double> secondsPerDeck(const ShoeEntry& shoe) {
    // Without cards there would be a division by zero, and a negative time has no meaning as a
    // speed. Callers must handle the empty result.
    if (shoe.cardsDealt <= 0 || shoe.elapsedMs < 0) return std::nullopt;
    // 104 cards in 48000 ms are 48 seconds over 2 decks, so 24.
    return static_cast<double>(shoe.elapsedMs) / 1000.0 / (shoe.cardsDealt / 52.0);
}

std::string progressSummary(const ProgressRecord& r, int64_t now) {
    const int64_t since = now - 7 * kSecondsPerDay;
    // A sliding window of 7 times 24 hours, not calendar days. An entry exactly 7 days old is out,
    // one at `now` is in, and one later than `now` is left out.
    auto recent = [&](int64_t time) { return time > since && time <= now; };

    int64_t hands = 0, judged = 0, right = 0;
    // A session counts by its end, with its full number of hands even if it began before the
    // window.
    for (const SessionEntry& s : r.sessions)
        if (recent(s.end)) hands += s.hands;
    for (const DrillEntry& d : r.drills)
        if (recent(d.time)) {
            // A drill answer is both a hand and a judgement. A game decision below adds a
            // judgement alone, since its hand is already in the session's count.
            ++hands;
            ++judged;
            right += d.isRight() ? 1 : 0;
        }
    for (const DecisionEntry& d : r.decisions)
        if (recent(d.time)) {
            ++judged;
            right += d.isRight() ? 1 : 0;
        }

    int64_t shoes = 0, checks = 0, checksRight = 0, cards = 0, ms = 0;
    for (const ShoeEntry& s : r.shoes)
        if (recent(s.time)) {
            ++shoes;
            checks += s.checks;
            checksRight += s.checksRight;
            // The same condition as in secondsPerDeck. A shoe that fails it still counts as a shoe
            // and keeps its checks, but stays out of the speed.
            if (s.cardsDealt > 0 && s.elapsedMs >= 0) {
                cards += s.cardsDealt;
                ms += s.elapsedMs;
            }
        }

    std::string text = "Last 7 days: ";
    if (hands == 0 && judged == 0 && shoes == 0) return text + "nothing practised";
    text += std::to_string(hands) + (hands == 1 ? " hand" : " hands");
    if (judged > 0) text += ", " + oneDecimal(100.0 * right / judged) + "% right";
    if (shoes > 0) {
        text += "; counting: ";
        std::string parts;
        // The speed comes from the summed time and cards, so long shoes weigh more: 52 cards in 20
        // s and 156 in 100 s give 120 / 4 = 30, not the mean of the two speeds.
        if (cards > 0) parts = wholeNumber(ms / 1000.0 / (cards / 52.0)) + " s per deck";
        if (checks > 0)
            parts += (parts.empty() ? "" : ", ") + std::to_string(checksRight) + " of " +
                     std::to_string(checks) + (checks == 1 ? " count right" : " counts right");
        // The number of shoes stands in when there is neither a speed nor a check to show, so
        // "counting: " is not left without text.
        text += parts.empty() ? std::to_string(shoes) + (shoes == 1 ? " shoe" : " shoes") : parts;
    }
    return text;
}

ProgressCharts progressCharts(const ProgressRecord& r, int utcOffsetSeconds) {
    ProgressCharts c;
    for (const ShoeEntry& s : r.shoes) {
        // The two series are filled independently: a shoe can give a point to both, to one or to
        // neither. The accuracy point carries the number of checks as its count, the speed point
        // 1.
        if (const auto spd = secondsPerDeck(s)) c.countingSpeed.push_back({s.time, *spd, 1});
        if (s.checks > 0)
            c.countAccuracy.push_back({s.time, 100.0 * s.checksRight / s.checks, s.checks});
    }
    // Right (or wrong, for bets) per 100 by local day.
    struct Tally {
        int n = 0, hits = 0;
    };
    // A map runs through its keys in rising order, so the points come out by day whatever the
    // order of the entries. Days without entries get no point.
    auto perDay = [&](const std::map<int64_t, Tally>& days) {
        std::vector<ChartPoint> points;
        for (const auto& [day, t] : days)
            if (t.n > 0) points.push_back({day, 100.0 * t.hits / t.n, t.n});
        return points;
    };
    std::map<int64_t, Tally> game, drill, bets;
    for (const DecisionEntry& d : r.decisions) {
        Tally& t = game[localDay(d.time, utcOffsetSeconds)];
        ++t.n;
        t.hits += d.isRight() ? 1 : 0;
    }
    for (const DrillEntry& d : r.drills) {
        Tally& t = drill[localDay(d.time, utcOffsetSeconds)];
        ++t.n;
        t.hits += d.isRight() ? 1 : 0;
    }
    for (const BetEntry& b : r.bets) {
        Tally& t = bets[localDay(b.time, utcOffsetSeconds)];
        ++t.n;
        // Inverted against the two loops above: a hit here is a wrong bet, because this chart
        // shows errors.
        t.hits += b.isRight() ? 0 : 1;
    }
    c.gameAccuracy = perDay(game);
    c.drillAccuracy = perDay(drill);
    c.bettingErrors = perDay(bets);
    return c;
}

namespace {
// A code outside 'A'..'Z', such as 0, becomes an empty field and not a stray character in the
// file.
std::string moveText(char m) {
    return m >= 'A' && m <= 'Z' ? std::string(1, m) : std::string();
}
std::string optionalNumber(const std::optional<int>& v) {
    return v ? std::to_string(*v) : std::string();
}
std::string money(double v) {
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 2);
    return std::string(buf, r.ptr);
}
// Ids run through the 13 ranks of one suit before the next suit starts: id 23 has (23 - 1) % 13 =
// 9 and (23 - 1) / 13 = 1, so it is "10D".
std::string cardText(int id) {
    if (id < 1 || id > 52) return {};
    static const char* ranks[] = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
    static const char suits[] = {'C', 'D', 'H', 'S'};
    return std::string(ranks[(id - 1) % 13]) + suits[(id - 1) / 13];
}

// Builds one table as text. first_ tells whether the next field opens a line, so commas fall
// between fields and none ends a line. endLine() must close each row, and take() moves the text
// out, so it comes last.
class Csv {
public:
    explicit Csv(std::initializer_list<const char*> header) {
        for (const char* h : header) field(h);
        endLine();
    }
    // Every field here is a number, a date or a short code without commas,
    // quotes or line breaks, so none needs quoting.
    Csv& field(const std::string& f) {
        if (!first_) text_ += ',';
        text_ += f;
        first_ = false;
        return *this;
    }
    void endLine() {
        text_ += "\r\n";
        first_ = true;
    }
    std::string take() { return std::move(text_); }

private:
    std::string text_;
    bool first_ = true;
};
}  // namespace

// Each block writes its fields in the order of its header, and nothing checks that they match: a
// new column needs both changed. An empty record still yields the five files, holding their header
// lines.
std::vector<CsvFile> progressCsv(const ProgressRecord& r, int off) {
    using std::to_string;
    std::vector<CsvFile> files;
    {
        Csv csv({"time", "seat", "row", "dealer", "running count", "right move", "chosen move"});
        for (const DecisionEntry& d : r.decisions) {
            csv.field(localTimeText(d.time, off)).field(to_string(d.seat)).field(rowLabel(d.row));
            csv.field(columnLabel(d.upCard)).field(to_string(d.runningCount));
            csv.field(moveText(d.right)).field(moveText(d.chosen)).endLine();
        }
        files.push_back({"decisions", csv.take()});
    }
    {
        Csv csv({"time", "seat", "running count", "right units", "chosen units"});
        for (const BetEntry& b : r.bets) {
            csv.field(localTimeText(b.time, off)).field(to_string(b.seat));
            csv.field(to_string(b.runningCount)).field(to_string(b.rightUnits));
            csv.field(to_string(b.chosenUnits)).endLine();
        }
        files.push_back({"bets", csv.take()});
    }
    {
        Csv csv({"start", "end", "rounds", "hands", "bankroll change"});
        for (const SessionEntry& s : r.sessions) {
            csv.field(localTimeText(s.start, off)).field(localTimeText(s.end, off));
            csv.field(to_string(s.rounds)).field(to_string(s.hands));
            csv.field(money(s.bankrollChange)).endLine();
        }
        files.push_back({"sessions", csv.take()});
    }
    {
        Csv csv({"time", "decks", "cards per hit", "cards dealt", "seconds", "checks",
                 "checks right", "count given", "right count"});
        for (const ShoeEntry& s : r.shoes) {
            csv.field(localTimeText(s.time, off)).field(to_string(s.decks));
            csv.field(to_string(s.cardsPerHit)).field(to_string(s.cardsDealt));
            char buf[32];
            const auto res = std::to_chars(buf, buf + sizeof buf, s.elapsedMs / 1000.0,
                                           std::chars_format::fixed, 2);
            csv.field(std::string(buf, res.ptr)).field(to_string(s.checks));
            csv.field(to_string(s.checksRight)).field(optionalNumber(s.answer));
            csv.field(optionalNumber(s.rightCount)).endLine();
        }
        files.push_back({"counting", csv.take()});
    }
    {
        Csv csv({"time", "source", "card 1", "card 2", "dealer card", "row", "dealer",
                 "right answer", "answer"});
        for (const DrillEntry& d : r.drills) {
            csv.field(localTimeText(d.time, off));
            csv.field(d.source == DrillSource::WeakHands ? "weak hands" : "borderline");
            csv.field(cardText(d.card1)).field(cardText(d.card2)).field(cardText(d.upCardId));
            csv.field(rowLabel(d.row)).field(columnLabel(d.upCard));
            csv.field(moveText(d.right)).field(moveText(d.given)).endLine();
        }
        files.push_back({"playingdrill", csv.take()});
    }
    return files;
}

}  // namespace korvo
