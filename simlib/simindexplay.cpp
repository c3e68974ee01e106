/*
 * Plays one hand against the dealer from a given first move and a fixed card order, and returns
 * the result in half bets. PlayRules turns the settings into lookups by up card and row, which
 * playOut reads for the decisions after the first. The row helpers give a hand one index, shared
 * by the playing table, the doubling flags and the opening moves. playOut takes its dealing
 * position by value, so calls made from the same position meet the same cards; within a call the
 * dealer draws on from where the seat stopped.
 */
#include "simlib/simindexplay.h"

namespace korvosim {

namespace {

// As the engine: aces count 11 until the total passes 21.
void normalise(int& total, int& softAces) {
    while (total > 21 && softAces > 0) {
        total -= 10;
        --softAces;
    }
}

// Hard totals are their own row, soft 13 to 20 become rows 22 to 29 and pairs of 2 to 11 become
// rows 30 to 39, so the ranges do not overlap.
constexpr int kPairRowOffset = 28, kSoftRowOffset = 9;

int pairRowOf(int card) {
    return card + kPairRowOffset;
}
int plainRow(int total, bool soft) {
    // Soft 21 shares the row of hard 21, since the offset would give 30, the row of a pair of 2s.
    return !soft ? total : total == 21 ? 21 : total + kSoftRowOffset;
}
Move refusedDouble(int row) {
    return row >= 18 + kSoftRowOffset && row <= 20 + kSoftRowOffset ? MoveStand : MoveHit;
}

// `soft` counts the aces still worth 11. `live` turns false once a bust or surrender has been
// settled, so the dealer comparison skips the hand.
struct Hand {
    int first = 0, second = 0, cards = 0, total = 0, soft = 0;
    bool doubled = false, live = true;
};

// Draws move the caller's position. With hitSoft17, 11 + 6 draws again; a 10 makes 27, which
// becomes a hard 17 and stops. When `out` is set, the returned 0 is no total.
int dealerTotal(const PlayRules& r, int up, int hole, PlayCards& cards, bool& out) {
    int total = up + hole, soft = (up == 11) + (hole == 11);
    normalise(total, soft);
    while (total < 17 || (total == 17 && soft > 0 && r.hitSoft17)) {
        if (cards.pos > cards.end) {
            out = true;
            return 0;
        }
        const int c = cards.shoe[cards.pos++];
        total += c;
        soft += c == 11;
        normalise(total, soft);
    }
    return total;
}

}  // namespace

PlayRules::PlayRules(const SimSettings& s, int p) : seat(p) {
    // Soft and pair rows all lie above 11, so either restriction bars doubling there, except for
    // the pair of fives set below.
    for (int r = 0; r <= kLastRow; ++r)
        canDouble[r] = !(s.doubleNineToEleven != 0 && r > 11) &&
                       !(s.doubleTenEleven != 0 && (r < 10 || r > 11));
    // Two fives are a hard 10 to the doubling rules, as in the engine.
    canDouble[pairRowOf(5)] = canDouble[10];
    for (int c = 2; c <= 11; ++c)
        for (int r = kFirstRow; r <= kLastRow; ++r) play[c][r] = moveCode(s.playTable[c][r]);
    hitSoft17 = s.dealerHitsSoft17 == 1;
    doubleAfterSplit = s.doubleAfterSplit != 0;
    surrender = s.surrenderOffered != 0;
    insurance = s.insuranceOffered != 0;
    // With 2, a pair dealt after the split plays as its plain total. With 3, one more split is
    // possible, and three hands are the most that playOut's array holds from index 1.
    pairRowHands = s.splitOnce != 0 ? 2 : 3;
    for (int c = 2; c <= 11; ++c) countValue[c] = s.countValue[c][p];
}

int twoCardRow(int a, int b) {
    if (a == b) return pairRowOf(a);
    int total = a + b, soft = (a == 11) + (b == 11);
    normalise(total, soft);
    return plainRow(total, soft != 0);
}

bool isPairRow(int row) {
    return row >= pairRowOf(2) && row <= kLastRow;
}

bool firstDecisionRow(int row) {
    // Hard 20 and soft 12 are left out because two cards make them only as 10 + 10 and 11 + 11,
    // which are pairs.
    return (row >= 5 && row <= 19) || (row >= 13 + kSoftRowOffset && row <= kLastRow);
}

Move tableOpening(const PlayRules& r, int row, int up) {
    Move m = r.play[up][row];
    if (m == MoveNone) m = MoveStand;
    if (m == MoveDouble && !r.canDouble[row]) m = refusedDouble(row);
    if ((m == MoveSplit && !isPairRow(row)) || (m == MoveSurrender && !r.surrender)) m = MoveHit;
    return m;
}

int legalOpenings(const PlayRules& r, int row, Move out[5]) {
    int n = 0;
    out[n++] = MoveHit;
    out[n++] = MoveStand;
    if (r.canDouble[row]) out[n++] = MoveDouble;
    if (isPairRow(row)) out[n++] = MoveSplit;
    if (r.surrender) out[n++] = MoveSurrender;
    return n;
}

// The turn follows the engine's move-by-move turn rule for rule: the same
// rows, refusals, splits (split aces take one card each) and surrender.
int playOut(const PlayRules& r, Move firstMove, int a, int b, int up, int hole, PlayCards cards) {
    Hand h[4];
    int hands = 1, result = 0;
    h[1].first = a;
    h[1].second = b;
    h[1].cards = 2;
    h[1].total = a + b;
    h[1].soft = (a == 11) + (b == 11);
    normalise(h[1].total, h[1].soft);
    const Move* moves = r.play[up];
    bool opening = true, turnOver = false;
    for (int k = 1; k <= hands && !turnOver; ++k) {
        Hand& x = h[k];
        bool over = false;
        while (!over) {
            // A pair that may no longer split gets its plain row, so the split below cannot exceed
            // the hand limit.
            const bool pair = x.cards == 2 && x.first == x.second && hands < r.pairRowHands;
            const int row = pair ? pairRowOf(x.first) : plainRow(x.total, x.soft != 0);
            Move move = opening ? firstMove : moves[row];
            opening = false;
            bool dbl = false;
            if (move != MoveHit) {
                if (move == MoveDouble) {
                    // A hand holding one card after a split fails the two-card test, so a double
                    // in its row is refused too.
                    dbl =
                        !((hands > 1 && !r.doubleAfterSplit) || x.cards != 2 || !r.canDouble[row]);
                    if (!dbl) move = refusedDouble(row);
                }
                if (move == MoveStand || move == MoveNone) {
                    over = true;
                    continue;
                }
                if (move == MoveSplit && isPairRow(row)) {
                    // The new hand goes to the end and is played when the outer loop reaches it;
                    // the current one goes on with its single card.
                    Hand& y = h[++hands];
                    y = Hand{};
                    y.first = y.total = x.second;
                    y.cards = 1;
                    x.cards = 1;
                    x.total = x.first;
                    if (x.first == 11 && x.second == 11 && hands == 2) {
                        // Split aces take one card each and stand.
                        for (Hand* s : {&x, &y}) {
                            if (cards.pos > cards.end) return kOutOfCards;
                            const int c = cards.shoe[cards.pos++];
                            s->second = c;
                            s->cards = 2;
                            // A second ace makes 12, not 22.
                            s->total = 11 + c > 21 ? 1 + c : 11 + c;
                        }
                        turnOver = over = true;
                    }
                    continue;
                }
                // A surrender that fails this test, like a split off the pair rows, falls through
                // and draws as a hit.
                if (move == MoveSurrender && r.surrender && k == 1 && x.cards == 2 && hands == 1) {
                    result -= 1;
                    x.live = false;
                    over = true;
                    continue;
                }
            }
            if (dbl) x.doubled = true;
            if (cards.pos > cards.end) return kOutOfCards;
            const int c = cards.shoe[cards.pos++];
            // Keeping the second card up to date lets a split hand be recognised as a pair again.
            if (x.cards == 1) x.second = c;
            ++x.cards;
            x.soft += c == 11;
            x.total += c;
            normalise(x.total, x.soft);
            if (x.total > 21) {
                result -= x.doubled ? 4 : 2;
                x.live = false;
                over = true;
            } else if (dbl) {
                over = true;
            }
        }
    }
    bool anyLive = false;
    for (int k = 1; k <= hands; ++k) anyLive = anyLive || h[k].live;
    // With every hand settled the dealer draws nothing, so a short shoe cannot void the result
    // here.
    if (!anyLive) return result;
    bool out = false;
    const int d = dealerTotal(r, up, hole, cards, out);
    if (out) return kOutOfCards;
    for (int k = 1; k <= hands; ++k) {
        if (!h[k].live) continue;
        const int stake = h[k].doubled ? 4 : 2;
        // Equal totals leave the result unchanged.
        if (d > 21 || d < h[k].total)
            result += stake;
        else if (d > h[k].total)
            result -= stake;
    }
    return result;
}

}  // namespace korvosim
