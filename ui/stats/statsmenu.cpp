#include "stats/statsmenu.h"

#include "engine/engine.h"
#include "simulator/frmsimulate.h"
#include "stats/frmcharts.h"
#include "stats/frmcstats.h"
#include "stats/frmerrors.h"
#include "stats/frmhstats.h"

namespace korvo {

void openHandStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    (new FrmHstats(engine.t, owner, std::move(sendMainToBack)))->show();
}

void openCountStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    (new FrmCstats(engine.t, engine.gs, owner, std::move(sendMainToBack)))->show();
}

void openErrorStatsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    auto* w = new FrmErrors(engine.t, owner, std::move(sendMainToBack));
    w->setModal(true);
    w->exec();
}

void openChartsWindow(Engine& engine, QWidget* owner, std::function<void()> sendMainToBack) {
    (new FrmCharts(engine.t, engine.gs, FrmSimulate::memory(), owner, std::move(sendMainToBack)))
        ->show();
}

}  // namespace korvo
