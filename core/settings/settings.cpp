#include "settings/settings.h"

#include <cmath>
#include <filesystem>
#include <limits>

namespace korvo {

const char* const kRulesHeader = "=============== basic rules ============================";
const char* const kCountHeader = "=============== count strategy values ============";
const char* const kBetHeader = "=============== bet strategy values ==============";

constexpr int kSettingsLines = 50;

void designDefaults(GameSettings& gs, StrategyModel& sm) {
    const std::string path = gs.settingsPath;
    gs = GameSettings{};
    gs.settingsPath = path;
    gs.splitMultiple = 1;
    gs.dealerHitsSoft17 = 1;
    gs.insuranceOffered = 1;
    gs.riffleSize = 20;
    gs.shuffleLoops = 4;
    gs.washEvery = 4;
    for (int p = 1; p <= kSeats; ++p) {
        gs.bankroll[p] = 1000;
        gs.betUnit[p] = 25;
    }
    gs.seatType[1] = kSeatHuman;
    StrategyModel fresh;
    fresh.playTable = sm.playTable;
    fresh.deviationTable = sm.deviationTable;
    for (int p = 1; p <= kSeats; ++p)
        for (int i = 1; i <= kBetRows; ++i) fresh.betUnits[i][p] = 1;
    sm = std::move(fresh);
}

bool isBareStrategyName(const std::string& name) {
    if (name.size() <= 4 || name.find_first_of("/\\\"") != std::string::npos) return false;
    if (name == "." || name == ".." || name.rfind("..", 0) == 0) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".stg";
}

// ---- Writing ---------------------------------------------------------------

std::string settingsFileText(const GameSettings& gs, const StrategyModel& sm) {
    ItemWriter w;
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
    w.num(gs.doubleAnyTwo).num(gs.doubleNineToEleven).num(gs.doubleTenEleven).endLine();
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
    for (int16_t v : {gs.casinoSounds, gs.actionSounds, gs.peekDevice, gs.recordErrors,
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
    for (int p = 1; p <= kSeats; ++p) w.num(sm.insureByCount[p]).num(sm.insureAtCount[p]);
    w.endLine();
    for (int i = 1; i <= kBetRows; ++i) {
        for (int p = 1; p <= kSeats; ++p) w.num(sm.betCountLimit[i][p]).num(sm.betUnits[i][p]);
        w.endLine();
    }
    return w.text();
}

std::optional<FileError> writeSettingsFile(const std::string& path, const GameSettings& gs,
                                           const StrategyModel& sm) {
    auto refuse = [&](const std::string& what) { return FileError{path, 0, what}; };
    for (int p = 1; p <= kSeats; ++p) {
        if (sm.countName[p].find('"') != std::string::npos)
            return refuse("the counting strategy name of seat " + std::to_string(p) +
                          " holds a double quote, which the file cannot store");
        if (sm.betName[p].find('"') != std::string::npos)
            return refuse("the betting strategy name of seat " + std::to_string(p) +
                          " holds a double quote, which the file cannot store");
    }
    if (gs.penetration.find('"') != std::string::npos ||
        gs.strategyFile.find('"') != std::string::npos)
        return refuse("a text setting holds a double quote, which the file cannot store");
    return writeFileAtomically(path, settingsFileText(gs, sm));
}

// ---- Reading ---------------------------------------------------------------

namespace {

// Reads the items of one line into fields, checking types and ranges.
class LineReader {
public:
    LineReader(const std::string& file, const std::vector<std::string>& lines)
        : file_(file), lines_(lines) {}

    // Starts line `n` (1-based) and expects `count` items.
    bool line(int n, size_t count) {
        line_ = n;
        pos_ = 0;
        if (static_cast<size_t>(n) > lines_.size())
            return fail("the file ends early (it needs 50 lines, it has " +
                        std::to_string(lines_.size()) + ")");
        std::string what;
        if (!splitItems(lines_[n - 1], items_, what)) return fail(what);
        if (items_.size() != count)
            return fail("expected " + std::to_string(count) + (count == 1 ? " item" : " items") +
                        ", found " + std::to_string(items_.size()));
        return true;
    }

    bool header(int n) { return line(n, 1); }

    template <class T>
    bool whole(T& out, const char* name, long long lo = std::numeric_limits<T>::min(),
               long long hi = std::numeric_limits<T>::max()) {
        const Item& it = items_[pos_++];
        const auto v = parseWhole(it.text, lo, hi);
        if (!v) {
            if (parseDecimal(it.text))
                return fail(std::string(name) + " is " + it.text + ", outside " +
                            std::to_string(lo) + ".." + std::to_string(hi));
            return fail(std::string(name) + " \"" + it.text + "\" is not a number");
        }
        out = static_cast<T>(*v);
        return true;
    }

    bool flag(int16_t& out, const char* name) { return whole(out, name, 0, 1); }

    bool single(float& out, const char* name, bool nonNegative = false) {
        const Item& it = items_[pos_++];
        const auto v = parseDecimal(it.text);
        if (!v || std::fabs(*v) > 1e30)
            return fail(std::string(name) + " \"" + it.text + "\" is not a number");
        if (nonNegative && *v < 0) return fail(std::string(name) + " " + it.text + " is negative");
        out = static_cast<float>(*v);
        return true;
    }

    bool text(std::string& out) {
        out = items_[pos_++].text;
        return true;
    }

    // Records a problem on the current line; always false.
    bool fail(const std::string& what) {
        error = FileError{file_, line_, what};
        return false;
    }

    std::optional<FileError> error;

private:
    const std::string& file_;
    const std::vector<std::string>& lines_;
    std::vector<Item> items_;
    size_t pos_ = 0;
    int line_ = 0;
};

bool validPenetration(const std::string& pen) {
    if (pen.size() < 2 || !std::isdigit(static_cast<unsigned char>(pen[0])) ||
        !std::isdigit(static_cast<unsigned char>(pen[1])))
        return false;
    const int v = (pen[0] - '0') * 10 + (pen[1] - '0');
    return v >= 50 && v <= 80;
}

bool readAll(LineReader& in, GameSettings& gs, StrategyModel& sm) {
    constexpr int16_t kMax16 = std::numeric_limits<int16_t>::max();
    if (!in.header(1)) return false;
    if (!in.line(2, 1) || !in.whole(gs.decks, "The number of decks", 1, 8)) return false;
    if (!in.line(3, 1) || !in.text(gs.penetration)) return false;
    if (!validPenetration(gs.penetration))
        return in.fail("the penetration \"" + gs.penetration + "\" is not between 50% and 80%");
    if (!in.line(4, 4) || !in.whole(gs.shuffleType, "The shuffle type", 0, 1) ||
        !in.whole(gs.riffleSize, "The riffle size") ||
        !in.whole(gs.shuffleLoops, "The shuffle loops") ||
        !in.whole(gs.washEvery, "The wash interval"))
        return false;
    if (!in.line(5, 3) || !in.flag(gs.doubleAnyTwo, "A doubling rule") ||
        !in.flag(gs.doubleNineToEleven, "A doubling rule") ||
        !in.flag(gs.doubleTenEleven, "A doubling rule"))
        return false;
    if (!in.line(6, 2) || !in.flag(gs.splitOnce, "A splitting rule") ||
        !in.flag(gs.splitMultiple, "A splitting rule"))
        return false;
    if (!in.line(7, 1) || !in.flag(gs.doubleAfterSplit, "Double after split")) return false;
    if (!in.line(8, 1) || !in.flag(gs.dealerHitsSoft17, "Dealer hits soft 17")) return false;
    if (!in.line(9, 1) || !in.flag(gs.insuranceOffered, "Insurance")) return false;
    if (!in.line(10, 1) || !in.flag(gs.surrenderOffered, "Surrender")) return false;
    auto seats = [&](int n, auto each) {
        if (!in.line(n, kSeats)) return false;
        for (int p = 1; p <= kSeats; ++p)
            if (!each(p)) return false;
        return true;
    };
    if (!seats(11, [&](int p) { return in.whole(gs.seatType[p], "A seat type", 0, 2); }))
        return false;
    if (!seats(12, [&](int p) { return in.flag(gs.countBet[p], "A betting method"); }))
        return false;
    if (!seats(13, [&](int p) { return in.flag(gs.customPlay[p], "A playing method"); }))
        return false;
    if (!seats(14, [&](int p) { return in.single(gs.bankroll[p], "A bankroll"); })) return false;
    if (!seats(15, [&](int p) { return in.whole(gs.betUnit[p], "A bet unit", 1, kMax16); }))
        return false;
    const std::pair<int16_t*, const char*> options[] = {
        {&gs.casinoSounds, "Casino sounds"}, {&gs.actionSounds, "Action sounds"},
        {&gs.peekDevice, "Peek device"},     {&gs.recordErrors, "Record errors"},
        {&gs.bettingTutor, "Betting tutor"}, {&gs.playingTutor, "Playing tutor"},
        {&gs.handsDown, "Hands down"}};
    int n = 16;
    for (const auto& [field, name] : options)
        if (!in.line(n++, 1) || !in.flag(*field, name)) return false;
    if (!in.line(23, 4) || !in.single(gs.delayShuffle, "A delay", true) ||
        !in.single(gs.delayDeal, "A delay", true) || !in.single(gs.delayPlay, "A delay", true) ||
        !in.single(gs.delayCollect, "A delay", true))
        return false;
    if (!in.line(24, 1) || !in.text(gs.strategyFile)) return false;
    if (!in.header(25)) return false;
    if (!seats(26, [&](int p) { return in.text(sm.countName[p]); })) return false;
    if (!seats(27, [&](int p) {
            return in.whole(sm.initialRunningCount[p], "An initial running count");
        }))
        return false;
    for (int c = 2; c <= 11; ++c)
        if (!seats(26 + c, [&](int p) { return in.whole(sm.countValue[c][p], "A count value"); }))
            return false;
    if (!in.header(38)) return false;
    if (!seats(39, [&](int p) { return in.text(sm.betName[p]); })) return false;
    if (!in.line(40, 2 * kSeats)) return false;
    for (int p = 1; p <= kSeats; ++p)
        if (!in.flag(sm.insureByCount[p], "An insurance strategy") ||
            !in.whole(sm.insureAtCount[p], "An insurance count"))
            return false;
    for (int i = 1; i <= kBetRows; ++i) {
        if (!in.line(40 + i, 2 * kSeats)) return false;
        for (int p = 1; p <= kSeats; ++p)
            if (!in.whole(sm.betCountLimit[i][p], "A bet count limit") ||
                !in.whole(sm.betUnits[i][p], "A number of bet units"))
                return false;
    }
    return true;
}

}  // namespace

std::optional<FileError> readSettingsFile(const std::string& path, GameSettings& gs,
                                          StrategyModel& sm, std::string* warning) {
    FileError err;
    const auto lines = readLines(path, err);
    if (!lines) return err;
    GameSettings g = gs;
    StrategyModel s = sm;
    LineReader in(path, *lines);
    if (!readAll(in, g, s)) {
        FileError e = *in.error;
        e.file = path;
        return e;
    }
    if (lines->size() > kSettingsLines) {
        bool onlyBlank = true;
        for (size_t i = kSettingsLines; i < lines->size(); ++i)
            onlyBlank = onlyBlank && (*lines)[i].empty();
        if (!onlyBlank)
            return FileError{path, kSettingsLines + 1, "unexpected text after the 50 lines"};
    }
    if (!isBareStrategyName(g.strategyFile)) {
        if (warning)
            *warning = path + ", line 24: the strategy file \"" + g.strategyFile +
                       "\" is not a plain .stg file name; \"default.stg\" is used instead.";
        g.strategyFile = kDefaultStrategyFile;
    }
    g.settingsPath = gs.settingsPath;
    g.displayCount = gs.displayCount;
    gs = std::move(g);
    sm = std::move(s);
    return std::nullopt;
}

LoadReport loadSettings(GameSettings& gs, StrategyModel& sm, const std::string& fallbackStrategy) {
    LoadReport report;
    std::error_code ec;
    auto here = std::filesystem::current_path(ec);
    gs.settingsPath = (here / kSettingsFile).string();
    std::string warning;
    if (auto err = readSettingsFile(kSettingsFile, gs, sm, &warning)) {
        designDefaults(gs, sm);
        report.problems.push_back(
            err->message() +
            ". The program starts with its standard settings; the file is left "
            "as it is until you save the settings.");
    } else if (!warning.empty()) {
        report.warnings.push_back(warning);
    }
    gs.displayCount = 1;

    auto result = readStrategyFile(gs.strategyFile, sm);
    if (!result.ok()) {
        std::string msg =
            result.error->message() + ". The basic strategy that comes with the program is used";
        auto shipped = readStrategyFile(fallbackStrategy, sm);
        if (!shipped.ok()) {
            msg += ", but it cannot be read either (" + shipped.error->message() + ")";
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
    if (auto err = writeSettingsFile(gs.settingsPath, gs, sm)) return err;
    return writeStrategyFile(gs.strategyFile, sm);
}

}  // namespace korvo
