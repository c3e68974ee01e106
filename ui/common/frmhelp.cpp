/*
 * Shows help pages in one shared window. helpWindowFor finds or creates the window under the right
 * parent; showPage then loads a page into it and, if the window was hidden, sizes and places it.
 * Page changes come back through the text browser's signals to pageShown, which brings the buttons
 * and the title up to date. The window deletes itself when closed, so callers fetch it anew
 * instead of keeping a pointer.
 */
#include "ui/common/frmhelp.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/help.h"

namespace korvo {

namespace {

// The QPointer turns null by itself when the window is deleted, by its own closing or together
// with a dialog that owns it, and the next request then builds a new one.
QPointer<FrmHelp>& theWindow() {
    static QPointer<FrmHelp> window;
    return window;
}

const QString kHelpTitle = QStringLiteral("Larkvale BlackJack Help");

}  // namespace

FrmHelp::FrmHelp(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(kHelpTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);  // an open help window never keeps the program up

    auto button = [this](const char* name, const QString& text, QStyle::StandardPixmap icon) {
        auto* b = new QPushButton(style()->standardIcon(icon), text, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        // Tab reaches the button but a click does not move the focus to it, so the keyboard still
        // scrolls the page after a button was used with the mouse.
        b->setFocusPolicy(Qt::TabFocus);
        return b;
    };
    cmdBack = button("cmdBack", QStringLiteral("Back"), QStyle::SP_ArrowBack);
    cmdBack->setToolTip(QStringLiteral("The page before (Alt+Left)"));
    cmdForward = button("cmdForward", QStringLiteral("Forward"), QStyle::SP_ArrowForward);
    cmdForward->setToolTip(QStringLiteral("The next page (Alt+Right)"));
    cmdContents = button("cmdContents", QStringLiteral("Contents"), QStyle::SP_DirHomeIcon);
    cmdContents->setToolTip(QStringLiteral("The list of help pages"));
    cmdBrowser = button("cmdBrowser", QStringLiteral("Open in Browser"), QStyle::SP_DesktopIcon);
    cmdBrowser->setToolTip(QStringLiteral("Show this page in the desktop's web browser"));

    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setOpenExternalLinks(true);  // web links go to the desktop's browser
    txtHelp->setFrameShape(QFrame::NoFrame);
    // The pages' shared style sheet, given to every page the window shows;
    // the title band has no background here, so its text is dark.
    QFile css(
        QFileInfo(helpPath(QStringLiteral("toc"))).dir().filePath(QStringLiteral("help.css")));
    // The style sheet affects only pages loaded after it is set, so this comes before the first
    // showPage. If the file cannot be opened, the pages show without it.
    if (css.open(QIODevice::ReadOnly))
        txtHelp->document()->setDefaultStyleSheet(
            QString::fromUtf8(css.readAll()) +
            QStringLiteral(
                "\nbody header h1 { color: #1a6e37; }\nbody header p { color: #5a5a5a; }\n"));

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 6, 6, 6);
    bar->addWidget(cmdBack);
    bar->addWidget(cmdForward);
    bar->addWidget(cmdContents);
    bar->addStretch(1);
    bar->addWidget(cmdBrowser);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(bar);
    layout->addWidget(txtHelp, 1);

    connect(cmdBack, &QPushButton::clicked, txtHelp, &QTextBrowser::backward);
    connect(cmdForward, &QPushButton::clicked, txtHelp, &QTextBrowser::forward);
    connect(cmdContents, &QPushButton::clicked, this,
            [this] { txtHelp->setSource(QUrl::fromLocalFile(helpPath(QStringLiteral("toc")))); });
    connect(cmdBrowser, &QPushButton::clicked, this, &FrmHelp::openInBrowser);
    connect(txtHelp, &QTextBrowser::sourceChanged, this, &FrmHelp::pageShown);
    connect(txtHelp, &QTextBrowser::historyChanged, this, &FrmHelp::pageShown);
    // No page is loaded yet and no signal has come, so this call puts Back, Forward and Open in
    // Browser in their disabled starting state.
    pageShown();

    setMinimumSize(360, 280);
    resize(760, 620);
}

void FrmHelp::showPage(const QUrl& page) {
    // Read before show() below, which would make it false: a window already open keeps the place
    // and size the user gave it.
    const bool first = !isVisible();
    // setSource does not load again a page that is already the source, so a repeated request goes
    // through reload.
    if (txtHelp->source() == page)
        txtHelp->reload();
    else
        txtHelp->setSource(page);
    if (first) {
        // Fully on the screen it opens on: smaller than the screen where
        // need be, beside or over the window that asked for help.
        QWidget* owner = parentWidget() ? parentWidget()->window() : QApplication::activeWindow();
        QScreen* screen = owner ? owner->screen() : QApplication::primaryScreen();
        if (screen) {
            const QRect avail = screen->availableGeometry();
            // The margins leave room for the window frame, which size() does not count: on an
            // available area of 800 by 600 the default 760 by 620 becomes 760 by 540.
            const QSize size = this->size().boundedTo(avail.size() - QSize(40, 60));
            resize(size);
            QPoint at =
                owner && owner != this
                    ? owner->frameGeometry().center() - QPoint(size.width() / 2, size.height() / 2)
                    : avail.center() - QPoint(size.width() / 2, size.height() / 2);
            // std::clamp needs its lower limit not to exceed the upper one. The margins taken off
            // the size above ensure this, leaving at least 39 pixels across and 29 down between
            // the limits.
            at.setX(std::clamp(at.x(), avail.left(), avail.right() - size.width()));
            at.setY(std::clamp(at.y(), avail.top(), avail.bottom() - size.height() - 30));
            move(at);
        }
    }
    show();
    // show() leaves a minimised window minimised, so it is restored here before it is raised.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

// Connected to both signals, this may run twice for one page change; it takes everything from the
// browser's present state, so neither the order nor the repeat matters.
void FrmHelp::pageShown() {
    cmdBack->setEnabled(txtHelp->isBackwardAvailable());
    cmdForward->setEnabled(txtHelp->isForwardAvailable());
    const QString title = txtHelp->documentTitle();
    setWindowTitle(title.isEmpty() ? kHelpTitle : title);
    cmdBrowser->setEnabled(txtHelp->source().isLocalFile());
}

void FrmHelp::openInBrowser() {
    QUrl page = txtHelp->source();
    if (page.isEmpty()) return;
    openHelpInBrowser(page, this);
}

// Gets a key only when the focused child has not taken it, so Escape and the Alt keys work from
// the buttons too.
void FrmHelp::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Left) {
        txtHelp->backward();
        return;
    }
    if (e->modifiers() == Qt::AltModifier && e->key() == Qt::Key_Right) {
        txtHelp->forward();
        return;
    }
    QWidget::keyPressEvent(e);
}

FrmHelp* helpWindow() {
    return theWindow();
}

FrmHelp* helpWindowFor(QWidget* owner) {
    QPointer<FrmHelp>& window = theWindow();
    // A modal dialog blocks every window outside it: the help window then
    // belongs to the dialog. Otherwise it stands on its own, so it outlives
    // the window that asked.
    Q_UNUSED(owner);
    QWidget* modal = QApplication::activeModalWidget();
    // Place and visibility are read first because setParent hides the window. When no modal dialog
    // is active, the parent becomes null again and the window is freed from a dialog that still
    // owns it.
    if (window && window->parentWidget() != modal) {
        const QRect place = window->geometry();
        const bool shown = window->isVisible();
        window->setParent(modal, Qt::Window);
        window->setGeometry(place);
        if (shown) window->show();
    }
    if (!window) window = new FrmHelp(modal);
    return window;
}

}  // namespace korvo
