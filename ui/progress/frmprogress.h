// Statistics / Progress: the practice record shown. A summary of the last
// seven days, charts of counting speed and accuracy per shoe and of playing
// accuracy and betting errors per day, and the grid of the playing table's
// cells coloured by how often the player got each wrong over the last N
// decisions; a click on a cell lists its recent mistakes. The record can be
// exported as CSV files and cleared (after asking). The figures come from
// core/progress; the window only shows them.
#pragma once

#include <QDialog>
#include <functional>

#include "core/progress/progressrecord.h"

class QChartView;
class QLabel;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace korvo {

class ProgressStore;

class FrmProgress : public QDialog {
    Q_OBJECT
public:
    // `store` may be null (no record can be kept): the window says so.
    // `now` and `utcOffset` default to the clock; a tool or test sets them.
    FrmProgress(ProgressStore* store, QWidget* owner, int64_t now = 0, int utcOffset = -1);

    // Reads the record again and redraws everything.
    void refresh();
    // The CSV export through the save dialog; the clear command, which asks.
    void exportCsv();
    void clearRecord();
    // Lists the mistakes of a cell (row 2..39, up card 2..11).
    void showCell(int row, int upCard);

    QLabel* lblSummary = nullptr;
    QChartView* chtCounting = nullptr;
    QChartView* chtPlaying = nullptr;
    QChartView* chtBetting = nullptr;
    QTableWidget* grdWeak = nullptr;
    QSpinBox* spnLastN = nullptr;
    QLabel* lblCell = nullptr;
    QListWidget* lstMistakes = nullptr;
    QPushButton* cmdExport = nullptr;
    QPushButton* cmdClear = nullptr;
    QPushButton* cmdHelp = nullptr;
    QPushButton* cmdClose = nullptr;

private:
    void drawCharts();
    void drawGrid();

    ProgressStore* store_;
    int64_t now_;
    int utcOffset_;
    ProgressRecord record_;
};

// The table rows the grid shows, top to bottom: hard 5..21, soft A2..A9,
// pairs 2-2..A-A.
int weakGridRow(int index);
constexpr int kWeakGridRows = 17 + 8 + 10;

}  // namespace korvo
