// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/service_requests.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "tests/support/loopback_http.h"

namespace zarnet {
namespace {

using testing::LoopbackHttp;

TEST(AccountReplies, RecordFieldsInTheirPlaces) {
  TKuvUser u;
  // The blank-separated fields land by position: city first, the country code third, sex fourth as
  // one letter, the date sixth, and the tenth field, 125, in R04.
  ApplyAccountRecord("$Omsk Russia 1-001 W a@b.c 01.02.2024 xxx xxx xxx 125 0 0$", &u);
  EXPECT_EQ(u.City, "Omsk");
  EXPECT_EQ(u.Country2, "1-001");
  EXPECT_EQ(u.Sex, 'W');
  EXPECT_EQ(u.DateR, "01.02.2024");
  EXPECT_EQ(u.R04, 125);
  TKuvGame g;
  // The rating uses a comma as its decimal mark, so "1523,75" becomes 1523.75. The fourth field is
  // not checked here and the fifth goes to KonL.
  ApplyGameResults("$120 310 1523,75 2 20 -15 0 #$", &g);
  EXPECT_EQ(g.Kon, 120);
  EXPECT_EQ(g.Best, 310);
  EXPECT_DOUBLE_EQ(g.Rating, 1523.75);
  EXPECT_EQ(g.KonL, 20);
  EXPECT_EQ(g.Score, -15);
}

TEST(AccountReplies, TopTenTakesTenAndKeepsTheRest) {
  std::string reply;
  // Record i reads "$i ni c x 1-00d W 15i.5*" with d = i mod 10. So record 1 carries rating 151.5,
  // and records 11 and 12 lie past the ten slots.
  for (int i = 1; i <= 12; ++i)
    reply += "$" + std::to_string(i) + " n" + std::to_string(i) + " c x 1-00" +
             std::to_string(i % 10) + " W 15" + std::to_string(i) + ".5*";
  reply += "\n";
  TopTenList top;
  ApplyTopTen(reply, &top);
  // Slots are numbered from 1, so top[10] holds the tenth record.
  EXPECT_EQ(top[10].Nick, "n10");
  EXPECT_EQ(top[1].Country, "1-001");  // field 5 overwrites field 4
  EXPECT_EQ(top[1].Sex, 'W');
  EXPECT_DOUBLE_EQ(top[1].Rating, 151.5);
  TopTenList few;
  ApplyTopTen("$1 a c x 1-001 W 10*$2 b c x 1-001 W 9*$3 c c x 1-001 W 8*\n", &few);
  // With only three records, slot 4 keeps the values a fresh list starts with.
  EXPECT_EQ(few[4].Sex, 'M');
  EXPECT_EQ(few[4].Rating, 0.0);
}

TEST(RecordReplies, BoardRowsAndStatistics) {
  RecordList list;
  // Fields go by position: place, a number not checked here, score, nick and so on, with the last
  // field before '*' as R10. A slot without a record gets the board id 808 passed in and R10 "#*".
  ApplyRecordList("$1 77 412 Anna 1-001 Omsk M 5.7f 21:05_Zarnet hello*\n", 808, &list);
  EXPECT_EQ(list[1].Place, 1);
  EXPECT_EQ(list[1].Score, 412);
  EXPECT_EQ(list[1].Nick, "Anna");
  EXPECT_EQ(list[1].R10, "hello");
  EXPECT_EQ(list[2].GID, 808);
  EXPECT_EQ(list[2].R10, "#*");
  TKuvStat s;
  // StatX[1] to StatX[12] come from the fifth to sixteenth fields, and the last field, after a 0,
  // becomes StatZ.
  ApplyStatistics("$10 7 3 Anna 1 2 3 4 5 6 7 8 9 10 11 12 0 z*\n", &s);
  EXPECT_EQ(s.Stat1, 10);
  EXPECT_EQ(s.Stat4, "Anna");
  EXPECT_EQ(s.StatX[1], 1);
  EXPECT_EQ(s.StatX[12], 12);
  EXPECT_EQ(s.StatZ, "z");
  // The profile fields are '~'-separated between the dollars. The two empty ones are kept, so the
  // website lands sixth and Skype seventh; a reply without '$' leaves Name1 empty.
  const TInfo14 p = ProfileFromReply("$Ann~Lee~hi~~~site~sk$");
  EXPECT_EQ(p.Name2, "Lee");
  EXPECT_EQ(p.WebSite, "site");
  EXPECT_EQ(p.Skype, "sk");
  EXPECT_EQ(ProfileFromReply("no").Name1, "");
}

TEST(WebServices, RegistrationOverLoopback) {
  LoopbackHttp http;
  std::string body;
  http.server.Post("/accounts", [&](const httplib::Request& req, httplib::Response& res) {
    body = req.body;
    // The header asks the server to close each connection once it has answered.
    res.set_header("Connection", "close");
    res.set_content(body.find("nick=Taken") != std::string::npos ? "is." : "ok.", "text/plain");
  });
  http.Start();
  ServiceClient client;
  const std::string base = http.Base();
  WebServices web(client, {base + "/accounts", base + "/statistics", base + "/tables"});
  TKuvUser u;
  u.Nick = "Anna";
  u.Pw = "secret";
  u.City = "Omsk";
  // RegisterAccount gives 0 for an "ok" reply, 1 for "is" and 2 when no answer comes. The body
  // shows every field in a fixed order, those the test never set included.
  EXPECT_EQ(web.RegisterAccount(u), 0);
  EXPECT_EQ(body,
            "nick=Anna&pw=secret&city=Omsk&country1=Russia&country2=1-001&sex=M&email=#&"
            "dater=00.00.0000&R01=xxx&R02=xxx&R03=xxx&R04=0&R05=0&R06=0");
  u.Nick = "Taken";
  EXPECT_EQ(web.RegisterAccount(u), 1);
  http.Stop();
  EXPECT_EQ(web.RegisterAccount(u), 2);  // nobody answers
}

TEST(WebServices, RecordsListLeavesTheThreeSecondTimeOutOnTheSharedClient) {
  // Takes the requests and never answers: a client without a read time-out
  // would wait for it.
  LoopbackHttp silent;
  silent.AnswerNothing();
  silent.Start();
  const std::string base = silent.Base();
  ServiceClient client;
  WebServices web(client, {base + "/accounts", base + "/statistics", base + "/tables"});
  RecordList list;
  EXPECT_FALSE(web.ReadRecords(808, &list));
  // ReadRecords sets a 3000 ms read time-out on the client it was given and leaves it there. So
  // the following ReadAccount fails after about three seconds, inside the 2.5 to 6 s window.
  EXPECT_EQ(client.ReadTimeoutMs(), 3000);
  TKuvUser u;
  u.Nick = "Anna";
  u.Pw = "pass1";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(web.ReadAccount(&u));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_GE(waited, std::chrono::milliseconds(2500));
  EXPECT_LT(waited, std::chrono::milliseconds(6000));
  EXPECT_EQ(u.City, "#");  // the initial values stay
}

TEST(WebServices, CyrillicGoesEscapedInTheListFormAndRawInTheTextForm) {
  LoopbackHttp http;
  std::vector<std::string> bodies;
  http.server.Post("/accounts", [&](const httplib::Request& req, httplib::Response& res) {
    bodies.push_back(req.body);
    res.set_header("Connection", "close");
    res.set_content("no\n", "text/plain");
  });
  http.Start();
  ServiceClient client;
  const std::string base = http.Base();
  WebServices web(client, {base + "/accounts", base + "/statistics", base + "/tables"});
  const std::string ivan = "\xC8\xE2\xE0\xED";  // cp1251
  TKuvUser u;
  u.Nick = ivan;
  u.Pw = "a b";
  web.ReadAccount(&u);
  web.ReadProfile(ivan);
  TInfo14 info;
  info.About = ivan + " $x~";
  web.SaveProfile("Anna", "pass1", info);
  http.Stop();
  ASSERT_EQ(bodies.size(), 3u);
  // The list form sends the nick as escaped UTF-8 and the blank in the password as '+'; each
  // request carries its own label pair.
  EXPECT_EQ(bodies[0], "nick=%D0%98%D0%B2%D0%B0%D0%BD&pw=a+b&label0=0");
  EXPECT_EQ(bodies[1], "nick=%D0%98%D0%B2%D0%B0%D0%BD&labelinforead=0");
  // The profile save uses the text form, so the nick bytes go raw. The '$' record marker and the
  // '~' field separator in About both become blanks.
  EXPECT_NE(bodies[2].find("&about=" + ivan + "  x &"), std::string::npos) << bodies[2];
  // An empty first name still goes out as an empty pair.
  EXPECT_EQ(bodies[2].rfind("nick=Anna&pw=pass1&labelinfosave=0&namei=&", 0), 0u);
}

}  // namespace
}  // namespace zarnet
