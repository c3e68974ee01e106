// Where the program finds its shipped files and the simulation library: beside
// the executable (the build tree) first, then in the install layout relative
// to it, so an install under any prefix works.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "ui/common/programfolders.h"

using namespace korvo;

namespace {

void touch(const QString& path, const QByteArray& text = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(text);
}

// Copies the shipped files from the source tree into `folder`.
void ship(const QString& folder) {
    QDir().mkpath(folder + "/Help");
    for (const char* name :
         {"bj.rul", "default.stg", "borderline.dck", "Help/toc.html", "Help/help.css"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVO_RESOURCES "/") + name, folder + "/" + name))
            << name;
}

}  // namespace

TEST(ProgramFolders, BesideTheExecutableFirstThenTheInstallLayout) {
    struct Case {
        const char* what;
        std::vector<const char*> files;  // under the prefix
        const char* shipped;             // expected, under the prefix
        const char* library;
    };
    const std::vector<Case> cases = {
        {"build tree: everything beside the executable",
         {"bin/bj.rul", "bin/libKORVOSIM.so", "share/larkvale-blackjack/bj.rul",
          "lib/larkvale-blackjack/libKORVOSIM.so"},
         "bin",
         "bin"},
        {"installed",
         {"share/larkvale-blackjack/bj.rul", "lib/larkvale-blackjack/libKORVOSIM.so"},
         "share/larkvale-blackjack",
         "lib/larkvale-blackjack"},
        {"installed files only for the library",
         {"bin/bj.rul", "lib/larkvale-blackjack/libKORVOSIM.so"},
         "bin",
         "lib/larkvale-blackjack"},
        // Nothing anywhere: the executable's folder, which the messages about
        // the missing files then name.
        {"nothing found", {"share/larkvale-blackjack/Help/toc.html"}, "bin", "bin"},
        // A folder standing where bj.rul should be does not count.
        {"a folder named bj.rul",
         {"bin/bj.rul/x", "share/larkvale-blackjack/bj.rul"},
         "share/larkvale-blackjack",
         "bin"},
    };
    for (const Case& c : cases) {
        QTemporaryDir prefix;
        QDir().mkpath(prefix.filePath("bin"));
        for (const char* f : c.files) touch(prefix.filePath(f));
        const QString bin = prefix.filePath("bin");
        EXPECT_EQ(findShippedFolder(bin), prefix.filePath(c.shipped)) << c.what;
        EXPECT_EQ(findLibraryFolder(bin), prefix.filePath(c.library)) << c.what;
    }
}

TEST(ProgramFolders, TheShippedFilesAreCheckedAsTheProgramReadsThem) {
    QTemporaryDir prefix;
    const QString shipped = prefix.filePath("share");
    const QString lib = prefix.filePath("lib");
    ship(shipped);
    QDir().mkpath(lib);
    ASSERT_TRUE(QFile::copy(QStringLiteral(KORVOSIM_PATH), lib + "/libKORVOSIM.so"));
    EXPECT_EQ(checkShippedFiles(shipped, lib).toStdString(), "");

    // Each fault is named with the file's full path.
    struct Fault {
        const char* file;
        QByteArray text;  // empty: removed
    };
    for (const Fault& f : {Fault{"bj.rul", "\"Decks\",9\r\n"}, Fault{"default.stg", ""},
                           Fault{"borderline.dck", ""}, Fault{"Help/toc.html", ""}}) {
        QTemporaryDir other;
        const QString s = other.filePath("share");
        ship(s);
        QFile::remove(s + "/" + f.file);
        if (!f.text.isEmpty()) touch(s + "/" + f.file, f.text);
        const QString problems = checkShippedFiles(s, lib);
        EXPECT_TRUE(problems.contains(s + "/" + f.file))
            << f.file << ": " << problems.toStdString();
    }
    const QString problems = checkShippedFiles(shipped, prefix.filePath("nolib"));
    EXPECT_TRUE(problems.contains(prefix.filePath("nolib/libKORVOSIM.so")))
        << problems.toStdString();
}
