// Sliding a masked picture across a window: the dealer's hand bringing and
// taking chips.
#pragma once

#include <QList>
#include <QPixmap>
#include <QPoint>

class QWidget;

namespace korvo {

// Slides `picture` (its pixels of kHandMaskColor transparent) over `window`
// from (x1, y1) towards (x2, y2) in `steps` steps, showing each place for
// `ms` milliseconds. The step is (x1 - x2) / steps and (y1 - y2) / steps,
// each rounded to a whole pixel, halves to the even neighbour: the first
// place drawn is (x1, y1), the target itself is not drawn, and nothing is
// left on the window at the end. Blocks for steps x ms and handles no
// events. Positions are in the window's own pixels and may lie partly
// outside it. Returns the places drawn (nothing for steps below 1, a null
// picture or no window).
QList<QPoint> animatePicture(QWidget* window, const QPixmap& picture, int x1, int y1, int x2,
                             int y2, int steps, int ms);

}  // namespace korvo
