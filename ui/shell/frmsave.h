// The exit dialog: save the settings, store the totals as bankrolls, exit.
#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;

namespace korvo {

struct AppState;
struct TableState;

class FrmSave : public QDialog {
    Q_OBJECT
public:
    FrmSave(AppState& state, const TableState& table, QWidget* parent);

    // Carries out the ticked saves; false (after a message) when a file could
    // not be written, so the program does not end and lose the settings.
    bool saveTicked();

    QCheckBox* chkSettings = nullptr;
    QCheckBox* chkBankroll = nullptr;
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    AppState& state_;
    const TableState& table_;
};

}  // namespace korvo
