/*
 * Shows message boxes or answers for them. The text is logged before the preset is looked at, so
 * it is kept either way, and one preset answers box after box until NoButton clears it.
 */
#include "ui/common/msgbox.h"

namespace korvo::msgbox {

namespace {
QMessageBox::StandardButton preset = QMessageBox::NoButton;
}

QStringList& log() {
    static QStringList texts;
    return texts;
}

void presetAnswer(QMessageBox::StandardButton answer) {
    preset = answer;
}

QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                 const QString& text, QMessageBox::StandardButtons buttons) {
    log().append(text);
    if (preset != QMessageBox::NoButton) return preset;
    QMessageBox box(icon, title, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace korvo::msgbox
