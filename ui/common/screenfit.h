// Every window fits the screen it opens on: no larger than the screen's
// free area (a resizable window is shrunk, never below its minimum) and
// wholly on it, so its caption and buttons stay within reach on a small
// screen.
#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

namespace korvo {

// Where a window whose inside wants `wanted` (position and size, frame not
// included) goes on a screen whose free area is `available`, with a frame
// of `frame` around it and at least `minimum` inside. The whole frame lands
// on the free area where it can; a window larger than the area even at its
// minimum keeps its top-left corner (and so its caption) on screen.
QRect fittedGeometry(const QRect& wanted, const QSize& minimum, const QMargins& frame,
                     const QRect& available);

// Fits `window` to the screen it opens on every time it is shown, after its
// own placing (and, when positions are remembered, after putting it back
// where the player left it). Every top-level window calls this in its
// constructor.
void fitToScreenOnShow(QWidget* window);

// Windows also open where the player left them last time (their position
// only), kept in the program's preferences. The program turns this on; it is
// off in the window tests unless a test turns it on.
void rememberWindowPositions(bool on);

// Fits `window` now, on the screen under its middle (else the main screen).
void fitToScreen(QWidget* window);

}  // namespace korvo
