// SPDX-License-Identifier: GPL-3.0-or-later
// The scripts over raw HTTP, against SQLite and against PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/cipher.h"
#include "base/codec.h"
#include "services/handlers.h"
#include "services/storage.h"
#include "tests/services/raw_forms.h"
#include "tests/services/service_fixture.h"

namespace zarnet::test {
namespace {

// Each parameterised test gets a fresh service on the backend named by the parameter, with helpers
// that post forms from a chosen source address and return the reply decoded to UTF-8.
class Services : public ::testing::TestWithParam<std::string> {
 protected:
  // Runs before every test body, so no test shares accounts, boards or seats with another.
  void SetUp() override {
    std::string why;
    const std::string db = BackendDb(GetParam(), &cluster_, &why);
    // BackendDb returns an empty name with a reason when PostgreSQL cannot be set up; GTEST_SKIP
    // here skips the test body, so the PostgreSQL run is skipped rather than failed.
    if (db.empty()) GTEST_SKIP() << "PostgreSQL suite skipped: " << why;
    ASSERT_TRUE(service_.Start(db));
  }

  // Replies come back in cp1251; the checks read UTF-8.
  std::string Post(const std::string& path, const std::string& body,
                   const std::string& source = "127.0.0.1") {
    // The source is passed on as the caller's address; the service keys sessions, throttles and
    // seat ownership on it, so tests pick other loopback addresses to act as other players.
    const HttpReply r = service_.Post(path, body, source);
    // A non-200 status is recorded as a failure, but the body is still decoded and returned, so
    // the test's own comparison also reports what came back.
    EXPECT_EQ(r.status, 200) << path << " " << body;
    return Cp1251ToUtf8(r.body);
  }
  // Posts to the accounts script, which handles registration, login, results, profiles and counts
  // depending on which keys the form carries.
  std::string Accounts(const std::string& body, const std::string& source = "127.0.0.1") {
    return Post("/accounts", body, source);
  }
  // Posts to the record-board script; board 100 is used as a chat board in the tests below.
  std::string Tables(const std::string& body, const std::string& source = "127.0.0.1") {
    return Post("/tables", body, source);
  }

  // ASSERT_EQ in a void helper returns only from the helper, not from the calling test, so a
  // failed registration is reported but the test body goes on.
  void Register(const std::string& nick, const std::string& pw = "pass1",
                const std::string& city = "Moscow") {
    ASSERT_EQ(Accounts(TextForm({{"nick", nick},
                                 {"pw", pw},
                                 {"city", city},
                                 {"country1", "Russia"},
                                 {"country2", "1-001"},
                                 {"sex", "M"},
                                 {"email", nick + "@mail.ru"},
                                 {"dater", "01.02.2024"},
                                 {"R01", "xxx"},
                                 {"R02", "xxx"},
                                 {"R03", "xxx"},
                                 {"R04", "0"},
                                 {"R05", "0"},
                                 {"R06", "0"}})),
              "ok\n");
  }

  // The message or extra text goes in R10 with a '*' appended; on board 100 that text is the chat
  // message. The reply is "$" and the new place, or "no\n".
  std::string Submit(int board, const std::string& nick, long long score,
                     const std::string& r10 = "#", const std::string& source = "127.0.0.1") {
    return Tables(TextForm({{"gid", std::to_string(board)},
                            {"nick", nick},
                            {"city", "Riga"},
                            {"country", "1-012"},
                            {"score", std::to_string(score)},
                            {"R7", "M"},
                            {"R8", "5.7f"},
                            {"R9", "#"},
                            {"R10", r10 + "*"}}),
                  source);
  }
  // Every per-seat key carries the seat number as a suffix, so seat 2 sends nick2, score2 and so
  // on; gid 88 is the tournament and can=1 takes the seat.
  std::string SetSeat(int table, int seat, const std::string& nick,
                      const std::string& source = "127.0.0.1") {
    const std::string n = std::to_string(seat);
    return Post("/tournament",
                TextForm({{"clienton" + n, "0"},
                          {"gid", "88"},
                          {"num", std::to_string(table)},
                          {"can", "1"},
                          {"nick" + n, nick},
                          {"score" + n, "0"},
                          {"kon" + n, "0"},
                          {"rating" + n, "0"},
                          {"country" + n, "Russia"},
                          {"city" + n, "Omsk"},
                          {"sex" + n, "M"},
                          {"ip" + n, "10.0.0.1"}}),
                source);
  }
  // A successful login reply starts with '$' and a refusal is "no\n"; tests compare only the first
  // character when the rest does not matter.
  std::string Login(const std::string& nick, const std::string& pw,
                    const std::string& source = "127.0.0.1") {
    return Accounts(ListForm({{"nick", nick}, {"pw", pw}, {"label0", "0"}}), source);
  }

