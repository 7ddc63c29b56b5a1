// SPDX-License-Identifier: GPL-3.0-or-later
// What strangers try against the scripts, over raw HTTP from several loopback
// addresses, on SQLite and on PostgreSQL: every attempt is refused, and the
// honest way still books as the game expects.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "engine/series.h"
#include "services/handlers.h"
#include "tests/services/raw_forms.h"
#include "tests/services/service_fixture.h"

namespace zarnet::test {
namespace {

// An account's results as ReadGameResults gives them.
struct Results {
  long long kon = 0, best = 0;
  double rating = 0;
  long long ses = 0, konl = 0, score = 0;
};

class Abuse : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string why;
    db_ = BackendDb(GetParam(), &cluster_, &why);
    if (db_.empty()) GTEST_SKIP() << "PostgreSQL suite skipped: " << why;
    ASSERT_TRUE(service_.Start(db_, "", extraArgs_));
  }

  std::string Post(const std::string& path, const std::string& body,
                   const std::string& source = "127.0.0.1") {
    const HttpReply r = service_.Post(path, body, source);
    EXPECT_EQ(r.status, 200) << path << " " << body;
    return Cp1251ToUtf8(r.body);
  }
  std::string Accounts(const std::string& body, const std::string& source = "127.0.0.1") {
    return Post("/accounts", body, source);
  }
  void Register(const std::string& nick, const std::string& source = "127.0.0.1") {
    ASSERT_TRUE(service_.RegisterPlayer(nick, source)) << nick;
  }
  std::string Submit(int board, const std::string& nick, long long score, const std::string& text,
                     const std::string& source) {
    return Post("/tables",
                TextForm({{"gid", std::to_string(board)},
                          {"nick", nick},
                          {"city", "Riga"},
                          {"country", "1-012"},
                          {"score", std::to_string(score)},
                          {"R7", "M"},
                          {"R8", "5.7f"},
                          {"R9", "#"},
                          {"R10", text + "*"}}),
                source);
  }
  std::string SetSeat(int table, int seat, int can, const std::string& nick,
                      const std::string& source) {
    const std::string n = std::to_string(seat);
    const bool taking = can == 1;
    return Post("/tournament",
                TextForm({{"clienton" + n, "0"},
                          {"gid", "88"},
                          {"num", std::to_string(table)},
                          {"can", std::to_string(can)},
                          {"nick" + n, nick},
                          {"score" + n, "0"},
                          {"kon" + n, "0"},
                          {"rating" + n, "0"},
                          {"country" + n, taking ? "Russia" : "X"},
                          {"city" + n, taking ? "Omsk" : "X"},
                          {"sex" + n, taking ? "M" : "X"},
                          {"ip" + n, taking ? "10.0.0.1" : "X"}}),
                source);
  }
  std::string SeatHolder(int table, int seat) {
    const std::string reply =
        Post("/tournament", ListForm({{"readclient" + std::to_string(seat), "0"},
                                      {"gid", "88"},
                                      {"num", std::to_string(table)}}));
    return reply.substr(1, reply.find(' ') - 1);
  }

