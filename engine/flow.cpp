// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine.h"
#include "engine/series.h"
#include "engine/strong_opponent.h"

namespace zarnet {

void OfferReplaceDeuce(Game& g) {
  if (!CanReplaceDeuce(g, 2)) return;
  g.View().EnableButton(GameButton::Lower, true);
  g.View().SetButtonText(GameButton::Lower, ButtonText::ReplaceDeuce);
}

namespace {

// A decided move that ApplyChoice refuses falls back to a fresh choice at the configured opponent
// level.
void SeatOneMove(Game& g, const StrongChoice* decided) {
  // A move thought out elsewhere that no longer fits is thought out again here.
  if (decided && ApplyChoice(g, 1, *decided)) return;
  LevelComputerMove(g, 1, g.opt.Opponent);
}

}  // namespace

// Uses the same guard as MoveDriverTick, narrowed to seat 1 being on turn in a deal that is not
// over.
bool ComputerToMove(const Game& g) {
  const GameState& gs = g.gs;
  return gs.DealActive && gs.DealPhase == 2 && g.match->ComputerMoves() && gs.Turn == 1 &&
         !gs.DealOver;
}

void MoveDriverTick(Game& g, const StrongChoice* decided) {
  GameState& gs = g.gs;
  if (!gs.DealActive || gs.DealPhase != 2 || !g.match->ComputerMoves()) return;
  TableView& v = g.View();
  // Seat 1 leads, so the player must answer next and the upper button stays disabled.
  if (gs.Leader == 1 && gs.Turn == 1) {
    SeatOneMove(g, decided);
    v.SetButtonText(GameButton::Upper, ButtonText::Ok);
    v.EnableButton(GameButton::Upper, false);
  } else if (gs.Leader == 2 && gs.Turn == 1) {
    SeatOneMove(g, decided);
    if (!gs.DealOver) {
      v.SetButtonText(GameButton::Upper, ButtonText::Ok);
      v.EnableButton(GameButton::Upper, true);
    }
  } else if (gs.Leader == 2 && gs.Turn == 2) {
    OfferReplaceDeuce(g);
  }
}

void SetUpButtonsAfterDeal(Game& g) {
  // The match decides the buttons; for example, a plain local match leaves the upper button off
  // after every 50th deal.
  const DealOverButtons b = g.match->ButtonsAfterDeal(g);
  g.View().EnableButton(GameButton::Upper, b.upper);
  g.View().EnableButton(GameButton::Lower, b.lower);
}

void BeginSeries(Game& g) {
  g.gs.DealActive = true;
}

void EndSeries(Game& g) {
  g.gs.DealActive = false;
}

void UpperButtonClick(Game& g) {
  GameState& gs = g.gs;
  TableView& v = g.View();
  if (!gs.DealActive) return;
  // The peer is told before the local table changes, keeping MatchLine's order. Black Hand is
  // checked at once because the dealt hands may already hold it.
  if (gs.DealPhase == 1) {
    g.match->Tell(g, PeerEvent::Begin, EmptyCard);
    gs.DealPhase = 2;
    v.EnableButton(GameButton::Upper, false);
    v.SetButtonText(GameButton::Upper, ButtonText::Ok);
    v.RunMoveDriver(true);
    CheckBlackHand(g);
  } else if (gs.Turn == kTurnTrickDone && !gs.DealOver) {
    v.DrawNamePlate(1, g.SeatName[1], 'y');
    v.DrawNamePlate(2, g.SeatName[2], 'y');
    g.match->Tell(g, PeerEvent::Collect, EmptyCard);
    CollectTrick(g);
  } else if (gs.Turn == kTurnTrickDone && gs.DealOver) {
    g.match->NextDeal(g);
  }
}

bool PlayerPlayCard(Game& g, int slot) {
  GameState& gs = g.gs;
  TableView& v = g.View();
  if (!gs.DealActive || gs.DealPhase != 2 || gs.Turn != 2) return false;
  // Only slots 1..3 can be played, and an empty slot plays nothing.
  if (slot < 1 || slot > 3 || gs.Hand[2][slot] == EmptyCard) return false;
  // The card is read for the peer before PlayCard takes it out of the hand.
  g.match->Tell(g, PeerEvent::Play, gs.Hand[2][slot]);
  v.EnableButton(GameButton::Lower, false);
  v.SetButtonText(GameButton::Lower, ButtonText::ExitToMenu);
  PlayCard(g, 2, slot);
  v.DrawNamePlate(1, g.SeatName[1], 'y');
  v.DrawNamePlate(2, g.SeatName[2], 'y');
  // If the player led, seat 1 answers next; otherwise the player answered and the trick is done.
  if (gs.Leader == 2) {
    gs.Turn = 1;
    v.EnableButton(GameButton::Upper, false);
    g.match->Tell(g, PeerEvent::Next, EmptyCard);
  } else {
    gs.Turn = kTurnTrickDone;
    // Against the computer the player collects every trick.
    if (g.match->ComputerMoves() && !gs.DealOver) v.EnableButton(GameButton::Upper, true);
  }
  return true;
}

bool LowerButtonClick(Game& g, SeriesBooks& books, const SeriesOutlets& out) {
  GameState& gs = g.gs;
  // Until the deal is settled, the lower button means Replace deuce.
  if (!gs.DealSettled) return LowerButtonReplacesDeuce(g);
  gs.FinalScore = gs.SeriesScore;
  // The deals played in this series are KonNo minus KonAtStart.
  CloseSeries(g, books, out, gs.ScoreDiff, gs.KonNo - gs.KonAtStart);
  g.match->SeriesClosed(g);
  return true;
}

bool LowerButtonReplacesDeuce(Game& g) {
  GameState& gs = g.gs;
  if (gs.DealSettled || gs.Turn != 2 || !CanReplaceDeuce(g, 2)) return false;
  g.match->Tell(g, PeerEvent::ChangeDeuce, EmptyCard);
  ReplaceDeuce(g, 2);
  return true;
}

}  // namespace zarnet
