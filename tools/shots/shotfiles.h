// Where korvo_shots writes its pictures: the folder KORVO_SHOTS_OUT names
// (unset: no pictures are taken).
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace korvo::shots {

inline QString shotsFolder() {
    return qEnvironmentVariable("KORVO_SHOTS_OUT");
}

// The file of the picture `name`, its folder made.
inline QString shotPath(const QString& name) {
    QDir().mkpath(shotsFolder());
    return QDir(shotsFolder()).filePath(name + ".png");
}

inline void savePixmap(const QPixmap& picture, const QString& name) {
    const QString path = shotPath(name);
    EXPECT_TRUE(picture.save(path)) << path.toStdString();
}

// Pending layouts run first, so the picture is what the screen shows.
inline void save(QWidget* w, const QString& name) {
    QCoreApplication::processEvents();
    savePixmap(w->grab(), name);
}

}  // namespace korvo::shots
