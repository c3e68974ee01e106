// frmCharts: for a chosen seat, the win rate of each count range as bars
// (with 95% error bars after a simulation), the share of hands in each
// range, and the bankroll over the simulation or the rounds played.
#pragma once

#include "core/settings/settings.h"
#include "core/simulator/simsession.h"
#include "core/stats/chartdata.h"
#include "core/stats/statsviews.h"
#include "ui/stats/statswindow.h"

class QChart;
class QChartView;

namespace korvo {

class FrmCharts : public StatsWindow {
    Q_OBJECT
public:
    FrmCharts(const TableState& table, const GameSettings& gs, const SimulatorMemory& sim,
              QWidget* owner, std::function<void()> afterClose = {});

    QChartView* chtWinRate = nullptr;
    QChartView* chtShare = nullptr;
    QChartView* chtBankroll = nullptr;
    QLabel* lblSource = nullptr;

    // What the charts show now (for tests).
    const SeatCharts& shown() const { return shown_; }

protected:
    void playerChosen(int p) override;

private:
    void drawWinRate();
    void drawShare();
    void drawBankroll();

    const TableState& table_;
    const GameSettings& gs_;
    const SimulatorMemory& sim_;
    SeatCharts shown_;
};

}  // namespace korvo
