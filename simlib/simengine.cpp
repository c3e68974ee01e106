#include "simlib/simengine.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace korvosim {

// ---------------------------------------------------------------------------
// Cells, ranges

Move moveCode(std::string_view cell) {
    if (cell.size() != 1) return MoveNone;
    switch (cell[0]) {
        case 'H':
            return MoveHit;
        case 'S':
            return MoveStand;
        case 'D':
            return MoveDouble;
        case 'P':
            return MoveSplit;
        case 'R':
            return MoveSurrender;
        default:
            return MoveNone;
    }
}

Deviation parseDeviation(std::string_view text) {
    Deviation d;
    if (text.size() < 3) return d;
    const std::string_view cmp = text.substr(1, 2);
    if (cmp == ">=")
        d.cmp = Deviation::AtLeast;
    else if (cmp == "<=")
        d.cmp = Deviation::AtMost;
    else
        return d;
    d.move = moveCode(text.substr(0, 1));
    double limit = 0;
    if (!leadingNumber(text.substr(3), limit, false)) limit = 0;
    // Any limit beyond the 32-bit counts acts the same as one just past them.
    limit = std::clamp(roundHalfEven(limit), -4e9, 4e9);
    d.limit = static_cast<int64_t>(limit);
    return d;
}

int countRange(int32_t rc) {
    static constexpr int8_t kRange[22] = {
        0,                                   // -10 or less
        1,  1,  2,  2,  3,  3,  4, 4, 5, 5,  // -9 .. 0
        6,  7,  8,  9,                       // 1 .. 4
        10, 10, 11, 11, 12, 12,              // 5 .. 10
        13,                                  // 11 or more
    };
    return kRange[std::clamp(rc, -10, 11) + 10];
}

namespace {

// Aces count 11 until the total passes 21, then as few of them as needed
// drop to 1. A total still above 21 with every ace at 1 is bust.
constexpr void normalise(int32_t& total, int32_t& softAces) {
    // k aces drop, k = the fewest that bring the total to 21 (at most all
    // of them); written without branches, which the cards make unpredictable.
    const int32_t k = total > 21 ? std::min(softAces, (total - 12) / 10) : 0;
    const int32_t lower = total - 10 * k;
    softAces -= lower <= 21 ? k : 0;  // a bust hand keeps its count
    total = lower;
}

// The total and soft aces of every two-card hand, by its cards (rows of 16
// so an index is a shift).
struct TwoCards {
    int8_t total[16][16], softAces[16][16];
    constexpr TwoCards() : total{}, softAces{} {
        for (int a = 0; a < 12; ++a)
            for (int b = 0; b < 12; ++b) {
                int32_t t = a + b, soft = (a == 11) + (b == 11);
                normalise(t, soft);
                total[a][b] = static_cast<int8_t>(t);
                softAces[a][b] = static_cast<int8_t>(soft);
            }
    }
};
constexpr TwoCards kTwoCards;

// A hand as one byte: its total (2..21), plus kSoftFlag while an ace in it
// counts 11; any bust hand is kBust. A hand of 21 or less has at most one
// ace counted 11, so the byte holds all that normalise() works with, and
// drawing a card is one table lookup.
constexpr uint8_t kSoftFlag = 32, kBust = 22;
constexpr int kStates = 64;
constexpr uint8_t handState(int32_t total, int32_t softAces) {
    return total > 21 ? kBust : static_cast<uint8_t>(total | (softAces != 0 ? kSoftFlag : 0));
}
constexpr int32_t stateTotal(uint8_t state) {
    return state & (kSoftFlag - 1);
}

// Rows of the playing table: a hard total on its own row (2..21), a soft
// total of 13 to 20 on rows 22..29 (A2..A9), a pair on rows 30..39 (22..AA).
constexpr int kSoftRowOffset = 9;
constexpr int kPairRowOffset = 28;
constexpr int kFirstPairRow = 2 + kPairRowOffset;
constexpr int kSoft18Row = 18 + kSoftRowOffset, kSoft20Row = 20 + kSoftRowOffset;

// The table row of a pair of `card`s.
constexpr int pairRow(int card) {
    return card + kPairRowOffset;
}
constexpr bool isPairRow(int row) {
    return row >= kFirstPairRow;
}
static_assert(pairRow(11) == kLastRow);

// The table row of a hand that is not played as a pair.
constexpr int plainRow(int32_t total, bool soft) {
    return !soft ? total : total == 21 ? 21 : total + kSoftRowOffset;
}

// What a "D" the rules refuse becomes: a stand on soft 18 to 20 (rows A7,
// A8, A9), a hit on every other row.
constexpr Move refusedDouble(int row) {
    return row >= kSoft18Row && row <= kSoft20Row ? MoveStand : MoveHit;
}

struct HandStates {
    uint8_t next[kStates][16];  // [state][card drawn]
    uint8_t twoCards[16][16];
    constexpr HandStates() : next{}, twoCards{} {
        for (int s = 0; s < kStates; ++s)
            for (int c = 0; c < 12; ++c) {
                int32_t total = stateTotal(static_cast<uint8_t>(s)) + c;
                int32_t soft = (s & kSoftFlag ? 1 : 0) + (c == 11);
                normalise(total, soft);
                next[s][c] = s == kBust ? kBust : handState(total, soft);
            }
        for (int a = 0; a < 12; ++a)
            for (int b = 0; b < 12; ++b)
                twoCards[a][b] = handState(kTwoCards.total[a][b], kTwoCards.softAces[a][b]);
    }
};
constexpr HandStates kStatesTable;

// Half of a whole number, rounded to the nearest whole number and a half to
// the even one (the same as std::nearbyint(x / 2.0), without leaving the
// integers).
inline int64_t halfRoundedEven(int64_t x) {
    return (x + ((x >> 1) & 1)) >> 1;
}

}  // namespace

#define SIM_INLINE [[gnu::always_inline]] inline

// ---------------------------------------------------------------------------
// Run set-up

