// One save of the player's files with the program's own code, for the kill
// harness: the exit dialog's save, the strategy editor's Save, or its Save As
// under a new name. Just before it saves, it writes one byte to descriptor 3
// (when open), so that the harness can kill it while it saves.
//
//   korvo_save_once prepare|exit|save|saveas FOLDER SHIPPED_DEFAULT_STG
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/forms/strategyeditor.h"
#include "core/settings/settings.h"

using namespace korvo;

namespace {

void saying(const char* what) {
    if (::fcntl(3, F_GETFD) != -1) {
        const ssize_t n = ::write(3, what, 1);
        (void)n;
    }
}

int failed(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    return 4;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || ::chdir(argv[2]) != 0) {
        std::fprintf(stderr,
                     "usage: korvo_save_once prepare|exit|save|saveas FOLDER SHIPPED_STG\n");
        return 2;
    }
    const std::string mode = argv[1];
    GameSettings gs;
    StrategyModel sm;
    const LoadReport report = loadSettings(gs, sm, argv[3]);
    if (!report.problems.empty()) return failed(report.problems.front());

    if (mode == "prepare") {
        // The player's own pair: bj.rul naming mine.stg.
        gs.strategyFile = "mine.stg";
        if (const auto e = saveSettings(gs, sm)) return failed(e->message());
        return 0;
    }
    if (mode == "exit") {
        // A game was played: "Save Settings?" and "Save Total as Bankroll?"
        // both ticked save the settings, then the settings with the new
        // bankroll, as the exit dialog does.
        saying("r");
        if (const auto e = saveSettings(gs, sm)) return failed(e->message());
        gs.bankroll[1] += 12.5f;
        if (const auto e = saveSettings(gs, sm)) return failed(e->message());
        return 0;
    }
    // A table cell changed in the editor, then saved.
    auto& cell = sm.playTable[2][10];
    cell = cell == "S" ? "H" : "S";
    saying("r");
    int seat = 1;
    StrategyEditor editor(gs, sm, seat);
    editor.open();
    const std::string name = mode == "save" ? gs.strategyFile : "other.stg";
    if (mode != "save" && mode != "saveas") return failed("unknown mode " + mode);
    if (const auto e = editor.save(name)) return failed(*e);
    return 0;
}
