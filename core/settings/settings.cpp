/*
 * Loads, checks and saves the settings file of 50 lines and, with it, the strategy file it names.
 * settingsFileText and readAll are two halves of one format and must agree in the order of lines
 * and items. Reading works on copies that replace the caller's records when every line has passed,
 * and loadSettings falls back to standard settings and the shipped strategy so that the program
 * can start. Saving checks both files' contents before it writes either one.
 */
#include "core/settings/settings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

namespace korvo {

const char* const kRulesHeader = "=============== basic rules ============================";
const char* const kCountHeader = "=============== count strategy values ============";
const char* const kBetHeader = "=============== bet strategy values ==============";

// 24 lines of rules and options, 13 of counts and 13 of bets. A line added to the writer or the
// reader changes this number too.
constexpr int kSettingsLines = 50;

void designDefaults(GameSettings& gs, StrategyModel& sm) {
    // The path says where the settings are saved, so it must outlive the reset of the record
    // around it.
    const std::string path = gs.settingsPath;
    gs = GameSettings{};
    gs.settingsPath = path;
    gs.splitMultiple = 1;
    gs.dealerHitsSoft17 = 1;
    gs.insuranceOffered = 1;
    gs.riffleSize = 20;
    gs.shuffleLoops = 4;
    gs.washEvery = 4;
    // Seats are numbered from 1, here and in the loops below; index 0 of the seat arrays is not
    // used.
    for (int p = 1; p <= kSeats; ++p) {
        gs.bankroll[p] = 1000;
        gs.betUnit[p] = 25;
    }
    gs.seatType[1] = kSeatHuman;
    // The playing and deviation tables belong to the strategy file, not to the settings, so they
    // are carried over while the counts and bets are reset.
    StrategyModel fresh;
    fresh.playTable = sm.playTable;
    fresh.deviationTable = sm.deviationTable;
    for (int p = 1; p <= kSeats; ++p)
        for (int i = 1; i <= kBetRows; ++i) fresh.betUnits[i][p] = 1;
    sm = std::move(fresh);
}

// Copies just the rules that HouseRules has room for; others, such as splitting and insurance,
// have to be read from the settings themselves.
HouseRules houseRules(const GameSettings& gs) {
    HouseRules r;
    r.dealerHitsSoft17 = gs.dealerHitsSoft17;
    r.doubleAfterSplit = gs.doubleAfterSplit;
    r.surrenderOffered = gs.surrenderOffered;
    r.doubling = gs.doubling;
    return r;
}

bool doublingRuleAllows(const GameSettings& gs, int row) {
    // A pair of fives not split is a hard 10, so it is judged by that row: under TenEleven it may
    // be doubled, while hard 9 may not.
    const int rule = row == pairRow(5) ? hardRow(10) : row;
    return (gs.doubling != Doubling::NineToEleven || rule <= 11) &&
           (gs.doubling != Doubling::TenEleven || rule == 10 || rule == 11);
}

// ---- Writing ---------------------------------------------------------------

std::string settingsFileText(const GameSettings& gs, const StrategyModel& sm) {
    ItemWriter w;
    // Writes one line with an item per seat. `put` is passed in so that whole numbers, singles and
    // strings share the loop.
    auto seats = [&](const auto& arr, auto put) {
        for (int p = 1; p <= kSeats; ++p) put(arr[p]);
        w.endLine();
    };
    auto num = [&](long long v) { w.num(v); };
    auto single = [&](float v) { w.single(v); };
    auto str = [&](const std::string& s) { w.str(s); };

    w.str(kRulesHeader).endLine();
    w.num(gs.decks).endLine();
    w.str(gs.penetration).endLine();
    w.num(gs.shuffleType).num(gs.riffleSize).num(gs.shuffleLoops).num(gs.washEvery).endLine();
    // The one rule is spread over three flags of which at most one is 1: TenEleven is written as
    // 0, 0, 1.
    w.num(gs.doubling == Doubling::AnyTwo)
        .num(gs.doubling == Doubling::NineToEleven)
        .num(gs.doubling == Doubling::TenEleven)
        .endLine();
    w.num(gs.splitOnce).num(gs.splitMultiple).endLine();
    w.num(gs.doubleAfterSplit).endLine();
    w.num(gs.dealerHitsSoft17).endLine();
    w.num(gs.insuranceOffered).endLine();
    w.num(gs.surrenderOffered).endLine();
    seats(gs.seatType, num);
    seats(gs.countBet, num);
    seats(gs.customPlay, num);
    seats(gs.bankroll, single);
    seats(gs.betUnit, num);
    for (const bool v : {gs.casinoSounds, gs.actionSounds, gs.peekDevice, gs.recordErrors,
                         gs.bettingTutor, gs.playingTutor, gs.handsDown})
        w.num(v).endLine();
    w.single(gs.delayShuffle)
        .single(gs.delayDeal)
        .single(gs.delayPlay)
        .single(gs.delayCollect)
        .endLine();
    w.str(gs.strategyFile).endLine();
    w.str(kCountHeader).endLine();
    seats(sm.countName, str);
    seats(sm.initialRunningCount, num);
    for (int c = 2; c <= 11; ++c) seats(sm.countValue[c], num);
    w.str(kBetHeader).endLine();
    seats(sm.betName, str);
    // Two items per seat on one line, the flag and its count side by side, not all flags first.
    // The bet rows below are laid out the same way, as limit and units.
    for (int p = 1; p <= kSeats; ++p) w.num(sm.insureByCount[p]).num(sm.insureAtCount[p]);
    w.endLine();
    for (int i = 1; i <= kBetRows; ++i) {
        for (int p = 1; p <= kSeats; ++p) w.num(sm.betCountLimit[i][p]).num(sm.betUnits[i][p]);
        w.endLine();
    }
    return w.text();
}

// Looks at the texts before anything is written and returns the reason for the first that cannot
// be stored, or nothing when they all can. It takes in the strings that settingsFileText writes,
// other than the fixed headers, so a new text item needs a check here as well.
std::optional<std::string> settingsNotStorable(const GameSettings& gs, const StrategyModel& sm) {
    const char* const why =
        " holds a double quote or a control character, which the file cannot store";
    for (int p = 1; p <= kSeats; ++p) {
        if (!storableText(sm.countName[p]))
            return "the counting strategy name of seat " + std::to_string(p) + why;
        if (!storableText(sm.betName[p]))
            return "the betting strategy name of seat " + std::to_string(p) + why;
    }
    if (!storableText(gs.penetration) || !storableText(gs.strategyFile))
        return std::string("a text setting") + why;
    return std::nullopt;
}

std::optional<FileError> writeSettingsFile(const std::string& path, const GameSettings& gs,
                                           const StrategyModel& sm) {
    // Must come before the write, so that a refused text leaves the existing file as it was.
    if (auto why = settingsNotStorable(gs, sm)) return FileError{printableName(path), 0, *why};
    return writeFileAtomically(path, settingsFileText(gs, sm));
}

// ---- Reading ---------------------------------------------------------------

namespace {

// Reads the first two characters as a number and ignores the rest: "75%" is 75 and passes, "7%"
// fails on its second character. The casts are needed because isdigit is undefined for negative
// char values.
bool validPenetration(const std::string& pen) {
    if (pen.size() < 2 || !std::isdigit(static_cast<unsigned char>(pen[0])) ||
        !std::isdigit(static_cast<unsigned char>(pen[1])))
        return false;
    const int v = (pen[0] - '0') * 10 + (pen[1] - '0');
    return v >= 50 && v <= 80;
}

// Reads into a wider number first so that anything but 0 or 1 is refused. On failure `out` keeps
// its value.
bool flag(ItemReader& in, bool& out, const char* name) {
    int16_t v = 0;
    if (!in.whole(v, name, 0, 1)) return false;
    out = v != 0;
    return true;
}

// A shuffle number: refused above `hi`; below `lo` it is read as `lo`, the
// value the shuffle uses for it.
bool shuffleNumber(ItemReader& in, int32_t& out, const char* name, int32_t lo, int32_t hi) {
    long long v = 0;
    // The full 32-bit range is let through here so that a low number reaches the rule below and is
    // not refused. With lo 2 and hi 10, -5 is read as 2 and 11 is an error.
    if (!in.whole(v, name, std::numeric_limits<int32_t>::min(),
                  std::numeric_limits<int32_t>::max()))
        return false;
    if (v > hi)
        return in.fail(std::string(name) + " is " + std::to_string(v) + ", outside " +
                       std::to_string(lo) + ".." + std::to_string(hi));
    out = static_cast<int32_t>(std::max<long long>(v, lo));
    return true;
}

// Lines 1 to 50, in order.
bool readAll(ItemReader& in, GameSettings& gs, StrategyModel& sm) {
    constexpr int16_t kMax16 = std::numeric_limits<int16_t>::max();
    // Moves to the next line, asking for one item per seat, then reads the seats in order. `each`
    // reads a single item, so it must not move to another line itself.
    auto seats = [&](auto each) {
        if (!in.line(kSeats)) return false;
        for (int p = 1; p <= kSeats; ++p)
            if (!each(p)) return false;
        return true;
    };
    if (!in.line(1)) return false;  // the header, whatever it says
    if (!in.line(1) || !in.whole(gs.decks, "The number of decks", 1, 8)) return false;
    if (!in.line(1) || !in.text(gs.penetration)) return false;
    if (!validPenetration(gs.penetration))
        return in.fail("the penetration \"" + gs.penetration + "\" is not between 50% and 80%");
    if (!in.line(4) || !in.whole(gs.shuffleType, "The shuffle type", 0, 1) ||
        !shuffleNumber(in, gs.riffleSize, "The riffle size", kRiffleSizeMin, kRiffleSizeMax) ||
        !shuffleNumber(in, gs.shuffleLoops, "The shuffle loops", kShuffleLoopsMin,
                       kShuffleLoopsMax) ||
        !in.whole(gs.washEvery, "The wash interval", kWashEveryMin, kWashEveryMax))
        return false;
    // The rules dialog stores exactly one doubling flag; a file with another
    // mix plays as the dialog shows it: the first flag set, else any two.
    bool anyTwo = false, nineToEleven = false, tenEleven = false;
    if (!in.line(3) || !flag(in, anyTwo, "A doubling rule") ||
        !flag(in, nineToEleven, "A doubling rule") || !flag(in, tenEleven, "A doubling rule"))
        return false;
    // Earlier flags win, so 0, 1, 1 is NineToEleven, and 0, 0, 0 ends as AnyTwo.
    gs.doubling = anyTwo         ? Doubling::AnyTwo
                  : nineToEleven ? Doubling::NineToEleven
                  : tenEleven    ? Doubling::TenEleven
                                 : Doubling::AnyTwo;
    if (!in.line(2) || !flag(in, gs.splitOnce, "A splitting rule") ||
        !flag(in, gs.splitMultiple, "A splitting rule"))
        return false;
    if (!in.line(1) || !flag(in, gs.doubleAfterSplit, "Double after split")) return false;
    if (!in.line(1) || !flag(in, gs.dealerHitsSoft17, "Dealer hits soft 17")) return false;
    if (!in.line(1) || !flag(in, gs.insuranceOffered, "Insurance")) return false;
    if (!in.line(1) || !flag(in, gs.surrenderOffered, "Surrender")) return false;
    // Lines 11 to 15: the seats.
    if (!seats([&](int p) { return in.whole(gs.seatType[p], "A seat type", 0, 2); })) return false;
    if (!seats([&](int p) { return flag(in, gs.countBet[p], "A betting method"); })) return false;
    if (!seats([&](int p) { return flag(in, gs.customPlay[p], "A playing method"); })) return false;
    if (!seats([&](int p) { return in.single(gs.bankroll[p], "A bankroll"); })) return false;
    if (!seats([&](int p) { return in.whole(gs.betUnit[p], "A bet unit", 1, kMax16); }))
        return false;
    // Lines 16 to 22: the options.
    const std::pair<bool*, const char*> options[] = {
        {&gs.casinoSounds, "Casino sounds"}, {&gs.actionSounds, "Action sounds"},
        {&gs.peekDevice, "Peek device"},     {&gs.recordErrors, "Record errors"},
        {&gs.bettingTutor, "Betting tutor"}, {&gs.playingTutor, "Playing tutor"},
        {&gs.handsDown, "Hands down"}};
    for (const auto& [field, name] : options)
        if (!in.line(1) || !flag(in, *field, name)) return false;
    if (!in.line(4) || !in.single(gs.delayShuffle, "A delay", true) ||
        !in.single(gs.delayDeal, "A delay", true) || !in.single(gs.delayPlay, "A delay", true) ||
        !in.single(gs.delayCollect, "A delay", true))
        return false;
    // Just the text is taken here. Whether it is a usable file name is settled in readSettings,
    // where a bad one costs a warning and not the whole file.
    if (!in.line(1) || !in.text(gs.strategyFile)) return false;  // line 24
    // Lines 25 to 37: the counts.
    if (!in.line(1)) return false;
    if (!seats([&](int p) { return in.text(sm.countName[p]); })) return false;
    if (!seats(
            [&](int p) { return in.whole(sm.initialRunningCount[p], "An initial running count"); }))
        return false;
    // The first index is the card's value, 2 to 11 with the ace as 11, so these are ten lines of
    // one number per seat.
    for (int c = 2; c <= 11; ++c)
        if (!seats([&](int p) { return in.whole(sm.countValue[c][p], "A count value"); }))
            return false;
    // Lines 38 to 50: the bets.
    if (!in.line(1)) return false;
    if (!seats([&](int p) { return in.text(sm.betName[p]); })) return false;
    // The same pairs as the writer makes: flag and count per seat, hence twice the seats.
    if (!in.line(2 * kSeats)) return false;
    for (int p = 1; p <= kSeats; ++p)
        if (!flag(in, sm.insureByCount[p], "An insurance strategy") ||
            !in.whole(sm.insureAtCount[p], "An insurance count"))
            return false;
    for (int i = 1; i <= kBetRows; ++i) {
        if (!in.line(2 * kSeats)) return false;
        for (int p = 1; p <= kSeats; ++p)
            if (!in.whole(sm.betCountLimit[i][p], "A bet count limit") ||
                !in.whole(sm.betUnits[i][p], "A number of bet units", 1, kMax16))
                return false;
    }
    return in.end();
}

}  // namespace

std::optional<FileError> readSettings(ItemReader& in, GameSettings& gs, StrategyModel& sm,
                                      std::string* warning) {
    // A file that could not be opened shows up here, since readSettingsFile does not check after
    // open().
    if (in.error()) return in.error();
    in.expectLines(kSettingsLines);
    GameSettings g = gs;
    StrategyModel s = sm;
    if (!readAll(in, g, s)) return in.error();
    // A path in place of a plain name would reach outside the program folder once it is joined to
    // it, so the default name replaces it. `warning` may be null.
    if (!isBareStrategyName(g.strategyFile)) {
        if (warning)
            *warning = in.fileName() + ", line 24: the strategy file \"" +
                       printableName(g.strategyFile) +
                       "\" is not a plain .stg file name; \"default.stg\" is used instead.";
        g.strategyFile = kDefaultStrategyFile;
    }
    // Neither field is stored in the file, so both keep the caller's values.
    g.settingsPath = gs.settingsPath;
    g.displayCount = gs.displayCount;
    gs = std::move(g);
    sm = std::move(s);
    return std::nullopt;
}

std::optional<FileError> readSettingsFile(const std::string& path, GameSettings& gs,
                                          StrategyModel& sm, std::string* warning) {
    ItemReader in;
    in.open(path);
    return readSettings(in, gs, sm, warning);
}

namespace {

// A file of the program folder (the current folder) by its full path, so
// every message names it whole.
std::string inProgramFolder(const std::string& name) {
    std::error_code ec;
    // The error_code form does not throw. If the current folder cannot be found, the bare name is
    // used, which still refers to the same folder.
    const auto here = std::filesystem::current_path(ec);
    return ec ? name : (here / name).string();
}

}  // namespace

// Settings come first because they name the strategy file. Problems and warnings are gathered in
// the report and do not stop the start, so on return both records can be used.
LoadReport loadSettings(GameSettings& gs, StrategyModel& sm, const std::string& fallbackStrategy) {
    LoadReport report;
    // Set before reading: both readSettings and designDefaults carry this path over, so a later
    // save knows its file even after a failed load.
    gs.settingsPath = inProgramFolder(kSettingsFile);
    std::string warning;
    if (auto err = readSettingsFile(gs.settingsPath, gs, sm, &warning)) {
        designDefaults(gs, sm);
        report.problems.push_back(
            err->message() +
            ". The program starts with its standard settings; the file is left "
            "as it is until you save the settings.");
    } else if (!warning.empty()) {
        report.warnings.push_back(warning);
    }
    gs.displayCount = 1;

    // The name is either one that passed the check in readSettings or the standard one.
    auto result = readStrategyFile(inProgramFolder(gs.strategyFile), sm);
    if (!result.ok()) {
        std::string msg =
            result.error->message() + ". The basic strategy that comes with the program is used";
        // The fallback is opened by the path the caller gave, not looked up in the program folder.
        // Its failure adds to the same message, so the user gets one problem and not two.
        auto shipped = readStrategyFile(fallbackStrategy, sm);
        if (!shipped.ok()) {
            msg += ", but it cannot be read either (" + shipped.error->message() + ")";
            // The last resort is to hit in each cell with no deviations, so that the table still
            // holds a move wherever the game looks.
            for (int r = kFirstRow; r <= kLastRow; ++r)
                for (int c = kFirstCol; c <= kLastCol; ++c) {
                    sm.playTable[c][r] = "H";
                    sm.deviationTable[c][r].clear();
                }
        }
        report.problems.push_back(msg + ".");
    } else if (!result.warning.empty()) {
        report.warnings.push_back(result.warning);
    }
    return report;
}

std::optional<FileError> saveSettings(const GameSettings& gs, const StrategyModel& sm) {
    // The full path is built before the name is checked because the error message shows it.
    const std::string strategyPath = inProgramFolder(gs.strategyFile);
    if (!isBareStrategyName(gs.strategyFile))
        return FileError{printableName(strategyPath), 0,
                         "is not a plain .stg file name in the program folder; nothing was saved"};
    // Repeated here because this save goes past writeSettingsFile and its own check. Both contents
    // are tested before the first write, so a bad strategy text also keeps the settings from being
    // saved.
    if (auto why = settingsNotStorable(gs, sm))
        return FileError{printableName(gs.settingsPath), 0, *why};
    if (auto why = strategyNotStorable(sm)) return FileError{printableName(strategyPath), 0, *why};
    // Both files or neither: the tables belong to the settings that name them.
    // The strategy file is put in place first and bj.rul last, so a save cut
    // short between the two leaves bj.rul naming a whole file: a new strategy
    // file the old settings do not name yet is harmless.
    return writeFilesAtomically(
        {{strategyPath, strategyFileText(sm)}, {gs.settingsPath, settingsFileText(gs, sm)}});
}

}  // namespace korvo
