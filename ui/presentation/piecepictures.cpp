/*
 * Draws the peek device and its light, the discard tray, the two flags and the splash picture.
 * Each function takes a canvas of its fixed logical size at the given density, paints from back to
 * front in logical coordinates and returns the image. The splash starts from a felt image instead
 * and sets card faces and chips on it. Pen and brush carry over from one step to the next, so
 * moving a drawing call can change its outline or fill.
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

// ---------------------------------------------------------------------------
// Other pieces

QImage peekImage(qreal density) {
    QImage img = canvas(kPeekSize, density);
    QPainter p(&img);
    smooth(p);
    QLinearGradient metal(0, 0, 41, 41);
    metal.setColorAt(0, QColor(0xD8, 0xDC, 0xE2));
    metal.setColorAt(0.5, QColor(0x8E, 0x94, 0x9E));
    metal.setColorAt(1, QColor(0x5A, 0x60, 0x6A));
    p.setPen(QPen(QColor(0x30, 0x34, 0x3A), 1));
    p.setBrush(metal);
    // The half-pixel inset lets the 1-wide pen cover exactly 0 to 41; at 0 its outer half would be
    // cut off.
    p.drawRoundedRect(QRectF(0.5, 0.5, 40, 40), 6, 6);
    // The reading window for the hole card, at the left.
    QLinearGradient glass(0, 20, 0, 38);
    glass.setColorAt(0, QColor(0x4A, 0x70, 0xA8));
    glass.setColorAt(1, QColor(0x12, 0x22, 0x40));
    p.setPen(QPen(QColor(0x20, 0x24, 0x2A), 1));
    p.setBrush(glass);
    p.drawRoundedRect(QRectF(4, 21, 33, 15), 3, 3);
    p.setPen(QPen(QColor(0xFF, 0xFF, 0xFF, 110), 1));
    p.drawLine(QPointF(7, 24), QPointF(20, 24));
    // The socket of the light (the light itself sits over it at 20, 3).
    p.setPen(QPen(QColor(0x30, 0x34, 0x3A), 1));
    p.setBrush(QColor(0x14, 0x16, 0x1A));
    // Centred on (27, 10), the middle of a 14 x 14 light placed at (20, 3). Radius 8 leaves a dark
    // ring about one pixel wide round it.
    p.drawEllipse(QPointF(27, 10), 8, 8);
    // Screws and a brand plate.
    p.setBrush(QColor(0xB0, 0xB4, 0xBA));
    for (QPointF s : {QPointF(5, 5), QPointF(5, 16)}) {
        p.drawEllipse(s, 1.8, 1.8);
        // The slot of the screw, drawn with the dark pen still set from the socket.
        p.drawLine(s - QPointF(1.2, 0), s + QPointF(1.2, 0));
    }
    // The letters are filled outlines only 4 pixels high, and a 1-wide pen would clog them.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x20, 0x24, 0x2A));
    p.drawPath(centredText(QStringLiteral("PEEK"), font(kSans, 4), 12.5, 11));
    return img;
}

QImage peekLightImage(const QColor& colour, qreal density) {
    QImage img = canvas(kPeekLightSize, density);
    QPainter p(&img);
    smooth(p);
    const QColor base = colour.isValid() ? colour : QColor(Qt::black);
    // An invalid colour has become black above. Black has lightness 0 and counts as off, pure red
    // or green about 127 and counts as lit. Off needs greys of its own, because lighter() leaves
    // black black.
    const bool off = base.lightness() < 40;
    // The gradient's centre lies up and left of the disc's centre (7, 7), so the light seems to
    // bulge. Its radius of 9 about reaches the far edge of the disc.
    QRadialGradient g(QPointF(5, 5), 9);
    g.setColorAt(0, off ? QColor(0x5A, 0x5E, 0x66) : base.lighter(170));
    g.setColorAt(0.5, off ? QColor(0x22, 0x24, 0x28) : base);
    g.setColorAt(1, off ? QColor(0x08, 0x08, 0x0A) : base.darker(160));
    p.setPen(QPen(QColor(0x08, 0x08, 0x0A), 0.8));
    p.setBrush(g);
    // Radius 6.4 plus half the pen makes 6.8, which stays inside the 14-pixel canvas.
    p.drawEllipse(QPointF(7, 7), 6.4, 6.4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, off ? 70 : 150));
    p.drawEllipse(QPointF(5, 4.6), 2, 1.4);
    return img;
}

// The discarded cards standing in the tray, seen from above: their edges.
QImage discardImage(qreal density) {
    QImage img = canvas(kDiscardSize, density);
    QPainter p(&img);
    smooth(p);
    QLinearGradient paper(0, 0, 0, 90);
    paper.setColorAt(0, QColor(0xF2, 0xF0, 0xEA));
    paper.setColorAt(0.5, QColor(0xFF, 0xFF, 0xFC));
    paper.setColorAt(1, QColor(0xD8, 0xD6, 0xD0));
    p.fillRect(QRectF(0, 0, 100, 90), paper);
    // A fixed start value gives the same edges on every run. It must not be zero, since these xor
    // and shift steps would then yield zero for good.
    uint32_t x = 0xCA4D5u;
    for (qreal pos = 0.5; pos < 100; pos += 1.6) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // One random number feeds the whole card edge: a grey of 150 to 209, a top end between 1
        // and 2, a bottom end between 87.4 and 89, and whether red shows.
        const int shade = 150 + static_cast<int>(x % 60);
        p.setPen(QPen(QColor(shade, shade, shade - 6, 150), 0.5));
        p.drawLine(QPointF(pos, 1 + (x % 3) * 0.5), QPointF(pos, 89 - (x % 5) * 0.4));
        if (x % 7 == 0) {  // now and then a red back shows at an edge
            p.setPen(QPen(QColor(0xA8, 0x1C, 0x2A, 160), 0.6));
            p.drawLine(QPointF(pos + 0.6, 2), QPointF(pos + 0.6, 88));
        }
    }
    return img;
}

QImage flagImage(bool chequered, qreal density) {
    QImage img = canvas(kFlagSize, density);
    QPainter p(&img);
    smooth(p);
    // The pole with a gold knob.
    QLinearGradient pole(4, 0, 8, 0);
    pole.setColorAt(0, QColor(0x5A, 0x36, 0x18));
    pole.setColorAt(0.5, QColor(0xB8, 0x84, 0x4A));
    pole.setColorAt(1, QColor(0x5A, 0x36, 0x18));
    p.setPen(Qt::NoPen);
    p.setBrush(pole);
    p.drawRoundedRect(QRectF(4, 4, 3.5, 43.5), 1.5, 1.5);
    p.setBrush(kGold);
    p.setPen(QPen(kGoldDark, 0.7));
    p.drawEllipse(QPointF(5.75, 3.2), 2.8, 2.8);
    // The cloth, waving.
    QPainterPath cloth;
    cloth.moveTo(7.5, 6);
    cloth.cubicTo(17, 2, 27, 10, 38, 5);
    cloth.lineTo(38, 27);
    // The lower edge runs back from right to left with the upper edge's points moved down by 22,
    // so the cloth has the same height all along the wave.
    cloth.cubicTo(27, 32, 17, 24, 7.5, 28);
    cloth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    // The shadow goes first, so that only its rim at the right and below stays in sight.
    p.drawPath(cloth.translated(1, 1.5));
    if (chequered) {
        p.setBrush(Qt::white);
        p.drawPath(cloth);
        // The clip trims the squares to the waving edge. It has to be undone before the outline is
        // drawn, or the outer half of that pen would be cut off.
        p.save();
        p.setClipPath(cloth);
        p.setBrush(QColor(0x14, 0x14, 0x16));
        const qreal cell = 5.2;
        // The extra row at the top fills the gap that opens where the wave pushes the squares
        // down.
        for (int row = -1; row < 7; ++row)
            for (int col = 0; col < 7; ++col) {
                // For row -1 the remainder can be -1, which also counts as true, so the pattern
                // goes on unbroken above row 0.
                if ((row + col) % 2) continue;
                // Bend the squares with the wave.
                const qreal x = 7.5 + col * cell;
                // One full sine over the cloth's width of 30.5, at most 2.4 up or down. The minus
                // sign lifts the left half first, like the cloth's edge: column 1 at x = 12.7
                // moves up by about 2.1.
                const qreal wave = 3 * std::sin((x - 7.5) / 30.5 * 2 * M_PI) * -0.8;
                p.drawRect(QRectF(x, 4 + row * cell + wave, cell, cell));
            }
        p.restore();
    } else {
        QLinearGradient g(7, 0, 38, 0);
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        g.setColorAt(0.35, QColor(0xE6, 0xE6, 0xE2));
        g.setColorAt(0.7, QColor(0xFF, 0xFF, 0xFF));
        g.setColorAt(1, QColor(0xE0, 0xE0, 0xDA));
        p.setBrush(g);
        p.drawPath(cloth);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 0.7));
    p.drawPath(cloth);
    return img;
}

QImage splashImage(qreal density) {
    QImage img =
        feltImage(kSplashTitleSize, density, QPointF(138, 120), 200, 0.7, QColor(0x24, 0x88, 0x46),
                  QColor(0x15, 0x5E, 0x2E), QColor(0x0A, 0x36, 0x1A), 0x7A11u);
    QPainter p(&img);
    smooth(p);
    // A gold frame.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kGold, 2.2));
    p.drawRoundedRect(QRectF(6, 6, 264, 264), 10, 10);
    p.setPen(QPen(QColor(0xE2, 0xB1, 0x3C, 140), 0.8));
    p.drawRoundedRect(QRectF(10, 10, 256, 256), 8, 8);

    // The title.
    const QFont small = font(kSerif, 20, QFont::Bold);
    QFont italic = small;
    italic.setItalic(true);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    // The same outline 1.5 right and down in translucent black serves as the shadow of the pale
    // text.
    p.drawPath(textPath(QStringLiteral("Larkvale"), italic, 139.5, 43.5));
    p.setBrush(QColor(0xF6, 0xEC, 0xC8));
    p.drawPath(textPath(QStringLiteral("Larkvale"), italic, 138, 42));
    QPainterPath title =
        textPath(QStringLiteral("BLACKJACK"), font(kSerif, 34, QFont::Black), 138, 80);
    // The gradient is set in picture coordinates, not relative to the letters. If the title's
    // baseline of 80 moves, these ends must move with it.
    QLinearGradient gold(0, 52, 0, 82);
    gold.setColorAt(0, QColor(0xFF, 0xE8, 0x90));
    gold.setColorAt(0.5, kGold);
    gold.setColorAt(1, QColor(0xA8, 0x70, 0x10));
    p.setBrush(QColor(0, 0, 0, 110));
    // The pen is still off here, so the shadow has no rim; the brown outline is set only for the
    // title itself.
    p.drawPath(title.translated(2, 2));
    p.setBrush(gold);
    p.setPen(QPen(QColor(0x5A, 0x38, 0x04), 0.8));
    p.drawPath(title);

    // Two cards fanned: the ace of spades and the king of hearts.
    const QImage ace = cardFaceImage(40, density);
    const QImage king = cardFaceImage(39, density);
    auto placeCard = [&](const QImage& card, qreal angle, QPointF centre) {
        p.save();
        // Moving the origin before turning makes the card rotate about its own middle, hence the
        // rectangles from -37 and -55. In the opposite order the centre itself would swing round
        // the picture's corner.
        p.translate(centre);
        p.rotate(angle);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(QRectF(-37 + 2, -55 + 3, 74, 110), 5, 5);
        p.drawImage(QRectF(-37, -55, 74, 110), card);
        p.restore();
    };
    placeCard(ace, -13, QPointF(112, 158));
    // Placed second, the king covers part of the ace.
    placeCard(king, 11, QPointF(160, 156));
    // Chips at the foot of the cards.
    drawChip(p, 3, QPointF(78, 205), 17);
    drawChip(p, 2, QPointF(200, 207), 17);
    // The smaller chip comes last and lies over the edge of the one before it.
    drawChip(p, 1, QPointF(210, 192), 15);
    return img;
}

}  // namespace korvo::art
