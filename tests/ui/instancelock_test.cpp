// One copy of the program at a time in a data folder: a second is told the
// program is running; a lock left by a program that ended is taken over.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QTemporaryDir>

#include "common/programfolders.h"

using namespace korvo;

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
    // The lock file as a running program writes it, with the process number
    // of one that has ended.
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
    stale.close();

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
    const QStringList left = {"bj.rul.tmpab12cd34", "my table.stg.tmp4f9k2m1x",
                              "default.stg.tmp123456", "simoutput.sim.tmp", "sim.rul.tmpzz"};
    const QStringList kept = {"bj.rul", "default.stg", "notes.tmp", "bj.rul.tmp-backup",
                              "x.stg.tmpninechars"};
    for (const QString& n : left + kept) touch(n);
    {
        const DataFolderLock holder(folder.path());
        ASSERT_TRUE(holder.problem().isEmpty());
        touch("bj.rul.tmpinflight");  // a save of the running copy
        const DataFolderLock second(folder.path());
        EXPECT_FALSE(second.problem().isEmpty());
        EXPECT_TRUE(QFile::exists(folder.filePath("bj.rul.tmpinflight")));
    }
    QStringList now = QDir(folder.path()).entryList(QDir::Files);
    now.sort();
    QStringList expected = kept + QStringList{"bj.rul.tmpinflight"};
    expected.sort();
    EXPECT_EQ(now.join(" | ").toStdString(), expected.join(" | ").toStdString());
}
