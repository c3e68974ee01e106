// The one record of the blackjack table: shoe and discard tray, seats, hands,
// dealer, the hand being settled, statistics, table mode and cursors.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/engine/bankrolltrail.h"
#include "core/engine/card.h"
#include "core/strategy/seats.h"

namespace korvo {

constexpr int kMaxDecks = 8;
constexpr int kMaxShoe = 52 * kMaxDecks;  // 416
constexpr int kMaxHands = 3;
// A hand can reach 12 cards from one deck and 22 from eight; the table shows
// seven places per hand and overlaps the rest.
constexpr int kMaxHandCards = 22;
constexpr int kHandPlaces = 7;
constexpr int kMinBet = 1, kMaxBet = 32767;  // whole dollars
constexpr int kHandStats = 11;               // handStats[0..10]
constexpr int kCountRanges = 14;             // countStats ranges 0..13

// handStats counters.
enum HandStat : int {
    kWon = 0,
    kWonSingle = 1,
    kWonBlackjack = 2,
    kWonDouble = 3,
    kLost = 4,
    kLostSurrender = 5,
    kLostSingle = 6,
    kLostDouble = 7,
    kPushed = 8,
    kInsuranceWon = 9,
    kInsuranceLost = 10,
};

enum TableMode : int16_t {
    kModeReseating = -1,
    kModeIdle = 0,
    kModeGame = 1,
    kModeCountingDrill = 2,
    kModePlayingDrill = 3,
    kModeSimulator = 4,
};

template <class T, int N>
using Arr1 = std::array<T, N + 1>;  // indexed 1..N (0 unused unless noted)

struct TableState {
    // Table mode and cursors.
    TableMode tableMode = kModeIdle;
    bool roundAbort = false;
    bool betEntered = false;
    int16_t currentSeat = 0;
    int16_t currentHand = 0;
    int16_t cardCount = 0;
    int16_t wongSeat = 0;
    int16_t seatsInPlay = 0;

    // Shoe and discard tray.
    Arr1<Card, kMaxShoe> shoe{};
    int16_t shoePos = 0;
    int16_t cutCard = 0;
    int16_t shoeReserve = 0;
    Arr1<Card, kMaxShoe> discardTray{};
    int16_t discardSize = 0;  // decks x 52 while a casino-shuffled game runs
    int16_t discardPos = 0;
    // Which card lies in each slot of the table: [k][h][p], p = 0 the dealer.
    std::array<std::array<std::array<Card, kSeats + 1>, kMaxHands + 1>, kMaxHandCards + 1>
        tableCards{};
    int16_t handsSinceWash = 0;
    // The shoe built by the last newShoe: its number of cards N (0 before the
    // first), whether it is shuffled by the casino method, and the last index
    // that may be dealt. A shuffle in the middle of a round leaves the cards
    // on the table out of the new shoe: they lie behind shoeEnd, and the
    // shoe holds every card of its decks exactly once in 1..shoeCards.
    int16_t shoeCards = 0;
    bool shoeCasino = false;
    int16_t shoeEnd = 0;
    float discardPileWidth = 2;  // pixels

    // Per seat.
    Arr1<bool, kSeats> seatDone{};
    Arr1<int16_t, kSeats> bet{};
    Arr1<float, kSeats> insuranceBet{};
    Arr1<int16_t, kSeats> handCount{};
    Arr1<bool, kSeats> hasSplit{};  // the seat split this round
    Arr1<int16_t, kSeats> softAces{};
    // Hands-down game: the seat's two face-down first cards, held as cards.
    std::array<Arr1<Card, kSeats>, 3> hiddenCards{};  // [1..2][p]
    Arr1<int16_t, kSeats> runningCount{};
    Arr1<bool, kSeats> countShown{};  // the seat's count label is showing
    Arr1<int16_t, kSeats> roundStartCount{};
    Arr1<float, kSeats> currentBankroll{};
    // The bankroll the seat's game results are counted from: its bankroll at
    // the start of the game, moved by a bankroll set in the players dialog
    // during the game and reset when the seat's statistics are cleared.
    Arr1<float, kSeats> resultBase{};

    // Per hand: [k][h][p] and [h][p].
    std::array<std::array<Arr1<int16_t, kSeats>, kMaxHands + 1>, kMaxHandCards + 1> playerCards{};
    std::array<Arr1<int16_t, kSeats>, kMaxHands + 1> handTotal{};
    std::array<Arr1<bool, kSeats>, kMaxHands + 1> doubled{};
    std::array<Arr1<Card, kSeats>, kMaxHands + 1> doubleCard{};  // face-down double card

    // Dealer.
    Arr1<int16_t, kMaxHandCards> dealerCards{};
    int16_t dealerCardCount = 0;
    int16_t dealerTotal = 0;
    int16_t dealerSoftAces = 0;
    int16_t dealerUpCard = 0;
    Card holeCard{};  // the face-down second card
    std::string dealerResultText;

    // The hand being settled.
    float payoutFactor = 0;
    std::string handResultText;
    int16_t resultSound = 0;
    float resultDelay = 0;
    int32_t settledWager = 0;
    int32_t settledWin = 0;

    // Statistics per seat: 64 bits, so that a long simulation's totals
    // (its dollars wagered pass 2^31 after about 100 million hands) fit.
    Arr1<int64_t, kSeats> handsPlayed{};
    Arr1<int64_t, kSeats> totalWagered{};
    Arr1<float, kSeats> netWon{};
    std::array<Arr1<int64_t, kSeats>, kHandStats> handStats{};  // [0..10][p]
    std::array<std::array<Arr1<int64_t, kSeats>, kCountRanges>, 4>
        countStats{};  // [1..3][0..13][p]
    Arr1<int16_t, kSeats> bettingErrors{};
    Arr1<int16_t, kSeats> playingErrors{};
    Arr1<std::string, kSeats> errorLog{};
    // The bankrolls after each round of the game, for the charts.
    BankrollTrail bankrollTrail;
};

// The usual picture maps of the main window. Card place k (1..7) of hand h
// of seat p is imgP1(k + 7(h-1) + 21(p-1)); places past the seventh overlap
// the hand.
constexpr int defaultPlayerCardImage(int k, int h, int p) {
    return k + 7 * (h - 1) + 21 * (p - 1);
}
constexpr int defaultDealerCardImage(int k) {
    return k;
}
// Chip pictures imgC 1..12: the bet of hand h of seat p, and the seat's
// double-down or insurance chip.
constexpr int betChipImage(int h, int p) {
    return (p - 1) * 4 + h;
}
constexpr int extraChipImage(int p) {
    return (p - 1) * 4 + 4;
}

}  // namespace korvo
