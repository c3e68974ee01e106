// The deviation dialog of the strategy editor: for one cell of the playing
// table, the move to play instead, ">=" or "<=", and the count limit, or no
// deviation at all.
#pragma once

#include <QDialog>

#include "core/forms/strategyeditor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace korvo {

class FrmDeviation : public QDialog {
    Q_OBJECT
public:
    // `cellText` is the cell's deviation now; `row` and `col` the table's
    // row and dealer card.
    FrmDeviation(const std::string& cellText, int row, int col, QWidget* parent);

    // The deviation text chosen ("S>=2", or "" for none); valid after OK.
    const std::string& text() const { return text_; }

    QCheckBox* chkNone = nullptr;
    QComboBox* cboMove = nullptr;
    QComboBox* cboCompare = nullptr;
    QLineEdit* txtLimit = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    DeviationForm shown() const;
    void ok();

    DeviationForm opened_;
    std::string text_;
};

}  // namespace korvo
