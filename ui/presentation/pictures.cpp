#include "presentation/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSvgRenderer>
#include <QtMath>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "table/tableplaces.h"

namespace korvo {

namespace {

// ---------------------------------------------------------------------------
// Canvas and helpers

QImage canvas(QSize size, qreal density, const QColor& fill = Qt::transparent) {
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
    const QRgb m = mask.rgba();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(line[x]) == 0) line[x] = m;
    }
    return img;
}

QFont font(const QString& family, int pixelSize, int weight = QFont::Bold,
           int stretch = QFont::Unstretched) {
    QFont f(family);
    f.setPixelSize(pixelSize);
    f.setWeight(static_cast<QFont::Weight>(weight));
    if (stretch != QFont::Unstretched) f.setStretch(stretch);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

const QString kSerif = QStringLiteral("DejaVu Serif");
const QString kSans = QStringLiteral("DejaVu Sans");
const QString kCondensed = QStringLiteral("DejaVu Sans Condensed");

// Text as a path centred on (cx, baseline y), so it scales cleanly.
QPainterPath textPath(const QString& text, const QFont& f, qreal cx, qreal baseline) {
    QPainterPath path;
    path.addText(0, 0, f, text);
    const QRectF r = path.boundingRect();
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
    uint32_t x = seed;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int i = 0; i < img.width(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            const int d = static_cast<int>(x % (2 * amount + 1)) - amount;
            const QRgb c = line[i];
            const int a = qAlpha(c);
            if (a == 0) continue;
            line[i] = qRgba(qBound(0, qRed(c) + d, a), qBound(0, qGreen(c) + d, a),
                            qBound(0, qBlue(c) + d, a), a);
        }
    }
}

// ---------------------------------------------------------------------------
// Suits, in a unit box centred on the origin (x and y in -0.5 .. 0.5).

enum Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };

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
    p.translate(c);
    if (flip) p.rotate(180);
    p.scale(size, size);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(suitPath(suit));
    p.restore();
}

// ---------------------------------------------------------------------------
// Cards

const QRectF kCardRect(0.5, 0.5, 73, 109);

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
            const qreal w1 = t.boundingRect().width();
            zero.translate(w1 + 0.6 - zero.boundingRect().left(), 0);
            t.translate(-t.boundingRect().left(), 0);
            t.addPath(zero);
        }
        // A wide rank is drawn narrower rather than past the strip.
        if (const QRectF r = t.boundingRect(); r.width() > widest) {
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

// Colours of the court figures, by suit: red suits wear red, black suits blue.
struct Robe {
    QColor main, band, hair;
};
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
    if (rank == 11 && (suit == Clubs || suit == Spades)) r.hair = QColor(0xC0, 0x7A, 0x2A);
    return r;
}

const QColor kGold(0xE2, 0xB1, 0x3C);
const QColor kGoldDark(0x9A, 0x6A, 0x10);
const QColor kSkin(0xF6, 0xD2, 0xAE);
const QColor kInk(0x22, 0x1A, 0x14);

// The upper half of a court figure; the lower half is the same turned round.
void courtHalf(QPainter& p, int suit, int rank) {
    const Robe robe = robeFor(suit, rank);
    const QPen ink(kInk, 0.7);

    // Robe and shoulders.
    QPainterPath body;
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
        p.drawLine(QPointF(53, 56), QPointF(53, 30));
        p.setPen(QPen(kInk, 0.5));
        p.setBrush(QColor(0x2E, 0x9A, 0x44));
        QPainterPath leaf;
        leaf.moveTo(53, 44);
        leaf.quadTo(57, 39, 59, 41);
        leaf.quadTo(57, 45, 53, 44);
        p.drawPath(leaf);
        const QColor petal = suit == Hearts || suit == Diamonds ? QColor(0xF2, 0xC4, 0x2A)
                                                                : QColor(0xD8, 0x30, 0x50);
        p.setBrush(petal);
        for (int k = 0; k < 5; ++k) {
            const qreal a = k * 2 * M_PI / 5 - M_PI / 2;
            p.drawEllipse(QPointF(53 + 2.6 * std::cos(a), 28 + 2.6 * std::sin(a)), 1.9, 1.9);
        }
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
        p.setBrush(kSkin);
        p.drawEllipse(QPointF(55, 50), 3, 2.6);
    }
}