  std::string SaveResults(const std::string& nick, const Results& r,
                          const std::string& source = "127.0.0.1") {
    char rating[40];
    std::snprintf(rating, sizeof rating, "%.15g", r.rating);
    return Accounts(TextForm({{"nick", nick},
                              {"pw", "pass1"},
                              {"crdtolkon", std::to_string(r.kon)},
                              {"crdtolbest", std::to_string(r.best)},
                              {"crdtolrating", rating},
                              {"crdtolses", std::to_string(r.ses)},
                              {"crdtolkonl", std::to_string(r.konl)},
                              {"crdtolscore", std::to_string(r.score)},
                              {"crdtolR1", "0"},
                              {"crdtolR2", "#"}}),
                    source);
  }
  Results ReadResults(const std::string& nick) {
    const std::string reply =
        Accounts(ListForm({{"nick", nick}, {"pw", "pass1"}, {"crdtolbest", "0"}}));
    Results r;
    EXPECT_EQ(std::sscanf(reply.c_str(), "$%lld %lld %lf %lld %lld %lld", &r.kon, &r.best,
                          &r.rating, &r.ses, &r.konl, &r.score),
              6)
        << reply;
    return r;
  }
  // One rated account game as the game books it: the start with its charge,
  // then the settlement with the series' difference `diff`.
  bool PlayAccountGame(const std::string& nick, Results& r, int diff) {
    const long long keptKonL = r.konl, cycleScore = r.score;
    Results start = r;
    start.kon = r.kon + 2;
    start.rating = AccountRatingStart(int(start.kon), r.rating);
    start.konl = 0;
    start.score = 0;
    if (SaveResults(nick, start) != "ok\n") return false;
    Results end = start;
    end.rating = AccountRatingSettle(int(start.kon), diff, start.rating);
    const long long finalScore = cycleScore + diff;
    if (keptKonL + 2 >= 50) {
      end.best = std::max(r.best, finalScore);
      end.ses = r.ses + 1;
      end.konl = 0;
      end.score = 0;
    } else {
      end.konl = keptKonL + 2;
      end.score = finalScore;
    }
    if (SaveResults(nick, end) != "ok\n") return false;
    r = end;
    return true;
  }

  PgCluster cluster_;
  ServiceProcess service_;
  std::string db_;
  std::string extraArgs_;
};

// Nobody frees a seated player's seat but the player (or the table process):
// not a stranger without a session, not the other seat's player.
TEST_P(Abuse, OnlyTheSeatedPlayerFreesHisSeat) {
  Register("Tom");
  Register("Ann", "127.0.0.3");
  ASSERT_EQ(SetSeat(3, 1, 1, "Tom", "127.0.0.1"), "ok\n");
  ASSERT_EQ(SetSeat(3, 2, 1, "Ann", "127.0.0.3"), "ok\n");
  const struct {
    int seat, can;
    const char* nick;
    const char* from;
  } refused[] = {
      {1, 0, "X", "127.0.0.2"},   {1, 2, "X", "127.0.0.2"}, {1, 0, "Tom", "127.0.0.2"},
      {1, 0, "X", "127.0.0.3"},   {2, 2, "X", "127.0.0.1"}, {2, 0, "Ann", "127.0.0.1"},
      {1, 0, "Ann", "127.0.0.3"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string("seat ") + std::to_string(c.seat) + " can " + std::to_string(c.can) +
                 " from " + c.from);
    EXPECT_EQ(SetSeat(3, c.seat, c.can, c.nick, c.from), "no\n");
  }
  EXPECT_EQ(SeatHolder(3, 1), "Tom");
  EXPECT_EQ(SeatHolder(3, 2), "Ann");
  Register("Eve", "127.0.0.2");
  EXPECT_EQ(SetSeat(3, 1, 1, "Eve", "127.0.0.2"), "is\n");
  // The players themselves leave as the lobby does; a free seat frees as ok.
  EXPECT_EQ(SetSeat(3, 1, 2, "X", "127.0.0.1"), "ok\n");
  EXPECT_EQ(SetSeat(3, 2, 0, "X", "127.0.0.3"), "ok\n");
  EXPECT_EQ(SetSeat(3, 2, 0, "X", "127.0.0.2"), "ok\n");
  EXPECT_EQ(SeatHolder(3, 1), "X");
  EXPECT_EQ(SeatHolder(3, 2), "X");
}

// One address posting under ever new names is held to its own limit, and a
// name that only looks like an account's nick is that account's.
TEST_P(Abuse, ChatFloodsAndLookAlikeNicksAreRefused) {
  Register("Tom");
  int posted = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i)
    posted += Submit(100, "Spam" + std::to_string(i), 1, "buy_now", "127.0.0.2").front() == '$';
  // One post each 3 s of the flood (it takes well under 3 s unless the machine is busy).
  const auto seconds =
      std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
  EXPECT_LE(posted, 1 + seconds.count() / 3) << "of 60 posts under rotating names from one address";
  EXPECT_GE(posted, 1);
  EXPECT_EQ(Submit(100, "Lena", 1, "hello", "127.0.0.3"), "$1\n") << "another address still posts";
  // Look-alikes: Cyrillic letters, case, 0 for o; on the chat, the boards and at registration.
  for (const char* lookAlike : {"Tом", "TOM", "T0m", "tом"}) {
    SCOPED_TRACE(lookAlike);
    EXPECT_EQ(Submit(100, lookAlike, 1, "I_am_Tom", "127.0.0.4"), "no\n");
    EXPECT_EQ(Submit(808, lookAlike, 6000, "#", "127.0.0.4"), "no\n");
  }
  EXPECT_FALSE(service_.RegisterPlayer("T0m", "127.0.0.4"));
  EXPECT_TRUE(service_.RegisterPlayer("To1", "127.0.0.4"));
  EXPECT_FALSE(service_.RegisterPlayer("Toi", "127.0.0.4"));
  EXPECT_EQ(Submit(100, "Tom", 1, "me", "127.0.0.1"), "$1\n") << "the owner himself";
}

