/*
 * Offers two optional saves before the program is left, and ends with the dialog accepted or
 * rejected. Exit carries out the ticked saves first and accepts only when they succeed, so a
 * failed write keeps the dialog open for another try or a Cancel. Showing the dialog starts a
 * sound, and both buttons stop it before closing.
 */
#include "ui/shell/frmsave.h"

#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/engine/sounds.h"
#include "core/engine/tablestate.h"
#include "core/forms/appstate.h"
#include "ui/common/msgbox.h"
#include "ui/common/screenfit.h"
#include "ui/common/twips.h"
#include "ui/presentation/sounds.h"

namespace korvo {

// The dialog keeps references to `state` and `table`, so both must outlive it. The table is only
// read; `state` receives the new bankrolls.
FrmSave::FrmSave(AppState& state, const TableState& table, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      state_(state),
      table_(table) {
    setObjectName(QStringLiteral("frmSave"));
    fitToScreenOnShow(this);
    setWindowTitle(QStringLiteral("Save Options"));
    setModal(true);
    chkSettings = new QCheckBox(QStringLiteral("Save Settings?"), this);
    chkSettings->setObjectName(QStringLiteral("chkSettings"));
    chkBankroll = new QCheckBox(QStringLiteral("Save Total as Bankroll?"), this);
    chkBankroll->setObjectName(QStringLiteral("chkBankroll"));
    cmdExit = new QPushButton(QStringLiteral("Exit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdExit);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chkSettings);
    layout->addWidget(chkBankroll);
    layout->addStretch();
    layout->addLayout(buttons);
    setFixedSize(twipsToPixels(3240), twipsToPixels(1950));

    connect(cmdExit, &QPushButton::clicked, this, [this] {
        if (!saveTicked()) return;
        stopSound();
        accept();
    });
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        stopSound();
        reject();
    });
}

void FrmSave::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    cmdExit->setFocus();
    playSound(kSoundExit, 0, &state_.gs);
}

// Runs the ticked saves in order and stops at the first failure. The bankrolls are part of
// `state_.gs`, so the second save uses the same call as the first. With neither box ticked nothing
// is written and the result is true.
bool FrmSave::saveTicked() {
    auto save = [this] {
        if (const auto err = saveSettings(state_.gs, state_.sm)) {
            msgbox::show(this, QMessageBox::Critical, QStringLiteral("Save Options"),
                         QStringLiteral("The settings could not be saved.\n\n%1")
                             .arg(QString::fromStdString(err->message())));
            return false;
        }
        return true;
    };
    if (chkSettings->isChecked() && !save()) return false;
    if (chkBankroll->isChecked()) {
        // Seats count from 1. An empty seat keeps the bankroll already stored for it.
        for (int p = 1; p <= kSeats; ++p)
            if (state_.gs.seatType[p] != kSeatNone)
                state_.gs.bankroll[p] = table_.currentBankroll[p];
        if (!save()) return false;
    }
    return true;
}

}  // namespace korvo
