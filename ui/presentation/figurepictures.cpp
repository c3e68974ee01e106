#include "ui/presentation/picturedrawing.h"
#include "ui/presentation/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace korvo::art {

// ---------------------------------------------------------------------------
// Chips

ChipColours chipColours(int chip) {
    switch (chip) {
        case 2:
            return {QColor(0x1E, 0x8C, 0x4E), QColor(0xF4, 0xF1, 0xE6)};
        case 3:
            return {QColor(0x22, 0x22, 0x26), QColor(0xE8, 0xC0, 0x48)};
        default:
            return {QColor(0xC8, 0x22, 0x2A), QColor(0xF4, 0xF1, 0xE6)};
    }
}

// A chip seen from above, centred on `c` with radius `r` (21 for the table's chips).
void drawChip(QPainter& p, int chip, QPointF c, qreal r) {
    const ChipColours col = chipColours(chip);
    const qreal s = r / 21.0;
    // Shadow on the felt.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    p.drawEllipse(c + QPointF(0.6 * s, 0.9 * s), r - 0.4 * s, r - 0.4 * s);
    QRadialGradient body(c - QPointF(6 * s, 7 * s), r * 1.5);
    body.setColorAt(0, col.body.lighter(125));
    body.setColorAt(1, col.body.darker(120));
    p.setBrush(body);
    p.setPen(QPen(col.body.darker(170), 0.8 * s));
    p.drawEllipse(c, r - 1.2 * s, r - 1.2 * s);
    // Edge spots.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(col.spot, 4.2 * s, Qt::SolidLine, Qt::FlatCap));
    const QRectF edge(c.x() - (r - 4), c.y() - (r - 4), 2 * (r - 4), 2 * (r - 4));
    for (int k = 0; k < 6; ++k) p.drawArc(edge, (k * 60 + 15) * 16, 26 * 16);
    // Inlay: a lighter disc with a dashed ring; the table writes the amount
    // of the stack on it.
    p.setPen(QPen(col.spot, 0.9 * s, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 12.8 * s, 12.8 * s);
    QRadialGradient inlay(c - QPointF(3 * s, 4 * s), 14 * s);
    inlay.setColorAt(0, QColor(0xFF, 0xFF, 0xFA));
    inlay.setColorAt(1, QColor(0xE6, 0xE2, 0xD6));
    p.setPen(QPen(col.body.darker(140), 0.5 * s));
    p.setBrush(inlay);
    p.drawEllipse(c, 10.6 * s, 10.6 * s);
}

QImage chipImage(int chip, qreal density) {
    QImage img = canvas(kChipSize, density);
    QPainter p(&img);
    smooth(p);
    drawChip(p, chip, QPointF(21, 21), 21);
    return img;
}

// ---------------------------------------------------------------------------
// Hands

const QColor kDealerSkin(0xE9, 0xB8, 0x8E);
const QColor kSkinLine(0x7A, 0x4A, 0x2C);

// The dealer's hand reaching down from the top, seen from above; with a chip
// it holds the chip in the lowest 42 x 42 pixels.
QImage dealerHandImage(int chip, qreal density) {
    QImage img = canvas(kDealerHandSize, density);
    QPainter p(&img);
    smooth(p);
    const QPen line(kSkinLine, 0.8);
    if (chip >= 1 && chip <= 3) drawChip(p, chip, QPointF(21, 69), 20.5);
    // Black sleeve and white cuff.
    QLinearGradient sleeve(10, 0, 32, 0);
    sleeve.setColorAt(0, QColor(0x10, 0x10, 0x14));
    sleeve.setColorAt(0.5, QColor(0x3A, 0x3A, 0x44));
    sleeve.setColorAt(1, QColor(0x10, 0x10, 0x14));
    p.setPen(Qt::NoPen);
    p.setBrush(sleeve);
    p.drawRect(QRectF(10, 0, 22, 24));
    p.setPen(QPen(QColor(0x90, 0x90, 0x98), 0.8));
    p.setBrush(QColor(0xF6, 0xF6, 0xF2));
    p.drawRoundedRect(QRectF(10.5, 22, 21, 7), 1.5, 1.5);
    p.setBrush(kGold);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(27, 25.5), 1.3, 1.3);
    p.setPen(line);
    p.setBrush(kDealerSkin);
    if (chip >= 1 && chip <= 3) {
        // Fingers curled over the chip's upper edge, thumb at its side.
        QPainterPath back;
        back.moveTo(12, 28);
        back.cubicTo(11, 38, 11, 46, 13, 52);
        back.lineTo(31, 52);
        back.cubicTo(33, 46, 32, 38, 31, 28);
        back.closeSubpath();
        p.drawPath(back);
        for (int k = 0; k < 4; ++k) {
            const qreal x = 12.5 + k * 4.6;
            p.drawRoundedRect(QRectF(x, 47, 4.6, 12 - std::abs(k - 1.5) * 1.6), 2.3, 2.3);
        }
        QPainterPath thumb;
        thumb.moveTo(30.5, 36);
        thumb.cubicTo(36, 40, 38, 46, 37, 53);
        thumb.cubicTo(36, 56, 33, 56, 32.5, 53);
        thumb.cubicTo(32.5, 48, 31, 44, 29, 42);
        p.drawPath(thumb);
    } else {
        // An open hand, palm down, fingers together.
        QPainterPath back;
        back.moveTo(12, 28);
        back.cubicTo(10.5, 40, 10.5, 50, 12.5, 58);
        back.lineTo(31.5, 58);
        back.cubicTo(33.5, 50, 32.5, 40, 31, 28);
        back.closeSubpath();
        p.drawPath(back);
        const qreal lengths[] = {19, 23, 22, 17};
        for (int k = 0; k < 4; ++k) {
            const qreal x = 12.6 + k * 4.7;
            p.drawRoundedRect(QRectF(x, 54, 4.7, lengths[k]), 2.35, 2.35);
            p.setPen(QPen(kSkinLine, 0.4));
            p.drawLine(QPointF(x + 1.2, 54 + lengths[k] * 0.5),
                       QPointF(x + 3.5, 54 + lengths[k] * 0.5));
            p.setPen(line);
        }
        QPainterPath thumb;
        thumb.moveTo(30.5, 38);
        thumb.cubicTo(37, 42, 39, 50, 38, 57);
        thumb.cubicTo(37, 60, 34, 60, 33.5, 57);
        thumb.cubicTo(33.5, 52, 31.5, 48, 29, 45);
        p.drawPath(thumb);
    }
    p.setPen(QPen(kSkinLine, 0.5));
    for (int k = 0; k < 3; ++k) p.drawLine(QPointF(16.5 + k * 4.7, 40), QPointF(17 + k * 4.7, 46));
    p.end();
    return onMask(img, kHandMaskColor);
}

