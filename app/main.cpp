#include <QApplication>
#include <QTimer>

#include "common/msgbox.h"
#include "common/programfolders.h"
#include "shell/frmmain.h"
#include "shell/frmsplash.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Larkvale"));
    QCoreApplication::setApplicationName(QStringLiteral("korvoplay"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString shipped = korvo::shippedFolder();
    const QString problem = korvo::prepareDataFolder(korvo::dataFolder(), shipped);
    if (!problem.isEmpty()) {
        korvo::msgbox::show(nullptr, QMessageBox::Critical, QStringLiteral("Larkvale BlackJack"),
                            problem);
        return 1;
    }

    korvo::FrmSplash splash;
    if (splash.exec() != QDialog::Accepted) return 0;

    korvo::AppState state;
    korvo::FrmMain w(state, shipped);
    QObject::connect(&w, &korvo::FrmMain::programEnding, &app, [] { QCoreApplication::exit(0); });
    w.show();
    QTimer::singleShot(0, &w, [&w] { w.start(); });
    return app.exec();
}
