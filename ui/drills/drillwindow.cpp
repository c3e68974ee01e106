#include "ui/drills/drillwindow.h"

#include "ui/common/screenfit.h"
#include "ui/common/twips.h"

namespace korvo {

void placeDrillWindow(QWidget* window, const QWidget* mainWindow, int leftTwips, int topTwips,
                      int widthTwips, int heightTwips) {
    // The frame's size is known once the window is shown; before that (and
    // on platforms without frames) it is the inner size.
    const QSize frame = window->frameGeometry().size() - window->geometry().size();
    const int width = widthTwips > 0 ? twipsToPixels(widthTwips) : window->frameGeometry().width();
    window->setFixedSize(width - frame.width(), twipsToPixels(heightTwips) - frame.height());
    const QPoint origin = mainWindow ? mainWindow->frameGeometry().topLeft() : QPoint();
    window->move(origin + QPoint(twipsToPixels(leftTwips), twipsToPixels(topTwips)));
    fitToScreen(window);
}

}  // namespace korvo
