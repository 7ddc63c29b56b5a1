// SPDX-License-Identifier: GPL-3.0-or-later
// The tournament from the player's side: two lobbies, two engines and the
// table game server of zarnet-services on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <functional>
#include <set>

#include "base/atomic_file.h"
#include "engine/engine.h"
#include "engine/series.h"
#include "i18n/words.h"
#include "net/form_tour.h"
#include "table/kuv_button.h"
#include "tests/net/tour_players.h"
#include "tests/services/service_fixture.h"
#include "tests/support/quiet_outlets.h"
#include "tests/support/recording_view.h"

namespace zarnet {
namespace {

// Builds a table whose seat 1 holds nick1 with score1 and whose seat 2 holds nick2 with its
// default score. The cases below use the nick "X" for an empty seat, the same nick the service
// reports for a freed seat in the later tests.
TKuvTable TableWith(const char* nick1, int score1, const char* nick2) {
  TKuvTable t;
  t.Seat[1].Nick = nick1;
  t.Seat[1].Score = score1;
  t.Seat[2].Nick = nick2;
  return t;
}

// Each case calls SeatButtonFor for table 3 with the seat asked about and the player's own table
// and seat, where 0 means none. The cases check the caption and whether the button is enabled. An
// occupied seat 1 shows "nick : score" and is disabled. An empty seat 2 beside an occupied seat 1
// offers to take it, but only while the player holds no other seat. On an empty table, seat 2
// shows "free" and is disabled. The player's own seat offers to log off.
TEST(TourLobby, SeatButtonRules) {
  const QString take = QString::fromStdString(WordUtf8(WordId::TakeThePlaceOf));
  const QString logOff = QString::fromStdString(WordUtf8(WordId::LogOff));
  const QString free = QString::fromStdString(WordUtf8(WordId::Free));
  struct Case {
    TKuvTable table;
    int seat, myTable, mySeat;
    QString caption;
    bool enabled;
  } cases[] = {
      {TableWith("Boris", 17, "X"), 1, 0, 0, "Boris : 17", false},
      {TableWith("Boris", 17, "X"), 2, 0, 0, take, true},
      {TableWith("Boris", 17, "X"), 2, 5, 1, take, false},  // one seat at a time
      {TableWith("X", 0, "X"), 1, 0, 0, take, true},
      {TableWith("X", 0, "X"), 2, 0, 0, free, false},
      {TableWith("Boris", 17, "X"), 1, 3, 1, logOff, true},  // our own seat on table 3
      {TableWith("Boris", 17, "Anna"), 2, 3, 2, "Anna : 0", false},
  };
  // The streamed nick and seat are printed only on failure, to show which case broke.
  for (const Case& c : cases) {
    const SeatButtonLook look = SeatButtonFor(c.table, 3, c.seat, c.myTable, c.mySeat);
    EXPECT_EQ(look.caption, c.caption) << c.table.Seat[1].Nick << " seat " << c.seat;
    EXPECT_EQ(look.enabled, c.enabled) << c.table.Seat[1].Nick << " seat " << c.seat;
  }
}

// NickFitsFileName accepts short plain nicks and a non-ASCII byte string. It rejects the empty
// nick, the free-seat nick "X", path separators of both kinds, parent references, a leading dot, a
// drive colon and a tab.
TEST(TourLobby, OnlyPlainNicksNameFiles) {
  for (const char* ok : {"Tom", "Anna-1", "\xC8\xE2\xE0\xED"})
    EXPECT_TRUE(NickFitsFileName(ok)) << ok;
  for (const char* bad : {"", "X", "../etc", "a/b", "a\\b", ".hidden", "c:d", "tab\tname"})
    EXPECT_FALSE(NickFitsFileName(bad)) << bad;
}

// Only these four sample lengths are pinned: 39 gives 28, 45 and 54 give 24, and 60 gives 20.
// Where the height steps between the samples is not fixed by this test.
TEST(TourLobby, WelcomeLineShrinksWithLength) {
  EXPECT_EQ(WelcomeFontHeight(39), 28);
  EXPECT_EQ(WelcomeFontHeight(45), 24);
  EXPECT_EQ(WelcomeFontHeight(54), 24);
  EXPECT_EQ(WelcomeFontHeight(60), 20);
}

TEST(TourLobby, NoServiceShowsNoConnect) {
  ServiceClient client;
  // Port 1 on loopback is where the test expects no service, so every request fails.
  TourService service(client, "http://127.0.0.1:1/tournament");
  RecordingView view;
  Game game(&view);
  OnlineTable table(game);
  TKuvClient me;
  TFTour lobby(service, table, me, TourAccount{"Tom", "Russia", "Omsk", 'M'}, TourSeams{},
               FormStyle{});
  // After Refresh, the welcome label and the place cell show NoConnect and table 1 shows
  // ServerOff. Table 10's second button is disabled and the score stays 0.
  lobby.Refresh();
  const QString noConnect = QString::fromStdString(WordUtf8(WordId::NoConnect));
  EXPECT_EQ(lobby.LabelWe->text(), noConnect);
  EXPECT_EQ(lobby.SG[3][2]->text(), noConnect);  // the place
  EXPECT_EQ(lobby.ButtonTa[1]->text(), QString::fromStdString(WordUtf8(WordId::ServerOff)));
  EXPECT_FALSE(lobby.ButtonTb[10]->isEnabled());
  EXPECT_EQ(me.Score, 0);
  lobby.ClickSeat(1, 1);  // nothing to sit at
  EXPECT_EQ(lobby.MyTable, 0);
}

// SetUp starts the service with an sqlite store plus any extraArgs_ and registers both players. It
// then builds the tournament URL from the service's HTTP port. RemoteTables sets extraArgs_ in its
// constructor, which runs before SetUp, so the service sees the extra arguments.
class OnlineMatch : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp skips the test body, so no test runs against a service that did not
    // start.
    ASSERT_TRUE(service_.Start("sqlite", "", extraArgs_));
    for (const char* nick : {"Tom", "Ada"}) ASSERT_TRUE(service_.RegisterPlayer(nick)) << nick;
    url_ = "http://127.0.0.1:" + std::to_string(service_.httpPort()) + "/tournament";
  }
  // Tom takes seat 1 of `t`, Ada seat 2, and the first deck arrives.
  void StartMatch(Seat& tom, Seat& ada, int t) {
    // Tom must hold seat 1 before Ada refreshes. Without that refresh, Ada's lobby would still
    // show the table empty, and SeatButtonRules shows an empty table's seat 2 as free and
    // disabled.
    tom.lobby->ClickSeat(t, 1);
    ASSERT_EQ(tom.lobby->MyTable, t);
    ada.lobby->RefreshLobby();
    ada.lobby->ClickSeat(t, 2);
    // Both games must reach the online table. A single side arriving does not finish the wait.
    ASSERT_TRUE(PumpUntil(
        [&] { return testing::AtOnlineTable(tom.game) && testing::AtOnlineTable(ada.game); }));
    EXPECT_EQ(tom.lobby->result(), QDialog::Accepted);  // the lobbies closed for the match
    EXPECT_EQ(ada.lobby->result(), QDialog::Accepted);
    // Each game names its opponent in SeatName[1], whichever table seat the player took.
    EXPECT_EQ(tom.game.SeatName[1], "Ada");
    EXPECT_EQ(ada.game.SeatName[1], "Tom");
  }
  // The service process is shared by every test of the fixture and is started anew in each SetUp.
  test::ServiceProcess service_;
  // Extra command-line arguments for the service; empty unless a derived fixture sets them first.
  std::string extraArgs_;
  // Tournament URL on loopback, built in SetUp after the HTTP port is known.
  std::string url_;
};

