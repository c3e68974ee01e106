// Runs the window tests inside one QApplication, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "app/msgbox.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Larkvale"));
    QCoreApplication::setApplicationName(QStringLiteral("korvoplay-tests"));
    // No test may block on a message box; tests that care set their own answer.
    korvo::msgbox::presetAnswer(QMessageBox::Ok);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
