// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/peer_protocol.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "tests/engine/test_util.h"
#include "tests/support/play_deal.h"
#include "tests/support/recording_view.h"

namespace zarnet {
namespace {

using testing::C;
using testing::DeckBytes;

// Stands in for the socket side of OnPeerRead. It keeps each write and chat line and counts
// connects, series starts, out-of-step moves and violations.
class Outlet : public PeerOutlet {
 public:
  std::vector<std::string> written;
  std::vector<std::string> chat;
  int connected = 0, started = 0, outOfStep = 0, violations = 0;
  void Write(const std::string& bytes) override { written.push_back(bytes); }
  void ProtocolViolation(const std::string&) override { ++violations; }
  void SecondPlayerConnected() override { ++connected; }
  void GuestSeriesStarts() override { ++started; }
  void ChatLine(const std::string& text, int) override { chat.push_back(text); }
  void PeerOutOfStep() override { ++outOfStep; }
};

TEST(PeerMessages, LayoutsByteForByte) {
  // Names are padded with spaces to a fixed width, so a hello always has kHelloLength bytes.
  EXPECT_EQ(HelloMessage("Anna"), "kuv8825connect1Anna                ");
  EXPECT_EQ(HelloMessage("Anna").size(), kHelloLength);
  EXPECT_EQ(WelcomeMessage("Boris"), "connect2Boris               ");
  EXPECT_EQ(PlayMessage(C("2п")), "hhod2\xEF####");
  EXPECT_EQ(ChatMessage("hello"), "shello");

  GameState gs;
  const std::string deck =
      DeckBytes("2ч4б5к6п7чВбДкКп3чТб2б4к5п6ч7бВкДпКч3бТк2к4п5ч6б7кВпДчКб3кТп2п4ч5б6к7пВчДбКк3пТч");
  // Card i comes from byte pair 2i-2 and 2i-1, so card 1 uses bytes 0 and 1, and card 40 uses
  // bytes 78 and 79.
  for (int i = 1; i <= 40; ++i) {
    const CardInfo c = CardInfoOf({deck[2 * i - 2], deck[2 * i - 1]});
    gs.Deck[i] = c.code;
    gs.DeckOrder[i] = c.order;
    gs.DeckPoints[i] = c.points;
  }
  const std::string m = DeckMessage(gs, true, false);
  ASSERT_EQ(m.size(), kDeckLength);
  // The deck message opens with the tag 'b' and two bytes per card code from offset 1. Orders
  // follow from 81 and points from 161, and a two-byte tail starts at 241.
  EXPECT_EQ(m.substr(0, 3), "b2\xF7");
  EXPECT_EQ(m.substr(81, 6), "010203");       // orders of 2ч, 4б, 5к
  // Card 10 sits at 161 + 2 * 9 = 179, and its points are "11".
  EXPECT_EQ(m.substr(161 + 2 * 9, 2), "11");  // the ace Тб is card 10
  EXPECT_EQ(m.substr(241), "\xC8\xCB");
}

// Host side with no socket: OnPeerRead is fed bytes directly, and Outlet records its answers.
class HostSide : public ::testing::Test {
 protected:
  RecordingView view;
  Game g{&view};
  PeerLink link;
  Outlet out;
  PeerHooks hooks{g, link, out};
  void SetUp() override {
    link.Role = 1;
    g.match = &hooks.MatchOfRole(1);
    link.LinkState = 1;
    link.PlayerName = PadName("Host");
  }
};

TEST_F(HostSide, AcceptsAHelloAndWelcomesTheGuest) {
  OnPeerRead(g, link, out, HelloMessage("Guest"));
  EXPECT_EQ(out.connected, 1);
  EXPECT_EQ(link.LinkState, 2);
  EXPECT_EQ(g.SeatName[1], PadName("Guest"));
  ASSERT_EQ(out.written.size(), 1u);
  EXPECT_EQ(out.written[0], WelcomeMessage("Host"));
}

TEST_F(HostSide, IgnoresAHelloOfAnotherGame) {
  std::string hello = HelloMessage("Guest");
  // A changed byte 4 is enough to refuse the hello: no connect, no write, link state still 1.
  hello[4] = '7';  // game 87
  OnPeerRead(g, link, out, hello);
  EXPECT_EQ(out.connected, 0);
  EXPECT_EQ(link.LinkState, 1);
  EXPECT_TRUE(out.written.empty());
}

TEST_F(HostSide, AbortAndChatApplyNoMove) {
  g.gs.Turn = 1;
  OnPeerRead(g, link, out, "abort");
  EXPECT_EQ(g.gs.Turn, 1);
  // The 's' prefix makes the rest plain chat, even though it reads like a next frame, so no move
  // is applied.
  OnPeerRead(g, link, out, "shnext#####");
  ASSERT_EQ(out.chat.size(), 1u);
  EXPECT_EQ(out.chat[0], "hnext#####");
  EXPECT_EQ(g.gs.Turn, 1);
  EXPECT_EQ(view.Count("PlayEffect WToMenK"), 1);
}

TEST_F(HostSide, PlayThenNextInOneRead) {
  link.LinkState = 3;
  GameState& gs = g.gs;
  gs.DealActive = true;
  gs.Trump = testing::Suit("к");
  gs.DeckNext = 7;
  testing::SetHand(gs, 1, {"Тч", "2п", "5б"});
  testing::SetHand(gs, 2, {"4ч", "6ч", "7ч"});
  gs.Leader = gs.Turn = 1;
  OnPeerRead(g, link, out, PlayMessage(C("2п")) + std::string(kNextMessage));
  EXPECT_EQ(gs.Table[1], C("2п"));
  EXPECT_EQ(gs.HandCount[1], 2);
  EXPECT_EQ(gs.Turn, 2);
  // A card the peer does not hold here is not played.
  OnPeerRead(g, link, out, PlayMessage(C("Тп")));
  EXPECT_EQ(out.outOfStep, 1);
  EXPECT_EQ(gs.HandCount[1], 2);
}

// Junk is skipped in one pass, whatever its size, and what a read leaves
// behind is bounded: a peer that only piles up unread bytes is cut off.
TEST_F(HostSide, JunkIsSkippedAndWhatWaitsIsBounded) {
  // The guest is connected first, so the junk arrives on a live link.
  OnPeerRead(g, link, out, HelloMessage("Guest"));
  ASSERT_EQ(link.LinkState, 2);
  const std::string junk(512 * 1024, 'x');
  OnPeerRead(g, link, out, junk + "abort" + "sHi");
  EXPECT_TRUE(link.pending.empty() || link.pending == "sHi");
  EXPECT_EQ(link.pendingAt, 0u);
  EXPECT_EQ(out.violations, 0);
  // Held (as a guest is until its series starts), the bytes wait: up to a bound.
  link.held = true;
  // While held, 15 reads of 4096 bytes (61440 in all) wait without a violation. The next 32768
  // bytes bring the total to 94208 and cross the bound. The pending bytes are then dropped.
  for (int i = 0; i < 15; ++i) OnPeerRead(g, link, out, std::string(4096, 'x'));
  EXPECT_EQ(out.violations, 0);
  OnPeerRead(g, link, out, std::string(8 * 4096, 'x'));
  EXPECT_EQ(out.violations, 1);
  EXPECT_TRUE(link.pending.empty());
}

// The guest's options are opposite to the host's so the deck's rules can be seen to replace them.
TEST(GuestSide, DeckSetsTheHostsRulesAndSwapsTheHands) {
  Game host;
  host.PresetDeck =
      DeckBytes("2ч4б5к6п7чВбДкКп3чТб2б4к5п6ч7бВкДпКч3бТк2к4п5ч6б7кВпДчКб3кТп2п4ч5б6к7пВчДбКк3пТч");
  StartDeal(host, false);
  RecordingView view;
  Game guest(&view);
  PeerLink link;
  link.Role = 2;
  Outlet out;
  PeerHooks hooks(guest, link, out);
  guest.match = &hooks.MatchOfRole(2);
  guest.opt.OptBlackHand = false;
  guest.opt.OptReplaceDeuce = true;
  StartDeal(guest, false);
  const std::string m = DeckMessage(host.gs, true, false);
  // The deck arrives cut in two reads.
  OnPeerRead(guest, link, out, m.substr(0, 100));
  EXPECT_TRUE(guest.WaitingForDeck);
  OnPeerRead(guest, link, out, m.substr(100));
  EXPECT_FALSE(guest.WaitingForDeck);
  EXPECT_TRUE(guest.opt.OptBlackHand);
  EXPECT_FALSE(guest.opt.OptReplaceDeuce);
  EXPECT_EQ(guest.gs.Deck, host.gs.Deck);
  // The hands are swapped: the guest's seat 2 is the host's seat 1, and the reverse.
  EXPECT_EQ(testing::HandUtf8(guest.gs, 2), testing::HandUtf8(host.gs, 1));
  EXPECT_EQ(testing::HandUtf8(guest.gs, 1), testing::HandUtf8(host.gs, 2));
  // Three cards each have been dealt, so the next card to draw is card 7.
  EXPECT_EQ(guest.gs.DeckNext, 7);
  EXPECT_EQ(guest.gs.KonNo, 1);
}

TEST(GuestSide, RefusesADeckThatRepeatsACard) {
  Game host;
  StartDeal(host, false);
  Game guest;
  PeerLink link;
  link.Role = 2;
  Outlet out;
  PeerHooks hooks(guest, link, out);
  guest.match = &hooks.MatchOfRole(2);
  StartDeal(guest, false);
  std::string m = DeckMessage(host.gs, true, true);
  // Bytes 3 and 4 get card 1's code, so card 2 repeats card 1 and the deck is refused.
  m[3] = m[1];
  m[4] = m[2];
  OnPeerRead(guest, link, out, m);
  EXPECT_TRUE(guest.WaitingForDeck);
}

// Feeds `bytes` whole, or one byte per read.
void Feed(Game& g, PeerLink& link, PeerOutlet& out, const std::string& bytes, bool byteByByte) {
  // One OnPeerRead call with every byte, or one call per byte, to test reassembly across reads.
  if (!byteByByte) return OnPeerRead(g, link, out, bytes);
  for (char c : bytes) OnPeerRead(g, link, out, std::string(1, c));
}

TEST(PeerReceiver, HelloIsFoundBehindWhatIsIgnored) {
  // game87 differs at byte 4 and link24 at byte 6. Each case puts something to skip before a real
  // hello.
  std::string game87 = HelloMessage("Other"), link24 = HelloMessage("Other");
  game87[4] = '7';
  link24[6] = '4';
  const struct {
    const char* name;
    std::string before;
  } cases[] = {{"stray bytes", "xyz\r\n\x01"},
               {"abort", "abort"},
               {"a hello of game 87", game87},
               {"a hello with link code 24", link24},
               {"a chat line", "shi"},
               {"a welcome", WelcomeMessage("Nobody")},
               {"all of them", "zz" + game87 + "abort" + link24}};
  // The 7 cases run whole and byte by byte, 14 runs in all. Each must end in exactly one welcome
  // with nothing left pending.
  for (const auto& c : cases)
    for (bool split : {false, true}) {
      Game g;
      PeerLink link;
      link.Role = 1;
      link.LinkState = 1;
      link.PlayerName = PadName("Host");
      Outlet out;
      Feed(g, link, out, c.before + HelloMessage("Guest"), split);
      SCOPED_TRACE(std::string(c.name) + (split ? ", a byte per read" : ", one read"));
      EXPECT_EQ(out.connected, 1);
      EXPECT_EQ(link.LinkState, 2);
      EXPECT_EQ(g.SeatName[1], PadName("Guest"));
      EXPECT_EQ(out.written, std::vector<std::string>{WelcomeMessage("Host")});
      EXPECT_TRUE(link.pending.empty());
    }
}

// What a move may change, to see that an ignored one changed nothing.
auto Snapshot(const GameState& gs) {
  // Tuples of these fields compare element by element, so one == shows whether an ignored frame
  // changed any of them.
  return std::make_tuple(gs.Hand, gs.HandCount, gs.Table, gs.Turn, gs.Leader, gs.DeckNext,
                         gs.DealPhase, gs.TrickPoints, gs.Deck, gs.PlayedNext);
}

TEST(PeerReceiver, FramesTheDealDoesNotAllowChangeNothing) {
  RecordingView view;
  Game g{&view};
  g.opt.OptFlyCards = false;
  g.PresetDeck =
      DeckBytes("2ч4б5к6п7чВбДкКп3чТб2б4к5п6ч7бВкДпКч3бТк2к4п5ч6б7кВпДчКб3кТп2п4ч5б6к7пВчДбКк3пТч");
  PeerLink link;
  link.Role = 1;
  link.LinkState = 2;
  Outlet out;
  PeerHooks hooks(g, link, out);
  g.match = &hooks.MatchOfRole(1);
  // In this deal the host leads and the guest holds 2ч 4б 5к.
  StartDeal(g, false);  // deal 1: the host leads; the guest holds 2ч 4б 5к
  // A deck built for the guest's role is a frame the guest must never send.
  const std::string guestDeck = DeckMessage(g.gs, false, false);
  const std::string guestCard = PlayMessage(C("4б"));
  const struct {
    const char* name;
    std::string frame;
  } beforeBegin[] = {{"a play before the begin", guestCard}},
    hostToLead[] = {
        {"a play while the host is to lead", guestCard},
        {"a next from the side that did not lead", std::string(kNextMessage)},
        {"a collect of a trick nobody played", std::string(kCollectMessage)},
        {"a begin from the guest", std::string(kBeginMessage)},
        {"a deuce swap while the host is to lead", std::string(kChangeDeuceMessage)},
        {"a deck from the guest", guestDeck},
        {"a card the guest does not hold", PlayMessage(C("Тч"))},
    };
  // An ignored frame changes no snapshot field, raises ignored and outOfStep by exactly one each,
  // and leaves nothing pending.
  auto expectIgnored = [&](const char* name, const std::string& frame) {
    SCOPED_TRACE(name);
    const auto before = Snapshot(g.gs);
    const int ignored = link.ignored, outOfStep = out.outOfStep;
    OnPeerRead(g, link, out, frame);
    EXPECT_EQ(Snapshot(g.gs), before);
    EXPECT_EQ(link.ignored, ignored + 1);
    EXPECT_EQ(out.outOfStep, outOfStep + 1);
    EXPECT_TRUE(link.pending.empty());
  };
  for (const auto& c : beforeBegin) expectIgnored(c.name, c.frame);
  // The host's upper button begins the deal. Turn 2 is the local player's, so the host leads.
  UpperButtonClick(g);
  ASSERT_EQ(g.gs.Turn, 2);
  for (const auto& c : hostToLead) expectIgnored(c.name, c.frame);
  // The host leads; the guest answers once, and only once.
  ASSERT_TRUE(PlayerPlayCard(g, 1));
  expectIgnored("a next from the answering side", std::string(kNextMessage));
  // The guest's first answer is taken and the trick is done. A second answer and a collect from
  // the side that did not lead are both ignored.
  OnPeerRead(g, link, out, guestCard);
  ASSERT_EQ(g.gs.Turn, kTurnTrickDone);
  expectIgnored("a second answer", PlayMessage(C("5к")));
  expectIgnored("a collect by the side that did not lead", std::string(kCollectMessage));
  // Frames out of turn count as ignored, never as violations.
  EXPECT_EQ(out.violations, 0);
}

TEST(GuestSide, ADeckThatIsNotTheGamesIsAViolation) {
  Game host;
  StartDeal(host, false);
  const std::string good = DeckMessage(host.gs, false, false);
  // Finds the first card worth no points. For example blank = 3 gives at = 4, so that card's order
  // is at 85 and its points at 165.
  const int blank = [&] {
    for (int i = 1; i <= 40; ++i)
      if (host.gs.DeckPoints[i] == 0) return i;
    return 0;
  }();
  ASSERT_NE(blank, 0);
  const size_t at = static_cast<size_t>(2 * (blank - 1));
  // The first card again in the second place, with its own values.
  const std::string twice = good.substr(1, 2) + good.substr(81, 2) + good.substr(161, 2);
  const struct {
    const char* name;
    std::vector<std::pair<size_t, std::string>> edits;
  } cases[] = {{"eleven points for a card worth none", {{161 + at, "11"}}},
               {"the order of another rank", {{81 + at, "10"}}},
               {"a card named twice",
                {{3, twice.substr(0, 2)}, {83, twice.substr(2, 2)}, {163, twice.substr(4, 2)}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game guest;
    PeerLink link;
    link.Role = 2;
    link.LinkState = 2;
    Outlet out;
    PeerHooks hooks(guest, link, out);
    guest.match = &hooks.MatchOfRole(2);
    StartDeal(guest, false);
    std::string bad = good;
    for (const auto& [where, bytes] : c.edits) bad.replace(where, 2, bytes);
    // Each bad deck, followed by a begin, must give exactly one violation. The deck is not taken
    // and nothing is left pending.
    OnPeerRead(guest, link, out, bad + std::string(kBeginMessage));
    EXPECT_EQ(out.violations, 1);
    EXPECT_TRUE(guest.WaitingForDeck);
    EXPECT_TRUE(link.pending.empty());
  }
}

// Host (side 0) and guest (side 1) wired back to back: what one writes waits
// in the other's queue.
struct WiredPair {
  struct Pipe : PeerOutlet {
    std::deque<std::string>* queue = nullptr;
    void Write(const std::string& bytes) override { queue->push_back(bytes); }
  };
  Game side[2];
  PeerLink link[2];
  Pipe pipe[2];
  std::deque<std::string> toSide[2];
  std::unique_ptr<PeerHooks> hooks[2];
  explicit WiredPair(uint64_t seed) {
    for (int i = 0; i < 2; ++i) {
      side[i].opt.OptFlyCards = false;
      // The two sides get different seeds, seed and seed + 1, so they do not make the same random
      // choices.
      side[i].rng.Seed(seed + i);
      link[i].Role = static_cast<uint8_t>(i + 1);
      link[i].LinkState = 2;
      pipe[i].queue = &toSide[1 - i];
      // The hooks are built only after side, link and pipe exist, since they hold all three.
      hooks[i] = std::make_unique<PeerHooks>(side[i], link[i], pipe[i]);
      side[i].match = &hooks[i]->MatchOfRole(link[i].Role);
    }
  }
};

// Two copies wired back to back play whole deals through the messages alone,
// each driven by its own table's buttons and clicks.
TEST(PeerGame, BothSidesAgreeOnEveryTrick) {
  WiredPair pair(100);
  Game(&side)[2] = pair.side;
  PeerLink(&link)[2] = pair.link;
  WiredPair::Pipe(&pipe)[2] = pair.pipe;
  std::deque<std::string>(&toSide)[2] = pair.toSide;
  // The guest's deuce rule is turned off. It must read true once the host's deck arrives.
  side[1].opt.OptReplaceDeuce = false;  // the host's rules must win
  // Drains side 0's queue first, then side 1's. Replies written to side 1 during the first pass
  // are handled in the same call, but anything written back to side 0 waits for the next call.
  auto deliver = [&] {
    for (int i = 0; i < 2; ++i)
      while (!toSide[i].empty()) {
        const std::string m = toSide[i].front();
        toSide[i].pop_front();
        OnPeerRead(side[i], link[i], pipe[i], m);
      }
  };
  StartDeal(side[1], false);  // the guest's series begins and waits
  StartDeal(side[0], false);  // the host's first deal sends the deck
  int tricksCollected = 0, deuceSwaps = 0;
  for (int deal = 1; deal <= 6; ++deal) {
    deliver();
    ASSERT_EQ(side[0].gs.KonNo, side[1].gs.KonNo);
    // The host's local seat is 2, so the host leads the odd deals, 1, 3 and 5, and the guest the
    // even ones.
    EXPECT_EQ(side[0].gs.Leader == 2, side[0].gs.KonNo % 2 == 1);
    EXPECT_TRUE(side[1].opt.OptReplaceDeuce);
    UpperButtonClick(side[0]);  // the host begins
    deliver();
    ASSERT_TRUE(testing::PlayDealOut(side[0], side[1], deliver, [&](Game& g) {
      if (LowerButtonReplacesDeuce(g)) ++deuceSwaps;
    }));
    ASSERT_TRUE(side[0].gs.DealOver);
    ASSERT_TRUE(side[1].gs.DealOver);
    EXPECT_EQ(side[0].gs.GameScore[1], side[1].gs.GameScore[2]);
    EXPECT_EQ(side[0].gs.GameScore[2], side[1].gs.GameScore[1]);
    EXPECT_EQ(side[0].gs.Played, side[1].gs.Played);
    // PlayedNext - 1 cards were played, two per trick. For example, 40 cards give 20 tricks.
    tricksCollected += (side[0].gs.PlayedNext - 1) / 2;
    UpperButtonClick(side[0]);  // the host deals the next one
  }
  // More than 60 tricks over 6 deals, and at least one deuce swap, show that whole deals were
  // played.
  EXPECT_GT(tricksCollected, 60);
  EXPECT_GT(deuceSwaps, 0);
}

}  // namespace
}  // namespace zarnet

namespace zarnet {
namespace {

// What the local player of a side does next by the computer's rules, through
// the table's own clicks; false when it is the peer's move.
bool LocalStep(Game& g) {
  // Returns false when the deal is over or the peer is to move. After a finished trick, the side
  // that led collects.
  GameState& gs = g.gs;
  if (gs.DealOver) return false;
  if (gs.Turn == kTurnTrickDone && gs.Leader == 2) {
    UpperButtonClick(g);  // the side that led collects
    return true;
  }
  if (gs.Turn != 2) return false;
  const bool leads = gs.Leader == 2;
  // A leading player tries the deuce swap before choosing a card, the same order the table's
  // buttons allow.
  if (leads) LowerButtonReplacesDeuce(g);
  const int slot =
      leads ? ChooseLead(gs.Hand[2].data(), gs.HandOrder[2].data(), gs.Trump, gs.Played.data())
            : ChooseAnswer(gs.Hand[2].data(), gs.HandOrder[2].data(), gs.HandPoints[2].data(),
                           gs.Trump, gs.Table[1], gs.TableOrder[1], gs.TablePoints[1]);
  // The result is whether PlayerPlayCard accepted the chosen slot.
  return PlayerPlayCard(g, slot);
}

// The same pair over a hostile wire: before every message comes something to
// ignore, behind every deck and move its duplicate (out of turn by then), and
// every other message arrives a byte per read. The deals must still agree.
TEST(PeerGame, NoiseDuplicatesAndSplitReadsChangeNoDeal) {
  WiredPair pair(300);
  // std::tie binds references to the pair's arrays, so the bindings act on the pair itself.
  auto [side, link, wire, toSide] = std::tie(pair.side, pair.link, pair.pipe, pair.toSide);
  std::string lastDeck;
  int sent = 0;
  auto deliver = [&] {
    for (int i = 0; i < 2; ++i)
      while (!toSide[i].empty()) {
        const std::string m = toSide[i].front();
        toSide[i].pop_front();
        // The newest deck is kept so it can later be replayed to the host as noise the host must
        // ignore.
        if (m[0] == 'b') lastDeck = m;
        // The prefix cycles with sent: abort, a chat line, stray bytes, then either an old deck
        // (for the host) or a bogus play (for the guest).
        const std::string noise[] = {"abort", "sgl", "\x01zz\r\n",
                                     i == 0 ? lastDeck : "hbogus####"};
        std::string bytes = noise[sent % 4] + m;
        // Decks and plays are sent twice. By the second copy the frame is out of turn and must be
        // ignored.
        if (m[0] == 'b' || m[0] == 'h') bytes += m;
        // sent rises once per message, so every other message is fed one byte per read.
        Feed(side[i], link[i], wire[i], bytes, ++sent % 2 == 0);
      }
  };
  StartDeal(side[1], false);
  StartDeal(side[0], false);
  for (int deal = 1; deal <= 4; ++deal) {
    deliver();
    UpperButtonClick(side[0]);
    deliver();
    // At most 200 rounds, so a stuck deal fails the assertions below instead of looping forever.
    for (int guard = 0; !side[0].gs.DealOver && guard < 200; ++guard) {
      for (int i = 0; i < 2; ++i) {
        if (LocalStep(side[i])) deliver();
      }
    }
    ASSERT_TRUE(side[0].gs.DealOver);
    ASSERT_TRUE(side[1].gs.DealOver);
    EXPECT_EQ(side[0].gs.GameScore[1], side[1].gs.GameScore[2]);
    EXPECT_EQ(side[0].gs.GameScore[2], side[1].gs.GameScore[1]);
    EXPECT_EQ(side[0].gs.Played, side[1].gs.Played);
    UpperButtonClick(side[0]);
  }
  // More than 50 ignored frames per side show that the noise and the duplicates reached the
  // receivers.
  EXPECT_GT(link[0].ignored, 50);
  EXPECT_GT(link[1].ignored, 50);
}

}  // namespace
}  // namespace zarnet
