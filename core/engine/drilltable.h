// What the counting and playing drills use of the table: taking and clearing
// it, their card places, their shoe, the count, sounds, pauses and waits.
// The engine implements it; the drills see nothing else of the engine.
#pragma once

#include "core/engine/card.h"
#include "core/engine/ports.h"
#include "core/engine/random.h"
#include "core/engine/tablestate.h"
#include "core/settings/settings.h"

namespace korvo {

class DrillTable {
public:
    virtual ~DrillTable() = default;

    // The settings the drills read: decks, seats, the count display.
    virtual const GameSettings& settings() const = 0;

    // Takes the table for `mode`: the mode is entered, the table reset for
    // it and its pictures cleared.
    virtual void takeTable(TableMode mode) = 0;
    // Clears the table's pictures.
    virtual void clearRound() = 0;
    // The counting drill deals as seat 1.
    virtual void dealAsFirstSeat() = 0;
    // Shows `picture` at card place 1..4.
    virtual void showDrillCard(int place, int picture) = 0;

    // The drill's shoe: a new one of `decks` decks (Engine::drillShoe), its
    // size, the position of the next card (1 for the first), drawing that
    // card, and starting it over from its first card with the counts back
    // at their initial values.
    virtual bool drillShoe(int decks, const WaitCondition& stop) = 0;
    virtual int drillShoeSize() const = 0;
    virtual int drillShoePosition() const = 0;
    virtual Card drawDrillCard() = 0;
    virtual void rewindDrillShoe() = 0;

    // The count: a card of `value` turned up, a seat's running count, and
    // the count display ("C" and the counting drill's own switch).
    virtual void countCard(int value) = 0;
    virtual int runningCount(int seat) const = 0;
    virtual bool countDisplayed() const = 0;
    virtual void setDrillCountDisplay(bool on) = 0;

    // Sounds, pauses and waits that end early when `stop` holds.
    virtual bool drillSound(int id, float pauseTenths, const WaitCondition& stop) = 0;
    virtual bool drillPause(float tenths, const WaitCondition& stop) = 0;
    virtual void waitUntil(const WaitCondition& done) = 0;
    // Something a wait looks at changed; the main caption should be redrawn.
    virtual void wakeWaits() = 0;
    virtual void captionChanged() = 0;

    // The table's random generator.
    virtual Random& random() = 0;
};

}  // namespace korvo
