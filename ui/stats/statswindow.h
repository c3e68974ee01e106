// What the statistics windows share: no close box, centred on their owner,
// player buttons "1", "2", "3", an "OK" button that closes the window and
// then hands the front to the program's other windows, and "?" and F1 for
// the help topic. Each window is built anew at every opening.
#pragma once

#include <QColor>
#include <QDialog>
#include <array>
#include <functional>

#include "core/formats/statformats.h"

class QAbstractButton;
class QBoxLayout;
class QButtonGroup;
class QLabel;
class QPushButton;

namespace korvo {

class StatsWindow : public QDialog {
    Q_OBJECT
public:
    // `afterClose` runs once the window has closed with OK (the main
    // window's sendMainToBack).
    StatsWindow(const char* objectName, const QString& caption, const QString& helpTopic,
                QWidget* owner, std::function<void()> afterClose);

    // Player buttons optPlayer1..3, push-button style; `chosen` gets the seat.
    std::array<QPushButton*, 4> optPlayer{};  // 1..3
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdHelp = nullptr;

    // Centres the window on its owner (or the screen) at its size hint.
    void placeOnOwner();
    // Presses player button p: the window shows that seat.
    void choosePlayer(int p);

protected:
    // A row of "label" + the three player buttons, ready to add to a layout.
    QBoxLayout* playerRow(const QString& label);
    // OK and "?" at the bottom right.
    QBoxLayout* buttonRow();
    virtual void playerChosen(int p) = 0;
    void keyPressEvent(QKeyEvent* e) override;

    // A value label as the windows use them.
    static QLabel* valueLabel(QWidget* parent, const QString& name, const QString& text);
    static void setColoured(QLabel* label, const ColouredText& text);
    // Tells a screen reader which row and column a value belongs to: it reads
    // the value (the label's text) and then "row, column".
    static void describeCell(QLabel* value, const QString& row, const QString& column);
    static QColor colourOf(TextColour c);

private:
    QString helpTopic_;
    std::function<void()> afterClose_;
    QButtonGroup* players_ = nullptr;
};

// The grey of the bands behind groups of rows.
inline const QColor kBandGrey(0xC0, 0xC0, 0xC0);

}  // namespace korvo
