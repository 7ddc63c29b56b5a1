// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/service_requests.h"

#include "base/number_text.h"

namespace zarnet {
namespace {

// Builds a game-scoped form key as kGamePrefix followed by key, so P("kon") yields that prefix
// with "kon" appended; the game-specific fields use it and the shared account fields do not.
std::string P(const char* key) {
  return std::string(kGamePrefix) + key;
}
std::string N(long long v) {
  return std::to_string(v);
}

// Converts a reply field with ReadInteger and falls back to the caller's value when it does not
// parse, so a garbled field leaves the existing value in place.
int32_t IntOr(const std::string& text, int32_t fallback) {
  const auto v = ReadInteger(text);
  return v ? static_cast<int32_t>(*v) : fallback;
}

// The profile texts cannot carry the reply's own markers.
std::string ProfileText(std::string s) {
  // '$' and '~' both become spaces, so "a~b" is sent as "a b"; ProfileFromReply splits the profile
  // reply on '~'.
  for (char& c : s)
    if (c == '$' || c == '~') c = ' ';
  return s;
}

// Yields -1 both when the request fails and when the body is not a number; ReadRatingPlace,
// ReadMemberCount, ReadGameCount and SubmitRecord all report through it.
long long NumberOr(const HttpReply& r) {
  if (!r.ok) return -1;
  const auto n = ParseNumber(r.body);
  return n ? *n : -1;
}

}  // namespace

// Every request in this file passes through here, and the user agent is set on the shared client
// before each post.
HttpReply WebServices::Post(const std::string& url, const std::string& body) {
  client_.SetUserAgent("KuvSpecAccess");
  return client_.PostForm(url, body);
}

// R01 to R03 are always sent as "xxx", whatever u holds. The "is" token is tested before "ok", so
// a reply carrying both maps to 1; a transport failure and a reply with neither map to 2.
int WebServices::RegisterAccount(const TKuvUser& u) {
  const HttpReply r = Post(addr_.accounts, TextFormBody({{"nick", u.Nick},
                                                         {"pw", u.Pw},
                                                         {"city", u.City},
                                                         {"country1", u.Country1},
                                                         {"country2", u.Country2},
                                                         {"sex", std::string(1, u.Sex)},
                                                         {"email", u.EMail},
                                                         {"dater", u.DateR},
                                                         {"R01", "xxx"},
                                                         {"R02", "xxx"},
                                                         {"R03", "xxx"},
                                                         {"R04", N(u.R04)},
                                                         {"R05", N(u.R05)},
                                                         {"R06", N(u.R06)}}));
  if (!r.ok) return 2;
  const ReplyTokens t = ParseTokens(r.body);
  return t.is ? 1 : t.ok ? 0 : 2;
}

// Fields go in reply order: City, Country1, Country2, Sex, EMail, DateR, R01, R02 and R03, then
// R04 to R06 as integers. Fields past the twelfth are ignored, and a short record leaves the later
// members untouched.
void ApplyAccountRecord(std::string_view reply, TKuvUser* u) {
  const auto f = ParseRecord(reply);
  std::string* texts[] = {&u->City,  &u->Country1, &u->Country2, nullptr, &u->EMail,
                          &u->DateR, &u->R01,      &u->R02,      &u->R03};
  for (size_t i = 0; i < f.size() && i < 12; ++i) {
    if (i == 3) {
      // Only the first character is taken as Sex, and an empty field keeps the current value.
      if (!f[i].empty()) u->Sex = f[i][0];
    } else if (i < 9) {
      *texts[i] = f[i];
    } else {
      // Fields 9 to 11 map to R04, R05 and R06, so a non-numeric tenth field keeps the old R05.
      int32_t* ints[] = {&u->R04, &u->R05, &u->R06};
      *ints[i - 9] = IntOr(f[i], *ints[i - 9]);
    }
  }
}

bool WebServices::ReadAccount(TKuvUser* u) {
  // The reset comes before the request so that a failed or refused read leaves these values
  // behind; note that Sex becomes '#' here, not the struct default 'M'.
  u->City = u->Country1 = u->Country2 = u->EMail = u->R01 = u->R02 = u->R03 = "#";
  u->Sex = '#';
  u->DateR = "00.00.0000";
  u->R04 = u->R05 = u->R06 = 0;
  const HttpReply r =
      Post(addr_.accounts, ListFormBody({{"nick", u->Nick}, {"pw", u->Pw}, {"label0", "0"}}));
  // The caller gets false on a transport failure or a "no" token, with the reset values still in
  // u.
  if (!r.ok || ParseTokens(r.body).no) return false;
  ApplyAccountRecord(r.body, u);
  return true;
}

// Record i fills slot i+1, so slot 0 keeps its default. Field 0 is not read. Country is set from
// field 3 and then from field 4 when present, so the later field wins.
void ApplyTopTen(std::string_view reply, TopTenList* top) {
  const auto records = ParseRecordList(reply);
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& f = records[i];
    TKuvTop10& e = (*top)[i + 1];
    if (f.size() >= 2) e.Nick = f[1];
    if (f.size() >= 3) e.City = f[2];
    if (f.size() >= 4) e.Country = f[3];
    if (f.size() >= 5) e.Country = f[4];
    if (f.size() >= 6 && !f[5].empty()) e.Sex = f[5][0];
    if (f.size() >= 7) e.Rating = ReadDecimal(f[6]).value_or(e.Rating);
  }
}

