/*
 * Asks for one whole number in a modal dialog and hands it back as an optional. The static ask()
 * keeps the dialog on the stack and runs it with exec(); OK goes through ok(), which lets the
 * dialog close only on text that parseCount() can read, while Skip rejects at once. The number
 * travels in count_, written just before accept(), so it is an answer only after an accepted run.
 */
#include "ui/drills/frmcountcheck.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/progress/countcheck.h"
#include "ui/common/dialogkit.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"

namespace korvo {

FrmCountCheck::FrmCountCheck(const QString& question, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("frmCountCheck"));
    setWindowTitle(QStringLiteral("Check my count"));
    setModal(true);

    lblQuestion = named(new QLabel(question, this), QStringLiteral("lblQuestion"));
    lblQuestion->setWordWrap(true);
    auto* label = new QLabel(QStringLiteral("&Running count:"), this);
    txtCount = named(new QLineEdit(this), QStringLiteral("txtCount"));
    // Eight characters leave room for a sign and seven digits: -1234567 fits whole, and a ninth
    // character is not taken.
    txtCount->setMaxLength(8);
    txtCount->setFixedWidth(80);
    txtCount->setAlignment(Qt::AlignRight);
    txtCount->setAccessibleName(QStringLiteral("Running count"));
    label->setBuddy(txtCount);
    auto* entry = new QHBoxLayout;
    entry->addWidget(label);
    entry->addWidget(txtCount);
    entry->addStretch();

    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdSkip = named(new QPushButton(QStringLiteral("Skip"), this), QStringLiteral("cmdSkip"));
    // Push buttons in a dialog are auto-default, so Skip would become the default button while it
    // has the focus and take Enter as a skip.
    cmdSkip->setAutoDefault(false);
    cmdSkip->setToolTip(QStringLiteral("Go on without checking the count this time"));
    cmdHelp = named(new QPushButton(QStringLiteral("?"), this), QStringLiteral("cmdHelp"));
    cmdHelp->setAccessibleName(QStringLiteral("Help"));
    cmdHelp->setAutoDefault(false);
    cmdHelp->setFixedWidth(28);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSkip);
    buttons->addWidget(cmdHelp);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblQuestion);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    setMinimumWidth(360);

    connect(cmdOK, &QPushButton::clicked, this, &FrmCountCheck::ok);
    connect(cmdSkip, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp, &QPushButton::clicked, this,
            [this] { showHelp(QStringLiteral("countcheck"), this); });
    installDialogKeys(this, QStringLiteral("countcheck"), true);
    txtCount->setFocus();
}

void FrmCountCheck::ok() {
    const QString typed = txtCount->text();
    const std::optional<int> count = parseCount(typed.toStdString());
    if (!count) {
        msgbox::show(this, QMessageBox::Warning, windowTitle(),
                     QString::fromStdString(badCountMessage(typed.toStdString())));
        // The dialog stays open with count_ untouched; with the refused text selected, the next
        // key typed replaces it.
        txtCount->selectAll();
        txtCount->setFocus();
        return;
    }
    count_ = *count;
    accept();
}

std::optional<int> FrmCountCheck::ask(const QString& question, QWidget* parent) {
    FrmCountCheck dialog(question, parent);
    // Every end other than accept() gives an empty result, which keeps a skipped question apart
    // from a count of 0.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.count();
}

}  // namespace korvo
