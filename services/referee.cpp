// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/referee.h"

#include "engine/engine.h"

namespace zarnet::services {

// Starting with DealSettled set makes ToMove answer seat 1 and makes Move refuse every frame until
// BeginDeal lays a deck.
Referee::Referee() {
  gs_.DealSettled = true;  // no deal yet
}

bool Referee::BeginDeal(std::string_view codes, bool firstOfMatch) {
  GameState& gs = gs_;
  // When the deck is rejected, DealSettled is set again, so every move is refused until a later
  // BeginDeal succeeds.
  if (LayDeck(gs, DeckFromCodes(codes), 1) != DeckFault::None) {
    gs.DealSettled = true;
    return false;
  }
  if (firstOfMatch) {
    deals_ = 0;
    gs.GameScore = {};
  }
  ++deals_;
  // The players' engines sort their hands at once; a Black Hand is read from the sorted slots.
  ArrangeHand(gs, 1);
  ArrangeHand(gs, 2);
  // deals_ restarts at 0 for a match, so deals 1, 3, 5 are led by seat 1 and deals 2, 4 by seat 2.
  dealLeader_ = deals_ % 2 == 1 ? 1 : 2;
  gs.Turn = gs.Leader = uint8_t(dealLeader_);
  ResetDeal(gs);
  awaitingNext_ = false;
  return true;
}

int Referee::ToMove() const {
  const GameState& gs = gs_;
  if (gs.DealSettled) return 1;
  if (gs.DealPhase != 2) return dealLeader_;
  // Both after the leader's card (it still owes "hnext") and once both cards lie (it owes
  // "hslit"), the frame awaited is the leader's.
  if (awaitingNext_ || gs.Turn == kTurnTrickDone) return gs.Leader;
  return gs.Turn;
}

Referee::Verdict Referee::Refuse(std::string why) {
  why_ = std::move(why);
  return Verdict::Illegal;
}

Referee::Verdict Referee::Move(int seat, std::string_view f) {
  GameState& gs = gs_;
  if (gs.DealSettled) return Refuse("a move while no deal runs");
  if (f.starts_with("hsitkon2")) {
    if (gs.DealPhase != 1 || seat != dealLeader_)
      return Refuse("the deal begun by the wrong seat or twice");
    gs.DealPhase = 2;
    core::CheckBlackHand(gs, kRules);
    return Verdict::Relay;
  }
  if (f.starts_with("hchan2")) {
    if (gs.Turn != seat || awaitingNext_ || !core::ReplaceDeuce(gs, kRules, seat))
      return Refuse("no deuce to replace now");
    return Verdict::Relay;
  }
  if (f.starts_with("hhod")) {
    if (f.size() < 6) return Refuse("a card frame without a card");
    if (gs.DealPhase != 2 || gs.Turn != seat || awaitingNext_) return Refuse("a card out of turn");
    const CardCode card{f[4], f[5]};
    const int slot = core::SlotOf(gs, seat, card);
    if (slot == 0) return Refuse("a card the mover does not hold");
    const bool leads = seat == gs.Leader;
    core::PlayCard(gs, seat, slot);
    // A lead passes the turn to the other seat but holds it behind "hnext"; the reply sets
    // kTurnTrickDone, so only the leader's "hslit" can follow.
    if (leads) {
      gs.Turn = uint8_t(3 - seat);
      awaitingNext_ = true;
    } else {
      gs.Turn = kTurnTrickDone;
    }
    return Verdict::Relay;
  }
  if (f.starts_with("hnext")) {
    if (!awaitingNext_ || seat != gs.Leader) return Refuse("\"hnext\" without a lead");
    awaitingNext_ = false;
    return Verdict::Relay;
  }
  if (f.starts_with("hslit")) {
    if (gs.Turn != kTurnTrickDone || seat != gs.Leader)
      return Refuse("a trick collected before it is complete");
    core::CollectTrick(gs, kRules);
    return Verdict::Relay;
  }
  // An unknown frame is dropped rather than forfeited, though why_ still records it.
  why_ = "an unknown move";
  return Verdict::Ignore;
}

}  // namespace zarnet::services
