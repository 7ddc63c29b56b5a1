// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/opponent_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <string>

#include "engine/engine.h"
#include "tests/support/play_deal.h"

namespace zarnet {
namespace {

const char* KindName(int k) {
  static const char* names[] = {"standard", "greedy", "hoarder", "uniform"};
  return names[k];
}

int Strongest(const KindWeights& w) {
  return static_cast<int>(std::max_element(w.begin(), w.end()) - w.begin());
}

CardMask HandMask(const GameState& gs, int seat) {
  CardMask m = 0;
  for (int k = 1; k <= 3; ++k) {
    const int id = CardNumberOf(gs.Hand[seat][k]) - 1;
    if (id >= 0) m |= CardMask{1} << id;
  }
  return m;
}

// Seat 2 plays as a player of `kind` would, drawing its card by the kind's
// own chances.
bool KindMove(Game& g, int seat, PlayerKind kind, RandomSource& rng) {
  if (kind == PlayerKind::Standard) return ComputerMove(g, seat);
  GameState& gs = g.gs;
  const bool leading = gs.Leader == seat;
  const int trumpSuit = SuitIndexOf(gs.Trump) - 1;
  const int led = leading ? -1 : CardNumberOf(gs.Table[1]) - 1;
  const CardMask hand = HandMask(gs, seat);
  double u = static_cast<double>(rng.Next() >> 11) * 0x1.0p-53;
  int card = -1;
  for (CardMask h = hand; h; h &= h - 1) {
    card = std::countr_zero(h);
    u -= KindOdds(kind, hand, led, trumpSuit, card);
    if (u < 0) break;
  }
  for (int k = 1; k <= 3; ++k) {
    if (CardNumberOf(gs.Hand[seat][k]) - 1 == card) {
      PlayCard(g, seat, k);
      gs.Turn = leading ? 1 : kTurnTrickDone;
      return true;
    }
  }
  return false;
}

// Seat 1 plays by the standard rules and learns seat 2's kind as the expert
// does: reading up before each of its moves, remembering each of its leads.
void PlaySeries(OpponentModel& model, PlayerKind kind, int deals, uint64_t seed) {
  Game g;
  g.rng.Seed(seed);
  g.opt.OptFlyCards = false;
  g.opt.SoundOn = false;
  RandomSource rng(seed * 7 + 1);
  for (int d = 0; d < deals; ++d) {
    StartDeal(g, d > 0);
    g.gs.DealPhase = 2;
    CheckBlackHand(g);
    ASSERT_TRUE(testing::PlayDealOut(g, [&](Game& game, int seat) {
      if (seat == 2) return KindMove(game, seat, kind, rng);
      CatchUpOpponent(model, game, 1);
      const bool leading = game.gs.Leader == 1;
      const bool moved = ComputerMove(game, 1);
      if (leading) NoteOwnLead(model, game, 1);
      return moved;
    }));
  }
}

TEST(OpponentModel, WeightsMoveTowardTheKindThatPlays) {
  for (int k = 0; k < kPlayerKinds; ++k) {
    for (uint64_t series = 1; series <= 4; ++series) {
      OpponentModel model;
      const KindWeights before = model.Weights();
      PlaySeries(model, static_cast<PlayerKind>(k), 8, 100 * k + series);
      const KindWeights after = model.Weights();
      EXPECT_GT(model.plays, 20) << KindName(k);
      EXPECT_EQ(Strongest(after), k) << KindName(k) << " series " << series << ": " << after[0]
                                     << " " << after[1] << " " << after[2] << " " << after[3];
      EXPECT_GT(after[k], before[k] + 0.3) << KindName(k) << " series " << series;
      // A mixture, never a switch: no kind is ever ruled out.
      for (double w : after) EXPECT_GT(w, 0.0);
    }
  }
}

TEST(OpponentModel, OneDeviationDoesNotEraseASeriesOfAgreements) {
  OpponentModel model;
  PlaySeries(model, PlayerKind::Standard, 2, 5);
  ASSERT_GT(model.Weights()[0], 0.9);
  // Trump spades; the opponent leads the ace of hearts from ace of hearts,
  // two of diamonds, three of spades, where the rules lead the two.
  const int spades = 3;
  const int aceHearts = 36, twoDiamonds = 1, threeSpades = 32 + spades;
  const CardMask known = (CardMask{1} << twoDiamonds) | (CardMask{1} << threeSpades);
  EXPECT_NE(StandardRulesCard(known | (CardMask{1} << aceHearts), -1, spades), aceHearts);
  const KindWeights odds = PlayOddsByKind(known, 0, 0, aceHearts, -1, spades);
  EXPECT_LT(odds[0], odds[3]);
  model.Learn(odds);
  const KindWeights after = model.Weights();
  EXPECT_EQ(Strongest(after), 0);
  EXPECT_GT(after[0], 0.8);
  // Deviations that go on do turn the picture.
  for (int i = 0; i < 30; ++i) model.Learn(odds);
  EXPECT_LT(model.Weights()[0], 0.1);
}

// The chances of each kind are a distribution over the hand, and the standard
// kind puts nearly all of it on the rules' own card.
TEST(OpponentModel, KindOddsAreChancesOverTheHand) {
  RandomSource rng(3);
  for (int trial = 0; trial < 200; ++trial) {
    CardMask hand = 0;
    while (std::popcount(hand) < 3) hand |= CardMask{1} << rng.Below(40);
    int led = -1;
    if (trial % 2) do
        led = static_cast<int>(rng.Below(40));
      while (hand & (CardMask{1} << led));
    const int trumpSuit = static_cast<int>(rng.Below(4));
    for (int k = 0; k < kPlayerKinds; ++k) {
      double sum = 0;
      for (CardMask h = hand; h; h &= h - 1)
        sum += KindOdds(static_cast<PlayerKind>(k), hand, led, trumpSuit, std::countr_zero(h));
      EXPECT_NEAR(sum, 1.0, 1e-9) << KindName(k);
    }
    const int pick = StandardRulesCard(hand, led, trumpSuit);
    ASSERT_GE(pick, 0);
    EXPECT_GT(KindOdds(PlayerKind::Standard, hand, led, trumpSuit, pick), 0.3);
    EXPECT_EQ(KindChoice(PlayerKind::Standard, hand, led, trumpSuit), pick);
  }
}

}  // namespace
}  // namespace zarnet
