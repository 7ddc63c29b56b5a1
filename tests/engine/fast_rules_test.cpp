// SPDX-License-Identifier: GPL-3.0-or-later
// The searching players' bitmask rules against the rules core: random deals
// played through both side by side, compared after every move.
#include "engine/fast_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace zarnet {
namespace {

using fast::Bit;
using fast::IdOf;
using fast::Mask;

Mask HandMask(const GameState& gs, int seat) {
  Mask m = 0;
  for (int k = 1; k <= gs.HandCount[seat]; ++k) m |= Bit(IdOf(gs.Hand[seat][k]));
  return m;
}

int CardNumberAt(int row, int suit) {
  return row * 4 + suit + 1;
}  // row 0 = two, suit 0..3

// A deal side by side: the game state for the core, a position for the bitmask rules.
struct Twin {
  core::RuleSwitches sw;
  GameState gs;
  fast::Rules rules;
  fast::Position pos{};
  std::string log;  // the moves so far, for a failure's message

  Twin(core::RuleSwitches s, const std::array<int, 41>& numbers, int leader)
      : sw(s),
        rules(SuitIndexOf(kDeckTable[numbers[40]].code.suit) - 1, s.blackHand, s.replaceDeuce) {
    std::vector<CardInfo> cards;
    for (int i = 1; i <= 40; ++i) cards.push_back(kDeckTable[numbers[i]]);
    EXPECT_EQ(LayDeck(gs, cards, 1), DeckFault::None);
    ResetDeal(gs);
    ArrangeHand(gs, 1);
    ArrangeHand(gs, 2);
    gs.Turn = gs.Leader = static_cast<uint8_t>(leader);
    gs.DealPhase = 2;

    int deck[40];
    for (int i = 7; i <= 39; ++i) deck[i - 7] = numbers[i] - 1;
    rules.SetDeck(deck, 33);
    pos.hand[0] = HandMask(gs, 1);
    pos.hand[1] = HandMask(gs, 2);
    pos.deckPos = 0;
    pos.lastCard = numbers[40] - 1;
    pos.leader = leader - 1;
  }

