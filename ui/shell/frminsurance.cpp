/*
 * Asks one player a yes-or-no insurance question in a small modal window and reports the answer as
 * the dialog result. The buttons end it through accept() and reject(), so whoever shows it reads
 * the choice from QDialog's finished signal or result. Escape is swallowed before QDialog can turn
 * it into a rejection.
 */
#include "ui/shell/frminsurance.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/common/screenfit.h"
#include "ui/common/twips.h"

namespace korvo {

FrmInsurance::FrmInsurance(int seat, QWidget* mainWindow)
    : QDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    // With CustomizeWindowHint, only the hints named in the constructor's flags apply, so the
    // title bar has no close button.
    setObjectName(QStringLiteral("frmInsurance"));
    fitToScreenOnShow(this);
    setWindowTitle(QStringLiteral("Player %1").arg(seat));
    setModal(true);
    lblInsurance = new QLabel(QStringLiteral("Insurance?"), this);
    lblInsurance->setObjectName(QStringLiteral("lblInsurance"));
    lblInsurance->setAlignment(Qt::AlignCenter);
    QFont f = lblInsurance->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    lblInsurance->setFont(f);
    cmdYes = new QPushButton(QStringLiteral("&Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdNo = new QPushButton(QStringLiteral("&No"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    // Enter declines unless the focus has moved to Yes.
    cmdNo->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblInsurance);
    layout->addLayout(buttons);
    connect(cmdYes, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNo, &QPushButton::clicked, this, &QDialog::reject);
    // Taken after the layout is filled, since the size hint comes from its contents.
    setFixedSize(sizeHint());
    // 5000 twips right of and 650 below the main window's corner.
    if (mainWindow)
        move(mainWindow->geometry().topLeft() + QPoint(twipsToPixels(5000), twipsToPixels(650)));
}

// No close box: Escape does not close the question either; it needs an answer.
void FrmInsurance::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(e);
}

}  // namespace korvo