TEST_F(OnlineMatch, TwoDealsFromTheLobbiesAreBooked) {
  Seat tom(url_, "Tom", "10.0.0.1"), ada(url_, "Ada", "10.0.0.2");
  tom.lobby->show();
  tom.lobby->ClickSeat(4, 1);
  // The test treats link state 2 as the seat being held at the table server.
  ASSERT_TRUE(PumpUntil([&] { return tom.table.link.TableLinkState == 2; }));
  // Holding a seat: Log off on it, and no way out of the window.
  EXPECT_EQ(tom.lobby->ButtonTa[4]->text(), QString::fromStdString(WordUtf8(WordId::LogOff)));
  EXPECT_FALSE(tom.lobby->ButtonOk->isEnabled());
  // close() returning false means the lobby refused to close while the seat is held.
  EXPECT_FALSE(tom.lobby->close());
  EXPECT_TRUE(tom.lobby->isVisible());
  // Logging off frees the seat at the service too.
  tom.lobby->ClickSeat(4, 1);
  EXPECT_EQ(tom.lobby->MyTable, 0);
  EXPECT_EQ(tom.lobby->ButtonTa[4]->text(),
            QString::fromStdString(WordUtf8(WordId::TakeThePlaceOf)));
  EXPECT_TRUE(tom.lobby->ButtonOk->isEnabled());

  StartMatch(tom, ada, 4);
  // The loop steps both seats until both links reach state 10, with a 30-second bound. Step
  // reports whether a seat made a move.
  Seat* seats[2] = {&tom, &ada};
  QElapsedTimer clock;
  clock.start();
  while (!(tom.table.link.TableLinkState == 10 && ada.table.link.TableLinkState == 10) &&
         clock.elapsed() < 30000) {
    bool moved = false;
    for (Seat* s : seats) moved |= s->Step();
    // Table seat 1 asks for the second deal.
    GameState& gs = tom.game.gs;
    // The upper button is clicked only when a deal is over, the trick is done and Tom's button is
    // enabled. Fewer than two deals must have passed since the series began, so the only click
    // asks for the second deal and none follows it.
    if (gs.DealOver && gs.Turn == kTurnTrickDone && gs.KonNo - gs.KonAtStart < 2 &&
        tom.view.buttonEnabled[0]) {
      UpperButtonClick(tom.game);
      EXPECT_FALSE(tom.view.buttonEnabled[0]);  // asked once, the deck comes
      moved = true;
    }
    // When no side moved, the loop runs events for up to 20 ms and sleeps 1 ms rather than
    // spinning.
    if (!moved) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(1);
    }
  }
  ASSERT_EQ(tom.table.link.TableLinkState, 10);
  ASSERT_EQ(ada.table.link.TableLinkState, 10);
  EXPECT_EQ(tom.game.OnlineKon, 2);
  // Index 2 is the local player and index 1 the opponent on each side, so Tom's own score is Ada's
  // score for her opponent. For example, Tom 70 and Ada 50 give diff = 20; Tom is booked +20 and
  // Ada -20.
  EXPECT_EQ(tom.game.gs.GameScore[2], ada.game.gs.GameScore[1]);
  const int diff = tom.game.gs.GameScore[2] - tom.game.gs.GameScore[1];
  // The server books the outcome and closes both links.
  ASSERT_TRUE(PumpUntil([&] {
    return tom.table.CS.state() == QAbstractSocket::UnconnectedState &&
           ada.table.CS.state() == QAbstractSocket::UnconnectedState;
  }));
  EXPECT_TRUE(tom.ends.empty() && ada.ends.empty());  // a close after the match says nothing
  int32_t kon = 0, rating = 0;
  // The rating read back for Tom must equal diff, and the deal count it fills must be 2.
  EXPECT_EQ(tom.service.ReadTourRating("Tom", &kon, &rating), diff);
  EXPECT_EQ(kon, 2);
  EXPECT_EQ(ada.service.ReadTourRating("Ada", &kon, &rating), -diff);

  // Leaving the table closes the series with the new tournament score.
  EXPECT_TRUE(LowerButtonClick(tom.game, tom.books, tom.outlets));
  EXPECT_FALSE(testing::AtOnlineTable(tom.game));

  // The lobby opened again shows the new score; the top ten lists both.
  tom.OpenLobby("Tom");
  EXPECT_EQ(tom.books.MyClient.Score, diff);
  EXPECT_EQ(tom.lobby->SG[2][2]->text(), QString::number(diff));
  TFormTourTop10 top(tom.service, tom.books.MyClient, FormStyle{});
  std::set<std::string> listed = {top.Top[1].Nick, top.Top[2].Nick};
  EXPECT_EQ(listed, (std::set<std::string>{"Tom", "Ada"}));
  // A tie (diff 0) still puts Tom first, as the expected place shows.
  EXPECT_EQ(top.MyPlace, diff >= 0 ? 1 : 2);
}

