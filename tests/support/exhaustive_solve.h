// SPDX-License-Identifier: GPL-3.0-or-later
// An independent solve of a deal's end with every card known: every move
// tried through the engine's own rules, no pruning, no table. Only for the
// last few tricks, where trying everything is cheap.
#pragma once

#include <algorithm>

#include "engine/deal_review.h"
#include "engine/engine.h"

namespace zarnet::testing {

inline int PointsAtEnd(const GameState& gs) {
  // A Black Hand leaves full hands behind; its holder has 120.
  for (int s = 1; s <= 2; ++s) {
    if (gs.HandCount[1] == 0) break;
    if (gs.Hand[s][1] == CardCode{kKing, gs.Trump} && gs.Hand[s][2] == CardCode{'3', gs.Trump} &&
        gs.Hand[s][3] == CardCode{kAce, gs.Trump})
      return s == 2 ? 120 : 0;
  }
  return gs.TrickPoints[2];
}

// Seat 2's deal points with best play by both seats, found by trying every
// move through the engine's own rules: no pruning, no table.
inline int Exhaustive(const Game& g) {
  const GameState& gs = g.gs;
  if (gs.DealOver) return PointsAtEnd(gs);
  if (gs.Turn == kTurnTrickDone) {
    Game next = g;
    CollectTrick(next);
    return Exhaustive(next);
  }
  const int seat = gs.Turn;
  int best = seat == 2 ? -1000 : 1000;
  auto consider = [&](int v) { best = seat == 2 ? std::max(best, v) : std::min(best, v); };
  for (int k = 1; k <= 3; ++k) {
    if (gs.Hand[seat][k] == EmptyCard) continue;
    Game next = g;
    const bool leading = next.gs.Leader == seat;
    PlayCard(next, seat, k);
    next.gs.Turn = leading ? static_cast<uint8_t>(seat == 1 ? 2 : 1) : kTurnTrickDone;
    consider(Exhaustive(next));
  }
  if (gs.Leader == seat && gs.Table[1] == EmptyCard && CanReplaceDeuce(g, seat)) {
    Game next = g;
    ReplaceDeuce(next, seat);
    consider(Exhaustive(next));
  }
  return best;
}

inline int ExhaustiveAfter(const Game& g, const StrongChoice& move) {
  Game next = g;
  const int seat = next.gs.Turn;
  if (move.replaceDeuce) ReplaceDeuce(next, seat);
  int slot = 0;
  for (int k = 1; k <= 3; ++k)
    if (next.gs.Hand[seat][k] == move.card) slot = k;
  if (slot == 0) return -1;  // not a move there
  const bool leading = next.gs.Leader == seat;
  PlayCard(next, seat, slot);
  next.gs.Turn = leading ? static_cast<uint8_t>(seat == 1 ? 2 : 1) : kTurnTrickDone;
  return Exhaustive(next);
}

}  // namespace zarnet::testing
