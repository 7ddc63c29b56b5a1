// SPDX-License-Identifier: GPL-3.0-or-later
// The table referee on decks laid out by hand: the rules that a random deck
// rarely reaches.
#include "services/referee.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "engine/cards.h"

namespace zarnet::services {
namespace {

// Card numbers: rank row * 4 + suit, hearts first.
constexpr int kDeuceHearts = 1, kFourHearts = 5, kKingHearts = 29, kThreeHearts = 33,
              kAceHearts = 37;

// 80 code bytes: `first` from Deck[1] on, `last` as Deck[40], the rest in number order.
std::string Deck(std::initializer_list<int> first, int last) {
  std::string codes;
  // Indexed by card number 1 to 40; slot 0 stays unused.
  bool used[41] = {};
  for (int n : first) codes += kDeckTable[n].code.Bytes(), used[n] = true;
  // Marking the last card keeps the in-order fill from placing it too, so it appears only once, at
  // the end.
  used[last] = true;
  for (int n = 1; n <= 40; ++n)
    if (!used[n]) codes += kDeckTable[n].code.Bytes();
  // E.g. Deck({kDeuceHearts}, kFourHearts) lays out cards 1, 2, 3, 4, 6, …, 40 and then 5.
  return codes + kDeckTable[last].code.Bytes();
}

std::string Play(int card) {
  return "hhod" + kDeckTable[card].code.Bytes();
}

TEST(Referee, BlackHandEndsTheDealWhenItBegins) {
  Referee r;
  r.BeginDeal(Deck({kKingHearts, kThreeHearts, kAceHearts}, kDeuceHearts), true);
  EXPECT_EQ(r.Move(2, "hsitkon2"), Referee::Verdict::Illegal) << "seat 1 leads the first deal";
  Referee fresh;
  // The same three hearts in another order, again with the deuce last.
  fresh.BeginDeal(Deck({kAceHearts, kKingHearts, kThreeHearts}, kDeuceHearts), true);
  EXPECT_EQ(fresh.Move(1, "hsitkon2"), Referee::Verdict::Relay);
  EXPECT_TRUE(fresh.DealOver());
  EXPECT_EQ(fresh.Score(1), 120);
  EXPECT_EQ(fresh.Score(2), 0);
  EXPECT_EQ(fresh.Move(1, Play(kAceHearts)), Referee::Verdict::Illegal) << "no play after the deal";
}

TEST(Referee, OnlyTheHolderOfTheDeuceReplacesItOnHisTurn) {
  Referee r;
  // Seat 1 holds the deuce and the four is the last card, which the replacement brings into the
  // hand.
  r.BeginDeal(Deck({kDeuceHearts}, kFourHearts), true);
  EXPECT_EQ(r.Move(2, "hchan2"), Referee::Verdict::Illegal);
  EXPECT_EQ(r.Move(1, "hsitkon2"), Referee::Verdict::Relay);
  EXPECT_EQ(r.Move(1, "hchan2"), Referee::Verdict::Relay);
  // The deuce went under the deck; the turned-up four came to the hand.
  EXPECT_EQ(r.Move(1, Play(kDeuceHearts)), Referee::Verdict::Illegal);
  Referee again;
  again.BeginDeal(Deck({kDeuceHearts}, kFourHearts), true);
  again.Move(1, "hsitkon2");
  again.Move(1, "hchan2");
  EXPECT_EQ(again.Move(1, Play(kFourHearts)), Referee::Verdict::Relay);
  EXPECT_EQ(again.Move(1, "hchan2"), Referee::Verdict::Illegal) << "once";
  EXPECT_EQ(again.Move(1, "hxyz"), Referee::Verdict::Ignore);
}

TEST(Referee, TheSecondDealIsLedBySeatTwoAndScoresAddUp) {
  Referee r;
  r.BeginDeal(Deck({kKingHearts, kThreeHearts, kAceHearts}, kDeuceHearts), true);
  r.Move(1, "hsitkon2");
  // Cards 2, 3 and 4 go ahead of the same three hearts, so this deal's hands differ from the
  // first.
  r.BeginDeal(Deck({2, 3, 4, kKingHearts, kThreeHearts, kAceHearts}, kDeuceHearts), false);
  EXPECT_EQ(r.deals(), 2);
  EXPECT_EQ(r.Move(1, "hsitkon2"), Referee::Verdict::Illegal);
  EXPECT_EQ(r.Move(2, "hsitkon2"), Referee::Verdict::Relay);
  EXPECT_EQ(r.Score(1), 120);
  // Seat 1's 120 comes from the first deal and seat 2's from this one, so each total spans both
  // deals.
  EXPECT_EQ(r.Score(2), 120);
}

TEST(Referee, ADeckThatIsNotTheGamesBeginsNoDeal) {
  Referee r;
  std::string twice = Deck({kDeuceHearts}, kFourHearts);
  // Overwrites the second card's two code bytes with the first card's, so one card appears twice
  // and another is missing.
  twice.replace(2, 2, twice.substr(0, 2));
  EXPECT_FALSE(r.BeginDeal(twice, true));
  // 78 bytes is one card short of a full deck.
  EXPECT_FALSE(r.BeginDeal(Deck({kDeuceHearts}, kFourHearts).substr(0, 78), true));
  // A refused deck opens no deal and leaves the deal count unchanged.
  EXPECT_TRUE(r.DealOver());
  EXPECT_EQ(r.deals(), 0);
  EXPECT_EQ(r.Move(1, "hsitkon2"), Referee::Verdict::Illegal);
  EXPECT_TRUE(r.BeginDeal(Deck({kDeuceHearts}, kFourHearts), true));
  EXPECT_EQ(r.Move(1, "hsitkon2"), Referee::Verdict::Relay);
}

}  // namespace
}  // namespace zarnet::services
