/*
 * Turns a topic into the path of its page and shows it, through an installed opener or else in the
 * help window. showHelp checks that the file is there before it picks between the two, so a
 * missing page ends in the warning and reaches neither. The help window calls back into
 * openHelpInBrowser to hand its page to the desktop.
 */
#include "ui/common/help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "ui/common/frmhelp.h"
#include "ui/common/msgbox.h"
#include "ui/common/programfolders.h"

namespace korvo {

namespace {
HelpOpener g_opener;
HelpOpener g_browser;
}  // namespace

QString helpPath(const QString& topic) {
    return shippedFolder() + QStringLiteral("/Help/") + topic + QStringLiteral(".html");
}

void setHelpOpener(HelpOpener opener) {
    g_opener = std::move(opener);
}

void setBrowserOpener(HelpOpener opener) {
    g_browser = std::move(opener);
}

bool showHelp(const QString& topic, QWidget* owner) {
    const QString path = helpPath(topic);
    if (!QFileInfo(path).isFile()) {
        msgbox::show(owner, QMessageBox::Warning, QStringLiteral("Help"),
                     QStringLiteral("The help page %1 is missing from %2. Installing the program "
                                    "again brings its help pages back.")
                         .arg(QFileInfo(path).fileName(),
                              QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
        return false;
    }
    const QUrl url = QUrl::fromLocalFile(path);
    // The opener's own result goes back to the caller, so its false brings up no message box here.
    if (g_opener) return g_opener(url);
    helpWindowFor(owner)->showPage(url);
    return true;
}

bool openHelpInBrowser(const QUrl& page, QWidget* owner) {
    const bool opened = g_browser ? g_browser(page) : QDesktopServices::openUrl(page);
    if (!opened)
        msgbox::show(owner, QMessageBox::NoIcon, QStringLiteral("Browser or File not found"),
                     QStringLiteral("You must have a web browser installed to view help files"));
    return opened;
}

}  // namespace korvo
