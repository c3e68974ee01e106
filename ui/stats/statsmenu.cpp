#include "stats/statsmenu.h"

#include "engine/engine.h"
#include "simulator/frmsimulate.h"
#include "stats/frmcharts.h"
#include "stats/frmcstats.h"
#include "stats/frmerrors.h"
#include "stats/frmhstats.h"

namespace korvo {

// Each window opens on the first seat in play, not on an empty page.

void openHandStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    auto* w = new FrmHstats(engine.table(), owner, std::move(sendMainToBack));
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
    w->exec();
}

void openChartsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    (new FrmCharts(engine.table(), engine.settings(), FrmSimulate::memory(), owner,
                   std::move(sendMainToBack)))
        ->show();
}

}  // namespace korvo
