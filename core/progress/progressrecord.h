// The practice record: what is kept of the player's practice (judged moves
// and bets in the game, game sessions, counting drill shoes, playing drill
// answers), the figures the progress window shows from it, and its CSV
// export. Only what is stored is defined here; the storage is the Qt side's.
//
// Times are seconds since 1970-01-01 UTC. Where a day or a clock time is
// shown, the caller passes the local time's offset from UTC in seconds.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/engine/recordport.h"

namespace korvo {

// A human move judged in the game. Moves are their codes 'H', 'S', 'D', 'P',
// 'R'.
struct DecisionEntry {
    int64_t time = 0;
    int seat = 0;
    int row = 0;     // the playing table's row 2..39
    int upCard = 0;  // the dealer's up card 2..11
    int runningCount = 0;
    char right = 'H';
    char chosen = 'H';
    bool isRight() const { return right == chosen; }
    bool operator==(const DecisionEntry&) const = default;
};

// A human bet judged in the game, in units.
struct BetEntry {
    int64_t time = 0;
    int seat = 0;
    int runningCount = 0;
    int rightUnits = 0;
    int chosenUnits = 0;
    bool isRight() const { return rightUnits == chosenUnits; }
    bool operator==(const BetEntry&) const = default;
};

// A game from its start to its end.
struct SessionEntry {
    int64_t start = 0;
    int64_t end = 0;
    int rounds = 0;
    int hands = 0;
    double bankrollChange = 0;
    bool operator==(const SessionEntry&) const = default;
};

// A counting drill shoe dealt to its end. With "Check my count" the player
// was asked for the running count at the end (answer, rightCount) and at the
// stops within the shoe; checks and checksRight count every question.
struct ShoeEntry {
    int64_t time = 0;  // when the clock stopped
    int decks = 0;
    int cardsPerHit = 1;
    int cardsDealt = 0;
    int64_t elapsedMs = 0;
    int checks = 0;
    int checksRight = 0;
    std::optional<int> answer;
    std::optional<int> rightCount;
    bool operator==(const ShoeEntry&) const = default;
};

// Where a playing drill's hand came from.
enum class DrillSource { Borderline = 0, WeakHands = 1 };

// A playing drill answer: the player's two cards and the dealer's up card
// (card ids 1..52), the cell they fall in, the right answer and the player's.
struct DrillEntry {
    int64_t time = 0;
    int card1 = 0, card2 = 0, upCardId = 0;
    int row = 0;
    int upCard = 0;  // 2..11
    char right = 'H';
    char given = 'H';
    DrillSource source = DrillSource::Borderline;
    bool isRight() const { return right == given; }
    bool operator==(const DrillEntry&) const = default;
};

// Entries from the engine's judgements.
DecisionEntry decisionEntry(const JudgedMove& move, int64_t time);
BetEntry betEntry(const JudgedBet& bet, int64_t time);

// The record, or the part of it a window looks at, oldest entries first.
struct ProgressRecord {
    std::vector<DecisionEntry> decisions;
    std::vector<BetEntry> bets;
    std::vector<SessionEntry> sessions;
    std::vector<ShoeEntry> shoes;
    std::vector<DrillEntry> drills;
    bool empty() const {
        return decisions.empty() && bets.empty() && sessions.empty() && shoes.empty() &&
               drills.empty();
    }
};

constexpr int64_t kSecondsPerDay = 86400;

// The local day number of a time (days since 1970-01-01 in local time).
int64_t localDay(int64_t time, int utcOffsetSeconds);
// "2024-05-01" for a local day number.
std::string dayText(int64_t day);
// "2024-05-01 14:03:22" in local time.
std::string localTimeText(int64_t time, int utcOffsetSeconds);

// The summary line at the top of the progress window, over the 7 days up to
// `now`: "Last 7 days: 412 hands, 96.4% right; counting: 24 s per deck, 9 of
// 10 counts right". Hands are the human seats' game hands and the playing
// drill's answers; "right" is the share of judged moves and drill answers
// that were right. Parts with nothing behind them are left out.
std::string progressSummary(const ProgressRecord& record, int64_t now);

// Seconds per deck of a shoe (its time over the decks' worth of cards
// dealt); none for a shoe with no cards.
std::optional<double> secondsPerDeck(const ShoeEntry& shoe);

// A point of a chart: x is a time (per shoe) or a local day (per day).
struct ChartPoint {
    int64_t x = 0;
    double y = 0;
    int count = 0;  // the entries behind the point
    bool operator==(const ChartPoint&) const = default;
};

struct ProgressCharts {
    std::vector<ChartPoint> countingSpeed;  // per shoe: seconds per deck
    std::vector<ChartPoint> countAccuracy;  // per checked shoe: % of checks right
    std::vector<ChartPoint> gameAccuracy;   // per day: right moves per 100
    std::vector<ChartPoint> drillAccuracy;  // per day: right answers per 100
    std::vector<ChartPoint> bettingErrors;  // per day: wrong bets per 100 judged
};
ProgressCharts progressCharts(const ProgressRecord& record, int utcOffsetSeconds);

// The export: one CSV text per kind of record, a header line and one line
// per entry, lines ending in CR LF, times in local time.
struct CsvFile {
    std::string name;  // what the file holds: "decisions", "bets", "sessions", ...
    std::string text;
};
std::vector<CsvFile> progressCsv(const ProgressRecord& record, int utcOffsetSeconds);

}  // namespace korvo
