/*
 * Turns a request for a picture into a finished pixmap at the wanted density. The functions that
 * return a QPixmap build a text key from what is shown and hand it to cached() with a drawing
 * function, which runs only when that key and density are not stored yet. Arguments are clamped or
 * rejected before the key is made, so bad values add no entries. The stored pixmaps share one map,
 * emptied when the application object goes. The lettering, masking and icon functions work afresh
 * on every call.
 */
#include "ui/presentation/pictures.h"

// The pictures' cache and the interface; each subject is drawn in its own
// file (cardpictures, courtpictures, figurepictures, feltpicture,
// piecepictures) over the helpers of picturedrawing.
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgRenderer>
#include <functional>
#include <map>

#include "ui/presentation/picturedrawing.h"

namespace korvo {

using namespace art;

namespace {

// ---------------------------------------------------------------------------
// Cache

using Painter = std::function<QImage(qreal)>;

// The map is built at the first call. The lambda registers the clean-up exactly once, and at exit
// it reaches the same map through this function. Static pixmaps left for the normal end of the
// program would outlive the application object they depend on.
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
    // The density is resolved before the key is made, so 0 and the same density given outright
    // share one entry. Hundredths make the key robust against rounding: 1.25 and 1.2504 both give
    // 125.
    const auto k = std::make_pair(key, qRound(density * 100));
    auto it = cache.find(k);
    if (it != cache.end()) return it->second;
    QPixmap pm = QPixmap::fromImage(make(density));
    // With a ratio of 2, a pixmap 148 pixels wide is laid out as 74 logical ones.
    pm.setDevicePixelRatio(density);
    cache.emplace(k, pm);
    return pm;
}

}  // namespace

qreal pictureDensity() {
    // Without an application object there is no screen to ask, so 1 is used.
    const qreal d = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    return d >= 1 ? d : 1.0;
}

QPixmap picture(int id, qreal density) {
    if (id < kFirstCardPicture || id > kLastCardPicture) return {};
    return cached(QStringLiteral("card%1").arg(id), density, [id](qreal d) {
        // Id 100 draws the back; 101..152 become face codes 1..52.
        return id == kFirstCardPicture ? cardBackImage(d)
                                       : cardFaceImage(id - kFirstCardPicture, d);
    });
}

QPixmap chipPicture(int chip, qreal density) {
    // Clamped before the key is made: chip 0 is drawn and stored as chip 1, chip 9 as chip 3.
    chip = qBound(1, chip, 3);
    return cached(QStringLiteral("chip%1").arg(chip), density,
                  [chip](qreal d) { return chipImage(chip, d); });
}

QPixmap dealerHandPicture(int chip, qreal density) {
    // Here 0 is a picture of its own, the empty hand, so the lower bound differs from chipPicture.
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
    // The name includes alpha, so two colours that differ only in opacity get separate entries.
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
    // Id 140 gives code 39: 39 % 13 = 0 is the ace and 39 / 13 = 3 is spades. The range checks
    // above keep both indexes inside their tables.
    const int code = id - kFirstCardPicture - 1;  // 0..51
    return QStringLiteral("%1 of %2")
        .arg(QLatin1String(ranks[code % 13]), QLatin1String(suits[code / 13]));
}

QImage maskedImage(const QImage& image, const QColor& mask) {
    // Converting fixes the layout at one QRgb per pixel, and writing through scanLine detaches the
    // copy, so the caller's image stays as it was. An opaque mask has the same value premultiplied
    // or not; a half-transparent outline pixel differs in alpha and is kept.
    QImage img = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb m = mask.rgba();
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if (line[x] == m) line[x] = 0;
    }
    return img;
}

QIcon programIcon() {
    QSvgRenderer svg(QStringLiteral(":/icons/org.larkvale.blackjack.svg"));
    if (!svg.isValid()) return {};
    QIcon icon;
    // The SVG is rendered anew at each size, so small icons are not shrunk from a big one.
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