void SimEngine::start(const SimSettings& s, uint64_t seed, int stream) {
    seatType = s.seatType;
    bankroll = s.bankroll;
    countBet_ = s.countBet;
    betUnit_ = s.betUnit;
    customPlay_ = s.customPlay;
    insureByCount_ = s.insureByCount;
    insureAtCount_ = s.insureAtCount;
    decks_ = s.decks;
    N = 52 * decks_;
    lastSeat = 0;
    numInPlay_ = 0;
    for (int p = 1; p <= kSeats; ++p)
        if (s.seatType[p] != 0) {
            lastSeat = p;
            seatsInPlay_[numInPlay_++] = p;
        }
    cutCard = std::min(s.cutCard, N - 5 * (lastSeat + 1));

    // Any shuffle type but 0 is the casino shuffle, for the riffles and the
    // pickups alike, so the tray and the shoe always agree.
    casino_ = s.shuffleType != 0;
    riffleSize_ = std::max(1, s.riffleSize);
    shuffleLoops_ = std::max(0, s.shuffleLoops);
    washEvery_ = s.washEvery;
    hitSoft17_ = s.dealerHitsSoft17 == 1;
    doubleAfterSplit_ = s.doubleAfterSplit != 0;
    insurance_ = s.insuranceOffered != 0;
    surrender_ = s.surrenderOffered != 0;
    // Under split once a seat that has split (holds two hands) plays a pair
    // on its total's row, as any seat does with three hands.
    pairRowHands_ = s.splitOnce != 0 ? 2 : 3;

    for (int c = 2; c <= 11; ++c)
        for (int p = 1; p <= kSeats; ++p) countLanes_[c][p] = s.countValue[c][p];
    for (int p = 1; p <= kSeats; ++p) {
        initialCount_[p] = s.initialRunningCount[p];
        for (int i = 1; i <= 10; ++i) {
            betLimit_[p][i] = s.betCountLimit[i][p];
            betUnits_[p][i] = s.betUnits[i][p];
        }
        for (int i = 0; i < kBetTableSize; ++i) {
            roundStartTable_[p][i] = roundStartFor(p, kBetTableLow + i);
            roundStartTable_[p][i].row = seat[p].slotTally[i];
        }
    }
    for (int r = 0; r <= kLastRow; ++r)
        canDoubleRow_[r] = !(s.doubleNineToEleven != 0 && r > 11) &&
                           !(s.doubleTenEleven != 0 && (r < 10 || r > 11));
    // Two fives are a hard 10 to the doubling rules, though played on their
    // pair row.
    canDoubleRow_[pairRow(5)] = canDoubleRow_[10];
    for (int c = 2; c <= 11; ++c)
        for (int r = kFirstRow; r <= kLastRow; ++r) {
            play_[c][r] = moveCode(s.playTable[c][r]);
            deviation_[c][r] = parseDeviation(s.deviationTable[c][r]);
        }
    for (int up = 2; up <= 11; ++up) {
        const Move* moves = play_[up];
        // An unsplit hand's first move; a move the rules refuse is a hit.
        for (int a = 2; a <= 11; ++a)
            for (int b = 2; b <= 11; ++b) {
                const int row =
                    a == b ? pairRow(a)
                           : plainRow(kTwoCards.total[a][b], kTwoCards.softAces[a][b] != 0);
                Move m = moves[row];
                if (m == MoveNone) m = MoveStand;  // not a move code: the seat stands
                if (m == MoveDouble && !canDoubleRow_[row]) m = refusedDouble(row);
                if ((m == MoveSplit && !isPairRow(row)) || (m == MoveSurrender && !surrender_))
                    m = MoveHit;
                opening_[up][a][b] = m;
                alwaysMoveByMove_[up][a][b] = MoveSplit;
            }
        // Later (three cards or more, so no double) every move takes a card
        // but a stand and a "D" on soft 18 to 20.
        bool stands[kStates];
        for (int st = 0; st < kStates; ++st) {
            const int32_t total = stateTotal(static_cast<uint8_t>(st));
            const int row = plainRow(total, (st & kSoftFlag) != 0);
            Move m = total < 2 || total > 21 ? MoveStand : moves[row];
            if (m == MoveDouble) m = refusedDouble(row);
            stands[st] = st == kBust || m == MoveStand || m == MoveNone;
        }
        for (int st = 0; st < kStates; ++st) {
            uint16_t bits = 0;
            for (int c = 2; c <= 11; ++c) bits |= stands[kStatesTable.next[st][c]] ? 1u << c : 0u;
            standsAfter_[up][st] = bits;
        }
    }
    for (int st = 0; st < kStates; ++st) {
        const int32_t total = stateTotal(static_cast<uint8_t>(st));
        dealerStandsOn_[st] =
            st == kBust || total > 17 || (total == 17 && !((st & kSoftFlag) != 0 && hitSoft17_));
    }
    for (int st = 0; st < kStates; ++st) {
        uint16_t bits = 0;
        for (int c = 2; c <= 11; ++c)
            bits |= dealerStandsOn_[kStatesTable.next[st][c]] ? 1u << c : 0u;
        dealerStandsAfter_[st] = bits;
    }

    if (casino_) {
        // Every riffle of a full shoe is one of these orders: work them out
        // once so a shuffle is a single pass over the cards.
        const int lo = 18 * decks_, hi = 26 * decks_;
        riffleTables_.assign(static_cast<size_t>(hi - lo + 1) * N, 0);
        for (int c = lo; c <= hi; ++c)
            riffleOrder(N, c, riffleSize_, shuffleLoops_,
                        &riffleTables_[static_cast<size_t>(c - lo) * N]);
    }

    rng_.seed(seed);
    for (int k = 0; k < stream; ++k) rng_.jump();

    // initRun
    for (int p = 1; p <= kSeats; ++p) {
        seat[p] = SimSeat{};
        for (int i = 0; i < kBetTableSize; ++i)
            setRowMoney(seat[p].slotTally[i], roundStartTable_[p][i].bet);
    }
    for (int i = 0; i < numInPlay_; ++i) {
        const int p = seatsInPlay_[i];
        inPlay_[i] = {&seat[p], roundStartTable_[p],
                      customPlay_[p] != 0 ? alwaysMoveByMove_ : opening_, p};
    }
    finishStats();
    dealer = SimHand{};
    riffles = washes = 0;
    roundsPlayed = 0;
    tripsPlayed = 0;
    tripRounds = s.tripRounds;
    tripLeft_ = tripRounds > 0 ? tripRounds - 1 : std::numeric_limits<int64_t>::max();
    for (int p = 1; p <= kSeats; ++p) {
        brokeHalves_[p] = static_cast<int64_t>(std::llround(2 * std::max(0.0, s.bankroll[p])));
        seat[p].tripHeadroom = tripRounds > 0 ? brokeHalves_[p] - 1 : kNoFloor;
    }
    simBuildShoe();
    simRandomShuffle(N);
    roundStartPos_ = 2;
    heldOutThisRound_ = false;
    washAt = washEvery_;
    washInterval = 0;
}

