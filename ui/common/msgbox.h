// Every message box of the program goes through here, so tests can answer
// them without a screen and read what was said.
#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

class QWidget;

namespace korvo::msgbox {

// Shows a message box and returns the button chosen.
QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                 const QString& text,
                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Tests: answer every box at once with `answer` instead of showing it, and
// keep the texts shown in `log`. Pass NoButton to show boxes again.
void presetAnswer(QMessageBox::StandardButton answer);
QStringList& log();

}  // namespace korvo::msgbox
