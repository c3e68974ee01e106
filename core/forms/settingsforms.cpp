/*
 * Turns settings into the texts and choices that three dialogs show, then checks the edited texts
 * and stores them back. Each dialog is a round trip: an opening function builds a form, the caller
 * keeps one copy as `opened` and edits another as `shown`, and an apply function compares the two.
 * The apply functions work on a copy of the settings and collect refusals, so the real settings
 * change only once no typed value was refused. A few choices write to the settings before "OK",
 * which is why each dialog has a cancel function that needs the settings from before it opened.
 */
#include "core/forms/settingsforms.h"

#include <cmath>

#include "core/formats/itemform.h"

namespace korvo {

const char* const kWongOnlyHumanMessage = " Wonging can only be set for a human player";
const char* const kNeedHumanMessage = "You must have at least one human player";

namespace {

// Strips spaces and tabs only, so a line break stays and makes a number unreadable. A text of
// nothing but blanks gives an empty view. The result points into the caller's characters and must
// not outlive them.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

RefusedValue refuse(const std::string& box, const std::string& caption, const std::string& range,
                    const std::string& typed, const std::string& oldText,
                    const std::string& where = {}) {
    return refusedValue(box, caption, range, typed, oldText, where);
}

// Checks a whole-number box whose text changed since the dialog opened.
template <class T>
bool wholeBox(const std::string& shown, const std::string& opened, T& out, long lo, long hi,
              const std::string& box, const std::string& caption, const std::string& range,
              Refusals& refused) {
    if (shown == opened) return true;  // untouched: the value stays exactly
    const auto v = typedWhole(shown, lo, hi);
    if (!v) {
        refused.all.push_back(refuse(box, caption, range, shown, opened));
        return false;
    }
    // The cast may narrow, so the callers' bounds have to fit the field's type. On a refusal `out`
    // is not touched.
    out = static_cast<T>(*v);
    return true;
}

std::string wholeRange(long lo, long hi) {
    return "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
}

// "62%" or "62" for 50..80; nullopt otherwise.
std::optional<std::string> typedPenetration(std::string_view text) {
    // The percent sign is dropped before the number is read, and the result is put together again
    // from the number, so "62" and "62%" are both stored as "62%".
    text = trimmed(text);
    if (!text.empty() && text.back() == '%') text.remove_suffix(1);
    const auto v = typedWhole(text, kMinPenetration, kMaxPenetration);
    // The length test refuses forms that typedWhole would accept: "+62" and "062" both read as 62
    // but have three characters, and so has what is left of "62 %", where a blank stays behind.
    if (!v || text.size() != 2) return std::nullopt;
    return std::to_string(*v) + "%";
}

bool delayBox(const std::string& shown, const std::string& opened, float& out,
              const std::string& box, const std::string& caption, Refusals& refused) {
    if (shown == opened) return true;
    const auto v = typedDecimal(shown);
    // Written as a negated comparison so that a NaN, for which every ordering test is false, would
    // be refused too.
    if (!v || !(*v >= kMinDelay) || *v > kMaxDelay) {
        refused.all.push_back(refuse(
            box, caption, "tenths of a second from 0 to 100 (fractions allowed)", shown, opened));
        return false;
    }
    out = static_cast<float>(*v);
    return true;
}

// Seats count from 1, so the empty entry at 0 lets a seat number index the table directly.
const char* const kPositionNames[kSeats + 1] = {"", "Position One", "Position Two",
                                                "Position Three"};

}  // namespace

RefusedValue refusedValue(const std::string& box, const std::string& caption,
                          const std::string& range, const std::string& typed,
                          const std::string& oldText, const std::string& where) {
    const std::string what = trimmed(typed).empty() ? std::string("An empty box")
                                                    : "\"" + std::string(trimmed(typed)) + "\"";
    const std::string old = trimmed(oldText).empty() ? std::string("(empty)") : oldText;
    return RefusedValue{box,
                        "\"" + caption + "\"" + where + " takes " + range + ". " + what +
                            " cannot be used; the old value " + old + " stays.",
                        oldText};
}

std::string Refusals::message() const {
    std::string text;
    for (const RefusedValue& r : all) {
        // The separator goes before every paragraph but the first, so the text neither starts nor
        // ends with blank lines.
        if (!text.empty()) text += "\n\n";
        text += r.message;
    }
    return text;
}

std::optional<long> typedWhole(std::string_view text, long lo, long hi) {
    text = trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // A sign with nothing after it ends here. Nine digits give at most 999,999,999, which fits a
    // 32-bit long, so the loop below cannot overflow. Leading zeros count as digits: "0000000006"
    // is refused although its value is small.
    if (text.empty() || text.size() > 9) return std::nullopt;
    long v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // "-25" goes 2, then 25, and becomes -25 after the loop. A blank between sign and digits,
        // as in "- 25", fails the digit test above.
        v = v * 10 + (c - '0');
    }
    if (negative) v = -v;
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<double> typedDecimal(std::string_view text) {
    text = trimmed(text);
    if (text.empty()) return std::nullopt;
    return parseDecimal(text);
}

std::string_view withoutDollar(std::string_view text) {
    text = trimmed(text);
    // Takes off one dollar sign at most, so "$$5" leaves "$5", which typedWhole refuses. The
    // second trim is for blanks that stood between the sign and the number.
    if (!text.empty() && text.front() == '$') text.remove_prefix(1);
    return trimmed(text);
}

// ---- House rules ---------------------------------------------------------------

RulesForm rulesFormFor(const GameSettings& gs) {
    RulesForm f;
    f.decks = std::to_string(gs.decks);
    f.penetration = gs.penetration;
    f.riffleSize = std::to_string(gs.riffleSize);
    f.shuffleLoops = std::to_string(gs.shuffleLoops);
    f.washEvery = std::to_string(gs.washEvery);
    // Any nonzero shuffle type shows as casino, while chooseShuffle stores only 0 or 1.
    f.casino = gs.shuffleType != 0;
    // The first doubling field that is set; the dialog always stores one.
    f.doubling = gs.doubling;
    f.splitOnce = gs.splitOnce;
    f.doubleAfterSplit = gs.doubleAfterSplit;
    f.dealerHitsSoft17 = gs.dealerHitsSoft17;
    f.insuranceOffered = gs.insuranceOffered;
    f.surrenderOffered = gs.surrenderOffered;
    return f;
}

void chooseShuffle(GameSettings& gs, bool casino) {
    gs.shuffleType = casino ? 1 : 0;
}

Refusals applyRules(const RulesForm& shown, const RulesForm& opened, GameSettings& gs) {
    GameSettings g = gs;  // every typed value is checked before anything is stored
    Refusals refused;
    // The results of the box checks are ignored on purpose: stopping at the first failure would
    // leave later bad boxes out of the message. What counts is whether `refused` holds anything at
    // the end.
    wholeBox(shown.decks, opened.decks, g.decks, kMinDecks, kMaxDecks, "cboDecks", "Decks",
             wholeRange(kMinDecks, kMaxDecks), refused);
    if (shown.penetration != opened.penetration) {
        if (const auto pen = typedPenetration(shown.penetration))
            g.penetration = *pen;
        else
            refused.all.push_back(refuse("cboPen", "Penetration", "50% to 80%", shown.penetration,
                                         opened.penetration));
    }
    wholeBox(shown.riffleSize, opened.riffleSize, g.riffleSize, kRiffleSizeMin, kRiffleSizeMax,
             "txtRiffle", "Riffle Size", wholeRange(kRiffleSizeMin, kRiffleSizeMax), refused);
    wholeBox(shown.shuffleLoops, opened.shuffleLoops, g.shuffleLoops, kShuffleLoopsMin,
             kShuffleLoopsMax, "txtLoops", "Shuffle Loops",
             wholeRange(kShuffleLoopsMin, kShuffleLoopsMax), refused);
    wholeBox(shown.washEvery, opened.washEvery, g.washEvery, kWashEveryMin, kWashEveryMax,
             "txtWash", "Wash cards every",
             "a whole number of hands from " + std::to_string(kWashEveryMin) + " to " +
                 std::to_string(kWashEveryMax),
             refused);
    if (refused) return refused;

    // These come from controls without typed text and need no check. The casino choice is not
    // copied here, since chooseShuffle has already put it into `gs` and the copy `g` carries it
    // along.
    g.doubling = shown.doubling;
    g.splitOnce = shown.splitOnce;
    // The two split flags are kept as opposites, so both must be written together.
    g.splitMultiple = !shown.splitOnce;
    g.doubleAfterSplit = shown.doubleAfterSplit;
    g.dealerHitsSoft17 = shown.dealerHitsSoft17;
    g.insuranceOffered = shown.insuranceOffered;
    g.surrenderOffered = shown.surrenderOffered;
    gs = std::move(g);
    return {};
}

void cancelRules(const GameSettings& opened, GameSettings& gs) {
    gs.shuffleType = opened.shuffleType;
}

// ---- Play options -----------------------------------------------------------------

OptionsForm openOptions(GameSettings& gs) {
    OptionsForm f;
    f.casinoSounds = gs.casinoSounds;
    f.actionSounds = gs.actionSounds;
    f.displayCount = gs.displayCount;
    f.peekDevice = gs.peekDevice;
    f.recordErrors = gs.recordErrors;  // shown before the tutors force it
    f.bettingTutor = gs.bettingTutor;
    f.playingTutor = gs.playingTutor;
    f.handsDown = gs.handsDown;
    // This changes the live settings while the dialog is only opening. The copy meant for
    // cancelOptions therefore has to be taken before this call; a later one would already hold the
    // forced value.
    if (gs.bettingTutor || gs.playingTutor) gs.recordErrors = true;
    f.delayShuffle = formatSingle(gs.delayShuffle);
    f.delayDeal = formatSingle(gs.delayDeal);
    f.delayPlay = formatSingle(gs.delayPlay);
    f.delayCollect = formatSingle(gs.delayCollect);
    return f;
}

Refusals applyOptions(const OptionsForm& shown, const OptionsForm& opened, GameSettings& gs) {
    GameSettings g = gs;
    Refusals refused;
    delayBox(shown.delayShuffle, opened.delayShuffle, g.delayShuffle, "txtShuffle", "Card Shuffle",
             refused);
    delayBox(shown.delayDeal, opened.delayDeal, g.delayDeal, "txtDeal", "Card Deal", refused);
    delayBox(shown.delayPlay, opened.delayPlay, g.delayPlay, "txtPlay", "Card Play", refused);
    delayBox(shown.delayCollect, opened.delayCollect, g.delayCollect, "txtCollect", "Card Collect",
             refused);
    if (refused) return refused;
    g.casinoSounds = shown.casinoSounds;
    g.bettingTutor = shown.bettingTutor;
    g.playingTutor = shown.playingTutor;
    g.peekDevice = shown.peekDevice;
    g.handsDown = shown.handsDown;
    g.recordErrors = shown.recordErrors;
    g.actionSounds = shown.actionSounds;
    // Must follow the copy of the recordErrors box above, which would otherwise overwrite the
    // forced value with an unticked box.
    if (g.bettingTutor || g.playingTutor) g.recordErrors = true;
    gs = std::move(g);
    return {};
}

void cancelOptions(const GameSettings& opened, GameSettings& gs) {
    gs.recordErrors = opened.recordErrors;
}

// ---- Players ---------------------------------------------------------------------

PlayersForm playersFormFor(const GameSettings& gs) {
    PlayersForm f;
    for (int p = 1; p <= kSeats; ++p) {
        // A stored type outside 0 to 2 is shown as 0. If the user leaves it alone, "OK" then
        // stores that 0 in place of the odd value.
        f.player[p] = gs.seatType[p] >= 0 && gs.seatType[p] <= 2 ? gs.seatType[p] : 0;
        f.bankroll[p] = "$" + formatSingle(gs.bankroll[p]);
        f.betUnit[p] = "$" + std::to_string(gs.betUnit[p]);
        f.wong[p] = false;
    }
    return f;
}

void choosePlayer(PlayersForm& form, GameSettings& gs, int seat, int position) {
    // A bad seat or position changes nothing. Otherwise form and settings are written together,
    // which keeps them in step for chooseWong, as it looks at the settings and not at the form.
    if (seat < 1 || seat > kSeats || position < 0 || position > 2) return;
    form.player[seat] = position;
    gs.seatType[seat] = static_cast<int16_t>(position);
    if (position != kSeatHuman) form.wong[seat] = false;
}

std::optional<std::string> chooseWong(PlayersForm& form, const GameSettings& gs, int seat) {
    // An invalid seat also returns no message, so an empty result does not prove that a choice was
    // made.
    if (seat < 1 || seat > kSeats) return std::nullopt;
    if (gs.seatType[seat] != kSeatHuman) {
        form.wong[seat] = false;
        return std::string(kWongOnlyHumanMessage);
    }
    const bool chosen = !form.wong[seat];
    // Rewrites every seat, so at most one stays chosen. With seat 2 chosen, a click on seat 3
    // leaves only seat 3, and a second click on seat 3 leaves none.
    for (int p = 1; p <= kSeats; ++p) form.wong[p] = chosen && p == seat;
    return std::nullopt;
}

PlayersOk applyPlayers(const PlayersForm& shown, const PlayersForm& opened, GameSettings& gs) {
    PlayersOk result;
    GameSettings g = gs;
    for (int p = 1; p <= kSeats; ++p) {
        const std::string where = std::string(" of ") + kPositionNames[p];
        if (shown.bankroll[p] != opened.bankroll[p]) {
            const auto v = typedDecimal(withoutDollar(shown.bankroll[p]));
            // Zero is refused here, unlike for the delays, and the negated test would catch a NaN
            // as well.
            if (!v || !(*v > 0) || *v > kMaxBankroll) {
                result.refused.all.push_back(
                    refuse("cboBank" + std::to_string(p), "Bankroll",
                           "dollars above 0 and at most 10000000 (fractions allowed)",
                           shown.bankroll[p], opened.bankroll[p], where));
            } else {
                g.bankroll[p] = static_cast<float>(*v);
            }
        }
        if (shown.betUnit[p] != opened.betUnit[p]) {
            const auto v = typedWhole(withoutDollar(shown.betUnit[p]), kMinBet, kMaxBet);
            if (!v) {
                result.refused.all.push_back(refuse("cboUnit" + std::to_string(p), "Bet Unit",
                                                    "whole dollars from 1 to 32767",
                                                    shown.betUnit[p], opened.betUnit[p], where));
            } else {
                g.betUnit[p] = static_cast<int16_t>(*v);
            }
        }
    }
    if (result.refused) return result;
    // A position outside 0 to 2 is skipped, and that seat keeps the type it has in the settings.
    for (int p = 1; p <= kSeats; ++p)
        if (shown.player[p] >= 0 && shown.player[p] <= 2)
            g.seatType[p] = static_cast<int16_t>(shown.player[p]);
    // Stored before the search for a human seat, so a noHuman result comes back with the settings
    // already changed. In that case wongChoice stays 0, because the function returns before
    // looking for it.
    gs = std::move(g);
    bool human = false;
    for (int p = 1; p <= kSeats; ++p) human = human || gs.seatType[p] == kSeatHuman;
    if (!human) {
        result.noHuman = true;
        return result;
    }
    // Stops at the first chosen seat and does not check that it is human; it relies on
    // choosePlayer and chooseWong having cleared the choice for other seats.
    for (int p = 1; p <= kSeats && result.wongChoice == 0; ++p)
        if (shown.wong[p]) result.wongChoice = p;
    return result;
}

void cancelPlayers(const GameSettings& opened, GameSettings& gs) {
    // All three fields go back, not just the seat types that change at once: an "OK" that found no
    // human seat has already stored bankrolls and units, and the dialog can still be cancelled
    // after it.
    for (int p = 1; p <= kSeats; ++p) {
        gs.seatType[p] = opened.seatType[p];
        gs.bankroll[p] = opened.bankroll[p];
        gs.betUnit[p] = opened.betUnit[p];
    }
}

}  // namespace korvo
