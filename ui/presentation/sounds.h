// The table's sounds (ids in engine/sounds.h): one at a time, each followed
// by a pause. The switches are read at every call, so a change in the options
// takes effect with the next sound.
//
// Without an audio device the program is silent; nothing fails and nothing
// waits for a sound to end.
#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace korvo {

struct GameSettings;

// Plays sound `id` (cutting off the one playing) and then pauses
// `pauseTenths` with waitTenths. Id 0 stops the sound playing and returns at
// once. A sound whose class is switched off is neither played nor followed
// by its pause; `switches` null means heard whatever the settings say (the
// splash window, and the engine, which has applied the switches itself).
// Returns false when the pause was cut short by the abort
// condition of the waits.
bool playSound(int id, double pauseTenths, const GameSettings* switches);

// Stops the sound playing, if any (the same as playSound(0, 0)).
void stopSound();

// Makes the sound files and loads them, so the first card sounds at once.
// Called once at start-up; playSound does it itself when needed.
void preloadSounds();

// The id started by the last playSound that was heard, 0 after a stop or
// before any sound.
int currentSound();

// Every sound started (its id) and every stop (0), in order. For tests.
QList<int>& soundLog();

// False when there is no audio output, and sounds are silent. The outputs
// are looked up once, at the first call after the application has started,
// so a machine without sound costs nothing per sound and says nothing.
bool soundDeviceAvailable();

// Replaces the look-up of an audio output (tests); the next
// soundDeviceAvailable asks `probe` once. An empty function restores the
// real look-up.
void setSoundDeviceProbe(std::function<bool()> probe);

// The options dialog's note on the sound boxes when there is no audio output.
QString noSoundDeviceNote();

}  // namespace korvo
