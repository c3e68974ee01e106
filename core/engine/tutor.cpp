// The engine's half of the tutor: advice on request, and the betting and
// playing error records with their messages beside the seat.
#include "core/strategy/tutor.h"
#include "core/engine/engine.h"

namespace korvo {

void Engine::giveAdvice() {
    std::string text;
    if (betDialog_.visible)
        text = betAdviceText(betUnitsForCount());
    else
        text = moveAdviceText(decideMove().move);
    showTutor(text, kSoundAdvice, 2);
}

void Engine::showTutor(const std::string& text, int sound, float pauseTenths) {
    playSound(sound, pauseTenths);
    display.showTutor(t.currentSeat, text);
    tutorShown_ = true;
    // A moment to read before the game goes on; the balloon stays up until
    // the player's next action (the table keeps it at least a few seconds).
    try {
        waitTenths(10);
    } catch (const RoundEnded&) {
        dismissTutor();
        throw;
    }
}

void Engine::dismissTutor() {
    if (!tutorShown_) return;
    tutorShown_ = false;
    display.hideTutor();
}

void Engine::recordBettingError(int units) {
    const int p = t.currentSeat;
    if (t.bettingErrors[p] < INT16_MAX) ++t.bettingErrors[p];
    appendErrorLog(
        bettingErrorLine(t.handsPlayed[p] + 1, units, t.bet[p], gs.betUnit[p], t.runningCount[p]));
    if (gs.bettingTutor) showTutor(bettingErrorMessage(units), kSoundError, 3);
}

void Engine::recordPlayingError(Move right, Move chosen, int row, int deviationCount) {
    const int p = t.currentSeat;
    if (t.playingErrors[p] < INT16_MAX) ++t.playingErrors[p];
    appendErrorLog(playingErrorLine(t.handsPlayed[p], right, chosen, row, t.dealerUpCard,
                                    deviationCount, t.runningCount[p]));
    if (gs.playingTutor) showTutor(shouldHaveText(right), kSoundError, 4);
}

void Engine::appendErrorLog(const std::string& line) {
    t.errorLog[t.currentSeat] += "\r\n" + line;
}

}  // namespace korvo
