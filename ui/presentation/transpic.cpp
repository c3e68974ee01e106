/*
 * Keeps the control in layers: picture_ as it was set, shown_ derived from it by rebuild, and an
 * optional frame_ that painting prefers while it is set. The setters all end in rebuild, which
 * also works out the widget's mask. Dissolve and Wipe edit frame_ step by step, repainting
 * synchronously and sleeping between steps, and use deviceRect to turn the control's logical
 * pixels into image pixels. A frame_ can outlive its effect; it then covers the picture until
 * Refresh, a rebuild, hiding the control or another effect replaces it.
 */
#include "ui/presentation/transpic.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegion>
#include <algorithm>
#include <cmath>

#include "ui/common/twips.h"
#include "ui/presentation/pictures.h"
#include "ui/presentation/timings.h"
#include "ui/presentation/waiting.h"

namespace korvo {

namespace {}

Transpic::Transpic(QWidget* container) : QWidget(container) {
    if (container) setFont(container->font());
    setAttribute(Qt::WA_NoSystemBackground);
    resize(twipsToPixels(2010), twipsToPixels(1845));  // an empty control
}

void Transpic::setPicture(const QPixmap& picture) {
    picture_ = picture;
    // The new size must be in place before rebuild, which computes the mask from size(). A null
    // picture leaves the size as it was.
    if (!picture_.isNull()) resize(picture_.deviceIndependentSize().toSize());
    rebuild();
}

void Transpic::setMaskColor(const QColor& colour) {
    maskColor_ = colour;
    rebuild();
}

void Transpic::setBackStyle(int style) {
    // Any value but 1 falls back to transparent, so 2 is stored as 0.
    backStyle_ = style == 1 ? 1 : 0;
    rebuild();
}

void Transpic::setBackColor(const QColor& colour) {
    backColor_ = colour;
    rebuild();
}

void Transpic::rebuild() {
    frame_.reset();
    if (picture_.isNull()) {
        shown_ = QImage();
    } else if (backStyle_ == 1) {
        shown_ = QImage(picture_.size(), QImage::Format_ARGB32_Premultiplied);
        shown_.fill(backColor_);
        QPainter p(&shown_);
        p.drawImage(0, 0, picture_.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    } else {
        shown_ = maskedImage(picture_.toImage(), maskColor_);
    }
    // Painters on copies of this image then work in its own pixels, the units deviceRect returns.
    shown_.setDevicePixelRatio(1);
    // Mask pixels let the mouse through: the control's region is every
    // logical pixel that holds something of the picture.
    if (!shown_.isNull() && backStyle_ == 0) {
        const QSize logical = size();
        QImage bits(logical, QImage::Format_Mono);
        bits.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});  // 1 = black = inside
        bits.fill(0);
        // Image pixels per logical pixel. With an image 200 wide on a control 100 wide, sx is 2
        // and x = 3 looks at columns 6 and 7. The max with x0 + 1 below keeps at least one column
        // when the image is the smaller of the two.
        const qreal sx = static_cast<qreal>(shown_.width()) / std::max(1, logical.width());
        const qreal sy = static_cast<qreal>(shown_.height()) / std::max(1, logical.height());
        for (int y = 0; y < logical.height(); ++y)
            for (int x = 0; x < logical.width(); ++x) {
                const int x0 = static_cast<int>(x * sx),
                          x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
                const int y0 = static_cast<int>(y * sy),
                          y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
                bool any = false;
                for (int yy = y0; yy < y1 && yy < shown_.height() && !any; ++yy)
                    for (int xx = x0; xx < x1 && xx < shown_.width() && !any; ++xx)
                        any = qAlpha(shown_.pixel(xx, yy)) != 0;
                if (any) bits.setPixel(x, y, 1);
            }
        setMask(QBitmap::fromImage(bits));
    } else {
        clearMask();
    }
    update();
}

// Without a picture the effects still get a blank image of the control's size to work on.
QImage Transpic::pictureImage() const {
    if (!shown_.isNull()) return shown_;
    QImage empty(size(), QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    return empty;
}

QRect Transpic::deviceRect(const QRectF& logical) const {
    const QImage img = pictureImage();
    const qreal sx = static_cast<qreal>(img.width()) / std::max(1, width());
    const qreal sy = static_cast<qreal>(img.height()) / std::max(1, height());
    // Rounds outwards so neighbouring areas leave no gap, then cuts off what overhangs the image.
    // At a scale of 1.5, x = 3 with width 3 becomes 4.5 to 9, widened to 4 to 9.
    return QRectF(logical.x() * sx, logical.y() * sy, logical.width() * sx, logical.height() * sy)
        .toAlignedRect()
        .intersected(img.rect());
}

void Transpic::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& img = frame_ ? *frame_ : shown_;
    if (!img.isNull()) p.drawImage(rect(), img);
}

void Transpic::hideEvent(QHideEvent* event) {
    frame_.reset();  // shown again, the control shows its picture
    QWidget::hideEvent(event);
}

void Transpic::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing outside the control cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT Click();
    QWidget::mouseReleaseEvent(event);
}

// Qt also sends the releases around a double click, so a left double click emits Click, DblClick
// and Click again.
void Transpic::mouseDoubleClickEvent(QMouseEvent* event) {
    Q_EMIT DblClick();
    QWidget::mouseDoubleClickEvent(event);
}

// Uses repaint, not update, because no event loop runs during an effect. Going through the
// container also redraws what lies under the transparent parts.
void Transpic::repaintNow() {
    if (QWidget* container = parentWidget(); container && isVisible())
        container->repaint(geometry());
    else
        repaint();
}