bool WebServices::ReadAccountTopTen(TopTenList* top) {
  *top = TopTenList{};
  // The whole list is cleared first, so a failed request returns all-default entries.
  const HttpReply r = Post(addr_.accounts, ListFormBody({{P("kon"), "0"}}));
  if (!r.ok) return false;
  ApplyTopTen(r.body, top);
  return true;
}

long long WebServices::ReadRatingPlace(double rating) {
  // The rating is formatted by ServiceReal. The result is the place the service reports, or -1.
  return NumberOr(Post(addr_.accounts, TextFormBody({{P("rating"), ServiceReal(rating)}})));
}

long long WebServices::ReadMemberCount() {
  return NumberOr(Post(addr_.accounts, TextFormBody({{"label1", "0"}})));
}

TInfo14 ProfileFromReply(std::string_view reply) {
  TInfo14 p;
  // A "no" token yields an empty profile rather than a partial one.
  if (ParseTokens(reply).no) return p;
  const auto f = ParseRecord(reply, '~');
  // The reply order puts WebSite before Skype, unlike the member order of TInfo14; at most 14
  // '~'-separated fields are read.
  std::string* fields[] = {&p.Name1,    &p.Name2,   &p.About,      &p.Telephone, &p.EMailO,
                           &p.WebSite,  &p.Skype,   &p.OK,         &p.VK,        &p.Telegram,
                           &p.FaceBook, &p.Twitter, &p.Instagramm, &p.YouTube};
  for (size_t i = 0; i < f.size() && i < 14; ++i) *fields[i] = f[i];
  return p;
}

TInfo14 WebServices::ReadProfile(const std::string& nick) {
  const HttpReply r = Post(addr_.accounts, ListFormBody({{"nick", nick}, {"labelinforead", "0"}}));
  return r.ok ? ProfileFromReply(r.body) : TInfo14{};
}

bool WebServices::SaveProfile(const std::string& nick, const std::string& pw, const TInfo14& i) {
  const HttpReply r = Post(addr_.accounts, TextFormBody({{"nick", nick},
                                                         {"pw", pw},
                                                         {"labelinfosave", "0"},
                                                         {"namei", ProfileText(i.Name1)},
                                                         {"name2", ProfileText(i.Name2)},
                                                         {"about", ProfileText(i.About)},
                                                         {"telephone", ProfileText(i.Telephone)},
                                                         {"emailo", ProfileText(i.EMailO)},
                                                         {"website", ProfileText(i.WebSite)},
                                                         {"skype", ProfileText(i.Skype)},
                                                         {"ok", ProfileText(i.OK)},
                                                         {"vk", ProfileText(i.VK)},
                                                         {"telegram", ProfileText(i.Telegram)},
                                                         {"facebook", ProfileText(i.FaceBook)},
                                                         {"twitter", ProfileText(i.Twitter)},
                                                         {"instagramm", ProfileText(i.Instagramm)},
                                                         {"youtube", ProfileText(i.YouTube)}}));
  // Success needs both a delivered request and an "ok" token in the reply.
  return r.ok && ParseTokens(r.body).ok;
}

