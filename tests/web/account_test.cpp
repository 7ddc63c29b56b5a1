// SPDX-License-Identifier: GPL-3.0-or-later
// The account session against zarnet-services on loopback, and the checks
// and files it stands on.
#include "web/account.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>

#include "base/atomic_file.h"
#include "base/cipher.h"
#include "engine/engine.h"
#include "records/series_files.h"
#include "tests/services/service_fixture.h"
#include "tests/support/quiet_outlets.h"
#include "tests/support/recording_view.h"
#include "web/account_outlets.h"

namespace zarnet {
namespace {

// Each row gives a text, the field kind that judges it and the code the check must return. Kind 1
// passes 12 characters but not 13 and refuses Cyrillic; kind 2 takes Cyrillic but not a blank;
// kind 4 needs text on both sides of the @; kind 0 judges a single character.
TEST(AccountChecks, FieldRules) {
  const std::string cyr = "\xC8\xE2\xE0\xED";  // cp1251 "Иван"
  // `kind` picks which field's rules apply, and `result` is the exact value CheckAccountField must
  // return for that text.
  struct Case {
    std::string text;
    int kind, result;
  } cases[] = {
      {"Anna", 1, 3},
      {"A", 1, 1},
      {"abcdefghijkl", 1, 3},
      {"abcdefghijklm", 1, 1},  // 13 characters
      {cyr, 1, 1},              // no Cyrillic in a nick
      {cyr, 2, 2},              // a Cyrillic city is fine
      {"Omsk-2", 2, 3},
      {"Sankt Peterburg", 2, 1},  // a blank
      {"abc", 3, 1},
      {"ab#d", 3, 1},
      {"a@b", 4, 3},
      {"@ab", 4, 1},
      {"ab@", 4, 1},
      {"ab", 4, 1},
      {"", 1, 1},
      {"&", 0, 1},
      {"\xB8", 0, 3},  // ё
      {"_", 0, 3},
  };
  // The message prints the text and kind, so a failing row can be found among rows that share a
  // text.
  for (const Case& c : cases)
    EXPECT_EQ(CheckAccountField(c.text, c.kind), c.result) << c.text << " " << c.kind;
  // This is the same text and kind as the `{cyr, 1, 1}` row, which CheckAccountField refuses.
  EXPECT_EQ(CheckNameField(cyr, 1), 2);  // other windows take Cyrillic nicks
}

// `sizes` is indexed by continent number, so slot 0 is unused and `sizes[c]` lines up with the
// 1-based loop. Entry 0 of every table is "Unknown".
TEST(AccountChecks, CountryTables) {
  const int sizes[] = {0, 49, 52, 36, 15, 24, 55};
  for (int c = 1; c <= kContinents; ++c) {
    ASSERT_EQ(CountryCount(c), sizes[c]) << c;
    EXPECT_STREQ(CountryAt(c, 0).english, "Unknown");
    std::set<std::string> shorts;
    for (int i = 0; i < CountryCount(c); ++i) {
      const std::string s = CountryAt(c, i).shortName;
      // Short names hold no blanks; a name with a blank is written with an underscore, as
      // "Czech_Republic" shows below.
      EXPECT_EQ(s.find(' '), std::string::npos) << s;
      EXPECT_TRUE(shorts.insert(s).second || i == 0) << s;
    }
  }
  EXPECT_STREQ(CountryAt(1, 1).shortName, "Russia");
  EXPECT_STREQ(CountryAt(1, 16).shortName, "Czech_Republic");
  int c = 0, i = 0;
  // Index 54 is the last of continent 6's 55 entries. Packing the pair as `c * 1000 + i` checks
  // both parts at once: 6 and 54 give 6054.
  EXPECT_TRUE(ParseCountryCode(CountryCode(6, 54), &c, &i));
  EXPECT_EQ(c * 1000 + i, 6054);
  // "1-049" is one past continent 1's 49 entries, 0 to 48. "7-001" is past the six continents in
  // `sizes`. The others have the wrong separator, a letter in the digits, or nothing at all.
  for (const char* bad : {"1-049", "7-001", "1_001", "1-0a1", ""})
    EXPECT_FALSE(ParseCountryCode(bad, &c, &i)) << bad;
  // Tournament rows carry the name the account was registered with.
  EXPECT_EQ(CountryCodeByName("Russia"), "1-001");
  // The lookup accepts both the underscore and the blank form. "Unknown" still yields an empty
  // code, although it is entry 0 of every table.
  EXPECT_EQ(CountryCodeByName("Czech_Republic"), "1-016");
  EXPECT_EQ(CountryCodeByName("Czech Republic"), "1-016");
  EXPECT_EQ(CountryCodeByName("Unknown"), "");
  EXPECT_EQ(CountryCodeByName("Atlantis"), "");
}

// UserFilePath is given the program folder with a trailing slash and returns a file named
// kUserFileName in that folder's parent.
TEST(AccountChecks, UserFileLivesBesideTheProgramFolder) {
  const std::string dir = test::MakeTempDir("zarnet-userfile");
  std::filesystem::create_directory(dir + "/Zarnet");
  const std::string path = UserFilePath(dir + "/Zarnet/");
  EXPECT_EQ(path, dir + "/" + kUserFileName);
  // Before anything is written, the read finds no file and yields an empty result.
  EXPECT_FALSE(ReadUserFile(path));
  ASSERT_TRUE(WriteUserFile(path, {"Anna", EncipherPassword("s3cret")}));
  const auto back = ReadUserFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->nick, "Anna");
  EXPECT_EQ(DecipherPassword(back->pwC), "s3cret");
  EXPECT_NE(ReadWholeFile(path)->find("Kuv User File\r\nAnna\r\n"), std::string::npos);
  // It holds the enciphered password: the owner's alone, also after an older
  // copy of the game left it readable to others.
  struct stat st {};
  // The mode is checked after a fresh write. It is then widened to 0644 and the file rewritten, so
  // WriteUserFile must set the mode itself rather than keep the one already on disk.
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_EQ(chmod(path.c_str(), 0644), 0);
  ASSERT_TRUE(WriteUserFile(path, {"Anna", EncipherPassword("n3w")}));
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The first line differs from the header only in letter case, and that is enough for the read to
  // refuse the file.
  ReplaceFile(path, "Kuv user file\r\nAnna\r\nxx\r\n");
  EXPECT_FALSE(ReadUserFile(path));  // a foreign first line
  EXPECT_TRUE(DeleteUserFile(path));
  EXPECT_TRUE(DeleteUserFile(path));  // nothing left is fine
  test::RemoveTree(dir);
}

// A zero pair of arguments must give 0 from DialIq. DialCount truncates instead of rounding:
// 999999 shows as "999K" and 1234567 as "1M". 2500000000 needs a long long and shows as "2G".
// DialMode maps 0 and 14 alike to 1, and 13 to 7.
TEST(InfoDial, FiguresAndModes) {
  EXPECT_EQ(DialIq(300, 700), 70);
  EXPECT_EQ(DialIq(0, 0), 0);
  struct Case {
    long long n;
    const char* text;
  } cases[] = {{999, "999"}, {1000, "1K"}, {999999, "999K"}, {1234567, "1M"}, {2500000000LL, "2G"}};
  for (const Case& c : cases) EXPECT_EQ(DialCount(c.n), c.text);
  EXPECT_EQ(DialMode(0), 1);
  EXPECT_EQ(DialMode(13), 7);
  EXPECT_EQ(DialMode(14), 1);
}

// One service instance and a session pointed at it.
// The account's books of a series played off the tournament.
struct NoTourBooks : AccountSeriesBooks {
  using AccountSeriesBooks::AccountSeriesBooks;
  // Reporting no tournament rating makes CloseSeries treat the series as played off the
  // tournament.
  bool ReadTourRating(int32_t&) override { return false; }
};

// A single service process with a sqlite store serves the whole suite, so accounts and statistics
// pile up from test to test. Each test gets its own temporary folder and session.
class AccountService : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    service_ = new test::ServiceProcess;
    // If the service does not start, this assertion in SetUpTestSuite fails every test of the
    // suite.
    ASSERT_TRUE(service_->Start("sqlite"));
  }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  // An account series from `konAtStart` to `konNo` deals, closed through the engine's books.
  SeriesCloseResult CloseAccountSeries(int32_t konAtStart, int32_t konNo, int32_t scoreBase,
                                       int32_t diff, bool loggedIn) {
    // This builds a Game on the account slot with the series counters set by hand, so CloseSeries
    // closes it as if the deals had been played. For example, konAtStart 0 and konNo 2 pass 2 as
    // the deal count.
    RecordingView view;
    Game g(&view);
    g.opt.PlayerSlot = kSlotAccount;
    g.match = &LocalMatch::ForSlot(kSlotAccount);
    g.gs.KonAtStart = konAtStart;
    g.gs.KonNo = konNo;
    g.gs.ScoreBase = scoreBase;
    SeriesBooks books;
    // The books start from the session's Game as read at booking, so the settlement is worked from
    // the charged rating.
    books.Account = session->Game;
    books.LoggedIn = loggedIn;
    // Series files go to the same Zarnet folder that SetUp creates under the temporary directory.
    FolderSeriesFiles files(ProgramFiles{dir + "/Zarnet"});
    NoTourBooks accounts(*session);
    testing::QuietSeriesScreen screen;
    return CloseSeries(g, books, {files, accounts, screen}, diff, konNo - konAtStart);
  }
  void SetUp() override {
    dir = test::MakeTempDir("zarnet-account");
    std::filesystem::create_directory(dir + "/Zarnet");
    // All three service addresses share one base built from the service's HTTP port and differ
    // only in their last path part.
    const std::string base = "http://127.0.0.1:" + std::to_string(service_->httpPort()) + "/";
    web = std::make_unique<WebServices>(
        client, ServiceAddresses{base + "accounts", base + "statistics", base + "tables"});
    // The session's user file sits beside the Zarnet folder, as
    // UserFileLivesBesideTheProgramFolder requires.
    session = std::make_unique<AccountSession>(*web, UserFilePath(dir + "/Zarnet"));
  }
  void TearDown() override { test::RemoveTree(dir); }

  // A new account, logged in.
  void Register(const std::string& nick, const std::string& pw = "pass1") {
    // Defaults are put first, so the fields set next override them.
    session->PutRegistrationDefaults();
    session->User.Nick = nick;
    session->SetPassword(pw);
    session->User.City = "Omsk";
    session->User.EMail = nick + "@x.ru";
    // A fixed date is passed, so DateR can be checked exactly. CreateAccount returns 0 here and 1
    // for a nick that is already taken.
    ASSERT_EQ(session->CreateAccount("01.02.2026"), 0);
  }

  // This reads the record straight from the service, past the session, to show what was actually
  // stored.
  TKuvGame ServerRecord(const std::string& nick, const std::string& pw = "pass1") {
    TKuvGame g;
    EXPECT_TRUE(web->ReadGameResults(nick, pw, &g));
    return g;
  }

  static test::ServiceProcess* service_;
  std::string dir;
  ServiceClient client;
  std::unique_ptr<WebServices> web;
  std::unique_ptr<AccountSession> session;
};
test::ServiceProcess* AccountService::service_ = nullptr;

