// The counting drill's window frmDrill: the clock, Shuffle, Restart, Hit,
// the two flags and the menus. It shows what the CountingDrill says and
// forwards its commands; the cards go on the main window's table. "Check my
// count" asks with the dialog frmCountCheck; its two options are the
// player's preferences.
#pragma once

#include <QWidget>
#include <array>

#include "core/drills/countingdrill.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace korvo {

class FrmDrill : public QWidget {
    Q_OBJECT
public:
    // `mainWindow` is the window whose table the drill deals on; `record`
    // (if any) keeps each shoe dealt to its end.
    FrmDrill(DrillTable& table, QWidget* mainWindow, DrillRecordPort* record = nullptr);

    // Shows the window at its place and opens the drill: the places, the
    // decks and the first shuffle. The table must be in the drill's mode.
    void begin();

    CountingDrill& drill() { return drill_; }

    QLineEdit* txtClock = nullptr;
    QPushButton* cmdShuffle = nullptr;
    QPushButton* cmdRestart = nullptr;
    QPushButton* cmdHit = nullptr;
    QPushButton* cmdHelp = nullptr;
    QLabel* imgWflag = nullptr;
    QLabel* imgCflag = nullptr;
    QLabel* lblVerdict = nullptr;  // the answer to "Check my count"
    QTimer* tmrClock = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuOne = nullptr;
    QAction* mnuTwo = nullptr;
    std::array<QAction*, 4> mnuDecks{};  // One, Two, Four, Eight
    QAction* mnuToggle = nullptr;
    QAction* mnuCheckCount = nullptr;  // "Check my count"
    QAction* mnuStopEachDeck = nullptr;

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool handleKey(QKeyEvent* e);
    void refresh();

    QWidget* main_;
    CountingDrill drill_;
};

}  // namespace korvo
