/*
 * Runs the file choosers, or answers in their place: a request is logged first, then a preset
 * answer is used if one is waiting, and otherwise a real dialog opens.
 */
#include "ui/common/filedialogs.h"

#include <QFileDialog>

namespace korvo::filedialogs {

namespace {
QStringList& preset() {
    static QStringList answers;
    return answers;
}
}  // namespace

QList<Request>& log() {
    static QList<Request> requests;
    return requests;
}

void presetAnswers(const QStringList& paths) {
    preset() = paths;
}

QString choose(QWidget* parent, const Request& request) {
    log().append(request);
    // Taking the answer out makes it serve one request; once the list is empty, real dialogs show
    // again.
    if (!preset().isEmpty()) return preset().takeFirst();
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace korvo::filedialogs
