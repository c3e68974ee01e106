// The art for a person to look at: every picture as a PNG, and a staged
// table. Part of korvo_shots, built but not run as a test.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>
#include <tuple>

#include "core/engine/card.h"
#include "core/engine/ports.h"
#include "ui/presentation/picturedrawing.h"
#include "ui/presentation/pictures.h"

using namespace korvo;

namespace {

// Writes every picture as a PNG into `folder` (card_100.png .. card_152.png,
// table.png, chip_1.png, hand_0.png, tutor_icon.png ...), plus a contact sheet
// of all cards (cards.png). Returns the number of files written.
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
    QImage sheet = art::canvas(QSize(14 * (74 + gap) + gap, 4 * (110 + gap) + gap), density,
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

}  // namespace

// Writes every picture as PNG when KORVO_ART_OUT names a folder; otherwise
// does nothing. For looking at the art:
//   KORVO_ART_OUT=/tmp/art build/bin/korvo_shots --gtest_filter='*RenderToFolder*'
TEST(PresentationPictures, RenderToFolder) {
    const QString out = qEnvironmentVariable("KORVO_ART_OUT");
    if (out.isEmpty()) GTEST_SKIP() << "set KORVO_ART_OUT to a folder to render the pictures";
    const qreal density = qEnvironmentVariableIsSet("KORVO_ART_DENSITY")
                              ? qEnvironmentVariable("KORVO_ART_DENSITY").toDouble()
                              : 1.0;
    EXPECT_EQ(renderPictures(out, density), 53 + 3 + 4 + 12 + 1);

    // A staged table at the places the main window uses, to judge the art
    // together: three seats, a three-way split, a double, chips, the pointer,
    // the peek device, the tutor and the dealer's hand bringing a chip.
    QImage table = tablePicture(density).toImage();
    {
        QPainter p(&table);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        auto put = [&](QPointF at, const QPixmap& pm) { p.drawPixmap(at, pm); };
        auto masked = [&](QPointF at, const QPixmap& pm, const QColor& mask) {
            QImage img = maskedImage(pm.toImage(), mask);
            img.setDevicePixelRatio(pm.devicePixelRatio());
            p.drawImage(at, img);
        };
        put({13, 12},
            discardPicture(density).copy(0, 0, qRound(40 * density), qRound(90 * density)));
        put({234, 0}, picture(cardPicture(40), density));
        put({250, 0}, picture(kCardBackPicture, density));
        const int seat1[] = {10, 23, 34};
        for (int k = 0; k < 3; ++k)
            put({484.0 + 12 * k, 170.0 - 18 * k}, picture(cardPicture(seat1[k]), density));
        const int split[3][2] = {{8, 29}, {21, 50}, {47, 3}};
        const int hx[] = {286, 243, 199};
        for (int h = 0; h < 3; ++h)
            for (int k = 0; k < 2; ++k)
                put({hx[h] + 12.0 * k, 216.0 - 18 * k}, picture(cardPicture(split[h][k]), density));
        put({87, 170}, picture(cardPicture(13), density));
        put({99, 152}, picture(cardPicture(27), density));
        put({111, 134}, picture(kCardBackPicture, density));
        put({496, 338}, chipPicture(3, density));
        put({296, 378}, chipPicture(2, density));
        put({240, 378}, chipPicture(2, density));
        put({198, 378}, chipPicture(2, density));
        put({94, 338}, chipPicture(1, density));
        put({96, 286}, chipPicture(1, density));
        put({284, 0}, peekPicture(density));
        put({304, 3}, peekLightPicture(Qt::green, density));
        masked({350, 118}, pointerPicture(density), kHandMaskColor);
        masked({450, 236}, dealerHandPicture(2, density), kHandMaskColor);
        masked({474, 282}, tutorPicture(density), kTutorMaskColor);
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSizeF(8.25);
        f.setBold(true);
        p.setFont(f);
        p.drawText(QRectF(474 + kTutorLabelLeft, 282 + kTutorLabelTop, kTutorLabelWidth,
                          kTutorLabelHeight),
                   Qt::AlignCenter | Qt::TextWordWrap, QStringLiteral("You should HIT"));
        f.setPointSizeF(14);
        p.setFont(f);
        p.setPen(Qt::red);
        p.drawText(QRectF(226, 84, 192, 27), Qt::AlignCenter, QStringLiteral("Shuffling"));
        p.setPen(Qt::white);
        f.setPointSizeF(8.25);
        p.setFont(f);
        for (auto [x, y, t] : {std::tuple{500, 350, "100"}, {300, 390, "25"}, {98, 350, "5"}})
            p.drawText(QPointF(x, y + 8), QString::fromLatin1(t));
        p.setPen(Qt::yellow);
        p.drawText(QPointF(490, 405), QStringLiteral("$1000"));
        p.drawText(QPointF(290, 447), QStringLiteral("$975"));
        p.drawText(QPointF(86, 405), QStringLiteral("$1012.5"));
    }
    EXPECT_TRUE(table.save(QDir(out).filePath(QStringLiteral("table_staged.png"))));
}
