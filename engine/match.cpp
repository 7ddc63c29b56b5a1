// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/match.h"

#include "engine/engine.h"

namespace zarnet {
namespace {

bool OddDeal(const Game& g) {
  return g.gs.KonNo % 2 != 0;
}

}  // namespace

void Match::NextDeal(Game& g) {
  g.View().RunMoveDriver(false);
  StartDeal(g, true);
}

// --- Against the computer ---

LocalMatch& LocalMatch::Plain() {
  static LocalMatch plain(false);
  return plain;
}

LocalMatch& LocalMatch::ForSlot(uint8_t slot) {
  static LocalMatch account(true);
  return slot == kSlotAccount ? account : Plain();
}

void LocalMatch::CountDeal(Game& g, bool) {
  ++g.gs.KonNo;
}

// An odd deal number lets the player lead.
uint8_t LocalMatch::FirstLeader(const Game& g) const {
  return static_cast<uint8_t>(g.gs.KonNo % 2 + 1);
}

DealOverButtons LocalMatch::ButtonsAfterDeal(const Game& g) const {
  // A rated account's deals come in pairs; a game ends after every 50th deal.
  if (account_) return {OddDeal(g), !OddDeal(g)};
  return {g.gs.KonNo % 50 != 0, true};
}

// --- A net game ---

void PeerMatch::Tell(Game&, PeerEvent event, CardCode card) {
  line_.TellPeer(event, card);
}

void PeerHostMatch::CountDeal(Game& g, bool) {
  ++g.gs.KonNo;
}

uint8_t PeerHostMatch::FirstLeader(const Game& g) const {
  return static_cast<uint8_t>(g.gs.KonNo % 2 + 1);
}

void PeerHostMatch::DeckLaid(Game&) {
  line_.SendDeckToPeer();
}

DealOverButtons PeerHostMatch::ButtonsAfterDeal(const Game& g) const {
  return {OddDeal(g), !OddDeal(g)};
}

// The guest counts the call that starts its series and each deck that
// arrives after a finished deal.
void PeerGuestMatch::CountDeal(Game& g, bool continueSeries) {
  if (!continueSeries || g.gs.Turn == kTurnTrickDone) ++g.gs.KonNo;
}

// The host's leader, in the guest's seat numbers.
uint8_t PeerGuestMatch::FirstLeader(const Game& g) const {
  return g.gs.KonNo % 2 == 0 ? 2 : 1;
}

void PeerGuestMatch::Tell(Game& g, PeerEvent event, CardCode card) {
  if (event != PeerEvent::Begin) PeerMatch::Tell(g, event, card);
}

DealOverButtons PeerGuestMatch::ButtonsAfterDeal(const Game& g) const {
  return {false, !OddDeal(g)};
}

// --- An online table ---

void TableMatch::CountDeal(Game& g, bool) {
  ++g.gs.KonNo;
  ++g.OnlineKon;
}

// The player in table place 1 leads the odd deals of the match.
uint8_t TableMatch::FirstLeader(const Game& g) const {
  const bool odd = g.OnlineKon % 2 == 1;
  return (g.TablePlace == 1) == odd ? 2 : 1;
}

// Only the deal's leader starts it.
bool TableMatch::MayBegin(const GameState& gs) const {
  return gs.Turn == 2;
}

void TableMatch::Tell(Game&, PeerEvent event, CardCode card) {
  line_.TellPeer(event, card);
}

void TableMatch::NextDeal(Game& g) {
  Tell(g, PeerEvent::NextDeal, EmptyCard);
}

DealOverButtons TableMatch::ButtonsAfterDeal(const Game& g) const {
  const bool matchRunning = g.gs.KonNo - g.gs.KonAtStart < 2;
  return {matchRunning && g.TablePlace == 1, !matchRunning};
}

void TableMatch::DealBooked(Game&) {
  line_.OnlineDealEnded();
}

void TableMatch::SeriesClosed(Game& g) {
  g.match = &LocalMatch::Plain();
  line_.MatchLeft();
}

}  // namespace zarnet
