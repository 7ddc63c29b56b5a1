// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/table_link.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <set>

#include "engine/engine.h"
#include "tests/engine/test_util.h"
#include "tests/support/play_deal.h"
#include "tests/support/recording_view.h"

namespace zarnet {
namespace {

// Each frame is 20 bytes: the payload, then '#' padding, then the seat digit last. An over-long
// payload still gives a frame of exactly kTableFrameLength.
TEST(TableFrames, PaddedToTwentyWithTheSeat) {
  EXPECT_EQ(TableFrame("hnext", 2), "hnext##############2");
  // Worked example: 130 - 110 = 20. The frame carries 20 and -20, each right-aligned in five
  // characters after the 'o', then the padding and seat 1.
  EXPECT_EQ(OutcomeFrame(130, 110, 1), "o   20  -20########1");
  EXPECT_EQ(TableFrame("hhod\xC2\xEF", 1), "hhod\xC2\xEF#############1");
  EXPECT_EQ(TableFrame("s" + std::string(30, 'x'), 1).size(), kTableFrameLength);
}

// A TableOutlet that records everything the link hands outward, so the tests can check it. Written
// frames go to the deque the owning Player points it at.
struct Outlet : TableOutlet {
  std::deque<std::string>* toServer = nullptr;
  std::vector<std::pair<std::string, int>> chat;
  std::vector<MatchEnd> ends;
  int lobbyClosed = 0, socketClosed = 0;
  void Write(const std::string& bytes) override { toServer->push_back(bytes); }
  void ChatLine(const std::string& text, int seat) override { chat.push_back({text, seat}); }
  void MatchEnded(MatchEnd why) override { ends.push_back(why); }
  void CloseLobby() override { ++lobbyClosed; }
  void CloseSocket() override { ++socketClosed; }
};

// One seat's side of a table: a game drawing into a recording view, its link, the outlet and the
// hooks that join them. Members are declared so that game, link and out exist before the hooks are
// built from them.
struct Player {
  RecordingView view;
  Game game{&view};
  TableLink link;
  Outlet out;
  std::deque<std::string> sent;
  std::unique_ptr<TableHooks> hooks;
  explicit Player(int seat) {
    link.PlaySeat = static_cast<uint8_t>(seat);
    // State 1 is the link before its connect frame; the first writable event moves it to 2.
    link.TableLinkState = 1;
    out.toServer = &sent;
    game.opt.OptFlyCards = false;
    hooks = std::make_unique<TableHooks>(game, link, out);
  }
};

TEST(TableLink, ChatAndAbortFrames) {
  Player p(1);
  // The first writable event sends the connect frame for this seat.
  OnTableWritable(p.game, p.link, p.out);
  ASSERT_EQ(p.sent.size(), 1u);
  EXPECT_EQ(p.sent[0], "connect1###########1");
  EXPECT_EQ(p.link.TableLinkState, 2);
  // An 's' frame is chat: the payload after the 's' reaches the outlet with the sender's seat.
  OnTableRead(p.game, p.link, p.out, TableFrame("shi", 2));
  ASSERT_EQ(p.out.chat.size(), 1u);
  EXPECT_EQ(p.out.chat[0], (std::pair<std::string, int>{"hi", 2}));
  // An 'a' frame from the other seat ends the match as OpponentLeft and marks the turn aborted.
  OnTableRead(p.game, p.link, p.out, TableFrame("a", 2));
  ASSERT_EQ(p.out.ends.size(), 1u);
  EXPECT_EQ(p.out.ends[0], MatchEnd::OpponentLeft);
  EXPECT_EQ(p.game.gs.Turn, kTurnMatchAborted);
  OnTableRead(p.game, p.link, p.out, TableFrame("a", 2));  // the match is over already
  EXPECT_EQ(p.out.ends.size(), 1u);
}

// Frames that pile up while the engine pauses arrive in one read.
TEST(TableLink, AMoveAndTheNextDeckInOneRead) {
  Player p(2);
  OnTableWritable(p.game, p.link, p.out);
  Game dealer;
  dealer.rng.Seed(5);
  ShuffleDeck(dealer);
  OnTableRead(p.game, p.link, p.out, TableDeckFrame(dealer.gs));
  ASSERT_EQ(p.game.gs.Turn, 1);  // table seat 1 leads the first deal
  // From this seat's side, the "hsitkon2" frame from seat 1 moves the deal into play (see the next
  // test: phase 2, deal 1).
  OnTableRead(p.game, p.link, p.out, TableFrame("hsitkon2", 1));
  // Hand[1] is the other seat in the local view, so this is a card table seat 1 really holds.
  const CardCode led = p.game.gs.Hand[1][1];
  ShuffleDeck(dealer);
  const std::string next = TableDeckFrame(dealer.gs);
  p.view.calls.clear();
  // The 20-byte move frame and the whole next deck frame are joined into a single read.
  OnTableRead(p.game, p.link, p.out, TableFrame("hhod" + led.Bytes(), 1) + next);
  // The move first, on the deal it belongs to, then the next deal's table.
  const auto at = [&](const std::string& call) {
    return std::find(p.view.calls.begin(), p.view.calls.end(), call) - p.view.calls.begin();
  };
  EXPECT_LT(at("PlayEffect WHodsDo wait"), at("LayoutTableScreen"));
  // Holds only if the layout call was actually made.
  EXPECT_LT(at("LayoutTableScreen"), std::ssize(p.view.calls));
  EXPECT_EQ(p.game.OnlineKon, 2);
  // Table seat 2 holds the deck's cards 4 to 6.
  std::set<std::string> own, dealt;
  for (int k = 1; k <= 3; ++k) {
    own.insert(p.game.gs.Hand[2][k].Bytes());
    dealt.insert(dealer.gs.Deck[3 + k].Bytes());
  }
  EXPECT_EQ(own, dealt);
}

// The server deals sound decks; one that is not is dropped, and the next
// sound one starts the match.
TEST(TableLink, ADeckThatIsNotTheGamesStartsNoDeal) {
  Player p(1);
  OnTableWritable(p.game, p.link, p.out);
  Game dealer;
  dealer.rng.Seed(3);
  ShuffleDeck(dealer);
  const std::string good = TableDeckFrame(dealer.gs);
  std::string twice = good;
  // Cards take two bytes each from offset 1. The same copy is made at offsets 81 and 161, 80 bytes
  // apart, so every section repeats the first card.
  twice.replace(3, 2, good.substr(1, 2));  // the first card again in the second place
  twice.replace(83, 2, good.substr(81, 2));
  twice.replace(163, 2, good.substr(161, 2));
  std::string wrongPoints = good;
  // Gives the first card a points value it does not have: "10" when it is worth 11, otherwise
  // "11".
  wrongPoints.replace(161, 2, dealer.gs.DeckPoints[1] == 11 ? "10" : "11");
  for (const std::string& bad : {twice, wrongPoints}) {
    OnTableRead(p.game, p.link, p.out, bad);
    // A dropped deck starts nothing: the game stays off the link's match, the lobby stays open, no
    // cards are dealt and nothing is queued.
    EXPECT_NE(p.game.match, p.link.match);
    EXPECT_EQ(p.out.lobbyClosed, 0);
    EXPECT_EQ(p.game.gs.HandCount[2], 0);
    EXPECT_TRUE(p.link.pending.empty());
  }
  OnTableRead(p.game, p.link, p.out, good);
  EXPECT_EQ(p.game.match, p.link.match);
  EXPECT_EQ(p.out.lobbyClosed, 1);
  EXPECT_EQ(p.game.gs.HandCount[2], 3);
}

TEST(TableLink, ABeginRightBehindTheDeckIsKept) {
  Player p(2);
  OnTableWritable(p.game, p.link, p.out);
  Game dealer;
  dealer.rng.Seed(9);
  ShuffleDeck(dealer);
  // The begin frame sits in the same read right after the deck; it must still be applied once the
  // deal exists.
  OnTableRead(p.game, p.link, p.out, TableDeckFrame(dealer.gs) + TableFrame("hsitkon2", 1));
  EXPECT_EQ(p.game.OnlineKon, 1);
  EXPECT_EQ(p.game.gs.DealPhase, 2);
  EXPECT_TRUE(p.link.pending.empty());
}

TEST(TableLink, OwnClockRunsOut) {
  Player p(2);
  // Ties the game to the link's match, so the clock's timeout counts for this match.
  p.game.match = p.link.match;
  p.link.TimerRunning = true;
  StartMyClock(p.game, p.link);
  p.link.MoveCountdown = 9;
  TableTimerTick(p.game, p.link, p.out);
  EXPECT_TRUE(p.view.Has("PlayEffect STimerA"));
  TableTimerTick(p.game, p.link, p.out);
  EXPECT_TRUE(p.view.Has("PlayEffect STimerB"));
  // The next tick runs the countdown out: the match ends for this seat, a "TOut" frame goes out
  // and the link moves to its final state 10.
  p.link.MoveCountdown = 1;
  TableTimerTick(p.game, p.link, p.out);
  ASSERT_EQ(p.out.ends.size(), 1u);
  EXPECT_EQ(p.out.ends[0], MatchEnd::OwnTimeUp);
  EXPECT_EQ(p.sent.back(), TableFrame("TOut", 2));
  EXPECT_EQ(p.link.TableLinkState, 10);
}

// A relay standing in for the table server: it deals to both seats and passes
// every move to the other seat.
TEST(TableLink, AMatchOfTwoDealsThroughARelay) {
  // Index 0 is filler, so the indices 1 and 2 match the table seats.
  Player seat[3] = {Player(1), Player(1), Player(2)};
  Game dealer;
  dealer.rng.Seed(11);
  auto deal = [&] {
    ShuffleDeck(dealer);
    const std::string deck = TableDeckFrame(dealer.gs);
    OnTableRead(seat[1].game, seat[1].link, seat[1].out, deck);
    OnTableRead(seat[2].game, seat[2].link, seat[2].out, deck);
  };
  std::vector<std::string> outcomes;
  // Drains both seats' outgoing frames until a full pass moves none. Outcome frames are collected,
  // "bnext" deals again, and move and chat frames go to the other seat (3 - s). Other frames are
  // dropped.
  auto relay = [&] {
    bool moved = true;
    while (moved) {
      moved = false;
      for (int s = 1; s <= 2; ++s) {
        while (!seat[s].sent.empty()) {
          const std::string f = seat[s].sent.front();
          seat[s].sent.pop_front();
          moved = true;
          if (f[0] == 'o')
            outcomes.push_back(f);
          else if (f.rfind("bnext", 0) == 0)
            deal();
          else if (f[0] == 'h' || f[0] == 's')
            OnTableRead(seat[3 - s].game, seat[3 - s].link, seat[3 - s].out, f);
        }
      }
    }
  };
  for (int s = 1; s <= 2; ++s) OnTableWritable(seat[s].game, seat[s].link, seat[s].out);
  for (int s = 1; s <= 2; ++s) seat[s].sent.clear();  // the relay takes the connects
  deal();
  EXPECT_EQ(seat[1].out.lobbyClosed, 1);
  for (int d = 1; d <= 2; ++d) {
    for (int s = 1; s <= 2; ++s) {
      ASSERT_EQ(seat[s].game.match, seat[s].link.match);
      EXPECT_EQ(seat[s].game.OnlineKon, d);
    }
    // Table seat 1 leads the odd deal.
    EXPECT_EQ(seat[1].game.gs.Leader, d % 2 == 1 ? 2 : 1);
    // Picks the player whose own game says it leads.
    Player& leader = seat[seat[1].game.gs.Leader == 2 ? 1 : 2];
    UpperButtonClick(leader.game);
    relay();
    ASSERT_TRUE(testing::PlayDealOut(seat[1].game, seat[2].game, relay));
    ASSERT_TRUE(seat[2].game.gs.DealOver);
    // Scores mirror each other: each game keeps its own score at index 2.
    EXPECT_EQ(seat[1].game.gs.GameScore[2], seat[2].game.gs.GameScore[1]);
    if (d == 1) {
      UpperButtonClick(seat[1].game);  // table seat 1 asks for the next deal
      relay();
    }
  }
  // Only table seat 1 sends the outcome, with its own score first.
  ASSERT_EQ(outcomes.size(), 1u);
  const int own = seat[1].game.gs.GameScore[2], other = seat[1].game.gs.GameScore[1];
  EXPECT_EQ(outcomes[0], OutcomeFrame(own, other, 1));
  EXPECT_EQ(seat[1].link.TableLinkState, 10);
  EXPECT_EQ(seat[2].link.TableLinkState, 10);
}

}  // namespace
}  // namespace zarnet
