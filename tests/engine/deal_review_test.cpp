// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deal_review.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/engine.h"
#include "tests/engine/test_util.h"
#include "tests/support/exhaustive_solve.h"

namespace zarnet {
namespace {

using testing::Exhaustive;
using testing::ExhaustiveAfter;

// A deal of `g` played to its end by a mix of the standard rules and random
// cards (swaps taken at random too), with the log noted after every step.
DealLog PlayMixedDeal(Game& g, RandomSource& r) {
  StartDeal(g, true);
  UpperButtonClick(g);
  DealLog log = BeginDealLog(g);
  NoteDealProgress(log, g.gs);
  GameState& gs = g.gs;
  for (int guard = 0; guard < 200 && !gs.DealOver; ++guard) {
    if (gs.Turn == kTurnTrickDone) {
      CollectTrick(g);
    } else if (r.Below(2) == 0) {
      ComputerMove(g, gs.Turn);
    } else {
      const int seat = gs.Turn;
      if (gs.Leader == seat && CanReplaceDeuce(g, seat) && r.Below(2) == 0) {
        ReplaceDeuce(g, seat);
        NoteDealProgress(log, gs);
      }
      const int slot = static_cast<int>(r.Below(gs.HandCount[seat])) + 1;
      const bool leading = gs.Leader == seat;
      PlayCard(g, seat, slot);
      gs.Turn = leading ? static_cast<uint8_t>(seat == 1 ? 2 : 1) : kTurnTrickDone;
    }
    NoteDealProgress(log, gs);
  }
  return log;
}

struct Fixture {
  NullView view;
  Game g{&view};
  RandomSource r{77};
  Fixture() {
    g.opt.OptFlyCards = false;
    g.opt.SoundOn = false;
    g.rng.Seed(12345);
    StartDeal(g, false);
  }
};

TEST(DealLog, ReplaysEveryDealAsPlayedAndKeepsAsText) {
  Fixture f;
  int swaps = 0, blackHands = 0;
  for (int deal = 0; deal < 300; ++deal) {
    const DealLog log = PlayMixedDeal(f.g, f.r);
    for (const DealStep& s : log.steps) swaps += s.swap;
    blackHands += f.g.gs.HandCount[1] == 3 && f.g.gs.DealOver;
    Game replay;
    ASSERT_TRUE(ReplayDeal(log, log.steps.size(), replay)) << deal;
    EXPECT_TRUE(replay.gs.DealOver);
    EXPECT_EQ(PlayedSequence(replay.gs), PlayedSequence(f.g.gs));
    EXPECT_EQ(replay.gs.TrickPoints, f.g.gs.TrickPoints);
    EXPECT_EQ(replay.gs.Hand[1], f.g.gs.Hand[1]);
    EXPECT_EQ(replay.gs.Deck[40], f.g.gs.Deck[40]);

    const std::optional<DealLog> back = DealLogFromText(DealLogText(log));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->steps, log.steps);
    EXPECT_EQ(back->deck, log.deck);
  }
  EXPECT_GT(swaps, 20);  // the swaps' places were put to the test
  (void)blackHands;
}

TEST(DealLog, RefusesTextThatDoesNotReplay) {
  Fixture f;
  const DealLog log = PlayMixedDeal(f.g, f.r);
  const std::string text = DealLogText(log);
  EXPECT_FALSE(DealLogFromText(text.substr(0, 82)).has_value());
  EXPECT_FALSE(DealLogFromText(text.substr(0, text.size() - 1)).has_value());
  std::string wrongSeat = text;
  wrongSeat[83] = wrongSeat[83] == '1' ? '2' : '1';
  EXPECT_FALSE(DealLogFromText(wrongSeat).has_value());
  std::string twice = text;
  twice[5] = twice[3];  // the first card twice in the deck
  twice[6] = twice[4];
  EXPECT_FALSE(DealLogFromText(twice).has_value());
  std::string unheld = text;
  // A card the seat does not hold: the deck's turned card, led at once.
  unheld[84] = text[3 + 78];
  unheld[85] = text[3 + 79];
  EXPECT_FALSE(DealLogFromText(unheld).has_value());
}

// Every move of the last five tricks, draws and swaps included, against the
// exhaustive search through the engine's rules.
TEST(PerfectSolver, AgreesWithAnExhaustiveSearchOfTheLastTricks) {
  Fixture f;
  PerfectSolver solver;
  int positions = 0, swapMoves = 0;
  for (int deal = 0; deal < 40; ++deal) {
    const DealLog log = PlayMixedDeal(f.g, f.r);
    for (size_t i = 0; i < log.steps.size(); ++i) {
      Game g;
      ASSERT_TRUE(ReplayDeal(log, i, g));
      // From the 16th trick on (two draws still to come).
      if (g.gs.PlayedNext < 31 || g.gs.DealOver) continue;
      ++positions;
      EXPECT_EQ(solver.Value(g.gs, true, true), Exhaustive(g)) << deal << " " << i;
      for (const StrongChoice& m : PerfectSolver::Moves(g.gs, true)) {
        swapMoves += m.replaceDeuce;
        EXPECT_EQ(solver.ValueAfter(g.gs, true, true, m), ExhaustiveAfter(g, m))
            << deal << " " << i << " " << CardToUtf8(m.card);
      }
    }
  }
  EXPECT_GT(positions, 300);
  EXPECT_GT(swapMoves, 0);
}

TEST(PerfectSolver, RefusesMovesThatAreNotThere) {
  Fixture f;
  PlayMixedDeal(f.g, f.r);
  DealLog log = BeginDealLog(f.g);
  Game g;
  ASSERT_TRUE(ReplayDeal(log, 0, g));
  PerfectSolver solver;
  const int seat = g.gs.Turn;
  const CardCode notHeld = g.gs.Hand[seat == 1 ? 2 : 1][1];
  EXPECT_FALSE(solver.ValueAfter(g.gs, true, true, {false, notHeld}).has_value());
  const int v = solver.Value(g.gs, true, true);
  EXPECT_GE(v, 0);
  EXPECT_LE(v, 120);
}

// The review of played deals: the best move's value is the position's
// value, no move costs less than nothing, and the last tricks' costs are
// those of the exhaustive search.
TEST(DealReview, CostsAgreeWithTheSolveAndTheExhaustiveSearch) {
  Fixture f;
  PerfectSolver solver;
  for (int deal = 0; deal < 3; ++deal) {
    const DealLog log = PlayMixedDeal(f.g, f.r);
    ReviewOptions o;
    o.askExpert = false;
    const DealReview review = ReviewDeal(log, o);
    ASSERT_TRUE(review.complete);
    EXPECT_EQ(review.points.seat2,
              f.g.gs.HandCount[2] ? review.points.seat2 : f.g.gs.TrickPoints[2]);
    int seat2Cards = 0;
    for (const DealStep& s : log.steps) seat2Cards += s.seat == 2 && !s.swap;
    EXPECT_EQ(static_cast<int>(review.moves.size()), seat2Cards);
    for (const ReviewedMove& m : review.moves) {
      EXPECT_GE(m.Cost(), 0);
      const bool swapped = m.played.replaceDeuce;
      Game g;
      ASSERT_TRUE(ReplayDeal(log, swapped ? m.step - 1 : m.step, g));
      EXPECT_EQ(m.bestValue, solver.Value(g.gs, true, true));
      if (g.gs.PlayedNext >= 31) {
        EXPECT_EQ(m.playedValue, ExhaustiveAfter(g, m.played));
        EXPECT_EQ(m.bestValue, Exhaustive(g));
      }
    }
  }
}

TEST(DealReview, AsksTheExpertFromWhatThePlayerSaw) {
  Fixture f;
  const DealLog log = PlayMixedDeal(f.g, f.r);
  ReviewOptions o;
  o.expert = SettingsForLevel(OpponentLevel::Strong);
  const DealReview review = ReviewDeal(log, o);
  ASSERT_FALSE(review.moves.empty());
  for (const ReviewedMove& m : review.moves) {
    ASSERT_TRUE(m.expertKnown);
    Game g;
    ASSERT_TRUE(ReplayDeal(log, m.played.replaceDeuce ? m.step - 1 : m.step, g));
    bool legal = false;
    for (const StrongChoice& c : PerfectSolver::Moves(g.gs, true))
      legal = legal || (c.card == m.expert.card && c.replaceDeuce == m.expert.replaceDeuce);
    EXPECT_TRUE(legal) << CardToUtf8(m.expert.card);
  }
}

}  // namespace
}  // namespace zarnet
