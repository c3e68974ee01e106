// One copy of the program at a time in a data folder: a second is told the
// program is running; a lock left by a program that ended is taken over. A
// folder that cannot be written, or none at all, lets the program run with
// every save refused.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>

#include "core/formats/fileio.h"
#include "core/forms/strategyeditor.h"
#include "core/settings/settings.h"
#include "core/simulator/simsession.h"
#include "tests/support/testutil.h"
#include "tests/support/uitestutil.h"
#include "tests/ui/plainuser.h"
#include "ui/common/msgbox.h"
#include "ui/common/preferences.h"
#include "ui/common/programfolders.h"
#include "ui/progress/progressrecorder.h"

using namespace korvo;

namespace {

// A lock file as a running program writes it, with the process number of
// one that has ended.
void leaveLockOfEndedProgram(const QString& path) {
    QByteArray contents;
    {
        QLockFile model(path);
        ASSERT_TRUE(model.tryLock(0));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        contents = f.readAll();
        model.unlock();
    }
    const pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    contents = QByteArray::number(gone) + contents.mid(contents.indexOf('\n'));
    QFile stale(path);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write(contents);
}

// No file can grow in this process: as on a full disk, files can be made
// but nothing written into them (the limit's signal ignored, as the
// program does, so the write fails instead).
void noRoomToWrite() {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_FSIZE, &none);
}

}  // namespace

TEST(DataFolderLock, ASecondCopyIsRefusedWhileTheFirstRuns) {
    QTemporaryDir folder;
    {
        const DataFolderLock first(folder.path());
        EXPECT_TRUE(first.problem().isEmpty()) << first.problem().toStdString();
        EXPECT_TRUE(QFile::exists(folder.filePath("korvoplay.lock")));
        const DataFolderLock second(folder.path());
        EXPECT_TRUE(second.problem().contains("already running")) << second.problem().toStdString();
        EXPECT_TRUE(second.problem().contains(folder.path())) << second.problem().toStdString();
    }
    // The first copy has ended: the folder is free again.
    EXPECT_FALSE(QFile::exists(folder.filePath("korvoplay.lock")));
    const DataFolderLock later(folder.path());
    EXPECT_TRUE(later.problem().isEmpty()) << later.problem().toStdString();
}

TEST(DataFolderLock, ALockLeftByAProgramThatEndedIsTakenOver) {
    QTemporaryDir folder;
    const QString path = folder.filePath("korvoplay.lock");
    leaveLockOfEndedProgram(path);

    const DataFolderLock lock(folder.path());
    EXPECT_TRUE(lock.problem().isEmpty()) << lock.problem().toStdString();
    QFile now(path);
    ASSERT_TRUE(now.open(QIODevice::ReadOnly));
    EXPECT_TRUE(now.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid())));
}

