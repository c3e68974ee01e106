// The playing drill's window frmPdrill: the hand's message, the scores, the
// blinking light and the four answer buttons, and the Hands menu: the
// borderline hands or "My weak hands" from the practice record (a
// preference). It shows what the PlayingDrill says and forwards its
// commands and keys; the cards go on the main window's table.
#pragma once

#include <QWidget>

#include "core/drills/playingdrill.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;

namespace korvo {

class ProgressRecorder;

class FrmPdrill : public QWidget {
    Q_OBJECT
public:
    // `strategy` answers the weak hands; `recorder` (if any) is the
    // practice record they come from and the answers go to.
    FrmPdrill(DrillTable& table, const StrategyModel& strategy, QWidget* mainWindow,
              ProgressRecorder* recorder = nullptr);

    // Shows the window at its place, takes the table and reads `handsFile`;
    // a file that cannot be used is reported in a message box and leaves
    // "Start Drill" disabled.
    void begin(const QString& handsFile = QStringLiteral("borderline.dck"));

    PlayingDrill& drill() { return drill_; }

    QLabel* lblMessage = nullptr;
    QLabel* lblHouse = nullptr;
    QLabel* lblPlayer = nullptr;
    QFrame* picBlink = nullptr;
    QLabel* shpBlink = nullptr;
    QFrame* fmPlay = nullptr;
    QPushButton* cmdHit = nullptr;
    QPushButton* cmdStand = nullptr;
    QPushButton* cmdDouble = nullptr;
    QPushButton* cmdSplit = nullptr;
    QPushButton* cmdHelp = nullptr;
    QAction* mnuStart = nullptr;
    QAction* mnuExit = nullptr;
    QAction* mnuBorderline = nullptr;
    QAction* mnuWeakHands = nullptr;  // "My weak hands"

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool handleKey(QKeyEvent* e);
    void refresh();
    // Reads the record and deals the weak hands from it, or says why not.
    void useWeakHands();

    const StrategyModel& strategy_;
    ProgressRecorder* recorder_;
    QWidget* main_;
    PlayingDrill drill_;
};

}  // namespace korvo
