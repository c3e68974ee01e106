// Pauses and waits of the table. Every pause of the program goes through
// waitFor: the window system keeps handling events (menus, buttons, keys)
// while the game code waits in plain sequential style, and every wait ends at
// once when the abort condition says so (the round was aborted, the program is
// quitting).
//
// Time comes from a WaitClock, which tests replace with a fake one that
// advances only when the code idles or sleeps.
#pragma once

#include <QtGlobal>
#include <functional>

namespace korvo {

// The clock and the two ways of letting time pass.
class WaitClock {
public:
    virtual ~WaitClock() = default;
    // Monotonic milliseconds; a clock passing midnight does not matter.
    virtual qint64 now() = 0;
    // Hands control to the window system for at most `ms` milliseconds, or
    // until wakeWaiters() is called. Handles every kind of event.
    virtual void idle(qint64 ms) = 0;
    // Blocks the thread for `ms` milliseconds without handling any event
    // (the frames of the animation effects).
    virtual void sleep(qint64 ms) = 0;
    // Ends the current idle() calls early.
    virtual void wake() = 0;
};

// Replaces the clock (tests). nullptr brings back the real one. The caller
// keeps ownership.
void setWaitClock(WaitClock* clock);
WaitClock& waitClock();

// The condition under which every wait returns at once, checked before and
// after each time the wait idles. FrmMain installs roundAbort / tableMode /
// quitting here; an empty function means never. Whoever makes the condition
// true should call wakeWaiters() so that running waits notice it at once.
void setWaitAbort(std::function<bool()> abort);
bool waitAborted();

// Wakes every running wait so that it looks at its condition again. Call it
// whenever something a waitUntil condition depends on has changed.
void wakeWaiters();

// The one guarded wait. Returns true when `condition` holds (an empty
// condition holds once `ms` milliseconds have passed), false when the abort
// condition ended the wait or the time ran out first. ms < 0 waits without a
// time limit. Handles window events while it waits; never spins.
bool waitFor(qint64 ms, const std::function<bool()>& condition);

// Pauses for `tenths` tenths of a second, handling window events. 0 or less
// (or not a number) returns at once without handling any event. Returns
// false when the abort condition cut the pause short.
bool waitTenths(double tenths);

// Waits, handling window events, until `condition` holds (true) or the abort
// condition ends the wait (false). Woken by wakeWaiters(), and looks again at
// least every kSafetyPollMs in case a change came without a wake.
bool waitUntil(const std::function<bool()>& condition);

constexpr qint64 kSafetyPollMs = 100;

// Blocks for `ms` milliseconds without handling events (animation frames).
void effectSleep(qint64 ms);

}  // namespace korvo