TEST_F(OnlineMatch, OwnClockRunningOutLosesTheMatch) {
  Seat tom(url_, "Tom", "10.0.0.1"), ada(url_, "Ada", "10.0.0.2");
  StartMatch(tom, ada, 2);
  // Tom leads the first deal and does not move.
  ASSERT_EQ(tom.game.gs.Turn, 2);
  // A countdown of 2 makes the timeout come well within the 6000 ms wait below.
  tom.table.link.MoveCountdown = 2;
  // Both sides must report an end. Tom sees his own time up and Ada sees her opponent's.
  ASSERT_TRUE(PumpUntil([&] { return !tom.ends.empty() && !ada.ends.empty(); }, 6000));
  EXPECT_TRUE(tom.view.Has("PlayEffect STimerB"));
  EXPECT_EQ(tom.ends[0], MatchEndLines(MatchEnd::OwnTimeUp, "Ada"));
  EXPECT_EQ(ada.ends[0], MatchEndLines(MatchEnd::OpponentTimeUp, "Tom"));
  EXPECT_EQ(ada.game.gs.Turn, kTurnMatchAborted);
  EXPECT_EQ(tom.game.gs.Turn, kTurnMatchAborted);
  int32_t kon = 0, rating = 0;
  tom.service.ReadTourRating("Tom", &kon, &rating);
  int32_t konA = 0, ratingA = 0;
  ada.service.ReadTourRating("Ada", &konA, &ratingA);
  // Only the order of the two ratings is checked, not their values.
  EXPECT_LT(rating, ratingA);  // the loss is booked against Tom
}

