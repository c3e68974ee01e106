/*
 * Carries a simulation run from the window's input to the table's statistics. planRun refuses bad
 * input before anything is written, writeRunInputs clears the last run's output and writes the
 * input files, and after the run collectRunResults reads the output and changes the statistics
 * only once it has been accepted. The files are named relative to the current folder, so that
 * folder must stay the same from writing to reading.
 */
#include "core/simulator/simsession.h"

#include <filesystem>

#include "core/formats/fileio.h"
#include "core/simulator/simgrid.h"
#include "core/strategy/strategyfile.h"

namespace korvo {

const char* const kSimulatorTakesTableQuestion =
    "The simulator takes the table: the game ends and its statistics are replaced by the "
    "simulation's. Go on?";

// A game that is running or in game mode counts even before its first hand. Simulator mode must be
// ruled out before hands are looked at, because a run's results fill handsPlayed too.
bool simulatorWouldEndAGame(const Engine& engine) {
    const TableState& t = engine.table();
    if (engine.gameRunning() || t.tableMode == kModeGame) return true;
    // With the table in the simulator's mode the statistics are a run's.
    if (t.tableMode == kModeSimulator) return false;
    for (int p = 1; p <= kSeats; ++p)
        if (t.handsPlayed[p] > 0) return true;
    return false;
}

// The hands text is judged first, so when both the text and the seats are wrong the player sees
// the message about the hands.
std::variant<RunPlan, std::string> planRun(const std::string& handsText, bool fast,
                                           const GameSettings& gs) {
    const auto hands = parseHandsText(handsText);
    if (!hands)
        return std::string(
            "The number of hands must be a whole number from 1 to 2,147,483,647 "
            "(for example 100,000).");
    bool anySeat = false;
    for (int p = 1; p <= kSeats; ++p) anySeat = anySeat || gs.seatType[p] != kSeatNone;
    if (!anySeat)
        return std::string(
            "No seat is in play. Choose at least one player in the players dialog, then run "
            "the simulation again.");
    return RunPlan{*hands, fast};
}

std::optional<std::string> writeRunInputs(const GameSettings& gs, const StrategyModel& sm,
                                          int64_t tripRounds) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The old output goes before any input is written, so a refusal here leaves the input files as
    // they were. Removing a file that does not exist sets no error, so a first run passes.
    for (const char* old : {kSimResultsFile, kSimDetailFile}) {
        fs::remove(old, ec);
        if (ec || fs::exists(old))
            return std::string("The results of the last run (") + old +
                   ") cannot be deleted, so a new run could not be told from it. No simulation "
                   "was run.";
    }
    // Only the library's own two files: the player's settings and strategy
    // files change when the player saves them, never for a run.
    const std::string simPath = (fs::current_path(ec) / kSimSettingsFile).string();
    // Each writer gives back an error or nothing. The first error ends the function, and files
    // already written stay on disk.
    if (const auto e = writeSettingsFile(simPath, gs, sm))
        return "The settings for the simulation could not be written: " + e->message() +
               ". No simulation was run.";
    if (const auto e = writeStrategyFile(kSimTableFile, sm))
        return "The playing table for the simulation could not be written: " + e->message() +
               ". No simulation was run.";
    if (const auto e = writeFileAtomically(kSimOptionsFile, simOptionsText(tripRounds)))
        return "The options for the simulation could not be written: " + e->message() +
               ". No simulation was run.";
    return std::nullopt;
}

// Each line ends in CR LF. Trip rounds below 1 are written as 1. The seed is tested for presence,
// not value, so a seed of 0 is still written, while 0 workers leaves the line out.
std::string simOptionsText(int64_t tripRounds, std::optional<uint64_t> seed, int workers) {
    std::string out = "\"Simulation options\",1\r\n\"Trip rounds\"," +
                      std::to_string(std::max<int64_t>(1, tripRounds)) + "\r\n";
    if (seed) out += "\"Seed\"," + std::to_string(*seed) + "\r\n";
    if (workers > 0) out += "\"Workers\"," + std::to_string(workers) + "\r\n";
    return out;
}

SeatRamp seatRampFor(const GameSettings& gs, const StrategyModel& sm, int p) {
    SeatRamp s;
    s.countBetting = gs.countBet[p];
    s.unitDollars = gs.betUnit[p];
    s.bankroll = gs.bankroll[p];
    for (int i = 0; i < kRampRows; ++i) {
        // The strategy's rows count from 1 and the ramp's from 0, so ramp row 0 comes from
        // strategy row 1. Without count betting every row is one unit, so whichever row a count
        // falls in gives the same bet.
        s.ramp.limit[static_cast<size_t>(i)] = s.countBetting ? sm.betCountLimit[i + 1][p] : 99;
        s.ramp.units[static_cast<size_t>(i)] = s.countBetting ? sm.betUnits[i + 1][p] : 1;
    }
    return s;
}

std::array<SeatRamp, kSeats + 1> seatRampsFor(const GameSettings& gs, const StrategyModel& sm) {
    // Indexed by seat number; slot 0 keeps the defaults and stands for no seat.
    std::array<SeatRamp, kSeats + 1> out{};
    for (int p = 1; p <= kSeats; ++p) out[static_cast<size_t>(p)] = seatRampFor(gs, sm, p);
    return out;
}

RunOutcome collectRunResults(const GameSettings& gs, TableState& t, int32_t requested) {
    RunOutcome out;
    if (!std::filesystem::exists(kSimResultsFile)) {
        out.problem =
            "The simulation produced no results (simoutput.sim is missing). The statistics are "
            "unchanged.";
        return out;
    }
    if (const auto e = readSimResults(kSimResultsFile, gs.seatType, out.results)) {
        out.problem = "The results of the simulation cannot be read: " + e->message() +
                      ". The statistics are unchanged.";
        return out;
    }
    // The last seat listed measures the run's length, and an empty list counts as 0 hands. With
    // `requested` at its default of 0 the test below cannot succeed, so no run is taken as
    // stopped.
    const int64_t played = out.results.seats.empty() ? 0 : out.results.seats.back().handsPlayed;
    if (played < requested) {
        // Below the hands asked for, so within 32 bits.
        out.stoppedAfter = static_cast<int32_t>(played);
        // With 100,000 hands asked for, 999 played gives a problem and no results, while 1,000
        // played goes on to the table. stoppedAfter is set in both cases.
        if (played < kMinStoppedHands) {
            out.problem = stoppedText(*out.stoppedAfter) +
                          ": too few to report. The statistics are unchanged.";
            out.results = {};
            return out;
        }
    }
    // The first change to the table; every failure has returned by now.
    applySimResults(out.results, t);
    SimDetail detail;
    // readSimDetail gives an error when it fails, so the detail is compared with the results only
    // after a good read. Detail that is absent or does not match is no problem for the run: the
    // results stand without it.
    if (!readSimDetail(kSimDetailFile, gs.seatType, detail) && detailMatches(detail, out.results))
        out.detail = std::move(detail);
    return out;
}

}  // namespace korvo
