// The play options dialog: sounds, count display, peek device, errors and
// tutors, hands down, and the four delays. "OK" stores them; "Cancel" or
// Escape leaves every option as it was.
#pragma once

#include <QDialog>

#include "core/engine/tablestate.h"
#include "core/forms/settingsforms.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace korvo {

class Engine;

class FrmOptions : public QDialog {
    Q_OBJECT
public:
    // "Display Count" acts on the table through `engine` at once.
    FrmOptions(Engine& engine, GameSettings& settings, QWidget* parent);

    QCheckBox* chkCasino = nullptr;
    QCheckBox* chkAction = nullptr;
    QCheckBox* chkCount = nullptr;
    QCheckBox* chkPeek = nullptr;
    QCheckBox* chkErrors = nullptr;
    QCheckBox* chkBtutor = nullptr;
    QCheckBox* chkPtutor = nullptr;
    QCheckBox* chkHandsDown = nullptr;
    QCheckBox* chkTotal = nullptr;   // "Show Hand Totals", a preference of our own
    QCheckBox* chkRecord = nullptr;  // the practice record, a preference
    QLineEdit* txtShuffle = nullptr;
    QLineEdit* txtDeal = nullptr;
    QLineEdit* txtPlay = nullptr;
    QLineEdit* txtCollect = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdHelp = nullptr;

public Q_SLOTS:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    OptionsForm shown() const;
    void ok();

    Engine& engine_;
    GameSettings& gs_;
    GameSettings before_;                    // the settings as the dialog found them
    Arr1<bool, kSeats> countShownBefore_{};  // the count labels showing then
    OptionsForm opened_;
};

}  // namespace korvo