TEST_F(OnlineMatch, OpponentLeavingEndsTheMatchWon) {
  Seat tom(url_, "Tom", "10.0.0.1"), ada(url_, "Ada", "10.0.0.2");
  StartMatch(tom, ada, 7);
  // abort() drops Ada's socket at once, with no goodbye to the server.
  ada.table.CS.abort();  // Ada's program goes away
  ASSERT_TRUE(PumpUntil([&] { return !tom.ends.empty(); }));
  // Exactly one end is reported: two lines, the interruption by Ada and the win.
  ASSERT_EQ(tom.ends.size(), 1u);
  EXPECT_EQ(tom.ends[0][0],
            WordUtf8(WordId::Player) + " Ada " + WordUtf8(WordId::InterruptedTheGame));
  EXPECT_EQ(tom.ends[0][1], WordUtf8(WordId::YouWon));
  EXPECT_EQ(tom.game.gs.Turn, kTurnMatchAborted);
  // Afterwards the upper button is off and only the lower one, the way out, stays on.
  EXPECT_FALSE(tom.view.buttonEnabled[0]);
  EXPECT_TRUE(tom.view.buttonEnabled[1]);
  // The server's close that follows adds nothing.
  PumpUntil([&] { return tom.table.CS.state() == QAbstractSocket::UnconnectedState; });
  EXPECT_EQ(tom.ends.size(), 1u);
  EXPECT_TRUE(tom.game.gs.DealSettled);
}

