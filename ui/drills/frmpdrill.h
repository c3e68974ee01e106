// The playing drill's window frmPdrill: the hand's message, the scores, the
// blinking light and the four answer buttons. It shows what the
// PlayingDrill says and forwards its commands and keys; the cards go on the
// main window's table.
#pragma once

#include <QWidget>

#include "core/drills/playingdrill.h"

class QAction;
class QFrame;
class QLabel;
class QPushButton;

namespace korvo {

class FrmPdrill : public QWidget {
    Q_OBJECT
public:
    FrmPdrill(DrillTable& table, QWidget* mainWindow);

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

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool handleKey(QKeyEvent* e);
    void refresh();

    QWidget* main_;
    PlayingDrill drill_;
};

}  // namespace korvo
