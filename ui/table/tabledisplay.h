// The table on the main window: the felt and everything a round puts on it,
// each at its place. The engine's display port.
#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <array>
#include <string>

#include "core/engine/ports.h"
#include "core/engine/tablestate.h"

class QLabel;
class QFrame;
class QPushButton;

namespace korvo {

class Transpic;

// The font of a chip's amount `text`: the table's bold sans at 11 pixels, or
// where that runs past the chip (five digits) its condensed cut, or where that
// cut is not installed the sans stretched narrower; and where still too wide,
// a pixel smaller at a time until it fits.
QFont chipAmountFont(const QString& text);
// The family of that condensed cut ("DejaVu Sans Condensed"); tests name one
// that is not installed.
void setChipCondensedFamily(const QString& family);
// The width a chip's amount may take, across the chip.
int chipAmountRoom();

class TableDisplay : public QWidget, public DisplayPort {
    Q_OBJECT
public:
    explicit TableDisplay(QWidget* parent);

    // DisplayPort: everything a round shows on the table.
    void clearTableDisplay() override;
    void showPlayerCard(int seat, int hand, int slot, int picture) override;
    void hidePlayerCard(int seat, int hand, int slot) override;
    void movePlayerCard(int seat, int fromHand, int fromSlot, int toHand, int toSlot) override;
    void hideHandCards(int seat, int hand) override;
    void showDealerCard(int slot, int picture) override;
    void showBankroll(int seat, bool visible, float amount) override;
    void showCount(int seat, bool visible, int count) override;
    void showHandResult(int seat, int hand, int slot, const std::string& text) override;
    void hideHandResult() override;
    void showDealerResult(int dealerCards, const std::string& text) override;
    void placeChip(int seat, int place, int amount) override;
    void payWinnings(int seat, int amount) override;
    void returnDealerHand(int seat) override;
    void takeChip(int seat, int place) override;
    void takeHalfChip(int seat, int place, int remaining) override;
    void hideChip(int seat, int place) override;
    void hideWinnings(int seat) override;
    void pointerToDealer() override;
    void beginPointerSlide(int target) override;
    void pointerSlideStep(int step) override;
    void endPointerSlide() override;
    void movePointerToCard(int seat, int hand, int cardCount) override;
    void showPointer(bool visible) override;
    void showPeekDevice(bool visible, int raisedBy) override;
    void setPeekLight(PeekLight colour) override;
    float peekAnimationStep(PeekAnimation animation, int step) override;
    void showDiscardPile(bool visible) override;
    void setDiscardPileWidth(int pixels) override;
    void showShuffleText(const std::string& text) override;
    void showActionFrame(int seat, const ActionButtons& buttons) override;
    void showActions(bool visible) override;
    void setActionsBusy(bool busy) override;
    void showWongButton(int seat) override;
    void showTutor(int seat, const std::string& text) override;
    void hideTutor() override;
    // The drills' card place 1 or 2 (imgP1(27), imgP1(41)) shows `picture`.
    void showDrillCard(int place, int picture) override;

    void showHandTotal(int seat, int hand, int slot, const std::string& text) override;
    void hideHandTotal() override;

    // "Show Hand Totals" of the play options: whether lblPtotal shows.
    void setHandTotalsShown(bool on);
    bool handTotalsShown() const { return handTotalsShown_; }
    // The hint on the empty table: how to deal the first round.
    void showStartHint(bool visible);

    bool actionsVisible() const;
    void setPlayFrameTop(int top);

    QFrame* fmPlay = nullptr;
    QPushButton* cmdHit = nullptr;
    QPushButton* cmdStand = nullptr;
    QPushButton* cmdDouble = nullptr;
    QPushButton* cmdSplit = nullptr;
    QPushButton* cmdSurr = nullptr;
    QPushButton* cmdRec = nullptr;
    QPushButton* cmdWong = nullptr;
    std::array<QLabel*, kSeats + 1> lblTotal{};
    std::array<QLabel*, kSeats + 1> lblCnt{};
    QLabel* lblPtotal = nullptr;
    QLabel* lblHint = nullptr;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* cardLabel(int seat, int hand, int slot) const;
    QLabel* nextInStack(int seat, int hand, int slot) const;
    QLabel* chip(int seat, int place) const;
    QLabel* chipAmount(int seat, int place) const;
    QPoint chipPlace(int seat, int place) const;
    void movePointerTo(QPoint at);
    void showChipPicture(QLabel* chip, QLabel* amountLabel, QPoint at, int amount);
    // The frame's buttons as the hand allows, all disabled while busy.
    void enableButtons();

    // [seat][hand][slot]: slots 1..7 are imgP1, later slots overlap them.
    std::array<std::array<std::array<QLabel*, kMaxHandCards + 1>, kMaxHands + 1>, kSeats + 1>
        cards_{};
    std::array<QLabel*, kMaxHandCards + 1> dealerCards_{};
    std::array<QLabel*, 13> imgC_{};     // 1..12
    std::array<QLabel*, 13> lblCamt_{};  // 1..12
    std::array<QLabel*, kSeats + 1> imgCwon_{};
    std::array<QLabel*, kSeats + 1> lblCwon_{};
    QLabel* lblPhand_ = nullptr;
    QLabel* lblDhand_ = nullptr;
    QLabel* imgPeek_ = nullptr;
    QLabel* shpPeek_ = nullptr;
    bool peekShown_ = false;
    int peekRaisedBy_ = 0;
    QColor peekLight_{Qt::black};
    void placePeekDevice();
    QLabel* imgDiscard_ = nullptr;
    QLabel* lblShuffle_ = nullptr;
    Transpic* imgHand_ = nullptr;
    Transpic* transtutor_ = nullptr;
    QLabel* lblTutor_ = nullptr;
    // The pointer's slide in progress: where it started and where it goes.
    QPoint slideFrom_, slideTo_;
    bool handTotalsShown_ = true;
    ActionButtons buttons_;
    bool busy_ = false;
    QPointer<QWidget> focusBeforeBusy_;
};

}  // namespace korvo