// Temporary files of saves that were killed half-way are removed once the
// folder is ours, and only then; the player's own files stay.
TEST(DataFolderLock, TemporariesOfUnfinishedSavesAreRemovedByTheHolder) {
    QTemporaryDir folder;
    auto touch = [&](const QString& name) {
        QFile f(folder.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    };
    // Exactly the names saves make: the saved file's name, ".tmp" and eight
    // of a-z and 0-9.
    const QStringList left = {"bj.rul.tmpab12cd34",        "my table.stg.tmp4f9k2m1x",
                              "sim.rul.tmpzzzzzzzz",       "simtable.sim.tmp00000000",
                              "simoutput.sim.tmpq1w2e3r4", "simdetail.sim.tmpabcdefgh",
                              "Mine.STG.tmp12345678"};
    // The player's files that only look like them: other lengths, letters,
    // cases, or a file the program never saves.
    const QStringList kept = {"bj.rul",
                              "default.stg",
                              "notes.tmp",
                              "bj.rul.tmp-backup",
                              "x.stg.tmpninechars",
                              "notes.stg.tmp",
                              "plan.sim.tmpA",
                              "default.stg.tmp123456",
                              "bj.rul.tmpAB12CD34",
                              "BJ.RUL.tmpab12cd34",
                              "bj.rul.TMPab12cd34",
                              "plan.sim.tmpab12cd34",
                              "my.rul.tmpab12cd34",
                              "borderline.dck.tmpab12cd34",
                              "bj.rul.tmpab12cd3_",
                              ".stg.tmpab12cd34"};
    for (const QString& n : left + kept) touch(n);
    {
        const DataFolderLock holder(folder.path());
        ASSERT_TRUE(holder.problem().isEmpty());
        touch("bj.rul.tmpinflight");  // a save of the running copy
        const DataFolderLock second(folder.path());
        EXPECT_FALSE(second.problem().isEmpty());
        EXPECT_TRUE(QFile::exists(folder.filePath("bj.rul.tmpinflight")));
    }
    QStringList now = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    now.sort();
    QStringList expected = kept + QStringList{"bj.rul.tmpinflight"};
    expected.sort();
    EXPECT_EQ(now.join(" | ").toStdString(), expected.join(" | ").toStdString());
}

using test::asPlainUser;
using test::check;
using test::inChild;

// Without room on the disk the lock cannot be made: the message says why,
// and a lock left by a program that ended is taken over all the same (it is
// removed, which needs no room), never reported as a running copy.
TEST(DataFolderLock, WithoutRoomTheReasonIsNamedAndALeftLockIsNoRunningCopy) {
    QTemporaryDir folder;
    const QString path = folder.filePath("korvoplay.lock");
    const std::string reason = std::strerror(EFBIG);
    for (const bool left : {false, true}) {
        if (left) leaveLockOfEndedProgram(path);
        const int failures = inChild([&] {
            noRoomToWrite();
            const DataFolderLock lock(folder.path());
            const std::string problem = lock.problem().toStdString();
            int f = check(problem.find("cannot be created (" + reason + ")") != std::string::npos,
                          "the reason: " + problem);
            f += check(problem.find("already running") == std::string::npos,
                       "no running copy: " + problem);
            return f;
        });
        EXPECT_EQ(failures, 0) << (left ? "with a left lock" : "without a lock");
        EXPECT_FALSE(QFile::exists(path)) << "no lock of an ended program stays";
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
    }
}

// With neither XDG_DATA_HOME nor HOME there is no data folder: nothing is
// made under "/", the program runs on the shipped files and says so once,
// and its preferences and practice record are kept nowhere, least of all
// in the shipped folder.
TEST(StartFolders, WithoutAHomeNothingIsWrittenAnywhere) {
    QTemporaryDir tmp;
    const QString shipped = test::shippedFolderIn(tmp);
    ASSERT_FALSE(shipped.isEmpty());
    const QStringList rootBefore = QDir("/").entryList(QDir::AllEntries | QDir::Hidden);
    const int failures = inChild([&] {
        msgbox::log().clear();
        ::unsetenv("HOME");
        ::unsetenv("XDG_DATA_HOME");
        int f = check(dataFolder().isEmpty(), "no data folder: " + dataFolder().toStdString());
        const StartFolders folders(dataFolder(), shipped);
        const std::string notice = folders.notice().toStdString();
        f += check(folders.problem().isEmpty(), "runs: " + folders.problem().toStdString());
        f += check(!folders.canSave(), "cannot save");
        f += check(savingAtStart() == SavingAtStart::Impossible, "saving is impossible");
        f += check(notice.find("neither XDG_DATA_HOME nor HOME") != std::string::npos &&
                       notice.find("nothing can be saved") != std::string::npos,
                   "the notice: " + notice);
        preferences::setFlag(preferences::kWeakHands, true);
        preferences::setWindowPosition("frmMain", QPoint(10, 20));
        f += check(preferences::flag(preferences::kWeakHands, false), "kept for the run");
        f += check(preferences::windowPosition("frmMain") == QPoint(10, 20), "position kept");
        ProgressRecorder record;
        record.open(nullptr);
        f += check(record.store() == nullptr, "no record");
        f += check(msgbox::log().isEmpty(), "said once: " + msgbox::log().join('|').toStdString());
        const QStringList names = QDir(shipped).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        f += check(names == QStringList({"bj.rul", "borderline.dck", "default.stg"}),
                   "nothing in the shipped folder: " + names.join(' ').toStdString());
        return f;
    });
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(QDir("/").entryList(QDir::AllEntries | QDir::Hidden), rootBefore);
}

// A data folder the program cannot write: it says so once, runs without the
// lock on the files it can read, and every save says why it cannot, leaving
// the files as they are.
TEST(DataFolderLock, AFolderThatCannotBeWrittenIsReadAndNeverWritten) {
    QTemporaryDir folder;
    const QString path = folder.path();
    for (const char* name : {"bj.rul", "default.stg"}) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KORVO_RESOURCES "/") + name,
                                folder.filePath(QString::fromLatin1(name))));
        QFile::setPermissions(folder.filePath(QString::fromLatin1(name)),
                              QFile::ReadOwner | QFile::ReadOther | QFile::ReadGroup);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0555), 0);
    const std::string bjBefore =
        test::readFile(QFile::encodeName(folder.filePath("bj.rul")).toStdString());

    const int failures = asPlainUser([&] {
        int f = 0;
        const DataFolderLock lock(path);
        f += check(lock.problem().isEmpty(), "runs: " + lock.problem().toStdString());
        const std::string notice = lock.notice().toStdString();
        f += check(notice.find("cannot be written") != std::string::npos &&
                       notice.find(path.toStdString()) != std::string::npos &&
                       notice.find("nothing can be saved") != std::string::npos,
                   "the notice: " + notice);
        f += check(!QFile::exists(folder.filePath("korvoplay.lock")), "no lock file");
        if (!QDir::setCurrent(path)) return f + check(false, "the folder opens");
        GameSettings gs;
        StrategyModel sm;
        const LoadReport report = loadSettings(gs, sm, KORVO_RESOURCES "/default.stg");
        f += check(report.problems.empty(), "the files are read");
        gs.bankroll[1] = 2000;
        const auto err = saveSettings(gs, sm);
        const std::string says = err ? err->message() : std::string();
        f += check(says.find("cannot be saved: the folder " + path.toStdString() +
                             " cannot be written") != std::string::npos,
                   "the save says why: " + says);
        StrategyModel edited = sm;
        int seat = 1;
        StrategyEditor editor(gs, edited, seat);
        const auto saveAs = editor.save("mine.stg");
        f += check(saveAs && saveAs->find("cannot be written") != std::string::npos,
                   "Save As says why: " + saveAs.value_or(""));
        f += check(gs.strategyFile == "default.stg", "the settings keep their strategy file");
        const auto run = writeRunInputs(gs, sm);
        f += check(run && run->find("cannot be written") != std::string::npos,
                   "a run says why: " + run.value_or(""));
        QStringList names = QDir(path).entryList(QDir::Files | QDir::Hidden);
        f += check(names == QStringList({"bj.rul", "default.stg"}),
                   "nothing written: " + names.join(' ').toStdString());
        f += check(test::readFile("bj.rul") == bjBefore, "bj.rul unchanged");
        return f;
    });
    ::chmod(QFile::encodeName(path).constData(), 0700);
    EXPECT_EQ(failures, 0);
}

