// The main window's caption as the window system shows it: the program's
// caption, once. Qt's platform windows append the application's display
// name, when one was set, to every title that does not already end with it.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include "tests/support/uitestutil.h"
#include "ui/common/appidentity.h"
#include "ui/common/msgbox.h"
#include "ui/shell/frmmain.h"

using namespace korvo;

namespace {

// Whether a display name was set: without one, Qt reports the application
// name in its place, and follows it when it changes.
bool displayNameSet() {
    const QString name = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(name + QStringLiteral("-probe"));
    const bool set =
        QGuiApplication::applicationDisplayName() != QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(name);
    return set;
}

// The caption the window system gets for `title` (the separator of Qt's
// X11 and Wayland windows).
QString shownCaption(const QString& title) {
    const QString display = QGuiApplication::applicationDisplayName();
    if (!displayNameSet() || title.endsWith(display)) return title;
    return title + QStringLiteral(" \u2014 ") + display;
}

}  // namespace

TEST(Caption, TheMainWindowShowsTheProgramsCaptionOnce) {
    // The program's names, as it sets them at start; a display name, once
    // set, stays set for the rest of the run.
    const QString organisation = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion();
    setApplicationIdentity(QStringLiteral("9.9"), QStringLiteral("org.larkvale.blackjack"));
    EXPECT_EQ(QCoreApplication::applicationName(), "korvoplay");
    QCoreApplication::setOrganizationName(organisation);
    QCoreApplication::setApplicationName(application);
    QCoreApplication::setApplicationVersion(version);

    test::DataFolder data;
    msgbox::log().clear();
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    w.show();
    ASSERT_NE(w.windowHandle(), nullptr);
    EXPECT_EQ(w.windowHandle()->title(), "Larkvale BlackJack   Decks: 6");
    EXPECT_EQ(shownCaption(w.windowHandle()->title()).toStdString(),
              "Larkvale BlackJack   Decks: 6");
}