  // Declared before service_, so it is destroyed after it: members go in reverse order, and the
  // service stops before its PostgreSQL cluster does.
  PgCluster cluster_;
  ServiceProcess service_;
};

TEST_P(Services, RegistrationLoginAndRefusals) {
  // The Cyrillic city is read back through login further down, which checks the whole round trip.
  Register("Ivan", "secret1", "Москва");
  // The same nick in any case is taken.
  EXPECT_EQ(Accounts(TextForm({{"nick", "IVAN"},
                               {"pw", "other1"},
                               {"city", "Riga"},
                               {"country1", "Latvia"},
                               {"country2", "1-012"},
                               {"sex", "W"},
                               {"email", "i@x.lv"},
                               {"dater", "1.1.2024"},
                               {"R01", "xxx"},
                               {"R02", "xxx"},
                               {"R03", "xxx"},
                               {"R04", "0"},
                               {"R05", "0"},
                               {"R06", "0"}})),
            "is\n");
  // A wrong password and an unknown nick both give the same "no\n", so the reply does not reveal
  // whether the nick exists.
  EXPECT_EQ(Accounts(ListForm({{"nick", "Ivan"}, {"pw", "wrong1"}, {"label0", "0"}})), "no\n");
  EXPECT_EQ(Accounts(ListForm({{"nick", "Nobody"}, {"pw", "secret1"}, {"label0", "0"}})), "no\n");
  // The Cyrillic city, sent raw in cp1251, comes back in cp1251.
  EXPECT_EQ(Accounts(ListForm({{"nick", "Ivan"}, {"pw", "secret1"}, {"label0", "0"}})),
            "$Москва Russia 1-001 M Ivan@mail.ru 01.02.2024 xxx xxx xxx 0 0 0\n");
  // label1 returns the number of accounts; one here shows the case-insensitive duplicate "IVAN"
  // created nothing.
  EXPECT_EQ(Accounts(TextForm({{"label1", "0"}})), "$1\n");

  // Field checks: too long, Cyrillic nick, e-mail without a proper "@".
  const Pairs good = {{"nick", "Petr"},       {"pw", "pass1"},       {"city", "Riga"},
                      {"country1", "Latvia"}, {"country2", "1-012"}, {"sex", "M"},
                      {"email", "p@x.lv"},    {"dater", "1.1.2024"}};
  // One field and the bad value that replaces it in an otherwise valid form.
  struct Case {
    const char* key;
    const char* value;
  } bad[] = {{"nick", "Thirteen_char"},
             {"nick", "Пётр"},
             {"pw", "abc"},
             {"email", "@px.lv"},
             {"email", "px.lv@"},
             {"city", "A_city_name_of_16"},
             {"nick", "a b"}};
  // Each case copies the good form and overwrites just the matching key, so every refusal comes
  // from that one field alone.
  for (const Case& c : bad) {
    Pairs p = good;
    for (auto& [k, v] : p)
      if (k == c.key) v = c.value;
    EXPECT_EQ(Accounts(TextForm(p)), "no\n") << c.key << "=" << c.value;
  }
  // Still one account: none of the refused forms stored anything.
  EXPECT_EQ(Accounts(TextForm({{"label1", "0"}})), "$1\n");
  // The same good form, unchanged, is accepted and raises the count from 1 to 2.
  EXPECT_EQ(Accounts(TextForm(good)), "ok\n");
  EXPECT_EQ(Accounts(TextForm({{"label1", "0"}})), "$2\n");
}

TEST_P(Services, GameResultsRatingPlaceAndTopTen) {
  Register("Anna");
  Register("Boris");
  // The crdtolbest key turns a login into a read of the per-game results under the crdtol prefix.
  const auto read = [&](const std::string& nick, const std::string& pw) {
    return Accounts(ListForm({{"nick", nick}, {"pw", pw}, {"crdtolbest", "0"}}));
  };
  // A fresh account reads as eight zero or '#' fields.
  EXPECT_EQ(read("Anna", "pass1"), "$0 0 0 0 0 0 0 #\n");
  // One account game of two deals: a summed difference of 40 (Anna) and 60
  // (Boris) is the rating 40 / 2 + 2 / 50.
  const auto save = [&](const std::string& nick, const std::string& pw, const std::string& rating,
                        const std::string& score) {
    return Accounts(TextForm({{"nick", nick},
                              {"pw", pw},
                              {"crdtolkon", "2"},
                              {"crdtolbest", "0"},
                              {"crdtolrating", rating},
                              {"crdtolses", "0"},
                              {"crdtolkonl", "2"},
                              {"crdtolscore", score},
                              {"crdtolR1", "0"},
                              {"crdtolR2", "#"}}));
  };
  // A wrong password refuses both the save and the read.
  EXPECT_EQ(save("Anna", "bad11", "20.04", "40"), "no\n");
  EXPECT_EQ(read("Anna", "bad11"), "no\n");
  EXPECT_EQ(save("Anna", "pass1", "20.04", "40"), "ok\n");
  // Boris's rating is sent as 30,04 and shows as 30.04 in the top ten below.
  EXPECT_EQ(save("Boris", "pass1", "30,04", "60"), "ok\n");  // a comma reads as the point
  // The fields come back in the order they were saved: games 2, best 0, rating 20.04, ses 0, konl
  // 2, score 40, R1 0, R2 #.
  EXPECT_EQ(read("Anna", "pass1"), "$2 0 20.04 0 2 40 0 #\n");
  // A rating that is not a number is refused; Anna's stored 20.04 stays, as the top ten below
  // shows.
  EXPECT_EQ(save("Anna", "pass1", "abc", "40"), "no\n");

  // Top ten, highest rating first, each record ending in '*': Boris at 30.04 leads, then Anna at
  // 20.04.
  EXPECT_EQ(Accounts(ListForm({{"crdtolkon", "0"}})),
            "$1 Boris Moscow 1-001 1-001 M 30.04*$2 Anna Moscow 1-001 1-001 M 20.04*\n");
  // The place a given rating would take: 31 beats both players (1), 25.5 falls between them (2),
  // 20.04 ties Anna and takes her place (2), and 0 comes after both (3).
  const struct {
    const char* rating;
    const char* place;
  } places[] = {{"31", "$1\n"}, {"25.5", "$2\n"}, {"20.04", "$2\n"}, {"0", "$3\n"}};
  for (const auto& c : places)
    EXPECT_EQ(Accounts(TextForm({{"crdtolrating", c.rating}})), c.place) << c.rating;
  // Another game's prefix keeps its own results.
  EXPECT_EQ(Accounts(ListForm({{"nick", "Anna"}, {"pw", "pass1"}, {"abcdefbest", "0"}})),
            "$0 0 0 0 0 0 0 #\n");
}

// Profile saves need the password or the owner's session; reads need only the nick.
TEST_P(Services, ProfileNeedsTheOwnersPasswordAndKeepsTheTexts) {
  Register("Olga");
  Pairs profile = {{"nick", "Olga"},        {"pw", "pass1"},      {"labelinfosave", "0"},
                   {"namei", "Ольга"},      {"name2", "Smith"},   {"about", "Likes cards, 100%41"},
                   {"telephone", "+7 900"}, {"emailo", "o@x.ru"}, {"website", "http://o.ru"},
                   {"skype", ""},           {"ok", ""},           {"vk", ""},
                   {"telegram", "@olga"},   {"facebook", ""},     {"twitter", ""},
                   {"instagramm", ""},      {"youtube", "yt"}};
  // Index 1 is the "pw" pair, so this copy is the same form without a password.
  Pairs noPassword = profile;
  noPassword.erase(noPassword.begin() + 1);
  // Without the password only the owner's session may save it. The game's
  // text form escapes nothing, so its values are kept as sent.
  EXPECT_EQ(Accounts(TextForm(noPassword), "127.0.0.2"), "no\n");
  // With the password, from the registering address, the save succeeds.
  EXPECT_EQ(Accounts(TextForm(profile)), "ok\n");
  // The read joins the fourteen texts with '~' in the order they were sent, after labelinfosave;
  // each empty field leaves two tildes side by side.
  EXPECT_EQ(Accounts(ListForm({{"nick", "Olga"}, {"labelinforead", "0"}})),
            "$Ольга~Smith~Likes cards, 100%41~+7 900~o@x.ru~http://o.ru~~~~@olga~~~~yt\n");
  // An unknown nick gets "no\n" rather than an empty profile.
  EXPECT_EQ(Accounts(ListForm({{"nick", "Nobody"}, {"labelinforead", "0"}})), "no\n");
  // The game's own text form: raw blanks and cp1251.
  Pairs text = profile;
  // Index 3 is namei and index 5 is about; a second save replaces both texts.
  text[3].second = "Оля";
  text[5].second = "Likes cards";
  EXPECT_EQ(Accounts(TextForm(text)), "ok\n");
  EXPECT_EQ(Accounts(ListForm({{"nick", "Olga"}, {"labelinforead", "0"}})),
            "$Оля~Smith~Likes cards~+7 900~o@x.ru~http://o.ru~~~~@olga~~~~yt\n");
  // A '$' or '~' would break the reply record; a text over its box is refused.
  for (const char* about : {"a$b", "a~b", "123456789012345678901234567890123456789012345678901"}) {
    Pairs p = profile;
    p[5].second = about;
    EXPECT_EQ(Accounts(TextForm(p)), "no\n") << about;
  }
}

// Board 808 ranks scores highest first, and separate boards keep separate lists.
TEST_P(Services, RecordBoardPlacesTopTenAndAround) {
  const int board = 808;
  // An empty board replies with a bare newline.
  EXPECT_EQ(Tables(ListForm({{"gid", "808"}})), "\n");
  EXPECT_EQ(Submit(board, "p1", 500), "$1\n");
  EXPECT_EQ(Submit(board, "p2", 700), "$1\n");
  // p1 and p3 both have 500; p3 arrived later, so it takes place 3 behind p1, which p2's 700
  // pushed down to 2.
  EXPECT_EQ(Submit(board, "p3", 500), "$3\n");  // a tie goes after the earlier score
  EXPECT_EQ(Submit(board, "p4", 100), "$4\n");
  // Every 50 ties the ones before it, so each lands last: p5 at 5 through p12 at 12.
  for (int i = 5; i <= 12; ++i)
    EXPECT_EQ(Submit(board, "p" + std::to_string(i), 50), "$" + std::to_string(i) + "\n");
  // Board 908 starts its own list, so 6000 takes place 1 there and does not touch 808.
  EXPECT_EQ(Submit(908, "other", 6000), "$1\n");

  // The reply holds records of the form "$place board score nick country city R7 R8 R9 R10",
  // separated by '*'; the substring up to the second '$' is the first record.
  const std::string top = Tables(ListForm({{"gid", "808"}}));
  EXPECT_EQ(top.substr(0, top.find('$', 1)), "$1 808 700 p2 1-012 Riga M 5.7f # #*");
  // Ten '$' marks mean ten records, so p11 and p12 are cut off.
  EXPECT_EQ(std::count(top.begin(), top.end(), '$'), 10);
  EXPECT_NE(top.find("*$3 808 500 p3 "), std::string::npos);
  EXPECT_NE(top.find("*$10 808 50 p10 "), std::string::npos);
  EXPECT_EQ(top.find("p11"), std::string::npos);
  EXPECT_EQ(top.back(), '\n');

  // rgid returns the number of records on a board; an unknown board gives 0.
  EXPECT_EQ(Tables(ListForm({{"rgid", "808"}})), "$12\n");
  EXPECT_EQ(Tables(ListForm({{"rgid", "1234"}})), "$0\n");
  // The form with a nick returns the records around that nick's place: p11 is 11th, and the reply
  // runs from place 7 to place 12.
  const std::string around = Tables(TextForm({{"gid", "808"}, {"nick", "p11"}, {"city", "Riga"}}));
  EXPECT_EQ(around.rfind("$7 808 50 p7 ", 0), 0u) << around;
  EXPECT_NE(around.find("$12 808 50 p12 "), std::string::npos);
  // A nick that is not on the board gets an empty reply.
  EXPECT_EQ(Tables(TextForm({{"gid", "808"}, {"nick", "ghost"}, {"city", "Riga"}})), "\n");

  // Fields that would break the record list, or are too long, are refused.
  for (const char* nick : {"a*b", "a$b", "a b", "thirteen_char"})
    EXPECT_EQ(Submit(board, nick, 1), "no\n") << nick;
  // An eleven-digit score is refused, whatever the board.
  EXPECT_EQ(Tables(TextForm({{"gid", "808"},
                             {"nick", "x"},
                             {"city", "c"},
                             {"country", "1-000"},
                             {"score", "99999999999"}})),
            "no\n");
  // Still twelve records: none of the refused submissions were stored.
  EXPECT_EQ(Tables(ListForm({{"rgid", "808"}})), "$12\n");

  // Scores no cycle of 50 deals can reach, and boards of other games, are refused.
  for (long long score : {6501LL, -6501LL, 2147483647LL})
    EXPECT_EQ(Submit(board, "p13", score), "no\n") << score;
  // Board 555 is refused even with a valid score.
  EXPECT_EQ(Submit(555, "p13", 10), "no\n");
  // -6500 is the lowest score accepted, and it ranks last at 13.
  EXPECT_EQ(Submit(board, "p13", -6500), "$13\n");
}

TEST_P(Services, ChatBoardNumbersMessagesAndLimitsEachPoster) {
  // The service numbers the messages itself, whatever number was sent.
  EXPECT_EQ(Submit(100, "Lena", 1, "Hello_all"), "$1\n");
  // Max posts from another address, so Lena's rate limit does not apply; the new message takes
  // place 1.
  EXPECT_EQ(Submit(100, "Max", 1, "Привет", "127.0.0.2"), "$1\n");
  // Lena's second post is refused, and "again" never appears on the board.
  EXPECT_EQ(Submit(100, "Lena", 3, "again"), "no\n");  // within 15 s
  const std::string board = Tables(ListForm({{"gid", "100"}}));
  // The score field shows the service's message number, 2 for Max and 1 for Lena, although both
  // sent 1.
  EXPECT_EQ(
      board,
      "$1 100 2 Max 1-012 Riga M 5.7f # Привет*$2 100 1 Lena 1-012 Riga M 5.7f # Hello_all*\n");
  // An 81-character message is refused, from a fresh address so no rate limit is involved.
  EXPECT_EQ(Submit(100, "Oleg", 2, std::string(81, 'x'), "127.0.0.3"), "no\n");
}

TEST_P(Services, AnAccountsNickActsOnlyFromItsOwnersSession) {
  Register("Tom");  // registering opens Tom's session from 127.0.0.1
  Register("Ann");
  const std::string away = "127.0.0.2";
  EXPECT_EQ(SetSeat(6, 1, "Tom", away), "no\n");
  EXPECT_EQ(Accounts(TextForm({{"nick", "Tom"}, {"labelkuvsave", "0"}, {"R04", "25"}}), away),
            "no\n");
  EXPECT_EQ(Submit(808, "Tom", 6000, "#", away), "no\n");
  EXPECT_EQ(Submit(100, "Tom", 1, "I_am_Tom", away), "no\n");
  Pairs profile = {{"nick", "Tom"}, {"labelinfosave", "0"}, {"namei", "Fake"}};
  EXPECT_EQ(Accounts(TextForm(profile), away), "no\n");
  // The profile reads as fourteen empty fields (thirteen tildes), so the forged namei was not
  // stored.
  EXPECT_EQ(Accounts(ListForm({{"nick", "Tom"}, {"labelinforead", "0"}})), "$~~~~~~~~~~~~~\n");
  // A free name still posts, and waits before the next post; that does not
  // silence the same name at another address, nor the account's owner.
  EXPECT_EQ(Submit(100, "Incognito", 1, "hello", away), "$1\n");
  // The second post of the same name from the same address within the wait is refused.
  EXPECT_EQ(Submit(100, "Incognito", 1, "again", away), "no\n");
  // The same name from another address is not under that wait.
  EXPECT_EQ(Submit(100, "Incognito", 1, "me_too", "127.0.0.1"),
            "$1\n");  // the newest message leads
  std::this_thread::sleep_for(
      std::chrono::milliseconds(3100));  // the address's own limit: 5 posts in 15 s
  // Tom, an account nick, posts from his own session's address.
  EXPECT_EQ(Submit(100, "Tom", 1, "me", "127.0.0.1"), "$1\n");
  // At home everything works; a login from the other address opens a session there too.
  EXPECT_EQ(Submit(808, "Tom", 6000), "$1\n");
  EXPECT_EQ(Accounts(TextForm(profile)), "ok\n");
  EXPECT_EQ(Login("Tom", "pass1", away).substr(0, 1), "$");
  EXPECT_EQ(SetSeat(6, 1, "Tom", away), "ok\n");
  EXPECT_EQ(SetSeat(6, 2, "Ann", away), "no\n");
}

// Five wrong guesses from one address make both that address and the nick wait.
TEST_P(Services, FailedLoginsMakeTheNickAndTheAddressWait) {
  Register("Rita");
  const std::string guesser = "127.0.0.5";
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(Login("Rita", "guess" + std::to_string(i), guesser), "no\n");
  // Even the right password waits now, from that address and for that nick.
  EXPECT_EQ(Login("Rita", "pass1", guesser), "no\n");
  // It is also refused from a fresh address, so the wait is tied to the nick, not just to the
  // address.
  EXPECT_EQ(Login("Rita", "pass1", "127.0.0.6"), "no\n");
  EXPECT_EQ(Login("Rita", "pass1", "127.0.0.6").find('$'), std::string::npos);
  // After 2.5 seconds the right password logs in from 127.0.0.6.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(Login("Rita", "pass1", "127.0.0.6").substr(0, 1), "$");
}

// Sixteen registered players race for seat 1 of table 8; taking a seat must be atomic, so exactly
// one gets "ok\n" and the rest "is\n".
TEST_P(Services, SixteenTakersOfOneSeatGetOneOk) {
  std::vector<std::string> nicks;
  for (int i = 0; i < 16; ++i) {
    nicks.push_back("Taker" + std::to_string(i));
    Register(nicks.back());
  }
  // Sized in advance, so each thread writes only its own slot and none of them resizes the vector.
  std::vector<std::string> replies(16);
  std::vector<std::thread> takers;
  for (int i = 0; i < 16; ++i)
    takers.emplace_back([&, i] {
      // Goes through service_.Post directly, so the raw body is compared and the status is not
      // checked.
      replies[i] =
          service_
              .Post("/tournament",
                    "clienton1=0&gid=88&num=8&can=1&nick1=" + nicks[i] +
                        "&score1=0&kon1=0&rating1=0&country1=Russia&city1=Omsk&sex1=M&ip1=10.0.0.1")
              .body;
    });
  // Every thread is joined before the counts are read.
  for (auto& t : takers) t.join();
  EXPECT_EQ(std::count(replies.begin(), replies.end(), "ok\n"), 1);
  EXPECT_EQ(std::count(replies.begin(), replies.end(), "is\n"), 15);
}

TEST_P(Services, StatisticsSumTheReports) {
  // Reading statistics for board 808.
  auto stats = [&] { return Post("/statistics", ListForm({{"gid", "808"}})); };
  EXPECT_EQ(stats(), "$0 0 0 # 0 0 0 0 0 0 0 0 0 0 0 0 0 #*\n");
  // Every accepted report gets ok, and every refused one gets no.
  const std::string ok = "$ ok #\n", no = "$ no #\n";
  EXPECT_EQ(Post("/statistics", TextForm({{"gid", "808"}, {"stat1", "1"}, {"stat2", "1"}})), ok);
  EXPECT_EQ(Post("/statistics", TextForm({{"gid", "808"}, {"stat1", "1"}, {"stat2", "0"}})), ok);
  EXPECT_EQ(Post("/statistics", TextForm({{"gid", "808"}, {"stat3", "1"}, {"stat4", "Vera"}})), ok);
  // The report carries R1 to R6 as 10, 20, ... 60 and R7 to R12 as 0; sent twice, it sums to 20
  // ... 120.
  Pairs report = {{"gid", "808"}};
  for (int i = 1; i <= 12; ++i)
    report.push_back({"R" + std::to_string(i), i <= 6 ? std::to_string(i * 10) : "0"});
  EXPECT_EQ(Post("/statistics", TextForm(report)), ok);
  EXPECT_EQ(Post("/statistics", TextForm(report)), ok);
  // Board 908 counts separately and does not change the sums read for 808.
  EXPECT_EQ(Post("/statistics", TextForm({{"gid", "908"}, {"stat1", "1"}, {"stat2", "1"}})), ok);
  // Inflated or negative counters are refused.
  EXPECT_EQ(Post("/statistics", TextForm({{"gid", "808"}, {"stat1", "1000"}, {"stat2", "1"}})), no);
  // report[1] is R1; -5 makes the whole report refused, so R1 stays at 20.
  report[1].second = "-5";
  EXPECT_EQ(Post("/statistics", TextForm(report)), no);
  // stat1 summed to 2 and stat2 to 1 (1 + 0), stat4 keeps the name Vera, and R1 to R6 are doubled.
  EXPECT_EQ(stats(), "$2 1 1 Vera 20 40 60 80 100 120 0 0 0 0 0 0 0 #*\n");
}

TEST_P(Services, TournamentSeatsRatingsAndTopTen) {
  Register("Tom");
  Register("Ada");
  // A nick of "X" frees the seat, and sends X in the text fields with a score of 0.
  const auto seat = [&](int table, int s, int can, const std::string& nick) {
    const std::string n = std::to_string(s);
    const bool leave = nick == "X";
    // The adjacent literals "client" "on" join into the key "clienton".
    return Post("/tournament", TextForm({{"client"
                                          "on" +
                                              n,
                                          "0"},
                                         {"gid", "88"},
                                         {"num", std::to_string(table)},
                                         {"can", std::to_string(can)},
                                         {"nick" + n, nick},
                                         {"score" + n, leave ? "0" : "999"},
                                         {"kon" + n, "0"},
                                         {"rating" + n, "0"},
                                         {"country" + n, leave ? "X" : "Russia"},
                                         {"city" + n, leave ? "X" : "Omsk"},
                                         {"sex" + n, leave ? "X" : "M"},
                                         {"ip" + n, leave ? "X" : "10.0.0.1"}}));
  };
  EXPECT_EQ(seat(3, 1, 1, "Tom"), "ok\n");
  EXPECT_EQ(seat(3, 1, 1, "Ada"), "is\n");
  // Tom already sits at table 3, so a second seat at table 4 is refused.
  EXPECT_EQ(seat(4, 1, 1, "Tom"), "no\n");       // one seat at a time
  EXPECT_EQ(seat(5, 1, 1, "Stranger"), "no\n");  // no account
  EXPECT_EQ(seat(3, 2, 1, "Ada"), "ok\n");
  // The figures on a seat are the service's own, not the 999 sent.
  const std::string rs =
      Post("/tournament", ListForm({{"readclient1", "0"}, {"gid", "88"}, {"num", "3"}}));
  // readclient1 on table 3 shows seat 1: the rating is the service's 1000, and score and kon are
  // 0.
  EXPECT_EQ(rs, "$Tom 0 0 1000 Russia Omsk M 10.0.0.1\n");
  // An empty seat reads as X with zero figures.
  EXPECT_EQ(Post("/tournament", ListForm({{"readclient2", "0"}, {"gid", "88"}, {"num", "1"}})),
            "$X 0 0 0 X X M X\n");
  // readtable10 lists tables from 10 down, each record holding the host, port tablesBase()+table
  // and both seats.
  const std::string tables = Post("/tournament", ListForm({{"readtable10", "88"}, {"gid", "88"}}));
  const std::string base = std::to_string(service_.tablesBase());
  EXPECT_EQ(tables.rfind("$10 127.0.0.1 " + std::to_string(service_.tablesBase() + 10) +
                             " 2 0 X X 0 0 0 X X M X X",
                         0),
            0u);
  // Table 3's record holds Tom in seat 1 and Ada in seat 2.
  EXPECT_NE(tables.find(
                "*$3 127.0.0.1 " + std::to_string(service_.tablesBase() + 3) +
                " 0 0 X Tom 0 0 1000 Russia Omsk M 10.0.0.1 Ada 0 0 1000 Russia Omsk M 10.0.0.1*"),
            std::string::npos)
      << tables;
  // Leaving: a nick of another table is refused; the seat's own nick, or the
  // address that took a seat of the table, may free it.
  Register("Eve");
  // Eve sits at table 7, so she cannot free seat 2 at table 3.
  EXPECT_EQ(seat(7, 1, 1, "Eve"), "ok\n");
  EXPECT_EQ(seat(3, 2, 2, "Eve"), "no\n");
  EXPECT_EQ(seat(3, 2, 2, "Ada"), "ok\n");
  // Seat 1 belongs to Tom, but the freeing request comes from the address that took a seat at that
  // table.
  EXPECT_EQ(seat(3, 1, 0, "X"), "ok\n");  // same (loopback) address as the taker
  // Freeing a seat that is already free still replies "ok\n".
  EXPECT_EQ(seat(3, 1, 0, "X"), "ok\n");  // already free
  // The freed seat can be taken again, even by Ada, who just left seat 2.
  EXPECT_EQ(seat(3, 1, 1, "Ada"), "ok\n");

  // Tom's tournament rating reads as two zeros and 1000.
  EXPECT_EQ(Post("/tournament", TextForm({{"readrating88", "0"}, {"nick", "Tom"}})), "$0 0 1000\n");
  // A rating of 1000 would place first.
  EXPECT_EQ(Post("/tournament", TextForm({{"placer88", "0"}, {"rating1", "1000"}})), "$1\n");
  // top10s gives an empty reply, since no tournament results have been saved.
  EXPECT_EQ(Post("/tournament", ListForm({{"top10s88", "0"}, {"nick", "z"}})), "\n");
  EXPECT_EQ(Post("/tournament", ListForm({{"serverinforead", "0"}, {"gid", "88"}})),
            "$Y Welcome_to_the_Zarnet_online_tournament!\n");
  // gid 77 is not the tournament and is refused.
  EXPECT_EQ(Post("/tournament", ListForm({{"readtable10", "77"}, {"gid", "77"}})), "no\n");
}

TEST_P(Services, DirectoryAddressFilesAndLimits) {
  // The directory is a GET with no body.
  const HttpReply dir = RawHttp(service_.httpPort(), "GET", "/directory", "");
  ASSERT_EQ(dir.status, 200);
  const std::string base = "http://127.0.0.1:" + std::to_string(service_.httpPort());
  // Reads the value that follows the key and one separator character up to the next '#',
  // deciphered with kAddressKey; "?" when deciphering fails.
  const auto value = [&](const std::string& key) {
    const size_t at = dir.body.find(key) + key.size() + 1;
    return Decipher(dir.body.substr(at, dir.body.find('#', at) - at), kAddressKey).value_or("?");
  };
  // Each script path is the service's own address plus the script's path.
  EXPECT_EQ(value("WTGamesPatt"), base + "/tables");
  EXPECT_EQ(value("StatPath"), base + "/statistics");
  EXPECT_EQ(value("AccPath"), base + "/accounts");
  // The pause entry is listed only while the CTGamesPause file exists in the data folder.
  EXPECT_EQ(dir.body.find("Pause"), std::string::npos);
  std::ofstream(service_.dataDir() + "/CTGamesPause").put('\n');
  EXPECT_NE(RawHttp(service_.httpPort(), "GET", "/directory", "").body.find("CTGamesPause#"),
            std::string::npos);

  // get_ip.php returns the caller's address as plain text.
  EXPECT_EQ(RawHttp(service_.httpPort(), "GET", "/get_ip.php", "").body, "127.0.0.1");

  EXPECT_EQ(RawHttp(service_.httpPort(), "GET", "/avatars/Olga.jpg", "").status, 404);
  // Avatars are served from the data folder's avatars directory, byte for byte.
  std::ofstream(service_.dataDir() + "/avatars/Olga.jpg", std::ios::binary) << "\xFF\xD8jpeg";
  const HttpReply photo = RawHttp(service_.httpPort(), "GET", "/avatars/Olga.jpg", "");
  EXPECT_EQ(photo.status, 200);
  EXPECT_EQ(photo.body, "\xFF\xD8jpeg");
  std::ofstream(service_.dataDir() + "/secret.jpg") << "x";
  // Paths that climb out of the served folder get 404, whether '..' is written plainly or as %2F.
  EXPECT_EQ(RawHttp(service_.httpPort(), "GET", "/avatars/../secret.jpg", "").status, 404);
  EXPECT_EQ(RawHttp(service_.httpPort(), "GET", "/avatars/..%2Fsecret.jpg", "").status, 404);
  EXPECT_EQ(RawHttp(service_.httpPort(), "GET", "/downloads/progr/cards/..%2Fzarnet.db", "").status,
            404);
  // The download folder hands out libraries only, whatever else lies there.
  std::filesystem::create_directories(service_.dataDir() + "/downloads");
  // Only the .dll is served; the .clb in the same folder gets 404.
  std::ofstream(service_.dataDir() + "/downloads/KuvBackG03.dll", std::ios::binary) << "rcc";
  std::ofstream(service_.dataDir() + "/downloads/Zarnet.clb") << "players";
  EXPECT_EQ(RawHttp(service_.httpPort(), "GET", "/downloads/progr/cards/KuvBackG03.dll", "").body,
            "rcc");
  EXPECT_EQ(RawHttp(service_.httpPort(), "GET", "/downloads/progr/cards/Zarnet.clb", "").status,
            404);

  // Bodies over 64 KiB are refused before any work.
  const HttpReply big = service_.Post("/tables", "gid=808&nick=" + std::string(70 * 1024, 'a'));
  EXPECT_EQ(big.status, 413);
  // A form with no known key gets "no\n".
  EXPECT_EQ(service_.Post("/accounts", "nonsense=1").body, "no\n");

  // A clean stop on SIGTERM.
  service_.Stop();
  // Stop sends SIGTERM, and exit code 0 confirms a clean shutdown.
  EXPECT_EQ(service_.exitCode(), 0);
}

// Sums past the game's 32-bit counters are shown at the limit, not wrapped.
TEST(StatisticsSums, AreClampedToThirtyTwoBits) {
  // Talks to storage and Services directly, with no HTTP process.
  const std::string dir = MakeTempDir("zarnet-stats");
  {
    auto db = services::OpenStorage("sqlite", dir);
    std::array<int64_t, 12> sums{};
    // Two reports of 3 000 000 000 sum to 6 000 000 000, past INT32_MAX, and read back as
    // 2147483647.
    sums[0] = 3'000'000'000LL;
    db->AddStats(808, 0, 0, 0, nullptr, sums);
    db->AddStats(808, 0, 0, 0, nullptr, sums);
    // A default config is enough for the statistics read.
    services::Services s(*db, services::ServiceConfig{});
    EXPECT_EQ(s.Statistics("gid=808", services::Caller{"127.0.0.1", 0}),
              "$0 0 0 # 2147483647 0 0 0 0 0 0 0 0 0 0 0 0 #*\n");
  }
  // Runs after the block, once the storage and Services are destroyed.
  RemoveTree(dir);
}

// Behind a balancer the caller is the address it forwards, but only a
// balancer named on the command line is believed.
TEST(Balancer, OnlyATrustedProxyNamesTheCaller) {
  ServiceProcess service;
  ASSERT_TRUE(service.Start("sqlite", "", "--trusted-proxy 127.0.0.1"));
  struct Case {
    const char* name;
    const char* source;
    const char* header;
    int status;
    const char* caller;
  };
  // Each case: source address, extra header, expected status, and the caller get_ip.php should
  // report.
  const Case cases[] = {
      {"a player's own header is ignored", "127.0.0.2", "X-Real-IP: 10.1.2.3\r\n", 200,
       "127.0.0.2"},
      {"the balancer names the caller", "127.0.0.1", "X-Real-IP: 10.1.2.3\r\n", 200, "10.1.2.3"},
      {"a mapped IPv4 caller is plain IPv4", "127.0.0.1", "X-Real-IP: ::ffff:10.1.2.4\r\n", 200,
       "10.1.2.4"},
      {"the balancer must name someone", "127.0.0.1", "", 400, ""},
      {"a list is no address", "127.0.0.1", "X-Real-IP: 10.1.2.3, 10.0.0.1\r\n", 400, ""},
      {"a word is no address", "127.0.0.1", "X-Real-IP: nobody\r\n", 400, ""},
  };
  // The body is compared only for 200 replies; a 400 body is not checked.
  for (const Case& c : cases) {
    const HttpReply r =
        RawHttp(service.httpPort(), "GET", "/get_ip.php", "", "", c.source, c.header);
    EXPECT_EQ(r.status, c.status) << c.name;
    if (c.status == 200) {
      EXPECT_EQ(r.body, c.caller) << c.name;
    }
  }

  // The session opened through the balancer belongs to the forwarded address.
  const std::string forwarded = "X-Real-IP: 10.1.2.3\r\n";
  const auto post = [&](const std::string& body, const char* source, const std::string& header) {
    return RawHttp(service.httpPort(), "POST", "/tournament", body,
                   "application/x-www-form-urlencoded", source, header)
        .body;
  };
  // Registered through the balancer, so Tom's session belongs to 10.1.2.3.
  ASSERT_EQ(RawHttp(service.httpPort(), "POST", "/accounts",
                    "nick=Tom&pw=pass1&city=Omsk&country1=Russia&country2=1-001&sex=M&email=t@x.ru&"
                    "dater=1.1.2024"
                    "&R01=xxx&R02=xxx&R03=xxx&R04=0&R05=0&R06=0",
                    "application/x-www-form-urlencoded", "127.0.0.1", forwarded)
                .body,
            "ok\n");
  const std::string seat =
      "clienton1=0&gid=88&num=5&can=1&nick1=Tom&score1=0&kon1=0&rating1=0&country1=Russia&city1="
      "Omsk&sex1=M&ip1=X";
  // A request from the proxy with no X-Real-IP is refused, so the body is empty.
  EXPECT_EQ(post(seat, "127.0.0.1", ""), "") << "no caller, no seat";
  EXPECT_EQ(post(seat, "127.0.0.2", forwarded), "no\n")
      << "a player cannot claim the session's address";
  // A different forwarded address is not Tom's session.
  EXPECT_EQ(post(seat, "127.0.0.1", "X-Real-IP: 10.1.2.9\r\n"), "no\n");
  EXPECT_EQ(post(seat, "127.0.0.1", forwarded), "ok\n");
}

// One SQLite file belongs to one process: split roles need PostgreSQL.
TEST(Balancer, SplitRolesRefuseSqlite) {
  // A SQLite start with either split role must fail.
  for (const char* role : {"--role http", "--role tables"}) {
    ServiceProcess service;
    EXPECT_FALSE(service.Start("sqlite", "", role)) << role;
  }
}

// HTTP instances report the tournament server on only while a process runs
// the table servers, so the lobby offers no seat nobody can play.
TEST(Roles, TheLobbySeesWhetherATableProcessRuns) {
  PgCluster cluster;
  std::string why;
  const std::string db = BackendDb("postgresql", &cluster, &why);
  if (db.empty()) GTEST_SKIP() << why;
  ServiceProcess http;
  ASSERT_TRUE(http.Start(db, "", "--role http"));
  // The first three characters of serverinforead: "$Y " when a table process runs, "$N " when none
  // does.
  const auto state = [&] {
    return http.Post("/tournament", "serverinforead=0&gid=88").body.substr(0, 3);
  };
  EXPECT_EQ(state(), "$N ");
  {
    ServiceProcess tables;
    ASSERT_TRUE(tables.Start(db, "", "--role tables"));
    EXPECT_EQ(state(), "$Y ");
  }
  // The claim goes with the table process's connection.
  std::string after = state();
  // Polls up to 50 times, 100 ms apart, for about 5 seconds in all.
  for (int i = 0; i < 50 && after != "$N "; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    after = state();
  }
  EXPECT_EQ(after, "$N ");
}

// The name generator uses the backend string, so the test names end in sqlite or postgresql.
INSTANTIATE_TEST_SUITE_P(Backends, Services, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace zarnet::test
