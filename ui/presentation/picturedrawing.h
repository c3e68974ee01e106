// What the picture files share: the canvas and text helpers, the suits, the
// common colours, and the functions that draw each picture as an image at a
// density. Only the files of the pictures include this; the rest of the
// program goes through pictures.h, which keeps the made pictures.
#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QSize>
#include <QString>
#include <cstdint>

namespace korvo::art {

// Canvas and helpers (picturedrawing.cpp)
QImage canvas(QSize size, qreal density, const QColor& fill = Qt::transparent);
void smooth(QPainter& p);
// Puts a picture drawn on transparency onto its mask colour: fully transparent
// pixels become the opaque mask colour, the rest stays as drawn.
QImage onMask(QImage img, const QColor& mask);
QFont font(const QString& family, int pixelSize, int weight = QFont::Bold,
           int stretch = QFont::Unstretched);

inline const QString kSerif = QStringLiteral("DejaVu Serif");
inline const QString kSans = QStringLiteral("DejaVu Sans");
inline const QString kCondensed = QStringLiteral("DejaVu Sans Condensed");

// Text as a path centred on (cx, baseline y), so it scales cleanly.
QPainterPath textPath(const QString& text, const QFont& f, qreal cx, qreal baseline);
// A text path centred in both directions on (cx, cy).
QPainterPath centredText(const QString& text, const QFont& f, qreal cx, qreal cy);
// Deterministic fine grain, ±amount per channel, for felt and wood.
void grain(QImage& img, int amount, uint32_t seed);

// Suits, in a unit box centred on the origin (x and y in -0.5 .. 0.5).
enum Suit { Clubs = 0, Diamonds = 1, Hearts = 2, Spades = 3 };
QPainterPath suitPath(int suit);
QColor suitColour(int suit);
// Draws a suit of height `size` centred on `c`, upside down when `flip`.
void drawSuit(QPainter& p, int suit, QPointF c, qreal size, bool flip, const QColor& colour);

// Colours shared by the cards, the figures and the pieces.
inline const QColor kGold(0xE2, 0xB1, 0x3C);
inline const QColor kGoldDark(0x9A, 0x6A, 0x10);
inline const QColor kSkin(0xF6, 0xD2, 0xAE);
inline const QColor kInk(0x22, 0x1A, 0x14);

// Cards (cardpictures.cpp, the court figures in courtpictures.cpp)
void cardCourt(QPainter& p, int suit, int rank);
QImage cardBackImage(qreal density);
QImage cardFaceImage(int code, qreal density);

// Chips and figures (figurepictures.cpp)
struct ChipColours {
    QColor body, spot;
};
ChipColours chipColours(int chip);
// A chip seen from above, centred on `c` with radius `r` (21 for the table's chips).
void drawChip(QPainter& p, int chip, QPointF c, qreal r);
QImage chipImage(int chip, qreal density);
QImage dealerHandImage(int chip, qreal density);
QImage pointerImage(qreal density);
QImage tutorImage(qreal density);
QImage tutorIconImage(qreal density);

// The felt (feltpicture.cpp)
QPainterPath blackjackPaysText();
QPainterPath insurancePaysText();
// Green felt lit from `centre`: light, middle and dark at the middle stop
// `mid`, with a fine grain so it does not look flat.
QImage feltImage(QSize size, qreal density, QPointF centre, qreal radius, qreal mid, QColor light,
                 QColor middle, QColor dark, quint32 grainSeed);
QImage tableImage(qreal density);

// The other pieces (piecepictures.cpp)
QImage peekImage(qreal density);
QImage peekLightImage(const QColor& colour, qreal density);
QImage discardImage(qreal density);
QImage flagImage(bool chequered, qreal density);
QImage splashImage(qreal density);

}  // namespace korvo::art