void SimEngine::play(int64_t hands, ProgressFn progress, bool fast) {
    if (fast || progress == nullptr) return play(hands, nullptr);
    RoundHook hook;
    hook.every = hands;
    hook.progress = progress;
    play(hands, &hook);
}

void SimEngine::play(int64_t hands, const RoundHook* hook) {
    switch (numInPlay_) {
        case 1:
            playRounds<1>(hands, hook);
            break;
        case 2:
            playRounds<2>(hands, hook);
            break;
        default:
            playRounds<3>(hands, hook);
            break;
    }
    finishStats();
}

template <int Seats>
void SimEngine::playRounds(int64_t hands, const RoundHook* hook) {
    const SimSeat& last = seat[lastSeat];
    int64_t rounds = 0;  // counted here, out of the round's own state
    // A stopped run ends between rounds: the stop flag is looked at before
    // every round (a relaxed load of a line nobody writes until the stop).
    if (hook == nullptr) {
        for (; last.handsPlayed < hands && !stopRequested(); ++rounds) roundOf<Seats>();
    } else if (hook->progress != nullptr) {
        // The progress function before every round, called directly.
        const ProgressFn progress = hook->progress;
        while (last.handsPlayed < hands && !stopRequested()) {
            if (hook->call != nullptr) hook->call(hook->context, last.handsPlayed);
            const int64_t base = hook->base != nullptr ? *hook->base : 0;
            const int64_t until = std::min(hands, last.handsPlayed + hook->every);
            do {
                progress(static_cast<int32_t>(base + last.handsPlayed));
                roundOf<Seats>();
                ++rounds;
            } while (last.handsPlayed < until && !stopRequested());
        }
    } else {
        // Every round settles at least one hand of every seat, so with
        // `every` 1 the inner loop plays exactly one round.
        while (last.handsPlayed < hands && !stopRequested()) {
            hook->call(hook->context, last.handsPlayed);
            const int64_t until = std::min(hands, last.handsPlayed + hook->every);
            do {
                roundOf<Seats>();
                ++rounds;
            } while (last.handsPlayed < until && !stopRequested());
        }
    }
    roundsPlayed += rounds;
}

// ---------------------------------------------------------------------------
// Shoe

void SimEngine::simBuildShoe() {
    static constexpr uint8_t kBlock[13] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10, 10};
    for (int i = 0; i < N; ++i) shoe[1 + i] = Card(kBlock[i % 13]);
}

SIM_INLINE SimEngine::CountLanes SimEngine::loadCount() const {
    CountLanes rc;
    std::memcpy(&rc, runningCount, sizeof rc);
    return rc;
}

SIM_INLINE void SimEngine::storeCount(CountLanes rc) {
    std::memcpy(runningCount, &rc, sizeof rc);
}

SIM_INLINE void SimEngine::countCard(int card) {
    storeCount(loadCount() + countLanes_[card]);
}

SIM_INLINE int SimEngine::dealCard() {
    const int card = shoe[shoePos];
    countCard(card);
    if (++shoePos > shoeEnd) simReshuffle(true);
    return card;
}

// Takes, n times, the c-th of the r cards not yet taken (c = whole part of
// 1 + u r) and places it after the cards already taken. The untaken cards
// are kept behind the taken ones and the card taken swaps places with the
// first of them: the same uniform shuffle as keeping their order, without
// moving up to 400 cards for every draw.
void SimEngine::shuffleCards(Card* cards, int n) {
    for (int k = 0, r = n; r > 0; ++k, --r) {
        const int c = 1 + rng_.scaled(r);
        std::swap(cards[k], cards[k + c - 1]);
    }
}

// A fresh shoe of the n cards in shoe[1..n]: shuffled, card 1 burnt, every
// running count back to its start.
void SimEngine::simRandomShuffle(int n) {
    shuffleCards(shoe + 1, n);
    startShoe(n);
}

// Dealing starts at card 2 of the n cards now in the shoe; card 1, the burn
// card, is the first card of the tray.
void SimEngine::startShoe(int n) {
    shoeEnd = n;
    shoePos = 2;
    discardPos = 2;
    discardTray[1] = shoe[1];
    for (int p = 0; p <= kSeats; ++p) runningCount[p] = initialCount_[p];
}

// Shuffles by the method in use. In the middle of a round (the last card has
// gone) the cards on the table stay out of the new shoe: with the random
// method they are this round's stretch of the shoe, moved behind shoeEnd;
// with the casino method they are simply not in the tray yet, and go to the
// new tray when they are picked up.
void SimEngine::simReshuffle(bool midRound) {
    if (!casino_) {
        int n = N;
        if (midRound) {
            if (heldOutThisRound_) {
                n = roundStartPos_ - 1;
            } else {
                std::rotate(shoe + roundStartPos_, shoe + shoeEnd + 1, shoe + N + 1);
                n = N - (shoeEnd - roundStartPos_ + 1);
            }
            heldOutThisRound_ = true;
            roundStartPos_ = 2;
        }
        simRandomShuffle(n);
        return;
    }

    // The collected pile X: the tray, then the undealt rest of the shoe.
    const int rest = shoeEnd - shoePos + 1;
    std::memcpy(discardTray + discardPos, shoe + shoePos, static_cast<size_t>(rest));
    const int n = discardPos - 1 + rest;

    if (washAt <= seat[lastSeat].handsPlayed) {
        if (washInterval == 0) washInterval = washEvery_;
        washAt += washInterval;
        ++washes;
        if (washLog) washLog->push_back(seat[lastSeat].handsPlayed);
        std::memcpy(shoe + 1, discardTray + 1, static_cast<size_t>(n));
        simRandomShuffle(n);
        return;
    }

    const int lo = 18 * decks_;
    int c = rng_.between(lo, 26 * decks_);
    const uint16_t* q;
    if (n == N) {
        q = &riffleTables_[static_cast<size_t>(c - lo) * N];
    } else {
        // A short pile (cards still on the table): the first packet is at
        // most half of it so both packets hold their blocks.
        c = std::min(c, n / 2);
        riffleOrder(n, c, riffleSize_, shuffleLoops_, riffleWork_);
        q = riffleWork_;
    }
    const int m = n >= 10 ? rng_.between(5, n - 5) : n / 2;
    const Card* x = discardTray + 1;
    Card* out = shoe + 1;
#pragma GCC unroll 8
    for (int i = m; i < n; ++i) *out++ = x[q[i]];
#pragma GCC unroll 8
    for (int i = 0; i < m; ++i) *out++ = x[q[i]];
    ++riffles;
    startShoe(n);
}

