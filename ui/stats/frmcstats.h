// frmCstats: a seat's statistics by count range, with the total row.
#pragma once

#include <array>

#include "core/settings/settings.h"
#include "core/stats/statsviews.h"
#include "ui/stats/statswindow.h"

namespace korvo {

class FrmCstats : public StatsWindow {
    Q_OBJECT
public:
    // The table is not const: during a game a player button first brings the
    // seat's netWon up to date from its bankroll.
    FrmCstats(const TableState& table, const GameSettings& gs, QWidget* owner,
              std::function<void()> afterClose = {});

    // Range rows 0..13.
    std::array<QLabel*, kCountRanges> lblHands{}, lblWagered{}, lblWon{}, lblPercent{};
    // The total row.
    QLabel* Label8 = nullptr;   // hands
    QLabel* Label9 = nullptr;   // wagered
    QLabel* Label10 = nullptr;  // won
    QLabel* Label11 = nullptr;  // percent

protected:
    void playerChosen(int p) override;

private:
    void showView(const CountStatsView& v);
    const TableState& table_;
    const GameSettings& gs_;
};

}  // namespace korvo