void cardCourt(QPainter& p, int suit, int rank) {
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
        p.setClipPath(upper);
        // The figure is drawn 48 wide; narrow it to the frame.
        p.translate(37, 0);
        p.scale(frame.width() / 48.0, 1);
        p.translate(-37, 0);
        courtHalf(p, suit, rank);
        p.restore();
        // The suit mark inside the frame, by the index.
        p.save();
        turn(half);
        drawSuit(p, suit, QPointF(frame.left() + 5, frame.top() + 6), 7.5, false, c);
        p.restore();
    }
    p.setPen(QPen(c, 0.6));
    p.drawLine(QPointF(frame.left(), 59), QPointF(frame.right(), 51));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 0.9));
    p.drawRect(frame);
}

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
    for (qreal d = -110; d < 180; d += 8) {
        p.drawLine(QPointF(d, 0), QPointF(d + 110, 110));
        p.drawLine(QPointF(d, 110), QPointF(d + 110, 0));
    }
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF6, 0xD8, 0xC8, 210));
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
    cardIndices(p, suit, rank);
    return img;
}

// ---------------------------------------------------------------------------
// Chips

struct ChipColours {
    QColor body, spot;
};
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
    p.drawEllipse(QPointF(27, 10), 8, 8);
    // Screws and a brand plate.
    p.setBrush(QColor(0xB0, 0xB4, 0xBA));
    for (QPointF s : {QPointF(5, 5), QPointF(5, 16)}) {
        p.drawEllipse(s, 1.8, 1.8);
        p.drawLine(s - QPointF(1.2, 0), s + QPointF(1.2, 0));
    }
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
    const bool off = base.lightness() < 40;
    QRadialGradient g(QPointF(5, 5), 9);
    g.setColorAt(0, off ? QColor(0x5A, 0x5E, 0x66) : base.lighter(170));
    g.setColorAt(0.5, off ? QColor(0x22, 0x24, 0x28) : base);
    g.setColorAt(1, off ? QColor(0x08, 0x08, 0x0A) : base.darker(160));
    p.setPen(QPen(QColor(0x08, 0x08, 0x0A), 0.8));
    p.setBrush(g);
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
    uint32_t x = 0xCA4D5u;
    for (qreal pos = 0.5; pos < 100; pos += 1.6) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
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
    cloth.cubicTo(27, 32, 17, 24, 7.5, 28);
    cloth.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawPath(cloth.translated(1, 1.5));
    if (chequered) {
        p.setBrush(Qt::white);
        p.drawPath(cloth);
        p.save();
        p.setClipPath(cloth);
        p.setBrush(QColor(0x14, 0x14, 0x16));
        const qreal cell = 5.2;
        for (int row = -1; row < 7; ++row)
            for (int col = 0; col < 7; ++col) {
                if ((row + col) % 2) continue;
                // Bend the squares with the wave.
                const qreal x = 7.5 + col * cell;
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
    p.drawPath(textPath(QStringLiteral("Larkvale"), italic, 139.5, 43.5));
    p.setBrush(QColor(0xF6, 0xEC, 0xC8));
    p.drawPath(textPath(QStringLiteral("Larkvale"), italic, 138, 42));
    QPainterPath title =
        textPath(QStringLiteral("BLACKJACK"), font(kSerif, 34, QFont::Black), 138, 80);
    QLinearGradient gold(0, 52, 0, 82);
    gold.setColorAt(0, QColor(0xFF, 0xE8, 0x90));
    gold.setColorAt(0.5, kGold);
    gold.setColorAt(1, QColor(0xA8, 0x70, 0x10));
    p.setBrush(QColor(0, 0, 0, 110));
    p.drawPath(title.translated(2, 2));
    p.setBrush(gold);
    p.setPen(QPen(QColor(0x5A, 0x38, 0x04), 0.8));
    p.drawPath(title);

    // Two cards fanned: the ace of spades and the king of hearts.
    const QImage ace = cardFaceImage(40, density);
    const QImage king = cardFaceImage(39, density);
    auto placeCard = [&](const QImage& card, qreal angle, QPointF centre) {
        p.save();
        p.translate(centre);
        p.rotate(angle);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 0, 70));
        p.drawRoundedRect(QRectF(-37 + 2, -55 + 3, 74, 110), 5, 5);
        p.drawImage(QRectF(-37, -55, 74, 110), card);
        p.restore();
    };
    placeCard(ace, -13, QPointF(112, 158));
    placeCard(king, 11, QPointF(160, 156));
    // Chips at the foot of the cards.
    drawChip(p, 3, QPointF(78, 205), 17);
    drawChip(p, 2, QPointF(200, 207), 17);
    drawChip(p, 1, QPointF(210, 192), 15);
    return img;
}