// Appends the hand's cards to the tray, last dealt first, and leaves the
// hand empty.
SIM_INLINE void SimEngine::simCollectHand(SimHand& h) {
    collectInto(h, discardPos);
    h.held = 0;
}

// Copies the hand's cards to the tray at `pos`, last dealt first, and moves
// `pos` past them. Up to eight cards go in one copy of eight bytes from the
// last card's slot up (the bytes past the first card are the hand's other
// fields); the tray has room behind its last card for them. An empty hand
// adds nothing.
SIM_INLINE void SimEngine::collectInto(const SimHand& h, int32_t& pos) {
    static_assert(sizeof(SimHand) >= offsetof(SimHand, slots) + kHandSlots + 8);
    const int held = h.held;
    if (held <= 8) {
        const auto* from = reinterpret_cast<const unsigned char*>(&h) + offsetof(SimHand, slots) +
                           kHandSlots - held;
        std::memcpy(discardTray + pos, from, 8);
        pos += held;
    } else {
        for (int k = held - 1; k >= 0; --k) discardTray[pos++] = h.card(k);
    }
}

void SimEngine::simCollectDealer() {
    simCollectHand(dealer);
}

// ---------------------------------------------------------------------------
// The round

SimEngine::RoundStart SimEngine::roundStartFor(int p, int32_t rc) const {
    RoundStart r;
    r.range = countRange(rc);
    r.bet = countBet_[p] != 0 ? betUnit_[p] * betUnitsFor(p, rc) : betUnit_[p];
    return r;
}

int32_t SimEngine::betUnitsFor(int p, int32_t rc) const {
    for (int i = 1; i <= 9; ++i)
        if (betLimit_[p][i] >= rc) return betUnits_[p][i];
    return betUnits_[p][10];
}

void SimEngine::simRound() {
    ++roundsPlayed;
    switch (numInPlay_) {
        case 1:
            roundOf<1>();
            break;
        case 2:
            roundOf<2>();
            break;
        default:
            roundOf<3>();
            break;
    }
}

// A round for `Seats` seats in play: the seat loops have a fixed length
// and are unrolled.
template <int Seats>
SIM_INLINE void SimEngine::roundOf() {
    if (shoePos >= cutCard) simReshuffle(false);
    roundStartPos_ = shoePos;
    heldOutThisRound_ = false;

    std::memcpy(roundStartCount, runningCount, sizeof roundStartCount);
    bool offTable = false;  // a seat's count lies outside the bet tables
#pragma GCC unroll 3
    for (int i = 0; i < Seats; ++i) {
        const InPlay& in = inPlay_[i];
        SimSeat& st = *in.seat;
        st.handCount = 1;
        st.hand[1].doubled = 0;  // hands 2 and 3 are set up when split
        const int32_t rc = roundStartCount[in.p];
        const uint32_t slot = static_cast<uint32_t>(rc - kBetTableLow);
        RoundStart r;
        if (slot < kBetTableSize) {
            r = in.starts[slot];
        } else {
            r = roundStartFor(in.p, rc);
            r.row = st.slotTally[kBetTableSize];
            setRowMoney(r.row, r.bet);
            offTable = true;
        }
        st.range = r.range;
        st.bet = r.bet;
        st.tallyRow = r.row;
    }

    // The deal: a card to each seat, the up card, a second card to each
    // seat, then the hole card face down (not counted until it is turned).
    // Each seat's first move is looked up as its cards come, so the turns'
    // first branches do not wait for it.
    Move first[Seats];
    uint8_t state[Seats];  // of each seat's two cards
    const auto dealt = [&](int i, SimHand& h, int upCard) {
        state[i] = kStatesTable.twoCards[h.card(0)][h.card(1)];
        h.total = stateTotal(state[i]);
        first[i] = inPlay_[i].opening[upCard][h.card(0)][h.card(1)];
    };
    if (shoePos + 2 * Seats + 2 <= shoeEnd) {
        // The shoe cannot run out during the deal: take its cards in one go.
        const Card* s = shoe + shoePos;
        CountLanes rc = loadCount();
        const int upCard = s[Seats];
#pragma GCC unroll 3
        for (int i = 0; i < Seats; ++i) {
            SimHand& h = inPlay_[i].seat->hand[1];
            const Card a = s[i], b = s[Seats + 1 + i];
            h.card(0) = a;
            h.card(1) = b;
            h.held = 2;
            dealt(i, h, upCard);
            rc += countLanes_[a] + countLanes_[b];
        }
        dealerUpCard = s[Seats];
        holeCard = s[2 * Seats + 1];
        rc += countLanes_[dealerUpCard];
        storeCount(rc);
        shoePos += 2 * Seats + 2;
    } else {
#pragma GCC unroll 3
        for (int i = 0; i < Seats; ++i) {
            SimHand& h = inPlay_[i].seat->hand[1];
            h.card(0) = Card(dealCard());
            h.held = 1;
        }
        dealerUpCard = dealCard();
#pragma GCC unroll 3
        for (int i = 0; i < Seats; ++i) {
            SimHand& h = inPlay_[i].seat->hand[1];
            h.card(1) = Card(dealCard());
            h.held = 2;
        }
        holeCard = shoe[shoePos];
        if (++shoePos > shoeEnd) simReshuffle(true);
#pragma GCC unroll 3
        for (int i = 0; i < Seats; ++i) dealt(i, inPlay_[i].seat->hand[1], dealerUpCard);
    }
    dealer.card(0) = Card(dealerUpCard);
    dealer.card(1) = Card(holeCard);
    dealer.held = 2;
    // The dealer's first draw, decided as early as the seats' first moves.
    const uint8_t dealerStart = kStatesTable.twoCards[dealerUpCard][holeCard];
    const bool dealerDraws = !dealerStandsOn_[dealerStart];
    dealer.total = stateTotal(dealerStart);
    liveHands_ = Seats;

    // The rest of the round deals from a cursor kept in locals.
    Cursor cur = loadCursor();
    const int up = dealerUpCard;
    if (up == 11 && insurance_) {
#pragma GCC unroll 3
        for (int i = 0; i < Seats; ++i) {
            const int p = seatsInPlay_[i];
            if (insureByCount_[p] == 0 || cur.rc[p] < insureAtCount_[p]) continue;
            // Half the bet: won, it pays twice the stake; lost, the stake
            // (in half dollars).
            SimSeat& st = seat[p];
            if (dealer.total == 21) {
                st.halvesWon += 2 * static_cast<int64_t>(st.bet);
                if constexpr (kRiskFigures) st.tripHeadroom += 2 * static_cast<int64_t>(st.bet);
                st.heldInsurance += 2 * static_cast<int64_t>(st.bet);
                ++st.insuranceWon;
            } else {
                st.halvesWon -= st.bet;
                if constexpr (kRiskFigures) st.tripHeadroom -= st.bet;
                st.heldInsurance -= st.bet;
                ++st.insuranceLost;
            }
            holdRoundResult(st);
        }
    }

    if (dealer.total == 21) {
        cur.rc += countLanes_[holeCard];
        saveCursor(cur);
        settleAll<Seats>();
    } else {
#pragma GCC unroll 3
        for (int i = 0; i < Seats; ++i) {
            SimSeat& st = *inPlay_[i].seat;
            if (stateTotal(state[i]) == 21) settleHand(st, st.hand[1], Payout::Blackjack);
        }
#pragma GCC unroll 3
        for (int i = 0; i < Seats; ++i)
            if (stateTotal(state[i]) != 21) playSeat(inPlay_[i], first[i], state[i], up, cur);
        dealerPlay<Seats>(dealerStart, dealerDraws, cur);
    }
    if (heldRounds_ | offTable) [[unlikely]] {
        if (heldRounds_) settleHeldRounds();
        if (offTable) settleOffTable();
    }
    // The simulated trips: a seat's headroom is tested as its hands settle
    // (belowFloor), so the round's end only counts the trip down.
    if constexpr (kRiskFigures)
        if (--tripLeft_ < 0) [[unlikely]]
            endTrip();
}

