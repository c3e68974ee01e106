/*
 * Shows the title picture in a small frameless window, plays the title tune on showing, and
 * accepts the dialog when its one button is pressed.
 */
#include "ui/shell/frmsplash.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "core/engine/sounds.h"
#include "ui/common/screenfit.h"
#include "ui/presentation/pictures.h"
#include "ui/presentation/sounds.h"

namespace korvo {

FrmSplash::FrmSplash(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    fitToScreenOnShow(this);
    setFixedSize(276, 276);
    cmdStart = new QPushButton(QStringLiteral("Start Game"), this);
    cmdStart->setObjectName(QStringLiteral("cmdStart"));
    cmdStart->setDefault(true);
    // The button is at least 110 by 30 pixels and grows with its caption. At that minimum it sits
    // at x = (276 - 110) / 2 = 83 and y = 276 - 30 - 14 = 232.
    const QSize hint = cmdStart->sizeHint().expandedTo(QSize(110, 30));
    cmdStart->setGeometry((width() - hint.width()) / 2, height() - hint.height() - 14, hint.width(),
                          hint.height());
    connect(cmdStart, &QPushButton::clicked, this, &QDialog::accept);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void FrmSplash::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The title tune is heard whatever the settings will say.
    playSound(kSoundSplash, 0, nullptr);
}

void FrmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // The picture is scaled to the whole window, whatever its own size.
    p.drawPixmap(rect(), splashTitlePicture());
}

}  // namespace korvo
