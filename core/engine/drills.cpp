// Operations the counting and playing drills use: their card places, their
// shoe, and sounds and pauses that end with the drill's window.
#include "core/engine/engine.h"

namespace korvo {

void Engine::dealAsFirstSeat() {
    t.currentSeat = 1;
}

void Engine::showDrillCard(int place, int picture) {
    if (place == 1 || place == 2)
        display.showDrillCard(place, picture);
    else if (place == 3 || place == 4)
        display.showDealerCard(place - 2, picture);
}

bool Engine::drillShoe(int decks, const WaitCondition& stop) {
    // The shuffle display's pauses end when the drill's window closes: armed,
    // with the drill's end standing in for a round's end.
    struct StopScope {
        StopScope(WaitCondition& slot, const WaitCondition& stop) : slot_(slot) { slot_ = stop; }
        ~StopScope() { slot_ = nullptr; }
        WaitCondition& slot_;
    };
    {
        FlagScope armed(armed_, true);
        StopScope scope(drillStop_, stop);
        try {
            newShoe(decks);
        } catch (const RoundEnded&) {
        }
    }
    t.shoePos = 1;  // the drill burns no card
    return !stop();
}

Card Engine::drawDrillCard() {
    return t.shoe[t.shoePos++];
}

void Engine::rewindDrillShoe() {
    t.shoePos = 1;
    resetRunningCounts();
}

void Engine::setDrillCountDisplay(bool on) {
    gs.displayCount = on ? 1 : 0;
}

bool Engine::drillSound(int id, float pauseTenths, const WaitCondition& stop) {
    if (stop()) return false;
    if (!soundSwitchedOn(id, gs)) return true;
    host.playSound(id);
    return drillPause(pauseTenths, stop);
}

bool Engine::drillPause(float tenths, const WaitCondition& stop) {
    if (stop()) return false;
    if (tenths > 0) host.waitTenths(tenths, stop);
    return !stop();
}

}  // namespace korvo
