// The splash window: the title picture and "Start Game".
#pragma once

#include <QDialog>

class QPushButton;

namespace korvo {

class FrmSplash : public QDialog {
    Q_OBJECT
public:
    explicit FrmSplash(QWidget* parent = nullptr);
    QPushButton* cmdStart = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent* e) override;
};

}  // namespace korvo
