// frmHstats: a seat's hand statistics, shown when a player button is
// pressed; the open window does not follow the game.
#pragma once

#include <array>

#include "core/stats/statsviews.h"
#include "ui/stats/statswindow.h"

namespace korvo {

class FrmHstats : public StatsWindow {
    Q_OBJECT
public:
    FrmHstats(const TableState& table, QWidget* owner, std::function<void()> afterClose = {});

    // Rows top to bottom as in kHandRowSpecs; lblNumber[9] is lblThands.
    std::array<QLabel*, kHandRows> lblNumber{};
    std::array<QLabel*, kHandRows> lblPercent{};

protected:
    void playerChosen(int p) override;

private:
    void showView(const HandStatsView& v);
    const TableState& table_;
};

}  // namespace korvo
