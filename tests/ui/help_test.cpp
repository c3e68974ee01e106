// The help pages: where they are looked for, the failure message, that
// every topic has its page, and the program's own help window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include "ui/common/frmhelp.h"
#include "ui/common/help.h"
#include "ui/common/msgbox.h"

using namespace korvo;

namespace {

// Compared with the whole message log, not searched for in it, so both a changed wording and a
// second message fail the test.
const QString kFailure = QStringLiteral("You must have a web browser installed to view help files");

// Puts a recording lambda in place of the real opener, so showHelp runs to its end without
// starting a viewer. Tests then read the URLs in opened and the message log, which is shared by
// the whole process and so is emptied before each test.
class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        setHelpOpener([this](const QUrl& url) {
            opened.append(url);
            return openerAnswer;
        });
        msgbox::log().clear();
    }
    // The lambda holds this fixture's address, so it has to be taken out before the fixture is
    // destroyed.
    void TearDown() override { setHelpOpener({}); }
    QList<QUrl> opened;
    bool openerAnswer = true;
};

}  // namespace

TEST_F(HelpTest, PathIsTheShippedHelpFolder) {
    EXPECT_EQ(helpPath(QStringLiteral("toc")),
              QCoreApplication::applicationDirPath() + "/Help/toc.html");
    EXPECT_EQ(helpPath(QStringLiteral("pdrill")),
              QCoreApplication::applicationDirPath() + "/Help/pdrill.html");
}

TEST_F(HelpTest, OpensThePageOrSaysWhyNot) {
    // Opened: the opener gets the page as a local file, nothing is said.
    EXPECT_TRUE(showHelp(QStringLiteral("palettes")));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(helpPath(QStringLiteral("palettes"))));
    EXPECT_TRUE(msgbox::log().isEmpty());

    // A page that is not there is never shown; the message names it.
    opened.clear();
    // The opener would still answer true, so false here can only come from the missing page.
    EXPECT_FALSE(showHelp(QStringLiteral("nosuchtopic")));
    EXPECT_TRUE(opened.isEmpty());
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("nosuchtopic.html is missing from"))
        << msgbox::log()[0].toStdString();
}

namespace {

// The program's own help window, with no desktop browser at all.
class HelpWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // With no opener set, showHelp falls back to the program's own window, which these tests
        // need.
        setHelpOpener({});
        setBrowserOpener([this](const QUrl& url) {
            browsed.append(url);
            return browserAnswer;
        });
        msgbox::log().clear();
    }
    void TearDown() override {
        // The window outlives the test that opened it. Deleting it gives the next test an empty
        // history, without which Back would not start out disabled.
        if (FrmHelp* w = helpWindow()) delete w;
        setBrowserOpener({});
    }
    static QUrl page(const char* topic) {
        return QUrl::fromLocalFile(helpPath(QString::fromLatin1(topic)));
    }
    QList<QUrl> browsed;
    bool browserAnswer = true;
};

}  // namespace

TEST_F(HelpWindowTest, ShowsThePagesInItsOwnWindowWithBackForwardAndContents) {
    ASSERT_TRUE(showHelp(QStringLiteral("rules")));
    FrmHelp* w = helpWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->objectName(), "frmHelp");
    EXPECT_EQ(w->txtHelp->source(), page("rules"));
    EXPECT_TRUE(w->windowTitle().contains("House rules")) << w->windowTitle().toStdString();
    EXPECT_GT(w->txtHelp->toPlainText().size(), 200);
    EXPECT_FALSE(w->cmdBack->isEnabled());
    EXPECT_TRUE(msgbox::log().isEmpty());

    // A second topic goes to the same window; the way back is kept.
    ASSERT_TRUE(showHelp(QStringLiteral("simulate")));
    EXPECT_EQ(helpWindow(), w);
    EXPECT_EQ(w->txtHelp->source(), page("simulate"));
    // A link between pages, followed from the keyboard: the page's first
    // link is the contents'.
    w->txtHelp->setFocus();
    // Tab selects the first link in the page and Return follows it; both need the focus set just
    // before.
    QTest::keyClick(w->txtHelp, Qt::Key_Tab);
    QTest::keyClick(w->txtHelp, Qt::Key_Return);
    EXPECT_EQ(w->txtHelp->source(), page("toc"));
    w->cmdBack->click();
    EXPECT_EQ(w->txtHelp->source(), page("simulate"));
    w->cmdBack->click();
    EXPECT_EQ(w->txtHelp->source(), page("rules"));
    EXPECT_FALSE(w->cmdBack->isEnabled());
    // The history is rules, simulate, toc; two steps back reach rules, so Back is off and Forward
    // on. A click on a disabled button does nothing, hence the assertion first.
    ASSERT_TRUE(w->cmdForward->isEnabled());
    w->cmdForward->click();
    EXPECT_EQ(w->txtHelp->source(), page("simulate"));
    w->cmdContents->click();
    EXPECT_EQ(w->txtHelp->source(), page("toc"));
    EXPECT_TRUE(w->txtHelp->toPlainText().contains("Getting started"));
}

