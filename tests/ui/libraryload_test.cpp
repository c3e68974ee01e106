// The simulation library is checked as a file before the program maps it:
// a copy cut short gives the missing-library message and no crash, and the
// installation check fails on it. A library that is not there is named by
// the one path the program looked for.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "tests/support/uitestutil.h"
#include "ui/common/programfolders.h"
#include "ui/simulator/simrunner.h"

using namespace korvo;
using korvo::test::fileBytes;
using korvo::test::writeBytes;

namespace {

const QString kLibrary = QStringLiteral(KORVOSIM_PATH);

// Every path a message names: its words that start with '/'.
QStringList pathsIn(const QString& message) {
    QStringList paths;
    for (QString word : message.split(QRegularExpression(QStringLiteral("[\\s:(),]+")))) {
        if (word.startsWith(QLatin1Char('/'))) paths << word;
    }
    return paths;
}

}  // namespace

TEST(SimulationLibrary, ACopyCutShortIsRefusedBeforeItIsLoaded) {
    const QByteArray whole = fileBytes(kLibrary);
    ASSERT_GT(whole.size(), 100000);
    QTemporaryDir dir;
    const QString lib = dir.filePath("libKORVOSIM.so");
    // The first 100,000 bytes, and cuts at the other places a copy stops.
    for (const qsizetype size :
         {qsizetype(100000), whole.size() / 2, whole.size() - 1, qsizetype(4096), qsizetype(63)}) {
        writeBytes(lib, whole.left(size));
        SimRunner runner;
        runner.setLibraryPath(lib);
        for (const QString& message : {runner.check(), runner.checkIndices()}) {
            EXPECT_TRUE(message.startsWith("The simulation library cannot be loaded:\n" + lib))
                << size << ": " << message.toStdString();
            EXPECT_TRUE(
                message.contains("It is cut short: it holds " + QString::number(size) + " bytes"))
                << size << ": " << message.toStdString();
        }
        EXPECT_FALSE(runner.start(1000, true));
        EXPECT_FALSE(runner.running());

        // The installation check says the same of it.
        const QString problems = checkShippedFiles(KORVO_RESOURCES, dir.path());
        EXPECT_TRUE(problems.contains(lib + " cannot be used. It is cut short"))
            << size << ": " << problems.toStdString();
    }
    // The whole library loads.
    writeBytes(lib, whole);
    SimRunner runner;
    runner.setLibraryPath(lib);
    EXPECT_EQ(runner.check().toStdString(), "");
    EXPECT_EQ(runner.checkIndices().toStdString(), "");
}

// A missing library is named by the path the program looked for and no
// other: no search path, no name the loader made up from it. A relative
// path is taken from the current folder, never searched for.
TEST(SimulationLibrary, AMissingLibraryIsNamedByThePathLookedFor) {
    QTemporaryDir dir;
    const QString cwd = QDir::currentPath();
    QDir::setCurrent(dir.path());
    struct Case {
        QString given;
        QString named;
    };
    for (const Case& c :
         {Case{dir.filePath("nothere/libKORVOSIM.so"), dir.filePath("nothere/libKORVOSIM.so")},
          Case{"libKORVOSIM.so", dir.filePath("libKORVOSIM.so")},
          Case{"libc.so.6", dir.filePath("libc.so.6")}}) {
        SimRunner runner;
        runner.setLibraryPath(c.given);
        const QString message = runner.check();
        EXPECT_TRUE(message.startsWith("The simulation library cannot be loaded:\n" + c.named +
                                       "\n\nIt does not exist."))
            << message.toStdString();
        EXPECT_EQ(pathsIn(message), QStringList{c.named}) << message.toStdString();
    }
    QDir::setCurrent(cwd);
}
