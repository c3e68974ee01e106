// Runs the window tests inside one QApplication, offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardPaths>

#include "ui/common/msgbox.h"

namespace {
// The offscreen platform cannot stack windows; it says so at every raise().
QtMessageHandler originalHandler = nullptr;
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& msg) {
    if (msg.contains(QLatin1String("does not support raise()")) ||
        msg.contains(QLatin1String("does not support propagateSizeHints()")))
        return;
    if (originalHandler) originalHandler(type, context, msg);
}
}  // namespace

int main(int argc, char** argv) {
    originalHandler = qInstallMessageHandler(quietHandler);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Larkvale"));
    QCoreApplication::setApplicationName(QStringLiteral("korvoplay-tests"));
    // No test may block on a message box; tests that care set their own answer.
    korvo::msgbox::presetAnswer(QMessageBox::Ok);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
