#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <csignal>
#include <cstdio>

#include "ui/common/appidentity.h"
#include "ui/common/msgbox.h"
#include "ui/common/programfolders.h"
#include "ui/common/screenfit.h"
#include "ui/presentation/pictures.h"
#include "ui/shell/frmmain.h"
#include "ui/shell/frmsplash.h"
#include "ui/simulator/frmsimulate.h"

int main(int argc, char** argv) {
    // Under a file-size limit a write fails with a message instead of the
    // signal ending the program in the middle of a save.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    korvo::setApplicationIdentity(QStringLiteral(KORVO_VERSION), QStringLiteral(KORVO_APP_ID));
    QApplication::setWindowIcon(korvo::programIcon());
    QApplication::setQuitOnLastWindowClosed(false);

    QCommandLineParser options;
    options.setApplicationDescription(
        QStringLiteral("Larkvale BlackJack: a blackjack game and trainer."));
    options.addHelpOption();
    options.addVersionOption();
    const QCommandLineOption checkInstall(
        QStringLiteral("check-install"),
        QStringLiteral("Read the shipped files, show the splash window and quit: exit status 0 "
                       "when the program has all it needs, 1 with the problems otherwise. "
                       "Writes nothing."));
    options.addOption(checkInstall);
    options.process(app);

    const QString shipped = korvo::shippedFolder();
    if (options.isSet(checkInstall)) {
        const QString library = korvo::libraryFolder();
        const QString problems = korvo::checkShippedFiles(shipped, library);
        if (!problems.isEmpty()) {
            std::fprintf(stderr, "korvoplay: %s\n", qPrintable(problems));
            return 1;
        }
        korvo::FrmSplash splash;
        splash.show();
        // Quits once the splash has been painted.
        QTimer::singleShot(0, &splash, [&splash, &shipped, &library] {
            splash.grab();
            std::printf("korvoplay: shipped files in %s, simulation library in %s\n",
                        qPrintable(shipped), qPrintable(library));
            QCoreApplication::quit();
        });
        return app.exec();
    }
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
    korvo::rememberWindowPositions(true);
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