// A data home that is not a folder: the program runs on the shipped files in
// their own folder, says that nothing can be saved, and writes nothing there.
TEST(StartFolders, ADataHomeThatIsNotAFolderRunsOnTheShippedFiles) {
    const QString before = QDir::currentPath();
    QTemporaryDir tmp;
    const QString shipped = test::shippedFolderIn(tmp);
    ASSERT_FALSE(shipped.isEmpty());
    const QString home = tmp.filePath("data-home");  // XDG_DATA_HOME naming a file
    {
        QFile f(home);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        const StartFolders folders(home + "/Larkvale/korvoplay", shipped);
        EXPECT_TRUE(folders.problem().isEmpty()) << folders.problem().toStdString();
        EXPECT_FALSE(folders.canSave());
        const std::string notice = folders.notice().toStdString();
        EXPECT_NE(notice.find(home.toStdString() + " is not a folder"), std::string::npos)
            << notice;
        EXPECT_NE(notice.find("nothing can be saved"), std::string::npos) << notice;
        EXPECT_EQ(QDir::currentPath(), QDir(shipped).canonicalPath());

        GameSettings gs;
        StrategyModel sm;
        EXPECT_TRUE(loadSettings(gs, sm, KORVO_RESOURCES "/default.stg").problems.empty());
        const auto err = saveSettings(gs, sm);
        ASSERT_TRUE(err);
        EXPECT_NE(err->message().find("there is no folder for your files"), std::string::npos)
            << err->message();
        EXPECT_TRUE(writeRunInputs(gs, sm));
        QStringList names = QDir(shipped).entryList(QDir::Files | QDir::Hidden);
        EXPECT_EQ(names, QStringList({"bj.rul", "borderline.dck", "default.stg"}));
        EXPECT_EQ(test::readFile(QFile::encodeName(QDir(shipped).filePath("bj.rul")).toStdString()),
                  test::readFile(KORVO_RESOURCES "/bj.rul"));
    }
    refuseSavesIn("", "");
    QDir::setCurrent(before);
}
