// The table's pictures: sizes, densities, mask colours, the card mapping.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <tuple>

#include "core/engine/card.h"
#include "core/engine/ports.h"
#include "ui/presentation/pictures.h"

using namespace korvo;

namespace {

QImage logicalImage(const QPixmap& pm) {
    // One image pixel per logical pixel, to look at fixed places.
    return pm.toImage().scaled(pm.deviceIndependentSize().toSize(), Qt::IgnoreAspectRatio,
                               Qt::FastTransformation);
}

}  // namespace

TEST(PresentationPictures, EveryPictureHasItsSizeAtEveryDensity) {
    struct Case {
        const char* name;
        std::function<QPixmap(qreal)> make;
        QSize size;
    };
    const std::vector<Case> cases = {
        {"back", [](qreal d) { return picture(100, d); }, kCardSize},
        {"ace of clubs", [](qreal d) { return picture(101, d); }, kCardSize},
        {"king of spades", [](qreal d) { return picture(152, d); }, kCardSize},
        {"chip 1", [](qreal d) { return chipPicture(1, d); }, kChipSize},
        {"chip 3", [](qreal d) { return chipPicture(3, d); }, kChipSize},
        {"empty hand", [](qreal d) { return dealerHandPicture(0, d); }, kDealerHandSize},
        {"hand with chip 2", [](qreal d) { return dealerHandPicture(2, d); }, kDealerHandSize},
        {"table", [](qreal d) { return tablePicture(d); }, QSize(633, 454)},
        {"pointer", [](qreal d) { return pointerPicture(d); }, QSize(37, 75)},
        {"tutor", [](qreal d) { return tutorPicture(d); }, QSize(150, 150)},
        {"peek", [](qreal d) { return peekPicture(d); }, QSize(41, 41)},
        {"peek light", [](qreal d) { return peekLightPicture(Qt::red, d); }, kPeekLightSize},
        {"discard", [](qreal d) { return discardPicture(d); }, QSize(100, 90)},
        {"splash", [](qreal d) { return splashTitlePicture(d); }, QSize(276, 276)},
        {"white flag", [](qreal d) { return whiteFlagPicture(d); }, kFlagSize},
        {"chequered flag", [](qreal d) { return chequeredFlagPicture(d); }, kFlagSize},
    };
    for (const Case& c : cases) {
        for (qreal density : {1.0, 2.0}) {
            const QPixmap pm = c.make(density);
            ASSERT_FALSE(pm.isNull()) << c.name;
            EXPECT_EQ(pm.deviceIndependentSize().toSize(), c.size) << c.name << " at " << density;
            EXPECT_EQ(pm.size(), c.size * density) << c.name << " at " << density;
        }
    }
}

TEST(PresentationPictures, CardIdsMapToTheirPictures) {
    // Card code 1 is the ace of clubs (101), 52 the king of spades (152), the
    // back is 100; outside 100..152 there is no picture.
    EXPECT_EQ(cardPicture(1), 101);
    EXPECT_EQ(cardPicture(52), 152);
    EXPECT_EQ(kCardBackPicture, 100);
    EXPECT_TRUE(picture(99).isNull());
    EXPECT_TRUE(picture(153).isNull());

    // The 53 pictures are all different, and the suits keep their colours:
    // the corner index of a club or spade is dark, of a diamond or heart red.
    std::vector<QImage> seen;
    for (int id = 100; id <= 152; ++id) {
        const QImage img = picture(id, 1).toImage();
        for (const QImage& other : seen) ASSERT_NE(img, other) << "picture " << id << " repeats";
        seen.push_back(img);
    }
    auto indexIsRed = [](int id) {
        const QImage img = logicalImage(picture(id, 1));
        int red = 0, dark = 0;
        for (int y = 4; y < 30; ++y)
            for (int x = 3; x < 16; ++x) {
                const QColor c = img.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90) ++red;
                if (c.red() < 60 && c.green() < 60 && c.blue() < 60) ++dark;
            }
        return red > dark;
    };
    for (int rank = 1; rank <= 13; ++rank) {
        EXPECT_FALSE(indexIsRed(100 + rank)) << "clubs " << rank;
        EXPECT_TRUE(indexIsRed(113 + rank)) << "diamonds " << rank;
        EXPECT_TRUE(indexIsRed(126 + rank)) << "hearts " << rank;
        EXPECT_FALSE(indexIsRed(139 + rank)) << "spades " << rank;
    }
}

