// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/table_link.h"

#include "base/number_text.h"
#include "engine/engine.h"
#include "net/peer_protocol.h"

namespace zarnet {
namespace {

// Puts the link in state 10 first, so later 'a' and 'T' frames and a disconnect are ignored and
// the match ends only once. It then stops and blanks both clocks, closes the socket and leaves
// only the lower button enabled.
void EndMatch(Game& g, TableLink& link, TableOutlet& out, MatchEnd why) {
  link.TableLinkState = 10;
  g.gs.DealSettled = true;
  link.TimerRunning = false;
  g.View().DrawTurnTimer(1, -1);
  g.View().DrawTurnTimer(2, -1);
  out.MatchEnded(why);
  out.CloseSocket();
  g.View().EnableButton(GameButton::Upper, false);
  g.View().EnableButton(GameButton::Lower, true);
  g.gs.Turn = kTurnMatchAborted;
}

// The deal the server sent: the player in table seat 1 holds Deck[1..3].
bool TakeDeck(Game& g, TableLink& link, TableOutlet& out, std::string_view m) {
  // The local player is always local seat 2. So when we hold table seat 1, the server's Deck[1..3]
  // goes to local seat 2. A short block, a non-digit value or a LayDeck fault drops the deck
  // before any game state changes.
  std::vector<CardInfo> cards;
  if (!ReadDeckBlocks(m.substr(1, 240), &cards) ||
      LayDeck(g.gs, cards, link.PlaySeat == 1 ? 2 : 1) != DeckFault::None)
    return false;
  // OnTableWritable zeroes KonNo when the connect frame goes out, so the first deck after
  // connecting counts as the first deal. It is read before StartDeal runs.
  const bool firstDeal = g.gs.KonNo == 0;
  if (link.match) g.match = link.match;
  g.opt.OptBlackHand = g.opt.OptReplaceDeuce = true;
  g.opt.PlayerSlot = kSlotOnline;
  g.TablePlace = link.PlaySeat;
  if (firstDeal) out.CloseLobby();
  StartDeal(g, !firstDeal);
  // The clock starts for whoever moves first: a Turn of 1 runs the opponent's clock and a Turn of
  // 2 runs our own, the same values TimerSeat uses.
  link.TimerSeat = g.gs.Turn;
  link.MoveCountdown = kMoveSeconds;
  link.TimerRunning = true;
  out.DealStarted();
  return true;
}

// Applies a move frame the server relays from the opponent, who is always local seat 1. Only a
// play of a card that seat 1 does not hold here is dropped.
void ApplyMove(Game& g, TableLink& link, TableOutlet& out, std::string_view f) {
  GameState& gs = g.gs;
  TableView& v = g.View();
  v.DrawNamePlate(1, g.SeatName[1], 'y');
  v.DrawNamePlate(2, g.SeatName[2], 'y');
  if (f.substr(0, 4) == "hhod") {
    gs.DealPhase = 2;
    v.SetButtonText(GameButton::Upper, ButtonText::Ok);
    const int slot = core::SlotOf(gs, 1, CardCode{f[4], f[5]});
    if (slot == 0) return;  // not in the opponent's hand here: out of step
    gs.PeerSlot = static_cast<uint8_t>(slot);
    PlayCard(g, 1, slot);
    // We led, so the opponent's card completes the trick. Collecting it is our move, and our clock
    // runs while the deal goes on.
    if (gs.Leader == 2) {
      gs.Turn = kTurnTrickDone;
      if (!gs.DealOver) {
        v.EnableButton(GameButton::Upper, true);
        StartMyClock(g, link);
      }
    }
  } else if (f.substr(0, 5) == "hnext") {
    gs.Turn = 2;
    v.DrawNamePlate(1, out.ThatsAll(), 'b');
    StartMyClock(g, link);
  } else if (f.substr(0, 5) == "hslit") {
    CollectTrick(g);
    // If we won the trick, we lead the next one, so our clock restarts.
    if (gs.Turn == 2) StartMyClock(g, link);
  } else if (f.substr(0, 6) == "hchan2") {
    ReplaceDeuce(g, 1);
  } else if (f.substr(0, 8) == "hsitkon2") {
    gs.DealPhase = 2;
    CheckBlackHand(g);
    if (!gs.DealOver && gs.Turn == 2) StartMyClock(g, link);
  }
}

}  // namespace

// Example: TableFrame("hnext", 2) gives "hnext", then 14 '#', then "2", which is 20 characters. A
// payload longer than 19 characters is cut.
std::string TableFrame(std::string_view payload, int playSeat) {
  std::string f(payload.substr(0, kTableFrameLength - 1));
  f.resize(kTableFrameLength - 1, '#');
  f += static_cast<char>('0' + playSeat);
  return f;
}

// Each seat gets its own difference. With scores 7 and 3, the two fields hold 4 and -4,
// right-aligned in five characters each.
std::string OutcomeFrame(int scoreSeat1, int scoreSeat2, int playSeat) {
  return TableFrame(
      "o" + RightAligned(scoreSeat1 - scoreSeat2, 5) + RightAligned(scoreSeat2 - scoreSeat1, 5),
      playSeat);
}

// 1 + 240 bytes, which is kTableDeckLength.
std::string TableDeckFrame(const GameState& gs) {
  return "b" + DeckBlocks(gs);
}

void StartMyClock(Game& g, TableLink& link) {
  g.View().DrawTurnTimer(1, -1);
  link.TimerSeat = 2;
  link.MoveCountdown = kMoveSeconds;
}

void StartOpponentClock(Game& g, TableLink& link) {
  g.View().DrawTurnTimer(2, -1);
  link.TimerSeat = 1;
  link.MoveCountdown = kMoveSeconds;
}

// Only state 1 sends, and the state then moves to 2, so the frame goes out once. With PlaySeat 2
// it is "connect2", 11 '#' and "2".
void OnTableWritable(Game& g, TableLink& link, TableOutlet& out) {
  if (link.TableLinkState != 1) return;
  out.Write(TableFrame("connect" + std::string(1, static_cast<char>('0' + link.PlaySeat)),
                       link.PlaySeat));
  link.TableLinkState = 2;
  g.gs.KonNo = 0;  // the next deck is the match's first deal
}

// A frame that starts with 'b' is 241 bytes, and any other frame is 20. Frames with an unknown
// first letter are consumed and dropped.
void OnTableRead(Game& g, TableLink& link, TableOutlet& out, std::string_view bytes) {
  std::string& buf = link.pending;
  buf.append(bytes);
  // Frames are taken by moving a cursor and the front is cut off once at the
  // end, so a read costs what it brings; what stays is one short frame.
  size_t at = 0;
  while (at < buf.size()) {
    const std::string_view b = std::string_view(buf).substr(at);
    if (b[0] == 'b') {
      // Keep a deck that is still short. A frame can follow it in the same
      // read when the leader begins at once: it belongs to the new deal.
      if (b.size() < kTableDeckLength) break;
      const std::string deck(b.substr(0, kTableDeckLength));
      at += kTableDeckLength;
      TakeDeck(g, link, out, deck);
      continue;
    }
    if (b.size() < kTableFrameLength) break;
    const std::string f(b.substr(0, kTableFrameLength));
    at += kTableFrameLength;
    if (f[0] == 's') {
      g.Play("WToMenK", false);
      // Chat text ends at the first '#' of the padding. With no '#', it is characters 1 to 18.
      // Character 19 is the sender's seat digit.
      const size_t fill = f.find('#');
      const std::string text =
          f.substr(1, fill == std::string::npos ? kTableFrameLength - 2 : fill - 1);
      out.ChatLine(text, f[19] - '0');
    } else if (f[0] == 'h') {
      ApplyMove(g, link, out, f);
    } else if (f[0] == 'a' && link.TableLinkState != 10) {
      g.Play("WWrongs", false);
      EndMatch(g, link, out, MatchEnd::OpponentLeft);
    } else if (f[0] == 'T' && link.TableLinkState != 10) {
      g.Play("WKoGutX", false);
      EndMatch(g, link, out, MatchEnd::OpponentTimeUp);
    }
  }
  buf.erase(0, std::min(at, buf.size()));
}

// Only our own clock (seat 2) ticks aloud and can time out. The opponent's timeout arrives as
// their 'T' frame. Starting from 26 seconds, the 26th tick reaches 0, sends "TOut" and ends the
// match.
void TableTimerTick(Game& g, TableLink& link, TableOutlet& out) {
  if (g.match != link.match || !link.TimerRunning) return;
  if (link.MoveCountdown > 0) --link.MoveCountdown;
  g.View().DrawTurnTimer(link.TimerSeat, link.MoveCountdown);
  if (link.TimerSeat != 2) return;
  g.Play(link.MoveCountdown > 7 ? "STimerA" : "STimerB", false);
  if (link.MoveCountdown < 1) {
    out.Write(TableFrame("TOut", link.PlaySeat));
    g.Play("WWrongs", false);
    EndMatch(g, link, out, MatchEnd::OwnTimeUp);
  }
}

// In the menu, or once the match is over, a closed socket is expected and ends nothing.
void OnTableDisconnect(Game& g, TableLink& link, TableOutlet& out, bool inMenu) {
  if (inMenu || link.TableLinkState == 10) return;
  EndMatch(g, link, out, MatchEnd::LostConnection);
}

// Bare commands: TableFrame pads them to 19 characters and adds the seat digit. "bnext" asks the
// server for the next deck.
std::string TablePayload(PeerEvent event, CardCode card) {
  switch (event) {
    case PeerEvent::Play:
      return "hhod" + card.Bytes();
    case PeerEvent::Next:
      return "hnext";
    case PeerEvent::Collect:
      return "hslit";
    case PeerEvent::ChangeDeuce:
      return "hchan2";
    case PeerEvent::Begin:
      return "hsitkon2";
    case PeerEvent::NextDeal:
      return "bnext";
  }
  return {};
}

void TableHooks::TellPeer(PeerEvent event, CardCode card) {
  // Seat 1 wins the trick being collected: the opponent leads next.
  const bool opponentLeadsNext = event == PeerEvent::Collect && g_.gs.TrickWinner == 1;
  out_.Write(TableFrame(TablePayload(event, card), link_.PlaySeat));
  if (event == PeerEvent::Next || opponentLeadsNext) StartOpponentClock(g_, link_);
  // One request for the next deal: the button waits for the server's deck.
  if (event == PeerEvent::NextDeal) g_.View().EnableButton(GameButton::Upper, false);
}

void TableHooks::OnlineDealEnded() {
  AfterTableDeal(g_, link_, out_);
}

// Ends the match after its second deal, but unlike EndMatch it keeps the socket open. Only table
// seat 1 reports the outcome, and its own score is local GameScore[2]. Otherwise table seat 1,
// which asks for the next deal, runs its own clock, and seat 2 watches the opponent's.
void AfterTableDeal(Game& g, TableLink& link, TableOutlet& out) {
  GameState& gs = g.gs;
  if (gs.KonNo - gs.KonAtStart >= 2) {
    link.TableLinkState = 10;
    link.TimerRunning = false;
    g.View().DrawTurnTimer(1, -1);
    g.View().DrawTurnTimer(2, -1);
    // Table seat 1's match score is its own GameScore[2].
    if (link.PlaySeat == 1) out.Write(OutcomeFrame(gs.GameScore[2], gs.GameScore[1], 1));
  } else if (link.PlaySeat == 1) {
    StartMyClock(g, link);
  } else {
    StartOpponentClock(g, link);
  }
}

}  // namespace zarnet
