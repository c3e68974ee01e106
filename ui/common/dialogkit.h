// Small pieces every settings dialog shares: the help key, Escape, and what
// happens to the typed values that "OK" refused.
#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace korvo {

struct RefusedValue;
struct Refusals;

// F1 opens the help page of `topic` whatever control has the focus. Escape
// is "Cancel" (the dialog's reject) when `escapeCancels`; otherwise it does
// nothing, since the dialog is left only with its own buttons.
void installDialogKeys(QDialog* dialog, const QString& topic, bool escapeCancels = false);

// Says why the value was refused in a warning box titled `title`, puts the
// box's old text back and gives it the focus.
void showRefused(QWidget* dialog, const RefusedValue& refused, const QString& title);
// The same for every value one "OK" refused, in one message; the first
// refused box gets the focus.
void showRefused(QWidget* dialog, const Refusals& refused, const QString& title);

// The text of a line edit or editable list, and setting it.
QString boxText(const QWidget* box);
void setBoxText(QWidget* box, const QString& text);

}  // namespace korvo