TEST_F(OnlineMatch, AMoveThatCameWithoutReadSignalIsTakenOnTheNextTick) {
  Seat tom(url_, "Tom", "10.0.0.1"), ada(url_, "Ada", "10.0.0.2");
  StartMatch(tom, ada, 3);
  // Deal phase 1 on both sides before Tom's first move is sent.
  ASSERT_EQ(tom.game.gs.DealPhase, 1);
  // Ada's program is busy while Tom begins: the bytes arrive, the signal is lost.
  ada.table.CS.blockSignals(true);
  ASSERT_TRUE(tom.Step());
  // At least 20 bytes waiting means the move has fully arrived in Ada's socket buffer.
  ASSERT_TRUE(PumpUntil([&] { return ada.table.CS.bytesAvailable() >= 20; }));
  ada.table.CS.blockSignals(false);
  // With no signal, the move is not yet applied when the signals come back on.
  EXPECT_EQ(ada.game.gs.DealPhase, 1);
  // Only a periodic read can pick up the waiting bytes. The 2500 ms bound caps how long that tick
  // may take, and afterwards the buffer must be empty.
  ASSERT_TRUE(PumpUntil([&] { return ada.game.gs.DealPhase == 2; }, 2500));
  EXPECT_EQ(ada.table.CS.bytesAvailable(), 0);
  // The match goes on from there.
  ASSERT_TRUE(PumpUntil([&] {
    tom.Step();
    return ada.game.gs.Turn == 2;
  }));
}

TEST_F(OnlineMatch, ServerGoneMidMatchEndsItForBoth) {
  Seat tom(url_, "Tom", "10.0.0.1"), ada(url_, "Ada", "10.0.0.2");
  StartMatch(tom, ada, 1);
  // Killing the service cuts both table links in mid-match.
  service_.Kill();
  ASSERT_TRUE(PumpUntil([&] { return !tom.ends.empty() && !ada.ends.empty(); }));
  for (Seat* s : {&tom, &ada}) {
    // A lost connection names no opponent, so the name passed is empty.
    EXPECT_EQ(s->ends[0], MatchEndLines(MatchEnd::LostConnection, ""));
    EXPECT_EQ(s->game.gs.Turn, kTurnMatchAborted);
    EXPECT_TRUE(s->game.gs.DealSettled);
    // ConnectionError is the lobby's flag. A match that ends this way must not set it.
    EXPECT_FALSE(s->table.ConnectionError);  // a match's loss is not the lobby's
  }
}

TEST_F(OnlineMatch, ASeatTakenMeanwhileIsRefused) {
  Seat tom(url_, "Tom", "10.0.0.1"), ada(url_, "Ada", "10.0.0.2");
  ada.lobby->ClickSeat(8, 1);
  // Tom's lobby has not been refreshed since Ada sat, so his click races a seat already taken.
  tom.lobby->ClickSeat(8, 1);  // Tom's lobby still shows it free
  // The refusal plays only the WWrongs sound, with no notice. The link stays at state 0 and the
  // lobby reloads the tables.
  EXPECT_EQ(tom.sounds, std::vector<std::string>{"WWrongs"});
  EXPECT_EQ(tom.lobby->MyTable, 0);
  EXPECT_EQ(tom.table.link.TableLinkState, 0);
  EXPECT_EQ(tom.lobby->ButtonTa[8]->text(), "Ada : 0");  // and it refreshes
}

TEST_F(OnlineMatch, ServerSwitchedOffFreesTheHeldSeat) {
  Seat tom(url_, "Tom", "10.0.0.1");
  tom.lobby->ClickSeat(5, 1);
  ASSERT_EQ(tom.lobby->MyTable, 5);
  ASSERT_TRUE(PumpUntil([&] { return tom.table.link.TableLinkState == 2; }));
  // An empty TourPause file in the service's data directory switches the tournament off.
  ReplaceFile(service_.dataDir() + "/TourPause", "");
  // On refresh the lobby drops the held seat both locally and at the service. All ten tables then
  // show ServerOff, and OK is enabled again.
  tom.lobby->RefreshLobby();
  EXPECT_EQ(tom.lobby->MyTable, 0);
  EXPECT_EQ(tom.table.link.TableLinkState, 0);
  const QString off = QString::fromStdString(WordUtf8(WordId::ServerOff));
  for (int t = 1; t <= 10; ++t) {
    EXPECT_EQ(tom.lobby->ButtonTa[t]->text(), off);
    EXPECT_FALSE(tom.lobby->ButtonTb[t]->isEnabled());
  }
  EXPECT_TRUE(tom.lobby->ButtonOk->isEnabled());
  TKuvClient seat;
  ASSERT_TRUE(tom.service.ReadSeat(5, 1, &seat));
  EXPECT_EQ(seat.Nick, "X");
}

