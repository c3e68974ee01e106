// The table's sounds by id, and which switch of the settings gates each.
// Ids 200..204 are casino sounds (GameSettings::casinoSounds), 205..215
// action sounds (GameSettings::actionSounds). Id 0 is not a sound: it stops
// the sound playing.
#pragma once

#include "core/settings/settings.h"

namespace korvo {

enum Sound : int {
    kSoundStop = 0,
    kSoundSplash = 200,
    kSoundShuffle = 201,
    kSoundChip = 202,
    kSoundDeal = 203,
    kSoundTurn = 204,
    kSoundBust = 205,
    kSoundLose = 206,
    kSoundDoubleLoss = 207,
    kSoundPush = 208,
    kSoundWin = 209,
    kSoundDoubleWin = 210,
    kSoundBlackjack = 211,
    kSoundExit = 212,
    kSoundError = 213,
    kSoundAdvice = 214,
    kSoundSurrender = 215,
};

constexpr int kFirstSound = kSoundSplash;
constexpr int kLastSound = kSoundSurrender;

constexpr bool isCasinoSound(int id) {
    return id < kSoundBust;
}

// Whether sound `id` is heard under the switches of `gs`.
inline bool soundSwitchedOn(int id, const GameSettings& gs) {
    return isCasinoSound(id) ? gs.casinoSounds : gs.actionSounds;
}

}  // namespace korvo
