// The simulator window's grid: its cells' texts, fonts and colours, what a
// screen reader says of each, and column widths that fit the texts.
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTableWidget>
#include <algorithm>
#include <numeric>
#include <vector>

#include "ui/simulator/frmsimulate.h"

namespace korvo {

namespace {

QColor colourOf(TextColour c, const QPalette& pal) {
    switch (c) {
        case TextColour::Red:
            return QColor(255, 0, 0);
        case TextColour::Black:
            return Qt::black;
        case TextColour::Default:
            break;
    }
    return pal.color(QPalette::Text);
}

}  // namespace

void FrmSimulate::showGrid() {
    for (int r = 0; r < SimGrid::kRows; ++r)
        for (int c = 0; c < SimGrid::kCols; ++c) {
            const SimCell& cell = grid_.at(r, c);
            QTableWidgetItem* item = grdSim->item(r, c);
            item->setText(QString::fromStdString(cell.text));
            QFont f = grdSim->font();
            f.setBold(cell.bold);
            item->setFont(f);
            item->setForeground(colourOf(cell.colour, grdSim->palette()));
        }
    describeCells();
    fitColumns();
    // A stopped run's text spans row 3's last two cells: a smaller face
    // where the grid's does not fit it, never a clipped text.
    if (QTableWidgetItem* item = grdSim->item(3, 4); !item->text().isEmpty()) {
        const int room = grdSim->columnWidth(4) + grdSim->columnWidth(5) - 8;
        QFont f = item->font();
        while (QFontMetrics(f).horizontalAdvance(item->text()) > room && f.pointSizeF() > 5.0)
            f.setPointSizeF(f.pointSizeF() - 0.25);
        item->setFont(f);
    }
    grdSim->viewport()->update();
}

void FrmSimulate::describeCells() {
    // The grid has no header rows of its own: the strategies and the money
    // results sit under a row of headings, beside their seat's name. A screen
    // reader reads each cell's text and then its seat and heading.
    for (int r = 0; r < SimGrid::kRows; ++r) {
        const int heads = r >= strategyRow(1) && r <= strategyRow(kSeats)
                              ? strategyRow(1) - 1
                              : (r >= moneyRow(1) && r <= moneyRow(kSeats) ? moneyRow(1) - 1 : -1);
        for (int c = 1; c < SimGrid::kCols; ++c) {
            QTableWidgetItem* item = grdSim->item(r, c);
            // "Player 1": the heading over the seats' numbers, and the number.
            const QString seat = heads < 0 ? QString()
                                           : (grdSim->item(heads, 0)->text() + QLatin1Char(' ') +
                                              grdSim->item(r, 0)->text())
                                                 .simplified();
            const QString head =
                heads < 0 ? QString() : grdSim->item(heads, c)->text().simplified();
            item->setData(Qt::AccessibleDescriptionRole,
                          heads < 0 || (seat.isEmpty() && head.isEmpty())
                              ? QVariant()
                              : QVariant(seat + QStringLiteral(", ") + head));
        }
    }
}

void FrmSimulate::widenGrid(int wanted) {
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    constexpr int kFrameAllowance = 16;  // the window's borders
    const int room =
        screen ? screen->availableGeometry().width() - kFrameAllowance - body_->width() : 0;
    // Where the body is wider than the screen already, it scrolls anyway:
    // the grid takes all it wants.
    const int by = room < 0 ? wanted : std::min(wanted, room);
    if (by <= 0) return;
    const int edge = grdSim->geometry().right();
    for (QWidget* child : body_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != grdSim && child->x() > edge) child->move(child->x() + by, child->y());
    grdSim->resize(grdSim->width() + by, grdSim->height());
    setBodySize(body_->size() + QSize(by, 0));
}

void FrmSimulate::fitColumns() {
    // Each column as wide as its longest text where the grid has room; where
    // it has not, the widest columns give way first, down to the design's
    // widths. A text still cut shows whole in its tooltip.
    int inner = grdSim->width() - 2 * grdSim->frameWidth();
    const int pad =
        2 * grdSim->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grdSim) + 6;
    std::vector<int> need(SimGrid::kCols, 0);
    for (int r = 0; r < SimGrid::kRows; ++r)
        for (int c = 0; c < SimGrid::kCols; ++c) {
            if (grdSim->columnSpan(r, c) > 1) continue;
            const QTableWidgetItem* item = grdSim->item(r, c);
            if (!item || item->text().isEmpty()) continue;
            need[c] =
                std::max(need[c], QFontMetrics(item->font()).horizontalAdvance(item->text()) + pad);
        }
    // A column of short texts may give up part of its design width, down to
    // what its texts need.
    std::vector<int> floor(SimGrid::kCols), width(SimGrid::kCols);
    for (int c = 0; c < SimGrid::kCols; ++c) {
        floor[c] = std::min(designWidths_[c], std::max(need[c], 24));
        width[c] = std::max(need[c], floor[c]);
    }
    int total = std::accumulate(width.begin(), width.end(), 0);
    // Texts wider than the grid: the grid widens for them, the column beside
    // it moving along, as far as the screen has room.
    if (total > inner) {
        widenGrid(total - inner);
        inner = grdSim->width() - 2 * grdSim->frameWidth();
    }
    while (total > inner) {
        // The widest column that is still wider than its design width.
        int widest = -1;
        for (int c = 0; c < SimGrid::kCols; ++c)
            if (width[c] > floor[c] && (widest < 0 || width[c] > width[widest])) widest = c;
        if (widest < 0) break;
        --width[widest];
        --total;
    }
    // Room left over goes to the columns that are cut, else to the last.
    for (int c = 0; c < SimGrid::kCols && total < inner; ++c)
        if (width[c] < need[c]) {
            const int add = std::min(need[c] - width[c], inner - total);
            width[c] += add;
            total += add;
        }
    if (total < inner) width[SimGrid::kCols - 1] += inner - total;
    for (int c = 0; c < SimGrid::kCols; ++c) grdSim->setColumnWidth(c, width[c]);
    for (int r = 0; r < SimGrid::kRows; ++r)
        for (int c = 0; c < SimGrid::kCols; ++c) {
            QTableWidgetItem* item = grdSim->item(r, c);
            if (!item) continue;
            int room = 0;
            for (int k = 0; k < grdSim->columnSpan(r, c); ++k) room += width[c + k];
            const bool cut =
                QFontMetrics(item->font()).horizontalAdvance(item->text()) + pad > room;
            item->setToolTip(cut ? item->text() : QString());
        }
}

}  // namespace korvo