void Transpic::Refresh() {
    frame_.reset();
    repaintNow();
}

void Transpic::ffmove(int destx, int desty) {
    if (!backgroundSaved_) {
        // The container's own painting keeps what lies under the control, so
        // there is nothing to copy; the first call only marks the control
        // ready and shows it where it is.
        backgroundSaved_ = true;
        show();
        repaintNow();
        return;
    }
    // Taken before the move so that the old place is repainted together with the new one and no
    // trail stays behind.
    const QRect old = geometry();
    move(destx, desty);
    show();
    if (QWidget* container = parentWidget()) container->repaint(QRegion(old).united(geometry()));
}

void Transpic::Dissolve(int dType, int dSize, double dRate) {
    if (dSize < 1) dSize = 1;
    if (dRate < 0) dRate = 1;
    lastBlocks_ = 0;
    const QImage picture = pictureImage();
    QImage background(picture.size(), QImage::Format_ARGB32_Premultiplied);
    background.fill(Qt::transparent);  // the container shows through

    if (dType != 0 && dType != 1) {
        hide();
        return;
    }
    // Blocks come from `source` onto the frame, which starts as the other image.
    const QImage& source = dType == 1 ? picture : background;
    // The frame shares its pixels with one of the two images until first painted on; QImage then
    // detaches it, so both originals stay intact.
    frame_ = dType == 1 ? background : picture;
    show();
    repaintNow();

    // Left fractional so the cut-off last column can be drawn too: width 100 with blocks of 3
    // gives 33.33, so c reaches 33 and its block starts at 99.
    const qreal columns = static_cast<qreal>(width()) / dSize;
    const qreal rows = static_cast<qreal>(height()) / dSize;
    // Enough blocks, repeats included, to cover most of the picture by the end.
    const double blocksWanted = 1.5 * std::ceil(columns) * std::ceil(rows);
    // The cap of one day keeps the conversion in range. A duration of 0 skips the loop, and with
    // it the division by duration, and goes straight to the end state.
    const qint64 duration = static_cast<qint64>(std::nearbyint(std::min(dRate, 86400.0) * 1000));
    WaitClock& clock = waitClock();
    const qint64 start = clock.now();
    QRandomGenerator* rng = QRandomGenerator::global();
    for (qint64 elapsed = 0; (elapsed = clock.now() - start) < duration;) {
        // The count follows the clock, not the number of frames, so a slow machine copies more
        // blocks per frame. With 867 blocks wanted over 750 ms, the target at 375 ms is 433.
        const int target = static_cast<int>(blocksWanted * static_cast<double>(elapsed) / duration);
        if (target > lastBlocks_) {
            QPainter p(&*frame_);
            // Source replaces alpha as well; with the default mode, transparent blocks would leave
            // the picture in place when it should vanish.
            p.setCompositionMode(QPainter::CompositionMode_Source);
            for (; lastBlocks_ < target; ++lastBlocks_) {
                const int c = static_cast<int>(columns * rng->generateDouble());
                const int k = static_cast<int>(rows * rng->generateDouble());
                const QRect block = deviceRect(QRectF(c * dSize, k * dSize, dSize, dSize));
                p.drawImage(block.topLeft(), source, block);
            }
        }
        repaintNow();
        effectSleep(std::min(timings::kEffectFrameMs, duration - elapsed));
    }
    // Whatever the machine managed, the end is complete.
    if (dType == 1)
        frame_.reset();
    else
        frame_ = background;
    repaintNow();
}

void Transpic::Wipe(int direction, double wRate) {
    const QImage picture = pictureImage();
    frame_ = picture;
    show();
    repaintNow();
    const int w = width(), h = height();
    const int hw = static_cast<int>(std::nearbyint(w / 2.0));
    const int hh = static_cast<int>(std::nearbyint(h / 2.0));
    // Negative pauses become 0, long ones stop at a minute, and infinity or NaN means no pause.
    const qint64 pause = std::isfinite(wRate)
                             ? static_cast<qint64>(std::nearbyint(std::clamp(wRate, 0.0, 60000.0)))
                             : 0;
    // Erasures add up in frame_. An empty area, such as the first one of each direction, erases
    // nothing but still repaints and pauses, so a width of 100 takes 101 pauses.
    auto step = [&](const QRect& logical) {
        const QRect r = deviceRect(logical);
        if (!r.isEmpty()) {
            QPainter p(&*frame_);
            p.setCompositionMode(QPainter::CompositionMode_Clear);
            p.fillRect(r, Qt::transparent);
        }
        repaintNow();
        effectSleep(pause);
    };
    switch (direction) {
        case 1:
            for (int j = 0; j <= w; ++j) step(QRect(0, 0, j, h));
            break;
        case 2:
            for (int j = w; j >= 0; --j) step(QRect(j, 0, w - j, h));
            break;
        case 3:
            for (int j = 0; j <= h; ++j) step(QRect(0, 0, w, j));
            break;
        case 4:
            for (int j = h; j >= 0; --j) step(QRect(0, j, w, h - j));
            break;
        case 5:
            // A square grows from the centre until it has reached the longer half. On 100 by 40, j
            // = 20 clears 40 by 40 at (30, 0), and j = 50 spans y from -30 to 70, which deviceRect
            // cuts to the image.
            for (int j = 0; j <= std::max(hw, hh); ++j) step(QRect(hw - j, hh - j, 2 * j, 2 * j));
            break;
        default:
            // Only the picture shows; nothing is wiped.
            frame_.reset();
            break;
    }
    repaintNow();
}

}  // namespace korvo
