#include "ui/presentation/picanimation.h"

#include <QPainter>
#include <QRegion>
#include <QWidget>
#include <cmath>

#include "ui/presentation/pictures.h"
#include "ui/presentation/waiting.h"

namespace korvo {

namespace {

// The moving picture: a child on top of everything else of the window,
// never taking the mouse.
class Sprite : public QWidget {
public:
    Sprite(QWidget* window, QImage image, QSize size) : QWidget(window), image_(std::move(image)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        resize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawImage(rect(), image_);
    }

private:
    QImage image_;
};

int roundHalfEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

}  // namespace

QList<QPoint> animatePicture(QWidget* window, const QPixmap& picture, int x1, int y1, int x2,
                             int y2, int steps, int ms) {
    QList<QPoint> drawn;
    if (!window || picture.isNull() || steps < 1) return drawn;
    QImage image = maskedImage(picture.toImage(), kHandMaskColor);
    image.setDevicePixelRatio(1);
    Sprite sprite(window, image, picture.deviceIndependentSize().toSize());
    sprite.raise();
    const int dx = roundHalfEven(static_cast<double>(x1 - x2) / steps);
    const int dy = roundHalfEven(static_cast<double>(y1 - y2) / steps);
    int x = x1, y = y1;
    QRect last;
    for (int i = 1; i <= steps; ++i) {
        // One repaint restores the last place and draws the new one, so the
        // picture never flickers off between steps.
        sprite.move(x, y);
        sprite.show();
        window->repaint(QRegion(last).united(sprite.geometry()));
        last = sprite.geometry();
        drawn.append(QPoint(x, y));
        effectSleep(ms);
        x -= dx;
        y -= dy;
    }
    sprite.hide();
    window->repaint(last);
    return drawn;
}

}  // namespace korvo