// Fields in order are Kon, Best, Rating, Sessions, KonL, Score, R1 and R2. Any field that does not
// parse keeps the value set before the call.
void ApplyGameResults(std::string_view reply, TKuvGame* g) {
  const auto f = ParseRecord(reply);
  if (f.size() >= 1) g->Kon = IntOr(f[0], g->Kon);
  if (f.size() >= 2) g->Best = IntOr(f[1], g->Best);
  if (f.size() >= 3) g->Rating = ReadDecimal(f[2]).value_or(g->Rating);
  if (f.size() >= 4) g->Sessions = IntOr(f[3], g->Sessions);
  if (f.size() >= 5) g->KonL = IntOr(f[4], g->KonL);
  if (f.size() >= 6) g->Score = IntOr(f[5], g->Score);
  if (f.size() >= 7) g->R1 = IntOr(f[6], g->R1);
  if (f.size() >= 8) g->R2 = f[7];
}

bool WebServices::ReadGameResults(const std::string& nick, const std::string& pw, TKuvGame* g) {
  // Best and KonL are not reset here, so on failure they keep whatever the caller had.
  g->Kon = g->Score = g->Sessions = 0;
  g->Rating = 0.0;
  g->PlayNow = 'N';
  g->R1 = 0;
  g->R2 = "#";
  const HttpReply r =
      Post(addr_.accounts, ListFormBody({{"nick", nick}, {"pw", pw}, {P("best"), "0"}}));
  if (!r.ok || ParseTokens(r.body).no) return false;
  ApplyGameResults(r.body, g);
  return true;
}

bool WebServices::SaveGameResults(const std::string& nick, const std::string& pw,
                                  const TKuvGame& g) {
  const HttpReply r = Post(addr_.accounts, TextFormBody({{"nick", nick},
                                                         {"pw", pw},
                                                         {P("kon"), N(g.Kon)},
                                                         {P("best"), N(g.Best)},
                                                         {P("rating"), ServiceReal(g.Rating)},
                                                         {P("ses"), N(g.Sessions)},
                                                         {P("konl"), N(g.KonL)},
                                                         {P("score"), N(g.Score)},
                                                         {P("R1"), N(g.R1)},
                                                         {P("R2"), g.R2}}));
  return r.ok && ParseTokens(r.body).ok;
}

long long WebServices::ReadBalance(const std::string& nick) {
  const HttpReply r = Post(addr_.accounts, ListFormBody({{"nick", nick}, {"labelkuvread", "0"}}));
  // -1 covers a transport failure, a refusal, a reply with no dollar-delimited text and text that
  // is not an integer.
  if (!r.ok || ParseTokens(r.body).no) return -1;
  const auto text = ParseDollarText(r.body);
  const auto n = text ? ReadInteger(*text) : std::nullopt;
  return n ? *n : -1;
}

bool WebServices::ChangeBalance(const std::string& nick, int amount) {
  const HttpReply r = Post(
      addr_.accounts, TextFormBody({{"nick", nick}, {"labelkuvsave", "0"}, {"R04", N(amount)}}));
  return r.ok && ParseTokens(r.body).ok;
}

long long WebServices::ReadGameCount(int board) {
  // The count request uses the key "rgid", while the record requests use "gid".
  return NumberOr(Post(addr_.tables, ListFormBody({{"rgid", N(board)}})));
}

// The list is reset and every entry, slot 0 included, is stamped with board before parsing. For a
// record {"4","x","250","Ann"}, slot 1 gets Place 4, Score 250 and Nick Ann, and field 1 is
// skipped. The function always returns true.
bool ApplyRecordList(std::string_view reply, int board, RecordList* list) {
  *list = RecordList{};
  for (TKuvRecord& e : *list) e.GID = board;
  const auto records = ParseRecordList(reply);
  for (size_t i = 0; i < records.size(); ++i) {
    const auto& f = records[i];
    TKuvRecord& e = (*list)[i + 1];
    if (f.size() >= 1) e.Place = IntOr(f[0], e.Place);
    if (f.size() >= 3) e.Score = IntOr(f[2], e.Score);
    std::string* texts[] = {&e.Nick, &e.Country, &e.City, &e.R07, &e.R08, &e.R09, &e.R10};
    // Fields 3 to 9 map to Nick, Country, City, R07, R08, R09 and R10.
    for (size_t k = 3; k < f.size() && k < 10; ++k) *texts[k - 3] = f[k];
  }
  return true;
}

