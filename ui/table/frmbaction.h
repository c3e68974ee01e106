// The bet dialog: unit, multiples, the wager box, OK, advice and help.
#pragma once

#include <QDialog>
#include <array>

#include "core/engine/ports.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QButtonGroup;

namespace korvo {

class Engine;

class FrmBaction : public QDialog {
    Q_OBJECT
public:
    FrmBaction(Engine& engine, QWidget* parent);

    // Shows what the engine's bet state says.
    void showState(const BetDialogState& state);

    QComboBox* cboUnit = nullptr;
    std::array<QRadioButton*, 10> Option1{};
    QLineEdit* Text2 = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdRec = nullptr;
    QPushButton* cmdHelp = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    bool handleKey(QKeyEvent* e);
    void confirm();

    Engine& engine_;
    QButtonGroup* multiples_ = nullptr;
    bool updating_ = false;  // showing engine state, not a user's choice
    bool keysFirst_ = true;
};

}  // namespace korvo