// Guesses sent at once, when the next check is to wait, are checked once.
TEST_P(Abuse, ABurstOfGuessesIsCheckedOnce) {
  Register("Rita");
  const std::string guesser = "127.0.0.5";
  const auto login = [&](const std::string& pw, const std::string& from) {
    return service_
        .Post("/accounts", ListForm({{"nick", "Rita"}, {"pw", pw}, {"label0", "0"}}), from)
        .body;
  };
  for (int i = 0; i < 4; ++i) ASSERT_EQ(login("guess" + std::to_string(i), guesser), "no\n");
  // The fifth check starts a wait of one second; 40 at once must not all be checked.
  std::vector<std::thread> burst;
  for (int i = 0; i < 40; ++i)
    burst.emplace_back([&, i] { login("burst" + std::to_string(i), guesser); });
  for (auto& t : burst) t.join();
  // Had more than one been checked, the nick would wait 2^(checked-1) seconds
  // (up to a minute); with one it waits one second.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_EQ(login("pass1", "127.0.0.6").substr(0, 1), "$")
      << "the nick waits for more than one checked guess";
}

// Results claim no more than the deals reported; the boards and the balance
// follow from them.
TEST_P(Abuse, ResultsBoardsAndBonusStayWithinWhatWasPlayed) {
  Register("Cheat");
  Register("Fair");
  Results r;
  r.kon = 2;
  r.rating = 1e12;
  EXPECT_EQ(SaveResults("Cheat", r), "no\n");
  r.rating = AccountRatingStart(2, 0);
  r.ses = 1;
  EXPECT_EQ(SaveResults("Cheat", r), "no\n") << "a cycle of two deals";
  r.ses = 0;
  r.kon = 100;
  EXPECT_EQ(SaveResults("Cheat", r), "no\n") << "fifty games in one report";
  // Settling the same game again and again.
  Results cheat;
  ASSERT_TRUE(PlayAccountGame("Cheat", cheat, 100));
  // The game could have given 260: 100 were claimed, 160 are left.
  Results again = cheat;
  again.rating = AccountRatingSettle(int(cheat.kon), -50, cheat.rating);  // 150 - 50 more
  EXPECT_EQ(SaveResults("Cheat", again), "ok\n");
  Results third = again;
  third.rating = AccountRatingSettle(int(again.kon), -50, again.rating);
  EXPECT_EQ(SaveResults("Cheat", third), "no\n");
  EXPECT_EQ(Submit(1108, "Cheat", 6500, "#", "127.0.0.1"), "no\n") << "no completed cycle";
  EXPECT_EQ(Accounts(TextForm({{"nick", "Cheat"}, {"labelkuvsave", "0"}, {"R04", "25"}})), "no\n");

  // An honest cycle of 25 account games: one board entry at most its best, one bonus.
  Results fair;
  for (int game = 0; game < 25; ++game)
    ASSERT_TRUE(PlayAccountGame("Fair", fair, game % 3 == 0 ? -20 : 30)) << game;
  const Results saved = ReadResults("Fair");
  EXPECT_EQ(saved.kon, 50);
  EXPECT_EQ(saved.ses, 1);
  EXPECT_EQ(saved.best, 30 * 16 - 20 * 9);
  EXPECT_NEAR(saved.rating, fair.rating, 1e-6);
  EXPECT_EQ(Submit(1108, "Fair", 6500, "#", "127.0.0.1"), "no\n") << "above the cycle's best";
  EXPECT_EQ(Submit(1108, "Fair", saved.best, "#", "127.0.0.1"), "$1\n");
  EXPECT_EQ(Submit(1108, "Fair", saved.best, "#", "127.0.0.1"), "no\n") << "one entry per cycle";
  const auto credit = [&](const char* amount) {
    return Accounts(TextForm({{"nick", "Fair"}, {"labelkuvsave", "0"}, {"R04", amount}}));
  };
  EXPECT_EQ(credit("10"), "no\n") << "place 1 earned 25, not 10";
  EXPECT_EQ(credit("1000"), "no\n");
  EXPECT_EQ(
      Accounts(TextForm({{"nick", "Fair"}, {"labelkuvsave", "0"}, {"R04", "25"}}), "127.0.0.2"),
      "no\n")
      << "only from the owner's session";
  EXPECT_EQ(credit("25"), "ok\n");
  EXPECT_EQ(credit("25"), "no\n") << "once";
  EXPECT_EQ(Accounts(ListForm({{"nick", "Fair"}, {"labelkuvread", "0"}})), "$25$\n");
  // The next cycle's entry below the first takes place 2, which earns 10.
  for (int game = 0; game < 25; ++game)
    ASSERT_TRUE(PlayAccountGame("Fair", fair, game % 2 ? -10 : 10)) << game;
  EXPECT_EQ(Submit(1108, "Fair", 0, "#", "127.0.0.1"), "$2\n");
  EXPECT_EQ(credit("25"), "no\n");
  EXPECT_EQ(credit("10"), "ok\n");
  EXPECT_EQ(Accounts(ListForm({{"nick", "Fair"}, {"labelkuvread", "0"}})), "$35$\n");
  // The top ten holds what was played.
  const std::string top = Accounts(ListForm({{"crdtolkon", "0"}}));
  EXPECT_EQ(top.find("1e+12"), std::string::npos) << top;
}

