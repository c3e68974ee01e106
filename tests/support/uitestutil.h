// Shared by the window tests: a data folder, and a clock that lets a whole
// game run without real pauses while a scripted player acts at every wait.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "ui/common/programfolders.h"
#include "ui/presentation/waiting.h"

namespace korvo::test {

// A data folder made current for the test, seeded with the shipped files;
// `sample`, a fixture, then replaces the seeded bj.rul (for tests written
// against its values rather than the shipped ones).
struct DataFolder {
    explicit DataFolder(const char* sample = nullptr) : old(QDir::currentPath()) {
        EXPECT_TRUE(prepareDataFolder(tmp.path() + "/data", KORVO_RESOURCES).isEmpty());
        if (sample) {
            QFile::remove(QStringLiteral("bj.rul"));
            EXPECT_TRUE(
                QFile::copy(QStringLiteral(KORVO_FIXTURES "/") + sample, QStringLiteral("bj.rul")));
        }
    }
    ~DataFolder() { QDir::setCurrent(old); }
    QTemporaryDir tmp;
    QString old;
};

// Time passes only when the program pauses; each pause first handles the
// pending window events and then lets `onIdle` act (the player at the
// table), never from inside its own action.
class GameClock : public WaitClock {
public:
    GameClock() { setWaitClock(this); }
    ~GameClock() override { setWaitClock(nullptr); }

    std::function<void()> onIdle;

    qint64 now() override { return t_; }
    void idle(qint64 ms) override {
        t_ += std::max<qint64>(ms, 1);
        QCoreApplication::processEvents();
        if (onIdle && !acting_) {
            acting_ = true;
            onIdle();
            acting_ = false;
        }
    }
    void sleep(qint64 ms) override { t_ += ms; }
    void wake() override {}

private:
    qint64 t_ = 0;
    bool acting_ = false;
};

// A file's bytes (empty when it cannot be read), and a file written whole.
// A folder "shipped" in `tmp` holding copies of the shipped bj.rul,
// default.stg and borderline.dck, as the program's own folder would;
// empty when it cannot be made.
inline QString shippedFolderIn(const QTemporaryDir& tmp) {
    const QString shipped = tmp.filePath("shipped");
    if (!QDir().mkpath(shipped)) return {};
    for (const char* name : {"bj.rul", "default.stg", "borderline.dck"})
        if (!QFile::copy(QStringLiteral(KORVO_RESOURCES "/") + name,
                         QDir(shipped).filePath(QString::fromLatin1(name))))
            return {};
    return shipped;
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(bytes);
}

}  // namespace korvo::test