TEST_F(HelpWindowTest, OpenInBrowserHandsThePageOverOrSaysWhyNot) {
    ASSERT_TRUE(showHelp(QStringLiteral("drill")));
    FrmHelp* w = helpWindow();
    ASSERT_TRUE(w);
    w->cmdBrowser->click();
    // Comparing the whole list also proves that one click makes one call.
    EXPECT_EQ(browsed, QList<QUrl>{page("drill")});
    EXPECT_TRUE(msgbox::log().isEmpty());

    browserAnswer = false;  // no browser on this desktop: the page stays in the window
    w->cmdBrowser->click();
    EXPECT_EQ(msgbox::log(), QStringList{kFailure});
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtHelp->source(), page("drill"));
}

TEST_F(HelpWindowTest, AModalDialogDoesNotBlockItsHelp) {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    // Until Qt counts the dialog as the active modal one, the click further down would prove
    // nothing about blocking.
    QTRY_COMPARE(QApplication::activeModalWidget(), &dialog);
    ASSERT_TRUE(showHelp(QStringLiteral("options"), &dialog));
    FrmHelp* w = helpWindow();
    ASSERT_TRUE(w);
    // Qt blocks input to other windows while a modal dialog is up, but not to the dialog's own
    // children.
    EXPECT_EQ(w->parentWidget(), &dialog);
    // Despite its parent it must stay a separate window, or it would be drawn inside the dialog.
    EXPECT_TRUE(w->isWindow());
    QTest::mouseClick(w->cmdContents, Qt::LeftButton);
    EXPECT_EQ(w->txtHelp->source(), page("toc"));
    dialog.hide();

    // Asked for again with no dialog running, it stands on its own.
    ASSERT_TRUE(showHelp(QStringLiteral("players")));
    EXPECT_EQ(helpWindow(), w);
    // Without a parent it also survives the dialog, which is destroyed when this test ends.
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->txtHelp->source(), page("players"));
}

TEST_F(HelpTest, EveryTopicHasAPageLinkedFromTheContents) {
    const QDir shipped(QCoreApplication::applicationDirPath() + "/Help");
    // Page contents are read from the resources; the folder beside the program is checked only for
    // having each file.
    const QDir source(QStringLiteral(KORVO_RESOURCES "/Help"));
    QFile toc(source.filePath("toc.html"));
    ASSERT_TRUE(toc.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(toc.readAll());
    for (const char* topic : kHelpTopics) {
        const QString name = QString::fromLatin1(topic) + ".html";
        EXPECT_TRUE(shipped.exists(name)) << topic << " is not copied beside the program";
        QFile page(source.filePath(name));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << topic;
        const QString html = QString::fromUtf8(page.readAll());
        EXPECT_TRUE(html.contains("href=\"help.css\"")) << topic;
        EXPECT_TRUE(html.contains("Larkvale BlackJack")) << topic;
        // The contents page need not link to itself. The opening quote in the search keeps a link
        // to pdrill.html from counting as one to drill.html.
        if (QString::fromLatin1(topic) != "toc") {
            EXPECT_TRUE(contents.contains("href=\"" + name + "\"")) << topic;
        }
    }
    // The style sheet is no topic, so the loop does not cover it, yet every page refers to it.
    EXPECT_TRUE(shipped.exists("help.css"));
}
