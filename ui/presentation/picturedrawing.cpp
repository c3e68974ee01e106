/*
 * Shared tools for the pictures that are painted in code. A picture starts as a canvas whose
 * device pixel ratio lets painters work in density-free coordinates; paths for text and suits are
 * then filled on it, so they stay sharp at any density. The grain and mask steps instead walk the
 * raw pixels, so they come after the painting, once the painter on the image has ended. Both rely
 * on the premultiplied 32-bit format chosen by the canvas.
 */
#include "ui/presentation/picturedrawing.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <cmath>

namespace korvo::art {

// ---------------------------------------------------------------------------
// Canvas and helpers

QImage canvas(QSize size, qreal density, const QColor& fill) {
    // Rounded up so that a fractional density keeps the last partial row and column: 42 at 1.25 is
    // 52.5, which becomes 53 pixels.
    QImage img(QSize(qCeil(size.width() * density), qCeil(size.height() * density)),
               QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(density);
    img.fill(fill);
    return img;
}

void smooth(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
}

// Puts a picture drawn on transparency onto its mask colour: fully transparent
// pixels become the opaque mask colour, the rest stays as drawn.
QImage onMask(QImage img, const QColor& mask) {
    // Only alpha 0 is replaced. Antialiased edge pixels keep their partial alpha, so they do not
    // equal the mask colour.
    const QRgb m = mask.rgba();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) == 0) line[x] = m;
    }
    return img;
}

QFont font(const QString& family, int pixelSize, int weight, int stretch) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (stretch != QFont::Unstretched) f.setStretch(stretch);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

// Text as a path centred on (cx, baseline y), so it scales cleanly.
QPainterPath textPath(const QString& text, const QFont& f, qreal cx, qreal baseline) {
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF r = path.boundingRect();
    // Centres the inked outline rather than the advance width. The baseline is not adjusted, so
    // texts with and without descenders still line up.
    path.translate(cx - r.center().x(), baseline);
    return path;
}

// A text path centred in both directions on (cx, cy).
QPainterPath centredText(const QString& text, const QFont& f, qreal cx, qreal cy) {
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF r = path.boundingRect();
    path.translate(cx - r.center().x(), cy - r.center().y());
    return path;
}

// Deterministic fine grain, ±amount per channel, for felt and wood.
void grain(QImage& img, int amount, uint32_t seed) {
    // The seed must not be zero: the shifts would keep it at zero and every pixel would get the
    // same -amount.
    uint32_t x = seed;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int i = 0; i < img.width(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // With amount 4, x % 9 gives 0 to 8, so d runs from -4 to 4. One d serves all three
            // channels, which changes brightness and hardly the hue.
            const int d = static_cast<int>(x % (2 * amount + 1)) - amount;
            const QRgb c = line[i];
            const int a = qAlpha(c);
            if (a == 0) continue;
            // Premultiplied channels may not exceed alpha, hence the upper bound a: with alpha
            // 100, red 98 and d 4, the result is 100, not 102.
            line[i] = qRgba(qBound(0, qRed(c) + d, a), qBound(0, qGreen(c) + d, a),
                            qBound(0, qBlue(c) + d, a), a);
        }
    }
}

// ---------------------------------------------------------------------------
// Suits, in a unit box centred on the origin (x and y in -0.5 .. 0.5).

QPainterPath suitPath(int suit) {
    QPainterPath p;
    switch (suit) {
        case Hearts:
            p.moveTo(0, 0.5);
            p.cubicTo(-0.13, 0.33, -0.5, 0.13, -0.5, -0.17);
            p.cubicTo(-0.5, -0.38, -0.36, -0.5, -0.24, -0.5);
            p.cubicTo(-0.12, -0.5, -0.03, -0.42, 0, -0.31);
            p.cubicTo(0.03, -0.42, 0.12, -0.5, 0.24, -0.5);
            p.cubicTo(0.36, -0.5, 0.5, -0.38, 0.5, -0.17);
            p.cubicTo(0.5, 0.13, 0.13, 0.33, 0, 0.5);
            break;
        case Diamonds:
            // The control points lie inside the straight edges, so the sides curve inwards. At
            // size 10 the diamond is 10 high but 8 wide.
            p.moveTo(0, -0.5);
            p.quadTo(0.16, -0.2, 0.4, 0);
            p.quadTo(0.16, 0.2, 0, 0.5);
            p.quadTo(-0.16, 0.2, -0.4, 0);
            p.quadTo(-0.16, -0.2, 0, -0.5);
            break;
        case Spades:
            p.moveTo(0, -0.5);
            p.cubicTo(0.1, -0.32, 0.5, -0.14, 0.5, 0.1);
            p.cubicTo(0.5, 0.3, 0.36, 0.38, 0.24, 0.38);
            p.cubicTo(0.14, 0.38, 0.06, 0.33, 0.03, 0.26);
            p.quadTo(0.05, 0.42, 0.17, 0.5);
            p.lineTo(-0.17, 0.5);
            p.quadTo(-0.05, 0.42, -0.03, 0.26);
            p.cubicTo(-0.06, 0.33, -0.14, 0.38, -0.24, 0.38);
            p.cubicTo(-0.36, 0.38, -0.5, 0.3, -0.5, 0.1);
            p.cubicTo(-0.5, -0.14, -0.1, -0.32, 0, -0.5);
            break;
        default: {  // clubs
            // The circles overlap; the default odd-even rule would leave areas covered twice
            // unfilled.
            p.setFillRule(Qt::WindingFill);
            p.addEllipse(QPointF(0, -0.27), 0.225, 0.225);
            p.addEllipse(QPointF(-0.265, 0.08), 0.225, 0.225);
            p.addEllipse(QPointF(0.265, 0.08), 0.225, 0.225);
            p.addEllipse(QPointF(0, 0.02), 0.12, 0.12);
            QPainterPath stem;
            stem.moveTo(-0.045, 0.0);
            stem.quadTo(-0.04, 0.38, -0.18, 0.5);
            stem.lineTo(0.18, 0.5);
            stem.quadTo(0.04, 0.38, 0.045, 0.0);
            stem.closeSubpath();
            p.addPath(stem);
            break;
        }
    }
    return p;
}

QColor suitColour(int suit) {
    return suit == Hearts || suit == Diamonds ? QColor(0xC4, 0x12, 0x2E) : QColor(0x18, 0x18, 0x1C);
}

// Draws a suit of height `size` centred on `c`, upside down when `flip`.
void drawSuit(QPainter& p, int suit, QPointF c, qreal size, bool flip, const QColor& colour) {
    p.save();
    // The painter applies the last transform first: the shape is scaled, turned about its own
    // centre, then moved to c. At size 10 the top point (0, -0.5) becomes (0, -5), or (0, 5) when
    // flipped.
    p.translate(c);
    if (flip) p.rotate(180);
    p.scale(size, size);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(suitPath(suit));
    p.restore();
}

}  // namespace korvo::art
