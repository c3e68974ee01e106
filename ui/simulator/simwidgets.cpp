/*
 * Holds input back with an application-wide event filter that is active as long as its object
 * lives, and paints a button in two steps, the style's empty frame and then the wrapped caption.
 */
#include "ui/simulator/simwidgets.h"

#include <QApplication>
#include <QEvent>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace korvo {

MainInputBlock::MainInputBlock(QWidget* main, QObject* parent) : QObject(parent), main_(main) {
    qApp->installEventFilter(this);
}

MainInputBlock::~MainInputBlock() {
    qApp->removeEventFilter(this);
}

bool MainInputBlock::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::ContextMenu: {
            auto* w = qobject_cast<QWidget*>(watched);
            // Compares top-level windows, so the main window's child widgets are blocked too,
            // while a dialog, being its own window(), still gets its input. main_ turns null when
            // the main window is deleted.
            if (main_ && w && w->window() == main_) return true;
            break;
        }
        default:
            break;
    }
    return false;
}

void WrapButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Only the copy in the option is emptied, so the style draws no caption of its own beneath the
    // wrapped one.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setFont(font());
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // A run of blanks inside the caption starts a new line; each line wraps
    // at its blanks when it is too wide.
    QStringList lines;
    // "Run  all seats" gives the lines "Run" and "all seats"; the single blank stays.
    for (const QString& part : text().trimmed().split(QRegularExpression(QStringLiteral(" {2,}"))))
        lines << part;
    painter.drawText(rect().adjusted(3, 2, -3, -2), Qt::AlignCenter | Qt::TextWordWrap,
                     lines.join(QLatin1Char('\n')));
}

}  // namespace korvo
