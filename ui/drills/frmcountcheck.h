// "Check my count": the small dialog the counting drill opens at the end of
// a shoe and at its stops, asking the player's running count. A typed value
// that is not a count is refused with a message and stays in the box.
#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace korvo {

class FrmCountCheck : public QDialog {
    Q_OBJECT
public:
    FrmCountCheck(const QString& question, QWidget* parent);

    // The count given; valid after OK.
    int count() const { return count_; }

    // Opens the dialog over `parent`; none when the player skipped.
    static std::optional<int> ask(const QString& question, QWidget* parent);

    QLabel* lblQuestion = nullptr;
    QLineEdit* txtCount = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSkip = nullptr;
    QPushButton* cmdHelp = nullptr;

private:
    void ok();

    int count_ = 0;
};

}  // namespace korvo