// A seat's headroom went below zero as a hand settled. A seat is broke when
// a round ends below its floor: a round of one hand has ended with it, while
// a held round (split or insured) may still win back what it lost and is
// tested at its end (settleHeldRounds). Broke, the headroom goes out of
// reach until the trip ends.
void SimEngine::belowFloor(SimSeat& st) {
    if (st.tableRow != nullptr) return;
    st.tripBroke = true;
    st.tripHeadroom = kNoFloor;
}

// At the end of a trip the broke seats are counted and every seat starts
// the next from where it stands.
void SimEngine::endTrip() {
    for (int i = 0; i < numInPlay_; ++i) {
        SimSeat& st = seat[seatsInPlay_[i]];
        st.tripsBroke += st.tripBroke;
        st.tripBroke = false;
        st.tripHeadroom = brokeHalves_[seatsInPlay_[i]] - 1;
    }
    ++tripsPlayed;
    tripLeft_ = tripRounds - 1;
}

SIM_INLINE SimEngine::Cursor SimEngine::loadCursor() const {
    return Cursor{shoePos, loadCount()};
}

SIM_INLINE void SimEngine::saveCursor(const Cursor& cur) {
    shoePos = cur.pos;
    storeCount(cur.rc);
}

// dealCard() on the cursor.
SIM_INLINE int SimEngine::draw(Cursor& cur) {
    const int card = shoe[cur.pos];
    cur.rc += countLanes_[card];
    if (++cur.pos > shoeEnd) {
        saveCursor(cur);
        simReshuffle(true);
        cur = loadCursor();
    }
    return card;
}

// A seat's turn. An unsplit hand without deviations is played from tables
// made for the up card: its first move (MoveSplit for a seat with
// deviations), then whether it stands at each later total; splits and
// seats with deviations take simPlaySeat().
SIM_INLINE void SimEngine::playSeat(const InPlay& in, Move first, uint8_t state, int up,
                                    Cursor& cur) {
    SimSeat& st = *in.seat;
    SimHand& h = st.hand[1];
    if (first == MoveHit) {
        const uint16_t* standsAfter = standsAfter_[up];
        int cc = 2;
        for (;;) {
            const uint32_t stands = standsAfter[state];  // read while the card comes
            const int card = draw(cur);
            h.card(cc++) = Card(card);
            state = kStatesTable.next[state][card];
            if ((stands >> card) & 1) break;
        }
        h.held = cc;
        if (state == kBust)
            settleHand(st, h, Payout::Lost);
        else
            h.total = stateTotal(state);
    } else if (first == MoveDouble) {
        h.doubled = 1;
        const int card = draw(cur);
        h.card(2) = Card(card);
        h.held = 3;
        state = kStatesTable.next[state][card];
        if (state == kBust)
            settleHand(st, h, Payout::DoubleLost);
        else
            h.total = stateTotal(state);
    } else if (first == MoveSurrender) {
        settleHand(st, h, Payout::Surrender);
    } else if (first == MoveSplit) {
        currentSeat = in.p;
        st.seatDone = 0;
        st.softAces = (state & kSoftFlag) != 0;
        saveCursor(cur);
        simPlaySeat();
        cur = loadCursor();
        return;
    }  // MoveStand: the hand stands as dealt
}

// The hole card is turned and counted; unless every hand is settled, the
// dealer draws to the house rule and the standing hands are settled.
template <int Seats>
SIM_INLINE void SimEngine::dealerPlay(uint8_t state, bool draws, Cursor& cur) {
    cur.rc += countLanes_[holeCard];
    if (liveHands_ == 0) {
        saveCursor(cur);
        if (casino_) simCollectDealer();
        return;
    }
    if (draws) {
        for (;;) {
            const uint32_t stands = dealerStandsAfter_[state];
            const int card = draw(cur);
            dealer.card(dealer.held++) = Card(card);
            state = kStatesTable.next[state][card];
            if ((stands >> card) & 1) break;
        }
    }
    saveCursor(cur);
    dealer.total = stateTotal(state);
    settleAll<Seats>();
}

