// The simulator window's rules apart from its controls: taking the table,
// checking and preparing a run, and reading its results back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "core/engine/engine.h"
#include "core/settings/settings.h"
#include "core/simulator/simdetail.h"
#include "core/simulator/simresults.h"
#include "core/simulator/simrisk.h"
#include "core/strategy/strategymodel.h"

namespace korvo {

// The text of simoptions.sim.
std::string simOptionsText(int64_t tripRounds, std::optional<uint64_t> seed = std::nullopt,
                           int workers = 0);

// Seat p's ramp, unit and bankroll as the settings and betting strategy
// give them (one unit at every count for a seat that does not bet by count).
SeatRamp seatRampFor(const GameSettings& gs, const StrategyModel& sm, int p);

// Kept by the program from one opening of the simulator to the next, for as
// long as it runs; stored in no file.
struct SimulatorMemory {
    int32_t simHands = 0;  // hands of the last run; 0 until the first
    int16_t simFast = 0;   // "Faster Sim" as ticked at the last run
    // The error detail of the last run whose results reached the table;
    // the charts show it while the table still holds those results.
    std::optional<SimDetail> lastDetail;
    std::optional<SimResults> lastResults;
};

// Whether taking the table would end a game or replace a game's statistics:
// a game is running, or the statistics hold rounds that are not the
// simulator's own (a game ended with Reset). The player is asked first.
bool simulatorWouldEndAGame(const Engine& engine);
extern const char* const kSimulatorTakesTableQuestion;

// A run the checks let through.
struct RunPlan {
    int32_t hands = 0;
    bool fast = false;
};

// Checks the hands text and the seats before anything is written. Gives the
// plan, or the message that refuses the run.
std::variant<RunPlan, std::string> planRun(const std::string& handsText, bool fast,
                                           const GameSettings& gs);

// Writes sim.rul and simtable.sim into the current folder, and nothing else
// (the strategy file the settings name is left as it is), and deletes the
// results of any earlier run so that a failed run can never show them. Gives
// the message for the user when something cannot be written or deleted.
// Beside them simoptions.sim with the simulated trips' length (`tripRounds`).
std::optional<std::string> writeRunInputs(const GameSettings& gs, const StrategyModel& sm,
                                          int64_t tripRounds = tripRoundsFor(RiskSettings{}));

// A stopped run shows its results when its highest seat played at least
// this many hands; fewer tell too little to be worth a grid.
inline constexpr int32_t kMinStoppedHands = 1000;

// What a run left behind, read back from the current folder.
struct RunOutcome {
    std::optional<std::string> problem;  // the message when there are no results
    // A stopped run: the hands its highest seat played, below the hands
    // asked for (a whole run plays at least as many).
    std::optional<int32_t> stoppedAfter;
    SimResults results;
    std::optional<SimDetail> detail;  // the error file, when present, whole and matching
};

// Reads simoutput.sim (and simdetail.sim) for the seats in play. On
// success stores the results in the table's statistics; otherwise the
// statistics stay as they were and `problem` says why. With `requested`
// (the hands asked for), a run whose highest seat played fewer was
// stopped: `stoppedAfter` says so, and below kMinStoppedHands it gives no
// results but a message.
RunOutcome collectRunResults(const GameSettings& gs, TableState& t, int32_t requested = 0);

}  // namespace korvo
