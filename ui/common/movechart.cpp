/*
 * Paints grids of move codes in their moves' colours and builds the legend that explains them. The
 * delegate works in layers, and their order matters: the move's colour, a wash if the cell is
 * selected, the item as the base class draws it, then the frame and the corner mark. Cells and
 * legend both take their colours from moveQColor, so they match.
 */
#include "ui/common/movechart.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace korvo {

QColor moveQColor(Move move) {
    const Rgb c = moveColour(move);
    return {c.r, c.g, c.b};
}

void MoveCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const Move move = moveFromCode(index.data(Qt::DisplayRole).toString().toStdString());
    const QVariant own = index.data(Qt::BackgroundRole);
    const QRect r = option.rect;
    painter->save();
    // A cell whose text gives no coloured move gets no fill and keeps the view's usual text colour
    // and selection.
    if (hasMoveColour(move)) painter->fillRect(r, moveQColor(move));

    QStyleOptionViewItem plain(option);
    initStyleOption(&plain, index);
    plain.backgroundBrush = Qt::NoBrush;
    if (hasMoveColour(move)) {
        // The letter in black on the colour, also when selected; the
        // selection shows as a translucent wash and a dark frame instead.
        plain.palette.setColor(QPalette::Text, Qt::black);
        plain.palette.setColor(QPalette::HighlightedText, Qt::black);
        const bool selected = option.state & QStyle::State_Selected;
        plain.state &= ~QStyle::State_Selected;
        if (selected) {
            QColor wash = option.palette.color(QPalette::Highlight);
            wash.setAlpha(110);
            painter->fillRect(r, wash);
        }
    }
    // A long deviation ("H<=-18") is set smaller rather than cut short.
    const double room = r.width() - 6;
    const double wide = QFontMetricsF(plain.font).horizontalAdvance(plain.text);
    // A cell 46 pixels wide has room for 40, so a text 50 wide at 10 points is set at 8. The floor
    // of 6 points means a very long text can still be too wide. A font sized in pixels reports a
    // point size of -1 and is left alone.
    if (wide > room && room > 0 && plain.font.pointSizeF() > 0) {
        plain.font.setPointSizeF(std::max(6.0, plain.font.pointSizeF() * room / wide));
        plain.textElideMode = Qt::ElideNone;
    }
    QStyledItemDelegate::paint(painter, plain, index);

    if (own.canConvert<QBrush>() && own.value<QBrush>().style() != Qt::NoBrush) {
        const QColor mark = own.value<QBrush>().color();
        painter->setPen(QPen(mark, 3));
        painter->setBrush(Qt::NoBrush);
        // At the left edge the 3 pixel pen, centred 2.5 in, covers 1 to 4, and the black line,
        // centred 0.5 in, covers 0 to 1 just outside it.
        painter->drawRect(QRectF(r).adjusted(2.5, 2.5, -2.5, -2.5));
        painter->setPen(QPen(Qt::black, 1));
        painter->drawRect(QRectF(r).adjusted(0.5, 0.5, -1.5, -1.5));
    }
    if (!index.data(kDeviationRole).toString().isEmpty()) {
        // A dark triangle in the top right corner.
        const int s = std::max(6, r.height() / 3);
        QPainterPath corner;
        // QRect::right() is left + width - 1, so the added 1 takes the triangle to the cell's real
        // edge.
        corner.moveTo(r.right() + 1 - s, r.top());
        corner.lineTo(r.right() + 1, r.top());
        corner.lineTo(r.right() + 1, r.top() + s);
        corner.closeSubpath();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(corner, Qt::black);
    }
    painter->restore();
}

QWidget* moveLegend(QWidget* parent) {
    auto* legend = new QWidget(parent);
    legend->setObjectName(QStringLiteral("moveLegend"));
    auto* row = new QHBoxLayout(legend);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // Collects the letter and name of each swatch, so that a screen reader gets the whole legend
    // as one accessible name.
    QStringList spoken;
    for (Move m : kChartMoves) {
        // The size is passed with the data, so the conversion does not rely on a closing null.
        const QString name = QString::fromUtf8(moveName(m).data(), int(moveName(m).size()));
        const QString letter(QChar(static_cast<char>(m)));
        auto* swatch = new QLabel(letter, legend);
        swatch->setAlignment(Qt::AlignCenter);
        swatch->setFixedSize(22, 18);
        swatch->setStyleSheet(QStringLiteral("QLabel { background: %1; color: black; "
                                             "border: 1px solid #404040; font-weight: bold; }")
                                  .arg(moveQColor(m).name()));
        auto* word = new QLabel(name, legend);
        row->addWidget(swatch);
        row->addWidget(word);
        row->addSpacing(6);
        spoken << letter + QStringLiteral(" ") + name;
    }
    auto* mark = new QLabel(QStringLiteral("\u25E5 deviation"), legend);
    mark->setObjectName(QStringLiteral("lblDeviationMark"));
    mark->setToolTip(QStringLiteral("A black corner marks a cell with a count deviation"));
    row->addWidget(mark);
    row->addStretch();
    legend->setAccessibleName(QStringLiteral("Legend: ") + spoken.join(QStringLiteral(", ")));
    return legend;
}

}  // namespace korvo