bool WebServices::ReadRecords(int board, RecordList* list) {
  // Calling this with an empty reply resets the list before the request, so a failed post still
  // leaves the list cleared and stamped with board.
  ApplyRecordList("", board, list);
  // A 3000 ms read timeout is set on the shared client before posting.
  client_.SetReadTimeoutMs(3000);
  const HttpReply r = Post(addr_.tables, ListFormBody({{"gid", N(board)}}));
  return r.ok && ApplyRecordList(r.body, board, list);
}

bool WebServices::ReadRecordsAround(int board, const std::string& nick, const std::string& city,
                                    RecordList* list) {
  ApplyRecordList("", board, list);
  client_.SetReadTimeoutMs(3000);
  const HttpReply r =
      Post(addr_.tables, TextFormBody({{"gid", N(board)}, {"nick", nick}, {"city", city}}));
  return r.ok && ApplyRecordList(r.body, board, list);
}

// R8 is always kVersionStamp, whatever e.R08 holds. R10 gets "*" appended, so a ScoreRecord entry
// with R10 "#" is sent as "#*". The result is the number in the reply, or -1.
long long WebServices::SubmitRecord(int board, const TKuvRecord& e) {
  return NumberOr(Post(addr_.tables, TextFormBody({{"gid", N(board)},
                                                   {"nick", e.Nick},
                                                   {"city", e.City},
                                                   {"country", e.Country},
                                                   {"score", N(e.Score)},
                                                   {"R7", e.R07},
                                                   {"R8", kVersionStamp},
                                                   {"R9", e.R09},
                                                   {"R10", e.R10 + "*"}})));
}

void ApplyStatistics(std::string_view reply, TKuvStat* s) {
  const auto records = ParseRecordList(reply);
  // Only the first record is read, and an empty reply leaves s as it was.
  if (records.empty()) return;
  const auto& f = records[0];
  int32_t* firsts[] = {&s->Stat1, &s->Stat2, &s->Stat3};
  for (size_t i = 0; i < f.size() && i < 3; ++i) *firsts[i] = IntOr(f[i], *firsts[i]);
  if (f.size() >= 4) s->Stat4 = f[3];
  // Fields 4 to 15 land in StatX[1] to StatX[12], so StatX[0] is never written. Unlike Stat1 to
  // Stat3, unparsable values here become 0.
  for (size_t i = 4; i < f.size() && i < 16; ++i) s->StatX[i - 3] = IntOr(f[i], 0);
  if (f.size() >= 17) s->StatY = IntOr(f[16], 0);
  if (f.size() >= 18) s->StatZ = f[17];
}

bool WebServices::ReadStatistics(int game, TKuvStat* s) {
  *s = TKuvStat{};
  s->GID = game;
  client_.SetReadTimeoutMs(3000);
  const HttpReply r = Post(addr_.statistics, ListFormBody({{"gid", N(game)}}));
  if (!r.ok) return false;
  ApplyStatistics(r.body, s);
  return true;
}

bool WebServices::SendLaunchReport(int stat1, int stat2) {
  const HttpReply r =
      Post(addr_.statistics,
           TextFormBody({{"gid", N(kServiceGame)}, {"stat1", N(stat1)}, {"stat2", N(stat2)}}));
  return r.ok && ParseStatus(r.body);
}

bool WebServices::SendLike(int stat3, const std::string& nick) {
  const HttpReply r =
      Post(addr_.statistics,
           TextFormBody({{"gid", N(kServiceGame)}, {"stat3", N(stat3)}, {"stat4", nick}}));
  return r.ok && ParseStatus(r.body);
}

bool WebServices::SendGameReport(const std::array<int32_t, 13>& counters) {
  FormPairs pairs = {{"gid", N(kServiceGame)}};
  // counters[0] is never sent; counters[i] goes out as Ri, so counters[5] = 7 is posted as R5=7.
  for (int i = 1; i <= 12; ++i) pairs.push_back({"R" + N(i), N(counters[i])});
  const HttpReply r = Post(addr_.statistics, TextFormBody(pairs));
  return r.ok && ParseStatus(r.body);
}

}  // namespace zarnet