// Kept replies answer whatever else the body carries, and a flood of
// different requests does not evict them: they come back even while the one
// pool thread is busy with password checks.
class AbuseKept : public Abuse {
 protected:
  void SetUp() override {
    extraArgs_ = "--threads 1 --queue 1";
    Abuse::SetUp();
  }
};

TEST_P(AbuseKept, KeptRepliesHoldForVariedBodiesAndFloods) {
  ASSERT_EQ(Submit(808, "p1", 500, "#", "127.0.0.1"), "$1\n");
  const std::string board = Post("/tables", "gid=808");
  ASSERT_EQ(Post("/tables", "gid=808"), board);
  // A flood of distinct reads of records around names nobody has.
  for (int i = 0; i < 4200; ++i)
    service_.Post("/tables", "gid=808&nick=n" + std::to_string(i) + "&city=Riga", "127.0.0.7");
  // Keep the pool busy with registrations (each hashes a password) meanwhile.
  std::atomic<bool> busy{true};
  std::vector<std::thread> checkers;
  for (int t = 0; t < 3; ++t)
    checkers.emplace_back([&, t] {
      for (int i = 0; busy; ++i)
        service_.RegisterPlayer("B" + std::to_string(t) + "n" + std::to_string(i),
                                "127.0.1." + std::to_string(t + 1));
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  int kept = 0, asked = 0;
  for (const std::string& body :
       {std::string("gid=808"), std::string("gid=808&x=1"), std::string("x=2&gid=808"),
        std::string("gid=0808&pad=") + std::string(100, 'p'), std::string("gid=%38%30%38")}) {
    for (int i = 0; i < 4; ++i, ++asked) {
      const HttpReply r =
          service_.Post("/tables", body + (i ? "&n=" + std::to_string(i) : std::string()));
      kept += r.status == 200 && Cp1251ToUtf8(r.body) == board;
    }
  }
  busy = false;
  for (auto& t : checkers) t.join();
  EXPECT_EQ(kept, asked) << "kept replies answered while the pool was busy";
}

INSTANTIATE_TEST_SUITE_P(Backends, Abuse, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(Backends, AbuseKept, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zarnet::test
