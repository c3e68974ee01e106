/*
 * Paints the picture of a jack, queen or king inside a frame on the card. cardCourt draws
 * courtHalf twice, the second time turned by 180 degrees about the card's centre, each time
 * clipped to its side of a slanted divider. courtHalf works from back to front in card coordinates
 * and takes its colours from robeFor. Later shapes cover earlier ones, so the order of the drawing
 * steps is part of the picture.
 */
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

namespace {

// Colours of the court figures, by suit: red suits wear red, black suits blue.
struct Robe {
    // main fills the robe and band the centre strip and trims; hair also colours the king's beard.
    QColor main, band, hair;
};
// The suit picks main and band, with hair left as an invalid colour until the rank sets it below.
// Spades take the default case.
Robe robeFor(int suit, int rank) {
    Robe r;
    switch (suit) {
        case Hearts:
            r = {QColor(0xC8, 0x2A, 0x2E), QColor(0x26, 0x4E, 0xA8), {}};
            break;
        case Diamonds:
            r = {QColor(0xB8, 0x3A, 0x24), QColor(0x1E, 0x7A, 0x5A), {}};
            break;
        case Clubs:
            r = {QColor(0x24, 0x4C, 0xA0), QColor(0xC2, 0x2A, 0x2E), {}};
            break;
        default:
            r = {QColor(0x2C, 0x2C, 0x5E), QColor(0xC2, 0x2A, 0x2E), {}};
            break;
    }
    r.hair = rank == 13   ? QColor(0xE8, 0xE4, 0xDC)
             : rank == 12 ? QColor(0xD9, 0xA4, 0x3A)
                          : QColor(0x7A, 0x4A, 0x22);
    // Overrides the brown just chosen, so the jacks of clubs and spades are fairer than the red
    // ones.
    if (rank == 11 && (suit == Clubs || suit == Spades)) r.hair = QColor(0xC0, 0x7A, 0x2A);
    return r;
}

// The upper half of a court figure; the lower half is the same turned round.
void courtHalf(QPainter& p, int suit, int rank) {
    const Robe robe = robeFor(suit, rank);
    const QPen ink(kInk, 0.7);

    // Robe and shoulders.
    QPainterPath body;
    // The robe runs down to y = 64, below the divider, and out to x = 12 and 62. The clip in
    // cardCourt trims it, so no gap shows at the frame or the divider.
    body.moveTo(12, 64);
    body.lineTo(14, 47);
    body.cubicTo(15, 41, 22, 38.5, 29, 38);
    body.lineTo(45, 38);
    body.cubicTo(52, 38.5, 59, 41, 60, 47);
    body.lineTo(62, 64);
    body.closeSubpath();
    p.setPen(ink);
    p.setBrush(robe.main);
    p.drawPath(body);
    // Folds of the sleeves.
    p.setPen(QPen(robe.main.darker(140), 0.8));
    p.drawLine(QPointF(19, 47), QPointF(18, 62));
    p.drawLine(QPointF(55, 47), QPointF(56, 62));
    // The centre band with its gold dots.
    p.setPen(ink);
    p.setBrush(robe.band);
    p.drawRect(QRectF(32, 41, 10, 23));
    p.setPen(Qt::NoPen);
    p.setBrush(kGold);
    // Dots fall at y = 45, 50, 55 and 60. The one at 55 sits on the centre of the card, so the two
    // halves complete it; the one at 60 is clipped away.
    for (qreal y = 45; y < 62; y += 5) p.drawEllipse(QPointF(37, y), 1.3, 1.3);
    // Collar: ermine for the king, gold lace otherwise.
    QPainterPath collar;
    collar.moveTo(20, 42);
    collar.cubicTo(26, 46.5, 48, 46.5, 54, 42);
    collar.lineTo(52, 39);
    collar.cubicTo(46, 42.5, 28, 42.5, 22, 39);
    collar.closeSubpath();
    p.setPen(QPen(kInk, 0.6));
    p.setBrush(rank == 13 ? QColor(0xFB, 0xFA, 0xF4) : kGold);
    p.drawPath(collar);
    if (rank == 13) {
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        for (qreal x = 24; x <= 50; x += 4.5)
            p.drawEllipse(QPointF(x, 42.2 + std::abs(x - 37) * 0.03), 0.55, 0.9);
    } else {
        p.setPen(QPen(kGoldDark, 0.5));
        for (qreal x = 25; x <= 49; x += 3) p.drawLine(QPointF(x, 41.2), QPointF(x, 44.2));
    }
    // Shoulder trims in the band colour.
    p.setPen(QPen(robe.band, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15.5, 50), QPointF(22, 45));
    p.drawLine(QPointF(58.5, 50), QPointF(52, 45));

    // Hair behind the head (the queen's falls to her shoulders).
    p.setPen(ink);
    // Has to be filled before the face, which then covers its middle. The jack's ellipse, 8.6 by
    // 8.2 against the face's 6.8 by 7.6, leaves a rim of 1.8 at the sides. The king gets no shape
    // here.
    p.setBrush(robe.hair);
    if (rank == 12) {
        QPainterPath hair;
        hair.moveTo(28, 26);
        hair.cubicTo(26, 33, 26, 39, 29, 42);
        hair.lineTo(45, 42);
        hair.cubicTo(48, 39, 48, 33, 46, 26);
        hair.cubicTo(44, 19, 30, 19, 28, 26);
        p.drawPath(hair);
    } else if (rank == 11) {
        p.drawEllipse(QPointF(37, 29), 8.6, 8.2);
    }
    // Neck and face.
    p.setBrush(kSkin);
    p.drawRect(QRectF(34, 34, 6, 5));
    p.drawEllipse(QPointF(37, 29), 6.8, 7.6);
    p.setPen(Qt::NoPen);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(34.6, 28.3), 0.75, 0.85);
    p.drawEllipse(QPointF(39.4, 28.3), 0.75, 0.85);
    p.setPen(QPen(kInk, 0.5));
    p.drawLine(QPointF(33.4, 26.4), QPointF(35.6, 26.0));
    p.drawLine(QPointF(38.4, 26.0), QPointF(40.6, 26.4));
    p.drawLine(QPointF(37, 29), QPointF(36.4, 31.2));
    p.setPen(QPen(QColor(0xB8, 0x30, 0x30), 0.8));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. From 200
    // over 140 degrees to 340 is the bottom of the ellipse, hence a smile.
    p.drawArc(QRectF(35, 31.4, 4, 2), 200 * 16, 140 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF0, 0x90, 0x80, 120));
    p.drawEllipse(QPointF(33.4, 31), 1.2, 0.8);
    p.drawEllipse(QPointF(40.6, 31), 1.2, 0.8);

    if (rank == 13) {
        // Beard and moustache.
        QPainterPath beard;
        beard.moveTo(30.3, 29.5);
        beard.cubicTo(30, 35, 33, 39.5, 37, 41.5);
        beard.cubicTo(41, 39.5, 44, 35, 43.7, 29.5);
        beard.cubicTo(42, 33.5, 32, 33.5, 30.3, 29.5);
        // This pen and brush also serve the moustache, which lies over the top of the beard.
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(robe.hair);
        p.drawPath(beard);
        QPainterPath moustache;
        moustache.moveTo(37, 31.3);
        moustache.cubicTo(35, 30.2, 33.4, 31.4, 32.6, 32.6);
        moustache.cubicTo(34.5, 32.2, 36, 32.2, 37, 32.3);
        moustache.cubicTo(38, 32.2, 39.5, 32.2, 41.4, 32.6);
        moustache.cubicTo(40.6, 31.4, 39, 30.2, 37, 31.3);
        p.drawPath(moustache);
        p.setPen(QPen(robe.hair.darker(130), 0.4));
        p.drawLine(QPointF(35, 35), QPointF(36, 39));
        p.drawLine(QPointF(39, 35), QPointF(38, 39));
        // Crown: a band with five points and jewels.
        QPainterPath crown;
        crown.moveTo(29, 23);
        crown.lineTo(28, 13);
        crown.lineTo(31.5, 17.5);
        crown.lineTo(34, 11);
        crown.lineTo(37, 16.5);
        crown.lineTo(40, 11);
        crown.lineTo(42.5, 17.5);
        crown.lineTo(46, 13);
        crown.lineTo(45, 23);
        crown.closeSubpath();
        p.setPen(QPen(kGoldDark, 0.7));
        p.setBrush(kGold);
        p.drawPath(crown);
        // The lighter band goes over the base of the crown and still uses the dark gold pen; the
        // jewels follow without an outline.
        p.setBrush(kGold.lighter(115));
        p.drawRect(QRectF(28.6, 20.5, 16.8, 3));
        p.setPen(Qt::NoPen);
        p.setBrush(robe.band);
        p.drawEllipse(QPointF(37, 22), 1.3, 1.1);
        p.setBrush(QColor(0xC0, 0x20, 0x30));
        p.drawEllipse(QPointF(32, 22), 0.9, 0.9);
        p.drawEllipse(QPointF(42, 22), 0.9, 0.9);
        p.setBrush(QColor(0xFF, 0xF6, 0xD0));
        for (QPointF t : {QPointF(28, 13), QPointF(34, 11), QPointF(40, 11), QPointF(46, 13)})
            p.drawEllipse(t, 1.1, 1.1);
        // A sword held upright.
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(QColor(0xDD, 0xE2, 0xE8));
        QPainterPath blade;
        blade.moveTo(20, 60);
        blade.lineTo(20, 17);
        blade.lineTo(21.2, 14);
        blade.lineTo(22.4, 17);
        blade.lineTo(22.4, 60);
        blade.closeSubpath();
        // The blade comes before the guard and the hand, so the hand seems to grip it. It runs on
        // to y = 60, where the divider cuts it.
        p.drawPath(blade);
        p.setBrush(kGold);
        p.drawRect(QRectF(16.8, 44, 8.8, 2.2));
        p.setBrush(kSkin);
        p.drawEllipse(QPointF(21.2, 49), 3, 2.6);
    } else if (rank == 12) {
        // Tiara with three pearls.
        p.setPen(QPen(kGoldDark, 0.6));
        p.setBrush(kGold);
        QPainterPath tiara;
        tiara.moveTo(30, 22.5);
        tiara.cubicTo(32, 17.5, 42, 17.5, 44, 22.5);
        tiara.lineTo(43, 23.2);
        tiara.cubicTo(41, 20.2, 33, 20.2, 31, 23.2);
        tiara.closeSubpath();
        p.drawPath(tiara);
        p.setBrush(QColor(0xFF, 0xFF, 0xF6));
        p.drawEllipse(QPointF(37, 16.6), 1.6, 1.6);
        p.drawEllipse(QPointF(32.6, 18.6), 1.2, 1.2);
        p.drawEllipse(QPointF(41.4, 18.6), 1.2, 1.2);
        p.setPen(Qt::NoPen);
        p.setBrush(robe.band);
        p.drawEllipse(QPointF(37, 19.6), 1.1, 1.1);
        // A flower held up.
        p.setPen(QPen(QColor(0x2E, 0x7A, 0x34), 1));
        // The stem ends at y = 56, below the divider on this side, so it seems to pass behind the
        // other half. The hand is drawn last, over the stem.
        p.drawLine(QPointF(53, 56), QPointF(53, 30));
        p.setPen(QPen(kInk, 0.5));
        p.setBrush(QColor(0x2E, 0x9A, 0x44));
        QPainterPath leaf;
        leaf.moveTo(53, 44);
        leaf.quadTo(57, 39, 59, 41);
        leaf.quadTo(57, 45, 53, 44);
        p.drawPath(leaf);
        // Yellow on the red suits and crimson on the black ones, so the flower stands out from the
        // robe.
        const QColor petal = suit == Hearts || suit == Diamonds ? QColor(0xF2, 0xC4, 0x2A)
                                                                : QColor(0xD8, 0x30, 0x50);
        p.setBrush(petal);
        for (int k = 0; k < 5; ++k) {
            // Five petals 72 degrees apart. Subtracting a quarter turn puts the first at the top,
            // as y grows downwards: k = 0 gives (53, 25.4) and k = 1 about (55.5, 27.2).
            const qreal a = k * 2 * M_PI / 5 - M_PI / 2;
            p.drawEllipse(QPointF(53 + 2.6 * std::cos(a), 28 + 2.6 * std::sin(a)), 1.9, 1.9);
        }
        // The gold centre covers the inner ends of the petals.
        p.setBrush(kGold);
        p.drawEllipse(QPointF(53, 28), 1.3, 1.3);
        p.setBrush(kSkin);
        p.drawEllipse(QPointF(53, 51), 3, 2.6);
    } else {
        // The jack's cap with a feather.
        p.setPen(QPen(kInk, 0.6));
        p.setBrush(robe.band);
        QPainterPath cap;
        cap.moveTo(28.5, 25);
        cap.cubicTo(27, 15.5, 46, 14, 47, 22);
        cap.cubicTo(44, 20.5, 34, 21.5, 28.5, 25);
        p.drawPath(cap);
        // The gold brim hides the lower edge of the cap; the feather is drawn over both.
        p.setBrush(kGold);
        p.drawRect(QRectF(29, 22.2, 16, 2.2));
        p.setBrush(QColor(0xFA, 0xFA, 0xF0));
        QPainterPath feather;
        feather.moveTo(44, 20);
        feather.cubicTo(49, 14, 54, 13, 57, 14.5);
        feather.cubicTo(53, 16, 49, 19, 45, 22);
        feather.closeSubpath();
        p.drawPath(feather);
        p.setPen(QPen(kInk, 0.35));
        p.drawLine(QPointF(45, 21), QPointF(56, 14.6));
        // A halberd on its staff.
        p.setPen(QPen(QColor(0x7A, 0x4A, 0x22), 1.4));
        p.drawLine(QPointF(55, 60), QPointF(55, 22));
        p.setPen(QPen(kInk, 0.5));
        p.setBrush(QColor(0xD8, 0xDE, 0xE6));
        QPainterPath axe;
        axe.moveTo(55, 17);
        axe.lineTo(56.4, 22);
        axe.cubicTo(60, 23, 60.5, 28, 59.5, 30);
        axe.lineTo(55, 28);
        axe.lineTo(52.5, 27);
        axe.cubicTo(51, 26, 51, 24, 52.5, 23);
        axe.lineTo(53.6, 22);
        axe.closeSubpath();
        p.drawPath(axe);
        // The hand goes over the staff for the same reason as with the sword.
        p.setBrush(kSkin);
        p.drawEllipse(QPointF(55, 50), 3, 2.6);
    }
}

}  // namespace

