// Every picture of the table, drawn by the program itself with QPainter at
// the screen's pixel density, so the art stays crisp on a high-density
// screen. Sizes are in logical (device-independent) pixels; each picture is
// made once per density and then kept.
//
// Pictures that move over the table (the pointer, the tutor, the dealer's
// hands) lie on a mask colour, like the bitmaps of the animation control
// expect: every pixel of that exact colour is transparent on the table. Their
// anti-aliased outlines are partly transparent instead of blended into the
// green, so no green fringe shows.
#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainterPath>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

namespace korvo {

// Mask colours of the moving pictures.
inline const QColor kHandMaskColor{0, 128, 0};   // pointer, dealer's hands
inline const QColor kTutorMaskColor{0, 255, 0};  // tutor figure

// Sizes of the pictures, logical pixels.
constexpr QSize kTableSize{633, 454};
constexpr QSize kCardSize{74, 110};
constexpr QSize kChipSize{42, 42};
constexpr QSize kDealerHandSize{42, 90};
constexpr QSize kPointerSize{37, 75};
constexpr QSize kTutorSize{150, 150};
constexpr QSize kPeekSize{41, 41};
constexpr QSize kPeekLightSize{14, 14};  // sits at (20, 3) on the peek device
constexpr QSize kDiscardSize{100, 90};
constexpr QSize kSplashTitleSize{276, 276};
constexpr QSize kFlagSize{40, 48};

// Where lblTutor lies inside the tutor picture (inside its speech balloon).
constexpr int kTutorLabelLeft = 64, kTutorLabelTop = 6, kTutorLabelWidth = 77,
              kTutorLabelHeight = 27;
// What the tutor picture draws: the balloon round lblTutor and the croupier
// under its right end; everything else is mask colour.
constexpr QRectF kTutorBalloon(62.5, 1.5, 86, 37);
constexpr QRectF kTutorFigure(108, 38, 39, 44);
constexpr QSize kTutorIconSize{32, 32};

// The corner index of a card face (rank over suit) lies inside this
// rectangle, and the same turned round in the opposite corner. It stays in
// sight in a fanned hand, where the next card lies 12 pixels to the right.
constexpr QRect kCardIndexRect{1, 4, 11, 28};

// Picture ids of the cards: 100 the back, 101..152 the faces (100 + card id;
// ids 1..13 clubs ace..king, then diamonds, hearts, spades).
constexpr int kFirstCardPicture = 100;
constexpr int kLastCardPicture = 152;

// The density pictures are drawn at when none is given: the highest of the
// screens, at least 1.
qreal pictureDensity();

// The card picture `id` (100..152) at `density` (0: pictureDensity()). An id
// outside 100..152 gives a null pixmap.
QPixmap picture(int id, qreal density = 0);

// Chip 1 red, 2 green, 3 black (42 x 42, transparent round it).
QPixmap chipPicture(int chip, qreal density = 0);

// The dealer's hand picHC(0..3): 0 empty, 1..3 holding that chip; on
// kHandMaskColor. The chip in the hand fills the lowest 42 x 42 pixels.
QPixmap dealerHandPicture(int chip, qreal density = 0);

QPixmap tablePicture(qreal density = 0);    // 633 x 454
QPixmap pointerPicture(qreal density = 0);  // 37 x 75 on kHandMaskColor
QPixmap tutorPicture(qreal density = 0);    // 150 x 150 on kTutorMaskColor
// The croupier's head and shoulders, kTutorIconSize, transparent round him:
// the picture of the advice buttons.
QPixmap tutorIconPicture(qreal density = 0);
QPixmap peekPicture(qreal density = 0);  // 41 x 41
// The peek device's light, 14 x 14, round and transparent outside: off is
// black; pass Qt::red or Qt::green for its flashes.
QPixmap peekLightPicture(const QColor& colour, qreal density = 0);
QPixmap discardPicture(qreal density = 0);        // 100 x 90, the cards in the tray
QPixmap splashTitlePicture(qreal density = 0);    // 276 x 276
QPixmap whiteFlagPicture(qreal density = 0);      // 40 x 48, transparent round it
QPixmap chequeredFlagPicture(qreal density = 0);  // 40 x 48, transparent round it

// The program's icon (a card and a chip on the felt), drawn from the same SVG
// the desktop's icon theme gets, at 16 to 256 pixels: the windows' icon.
// Null when the SVG cannot be read.
QIcon programIcon();

// The printed lettering of the table picture ("BLACKJACK PAYS 3 TO 2" and
// the insurance line), as outlines in table pixels: labels keep clear of it.
QPainterPath tableLettering();

// What a card picture shows, in words: "nine of hearts", "face down" for the
// back (100); empty outside 100..152.
QString pictureName(int id);

// A copy of `image` in which every pixel of exactly `mask` is transparent.
QImage maskedImage(const QImage& image, const QColor& mask);

}  // namespace korvo
