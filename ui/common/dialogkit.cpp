/*
 * Gives dialogs their shared behaviour: help and Escape keys, one Tab stop for an option group,
 * text boxes of two kinds handled alike, refused values and a scrolling body. Refused boxes are
 * found by object name, so the name a box was made with must equal the one in its RefusedValue. A
 * refusal puts the old text back, shows the message and then moves the focus.
 */
#include "ui/common/dialogkit.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>

#include "core/forms/settingsforms.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"

namespace korvo {

namespace {

// Asks for its body's whole size (a plain scroll area caps its wish at a
// few dozen lines of text) and for little at the least.
class BodyScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override {
        // The frame takes its width on both sides, hence twice; without it the body would fall
        // short of its full size and need scroll bars.
        const int f = 2 * frameWidth();
        return widget() ? widget()->sizeHint() + QSize(f, f) : QScrollArea::sizeHint();
    }
    QSize minimumSizeHint() const override {
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // With a scroll bar 16 pixels wide this is 64 by 64, cut down where the size hint is
        // smaller, so the minimum does not exceed the wish.
        return QSize(4 * bar, 4 * bar).boundedTo(sizeHint());
    }
};

// Sees the keys of the dialog and all its controls before they do.
class DialogKeys : public QObject {
public:
    // The dialog is the parent, so the filter lives as long as the dialog it points to.
    DialogKeys(QDialog* dialog, QString topic, bool escapeCancels)
        : QObject(dialog), dialog_(dialog), topic_(topic), escapeCancels_(escapeCancels) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::eventFilter(watched, e);
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_F1) {
            showHelp(topic_, dialog_);
            return true;
        }
        // Escape is swallowed even when it does not cancel; passed on, it would reach QDialog,
        // which rejects on it.
        if (key->key() == Qt::Key_Escape) {
            if (escapeCancels_) dialog_->reject();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QDialog* dialog_;
    QString topic_;
    bool escapeCancels_;
};

}  // namespace

// Covers the controls that exist at the time of the call, so it belongs after the dialog is built.
void installDialogKeys(QDialog* dialog, const QString& topic, bool escapeCancels) {
    auto* keys = new DialogKeys(dialog, topic, escapeCancels);
    dialog->installEventFilter(keys);
    for (QWidget* w : dialog->findChildren<QWidget*>()) w->installEventFilter(keys);
}

// Keeps one Tab stop in the group: the checked button, or the first when none is checked. The
// others still take focus by click. The lambda holds its own copy of the list, so the caller's may
// go.
void tabToCheckedOption(const QList<QAbstractButton*>& group) {
    if (group.isEmpty()) return;
    const auto update = [group] {
        QAbstractButton* stop = group.front();
        for (QAbstractButton* b : group)
            if (b->isChecked()) stop = b;
        for (QAbstractButton* b : group)
            b->setFocusPolicy(b == stop ? Qt::StrongFocus : Qt::ClickFocus);
    };
    update();
    for (QAbstractButton* b : group) QObject::connect(b, &QAbstractButton::toggled, b, update);
}

QString indexed(const char* name, int i) {
    return QString::fromLatin1(name) + QString::number(i);
}

QComboBox* typedList(QWidget* parent, const QString& name, std::span<const char* const> items) {
    auto* box = named(new QComboBox(parent), name);
    box->setEditable(true);
    // Without this, Enter would add the typed text to the list.
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const char* item : items) box->addItem(QString::fromLatin1(item));
    return box;
}

QLineEdit* numberBox(QWidget* parent, const QString& name, int maxLength, int width) {
    auto* box = named(new QLineEdit(parent), name);
    box->setMaxLength(maxLength);
    box->setFixedWidth(width);
    return box;
}

QString boxText(const QWidget* box) {
    if (const auto* edit = qobject_cast<const QLineEdit*>(box)) return edit->text();
    if (const auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
    return {};
}

void setBoxText(QWidget* box, const QString& text) {
    if (auto* edit = qobject_cast<QLineEdit*>(box)) {
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(box)) {
        // The index goes first because in an editable box setCurrentText changes only the text and
        // would leave the old item selected. Text that is not in the list still appears in the
        // box.
        const int index = combo->findText(text);
        if (index >= 0) combo->setCurrentIndex(index);
        combo->setCurrentText(text);
    }
}

namespace {

// Puts the box's old text back; gives the box, or nullptr.
QWidget* restoreBox(QWidget* dialog, const RefusedValue& refused) {
    auto* box = dialog->findChild<QWidget*>(QString::fromStdString(refused.box));
    if (box) setBoxText(box, QString::fromStdString(refused.oldText));
    return box;
}

void focusBox(QWidget* dialog, QWidget* box) {
    if (!box) return;
    // A box on a tab that is not showing: its tab comes to the front.
    for (QWidget* w = box; w && w != dialog; w = w->parentWidget()) {
        // A tab's page sits in the tab widget's inner stack, so the tab widget is the page's
        // grandparent. The climb goes on to the dialog, which brings nested tabs forward too.
        QWidget* stack = w->parentWidget();
        if (auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr))
            if (const int i = tabs->indexOf(w); i >= 0) tabs->setCurrentIndex(i);
    }
    box->setFocus();
    if (auto* edit = qobject_cast<QLineEdit*>(box)) edit->selectAll();
    if (auto* combo = qobject_cast<QComboBox*>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

}  // namespace

void showRefused(QWidget* dialog, const RefusedValue& refused, const QString& title) {
    // The old value is back in its box by the time the message says so.
    QWidget* box = restoreBox(dialog, refused);
    msgbox::show(dialog, QMessageBox::Warning, title, QString::fromStdString(refused.message));
    focusBox(dialog, box);
}

void showRefused(QWidget* dialog, const Refusals& refused, const QString& title) {
    if (!refused) return;
    QWidget* first = nullptr;
    // All the old values go back before the single message. The focus goes to the first box found;
    // a refusal whose box is missing is passed over.
    for (const RefusedValue& r : refused.all) {
        QWidget* box = restoreBox(dialog, r);
        if (!first) first = box;
    }
    msgbox::show(dialog, QMessageBox::Warning, title, QString::fromStdString(refused.message()));
    focusBox(dialog, first);
}

QWidget* scrollingBody(QWidget* body, QWidget* parent) {
    auto* area = new BodyScrollArea(parent);
    area->setObjectName(body->objectName().isEmpty()
                            ? QStringLiteral("scrBody")
                            : body->objectName() + QStringLiteral("Scroll"));
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The area takes ownership of the body.
    area->setWidget(body);
    return area;
}

}  // namespace korvo
