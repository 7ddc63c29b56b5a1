// SPDX-License-Identifier: GPL-3.0-or-later
// Opponents for measuring the searching levels against players that do not
// keep to the standard rules: a club player, a trump hoarder, a random player
// and a cheater who sees every card. They are written once and left alone, so
// that figures from different days compare.
#pragma once

#include <string_view>

#include "engine/game_state.h"

namespace zarnet::bench {

enum class PanelKind {
  Club,     // keeps high trumps, takes tricks worth 10+ cheaply, remembers aces and threes
  Hoarder,  // gathers trumps and never lets go of the king, three or ace of trumps
  Random,   // any card, any swap
  Cheater,  // sees both hands and the deck, and searches
};

// The name on the command line and in the report; false for an unknown name.
bool ParsePanelKind(std::string_view text, PanelKind* kind);
const char* PanelName(PanelKind kind);

// Plays `seat`'s move (a swap first when the player wants one) and sets Turn
// as the computer's move does. `rng` is the player's own random stream.
bool PanelMove(Game& g, int seat, PanelKind kind, RandomSource& rng);

}  // namespace zarnet::bench
