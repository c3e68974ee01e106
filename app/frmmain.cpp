#include "app/frmmain.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPainter>

#include "app/msgbox.h"

namespace korvo {

namespace {

// The felt until the table art is drawn.
class TableSurface : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QColor(0, 110, 50));
    }
};

constexpr int kTwipsPerPixel = 15;

}  // namespace

FrmMain::FrmMain(AppState& state, QString shipped, QWidget* parent)
    : QMainWindow(parent), state_(state), shipped_(std::move(shipped)), engine_(state.gs, state.sm, *this) {
    setObjectName(QStringLiteral("frmMain"));
    table_ = new TableSurface(this);
    table_->setObjectName(QStringLiteral("imgTable"));
    table_->setFixedSize(633, 454);
    setCentralWidget(table_);
    setFixedSize(9600 / kTwipsPerPixel, 7500 / kTwipsPerPixel);

    // Bankroll and count labels of seats 1 (right) to 3 (left).
    const int moneyLeft[] = {0, 486, 288, 84};
    for (int p = 1; p <= kSeats; ++p) {
        lblMoney_[p] = new QLabel(table_);
        lblMoney_[p]->setObjectName(QStringLiteral("lblMoney%1").arg(p));
        lblMoney_[p]->setGeometry(moneyLeft[p], p == 2 ? 436 - 40 : 400, 70, 16);
        lblMoney_[p]->hide();
        lblCnt_[p] = new QLabel(table_);
        lblCnt_[p]->setObjectName(QStringLiteral("lblCnt%1").arg(p));
        lblCnt_[p]->setGeometry(moneyLeft[p], (p == 2 ? 436 - 40 : 400) - 18, 70, 16);
        lblCnt_[p]->hide();
    }
    fmPlay_ = new QFrame(table_);
    fmPlay_->setObjectName(QStringLiteral("fmPlay"));
    fmPlay_->hide();
    discardPile_ = new QLabel(table_);
    discardPile_->setObjectName(QStringLiteral("imgDiscard"));
    discardPile_->hide();
    updateMainCaption();
}

void FrmMain::start() {
    const LoadReport report =
        loadSettings(state_.gs, state_.sm, QDir(shipped_).filePath(QStringLiteral("default.stg")).toStdString());
    engine_.resetRunningCounts();
    state_.gs.displayCount = 1;
    updateMainCaption();
    QStringList lines;
    for (const auto& m : report.problems) lines << QString::fromStdString(m);
    for (const auto& m : report.warnings) lines << QString::fromStdString(m);
    if (!lines.isEmpty())
        msgbox::show(this, report.problems.empty() ? QMessageBox::Warning : QMessageBox::Critical,
                     QStringLiteral("Settings"), lines.join(QStringLiteral("\n\n")));
}

void FrmMain::updateMainCaption() {
    setWindowTitle(QStringLiteral("Larkvale BlackJack   Decks: %1").arg(state_.gs.decks));
}

void FrmMain::closeBetDialog() {}
void FrmMain::closeDrills() {}
void FrmMain::showActions(bool visible) { fmPlay_->setVisible(visible); }
void FrmMain::showDiscardPile(bool visible) { discardPile_->setVisible(visible); }

void FrmMain::showBankroll(int seat, bool visible, float amount) {
    lblMoney_[seat]->setText(QStringLiteral("$") + QString::fromStdString(formatSingle(amount)));
    lblMoney_[seat]->setVisible(visible);
}

void FrmMain::showCount(int seat, bool visible, int count) {
    lblCnt_[seat]->setText(QString::number(count));
    lblCnt_[seat]->setVisible(visible);
}

void FrmMain::clearTableDisplay() {}

}  // namespace korvo
