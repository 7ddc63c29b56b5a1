// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/play_deal.h"

namespace zarnet::testing {

// Each outer pass makes up to two moves, the lead and the answer, with the seat read afresh from
// gs.Turn; a deal ending after either move skips the collection, so the last trick is left
// uncollected.
bool PlayDealOut(Game& g, const SeatMove& move, const std::function<void()>& afterTrick) {
  GameState& gs = g.gs;
  while (!gs.DealOver) {
    for (int half = 0; half < 2 && !gs.DealOver; ++half) {
      const int seat = gs.Turn;
      // An empty `move` falls back to the computer's own choice for that seat.
      if (!(move ? move(g, seat) : ComputerMove(g, seat))) return false;
    }
    if (gs.DealOver) break;
    CollectTrick(g);
    if (afterTrick) afterTrick();
  }
  return true;
}

bool PlayDealOut(Game& a, Game& b, const std::function<void()>& deliver,
                 const std::function<void(Game&)>& beforeLead) {
  Game* const sides[2] = {&a, &b};
  // The guard runs from 1 to 199, so at most 199 passes are made even if `a` never ends.
  for (int guard = 1; !a.gs.DealOver && guard < 200; ++guard) {
    for (Game* side : sides) {
      GameState& gs = side->gs;
      // Only seat 2 is driven on each copy; a side whose seat 2 is not to move is skipped this
      // pass.
      if (gs.Turn != 2 || gs.DealOver) continue;
      const bool leads = gs.Leader == 2;
      if (leads && beforeLead) beforeLead(*side);
      // A lead looks at the hand and the cards already played; an answer also weighs the card on
      // table place 1.
      const int slot =
          leads ? ChooseLead(gs.Hand[2].data(), gs.HandOrder[2].data(), gs.Trump, gs.Played.data())
                : ChooseAnswer(gs.Hand[2].data(), gs.HandOrder[2].data(), gs.HandPoints[2].data(),
                               gs.Trump, gs.Table[1], gs.TableOrder[1], gs.TablePoints[1]);
      if (!PlayerPlayCard(*side, slot)) return false;
      deliver();
    }
    for (Game* side : sides) {
      // The side that led the trick collects it.
      GameState& gs = side->gs;
      // Only the side whose seat 2 led presses the upper button, and each step is followed by
      // `deliver` so the other copy catches up.
      if (gs.Turn == kTurnTrickDone && !gs.DealOver && gs.Leader == 2) {
        UpperButtonClick(*side);
        deliver();
      }
    }
  }
  return true;
}

}  // namespace zarnet::testing
