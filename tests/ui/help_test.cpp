// The help pages: where they are looked for, the failure message, and that
// every topic has its page.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "common/help.h"
#include "common/msgbox.h"

using namespace korvo;

namespace {

const QString kFailure = QStringLiteral("You must have a web browser installed to view help files");

class HelpTest : public ::testing::Test {
protected:
    void SetUp() override {
        setHelpOpener([this](const QUrl& url) {
            opened.append(url);
            return openerAnswer;
        });
        msgbox::log().clear();
    }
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

    // The desktop cannot open it: the message, once.
    openerAnswer = false;
    EXPECT_FALSE(showHelp(QStringLiteral("toc")));
    EXPECT_EQ(msgbox::log(), QStringList{kFailure});

    // A page that is not there is never handed to the desktop.
    msgbox::log().clear();
    opened.clear();
    openerAnswer = true;
    EXPECT_FALSE(showHelp(QStringLiteral("nosuchtopic")));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(msgbox::log(), QStringList{kFailure});
}

TEST_F(HelpTest, EveryTopicHasAPageLinkedFromTheContents) {
    const QDir shipped(QCoreApplication::applicationDirPath() + "/Help");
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
        if (QString::fromLatin1(topic) != "toc") {
            EXPECT_TRUE(contents.contains("href=\"" + name + "\"")) << topic;
        }
    }
    EXPECT_TRUE(shipped.exists("help.css"));
}
