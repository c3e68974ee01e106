#include "ui/common/screenfit.h"

#include "ui/common/preferences.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace korvo {

namespace {

// The frame of a window that has not been on screen yet: the window system
// adds it only then. A title bar and thin borders, as most desktops draw.
constexpr QMargins kUnknownFrame{4, 30, 4, 4};

bool remembering = false;

// Windows that place themselves every time (the splash) are not remembered.
bool remembered(const QWidget* window) {
    return remembering && !window->objectName().isEmpty() &&
           !(window->windowFlags() & Qt::FramelessWindowHint) &&
           window->windowType() != Qt::SplashScreen;
}

// Fits the window each time it is shown, after the dialog or the window
// itself has placed it; the first time, it goes back to where the player
// last left it. Its place is kept when it hides.
class ScreenFit : public QObject {
public:
    explicit ScreenFit(QObject* parent) : QObject(parent) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (!watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (e->type() == QEvent::Show) {
            if (!restored_ && remembered(window)) {
                if (const auto at = preferences::windowPosition(window->objectName()))
                    window->move(*at);
            }
            restored_ = true;
            fitToScreen(window);
        } else if (e->type() == QEvent::Hide && remembered(window) && !e->spontaneous()) {
            preferences::setWindowPosition(window->objectName(), window->pos());
        }
        return false;
    }

private:
    bool restored_ = false;
};

int placed(int at, int length, int low, int room) {
    if (length >= room) return low;
    return std::clamp(at, low, low + room - length);
}

}  // namespace

QRect fittedGeometry(const QRect& wanted, const QSize& minimum, const QMargins& frame,
                     const QRect& available) {
    const int frameW = frame.left() + frame.right(), frameH = frame.top() + frame.bottom();
    const QSize room(available.width() - frameW, available.height() - frameH);
    const QSize size = wanted.size().boundedTo(room).expandedTo(minimum);
    const int x =
        placed(wanted.x() - frame.left(), size.width() + frameW, available.x(), available.width());
    const int y =
        placed(wanted.y() - frame.top(), size.height() + frameH, available.y(), available.height());
    return {QPoint(x + frame.left(), y + frame.top()), size};
}

void fitToScreen(QWidget* window) {
    if (!window || !window->isWindow()) return;
    const QRect inside = window->geometry();
    QScreen* screen = QGuiApplication::screenAt(inside.center());
    if (!screen) screen = window->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    QMargins frame(window->geometry().left() - window->frameGeometry().left(),
                   window->geometry().top() - window->frameGeometry().top(),
                   window->frameGeometry().right() - window->geometry().right(),
                   window->frameGeometry().bottom() - window->geometry().bottom());
    if (frame.isNull() && !window->testAttribute(Qt::WA_WState_Created) &&
        !(window->windowFlags() & Qt::FramelessWindowHint))
        frame = kUnknownFrame;
    const QRect fitted =
        fittedGeometry(inside, window->minimumSize(), frame, screen->availableGeometry());
    if (fitted.size() != inside.size()) window->resize(fitted.size());
    // move() places the frame; the inside follows it.
    if (fitted.topLeft() != inside.topLeft())
        window->move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

void rememberWindowPositions(bool on) {
    remembering = on;
}

void fitToScreenOnShow(QWidget* window) {
    if (!window) return;
    window->installEventFilter(new ScreenFit(window));
}

}  // namespace korvo
