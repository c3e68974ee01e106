#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "app/frmmain.h"
#include "app/msgbox.h"
#include "app/programfolders.h"

using namespace korvo;

namespace {

// A data folder made current for the test, with the shipped files seeded.
struct DataFolder {
    DataFolder() : old(QDir::currentPath()) {
        EXPECT_TRUE(prepareDataFolder(tmp.path() + "/data", KORVO_RESOURCES).isEmpty());
    }
    ~DataFolder() { QDir::setCurrent(old); }
    QTemporaryDir tmp;
    QString old;
};

}  // namespace

TEST(FrmMain, StartsWithTheCaptionFromTheShippedSettings) {
    DataFolder data;
    EXPECT_TRUE(QFile::exists("bj.rul"));
    EXPECT_TRUE(QFile::exists("default.stg"));
    msgbox::log().clear();
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    EXPECT_EQ(w.windowTitle(), "Larkvale BlackJack   Decks: 6");
    EXPECT_EQ(w.objectName(), "frmMain");
    EXPECT_TRUE(msgbox::log().isEmpty()) << msgbox::log().join('\n').toStdString();
    EXPECT_EQ(state.gs.displayCount, 1);
}

TEST(FrmMain, ReportsADamagedSettingsFileAndStartsWithStandardValues) {
    DataFolder data;
    QFile f("bj.rul");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("\"header\"\r\n12\r\n");
    f.close();
    msgbox::log().clear();
    AppState state;
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    ASSERT_EQ(msgbox::log().size(), 1);
    EXPECT_TRUE(msgbox::log()[0].contains("bj.rul, line 2")) << msgbox::log()[0].toStdString();
    EXPECT_EQ(w.windowTitle(), "Larkvale BlackJack   Decks: 1");
    EXPECT_EQ(state.sm.playTable[11][39], "P");  // basic strategy still loaded
}

TEST(ProgramFolders, SeedsMissingFilesButKeepsTheUsersOwn) {
    QTemporaryDir tmp;
    const QString old = QDir::currentPath();
    const QString data = tmp.path() + "/data";
    QDir().mkpath(data);
    QFile mine(data + "/bj.rul");
    ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
    mine.write("mine");
    mine.close();
    ASSERT_TRUE(prepareDataFolder(data, KORVO_RESOURCES).isEmpty());
    EXPECT_EQ(QDir::currentPath(), QDir(data).canonicalPath());
    QFile check("bj.rul");
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), "mine");
    EXPECT_TRUE(QFile::exists("default.stg"));
    QDir::setCurrent(old);
}