TEST_F(AccountService, RegisterLoginLogoutAndRemember) {
  Register("Vera");
  EXPECT_EQ(session->State, AccountState::LoggedIn);
  EXPECT_EQ(session->User.DateR, "01.02.2026");
  // The count is at least 1 because the account just made exists, and other tests may have added
  // more.
  EXPECT_GE(session->Members, 1);
  EXPECT_TRUE(session->ResultsRead);

  // The same nick again is taken, and the guest keeps no date.
  AccountSession other(*web, UserFilePath(dir + "/Zarnet"));
  // Copying the whole User repeats the nick "Vera", so the service must refuse it.
  other.User = session->User;
  EXPECT_EQ(other.CreateAccount("02.02.2026"), 1);
  EXPECT_EQ(other.State, AccountState::Guest);
  EXPECT_EQ(other.User.DateR, "00.00.0000");

  // R04 is set to a nonzero value so that logging out can be seen to clear it.
  session->User.R04 = 7;
  ASSERT_TRUE(session->LoginOrLogout());  // out
  EXPECT_EQ(session->State, AccountState::Guest);
  EXPECT_EQ(session->User.R04, 0);

  // A wrong password leaves the session a guest. The correct one then logs back in and brings the
  // stored city with it.
  session->SetPassword("wrong");
  EXPECT_FALSE(session->LoginOrLogout());
  EXPECT_EQ(session->State, AccountState::Guest);
  session->SetPassword("pass1");
  ASSERT_TRUE(session->LoginOrLogout());
  EXPECT_EQ(session->State, AccountState::LoggedIn);
  EXPECT_EQ(session->User.City, "Omsk");

  // RememberLogin writes the user file, and a new session logs in from that file alone during
  // StartUpLogin. ForgetLogin deletes it, so the third session stays a guest.
  ASSERT_TRUE(session->RememberLogin());
  EXPECT_TRUE(session->UserFileExists());
  AccountSession next(*web, UserFilePath(dir + "/Zarnet"));
  next.StartUpLogin();
  EXPECT_EQ(next.State, AccountState::LoggedIn);
  EXPECT_EQ(next.User.Nick, "Vera");
  EXPECT_EQ(next.User.EMail, "Vera@x.ru");
  ASSERT_TRUE(session->ForgetLogin());
  EXPECT_FALSE(session->UserFileExists());
  AccountSession third(*web, UserFilePath(dir + "/Zarnet"));
  third.StartUpLogin();
  EXPECT_EQ(third.State, AccountState::Guest);
}