// The turn of a seat with deviations, or one that splits, move by move.
void SimEngine::simPlaySeat() {
    // The turn keeps its cursors (hand, cards in the hand, soft aces, total)
    // in locals and writes them back before anything that reads them.
    const int p = currentSeat;
    SimSeat& st = seat[p];
    const Move* moves = play_[dealerUpCard];
    const Deviation* devs = deviation_[dealerUpCard];
    const bool custom = customPlay_[p] != 0;
    st.handCount = 1;
    int hand = 1, cc = 2;
    int32_t soft = st.softAces;
    for (;;) {
        SimHand* h = &st.hand[hand];
        int32_t total = h->total;
        bool handOver = false;
        while (!handOver) {
            const bool pair =
                (cc == 2) & (h->card(0) == h->card(1)) & (st.handCount < pairRowHands_);
            const int row = pair ? pairRow(h->card(0)) : plainRow(total, soft != 0);
            Move move = moves[row];
            if (custom) {
                const Deviation& d = devs[row];
                const int32_t rc = runningCount[p];
                if ((d.cmp == Deviation::AtLeast && rc >= d.limit) ||
                    (d.cmp == Deviation::AtMost && rc <= d.limit))
                    move = d.move;
            }
            // Every move that does not end here takes a card: a hit, or the
            // one card of a double. Hit, the commonest move, is tested first:
            // plain branches predict better here than a jump table.
            bool dbl = false;
            if (move != MoveHit) {
                if (move == MoveDouble) {
                    // Doubling needs two cards, a row the doubling rule
                    // allows and, after a split, doubling after splits;
                    // otherwise it is a stand on soft 18 to 20, else a hit.
                    dbl = !((st.handCount > 1 && !doubleAfterSplit_) || cc != 2 ||
                            !canDoubleRow_[row]);
                    if (!dbl) move = refusedDouble(row);
                }
                if (move == MoveStand || move == MoveNone) {  // not a move code: the seat stands
                    h->total = total;
                    handOver = true;
                    continue;
                }
                if (move == MoveSplit) {
                    // Only a pair row splits; a "P" anywhere else is a hit.
                    if (isPairRow(row)) {
                        st.softAces = soft;
                        h->total = total;
                        currentHand = hand;
                        cardCount = cc;
                        simSplit();
                        if (st.seatDone) return;  // split aces: one card each, turn over
                        hand = currentHand;
                        cc = cardCount;
                        soft = st.softAces;
                        h = &st.hand[hand];
                        total = h->total;
                        continue;
                    }
                } else if (move == MoveSurrender && surrender_ && hand == 1 && cc == 2 &&
                           st.handCount == 1) {
                    // Surrender is for the first two cards of a hand never
                    // split; otherwise it is a hit.
                    h->held = cc;
                    settleHand(st, *h, Payout::Surrender);
                    handOver = true;
                    continue;
                }
            }
            if (dbl) h->doubled = 1;
            const int card = dealCard();
            h->card(cc++) = Card(card);
            h->held = cc;
            soft += card == 11;
            total += card;
            normalise(total, soft);
            h->total = total;
            if (total > 21) {  // bust: settled at once
                settleHand(st, *h, h->doubled ? Payout::DoubleLost : Payout::Lost);
                handOver = true;
            } else if (dbl) {
                handOver = true;
            }
        }
        // The next hand of a split seat is played from its one card.
        if (st.handCount > hand) {
            ++hand;
            cc = 1;
            soft = 0;
            continue;
        }
        st.seatDone = 1;
        break;
    }
    currentHand = hand;
    cardCount = cc;
    st.softAces = soft;
}

SIM_INLINE void SimEngine::simNextHand() {
    SimSeat& st = seat[currentSeat];
    if (st.handCount > currentHand) {
        ++currentHand;
        cardCount = 1;
        st.softAces = 0;
    } else {
        st.seatDone = 1;
    }
}

// Splits hand h of a pair row (so the seat holds fewer than three hands).
void SimEngine::simSplit() {
    SimSeat& st = seat[currentSeat];
    holdRoundResult(st);
    const int h = currentHand;
    const int n = ++st.handCount;
    SimHand& a = st.hand[h];
    SimHand& b = st.hand[n];
    const int first = a.card(0), second = a.card(1);
    b.card(0) = Card(second);
    b.held = 1;
    b.total = second;
    b.doubled = 0;
    ++liveHands_;
    a.held = 1;  // the second card has moved: slot 2 is empty
    a.total = first;
    cardCount = 1;

    if (first == 11 && second == 11 && n == 2) {
        // Split aces take one card each and stand.
        int card = dealCard();
        a.card(1) = Card(card);
        a.held = 2;
        a.total = 11 + card > 21 ? 1 + card : 11 + card;
        currentHand = n;
        card = dealCard();
        b.card(1) = Card(card);
        b.held = 2;
        b.total = 11 + card > 21 ? 1 + card : 11 + card;
        cardCount = 2;
        simNextHand();
    }
}

// ---------------------------------------------------------------------------
// Settlement

namespace {

// What a settlement does, by payout: the two hand counters it raises, the
// wager in bets and the win in half bets.
struct PayoutRule {
    uint8_t stat1, stat2;
    int8_t wagerBets, winHalves;
};
constexpr PayoutRule kPayout[] = {
    {StatLost, StatLostSingle, 1, -2},   // Lost
    {StatWon, StatWonSingle, 1, 2},      // Won
    {StatPush, StatPush, 0, 0},          // Push (counted once)
    {StatWon, StatWonBlackjack, 1, 3},   // Blackjack
    {StatWon, StatWonDoubled, 2, 4},     // DoubleWon
    {StatLost, StatLostDoubled, 2, -4},  // DoubleLost
    {StatLost, StatSurrendered, 1, -1},  // Surrender
};

// The win in half bets of a tally column, kNoPayout (a hand settled
// earlier in the round) winning nothing more.
constexpr int8_t kColumnHalves[kPayouts + 1] = {-2, 2, 0, 3, 4, -4, -1, 0};

}  // namespace

