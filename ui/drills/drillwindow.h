// What the two drill windows share: their place beside the main window, in
// twips from its top-left corner, and their outer size in twips.
#pragma once

#include <QWidget>

namespace korvo {

// Puts `window` at `leftTwips`, `topTwips` from the top-left corner of
// `mainWindow`'s frame, its frame `widthTwips` x `heightTwips` (15 twips to
// a pixel). A width of 0 keeps the window's own width.
void placeDrillWindow(QWidget* window, const QWidget* mainWindow, int leftTwips, int topTwips,
                      int widthTwips, int heightTwips);

}  // namespace korvo
