/*
 * Opens the statistics windows on the engine's live table. The three built on StatsWindow delete
 * themselves on closing, so no pointer to them is kept.
 */
#include "ui/stats/statsmenu.h"

#include "core/engine/engine.h"
#include "ui/stats/frmcharts.h"
#include "ui/stats/frmcstats.h"
#include "ui/stats/frmerrors.h"
#include "ui/stats/frmhstats.h"

namespace korvo {

// Each window opens on the first seat in play, not on an empty page.

void openHandStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    auto* w = new FrmHstats(engine.table(), owner, std::move(sendMainToBack));
    // Chosen before the window is shown, so the design texts set by the constructor are already
    // replaced when it appears.
    w->choosePlayer(firstSeatInPlay(engine.settings()));
    w->show();
}

void openCountStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    auto* w = new FrmCstats(engine.table(), engine.settings(), owner, std::move(sendMainToBack));
    w->choosePlayer(firstSeatInPlay(engine.settings()));
    w->show();
}

void openErrorStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    auto* w = new FrmErrors(engine.table(), owner, std::move(sendMainToBack));
    w->choosePlayer(firstSeatInPlay(engine.settings()));
    w->setModal(true);
    // Blocks until the window closes. The window is deleted on closing, so w must not be used
    // after this.
    w->exec();
}

// No seat is chosen here, unlike for the other three.
void openChartsWindow(Engine& engine, const SimulatorMemory& memory, QWidget* owner,
                      std::function<void()> sendMainToBack) {
    (new FrmCharts(engine.table(), engine.settings(), memory, owner, std::move(sendMainToBack)))
        ->show();
}

}  // namespace korvo
