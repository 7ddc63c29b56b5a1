// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of play on the game state alone: no view, no sound, no timer.
// The table (engine/rules.cpp) shows each step around these calls; the
// referee and the tests call them directly. Turn is the caller's: it is the
// protocol around a move, not the move.
#pragma once

#include "engine/game_state.h"

namespace zarnet {

// The seat that takes a trick: 1 or 2.
int TrickWinnerOf(int leader, char trump, CardCode ledCard, CardCode answerCard, int ledOrder,
                  int answerOrder);

namespace core {

// The two optional rules of a deal.
struct RuleSwitches {
  bool blackHand = true;
  bool replaceDeuce = true;
};

inline RuleSwitches SwitchesOf(const EngineOptions& opt) {
  return {opt.OptBlackHand, opt.OptReplaceDeuce};
}

// The last slot of the seat's hand holding `card`, 0 when it holds none.
int SlotOf(const GameState& gs, int seat, CardCode card);

// --- Playing a card --------------------------------------------------------

// Moves the card in `slot` to the seat's table place (the leader's card first)
// and arranges the hand.
void PlaceCard(GameState& gs, int seat, int slot);
// The answer lies on the table: TrickWinner takes the trick's points, which
// are returned.
int ScoreTrick(GameState& gs);
// Both hands are empty: the last trick has been played.
bool HandsPlayedOut(const GameState& gs);

// The end of a deal played out: the bonus of 10 to a seat with 61 or more of
// the 120 points, the points into the series' scores, the deal settled.
struct DealEnd {
  int winner = 0;  // 0 when each seat has 60
  bool bonus[3] = {false, false, false};
};
DealEnd SettleDeal(GameState& gs);

// PlaceCard, and for an answer ScoreTrick and, after the last trick, SettleDeal.
void PlayCard(GameState& gs, int seat, int slot);

// --- Collecting a trick ----------------------------------------------------

// The trick's cards go to Played; its winner leads the next one.
void TakeTrick(GameState& gs);
// The seat may draw now: fewer than three cards and the deck not empty.
bool CanDraw(const GameState& gs, int seat);
// The next deck card into the seat's first free slot; the hand is arranged.
void DrawCard(GameState& gs, int seat);

// Told of each draw after a trick, for showing it.
class DrawWatcher {
 public:
  virtual ~DrawWatcher() = default;
  virtual void BeforeDraw(int seat) = 0;
  virtual void AfterDraw(int seat) = 0;
};
// The draws after a trick: the winner (now the leader) first, then the other
// seat, until the hands are full again or the deck is gone.
void DrawAfterTrick(GameState& gs, DrawWatcher* watcher = nullptr);
void ClearTable(GameState& gs);

// --- Black Hand ------------------------------------------------------------

// The seat whose arranged hand is exactly the king, three and ace of trumps
// while the rule is on; 0 for none.
int BlackHandSeat(const GameState& gs, RuleSwitches rules);
// The Black Hand ends the deal: 120 to the seat, the deal's points dropped.
void SettleBlackHand(GameState& gs, int seat);
// BlackHandSeat, and SettleBlackHand when there is one; returns the seat.
int CheckBlackHand(GameState& gs, RuleSwitches rules);

// TakeTrick, DrawAfterTrick, ClearTable and CheckBlackHand; returns the Black
// Hand's seat, 0 for none.
int CollectTrick(GameState& gs, RuleSwitches rules);

// --- Replace deuce ---------------------------------------------------------

// The seat holds the two of trumps, the rule is on and at least two cards
// are left in the deck.
bool CanReplaceDeuce(const GameState& gs, RuleSwitches rules, int seat);
// The swap in its three steps: the turned-up card into slot 4, the two of
// trumps out of the hand (its slot, DeuceSlot, is returned), the two under
// the deck.
void TakeTurnedCard(GameState& gs, int seat);
int DeuceSlot(const GameState& gs, int seat);
int ReleaseDeuce(GameState& gs, int seat);
void PutDeuceUnderDeck(GameState& gs);
// The whole swap; false when it is not allowed now.
bool ReplaceDeuce(GameState& gs, RuleSwitches rules, int seat);

}  // namespace core
}  // namespace zarnet
