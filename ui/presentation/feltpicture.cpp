#include "ui/presentation/picturedrawing.h"
#include "ui/presentation/pictures.h"
#include "ui/table/tableplaces.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace korvo::art {

// ---------------------------------------------------------------------------
// Table

constexpr qreal kTableCx = 316.5;
constexpr qreal kArcCy = -302;  // centre of the printed arcs, above the table

// The outline of `text` centred on the lowest point of a circle of `radius`
// round (kTableCx, kArcCy), each letter upright along the curve.
QPainterPath arcText(const QString& text, const QFont& f, qreal radius, qreal spacing) {
    const QFontMetricsF fm(f);
    std::vector<qreal> widths;
    qreal total = 0;
    for (QChar ch : text) {
        widths.push_back(fm.horizontalAdvance(ch) + spacing);
        total += widths.back();
    }
    total -= spacing;
    QPainterPath path;
    qreal angle = 90 + qRadiansToDegrees(total / 2 / radius);  // degrees, left end
    for (int i = 0; i < text.size(); ++i) {
        const qreal mid = angle - qRadiansToDegrees(widths[i] / 2 / radius);
        const qreal a = qDegreesToRadians(mid);
        QPainterPath glyph;
        glyph.addText(-fm.horizontalAdvance(text[i]) / 2, fm.ascent() * 0.36, f, QString(text[i]));
        QTransform place;
        place.translate(kTableCx + radius * std::cos(a), kArcCy + radius * std::sin(a));
        place.rotate(mid - 90);
        path.addPath(place.map(glyph));
        angle -= qRadiansToDegrees(widths[i] / radius);
    }
    return path;
}

QPainterPath blackjackPaysText() {
    return arcText(QStringLiteral("BLACKJACK PAYS 3 TO 2"), font(kSerif, 15, QFont::Bold), 428,
                   1.6);
}
QPainterPath insurancePaysText() {
    return arcText(QStringLiteral("INSURANCE PAYS 2 TO 1"), font(kSans, 11, QFont::Bold), 460, 2.2);
}

// Green felt lit from `centre`: light, middle and dark at the middle stop
// `mid`, with a fine grain so it does not look flat.
QImage feltImage(QSize size, qreal density, QPointF centre, qreal radius, qreal mid, QColor light,
                 QColor middle, QColor dark, quint32 grainSeed) {
    QImage img = canvas(size, density);
    {
        QPainter p(&img);
        smooth(p);
        QRadialGradient felt(centre, radius);
        felt.setColorAt(0, light);
        felt.setColorAt(mid, middle);
        felt.setColorAt(1, dark);
        p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), felt);
    }
    grain(img, 4, grainSeed);
    return img;
}

QImage tableImage(qreal density) {
    QImage img =
        feltImage(kTableSize, density, QPointF(316, 230), 420, 0.6, QColor(0x23, 0x86, 0x45),
                  QColor(0x1A, 0x6E, 0x37), QColor(0x0E, 0x4A, 0x24), 0x5EED1234u);
    QPainter p(&img);
    smooth(p);
    const QColor print(0xEE, 0xD9, 0x8C);
    const QColor printSoft(0xEE, 0xD9, 0x8C, 200);

    // The dealer's edge of the table: a shadow along the top.
    QLinearGradient edge(0, 0, 0, 10);
    edge.setColorAt(0, QColor(0, 0, 0, 110));
    edge.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(0, 0, 633, 10), edge);

    // The insurance band and the two lines of print.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(printSoft, 1.4));
    for (qreal r : {447.0, 473.0}) p.drawEllipse(QPointF(kTableCx, kArcCy), r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(print);
    p.drawPath(blackjackPaysText());
    p.drawPath(insurancePaysText());
    // Small diamonds at the ends of the insurance print.
    for (qreal deg : {74.0, 106.0}) {
        const qreal a = qDegreesToRadians(deg);
        p.save();
        p.translate(kTableCx + 460 * std::cos(a), kArcCy + 460 * std::sin(a));
        p.rotate(deg - 90);
        p.scale(10, 10);
        p.drawPath(suitPath(Diamonds));
        p.restore();
    }

    // The house's mark in the middle of the felt.
    p.setBrush(QColor(0xEE, 0xD9, 0x8C, 70));
    p.drawPath(centredText(QStringLiteral("LARKVALE"), font(kSerif, 22, QFont::Bold), 316.5, 246));

    // Betting circles at the first bet of each seat.
    for (QPointF c : {QPointF(517, 359), QPointF(317, 399), QPointF(115, 359)}) {
        p.setBrush(QColor(0, 0, 0, 28));
        p.setPen(QPen(print, 1.6));
        p.drawEllipse(c, 27, 27);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(printSoft, 0.8));
        p.drawEllipse(c, 24, 24);
    }

    // The discard tray at the top left: a smoked box the pile sits in.
    QLinearGradient tray(0, 6, 0, 110);
    tray.setColorAt(0, QColor(0x3A, 0x1E, 0x20));
    tray.setColorAt(1, QColor(0x20, 0x0C, 0x0E));
    p.setPen(QPen(QColor(0x12, 0x06, 0x06), 1));
    p.setBrush(tray);
    p.drawRoundedRect(QRectF(7, 5.5, 114, 105), 4, 4);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 40), 1));
    p.setBrush(QColor(0x14, 0x08, 0x08));
    p.drawRoundedRect(QRectF(11.5, 10.5, 105, 93), 2, 2);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 70), 1));
    p.drawLine(QPointF(9, 7.5), QPointF(119, 7.5));

    // The chip rack in the top right corner, whole on the felt: a tube of
    // each colour of chip.
    const QRectF rack(places::kChipRack);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawRoundedRect(rack.translated(1, 2), 4, 4);
    p.setPen(QPen(QColor(0x10, 0x10, 0x10), 1));
    QLinearGradient rg(0, rack.top(), 0, rack.bottom());
    rg.setColorAt(0, QColor(0x2A, 0x2A, 0x2E));
    rg.setColorAt(1, QColor(0x0C, 0x0C, 0x0E));
    p.setBrush(rg);
    p.drawRoundedRect(rack.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    const int columns = 3;
    const qreal step = (rack.width() - 6) / columns;
    for (int k = 0; k < columns; ++k) {
        const int chip = 3 - k;
        const ChipColours col = chipColours(chip);
        const QRectF tube(rack.left() + 4 + k * step, rack.top() + 3, step - 2, rack.height() - 6);
        QLinearGradient cg(tube.left(), 0, tube.right(), 0);
        cg.setColorAt(0, col.body.darker(170));
        cg.setColorAt(0.45, col.body.lighter(125));
        cg.setColorAt(1, col.body.darker(170));
        p.setPen(Qt::NoPen);
        p.setBrush(cg);
        p.drawRoundedRect(tube, 3, 3);
        // The chips' edges as thin stripes.
        p.setPen(QPen(QColor(0, 0, 0, 90), 0.6));
        for (qreal y = tube.top() + 3; y < tube.bottom(); y += 3)
            p.drawLine(QPointF(tube.left() + 1, y), QPointF(tube.right() - 1, y));
        p.setPen(QPen(col.spot, 1.2));
        for (qreal y = tube.top() + 1.5; y < tube.bottom(); y += 6)
            p.drawLine(QPointF(tube.center().x() - 2, y), QPointF(tube.center().x() + 2, y));
    }
    return img;
}

}  // namespace korvo::art
