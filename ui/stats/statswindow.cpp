/*
 * Gives the statistics windows their frame, seat buttons, OK, help and label helpers. The
 * constructor creates the buttons but places none of them: a derived window puts them in its
 * layout through playerRow and buttonRow, fills its labels and calls placeOnOwner last, since that
 * fixes the size. A seat reaches the derived window through playerChosen, whether by a click or by
 * choosePlayer.
 */
#include "ui/stats/statswindow.h"

#include <QButtonGroup>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "ui/common/dialogkit.h"
#include "ui/common/help.h"
#include "ui/common/screenfit.h"

namespace korvo {

StatsWindow::StatsWindow(const char* objectName, const QString& caption, const QString& helpTopic,
                         QWidget* owner, std::function<void()> afterClose)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      helpTopic_(helpTopic),
      afterClose_(std::move(afterClose)) {
    setObjectName(QString::fromLatin1(objectName));
    fitToScreenOnShow(this);
    setWindowTitle(caption);
    setAttribute(Qt::WA_DeleteOnClose);
    setSizeGripEnabled(false);

    players_ = new QButtonGroup(this);
    // Checking one seat button releases the other. The group's ids are the seat numbers 1 to 3,
    // and optPlayer[0] stays null so that the array can be indexed by seat.
    players_->setExclusive(true);
    for (int p = 1; p <= 3; ++p) {
        optPlayer[p] = new QPushButton(QString::number(p), this);
        optPlayer[p]->setObjectName(QStringLiteral("optPlayer%1").arg(p));
        optPlayer[p]->setCheckable(true);
        optPlayer[p]->setAutoDefault(false);
        optPlayer[p]->setFixedSize(28, 24);
        players_->addButton(optPlayer[p], p);
    }
    // idClicked comes from a user's click, not from setChecked, so choosePlayer has to call
    // playerChosen itself. No seat is reported during construction, when the derived window is not
    // ready yet.
    connect(players_, &QButtonGroup::idClicked, this, [this](int p) { playerChosen(p); });
    // Tab reaches the seat buttons at the seat shown.
    tabToCheckedOption(players_->buttons());

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdHelp = new QPushButton(QStringLiteral("?"), this);
    cmdHelp->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp->setAutoDefault(false);
    QFont big = cmdHelp->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    cmdHelp->setFont(big);
    cmdHelp->setFixedWidth(32);
    connect(cmdOK, &QPushButton::clicked, this, [this] {
        // Copied to a local because close() marks the window for deletion, and the call after it
        // should not depend on a member. An empty function is skipped.
        auto after = afterClose_;
        close();
        if (after) after();
    });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { showHelp(helpTopic_, this); });
}

QBoxLayout* StatsWindow::playerRow(const QString& label) {
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    auto* l = new QLabel(label, this);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    row->addWidget(l);
    for (int p = 1; p <= 3; ++p) row->addWidget(optPlayer[p]);
    row->addStretch();
    return row;
}

QBoxLayout* StatsWindow::buttonRow() {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cmdOK);
    row->addWidget(cmdHelp);
    return row;
}

void StatsWindow::placeOnOwner() {
    adjustSize();
    setFixedSize(sizeHint());
    // The owner may be a widget inside a window, so the centre is taken from its top-level window.
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QPoint centre;
    if (owner && owner->isVisible())
        centre = owner->frameGeometry().center();
    else if (const QScreen* s = QGuiApplication::primaryScreen())
        centre = s->availableGeometry().center();
    // Puts centre on centre: with the owner's centre at (500, 400) and a window of 300 by 200,
    // whose own centre is (149, 99), the corner goes to (351, 301).
    move(centre - rect().center());
}

void StatsWindow::choosePlayer(int p) {
    // A number outside 1 to 3 changes nothing, neither the buttons nor the figures.
    if (p < 1 || p > 3) return;
    optPlayer[p]->setChecked(true);
    playerChosen(p);
}

void StatsWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F1) {
        showHelp(helpTopic_, this);
        return;
    }
    if (e->key() == Qt::Key_Escape) return;  // no close box: OK closes
    QDialog::keyPressEvent(e);
}

QLabel* StatsWindow::valueLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(70);
    return l;
}

QColor StatsWindow::colourOf(TextColour c) {
    return c == TextColour::Red ? QColor(255, 0, 0) : QColor(0, 0, 0);
}

void StatsWindow::setColoured(QLabel* label, const ColouredText& text) {
    label->setText(QString::fromStdString(text.text));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colourOf(text.colour));
    label->setPalette(pal);
}

void StatsWindow::describeCell(QLabel* value, const QString& row, const QString& column) {
    // simplified() also folds white space inside the heading, so a column text broken over two
    // lines is read as one phrase.
    value->setAccessibleDescription(row.trimmed() + QStringLiteral(", ") + column.simplified());
}

}  // namespace korvo
