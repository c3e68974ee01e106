// Two small widgets of the simulator window: the block that keeps the main
// window from taking input while a run is under way, and a push button
// whose caption wraps at its blanks.
#pragma once

#include <QObject>
#include <QPointer>
#include <QPushButton>

class QWidget;

namespace korvo {

// While a run is under way the main window takes no input, as if the
// simulator still held the program's one thread: no game, drill or dialog
// can take the table from under the run. Painting and closing go on.
class MainInputBlock : public QObject {
public:
    MainInputBlock(QWidget* main, QObject* parent);
    ~MainInputBlock() override;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPointer<QWidget> main_;
};

// A button whose caption wraps onto the lines of a narrow button at its
// blanks, as the window's captions expect; text() keeps the caption as is.
// A run of two blanks or more starts a new line.
class WrapButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace korvo