TEST_F(AccountService, RememberedPasswordWithHashLogsInWithADash) {
  // The account's password has a dash, but the remembered file holds '#', which kind 3 of
  // CheckAccountField refuses. Start-up login succeeds with the dash, and Pw ends up with the
  // dash.
  Register("Dasha", "ab-cd");
  WriteUserFile(UserFilePath(dir + "/Zarnet"), {"Dasha", EncipherPassword("ab#cd")});
  AccountSession next(*web, UserFilePath(dir + "/Zarnet"));
  next.StartUpLogin();
  EXPECT_EQ(next.State, AccountState::LoggedIn);
  EXPECT_EQ(next.User.Pw, "ab-cd");
}

TEST_F(AccountService, RatedSeriesBooksTheChargeAndSettles) {
  Register("Rita");
  session->SetRatedPlay(true);
  EXPECT_EQ(session->State, AccountState::RatedPlay);
  // Booking charges two deals on the service before any card is played, and it locks rated play
  // until EndRatedSeries.
  ASSERT_TRUE(session->BookRatedStart());
  EXPECT_FALSE(session->RatedPlayAllowed());  // locked while the series runs
  TKuvGame charged = ServerRecord("Rita");
  EXPECT_EQ(charged.Kon, 2);
  EXPECT_DOUBLE_EQ(charged.Rating, AccountRatingStart(2, 0.0));
  EXPECT_EQ(session->Game.Kon, 0);  // the series counts from the values read

  // Two deals won by 30 in all, closed through the engine's books.
  const SeriesCloseResult r = CloseAccountSeries(0, 2, 0, 30, true);
  // The series closes from 0 to 2 deals at a score difference of 30, with the player logged in.
  EXPECT_TRUE(r.accountSettled);
  session->EndRatedSeries();
  EXPECT_EQ(session->State, AccountState::LoggedIn);
  const TKuvGame settled = ServerRecord("Rita");
  EXPECT_EQ(settled.Kon, 2);
  EXPECT_EQ(settled.KonL, 2);
  EXPECT_EQ(settled.Score, 30);
  EXPECT_NEAR(settled.Rating, AccountRatingSettle(2, 30, charged.Rating), 1e-6);
  // The game report reached the statistics.
  TKuvStat st;
  ASSERT_TRUE(web->ReadStatistics(kServiceGame, &st));
  // The statistics are compared with at least, not equal to, because the shared service also holds
  // figures from other tests.
  EXPECT_GE(st.StatX[1], 2);
  EXPECT_GE(st.StatX[3], 30);
}

