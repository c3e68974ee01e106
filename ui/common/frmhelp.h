// frmHelp: the program's own help window. It shows the help pages in a text
// browser, follows the links between them, goes back and forward through
// the pages seen, and opens the contents; "Open in Browser" hands the page
// to the desktop's browser for those who prefer it. Help thus works on a
// machine without a browser.
#pragma once

#include <QUrl>
#include <QWidget>

class QPushButton;
class QTextBrowser;

namespace korvo {

class FrmHelp : public QWidget {
    Q_OBJECT
public:
    explicit FrmHelp(QWidget* parent = nullptr);

    // Shows `page` (a local file) and brings the window to the front.
    void showPage(const QUrl& page);

    QTextBrowser* txtHelp = nullptr;
    QPushButton* cmdBack = nullptr;
    QPushButton* cmdForward = nullptr;
    QPushButton* cmdContents = nullptr;
    QPushButton* cmdBrowser = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void pageShown();
    void openInBrowser();
};

// The one help window, or null while none is open.
FrmHelp* helpWindow();

// The help window for a page asked for from `owner`, created when none is
// open. While a modal dialog runs, the window belongs to that dialog, so the
// dialog does not block it; otherwise it stands on its own.
FrmHelp* helpWindowFor(QWidget* owner);

}  // namespace korvo
