// The playing table in the colours of printed charts: a cell painter for
// grids of move codes and the legend that goes with it. The colours
// themselves are core's (strategy/movecolours).
#pragma once

#include <QColor>
#include <QStyledItemDelegate>

#include "core/strategy/movecolours.h"

namespace korvo {

QColor moveQColor(Move move);

// The item role holding a cell's deviation text ("S>=2"); a cell with one
// gets a dark corner mark.
constexpr int kDeviationRole = Qt::UserRole + 40;

// Paints each cell of a move grid in its move's colour, the letter on top.
// A cell with a background brush of its own (Optimize's highlight) shows it
// as a thick frame in that colour inside a dark line, so the move's colour
// stays visible beneath.
class MoveCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// A row of swatches, each with its letter and the move's name.
QWidget* moveLegend(QWidget* parent);

}  // namespace korvo