// ---------------------------------------------------------------------------
// Cache

using Painter = std::function<QImage(qreal)>;

std::map<std::pair<QString, int>, QPixmap>& pixmapCache() {
    static std::map<std::pair<QString, int>, QPixmap> cache;
    static const bool cleared = [] {
        // Pixmaps must go before the application object does.
        qAddPostRoutine([] { pixmapCache().clear(); });
        return true;
    }();
    (void)cleared;
    return cache;
}

QPixmap cached(const QString& key, qreal density, const Painter& make) {
    if (density <= 0) density = pictureDensity();
    auto& cache = pixmapCache();
    const auto k = std::make_pair(key, qRound(density * 100));
    auto it = cache.find(k);
    if (it != cache.end()) return it->second;
    QPixmap pm = QPixmap::fromImage(make(density));
    pm.setDevicePixelRatio(density);
    cache.emplace(k, pm);
    return pm;
}

}  // namespace

qreal pictureDensity() {
    const qreal d = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return d >= 1 ? d : 1.0;
}

QPixmap picture(int id, qreal density) {
    if (id < kFirstCardPicture || id > kLastCardPicture) return {};
    return cached(QStringLiteral("card%1").arg(id), density, [id](qreal d) {
        return id == kFirstCardPicture ? cardBackImage(d)
                                       : cardFaceImage(id - kFirstCardPicture, d);
    });
}

QPixmap chipPicture(int chip, qreal density) {
    chip = qBound(1, chip, 3);
    return cached(QStringLiteral("chip%1").arg(chip), density,
                  [chip](qreal d) { return chipImage(chip, d); });
}

QPixmap dealerHandPicture(int chip, qreal density) {
    chip = qBound(0, chip, 3);
    return cached(QStringLiteral("hand%1").arg(chip), density,
                  [chip](qreal d) { return dealerHandImage(chip, d); });
}

QPixmap tablePicture(qreal density) {
    return cached(QStringLiteral("table"), density, tableImage);
}
QPixmap pointerPicture(qreal density) {
    return cached(QStringLiteral("pointer"), density, pointerImage);
}
QPixmap tutorPicture(qreal density) {
    return cached(QStringLiteral("tutor"), density, tutorImage);
}
QPixmap tutorIconPicture(qreal density) {
    return cached(QStringLiteral("tutoricon"), density, tutorIconImage);
}
QPixmap peekPicture(qreal density) {
    return cached(QStringLiteral("peek"), density, peekImage);
}
QPixmap peekLightPicture(const QColor& colour, qreal density) {
    return cached(QStringLiteral("peeklight") + colour.name(QColor::HexArgb), density,
                  [colour](qreal d) { return peekLightImage(colour, d); });
}
QPixmap discardPicture(qreal density) {
    return cached(QStringLiteral("discard"), density, discardImage);
}
QPixmap splashTitlePicture(qreal density) {
    return cached(QStringLiteral("splash"), density, splashImage);
}
QPixmap whiteFlagPicture(qreal density) {
    return cached(QStringLiteral("wflag"), density, [](qreal d) { return flagImage(false, d); });
}
QPixmap chequeredFlagPicture(qreal density) {
    return cached(QStringLiteral("cflag"), density, [](qreal d) { return flagImage(true, d); });
}

