// Small pieces every settings dialog shares: the help key, Escape, and what
// happens to the typed values that "OK" refused.
#pragma once

#include <QList>
#include <QString>
#include <span>

class QAbstractButton;
class QComboBox;
class QDialog;
class QLineEdit;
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

// An exclusive group of options is one stop of the Tab key: the checked
// option takes it (the first while none is checked), and the arrow keys
// move inside the group. Qt's own rule gives the stop to whichever option
// first had the focus, so a checked option further down was never reached.
void tabToCheckedOption(const QList<QAbstractButton*>& group);

// A scroll area holding `body`, for the part of a window that may not fit a
// small screen: it asks for the body's whole size, so the window opens at
// its full size where there is room, and scrolls instead of pushing the
// window's buttons off the screen where there is not.
QWidget* scrollingBody(QWidget* body, QWidget* parent);

// Widget factories the dialogs share.
template <class W>
W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}
// The name of control `i` of an indexed group: "cboBank" and 2 give "cboBank2".
QString indexed(const char* name, int i);
// An editable list of `items` that adds nothing typed into it to the list.
QComboBox* typedList(QWidget* parent, const QString& name, std::span<const char* const> items);
// A line edit for a number: at most `maxLength` characters, `width` pixels wide.
QLineEdit* numberBox(QWidget* parent, const QString& name, int maxLength, int width);

// The text of a line edit or editable list, and setting it.
QString boxText(const QWidget* box);
void setBoxText(QWidget* box, const QString& text);

}  // namespace korvo
