// The table on the main window: the felt and everything a round puts on it,
// each at its place. The main window's side of the game engine's view.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "engine/tablestate.h"
#include "engine/tableview.h"

class QLabel;
class QFrame;
class QPushButton;

namespace korvo {

class Transpic;

class TableDisplay : public QWidget {
    Q_OBJECT
public:
    explicit TableDisplay(QWidget* parent);

    // Cards.
    void showPlayerCard(int seat, int hand, int slot, int picture);
    void hidePlayerCard(int seat, int hand, int slot);
    void movePlayerCard(int seat, int fromHand, int fromSlot, int toHand, int toSlot);
    void hideHandCards(int seat, int hand);
    void showDealerCard(int slot, int picture);

    // Result labels.
    void showHandResult(int seat, int hand, int slot, const QString& text);
    void hideHandResult();
    void showDealerResult(int dealerCards, const QString& text);

    // Chips: places 1..3 are the bets of hands 1..3, 4 the double/insurance.
    void placeChip(int seat, int place, int amount);
    void payWinnings(int seat, int amount);
    void returnDealerHand(int seat);
    void takeChip(int seat, int place);
    void takeHalfChip(int seat, int place, int remaining);
    void hideChip(int seat, int place);
    void hideWinnings(int seat);

    // The pointer.
    void pointerToDealer();
    void movePointerToSeat(int seat);
    void movePointerToCard(int seat, int hand, int cardCount);
    void movePointerHome();
    void showPointer(bool visible);

    // Peek device, discard pile, shuffle message.
    void showPeekDevice(bool visible, int raisedBy);
    void setPeekLight(PeekLight colour);
    void showDiscardPile(bool visible);
    void setDiscardPileWidth(int pixels);
    void showShuffleText(const QString& text);

    // Seat labels.
    void showBankroll(int seat, bool visible, float amount);
    void showCount(int seat, bool visible, int count);

    // The action frame and the Wong-In button.
    void showActionFrame(int seat, const ActionButtons& buttons);
    void showActions(bool visible);
    bool actionsVisible() const;
    void showWongButton(int seat);
    void setPlayFrameTop(int top);

    // The tutor figure beside the seat.
    void showTutor(int seat, const QString& text);
    void hideTutor();

    // Hides everything a round put on the table.
    void clearRound();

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

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QLabel* cardLabel(int seat, int hand, int slot) const;
    QLabel* chip(int seat, int place) const;
    QLabel* chipAmount(int seat, int place) const;
    QPoint chipPlace(int seat, int place) const;
    void movePointerInSteps(QPoint target);
    void showChipPicture(QLabel* chip, QLabel* amountLabel, QPoint at, int amount);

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
    QLabel* imgDiscard_ = nullptr;
    QLabel* lblShuffle_ = nullptr;
    Transpic* imgHand_ = nullptr;
    Transpic* transtutor_ = nullptr;
    QLabel* lblTutor_ = nullptr;
};

}  // namespace korvo