// Writes beside a tally row what each of its columns wins at `bet`.
SIM_INLINE void SimEngine::setRowMoney(uint64_t* row, int32_t bet) {
    if constexpr (kRiskFigures)
        for (int k = 0; k < kRowMoney; ++k)
            row[kRowMoney + k] =
                static_cast<uint64_t>(static_cast<int64_t>(bet) * kColumnHalves[k]);
}

// What a hand settled in `column` of a tally row wins, in half dollars.
SIM_INLINE int64_t SimEngine::rowMoney(const uint64_t* row, int column) {
    return static_cast<int64_t>(row[kRowMoney + column]);
}

namespace {

// The risk figures' index of a running count, the ends open.
int riskCountIndex(int32_t count) {
    return std::clamp(count, kRiskCountLow, kRiskCountHigh) - kRiskCountLow;
}

}  // namespace

SIM_INLINE void SimEngine::settleHand(SimSeat& st, SimHand& h, Payout payout) {
    ++st.tallyRow[static_cast<int>(payout)];
    if constexpr (kRiskFigures) {
        st.tripHeadroom += rowMoney(st.tallyRow, static_cast<int>(payout));
        if (st.tripHeadroom < 0) [[unlikely]]
            belowFloor(st);
    }
    ++st.handsPlayed;
    if (casino_) simCollectHand(h);
    h.total = 0;
    --liveHands_;
}

// Moves a row of settlement counts into the seat's tallies under the bet and
// count range the row stands for, and empties it.
void SimEngine::foldTally(SimSeat& st, uint64_t* row, int32_t bet, int range, int32_t count) {
    // Most rows of the bet tables are empty: nothing to move.
    uint64_t any = 0;
    for (int k = 0; k < kPayouts; ++k) any |= row[k];
    if (any == 0) {
        row[kNoPayout] = 0;
        return;
    }
    const int c = riskCountIndex(count);
    for (int k = 0; k < kPayouts; ++k) {
        const int64_t n = static_cast<int64_t>(row[k]);
        const int64_t halves = static_cast<int64_t>(bet) * kPayout[k].winHalves;
        SimSeat::Tally& t = st.tally[range][k];
        t.hands += n;
        t.bets += n * bet;
        // The bankroll keeps the half dollars; the dollars won are rounded.
        t.won += n * halfRoundedEven(halves);
        st.halvesWon += n * halves;
        st.squaredHalves += static_cast<double>(n) * static_cast<double>(halves * halves);
        // One hand is one round of one unit (held rounds correct this).
        if constexpr (kRiskFigures) {
            const int64_t unit = kPayout[k].winHalves;
            st.countRounds[c] += n;
            st.countHalves[c] += n * unit;
            st.countSquares[c] += n * unit * unit;
            st.flatHalves += n * unit;
            st.flatSquares += n * unit * unit;
        }
    }
    std::fill(row, row + kPayouts + 1, 0);
}

void SimEngine::holdRoundResult(SimSeat& st) {
    if (st.tableRow == nullptr) {
        st.tableRow = st.tallyRow;
        st.tallyRow = st.heldRow;
        // the same bet: the same money
        if constexpr (kRiskFigures)
            std::memcpy(st.heldRow + kRowMoney, st.tableRow + kRowMoney,
                        kRowMoney * sizeof st.heldRow[0]);
    }
    heldRounds_ = true;
}

// The rounds of seats that split or insured: the round's result squared
// goes into squaredHalves (less the hands' own squares, which their fold
// adds), and the hands into the tally row they stood in for.
void SimEngine::settleHeldRounds() {
    for (int i = 0; i < numInPlay_; ++i) {
        SimSeat& st = seat[seatsInPlay_[i]];
        uint64_t* const table = st.tableRow;
        if (table == nullptr) continue;
        // The round's hands in half dollars of one bet unit: sum and sum
        // of squares, then scaled by the bet.
        int64_t units = 0, unitSquares = 0;
#pragma GCC unroll 7
        for (int k = 0; k < kPayouts; ++k) {
            const int64_t n = static_cast<int64_t>(st.heldRow[k]);
            units += n * kPayout[k].winHalves;
            unitSquares += n * kPayout[k].winHalves * kPayout[k].winHalves;
            table[k] += static_cast<uint64_t>(n);
            st.heldRow[k] = 0;
        }
        st.heldRow[kNoPayout] = 0;
        const double bet = st.bet;
        const double round =
            bet * static_cast<double>(units) + static_cast<double>(st.heldInsurance);
        st.squaredHalves += round * round - bet * bet * static_cast<double>(unitSquares);
        // The round's hands (every hand the seat held, all settled apart)
        // were counted as rounds of one hand each: make them one round,
        // with its insurance (in half units: +2 or -1).
        if constexpr (kRiskFigures) {
            const int c = riskCountIndex(roundStartCount[seatsInPlay_[i]]);
            const int64_t insurance = st.heldInsurance > 0 ? 2 : st.heldInsurance < 0 ? -1 : 0;
            st.countRounds[c] -= st.handCount - 1;
            st.countHalves[c] += insurance;
            st.countSquares[c] += (units + insurance) * (units + insurance) - unitSquares;
            st.flatSquares += units * units - unitSquares;
        }
        st.tallyRow = table;
        st.tableRow = nullptr;
        if constexpr (kRiskFigures)
            if (st.tripHeadroom < 0) belowFloor(st);
        st.heldInsurance = 0;
    }
    heldRounds_ = false;
}

// Seats whose round started at a count outside the bet tables settled into
// the spare row: file those hands under this round's bet and range.
void SimEngine::settleOffTable() {
    for (int i = 0; i < numInPlay_; ++i) {
        SimSeat& st = seat[seatsInPlay_[i]];
        if (st.tallyRow == st.slotTally[kBetTableSize])
            foldTally(st, st.tallyRow, st.bet, st.range, roundStartCount[seatsInPlay_[i]]);
    }
}

