// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/peer_connection.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>

#include "engine/engine.h"
#include "tests/engine/test_util.h"
#include "tests/support/recording_view.h"
#include "tests/support/spin_until.h"

namespace zarnet {
namespace {

// A guest address needs four dot-separated groups, each non-empty and at most three digits. A
// missing group, a trailing dot, a four-digit group and an empty middle group all fail.
TEST(PeerAddress, GuestAddressNeedsFourShortGroups) {
  struct Case {
    const char* text;
    bool ok;
  } cases[] = {{"127.0.0.1", true},    {"192.168.1", false}, {"10.0.0.", false},
               {"10.0.0.1234", false}, {"1..2.3", false},    {"255.255.255.255", true}};
  // The text is streamed so a failing case names itself.
  for (const Case& c : cases) EXPECT_EQ(ValidGuestAddress(c.text), c.ok) << c.text;
}

// Each filter returns the new text when every character is allowed and the previous text
// otherwise. A letter in a port, or a comma in an address, brings back the old value.
TEST(PeerAddress, EditsWithForeignCharactersFallBack) {
  EXPECT_EQ(FilterPortEdit("2566a", "25666"), "25666");
  EXPECT_EQ(FilterPortEdit("2567", "25666"), "2567");
  EXPECT_EQ(FilterAddressEdit("10.0.0.5", "127.0.0.1"), "10.0.0.5");
  EXPECT_EQ(FilterAddressEdit("10,0", "127.0.0.1"), "127.0.0.1");
}

// The members are declared in dependency order. conn takes game and link, and hooks takes all
// three, so each is built before it is referenced. The counters count the connection's signals.
struct Side {
  Game game;
  PeerLink link;
  PeerConnection conn{game, link};
  PeerHooks hooks{game, link, conn};
  int connected = 0, started = 0, left = 0, failed = 0;
  Side(int role, const char* name) {
    link.Role = static_cast<uint8_t>(role);
    // The game's match object comes from the hooks for this role, so the engine's calls reach the
    // peer link.
    game.match = &hooks.MatchOfRole(link.Role);
    link.PlayerName = PadName(name);
    link.LinkState = 1;
    QObject::connect(&conn, &PeerConnection::secondPlayerConnected, [this] { ++connected; });
    QObject::connect(&conn, &PeerConnection::guestSeriesStarts, [this] { ++started; });
    QObject::connect(&conn, &PeerConnection::peerLeft, [this] { ++left; });
    QObject::connect(&conn, &PeerConnection::connectFailed, [this] { ++failed; });
  }
};

TEST(PeerConnection, HandshakeOverLoopbackThenTheGuestLeaves) {
  Side host(1, "Host"), guest(2, "Guest");
  // Listen(0) lets the system pick a free port, which ListeningPort reports.
  ASSERT_TRUE(host.conn.Listen(0));
  guest.conn.Connect("127.0.0.1", host.conn.ListeningPort());
  // Once the guest's series starts, the handshake is complete on both ends. The host saw exactly
  // one second player, and each side holds the other's padded name in seat 1.
  ASSERT_TRUE(SpinUntil([&] { return guest.started == 1; }));
  EXPECT_EQ(host.connected, 1);
  EXPECT_EQ(host.link.LinkState, 2);
  EXPECT_EQ(guest.link.LinkState, 2);
  EXPECT_EQ(host.game.SeatName[1], PadName("Guest"));
  EXPECT_EQ(guest.game.SeatName[1], PadName("Host"));

  // The guest's Close reaches the host as a single peerLeft.
  guest.conn.Close();
  EXPECT_TRUE(SpinUntil([&] { return host.left == 1; }));
}

TEST(PeerConnection, NobodyListeningIsAFailedConnect) {
  QTcpServer probe;
  ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
  const quint16 port = probe.serverPort();
  // The port was free a moment ago and nothing listens on it now, so the connect is refused.
  probe.close();  // a port that was just free
  Side guest(2, "Guest");
  guest.conn.Connect("127.0.0.1", port);
  EXPECT_TRUE(SpinUntil([&] { return guest.failed == 1; }));
  // A failed connect must not also start a series.
  EXPECT_EQ(guest.started, 0);
}

// What a raw socket on the other end reads within a short while.
QByteArray ReadFor(QTcpSocket& s, int ms);
// Declared ahead so the test below can use it before its definition.
void Send(QTcpSocket& s, const std::string& bytes);

// Callers that say no hello, leave halfway through one or talk too much are
// dropped with their bytes; the seat stays free for the real guest.
TEST(PeerConnection, CallersWithoutAHelloDoNotHoldTheSeat) {
  Side host(1, "Host");
  // A short hello timeout lets the silent caller be dropped within the test's waits.
  host.conn.helloTimeoutMs = 300;
  ASSERT_TRUE(host.conn.Listen(0));
  const quint16 port = host.conn.ListeningPort();
  QTcpSocket silent, quitter, talker;
  for (QTcpSocket* s : {&silent, &quitter, &talker}) {
    s->connectToHost("127.0.0.1", port);
    ASSERT_TRUE(s->waitForConnected(2000));
  }
  // The quitter sends only the first 20 bytes of a hello and then aborts.
  Send(quitter, HelloMessage("Gone").substr(0, 20));
  // The talker sends one byte more than kHelloBudget without any hello.
  Send(talker, std::string(PeerConnection::kHelloBudget + 1, 'x'));
  // The 100 ms read gives the host time to take in the half hello before the abort.
  ReadFor(quitter, 100);  // the host has its half hello
  quitter.abort();
  EXPECT_TRUE(SpinUntil([&] { return talker.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_TRUE(SpinUntil([&] { return silent.state() == QAbstractSocket::UnconnectedState; }));
  // All three callers must be gone, and none still counted.
  EXPECT_EQ(host.conn.CallerCount(), 0u);

  Side guest(2, "Guest");
  // The early caller connects first and stays silent. The guest's hello must win the seat anyway,
  // and the early caller is closed afterwards.
  QTcpSocket early;  // in before the guest, silent still when the guest's hello comes
  early.connectToHost("127.0.0.1", port);
  ASSERT_TRUE(early.waitForConnected(2000));
  guest.conn.Connect("127.0.0.1", port);
  ASSERT_TRUE(SpinUntil([&] { return guest.started == 1; }));
  EXPECT_EQ(host.connected, 1);
  EXPECT_EQ(host.game.SeatName[1], PadName("Guest"));
  // Dropping the other callers must not be reported as the peer leaving.
  EXPECT_EQ(host.left, 0);
  EXPECT_TRUE(SpinUntil([&] { return early.state() == QAbstractSocket::UnconnectedState; }));
}

// What a raw socket on the other end reads within a short while.
QByteArray ReadFor(QTcpSocket& s, int ms) {
  // Events run for up to 10 ms so the host in this same thread can answer, then the socket waits
  // up to 10 ms for data. The result is everything read until ms elapses, empty if nothing came.
  QByteArray got;
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    s.waitForReadyRead(10);
    got += s.readAll();
  }
  return got;
}

void Send(QTcpSocket& s, const std::string& bytes) {
  // Writes, flushes and waits up to one second for the bytes to leave. The outcome is not checked.
  s.write(bytes.data(), static_cast<qint64>(bytes.size()));
  s.flush();
  s.waitForBytesWritten(1000);
}

// The host's side of the game, with a bare socket as its guest.
class HostOverLoopback : public ::testing::Test {
 protected:
  // The host listens on a system-chosen port, and the bare guest socket connects to it. Chat lines
  // the host receives are collected in chat.
  void SetUp() override {
    link.Role = 1;
    game.match = &hooks.MatchOfRole(1);
    link.PlayerName = PadName("Host");
    link.LinkState = 1;
    QObject::connect(&conn, &PeerConnection::chatLine,
                     [this](const std::string& t, int) { chat.push_back(t); });
    ASSERT_TRUE(conn.Listen(0));
    guest.connectToHost("127.0.0.1", conn.ListeningPort());
    ASSERT_TRUE(guest.waitForConnected(2000));
  }
  RecordingView view;
  Game game{&view};
  PeerLink link;
  PeerConnection conn{game, link};
  PeerHooks hooks{game, link, conn};
  QTcpSocket guest;
  std::vector<std::string> chat;
};

TEST_F(HostOverLoopback, HelloOfThisGameIsAnsweredAndOfAnotherIgnored) {
  std::string other = HelloMessage("Guest");
  // Only byte 4 differs, so the hello names another game. It gets no answer within 300 ms and the
  // link stays at state 1.
  other[4] = '7';  // game 87
  Send(guest, other);
  EXPECT_TRUE(ReadFor(guest, 300).isEmpty());
  EXPECT_EQ(link.LinkState, 1);
  Send(guest, HelloMessage("Guest"));
  // The real hello is answered with exactly the host's welcome, and nothing more.
  EXPECT_EQ(ReadFor(guest, 300).toStdString(), WelcomeMessage("Host"));
  EXPECT_EQ(link.LinkState, 2);
  EXPECT_EQ(game.SeatName[1], PadName("Guest"));
}

TEST_F(HostOverLoopback, MovesChatAndAbortInOneWrite) {
  using testing::C;
  // Link state 3 is set directly, with a deal in progress and the host (seat 1's opponent) to
  // play.
  link.LinkState = 3;
  GameState& gs = game.gs;
  gs.DealActive = true;
  gs.DealPhase = 2;
  gs.Trump = testing::Suit("к");
  gs.DeckNext = 7;
  testing::SetHand(gs, 1, {"Тч", "2п", "5б"});
  testing::SetHand(gs, 2, {"4ч", "6ч", "7ч"});
  gs.Leader = gs.Turn = 1;
  // abort neither moves the turn nor takes a card from the peer's hand.
  Send(guest, "abort");
  ReadFor(guest, 100);
  EXPECT_EQ(gs.Turn, 1);
  EXPECT_EQ(gs.HandCount[1], 3);
  // The play and its "next" come in one read and are applied in order.
  Send(guest, PlayMessage(C("2п")) + std::string(kNextMessage));
  ASSERT_TRUE(SpinUntil([&] { return gs.Turn == 2; }));
  EXPECT_EQ(gs.Table[1], C("2п"));
  EXPECT_EQ(gs.HandCount[1], 2);
  // A chat line followed at once by a move gives the move up.
  gs.Turn = 1;
  // The leading 's' marks a chat line. "ok" is delivered as chat, the following next still moves
  // the turn, and the chat sound plays once.
  Send(guest, "sok" + std::string(kNextMessage));
  ASSERT_TRUE(SpinUntil([&] { return gs.Turn == 2; }));
  ASSERT_EQ(chat.size(), 1u);
  EXPECT_EQ(chat[0], "ok");
  EXPECT_EQ(view.Count("PlayEffect WToMenK"), 1);
}

// The guest's side, with a bare server as its host.
class GuestOverLoopback : public ::testing::Test {
 protected:
  // The guest connects to a bare QTcpServer that plays the host. The guest's options are set
  // opposite to what the tests expect from the host's deck, so the switch can be seen. When the
  // series starts, the handler starts a deal and then calls ReadOn.
  void SetUp() override {
    link.Role = 2;
    game.match = &hooks.MatchOfRole(2);
    game.opt.OptBlackHand = false;
    game.opt.OptReplaceDeuce = true;
    link.PlayerName = PadName("Guest");
    link.LinkState = 1;
    QObject::connect(&conn, &PeerConnection::guestSeriesStarts, [this] {
      StartDeal(game, false);
      conn.ReadOn();
    });
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    conn.Connect("127.0.0.1", server.serverPort());
    ASSERT_TRUE(SpinUntil([&] { return server.hasPendingConnections(); }));
    host = server.nextPendingConnection();
    // The guest's hello is the first and only thing the host reads.
    EXPECT_EQ(ReadFor(*host, 200).toStdString(), HelloMessage("Guest"));
    Game dealer;
    // The dealer is a second game with a preset deck. Its deal supplies the deck message that the
    // bare host sends.
    dealer.PresetDeck = testing::DeckBytes(
        "2ч4б5к6п7чВбДкКп3чТб2б4к5п6ч7бВкДпКч3бТк2к4п5ч6б7кВпДчКб3кТп2п4ч5б6к7пВчДбКк3пТч");
    StartDeal(dealer, false);
    deck = DeckMessage(dealer.gs, true, false);
  }
  RecordingView view;
  Game game{&view};
  PeerLink link;
  PeerConnection conn{game, link};
  PeerHooks hooks{game, link, conn};
  QTcpServer server;
  QTcpSocket* host = nullptr;
  std::string deck;
};

// The deck arrives in two writes split at byte 150. After the first part the guest still waits,
// and only the whole message is taken.
TEST_F(GuestOverLoopback, DeckCutInTwoIsTakenWholeWithTheHostsRules) {
  Send(*host, WelcomeMessage("Host"));
  ASSERT_TRUE(SpinUntil([&] { return link.LinkState == 2; }));
  ASSERT_TRUE(game.WaitingForDeck);
  Send(*host, deck.substr(0, 150));
  ReadFor(*host, 100);
  EXPECT_TRUE(game.WaitingForDeck);
  Send(*host, deck.substr(150));
  ASSERT_TRUE(SpinUntil([&] { return !game.WaitingForDeck; }));
  EXPECT_TRUE(game.opt.OptBlackHand);
  EXPECT_FALSE(game.opt.OptReplaceDeuce);
  // "##" entries are dropped and both lists sorted, so only which cards the guest holds is
  // compared, not their order.
  std::vector<std::string> hand = testing::HandUtf8(game.gs, 2);
  std::erase(hand, "##");
  std::sort(hand.begin(), hand.end());
  std::vector<std::string> dealt{"2ч", "4б", "5к"};  // the host's seat 1
  std::sort(dealt.begin(), dealt.end());
  EXPECT_EQ(hand, dealt);
}

TEST_F(GuestOverLoopback, DeckWithAWrongPointValueClosesTheLink) {
  std::vector<std::string> violations;
  QObject::connect(&conn, &PeerConnection::protocolViolation,
                   [&](const std::string& what) { violations.push_back(what); });
  std::string bad = deck;
  // Bytes 161 and 162 are the first card's points, as LayoutsByteForByte shows.
  bad.replace(161, 2, "11");  // the first card, a two, worth eleven
  Send(*host, WelcomeMessage("Host") + bad + std::string(kBeginMessage));
  ASSERT_TRUE(SpinUntil([&] { return !violations.empty(); }));
  EXPECT_TRUE(game.WaitingForDeck);
  // The violation closes the link: the guest has no peer and the host's socket disconnects.
  EXPECT_FALSE(conn.HasPeer());
  EXPECT_TRUE(SpinUntil([&] { return host->state() == QAbstractSocket::UnconnectedState; }));
}

TEST_F(GuestOverLoopback, DeckRightBehindTheWelcomeWaitsForTheSeries) {
  // Welcome, deck and begin arrive in one write. The guest holds the deck until its series starts,
  // then applies it and reaches phase 2 of deal 1.
  Send(*host, WelcomeMessage("Host") + deck + std::string(kBeginMessage));
  ASSERT_TRUE(SpinUntil([&] { return game.gs.DealPhase == 2; }));
  EXPECT_FALSE(game.WaitingForDeck);
  EXPECT_EQ(game.gs.KonNo, 1);
  EXPECT_EQ(game.SeatName[1], PadName("Host"));
}

}  // namespace
}  // namespace zarnet

int main(int argc, char** argv) {
  // Qt sockets and timers need an application object in this thread before any test runs.
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
