#include <QApplication>
#include <QTimer>
#include <csignal>

#include "common/msgbox.h"
#include "common/programfolders.h"
#include "shell/frmmain.h"
#include "shell/frmsplash.h"
#include "simulator/frmsimulate.h"

int main(int argc, char** argv) {
    // Under a file-size limit a write fails with a message instead of the
    // signal ending the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Larkvale"));
    QCoreApplication::setApplicationName(QStringLiteral("korvoplay"));
    QApplication::setQuitOnLastWindowClosed(false);

    const QString shipped = korvo::shippedFolder();
    // The data folder, made current and locked so one copy of the program at
    // a time uses it; without one the program runs on the shipped files.
    const korvo::StartFolders folders(korvo::dataFolder(), shipped);
    if (!folders.problem().isEmpty()) {
        korvo::msgbox::show(nullptr, QMessageBox::Critical, QStringLiteral("Larkvale BlackJack"),
                            folders.problem());
        return 1;
    }
    if (!folders.notice().isEmpty())
        korvo::msgbox::show(nullptr, QMessageBox::Warning, QStringLiteral("Larkvale BlackJack"),
                            folders.notice());

    korvo::FrmSplash splash;
    if (splash.exec() != QDialog::Accepted) return 0;

    korvo::AppState state;
    korvo::FrmMain w(state, shipped);
    // A simulation under way is stopped (its results of the hands played
    // are written, within a fraction of a second) rather than waited for.
    QObject::connect(&w, &korvo::FrmMain::programEnding, &app, [] {
        korvo::FrmSimulate::stopRunForExit();
        korvo::FrmSimulate::waitForRun();
        QCoreApplication::exit(0);
    });
    w.show();
    QTimer::singleShot(0, &w, [&w] { w.start(); });
    return app.exec();
}
