// The help pages: one HTML page per topic in the Help folder beside the
// program, opened in the desktop's web browser.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

class QWidget;

namespace korvo {

// The topics that have a page.
inline const char* const kHelpTopics[] = {"toc",      "palettes", "rules",  "options", "players",
                                          "strategy", "drill",    "pdrill", "stats",   "simulate"};

// shippedFolder() + "/Help/" + topic + ".html".
QString helpPath(const QString& topic);

// How a page is opened. The program uses QDesktopServices::openUrl; tests
// install their own. An empty function brings back the desktop's.
using HelpOpener = std::function<bool(const QUrl&)>;
void setHelpOpener(HelpOpener opener);

// Opens the page of `topic`. When the file is missing or the desktop cannot
// open it, says "You must have a web browser installed to view help files"
// in a message box titled "Browser or File not found" and returns false.
bool showHelp(const QString& topic, QWidget* owner = nullptr);

}  // namespace korvo
