#include "common/help.h"

#include <QDesktopServices>
#include <QFileInfo>

#include "common/msgbox.h"
#include "common/programfolders.h"

namespace korvo {

namespace {
HelpOpener g_opener;
}

QString helpPath(const QString& topic) {
    return shippedFolder() + QStringLiteral("/Help/") + topic + QStringLiteral(".html");
}

void setHelpOpener(HelpOpener opener) {
    g_opener = std::move(opener);
}

bool showHelp(const QString& topic, QWidget* owner) {
    const QString path = helpPath(topic);
    bool opened = false;
    if (QFileInfo(path).isFile()) {
        const QUrl url = QUrl::fromLocalFile(path);
        opened = g_opener ? g_opener(url) : QDesktopServices::openUrl(url);
    }
    if (!opened)
        msgbox::show(owner, QMessageBox::NoIcon, QStringLiteral("Browser or File not found"),
                     QStringLiteral("You must have a web browser installed to view help files"));
    return opened;
}

}  // namespace korvo
