// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/rules_core.h"

namespace zarnet {
namespace {

// Seat 2 for seat 1, seat 1 for any other value.
int Other(int seat) {
  return seat == 1 ? 2 : 1;
}

// Only this exact slot order counts (king in 1, three in 2, ace in 3), so it relies on ArrangeHand
// having sorted the hand.
bool HoldsBlackHand(const GameState& gs, int seat) {
  const auto& h = gs.Hand[seat];
  return h[1] == CardCode{kKing, gs.Trump} && h[2] == CardCode{'3', gs.Trump} &&
         h[3] == CardCode{kAce, gs.Trump};
}

}  // namespace

// Same suit: the higher order wins, and equal orders go to the answer. Different suits: a trump
// lead wins; otherwise the answer wins only if it is a trump. For example, a plain lead answered
// by a plain card of another suit stays with the leader.
int TrickWinnerOf(int leader, char trump, CardCode ledCard, CardCode answerCard, int ledOrder,
                  int answerOrder) {
  bool ledWins;
  if (ledCard.suit == answerCard.suit) {
    ledWins = ledOrder > answerOrder;
  } else if (ledCard.suit == trump) {
    ledWins = true;
  } else {
    ledWins = answerCard.suit != trump;
  }
  return ledWins ? leader : Other(leader);
}

namespace core {

int SlotOf(const GameState& gs, int seat, CardCode card) {
  int slot = 0;
  for (int k = 1; k <= gs.HandCount[seat]; ++k)
    if (gs.Hand[seat][k] == card) slot = k;
  return slot;
}

// The leader's card goes to place 1 and the answer to place 2, with its order and points; the
// emptied slot is zeroed, the count lowered and the hand rearranged.
void PlaceCard(GameState& gs, int seat, int slot) {
  const int place = seat == gs.Leader ? 1 : 2;
  gs.Table[place] = gs.Hand[seat][slot];
  gs.TableOrder[place] = gs.HandOrder[seat][slot];
  gs.TablePoints[place] = gs.HandPoints[seat][slot];
  gs.Hand[seat][slot] = EmptyCard;
  gs.HandOrder[seat][slot] = 0;
  gs.HandPoints[seat][slot] = 0;
  --gs.HandCount[seat];
  ArrangeHand(gs, seat);
}

// Table places 1 and 2 must both hold cards, since the led card is always read from place 1.
int ScoreTrick(GameState& gs) {
  gs.TrickWinner = static_cast<uint8_t>(TrickWinnerOf(gs.Leader, gs.Trump, gs.Table[1], gs.Table[2],
                                                      gs.TableOrder[1], gs.TableOrder[2]));
  const int points = gs.TablePoints[1] + gs.TablePoints[2];
  gs.TrickPoints[gs.TrickWinner] += points;
  return points;
}

bool HandsPlayedOut(const GameState& gs) {
  return gs.HandCount[1] == 0 && gs.HandCount[2] == 0;
}

// Each seat with 61 or more gets 10 before the trick points are added. Example: 65 to 55 gives
// seat 1 75 and seat 2 55, with winner 1; 60 to 60 gives no bonus and winner 0.
DealEnd SettleDeal(GameState& gs) {
  DealEnd end;
  gs.DealOver = true;
  for (int s = 1; s <= 2; ++s) {
    if (gs.TrickPoints[s] >= 61) {
      gs.GameScore[s] += 10;
      end.bonus[s] = true;
    }
  }
  end.winner = gs.TrickPoints[1] >= 61 ? 1 : gs.TrickPoints[2] >= 61 ? 2 : 0;
  gs.GameScore[1] += gs.TrickPoints[1];
  gs.GameScore[2] += gs.TrickPoints[2];
  gs.DealSettled = true;
  return end;
}

// Turn is not changed here; the caller passes it on.
void PlayCard(GameState& gs, int seat, int slot) {
  const bool answer = seat != gs.Leader;
  PlaceCard(gs, seat, slot);
  if (!answer) return;
  ScoreTrick(gs);
  if (HandsPlayedOut(gs)) SettleDeal(gs);
}

// Turn and Leader both go to the winner; the two cards are appended at PlayedNext, led card first.
// The table is left for ClearTable.
void TakeTrick(GameState& gs) {
  gs.Turn = gs.Leader = gs.TrickWinner;
  gs.Played[gs.PlayedNext] = gs.Table[1];
  gs.Played[gs.PlayedNext + 1] = gs.Table[2];
  gs.PlayedNext += 2;
}

// DeckNext <= 40 still counts the turned-up card at Deck[40] as drawable.
bool CanDraw(const GameState& gs, int seat) {
  return gs.HandCount[seat] < 3 && gs.DeckNext <= 40;
}

// The new card goes to slot HandCount + 1, so slots 1..HandCount must be filled, as ArrangeHand
// keeps them.
void DrawCard(GameState& gs, int seat) {
  const int slot = gs.HandCount[seat] + 1;
  gs.Hand[seat][slot] = gs.Deck[gs.DeckNext];
  gs.HandOrder[seat][slot] = gs.DeckOrder[gs.DeckNext];
  gs.HandPoints[seat][slot] = gs.DeckPoints[gs.DeckNext];
  ++gs.DeckNext;
  ++gs.HandCount[seat];
  ArrangeHand(gs, seat);
}

// Needs TakeTrick first, since Leader is read as the winner. The draw count comes from seat 1's
// hand: with two cards each, draws is 1 and the winner draws before the other seat. If only the
// turned-up card is left, the winner takes it and the other seat's CanDraw fails.
void DrawAfterTrick(GameState& gs, DrawWatcher* watcher) {
  if (gs.HandCount[1] > 2) return;
  const int winner = gs.Leader;
  const int draws = 3 - gs.HandCount[1];
  for (int i = 0; i < draws; ++i) {
    for (const int seat : {winner, Other(winner)}) {
      if (!CanDraw(gs, seat)) continue;
      if (watcher) watcher->BeforeDraw(seat);
      DrawCard(gs, seat);
      if (watcher) watcher->AfterDraw(seat);
    }
  }
}

// Places 1 to 4 are all cleared, including the ones no trick uses.
void ClearTable(GameState& gs) {
  for (int i = 1; i <= 4; ++i) {
    gs.Table[i] = EmptyCard;
    gs.TableOrder[i] = 0;
    gs.TablePoints[i] = 0;
  }
}

// Seat 1 is checked first; the comment below says both cannot hold it at once.
int BlackHandSeat(const GameState& gs, RuleSwitches rules) {
  if (!rules.blackHand) return 0;
  // Both seats cannot hold the king, three and ace of trumps at once.
  if (HoldsBlackHand(gs, 1)) return 1;
  if (HoldsBlackHand(gs, 2)) return 2;
  return 0;
}

// Only 120 is added; the deal's trick points do not go into GameScore. Turn is set to the
// trick-done value.
void SettleBlackHand(GameState& gs, int seat) {
  gs.GameScore[seat] += 120;
  gs.DealOver = true;
  gs.DealSettled = true;
  gs.Turn = kTurnTrickDone;
}

int CheckBlackHand(GameState& gs, RuleSwitches rules) {
  const int seat = BlackHandSeat(gs, rules);
  if (seat != 0) SettleBlackHand(gs, seat);
  return seat;
}

// TakeTrick must come before the draws because DrawAfterTrick takes the new Leader as the winner;
// the draws run with no watcher.
int CollectTrick(GameState& gs, RuleSwitches rules) {
  TakeTrick(gs);
  DrawAfterTrick(gs);
  ClearTable(gs);
  return CheckBlackHand(gs, rules);
}

bool CanReplaceDeuce(const GameState& gs, RuleSwitches rules, int seat) {
  // DeckNext <= 39 means Deck[39] and the turned-up Deck[40] are both undrawn.
  if (!rules.replaceDeuce || gs.DeckNext > 39) return false;
  const CardCode deuce{'2', gs.Trump};
  for (int slot = 1; slot <= 3; ++slot)
    if (gs.Hand[seat][slot] == deuce) return true;
  return false;
}

// The turned-up card becomes a fourth card with its order and points, and HandCount is set to 4;
// Deck[40] is not changed.
void TakeTurnedCard(GameState& gs, int seat) {
  gs.Hand[seat][4] = gs.Deck[40];
  gs.HandOrder[seat][4] = gs.DeckOrder[40];
  gs.HandPoints[seat][4] = gs.DeckPoints[40];
  gs.HandCount[seat] = 4;
  ArrangeHand(gs, seat);
}

// Falls back to slot 1 when the hand holds no two of trumps.
int DeuceSlot(const GameState& gs, int seat) {
  const CardCode deuce{'2', gs.Trump};
  int deuceSlot = 1;
  for (int slot = 1; slot <= 4; ++slot)
    if (gs.Hand[seat][slot] == deuce) deuceSlot = slot;
  return deuceSlot;
}

// The returned slot is the one before ArrangeHand, matching DeuceSlot's answer.
int ReleaseDeuce(GameState& gs, int seat) {
  const int deuceSlot = DeuceSlot(gs, seat);
  gs.Hand[seat][deuceSlot] = EmptyCard;
  gs.HandOrder[seat][deuceSlot] = 99;
  gs.HandPoints[seat][deuceSlot] = 99;
  ArrangeHand(gs, seat);
  return deuceSlot;
}

// The two replaces the turned-up card under the deck, with order 1 and no points.
void PutDeuceUnderDeck(GameState& gs) {
  gs.Deck[40] = CardCode{'2', gs.Trump};
  gs.DeckOrder[40] = 1;
  gs.DeckPoints[40] = 0;
}

// Checks first; the three steps then run in the order TakeTurnedCard, ReleaseDeuce,
// PutDeuceUnderDeck.
bool ReplaceDeuce(GameState& gs, RuleSwitches rules, int seat) {
  if (!CanReplaceDeuce(gs, rules, seat)) return false;
  TakeTurnedCard(gs, seat);
  ReleaseDeuce(gs, seat);
  PutDeuceUnderDeck(gs);
  return true;
}

}  // namespace core
}  // namespace zarnet
