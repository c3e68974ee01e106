// A player's damaged files, as the program meets them: the start-up message
// names the file by its full path and says what is wrong; the program plays
// on the standard values, saves, and starts cleanly the next time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include "tests/support/uitestutil.h"
#include "ui/common/msgbox.h"
#include "ui/shell/frmmain.h"

using namespace korvo;
using korvo::test::DataFolder;
using korvo::test::fileBytes;
using korvo::test::writeBytes;

namespace {

QByteArray withLine(QByteArray text, int n, const QByteArray& with) {
    qsizetype pos = 0;
    for (int i = 1; i < n; ++i) pos = text.indexOf("\r\n", pos) + 2;
    return text.replace(pos, text.indexOf("\r\n", pos) - pos, with);
}

// Starts the main window on the data folder; returns the messages shown.
QStringList startUp(AppState& state) {
    msgbox::log().clear();
    FrmMain w(state, KORVO_RESOURCES);
    w.start();
    return msgbox::log();
}

}  // namespace

TEST(DamagedFiles, StartWithAMessageSaveAndStartCleanly) {
    struct Case {
        const char* name;
        const char* file;   // the damaged file
        const char* words;  // in the message, after the full path
        std::function<void()> damage;
    };
    const Case cases[] = {
        {"NUL in the strategy file name", "bj.rul", ", line 24: an item holds a control character",
         [] {
             writeBytes("bj.rul", withLine(fileBytes("bj.rul"), 24,
                                           QByteArray("\"borderline.dck\0.stg\"", 22)));
         }},
        {"a huge number of shuffle loops", "bj.rul", ", line 4: The shuffle loops is 2147483647",
         [] { writeBytes("bj.rul", withLine(fileBytes("bj.rul"), 4, "1,3,2147483647,300")); }},
        {"a second table in the strategy file", "default.stg",
         ", line 73: unexpected text after the 72 lines",
         [] { writeBytes("default.stg", fileBytes("default.stg").repeated(2)); }},
        {"a stray quote", "bj.rul", ", line 39: a double quote",
         [] {
             writeBytes("bj.rul", withLine(fileBytes("bj.rul"), 39, "Hi-Lo\",\"Hi-Lo\",\"Hi-Lo\""));
         }},
        {"a huge file", "bj.rul", ": is too large",
         [] { writeBytes("bj.rul", fileBytes("bj.rul") + QByteArray(200000, '\n')); }},
    };
    for (const auto& c : cases) {
        DataFolder data;
        writeBytes("borderline.dck", "the drill's hands\r\n");
        c.damage();
        AppState state;
        const QStringList first = startUp(state);
        ASSERT_EQ(first.size(), 1) << c.name << ": " << first.join('\n').toStdString();
        const QString path = QDir::current().absoluteFilePath(c.file);
        EXPECT_TRUE(first[0].startsWith(path + c.words))
            << c.name << ": " << first[0].toStdString();

        EXPECT_FALSE(saveSettings(state.gs, state.sm)) << c.name;
        EXPECT_EQ(fileBytes("borderline.dck"), "the drill's hands\r\n") << c.name;
        EXPECT_EQ(QDir().entryList(QDir::Files).size(), 3) << c.name;  // no temporary left

        AppState again;
        const QStringList second = startUp(again);
        EXPECT_TRUE(second.isEmpty()) << c.name << ": " << second.join('\n').toStdString();
    }
}

// A folder where bj.rul belongs: said plainly at start-up, and a save that
// cannot replace it changes neither file.
TEST(DamagedFiles, AFolderInPlaceOfTheSettingsFile) {
    DataFolder data;
    ASSERT_TRUE(QFile::remove("bj.rul"));
    ASSERT_TRUE(QDir().mkdir("bj.rul"));
    const QByteArray table = fileBytes("default.stg");
    AppState state;
    const QStringList messages = startUp(state);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(QDir::current().absoluteFilePath("bj.rul") +
                                       ": is a folder, not a file"))
        << messages[0].toStdString();
    const auto err = saveSettings(state.gs, state.sm);
    ASSERT_TRUE(err);
    EXPECT_NE(err->message().find("is a folder"), std::string::npos) << err->message();
    EXPECT_TRUE(QFileInfo("bj.rul").isDir());
    EXPECT_EQ(fileBytes("default.stg"), table);
}