TEST(PresentationPictures, MovingPicturesLieOnTheirMaskColour) {
    struct Case {
        const char* name;
        QPixmap pm;
        QColor mask;
        QPoint inside;  // a point of the figure, logical pixels
    };
    const std::vector<Case> cases = {
        {"pointer", pointerPicture(1), kHandMaskColor, QPoint(17, 65)},
        {"tutor", tutorPicture(1), kTutorMaskColor, QPoint(100, 20)},
        {"empty hand", dealerHandPicture(0, 1), kHandMaskColor, QPoint(21, 40)},
        {"hand with chip", dealerHandPicture(3, 1), kHandMaskColor, QPoint(21, 78)},
    };
    for (const Case& c : cases) {
        const QImage img = c.pm.toImage();
        // The corners are the mask colour, and masking makes them transparent
        // while the figure stays opaque.
        EXPECT_EQ(img.pixelColor(0, img.height() - 1), c.mask) << c.name;
        EXPECT_EQ(img.pixelColor(img.width() - 1, img.height() - 1).rgb(), c.mask.rgb()) << c.name;
        const QImage masked = maskedImage(img, c.mask);
        EXPECT_EQ(qAlpha(masked.pixel(0, img.height() - 1)), 0) << c.name;
        EXPECT_EQ(qAlpha(masked.pixel(c.inside)), 255) << c.name;
    }
    // The tutor's label lies inside the balloon: its whole rectangle is drawn.
    const QImage tutor = maskedImage(tutorPicture(1).toImage(), kTutorMaskColor);
    for (int y = kTutorLabelTop; y < kTutorLabelTop + kTutorLabelHeight; ++y)
        for (int x = kTutorLabelLeft; x < kTutorLabelLeft + kTutorLabelWidth; ++x)
            ASSERT_EQ(qAlpha(tutor.pixel(x, y)), 255) << x << "," << y;
}

TEST(PresentationPictures, ChipForAmount) {
    const std::vector<std::pair<int, int>> cases = {{25, 2}, {100, 3}, {30, 1},  {200, 3},
                                                    {75, 2}, {5, 1},   {125, 2}, {1, 1}};
    for (auto [amount, chip] : cases) EXPECT_EQ(chipForAmount(amount), chip) << amount;
}

// The windows' icon comes from the SVG built into the program: a white card
// on the green felt and a red chip, at every size a desktop asks for.
TEST(PresentationPictures, ProgramIconShowsTheCardAndTheChip) {
    const QIcon icon = programIcon();
    ASSERT_FALSE(icon.isNull());
    for (int size : {16, 32, 48, 256}) {
        const QImage img = icon.pixmap(size, size).toImage();
        ASSERT_EQ(img.size(), QSize(size, size)) << size;
        // Whether a pixel of the quarter (qx, qy) looks like `colour`.
        const auto inQuarter = [&](int qx, int qy, auto colour) {
            for (int y = qy * size / 2; y < (qy + 1) * size / 2; ++y)
                for (int x = qx * size / 2; x < (qx + 1) * size / 2; ++x)
                    if (colour(QColor(img.pixel(x, y)))) return true;
            return false;
        };
        const auto white = [](QColor c) { return c.lightness() > 220; };
        const auto green = [](QColor c) { return c.green() > 80 && c.red() < 60 && c.blue() < 90; };
        const auto red = [](QColor c) { return c.red() > 150 && c.green() < 80 && c.blue() < 80; };
        EXPECT_TRUE(inQuarter(0, 0, white)) << size;
        EXPECT_TRUE(inQuarter(0, 1, green)) << size;
        EXPECT_TRUE(inQuarter(1, 1, red)) << size;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << size;  // round corners
    }
}
