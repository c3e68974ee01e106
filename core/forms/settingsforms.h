// What the house rules, play options and players dialogs show, and the rules
// of their buttons: the windows copy their controls into these forms and
// back, and every check and store happens here.
//
// Typed values: a box whose text is still the one the dialog opened with
// keeps its value exactly (a bankroll of 1012.5 stays 1012.5, whatever the
// file held). A changed text must be a value in the box's range; otherwise
// "OK" refuses it with a message naming the box and its range, the box gets
// its old text back and nothing of the dialog is stored. Every refused box
// of one "OK" is named in one message.
//
// "Cancel" (or Escape) puts back every setting the dialog changed, also
// those that act at once (the shuffle method, the seat types, the count
// display, error recording turned on by a tutor).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine/tablestate.h"
#include "core/settings/settings.h"

namespace korvo {

// A typed value that "OK" refused.
struct RefusedValue {
    std::string box;      // the control's name, such as "cboDecks"
    std::string message;  // names the box, its range and the value kept
    std::string oldText;  // what the box showed when the dialog opened
};

// Every typed value one "OK" refused, in the order of the dialog's boxes.
// Tests and reads like an optional of the first one.
struct Refusals {
    std::vector<RefusedValue> all;

    explicit operator bool() const { return !all.empty(); }
    const RefusedValue& operator*() const { return all.front(); }
    const RefusedValue* operator->() const { return &all.front(); }
    // One message for all of them, a paragraph each.
    std::string message() const;
};

// A refused value: "\"Decks\" takes a whole number from 1 to 8. \"9\" cannot be
// used; the old value 6 stays." `where` follows the caption (" of card 2").
RefusedValue refusedValue(const std::string& box, const std::string& caption,
                          const std::string& range, const std::string& typed,
                          const std::string& oldText, const std::string& where = {});

// A whole number typed into a box: blanks around it, an optional sign, digits
// only (no point), within [lo, hi].
std::optional<long> typedWhole(std::string_view text, long lo, long hi);
// A decimal number typed into a box: blanks around it, an optional sign,
// digits and at most one point.
std::optional<double> typedDecimal(std::string_view text);
// The number after an optional leading "$" ("$1012.5", "1012.5", " $ 25 ").
std::string_view withoutDollar(std::string_view text);

constexpr int kMinDecks = 1;  // up to kMaxDecks
constexpr int kMinPenetration = 50, kMaxPenetration = 80;
constexpr float kMaxBankroll = 10'000'000.0f;

// ---- House rules, frmRules ---------------------------------------------------

struct RulesForm {
    std::string decks;                                // cboDecks
    std::string penetration;                          // cboPen
    std::string riffleSize, shuffleLoops, washEvery;  // txtRiffle, txtLoops, txtWash
    bool casino = false;                              // optCasino, else optRandom
    Doubling doubling = Doubling::AnyTwo;
    bool splitOnce = false;  // optOnce, else optMultiple
    bool doubleAfterSplit = false, dealerHitsSoft17 = false;
    bool insuranceOffered = false, surrenderOffered = false;

    bool operator==(const RulesForm&) const = default;
};

// The list items of "Decks" and "Penetration".
inline const char* const kDeckItems[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
inline const char* const kPenetrationItems[] = {"50%", "55%", "60%", "65%", "70%", "75%", "80%"};

// Opening: what the dialog shows for `gs`.
RulesForm rulesFormFor(const GameSettings& gs);
// "Casino" / "Random": shuffleType changes at once.
void chooseShuffle(GameSettings& gs, bool casino);
// "OK": stores `shown` into `gs`, or refuses a typed value and stores nothing.
// `opened` is what the dialog showed when it opened.
Refusals applyRules(const RulesForm& shown, const RulesForm& opened, GameSettings& gs);
// "Cancel": the fields the dialog changed at once go back to `opened`, the
// settings as they were when the dialog opened.
void cancelRules(const GameSettings& opened, GameSettings& gs);

// ---- Play options, frmOptions ------------------------------------------------

struct OptionsForm {
    bool casinoSounds = false, actionSounds = false, displayCount = false, peekDevice = false;
    bool recordErrors = false, bettingTutor = false, playingTutor = false, handsDown = false;
    std::string delayShuffle, delayDeal, delayPlay, delayCollect;  // txtShuffle ...

    bool operator==(const OptionsForm&) const = default;
};

// Opening: a tutor that is on turns error recording on (the box still shows
// the old value); then what the dialog shows for `gs`.
OptionsForm openOptions(GameSettings& gs);
// "OK": stores `shown`; a tutor that is on forces error recording on. A
// refused delay stores nothing. displayCount is left to the engine, which
// acted on the box when it was clicked.
Refusals applyOptions(const OptionsForm& shown, const OptionsForm& opened, GameSettings& gs);
// "Cancel": error recording as it was when the dialog opened. The window
// hands the count display back to the engine itself.
void cancelOptions(const GameSettings& opened, GameSettings& gs);
// Delays are whole or fractional tenths of a second in this range.
constexpr double kMinDelay = 0, kMaxDelay = 100;

// ---- Players, frmPlayers -----------------------------------------------------

inline const char* const kPlayerItems[] = {"None", "Human", "Computer"};
inline const char* const kBankrollItems[] = {"$100", "$250", "$500", "$1000", "$2500", "$5000"};
inline const char* const kBetUnitItems[] = {"$5", "$10", "$25", "$100"};

struct PlayersForm {
    std::array<int, kSeats + 1> player{};            // cboPlayer(p): 0 None, 1 Human, 2 Computer
    std::array<std::string, kSeats + 1> bankroll{};  // cboBank(p)
    std::array<std::string, kSeats + 1> betUnit{};   // cboUnit(p)
    std::array<bool, kSeats + 1> wong{};             // optWong(p)

    bool operator==(const PlayersForm&) const = default;
};

extern const char* const kWongOnlyHumanMessage;  // " Wonging can only be set ..."
extern const char* const kNeedHumanMessage;      // "You must have at least one human player"

// Opening: every seat as stored, no "Wong In" chosen.
PlayersForm playersFormFor(const GameSettings& gs);
// A "Player" list: the seat type changes at once; a seat that is no longer
// human loses its "Wong In".
void choosePlayer(PlayersForm& form, GameSettings& gs, int seat, int position);
// "Wong In" of a seat: allowed only for a human seat. Returns the warning to
// show (and clears the choice) when it is not. Clicking the chosen one
// again clears it: no seat waits.
std::optional<std::string> chooseWong(PlayersForm& form, const GameSettings& gs, int seat);

// What "OK" of the players dialog found.
struct PlayersOk {
    Refusals refused;      // typed values: nothing stored
    bool noHuman = false;  // values stored, the dialog stays open
    int wongChoice = 0;    // the first seat whose "Wong In" is chosen
    bool done() const { return !refused && !noHuman; }
};
// "OK": stores the seats, bankrolls and units (even when no seat is human).
// The caller then hands wongChoice to the engine, which re-seats the table.
PlayersOk applyPlayers(const PlayersForm& shown, const PlayersForm& opened, GameSettings& gs);
// "Cancel": seat types, bankrolls and bet units as they were when the
// dialog opened (the strategy editor's own changes stay).
void cancelPlayers(const GameSettings& opened, GameSettings& gs);

}  // namespace korvo
