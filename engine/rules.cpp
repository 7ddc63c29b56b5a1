// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/engine.h"

namespace zarnet {
namespace {

// Maps seat 2 to seat 1 and any other value to seat 2's opponent, seat 1 to 2; any value but 1
// gives 1.
int Other(int seat) {
  return seat == 1 ? 2 : 1;
}

// Only animates the card on the view; the game state is left as it is.
void Fly(Game& g, const Place& from, const Place& to, CardCode card) {
  g.View().MoveCard(card, from, to);
}

// The code flown from the deck in BeforeDraw instead of the card about to be drawn, which is not
// yet known to the view at that point.
constexpr CardCode kBackCode{'0', '0'};

// SettleDeal runs first, so the sounds, the result window and the booking all see the series
// scores with this deal's trick points and bonuses already added.
void EndDeal(Game& g) {
  GameState& gs = g.gs;
  const core::DealEnd end = core::SettleDeal(gs);
  if (end.bonus[1]) g.Play("WKoBadX", false);
  if (end.bonus[2]) g.Play("WKoGutX", false);
  // A 60 to 60 deal gives no bonus and winner 0 from SettleDeal, and has its own sound.
  if (gs.TrickPoints[1] == 60 && gs.TrickPoints[2] == 60) g.Play("WPlMore", false);
  g.View().ShowDealResult(end.winner, gs.TrickPoints[1], gs.TrickPoints[2]);
  SetUpButtonsAfterDeal(g);
  // Set before RedrawHand so that the redraw shows seat 1's cards face up.
  g.RevealSeat1 = true;
  RedrawHand(g, 1);
  g.View().SetButtonText(GameButton::Upper, ButtonText::NextGame);
  // The deal is booked before the match is told, so DealBooked finds the result already recorded.
  BookDealResult(g);
  g.match->DealBooked(g);
}

// The hand as the state holds it, already arranged by the rules.
void ShowHand(Game& g, int seat) {
  // Unlike RedrawHand this does not call ArrangeHand, so it is only right after a core call that
  // arranged the hand itself.
  g.View().DrawHand(seat, seat == 1 && g.RevealSeat1);
}

// A card flies from the deck to the seat's hand before each draw after a trick.
class DrawFlights : public core::DrawWatcher {
 public:
  // Keeps a reference to the game, so a watcher must not outlive it; both uses here are local to
  // one call.
  explicit DrawFlights(Game& g) : g_(g) {}
  void BeforeDraw(int seat) override {
    if (g_.opt.OptFlyCards) {
      Fly(g_, Place::Deck(), Place::Hand(seat), kBackCode);
    }
  }
  void AfterDraw(int seat) override {
    const GameState& gs = g_.gs;
    // Deck[40] stays on the panel while DeckNext <= 40; once it reaches 41 the turned-up card has
    // been drawn and the panel shows an empty card.
    g_.View().DrawDeckPanel(gs.DeckNext <= 40 ? gs.Deck[40] : EmptyCard, gs.Trump, gs.DeckNext);
    ShowHand(g_, seat);
    // The pause only gives a flight time to be seen, so without flying cards there is none.
    if (g_.opt.OptFlyCards) g_.View().Pause(200);
  }

