// The help pages: one HTML page per topic in the Help folder beside the
// program, shown in the program's own help window (frmHelp), from which a
// page can also be opened in the desktop's web browser.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace korvo {

// The topics that have a page; "toc" is the contents.
inline const char* const kHelpTopics[] = {
    "toc",   "palettes", "rules", "options",  "players",  "strategy",   "indices",
    "drill", "pdrill",   "stats", "simulate", "progress", "countcheck", "weakhands"};

// shippedFolder() + "/Help/" + topic + ".html".
QString helpPath(const QString& topic);

// How a page is shown. The program uses its help window; tests install
// their own. An empty function brings back the help window.
using HelpOpener = std::function<bool(const QUrl&)>;
void setHelpOpener(HelpOpener opener);

// How the help window's "Open in Browser" hands a page to the desktop:
// QDesktopServices::openUrl, or a test's own. Empty brings back the desktop.
void setBrowserOpener(HelpOpener opener);

// Shows the page of `topic` and returns true. When the page is missing,
// says which page is missing and where it was looked for, and returns false.
bool showHelp(const QString& topic, QWidget* owner = nullptr);

// Opens `page` in the desktop's browser. When the desktop cannot, says "You
// must have a web browser installed to view help files" in a message box
// titled "Browser or File not found" and returns false.
bool openHelpInBrowser(const QUrl& page, QWidget* owner = nullptr);

}  // namespace korvo