TEST_F(AccountService, CompletedCycleGoesToTheAccountBoardWithItsBonus) {
  Register("Cyc");
  // 24 account games played as the game books them (the service takes no
  // more than the reported deals allow): 48 deals, a cycle score of 100.
  TKuvGame g;
  // Each game saves twice, the way a rated series does. The first save books the start, with Kon
  // up by 2, the rating charged, and KonL and Score at 0. The second saves the settled values. The
  // first 20 games win by 5, so 24 games make 48 deals with a cycle score of 100.
  for (int game = 0; game < 24; ++game) {
    const int diff = game < 20 ? 5 : 0;
    TKuvGame start = g;
    start.Kon = g.Kon + 2;
    start.Rating = AccountRatingStart(start.Kon, g.Rating);
    start.KonL = 0;
    start.Score = 0;
    ASSERT_TRUE(web->SaveGameResults("Cyc", "pass1", start));
    g.Kon = start.Kon;
    g.Rating = AccountRatingSettle(start.Kon, diff, start.Rating);
    g.KonL += 2;
    g.Score += diff;
    ASSERT_TRUE(web->SaveGameResults("Cyc", "pass1", g));
  }
  session->SetRatedPlay(true);
  ASSERT_TRUE(session->BookRatedStart());
  EXPECT_EQ(session->Game.KonL, 48);

  // Two more deals, won by 20, make 50 deals. The cycle's best becomes 100 + 20 = 120, and KonL
  // and Score start again from 0. The series settles even with `loggedIn` false.
  const SeriesCloseResult r = CloseAccountSeries(48, 50, 100, 20, false);
  ASSERT_TRUE(r.accountSettled);
  EXPECT_EQ(r.place, 1);
  EXPECT_EQ(r.bonus, 25);
  EXPECT_EQ(session->User.R04, 25);  // the balance read after the credit
  const TKuvGame settled = ServerRecord("Cyc");
  EXPECT_EQ(settled.Sessions, 1);
  EXPECT_EQ(settled.Best, 120);
  EXPECT_EQ(settled.KonL, 0);
  EXPECT_EQ(settled.Score, 0);
  RecordList board;
  // The account board is read back, and first place is found at index 1.
  ASSERT_TRUE(web->ReadRecords(1108, &board));
  EXPECT_EQ(board[1].Nick, "Cyc");
  EXPECT_EQ(board[1].Score, 120);
}