 private:
  Game& g_;
};

}  // namespace

// Arranges the state's hand before drawing it, for callers that changed the hand without a core
// call.
void RedrawHand(Game& g, int seat) {
  ArrangeHand(g.gs, seat);
  g.View().DrawHand(seat, seat == 1 && g.RevealSeat1);
}

void PlayCard(Game& g, int seat, int slot) {
  GameState& gs = g.gs;
  TableView& v = g.View();
  // Card and hand size are read before PlaceCard empties the slot, lowers HandCount and rearranges
  // the hand; the flight below needs both.
  const CardCode card = gs.Hand[seat][slot];
  const int cards = gs.HandCount[seat];
  core::PlaceCard(gs, seat, slot);
  ShowHand(g, seat);

  if (g.opt.OptFlyCards) {
    // The player's card starts where it lay in the hand; the other seat's
    // hand is face down, so its card leaves from the middle.
    const Place from = seat == 2 ? Place::HandSlot(2, slot, cards) : Place::Hand(seat);
    Fly(g, from, Place::Table(seat), card);
  }
  v.DrawTableCard(seat, card);
  g.Play("WHodsDo", true);
  v.Pause(200);

  // The leader's card alone is not a trick: scoring waits for the answer.
  if (seat == gs.Leader) return;

  // Sets TrickWinner and adds both table cards' points to its TrickPoints; p is that sum, shown as
  // the winner's gain.
  const int p = core::ScoreTrick(gs);
  // EndDeal runs before the panels are drawn, so after the last trick GameScore on both panels
  // already includes the deal's points.
  if (core::HandsPlayedOut(gs)) EndDeal(g);
  const int w = gs.TrickWinner;
  const int l = Other(w);
  v.DrawScorePanel(w, {.marked = true,
                       .seriesScore = gs.GameScore[w],
                       .dealPoints = gs.TrickPoints[w],
                       .trickGain = p});
  v.DrawScorePanel(
      l, {.marked = false, .seriesScore = gs.GameScore[l], .dealPoints = gs.TrickPoints[l]});
}

void DrawFromDeck(Game& g, int seat) {
  if (!core::CanDraw(g.gs, seat)) return;
  DrawFlights flights(g);
  flights.BeforeDraw(seat);
  core::DrawCard(g.gs, seat);
  flights.AfterDraw(seat);
}

void CollectTrick(Game& g) {
  GameState& gs = g.gs;
  TableView& v = g.View();
  // The trick's "Ok" is spent: nothing is left for it until the next trick is on the table.
  v.EnableButton(GameButton::Upper, false);
  // Leader and both table cards are read before TakeTrick, which overwrites Leader with the
  // winner; the table itself is only cleared later by ClearTable.
  const int winner = gs.TrickWinner;
  const int loser = Other(winner);
  const int ledSeat = gs.Leader;  // Table[1] is this seat's card
  const CardCode ledCard = gs.Table[1];
  const CardCode answerCard = gs.Table[2];
  core::TakeTrick(gs);

  if (g.opt.OptFlyCards) {
    // Table[1] belongs to the seat that led, so the led seat decides which card is the winner's.
    const CardCode winnerCard = ledSeat == winner ? ledCard : answerCard;
    const CardCode loserCard = ledSeat == winner ? answerCard : ledCard;
    const Place target = Place::WonPile(winner);
    // The table is redrawn with only the winner's card, the loser's card flies to the winner's
    // pile first, then the table is emptied and the winner's card follows.
    v.DrawTableCards();
    v.DrawTableCard(winner, winnerCard);
    Fly(g, Place::Table(loser), target, loserCard);
    v.Pause(200);
    v.DrawTableCards();
    Fly(g, Place::Table(winner), target, winnerCard);
  } else {
    v.DrawTableCards();
  }

  DrawFlights flights(g);
  // Each draw calls the watcher, which animates the card and redraws the deck panel and hand.
  core::DrawAfterTrick(gs, &flights);
  // DeckNext past 40 means the turned-up card has been drawn as well; the flag makes the sound
  // play once per deal.
  if (!gs.DeckEmptyAnnounced && gs.DeckNext > 40) {
    g.Play("WKoloNo", true);
    gs.DeckEmptyAnnounced = true;
  }
  // Cleared only after the draws, so the table cards stay visible during the flights.
  core::ClearTable(gs);
  // The trick's gain goes with its cards.
  for (int s = 1; s <= 2; ++s) v.DrawScorePanel(s, {});
  // Checked after the hands are refilled, since a drawn card can complete the king, three and ace
  // of trumps.
  CheckBlackHand(g);
  if (gs.Turn != kTurnTrickDone) v.EnableButton(GameButton::Upper, false);
  // The swap is only offered here when seat 2 both leads and has the turn.
  if (gs.Leader == 2 && gs.Turn == 2) OfferReplaceDeuce(g);
}

// Ends the deal at once when a seat holds the Black Hand: seat 1's cards are revealed, 120 goes to
// the holder, and the result window shows 120 for that seat and 0 for the other.
void CheckBlackHand(Game& g) {
  GameState& gs = g.gs;
  const int seat = core::BlackHandSeat(gs, core::SwitchesOf(g.opt));
  // 0 means no seat holds it, or the rule is switched off.
  if (seat == 0) return;
  TableView& v = g.View();
  g.RevealSeat1 = true;
  RedrawHand(g, 1);
  v.DrawNamePlate(seat, v.Text(EngineText::BlackHand) + "!", 'b');
  g.Play("WPlMore", true);
  core::SettleBlackHand(gs, seat);
  for (int s = 1; s <= 2; ++s)
    v.DrawScorePanel(
        s, {.marked = seat == s, .seriesScore = gs.GameScore[s], .dealPoints = gs.TrickPoints[s]});
  g.Play(seat == 1 ? "WKoBadX" : "WKoGutX", false);
  v.ShowDealResult(seat, seat == 1 ? 120 : 0, seat == 2 ? 120 : 0);
  SetUpButtonsAfterDeal(g);
  BookDealResult(g);
  v.SetButtonText(GameButton::Upper, ButtonText::NextGame);
  g.match->DealBooked(g);
}

// Reads the two rule switches from the game's options and asks the core.
bool CanReplaceDeuce(const Game& g, int seat) {
  return core::CanReplaceDeuce(g.gs, core::SwitchesOf(g.opt), seat);
}

// Carries out the swap in the core's three steps, each followed by its redraw or flight; the
// buttons are disabled first, and the deck panel is emptied while the turned-up card is in flight.
void ReplaceDeuce(Game& g, int seat) {
  GameState& gs = g.gs;
  TableView& v = g.View();
  if (!CanReplaceDeuce(g, seat)) return;
  v.EnableButton(GameButton::Upper, false);
  v.EnableButton(GameButton::Lower, false);
  v.DrawDeckPanel(EmptyCard, gs.Trump, gs.DeckNext);

  // Read before TakeTurnedCard so the flight shows the card; PutDeuceUnderDeck later overwrites
  // Deck[40].
  const CardCode turned = gs.Deck[40];
  // The exchange lays the turned-up card out as a fourth card of the hand.
  if (g.opt.OptFlyCards) Fly(g, Place::Deck(), Place::HandSlot(seat, 4, 4), turned);
  core::TakeTurnedCard(gs, seat);
  ShowHand(g, seat);
  g.Play("WPlMore", true);
  v.Pause(500);

  // The two leaves from its place among the four cards.
  const CardCode deuce{'2', gs.Trump};
  // The two's place among the four cards is found before ReleaseDeuce empties its slot and
  // rearranges the hand.
  const Place deuceFrom = Place::HandSlot(seat, core::DeuceSlot(gs, seat), 4);
  core::ReleaseDeuce(gs, seat);
  ShowHand(g, seat);
  if (g.opt.OptFlyCards) Fly(g, deuceFrom, Place::Deck(), deuce);

  core::PutDeuceUnderDeck(gs);
  // Deck[40] now holds the two of trumps, so the panel shows it as the turned-up card.
  v.DrawDeckPanel(gs.Deck[40], gs.Trump, gs.DeckNext);
  g.Play("WHodsDo", true);
  v.SetButtonText(GameButton::Lower, ButtonText::ExitToMenu);
}

}  // namespace zarnet
