// The insurance question put to a human seat when the dealer shows an ace.
#pragma once

#include <QDialog>

class QPushButton;
class QLabel;

namespace korvo {

class FrmInsurance : public QDialog {
    Q_OBJECT
public:
    // Opens beside the main window with the caption "Player " and the seat.
    FrmInsurance(int seat, QWidget* mainWindow);

    QLabel* lblInsurance = nullptr;
    QPushButton* cmdYes = nullptr;
    QPushButton* cmdNo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};

}  // namespace korvo