void cardCourt(QPainter& p, int suit, int rank) {
    // Centred on (37, 55), the centre of the card, so a half turn maps the frame onto itself.
    // Moving or resizing it means keeping that centre, or the two halves no longer meet.
    const QRectF frame(15, 11, 44, 88);
    const QColor c = suitColour(suit);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xFF, 0xFB, 0xEE));
    p.drawRect(frame);
    // Upper half clipped above the divider, and the same turned round.
    QPainterPath upper;
    upper.moveTo(frame.topLeft());
    upper.lineTo(frame.topRight());
    upper.lineTo(frame.right(), 51);
    upper.lineTo(frame.left(), 59);
    upper.closeSubpath();
    // Half 0 stays as it is. Half 1 turns about (37, 55), sending (59, 51) to (15, 59): the ends
    // of the divider change places, so the two clip areas share that edge without gap or overlap.
    auto turn = [&](int half) {
        if (half == 1) {
            p.translate(37, 55);
            p.rotate(180);
            p.translate(-37, -55);
        }
    };
    for (int half = 0; half < 2; ++half) {
        p.save();
        turn(half);
        // Set after the turn, because a clip path is taken in the painter's current coordinates
        // and so turns with the figure.
        p.setClipPath(upper);
        // The figure is drawn 48 wide; narrow it to the frame.
        p.translate(37, 0);
        // The factor is 44 / 48, about 0.917, applied about x = 37: 13 becomes 15 and 61 becomes
        // 59, the sides of the frame. Heights stay the same.
        p.scale(frame.width() / 48.0, 1);
        p.translate(-37, 0);
        courtHalf(p, suit, rank);
        p.restore();
        // The suit mark inside the frame, by the index.
        p.save();
        // The restore above dropped the turn together with the clip and the narrowing, so the turn
        // is applied again. The suit mark keeps its proportions: it sits at (20, 17), and at (54,
        // 93) when turned.
        turn(half);
        drawSuit(p, suit, QPointF(frame.left() + 5, frame.top() + 6), 7.5, false, c);
        p.restore();
    }
    // The divider and frame come after both halves, so they cover the cut edges.
    p.setPen(QPen(c, 0.6));
    p.drawLine(QPointF(frame.left(), 59), QPointF(frame.right(), 51));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 0.9));
    p.drawRect(frame);
}

}  // namespace korvo::art