TEST_F(AccountService, AbandonedSeriesKeepsTheCharge) {
  Register("Olga");
  session->SetRatedPlay(true);
  ASSERT_TRUE(session->BookRatedStart());
  session->EndRatedSeries();  // left without a settlement
  const TKuvGame g = ServerRecord("Olga");
  EXPECT_EQ(g.Kon, 2);
  EXPECT_LT(g.Rating, -70.0);  // -150 over two deals, plus 2/50
}

TEST(AccountOffline, NothingAnswersNothingHangs) {
  ServiceClient client;
  // Port 9 on loopback is expected to have no listener, so every request fails at once instead of
  // hanging.
  const std::string dead = "http://127.0.0.1:9/";
  WebServices web(client, {dead + "accounts", dead + "statistics", dead + "tables"});
  const std::string dir = test::MakeTempDir("zarnet-offline");
  const std::string userFile = dir + "/" + kUserFileName;
  WriteUserFile(userFile, {"Anna", EncipherPassword("pass1")});
  AccountSession s(web, userFile);
  s.StartUpLogin();
  EXPECT_EQ(s.State, AccountState::Guest);
  EXPECT_FALSE(s.RefreshTopTen());
  s.ReadMembers();
  // -1 is left when the member count could not be read.
  EXPECT_EQ(s.Members, -1);
  int asked = 0;
  // The hook is asked after each failed connection, and it answers yes twice, then no. The read
  // therefore tries three times before it gives up.
  s.ask.repeatAfterNoConnection = [&] { return ++asked < 3; };
  TKuvGame g;
  EXPECT_FALSE(s.ReadForSettlement(&g));
  EXPECT_EQ(asked, 3);  // asked until the player gave up
  DialLabels l;
  l.noConnect = "NO CONNECT";
  // Every dial mode that DialMode can produce, 1 to 7, must fail with the figure "00" and the
  // no-connection label in its hint.
  for (int mode = 1; mode <= 7; ++mode) {
    const DialReading d = ReadDial(mode, s, l);
    EXPECT_TRUE(d.failed) << mode;
    EXPECT_EQ(d.figure, "00");
    EXPECT_NE(d.hint.find("NO CONNECT"), std::string::npos);
  }
  test::RemoveTree(dir);
}

}  // namespace
}  // namespace zarnet
