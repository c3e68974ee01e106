// The program's names as the desktop sees them.
#pragma once

#include <QString>

namespace korvo {

// Sets the organisation, application name, version and desktop file name.
// No application display name is set: the window system would append it to
// every window's caption ("Larkvale BlackJack   Decks: 6 — Larkvale
// BlackJack"), and each window's caption already says what it is.
void setApplicationIdentity(const QString& version, const QString& desktopFileName);

}  // namespace korvo