void SimEngine::finishStats() {
    for (int p = 1; p <= kSeats; ++p) {
        SimSeat& st = seat[p];
        for (int slot = 0; slot < kBetTableSize; ++slot) {
            const RoundStart& r = roundStartTable_[p][slot];
            foldTally(st, st.slotTally[slot], r.bet, r.range, kBetTableLow + slot);
        }
        std::fill(std::begin(st.handStats), std::end(st.handStats), 0);
        std::fill(&st.countStats[0][0], &st.countStats[0][0] + 4 * kCountRanges, 0);
        st.totalWagered = 0;
        for (int r = 0; r < kCountRanges; ++r)
            for (int k = 0; k < kPayouts; ++k) {
                const SimSeat::Tally& t = st.tally[r][k];
                const PayoutRule& rule = kPayout[k];
                st.handStats[rule.stat1] += t.hands;
                if (rule.stat2 != rule.stat1) st.handStats[rule.stat2] += t.hands;
                st.countStats[1][r] += t.hands;
                st.countStats[2][r] += t.bets * rule.wagerBets;
                st.countStats[3][r] += t.won;
                st.totalWagered += t.bets * rule.wagerBets;
            }
        st.handStats[StatInsuranceWon] = st.insuranceWon;
        st.handStats[StatInsuranceLost] = st.insuranceLost;
        st.currentBankroll = bankroll[p] + 0.5 * static_cast<double>(st.halvesWon);
    }
}

void SimEngine::addResults(const SimEngine& later) {
    for (int p = 1; p <= kSeats; ++p) {
        SimSeat& st = seat[p];
        const SimSeat& more = later.seat[p];
        st.handsPlayed += more.handsPlayed;
        for (int r = 0; r < kCountRanges; ++r)
            for (int k = 0; k < kPayouts; ++k) {
                st.tally[r][k].hands += more.tally[r][k].hands;
                st.tally[r][k].bets += more.tally[r][k].bets;
                st.tally[r][k].won += more.tally[r][k].won;
            }
        st.halvesWon += more.halvesWon;
        for (int c = 0; c < kRiskCounts; ++c) {
            st.countRounds[c] += more.countRounds[c];
            st.countHalves[c] += more.countHalves[c];
            st.countSquares[c] += more.countSquares[c];
        }
        st.flatHalves += more.flatHalves;
        st.flatSquares += more.flatSquares;
        st.tripsBroke += more.tripsBroke;
        st.insuranceWon += more.insuranceWon;
        st.insuranceLost += more.insuranceLost;
    }
    roundsPlayed += later.roundsPlayed;
    tripsPlayed += later.tripsPlayed;
    riffles += later.riffles;
    washes += later.washes;
    finishStats();
}

namespace {

// The tally column of a hand by [dealer total][doubled][hand total], both
// totals capped at 31 (any total above 21 is bust alike): lost, won or push,
// a doubled hand winning or losing twice; a hand total of 0 (settled
// earlier in the round) is kNoPayout.
struct SettleTable {
    uint8_t pay[32][2][32];
    constexpr SettleTable() : pay{} {
        for (int dbl = 0; dbl < 2; ++dbl)
            for (int d = 0; d < 32; ++d)
                for (int t = 0; t < 32; ++t) {
                    const bool lost = (t > 21) || (d > t && d <= 21);
                    const bool won = !lost && (d > 21 || d < t);
                    const Payout payout = lost  ? (dbl ? Payout::DoubleLost : Payout::Lost)
                                          : won ? (dbl ? Payout::DoubleWon : Payout::Won)
                                                : Payout::Push;
                    pay[d][dbl][t] = t == 0 ? kNoPayout : static_cast<uint8_t>(payout);
                }
    }
};
constexpr SettleTable kSettle;

}  // namespace

// Settles every hand still standing against the dealer's total, in seat and
// hand order, then picks up the dealer's cards. Hands settled earlier count
// into the spare column and hold no cards, so no hand needs a branch.
template <int Seats>
SIM_INLINE void SimEngine::settleAll() {
    const auto& byDealer = kSettle.pay[std::min(dealer.total, 31)];
    // The cards go to the tray (picked-up hands hold none); the hands keep
    // their counts of cards, which the next deal or split sets anew.
    int32_t pos = discardPos;
    const auto settle = [&](SimSeat& st, SimHand& hand) {
        const int32_t t = hand.total;  // a standing hand holds 21 or less
        const uint8_t column = byDealer[hand.doubled][t];
        ++st.tallyRow[column];
        if constexpr (kRiskFigures) {
            st.tripHeadroom += rowMoney(st.tallyRow, column);
            if (st.tripHeadroom < 0) [[unlikely]]
                belowFloor(st);
        }
        st.handsPlayed += t != 0;
        if (casino_) collectInto(hand, pos);
        hand.total = 0;
    };
#pragma GCC unroll 3
    for (int i = 0; i < Seats; ++i) {
        SimSeat& st = *inPlay_[i].seat;
        settle(st, st.hand[1]);
        for (int h = 2; h <= st.handCount; ++h) settle(st, st.hand[h]);  // hands of a split
    }
    if (casino_) {
        collectInto(dealer, pos);
        discardPos = pos;
    }
}

// ---------------------------------------------------------------------------
// Test support

bool SimEngine::stageShoe(const std::vector<int>& cards) {
    int pos = shoePos;
    for (const int v : cards) {
        int j = pos;
        while (j <= shoeEnd && shoe[j] != v) ++j;
        if (j > shoeEnd) return false;
        std::swap(shoe[pos], shoe[j]);
        ++pos;
    }
    return true;
}

std::array<int, 12> SimEngine::census() const {
    std::array<int, 12> n{};
    for (int i = shoePos; i <= shoeEnd; ++i) ++n[shoe[i]];
    if (casino_) {
        for (int i = 1; i < discardPos; ++i) ++n[discardTray[i]];
    } else {
        // Nothing is picked up: the burn card and earlier rounds' cards lie
        // before this round's stretch, and cards held out by a mid-round
        // shuffle of an earlier round behind shoeEnd.
        for (int i = 1; i < roundStartPos_; ++i) ++n[shoe[i]];
        if (!heldOutThisRound_)
            for (int i = shoeEnd + 1; i <= N; ++i) ++n[shoe[i]];
    }
    if (casino_) return n;  // between rounds every card on the table is picked up
    for (int i = 0; i < numInPlay_; ++i) {
        const SimSeat& st = seat[seatsInPlay_[i]];
        for (int h = 1; h <= st.handCount; ++h)
            for (int k = 0; k < st.hand[h].held; ++k) ++n[st.hand[h].card(k)];
    }
    for (int k = 0; k < dealer.held; ++k) ++n[dealer.card(k)];
    return n;
}

}  // namespace korvosim