  // Everything both copies hold at a trick's start.
  void ExpectSame() const {
    SCOPED_TRACE(log);
    EXPECT_EQ(rules.TrumpSuit(), SuitIndexOf(gs.Trump) - 1);
    for (int s = 1; s <= 2; ++s) {
      EXPECT_EQ(HandMask(gs, s), pos.hand[s - 1]) << "hand of seat " << s;
      EXPECT_EQ(gs.TrickPoints[s], pos.pts[s - 1]) << "points of seat " << s;
    }
    if (!gs.DealOver) {
      EXPECT_EQ(gs.Leader - 1, pos.leader);
      EXPECT_EQ(gs.Turn, gs.Leader);
    }
    // The deck: what is left, in drawing order, the turned-up card last.
    EXPECT_EQ(rules.DeckLeft(pos), gs.DeckNext <= 40 ? 41 - gs.DeckNext : 0);
    EXPECT_EQ(pos.lastCard, gs.DeckNext <= 40 ? IdOf(gs.Deck[40]) : -1);
    fast::Position rest = pos;
    for (int i = gs.DeckNext; i <= 40 && rules.DeckLeft(rest) > 0; ++i)
      EXPECT_EQ(rules.Draw(rest), IdOf(gs.Deck[i])) << "deck card " << i;
    for (int s = 1; s <= 2; ++s) {
      EXPECT_EQ(core::CanReplaceDeuce(gs, sw, s), rules.CanSwap(pos, s - 1))
          << "the swap for seat " << s;
    }
  }
};

// A shuffled deck, sometimes stacked so that the rare rules come up: the two
// of trumps in a first hand, a Black Hand at the deal or at the first draw.
std::array<int, 41> RandomDeck(std::mt19937& rng) {
  std::array<int, 41> n{};
  std::iota(n.begin() + 1, n.end(), 1);
  std::shuffle(n.begin() + 1, n.end(), rng);
  const int trump = (n[40] - 1) % 4;
  auto place = [&](int number, int at) {
    const int from = static_cast<int>(std::find(n.begin() + 1, n.end(), number) - n.begin());
    if (from != 40 && at != 40) std::swap(n[from], n[at]);
  };
  const int seatStart = rng() % 2 == 0 ? 1 : 4;
  switch (rng() % 6) {
    case 0:  // the two of trumps dealt
      place(CardNumberAt(0, trump), seatStart + static_cast<int>(rng() % 3));
      break;
    case 1:  // king, three and ace of trumps dealt to one seat
      for (int k = 0; k < 3; ++k) place(CardNumberAt(7 + k, trump), seatStart + k);
      break;
    case 2:  // two of them dealt, the third among the first draws
      place(CardNumberAt(7, trump), seatStart);
      place(CardNumberAt(9, trump), seatStart + 1);
      place(CardNumberAt(8, trump), 7 + static_cast<int>(rng() % 2));
      break;
    default:
      break;
  }
  return n;
}

struct DealTally {
  int deals = 0, swaps = 0, blackHands = 0, blackAtDeal = 0, evenSplits = 0, lastCardTricks = 0;
};

// One deal of random legal moves, swaps included, compared after every move.
void PlayDeal(std::mt19937& rng, core::RuleSwitches sw, DealTally& tally) {
  Twin t(sw, RandomDeck(rng), 1 + static_cast<int>(rng() % 2));
  GameState& gs = t.gs;
  const std::array<int, 3> startScore = {0, gs.GameScore[1], gs.GameScore[2]};
  ++tally.deals;
  t.ExpectSame();

  int black = core::CheckBlackHand(gs, sw);
  ASSERT_EQ(black, t.rules.BlackHandSeat(t.pos) + 1) << "Black Hand at the deal";
  if (black) ++tally.blackAtDeal;

  while (!gs.DealOver) {
    const int leader = gs.Leader, follower = 3 - leader;
    if (core::CanReplaceDeuce(gs, sw, leader) && rng() % 2 == 0) {
      ASSERT_TRUE(core::ReplaceDeuce(gs, sw, leader));
      t.pos = t.rules.Swap(t.pos, leader - 1);
      t.log += " swap" + std::to_string(leader);
      ++tally.swaps;
      t.ExpectSame();
      if (::testing::Test::HasFailure()) return;
    }
    const int ledSlot = 1 + static_cast<int>(rng() % gs.HandCount[leader]);
    const int led = IdOf(gs.Hand[leader][ledSlot]);
    core::PlayCard(gs, leader, ledSlot);
    gs.Turn = static_cast<uint8_t>(follower);
    const int answerSlot = 1 + static_cast<int>(rng() % gs.HandCount[follower]);
    const int answer = IdOf(gs.Hand[follower][answerSlot]);
    t.log += " " + CardToUtf8(kDeckTable[led + 1].code) + CardToUtf8(kDeckTable[answer + 1].code);
    if (gs.DeckNext == 39) ++tally.lastCardTricks;
    core::PlayCard(gs, follower, answerSlot);
    gs.Turn = kTurnTrickDone;

    const int fastBlack = t.rules.Play(t.pos, led, answer) + 1;
    // The core collects only a trick that does not end the deal.
    black = gs.DealOver ? 0 : core::CollectTrick(gs, sw);
    ASSERT_EQ(black, fastBlack) << "Black Hand after a trick" << t.log;
    ASSERT_EQ(gs.DealOver, black != 0 || (t.pos.hand[0] | t.pos.hand[1]) == 0) << t.log;
    t.ExpectSame();
    if (::testing::Test::HasFailure()) return;
  }

  // The end: who takes the bonus, or the Black Hand's 120.
  std::array<int, 3> expected = {0, 0, 0};
  if (black) {
    ++tally.blackHands;
    expected[black] = 120;
  } else {
    const int winner = fast::Rules::DealWinner(t.pos) + 1;
    if (winner == 0) ++tally.evenSplits;
    for (int s = 1; s <= 2; ++s) expected[s] = t.pos.pts[s - 1] + (winner == s ? 10 : 0);
  }
  for (int s = 1; s <= 2; ++s)
    EXPECT_EQ(gs.GameScore[s] - startScore[s], expected[s])
        << "the deal's score of seat " << s << t.log;
  EXPECT_TRUE(gs.DealSettled);
}

TEST(FastRulesTest, PlayRandomDealsAsTheRulesCoreDoes) {
  for (const core::RuleSwitches sw :
       {core::RuleSwitches{true, true}, core::RuleSwitches{true, false},
        core::RuleSwitches{false, true}, core::RuleSwitches{false, false}}) {
    SCOPED_TRACE(::testing::Message()
                 << "Black Hand " << sw.blackHand << ", Replace deuce " << sw.replaceDeuce);
    std::mt19937 rng(20 + 2 * sw.blackHand + sw.replaceDeuce);
    DealTally tally;
    for (int d = 0; d < 3000 && !::testing::Test::HasFailure(); ++d) PlayDeal(rng, sw, tally);
    if (::testing::Test::HasFailure()) return;
    // Each rule and each phase came up often enough to count.
    EXPECT_GT(tally.lastCardTricks, 1000);
    EXPECT_GT(tally.evenSplits, 5);
    if (sw.replaceDeuce) {
      EXPECT_GT(tally.swaps, 300);
    }
    if (sw.blackHand) {
      EXPECT_GT(tally.blackAtDeal, 100);
      EXPECT_GT(tally.blackHands - tally.blackAtDeal, 20);
    }
  }
}

// The swap needs two cards in the deck: positions up to the deck's end,
// including the one (never reached by play) where the turned-up card lies alone.
TEST(FastRulesTest, SwapOnlyWhileTwoCardsAreLeft) {
  std::mt19937 rng(7);
  int allowed = 0, refused = 0;
  for (int round = 0; round < 4000; ++round) {
    const core::RuleSwitches sw{true, rng() % 4 != 0};
    std::array<int, 41> n = RandomDeck(rng);
    const int trump = (n[40] - 1) % 4;
    const int deuce = CardNumberAt(0, trump);
    if (n[40] == deuce) continue;
    // Seat 2 holds the two of trumps in half the rounds.
    if (rng() % 2 == 0) {
      const int from = static_cast<int>(std::find(n.begin() + 1, n.end(), deuce) - n.begin());
      std::swap(n[from], n[4 + static_cast<int>(rng() % 3)]);
    }
    Twin t(sw, n, 2);
    // Take the deck down to `left` cards, the turned-up one included.
    const int left = static_cast<int>(rng() % 4);
    t.gs.DeckNext = static_cast<uint8_t>(41 - left);
    t.pos.deckPos = 33 - std::max(0, left - 1);
    if (left == 0) t.pos.lastCard = -1;
    const bool coreSays = core::CanReplaceDeuce(t.gs, sw, 2);
    ASSERT_EQ(coreSays, t.rules.CanSwap(t.pos, 1)) << "cards left " << left;
    if (!coreSays) {
      ++refused;
      continue;
    }
    ++allowed;
    ASSERT_TRUE(core::ReplaceDeuce(t.gs, sw, 2));
    t.pos = t.rules.Swap(t.pos, 1);
    EXPECT_EQ(HandMask(t.gs, 2), t.pos.hand[1]);
    EXPECT_EQ(IdOf(t.gs.Deck[40]), t.pos.lastCard);
  }
  EXPECT_GT(allowed, 100);
  EXPECT_GT(refused, 100);
}

}  // namespace
}  // namespace zarnet
