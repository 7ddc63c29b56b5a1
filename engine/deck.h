// SPDX-License-Identifier: GPL-3.0-or-later
// A deck laid into the hands: the host's own shuffle, and every deck that
// arrives from a peer, a table server or a replay, checked once the same way.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/game_state.h"

namespace zarnet {

// What is wrong with a deck; None for the 40 cards of the game, each once,
// each with its own order and points.
enum class DeckFault { None, Short, Long, UnknownCard, CardTwice, WrongValue };

// `cards` in dealing order, Deck[1] first.
DeckFault CheckDeck(std::span<const CardInfo> cards);

// Deck, DeckOrder and DeckPoints from `cards` (40 of them).
void SetDeck(GameState& gs, std::span<const CardInfo> cards);

// Every slot of both hands empty.
void ClearHands(GameState& gs);

// Lays a deck: the deck, both hands emptied, Deck[1..3] into slots 1..3 of
// `firstSeat`'s hand and Deck[4..6] into the other seat's, Trump from
// Deck[40]. The hands are left for the table to arrange. A bad deck changes
// nothing and names its fault.
DeckFault LayDeck(GameState& gs, std::span<const CardInfo> cards, int firstSeat);

// The cards named by two code bytes each, with the values of their codes; a
// code that is no card comes with order and points 0.
std::vector<CardInfo> DeckFromCodes(std::string_view codes);

}  // namespace zarnet
