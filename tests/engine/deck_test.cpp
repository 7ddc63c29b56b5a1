// SPDX-License-Identifier: GPL-3.0-or-later
// Laying a deck into the hands: every deck that arrives from elsewhere passes
// through this one check.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/test_util.h"

namespace zarnet {
namespace {

using testing::C;

// The 40 cards in a mixed order: a sound deck.
std::vector<CardInfo> SoundDeck() {
  // Stepping by 7 modulo 40 visits every card exactly once, since 7 and 40 share no factor.
  // Positions 0, 1 and 2 take cards 1, 8 and 15.
  std::vector<CardInfo> deck;
  for (int i = 0; i < 40; ++i) deck.push_back(kDeckTable[(i * 7) % 40 + 1]);
  return deck;
}

// The first seat gets deck cards 1–3 and the other seat 4–6, with order and points. Slot 4 is
// cleared even when a swap left it filled. All 40 cards are copied into Deck, and trumps are the
// 40th card's suit.
TEST(LayDeck, DealsThreeCardsToEachSeatTheFirstSeatFirst) {
  const std::vector<CardInfo> deck = SoundDeck();
  for (const int first : {1, 2}) {
    SCOPED_TRACE(first);
    GameState gs;
    gs.Hand[1][4] = C("Тч");  // left over from a swap
    gs.HandOrder[1][4] = 10;
    ASSERT_EQ(LayDeck(gs, deck, first), DeckFault::None);
    const int other = 3 - first;
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(gs.Hand[first][k], deck[k - 1].code);
      EXPECT_EQ(gs.HandOrder[first][k], deck[k - 1].order);
      EXPECT_EQ(gs.HandPoints[first][k], deck[k - 1].points);
      EXPECT_EQ(gs.Hand[other][k], deck[k + 2].code);
    }
    for (int s = 1; s <= 2; ++s) {
      EXPECT_EQ(gs.HandCount[s], 3);
      EXPECT_EQ(gs.Hand[s][4], EmptyCard);
      EXPECT_EQ(gs.HandOrder[s][4], 0);
    }
    for (int i = 1; i <= 40; ++i) {
      EXPECT_EQ(gs.Deck[i], deck[i - 1].code);
      EXPECT_EQ(gs.DeckOrder[i], deck[i - 1].order);
      EXPECT_EQ(gs.DeckPoints[i], deck[i - 1].points);
    }
    EXPECT_EQ(gs.Trump, deck[39].code.suit);
  }
}

// Each spoiled deck must draw the listed fault from CheckDeck. LayDeck must return the same fault
// and leave a deal already laid untouched.
TEST(LayDeck, RefusesABadDeckAndChangesNothing) {
  const struct {
    const char* name;
    std::function<void(std::vector<CardInfo>&)> spoil;
    DeckFault fault;
  } cases[] = {
      {"a card named twice", [](auto& d) { d[5] = d[0]; }, DeckFault::CardTwice},
      {"the turned-up card named twice", [](auto& d) { d[39] = d[12]; }, DeckFault::CardTwice},
      {"an eight, a rank the game has not", [](auto& d) { d[7].code.rank = '8'; },
       DeckFault::UnknownCard},
      {"an empty slot's code",
       [](auto& d) {
         // The empty code with zero order and points is refused as an unknown card rather than
         // taken for a blank.
         d[7] = {EmptyCard, 0, 0};
       },
       DeckFault::UnknownCard},
      {"a suit that is no suit", [](auto& d) { d[20].code.suit = 'x'; }, DeckFault::UnknownCard},
      {"an order not its card's", [](auto& d) { d[3].order = d[3].order % 10 + 1; },
       DeckFault::WrongValue},
      {"points not its card's", [](auto& d) { d[3].points = d[3].points == 11 ? 10 : 11; },
       DeckFault::WrongValue},
      {"39 cards", [](auto& d) { d.pop_back(); }, DeckFault::Short},
      {"no cards", [](auto& d) { d.clear(); }, DeckFault::Short},
      {"41 cards", [](auto& d) { d.push_back(d[0]); }, DeckFault::Long},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<CardInfo> bad = SoundDeck();
    c.spoil(bad);
    EXPECT_EQ(CheckDeck(bad), c.fault);
    // A deal already laid stays as it was.
    GameState gs;
    // Lays kDeckTable in table order, skipping entry 0, with seat 2 first, giving a known state to
    // compare against.
    ASSERT_EQ(LayDeck(gs, std::vector<CardInfo>(kDeckTable.begin() + 1, kDeckTable.end()), 2),
              DeckFault::None);
    // Snapshots the whole state; the fields checked below must still equal it after the refused
    // call.
    const GameState before = gs;
    EXPECT_EQ(LayDeck(gs, bad, 1), c.fault);
    EXPECT_EQ(gs.Deck, before.Deck);
    EXPECT_EQ(gs.DeckOrder, before.DeckOrder);
    EXPECT_EQ(gs.Hand, before.Hand);
    EXPECT_EQ(gs.HandCount, before.HandCount);
    EXPECT_EQ(gs.Trump, before.Trump);
  }
}

// Codes are read two bytes per card, with order and points attached. 79 bytes end in half a card
// and read as unknown, 78 bytes make 39 cards (short), and 82 bytes make 41 (long).
TEST(LayDeck, CodeBytesNameTheirCardsWithTheirValues) {
  std::string codes;
  for (const CardInfo& c : SoundDeck()) codes += c.code.Bytes();
  const std::vector<CardInfo> deck = DeckFromCodes(codes);
  EXPECT_EQ(CheckDeck(deck), DeckFault::None);
  EXPECT_EQ(deck[0].order, SoundDeck()[0].order);
  EXPECT_EQ(CheckDeck(DeckFromCodes(codes.substr(0, 79))), DeckFault::UnknownCard);
  EXPECT_EQ(CheckDeck(DeckFromCodes(codes.substr(0, 78))), DeckFault::Short);
  EXPECT_EQ(CheckDeck(DeckFromCodes(codes + codes.substr(0, 2))), DeckFault::Long);
}

}  // namespace
}  // namespace zarnet
