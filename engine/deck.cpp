// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deck.h"

namespace zarnet {
namespace {

// Gives Deck[first..first+2] to slots 1 to 3, with their order and points, and sets the count to
// three.
void GiveDeckCards(GameState& gs, int seat, int first) {
  for (int k = 1; k <= 3; ++k) {
    gs.Hand[seat][k] = gs.Deck[first + k - 1];
    gs.HandOrder[seat][k] = gs.DeckOrder[first + k - 1];
    gs.HandPoints[seat][k] = gs.DeckPoints[first + k - 1];
  }
  gs.HandCount[seat] = 3;
}

}  // namespace

DeckFault CheckDeck(std::span<const CardInfo> cards) {
  if (cards.size() < 40) return DeckFault::Short;
  if (cards.size() > 40) return DeckFault::Long;
  // Indexed by CardNumberOf, which is 1 to 40 for a known card; index 0 is never used.
  bool seen[41] = {};
  for (const CardInfo& c : cards) {
    const int n = CardNumberOf(c.code);
    if (n == 0) return DeckFault::UnknownCard;
    if (seen[n]) return DeckFault::CardTwice;
    seen[n] = true;
    // Both seats score from these values: they must be the card's own.
    if (c.order != kDeckTable[n].order || c.points != kDeckTable[n].points)
      return DeckFault::WrongValue;
  }
  return DeckFault::None;
}

// Expects exactly 40 cards, as checked by CheckDeck, copied into the 1-based slots.
void SetDeck(GameState& gs, std::span<const CardInfo> cards) {
  for (int i = 1; i <= 40; ++i) {
    gs.Deck[i] = cards[i - 1].code;
    gs.DeckOrder[i] = cards[i - 1].order;
    gs.DeckPoints[i] = cards[i - 1].points;
  }
}

void ClearHands(GameState& gs) {
  for (int s = 1; s <= 2; ++s) {
    // Clears all 40 slots of each seat, not only the three dealt.
    for (int i = 1; i <= 40; ++i) {
      gs.Hand[s][i] = EmptyCard;
      gs.HandOrder[s][i] = 0;
      gs.HandPoints[s][i] = 0;
    }
  }
}

// On a fault, gs is left untouched. firstSeat takes Deck[1..3] and the other seat Deck[4..6];
// trump follows Deck[40].
DeckFault LayDeck(GameState& gs, std::span<const CardInfo> cards, int firstSeat) {
  const DeckFault fault = CheckDeck(cards);
  if (fault != DeckFault::None) return fault;
  SetDeck(gs, cards);
  ClearHands(gs);
  GiveDeckCards(gs, firstSeat, 1);
  GiveDeckCards(gs, firstSeat == 1 ? 2 : 1, 4);
  gs.Trump = gs.Deck[40].suit;
  return DeckFault::None;
}

std::vector<CardInfo> DeckFromCodes(std::string_view codes) {
  std::vector<CardInfo> cards;
  for (size_t i = 0; i < codes.size(); i += 2) {
    // An odd last character is paired with '#'; CheckDeck, not this function, rejects such cards.
    const CardCode c{codes[i], i + 1 < codes.size() ? codes[i + 1] : '#'};
    cards.push_back(CardInfoOf(c));
  }
  return cards;
}

}  // namespace zarnet