QPainterPath tableLettering() {
    QPainterPath print = blackjackPaysText();
    print.addPath(insurancePaysText());
    return print;
}

QString pictureName(int id) {
    if (id == kFirstCardPicture) return QStringLiteral("face down");
    if (id < kFirstCardPicture || id > kLastCardPicture) return {};
    static const char* const ranks[] = {"ace",   "two",  "three", "four", "five",  "six", "seven",
                                        "eight", "nine", "ten",   "jack", "queen", "king"};
    static const char* const suits[] = {"clubs", "diamonds", "hearts", "spades"};
    const int code = id - kFirstCardPicture - 1;  // 0..51
    return QStringLiteral("%1 of %2")
        .arg(QLatin1String(ranks[code % 13]), QLatin1String(suits[code / 13]));
}

QImage maskedImage(const QImage& image, const QColor& mask) {
    QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb m = mask.rgba();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == m) line[x] = 0;
    }
    return img;
}

int renderPictures(const QString& folder, qreal density) {
    QDir().mkpath(folder);
    const QDir dir(folder);
    int written = 0;
    auto save = [&](const QPixmap& pm, const QString& name) {
        if (pm.toImage().save(dir.filePath(name + QStringLiteral(".png")))) ++written;
    };
    for (int id = kFirstCardPicture; id <= kLastCardPicture; ++id)
        save(picture(id, density), QStringLiteral("card_%1").arg(id));
    for (int c = 1; c <= 3; ++c) save(chipPicture(c, density), QStringLiteral("chip_%1").arg(c));
    for (int c = 0; c <= 3; ++c)
        save(dealerHandPicture(c, density), QStringLiteral("hand_%1").arg(c));
    save(tablePicture(density), QStringLiteral("table"));
    save(pointerPicture(density), QStringLiteral("pointer"));
    save(tutorPicture(density), QStringLiteral("tutor"));
    save(tutorIconPicture(density), QStringLiteral("tutor_icon"));
    save(peekPicture(density), QStringLiteral("peek"));
    save(peekLightPicture(Qt::black, density), QStringLiteral("peeklight_off"));
    save(peekLightPicture(Qt::red, density), QStringLiteral("peeklight_red"));
    save(peekLightPicture(Qt::green, density), QStringLiteral("peeklight_green"));
    save(discardPicture(density), QStringLiteral("discard"));
    save(splashTitlePicture(density), QStringLiteral("splash"));
    save(whiteFlagPicture(density), QStringLiteral("flag_white"));
    save(chequeredFlagPicture(density), QStringLiteral("flag_chequered"));

    // Contact sheet: the four suits in rows, the back at the end of each row.
    const int gap = 6;
    QImage sheet = canvas(QSize(14 * (74 + gap) + gap, 4 * (110 + gap) + gap), density,
                          QColor(0x1A, 0x6E, 0x37));
    {
        QPainter p(&sheet);
        for (int suit = 0; suit < 4; ++suit)
            for (int k = 0; k <= 13; ++k) {
                const int id = k == 13 ? kFirstCardPicture : kFirstCardPicture + 13 * suit + k + 1;
                p.drawPixmap(QPointF(gap + k * (74 + gap), gap + suit * (110 + gap)),
                             picture(id, density));
            }
    }
    if (sheet.save(dir.filePath(QStringLiteral("cards.png")))) ++written;
    return written;
}

QIcon programIcon() {
    QSvgRenderer svg(QStringLiteral(":/icons/org.larkvale.blackjack.svg"));
    if (!svg.isValid()) return {};
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
        img.fill(Qt::transparent);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        svg.render(&p);
        p.end();
        icon.addPixmap(QPixmap::fromImage(img));
    }
    return icon;
}

}  // namespace korvo
