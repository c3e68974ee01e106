/*
 * Paints playing cards in a fixed space 74 wide and 110 high; the density goes to the canvas, so
 * the coordinates here do not depend on it. A face is built in layers: the blank card, then an
 * ace, pips or court picture chosen by rank, then the corner indices. The back starts from the
 * same blank and adds a clipped lattice, a border and a medallion.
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

// ---------------------------------------------------------------------------
// Cards

const QRectF kCardRect(0.5, 0.5, 73, 109);

// kCardRect starts at 0.5 so that the outline, 1 wide and centred on the path, covers 0 to 74
// across and 0 to 110 down without being cut off.
void cardBlank(QPainter& p) {
    QPainterPath outline;
    outline.addRoundedRect(kCardRect, 5, 5);
    p.setPen(QPen(QColor(0x9a, 0x9a, 0x9a), 1));
    QLinearGradient g(0, 0, 74, 110);
    g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
    g.setColorAt(1, QColor(0xF1, 0xF0, 0xEA));
    p.setBrush(g);
    p.drawPath(outline);
}

// rank must be 1 to 13; it indexes the table unchecked.
QString rankText(int rank) {
    static const char* const texts[] = {"A", "2", "3",  "4", "5", "6", "7",
                                        "8", "9", "10", "J", "Q", "K"};
    return QString::fromLatin1(texts[rank - 1]);
}

// Rank and small suit in the top-left corner, and the same turned round in
// the bottom-right one. The index keeps inside kCardIndexRect, the strip a
// fanned hand leaves showing when the next card lies 12 pixels to the right.
void cardIndices(QPainter& p, int suit, int rank) {
    const QColor c = suitColour(suit);
    const QFont f = font(kCondensed, rank == 10 ? 14 : 15, QFont::Bold,
                         rank == 10 ? QFont::ExtraCondensed : QFont::Unstretched);
    const qreal cx = kCardIndexRect.left() + kCardIndexRect.width() / 2.0;
    const qreal widest = kCardIndexRect.width() - 1.5;
    for (int corner = 0; corner < 2; ++corner) {
        p.save();
        if (corner == 1) {
            // Maps (x, y) to (74 - x, 110 - y), so the same drawing code serves both corners: the
            // suit at height 24.5 lands at 85.5.
            p.translate(74, 110);
            p.rotate(180);
        }
        QPainterPath t = textPath(rankText(rank), f, cx, 16);
        if (rank == 10) {
            // Two digits side by side need to huddle to fit the margin.
            t = QPainterPath();
            t.addText(0, 0, f, QStringLiteral("1"));
            QPainterPath zero;
            zero.addText(0, 0, f, QStringLiteral("0"));
            // The zero's left edge goes 0.6 to the right of the one's ink, measured by bounding
            // boxes and not by the font's advance, which would leave a wider gap. Both are built
            // on baseline 0 and moved down to 16 later.
            const qreal w1 = t.boundingRect().width();
            zero.translate(w1 + 0.6 - zero.boundingRect().left(), 0);
            t.translate(-t.boundingRect().left(), 0);
            t.addPath(zero);
        }
        // A wide rank is drawn narrower rather than past the strip.
        if (const QRectF r = t.boundingRect(); r.width() > widest) {
            // Scaling works about x = 0, so the shape is centred there first and moved to cx
            // afterwards. Only the 10 still needs the 16 downwards; textPath has already placed
            // the others.
            t.translate(-r.center().x(), 0);
            t = QTransform::fromScale(widest / r.width(), 1).map(t);
            t.translate(cx, rank == 10 ? 16 : 0);
        } else if (rank == 10) {
            t.translate(cx - r.center().x(), 16);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPath(t);
        drawSuit(p, suit, QPointF(cx, 24.5), 9, false, c);
        p.restore();
    }
}

// The pips of the cards 2..10: columns and rows of the classic layouts.
void cardPips(QPainter& p, int suit, int rank) {
    const qreal left = 24, centre = 37, right = 50;
    const qreal top = 21, bottom = 89;
    // Turns a fraction of the height into a y: 0 gives 21, 0.25 gives 38, 0.5 gives 55 and 1 gives
    // 89.
    auto row = [&](qreal f) { return top + (bottom - top) * f; };
    struct Pip {
        qreal x, f;
    };
    std::vector<Pip> pips;
    auto sides = [&](std::initializer_list<qreal> fs) {
        for (qreal f : fs) {
            pips.push_back({left, f});
            pips.push_back({right, f});
        }
    };
    switch (rank) {
        case 2:
            pips = {{centre, 0}, {centre, 1}};
            break;
        case 3:
            pips = {{centre, 0}, {centre, 0.5}, {centre, 1}};
            break;
        case 4:
            sides({0, 1});
            break;
        case 5:
            sides({0, 1});
            pips.push_back({centre, 0.5});
            break;
        case 6:
            sides({0, 0.5, 1});
            break;
        case 7:
            sides({0, 0.5, 1});
            pips.push_back({centre, 0.25});
            break;
        case 8:
            sides({0, 0.5, 1});
            pips.push_back({centre, 0.25});
            pips.push_back({centre, 0.75});
            break;
        case 9:
            sides({0, 1.0 / 3, 2.0 / 3, 1});
            pips.push_back({centre, 0.5});
            break;
        case 10:
            sides({0, 1.0 / 3, 2.0 / 3, 1});
            pips.push_back({centre, 1.0 / 6});
            pips.push_back({centre, 5.0 / 6});
            break;
        default:
            break;
    }
    const qreal size = rank >= 9 ? 14 : 15;
    // Pips below the middle row pass true to drawSuit, those on it false. For a 9 the rows at 1/3
    // and 2/3 differ: y is about 43.7 and 66.3.
    for (const Pip& pip : pips)
        drawSuit(p, suit, QPointF(pip.x, row(pip.f)), size, pip.f > 0.5, suitColour(suit));
}

void cardAce(QPainter& p, int suit) {
    const QColor c = suitColour(suit);
    if (suit == Spades) {
        // The ace of spades carries the house's ornament.
        p.setPen(QPen(QColor(0x18, 0x18, 0x1C, 160), 0.8));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(37, 55), 25, 25);
        p.drawEllipse(QPointF(37, 55), 22.5, 22.5);
        drawSuit(p, suit, QPointF(37, 54), 36, false, c);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF, 0xFF, 0xFF));
        p.drawPath(centredText(QStringLiteral("L"), font(kSerif, 9), 37, 49));
        p.setBrush(QColor(0x18, 0x18, 0x1C, 200));
        p.drawPath(centredText(QStringLiteral("LARKVALE"), font(kSans, 5), 37, 86));
    } else {
        drawSuit(p, suit, QPointF(37, 55), suit == Diamonds ? 32 : 30, false, c);
    }
}

}  // namespace

QImage cardBackImage(qreal density) {
    QImage img = canvas(kCardSize, density);
    QPainter p(&img);
    smooth(p);
    cardBlank(p);
    const QRectF inner(5, 5, 64, 100);
    QPainterPath field;
    field.addRoundedRect(inner, 3, 3);
    const QColor red(0xA8, 0x1C, 0x2A);
    p.setPen(Qt::NoPen);
    p.setBrush(red);
    p.drawPath(field);
    p.save();
    p.setClipPath(field);
    // A diamond lattice with little rosettes at the crossings.
    p.setPen(QPen(QColor(0xE9, 0x9A, 0x9A, 200), 0.7));
    // The lines run at 45 degrees and move 110 sideways over the height, so d starts at -110 to
    // cover the lower left as well. The clip cuts off what leaves the field.
    for (qreal d = -110; d < 180; d += 8) {
        p.drawLine(QPointF(d, 0), QPointF(d + 110, 110));
        p.drawLine(QPointF(d, 110), QPointF(d + 110, 0));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF6, 0xD8, 0xC8, 210));
    // Rows lie 8 apart and every second one is shifted by 4: y = 5 starts at x = 1, y = 13 at x =
    // 5.
    for (qreal y = 5; y < 110; y += 8)
        for (qreal x = ((static_cast<int>((y - 5) / 8) % 2) ? 4 : 0) + 1; x < 74; x += 8)
            p.drawEllipse(QPointF(x, y + 1), 0.9, 0.9);
    p.restore();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xF6, 0xE2, 0xD2), 1.2));
    p.drawRoundedRect(inner.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
    // The medallion.
    p.setPen(QPen(QColor(0xF6, 0xE2, 0xD2), 1.2));
    p.setBrush(red.darker(115));
    p.drawEllipse(QPointF(37, 55), 15, 19);
    p.setPen(QPen(kGold, 0.8));
    p.drawEllipse(QPointF(37, 55), 12.5, 16.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF6, 0xE2, 0xD2));
    p.drawPath(centredText(QStringLiteral("L"), font(kSerif, 17, QFont::Bold), 37, 55));
    return img;
}

QImage cardFaceImage(int code, qreal density) {
    // Codes run from 1 to 52, thirteen to a suit, with suits counted from 0: code 13 gives suit 0,
    // rank 13, and code 14 gives suit 1, rank 1. The range is not checked here.
    const int suit = (code - 1) / 13, rank = (code - 1) % 13 + 1;
    QImage img = canvas(kCardSize, density);
    QPainter p(&img);
    smooth(p);
    cardBlank(p);
    if (rank == 1)
        cardAce(p, suit);
    else if (rank <= 10)
        cardPips(p, suit, rank);
    else
        cardCourt(p, suit, rank);
    // Comes last so that the indices lie on top of the picture.
    cardIndices(p, suit, rank);
    return img;
}

}  // namespace korvo::art
