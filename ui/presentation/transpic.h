// The program's animation control: one picture shown over its container with
// one colour of it transparent (to drawing and to the mouse), able to hold
// child widgets (the tutor's label lies inside the tutor picture), with three
// effects: ffmove, Dissolve and Wipe.
//
// The effects block the thread for their length and handle no events; they
// repaint synchronously so each step reaches the screen. Their clock is the
// one of presentation/waiting.h, so tests run them without waiting.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <optional>

namespace korvo {

class Transpic : public QWidget {
    Q_OBJECT
public:
    explicit Transpic(QWidget* container);

    // Setting the picture resizes the control to the picture's size and
    // makes every pixel of the mask colour transparent.
    void setPicture(const QPixmap& picture);
    QPixmap picture() const { return picture_; }
    void setMaskColor(const QColor& colour);
    QColor maskColor() const { return maskColor_; }
    // 0 transparent (the default): only the picture's own pixels show;
    // 1 solid: the whole rectangle in BackColor with the picture over it.
    void setBackStyle(int style);
    int backStyle() const { return backStyle_; }
    void setBackColor(const QColor& colour);
    QColor backColor() const { return backColor_; }

    // Moves the control to (destx, desty) of its container, showing it. The
    // first call of a control only takes note of the background and shows
    // the control where it is; it moves from the second call on.
    void ffmove(int destx, int desty);
    bool backgroundSaved() const { return backgroundSaved_; }

    // dType 1: the picture appears block by block over dRate seconds and is
    // complete at the end; dType 0: it vanishes the same way and the control
    // ends visible but empty. dSize is the block size in pixels (below 1
    // counts as 1); a dRate below 0 counts as 1 second. Any other dType only
    // takes the control off the screen.
    void Dissolve(int dType, int dSize, double dRate);

    // The picture vanishes line by line, waiting wRate milliseconds after each
    // step: 1 left to right, 2 right to left, 3 top to bottom, 4 bottom to
    // top, 5 from the centre out. Any other direction shows the control and
    // changes nothing. The control stays visible, showing the background.
    void Wipe(int direction, double wRate);

    // Repaints the control with its picture (ends what an effect left shown).
    void Refresh();

    // Blocks an effect copied in its last run (for tests).
    int lastBlockCount() const { return lastBlocks_; }

Q_SIGNALS:
    void Click();
    void DblClick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void rebuild();
    void repaintNow();
    QImage pictureImage() const;  // what the control shows, device pixels
    QRect deviceRect(const QRectF& logical) const;

    QPixmap picture_;
    QColor maskColor_{Qt::white};
    QColor backColor_{Qt::white};
    int backStyle_ = 0;
    QImage shown_;                 // picture with the mask colour transparent
    std::optional<QImage> frame_;  // what an effect shows instead, device pixels
    bool backgroundSaved_ = false;
    int lastBlocks_ = 0;
};

}  // namespace korvo