// "Log off" is the player's own choice: the link closes without a word,
// however the server answers the close.
TEST_F(OnlineMatch, LogOffLeavesQuietly) {
  Seat tom(url_, "Tom", "10.0.0.1");
  // Two rounds show that a seat left by log-off can be taken again and that the second leave is
  // just as quiet.
  for (int round = 0; round < 2; ++round) {
    tom.lobby->ClickSeat(4, 1);
    ASSERT_EQ(tom.lobby->MyTable, 4);
    ASSERT_TRUE(PumpUntil([&] { return tom.table.link.TableLinkState == 2; }));
    tom.lobby->RefreshLobby();
    ASSERT_EQ(tom.lobby->ButtonTa[4]->text(), QString::fromStdString(WordUtf8(WordId::LogOff)));
    // Clicking the button runs the same path a player's click does, not ClickSeat.
    tom.lobby->ButtonTa[4]->click();
    EXPECT_EQ(tom.lobby->MyTable, 0);
    // Let the server's side of the close arrive, then the lobby's watch run.
    PumpUntil([] { return false; }, 600);
    // Timer2Timer runs the lobby's periodic watch now instead of waiting for its timer.
    tom.lobby->Timer2Timer();
    // gtest builds the streamed message only on failure, when notices is non-empty, so back() has
    // an element.
    EXPECT_TRUE(tom.notices.empty()) << tom.notices.back()[0].toStdString();
    EXPECT_FALSE(tom.table.ConnectionError);
  }
  TKuvClient seat;
  ASSERT_TRUE(tom.service.ReadSeat(4, 1, &seat));
  EXPECT_EQ(seat.Nick, "X");
}

class RemoteTables : public OnlineMatch {
 protected:
  // Tables are announced at a non-loopback address, so the same-address rule applies to the
  // clients' reported addresses.
  RemoteTables() { extraArgs_ = "--table-address 10.255.0.1"; }
};

TEST_F(RemoteTables, SameAddressMayNotTakeTheSecondSeat) {
  Seat tom(url_, "Tom", "10.0.0.9"), ada(url_, "Ada", "10.0.0.9");
  tom.lobby->ClickSeat(6, 1);
  ada.lobby->RefreshLobby();
  ada.lobby->ClickSeat(6, 2);
  // The refusal comes as exactly one notice, with the same-address text, and seat 2 stays "X".
  ASSERT_EQ(ada.notices.size(), 1u);
  EXPECT_EQ(
      ada.notices[0][0],
      QString::fromStdString(WordUtf8(WordId::ThisTableIsAlreadyOccupiedByAPlayerWithYourIp)));
  EXPECT_EQ(ada.lobby->MyTable, 0);
  EXPECT_EQ(ada.lobby->Tables[6].Seat[2].Nick, "X");
}

TEST_F(OnlineMatch, UnreachableTableFreesTheSeat) {
  Seat tom(url_, "Tom", "10.0.0.1");
  // Nothing listens there: the lobby's watch frees the seat.
  tom.lobby->TableBasePort = 1;
  tom.lobby->ClickSeat(9, 1);
  ASSERT_EQ(tom.lobby->MyTable, 9);
  ASSERT_TRUE(PumpUntil([&] { return tom.table.ConnectionError; }));
  // The watch sees the error, frees seat 9, and adds a ServerConnectionError notice.
  tom.lobby->Timer2Timer();
  EXPECT_EQ(tom.lobby->MyTable, 0);
  ASSERT_FALSE(tom.notices.empty());
  EXPECT_EQ(tom.notices.back()[0], QString::fromStdString(WordUtf8(WordId::ServerConnectionError)));
  EXPECT_EQ(tom.lobby->Tables[9].Seat[1].Nick, "X");
}

}  // namespace
}  // namespace zarnet
