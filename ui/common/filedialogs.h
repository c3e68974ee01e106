// The open and save dialogs for files, with answers a test can preset.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace korvo::filedialogs {

struct Request {
    bool save = false;      // the save dialog (asks before replacing a file)
    QString title;          // "Strategy File"
    QString filter;         // "Strategy (*.stg)"
    QString defaultSuffix;  // "stg"
    QString folder;         // where the dialog starts; may end in a file name to suggest
};

// Shows the dialog and returns the chosen path; empty when cancelled. The
// open dialog accepts only an existing file. The current folder stays.
QString choose(QWidget* parent, const Request& request);

// Tests: the next dialogs answer with these paths in turn instead of
// showing (an empty path is a cancel), and every request is kept in log().
void presetAnswers(const QStringList& paths);
QList<Request>& log();

}  // namespace korvo::filedialogs
