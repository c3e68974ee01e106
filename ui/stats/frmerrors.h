// frmErrors: a seat's betting and playing errors with their descriptions.
#pragma once

#include "core/stats/statsviews.h"
#include "ui/stats/statswindow.h"

class QPlainTextEdit;

namespace korvo {

class FrmErrors : public StatsWindow {
    Q_OBJECT
public:
    FrmErrors(const TableState& table, QWidget* owner, std::function<void()> afterClose = {});

    QLabel* lblBerrT = nullptr;
    QLabel* lblBerrP = nullptr;
    QLabel* lblPerrT = nullptr;
    QLabel* lblPerrP = nullptr;
    // Red text; what is typed into it is not stored anywhere.
    QPlainTextEdit* txtErrors = nullptr;

protected:
    void playerChosen(int p) override;

private:
    void showView(const ErrorStatsView& v);
    const TableState& table_;
};

}  // namespace korvo