// A white-gloved hand pointing down.
QImage pointerImage(qreal density) {
    QImage img = canvas(kPointerSize, density);
    QPainter p(&img);
    smooth(p);
    const QPen ink(QColor(0x20, 0x20, 0x20), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor glove(0xFF, 0xFF, 0xFF);
    const QColor shade(0xD4, 0xD8, 0xE0);
    // Sleeve and cuff.
    p.setPen(ink);
    p.setBrush(QColor(0xA8, 0x1C, 0x2A));
    p.drawRect(QRectF(8, 0.5, 21, 14));
    p.setBrush(shade);
    p.drawRoundedRect(QRectF(6, 13, 25, 8), 2, 2);
    // The fist.
    QPainterPath fist;
    fist.moveTo(7, 21);
    fist.cubicTo(4, 30, 4, 40, 8, 46);
    fist.cubicTo(11, 50, 26, 50, 30, 46);
    fist.cubicTo(34, 40, 33, 28, 30, 21);
    fist.closeSubpath();
    QLinearGradient g(0, 0, 37, 0);
    g.setColorAt(0, shade);
    g.setColorAt(0.45, glove);
    g.setColorAt(1, shade);
    p.setBrush(g);
    p.drawPath(fist);
    // Curled fingers on the right, thumb over them on the left.
    for (int k = 0; k < 3; ++k) p.drawRoundedRect(QRectF(21, 28 + k * 6, 10, 6.5), 3, 3);
    QPainterPath thumb;
    thumb.moveTo(8, 27);
    thumb.cubicTo(12, 31, 17, 34, 21, 34);
    thumb.cubicTo(23, 34, 23, 38, 21, 38.5);
    thumb.cubicTo(15, 38.5, 9, 35, 7, 31);
    p.drawPath(thumb);
    // The index finger.
    QPainterPath finger;
    finger.moveTo(13.5, 42);
    finger.lineTo(13.5, 69);
    finger.cubicTo(13.5, 74.5, 21.5, 74.5, 21.5, 69);
    finger.lineTo(21.5, 42);
    p.setBrush(g);
    p.drawPath(finger);
    p.setPen(QPen(QColor(0x60, 0x64, 0x70), 0.7));
    p.drawLine(QPointF(15, 56), QPointF(20, 56));
    p.drawLine(QPointF(15, 63), QPointF(20, 63));
    // Stitching on the back of the glove.
    p.setPen(QPen(QColor(0x90, 0x94, 0xA0), 0.6, Qt::DashLine));
    p.drawLine(QPointF(12, 24), QPointF(12, 31));
    p.drawLine(QPointF(16, 24), QPointF(16, 31));
    p.end();
    return onMask(img, kHandMaskColor);
}

// The croupier who gives the advice: green eyeshade, bow tie, a finger
// raised. Drawn in his own frame, which the pictures place and scale: the
// figure fills x 4 .. 91, y 52 .. 150 and ends in a straight cut at the bottom.
void drawCroupier(QPainter& p) {
    const QPen ink(QColor(0x1C, 0x1C, 0x22), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(ink);
    // Body: white shirt, black waistcoat, red bow tie.
    QPainterPath shoulders;
    shoulders.moveTo(4, 150);
    shoulders.cubicTo(4, 118, 14, 104, 38, 101);
    shoulders.cubicTo(62, 104, 72, 118, 72, 150);
    shoulders.closeSubpath();
    p.setBrush(QColor(0x24, 0x24, 0x2C));
    p.drawPath(shoulders);
    QPainterPath shirt;
    shirt.moveTo(28, 102);
    shirt.lineTo(38, 136);
    shirt.lineTo(48, 102);
    shirt.closeSubpath();
    p.setBrush(QColor(0xFA, 0xFA, 0xF6));
    p.drawPath(shirt);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x24, 0x24, 0x2C));
    for (qreal y : {116.0, 124.0}) p.drawEllipse(QPointF(38, y), 1.2, 1.2);
    p.setPen(ink);
    p.setBrush(QColor(0xC8, 0x1E, 0x2C));
    QPainterPath bow;
    bow.moveTo(38, 107);
    bow.lineTo(29, 102);
    bow.lineTo(29, 112);
    bow.closeSubpath();
    bow.moveTo(38, 107);
    bow.lineTo(47, 102);
    bow.lineTo(47, 112);
    bow.closeSubpath();
    p.drawPath(bow);
    p.drawEllipse(QPointF(38, 107), 2.2, 2.2);
    // Name badge.
    p.setPen(QPen(kGoldDark, 0.8));
    p.setBrush(kGold);
    p.drawRoundedRect(QRectF(51, 118, 13, 6), 1.5, 1.5);

    // Raised arm with a pointing finger.
    p.setPen(ink);
    p.setBrush(QColor(0x24, 0x24, 0x2C));
    QPainterPath arm;
    arm.moveTo(62, 120);
    arm.cubicTo(70, 110, 76, 96, 78, 84);
    arm.lineTo(88, 86);
    arm.cubicTo(86, 102, 80, 118, 70, 132);
    arm.closeSubpath();
    p.drawPath(arm);
    p.setBrush(QColor(0xFA, 0xFA, 0xF6));
    p.drawRoundedRect(QRectF(77, 80, 12, 6), 1.5, 1.5);
    p.setBrush(kSkin);
    QPainterPath hand;
    hand.moveTo(77.5, 81);
    hand.cubicTo(76, 74, 78, 69, 82, 68);
    hand.lineTo(82, 56);
    hand.cubicTo(82, 53, 86, 53, 86, 56);
    hand.lineTo(86, 68);
    hand.cubicTo(90, 69, 91, 75, 89, 81);
    hand.closeSubpath();
    p.drawPath(hand);
    p.setPen(QPen(kSkinLine, 0.6));
    p.drawLine(QPointF(86, 72), QPointF(90, 72.5));
    p.drawLine(QPointF(86, 76), QPointF(89.5, 76.5));

    // Head.
    p.setPen(ink);
    p.setBrush(kSkin);
    p.drawRect(QRectF(33, 88, 10, 14));
    p.drawEllipse(QPointF(20.5, 74), 3.5, 5);
    p.drawEllipse(QPointF(55.5, 74), 3.5, 5);
    p.drawEllipse(QPointF(38, 72), 17, 20);
    // Hair at the sides and the eyeshade.
    p.setBrush(QColor(0x5A, 0x3A, 0x22));
    QPainterPath hair;
    hair.moveTo(21.5, 70);
    hair.cubicTo(21, 60, 26, 56, 30, 55);
    hair.lineTo(46, 55);
    hair.cubicTo(50, 56, 55, 60, 54.5, 70);
    hair.cubicTo(52, 64, 24, 64, 21.5, 70);
    p.drawPath(hair);
    QPainterPath visor;
    visor.moveTo(16, 62);
    visor.cubicTo(24, 54, 52, 54, 60, 62);
    visor.cubicTo(56, 67, 20, 67, 16, 62);
    QLinearGradient vg(0, 54, 0, 67);
    vg.setColorAt(0, QColor(0x3C, 0xB4, 0x6A, 235));
    vg.setColorAt(1, QColor(0x1A, 0x78, 0x40, 235));
    p.setBrush(vg);
    p.drawPath(visor);
    p.setPen(QPen(QColor(0x10, 0x50, 0x2A), 1));
    p.drawLine(QPointF(21, 59.5), QPointF(55, 59.5));
    // Face.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1C, 0x1C, 0x22));
    p.drawEllipse(QPointF(31.5, 73), 1.8, 2.2);
    p.drawEllipse(QPointF(44.5, 73), 1.8, 2.2);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(32.1, 72.3), 0.6, 0.6);
    p.drawEllipse(QPointF(45.1, 72.3), 0.6, 0.6);
    p.setPen(QPen(QColor(0x1C, 0x1C, 0x22), 1.1, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(28.5, 68.6), QPointF(34, 68));
    p.drawLine(QPointF(42, 68), QPointF(47.5, 68.6));
    p.setPen(QPen(kSkinLine, 1, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(35.5, 73, 5, 6), 200 * 16, 110 * 16);
    p.setPen(QPen(QColor(0x8A, 0x2A, 0x22), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(QRectF(31, 77, 14, 8), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0x90, 0x80, 110));
    p.drawEllipse(QPointF(27.5, 79), 3, 2);
    p.drawEllipse(QPointF(48.5, 79), 3, 2);
}
constexpr QRectF kCroupierFrame(4, 52, 87, 98);

// The tutor: the speech balloon across the top with lblTutor inside it, and
// the croupier, small, under its right end. The table shows the picture just
// under the seat's cards, so everything drawn keeps to the upper part and to
// the right, where the seat's chips and labels leave room; the rest is mask.
QImage tutorImage(qreal density) {
    QImage img = canvas(kTutorSize, density);
    QPainter p(&img);
    smooth(p);
    const QPen ink(QColor(0x1C, 0x1C, 0x22), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);

    // The croupier, scaled into kTutorFigure.
    p.save();
    const qreal s = kTutorFigure.width() / kCroupierFrame.width();
    p.translate(kTutorFigure.left() - kCroupierFrame.left() * s,
                kTutorFigure.top() - kCroupierFrame.top() * s);
    p.scale(s, s);
    drawCroupier(p);
    p.restore();

    // The balloon, its tail towards his face.
    QPainterPath balloon;
    balloon.addRoundedRect(kTutorBalloon, 7, 7);
    QPainterPath tail;
    const qreal tx = kTutorFigure.left() - 3;
    tail.moveTo(tx - 8, kTutorBalloon.bottom() - 4);
    tail.quadTo(tx - 2, kTutorBalloon.bottom() + 6, tx + 6, kTutorBalloon.bottom() + 11);
    tail.quadTo(tx + 2, kTutorBalloon.bottom() + 4, tx + 4, kTutorBalloon.bottom() - 4);
    tail.closeSubpath();
    balloon = balloon.united(tail);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawPath(balloon.translated(1, 1.5));
    p.setPen(ink);
    p.setBrush(QColor(0xFF, 0xFE, 0xF4));
    p.drawPath(balloon);
    p.end();
    return onMask(img, kTutorMaskColor);
}

// The croupier's head and shoulders for the advice buttons, on transparency.
QImage tutorIconImage(qreal density) {
    QImage img = canvas(kTutorIconSize, density);
    QPainter p(&img);
    smooth(p);
    // Head and shoulders: the frame's x 4 .. 91, y 52 .. 139 filling the icon.
    const qreal s = kTutorIconSize.width() / 87.0;
    p.scale(s, s);
    p.translate(-4, -52);
    drawCroupier(p);
    return img;
}

}  // namespace korvo::art
