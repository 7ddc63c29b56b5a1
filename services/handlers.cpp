// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/handlers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/cipher.h"
#include "services/forms.h"
#include "services/passwords.h"

namespace zarnet::services {
namespace {

// --- reply forms ----------------------------------------------------------
// Every reply ends with a line end: the game never reads the final character.
// Refusals carry no '$', so number and record readers fail on them.
const std::string kOk = "ok\n";
// The plain refusal, returned for bad fields, failed logins and requests that match no branch.
const std::string kNo = "no\n";
// The answer for a nick that is already registered or a seat that is already taken.
const std::string kIs = "is\n";

// Example: 42 gives "$42\n".
std::string Number(int64_t n) {
  return "$" + std::to_string(n) + "\n";
}
// The statistics writes answer with this form rather than kOk or kNo.
std::string Status(bool ok) {
  return ok ? "$ ok #\n" : "$ no #\n";
}

// A blank-separated field may not be empty: an empty one would shift the
// numbering of the fields after it.
std::string F(const std::string& s) {
  // The "#" stands in for empty text in both directions: Optional fields also use "#" as their
  // default.
  return s.empty() ? "#" : s;
}

std::string Join(const std::vector<std::string>& fields, char sep) {
  std::string out;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (i) out += sep;
    out += fields[i];
  }
  return out;
}

// Example: Record({"a","b"}) gives "$a b\n". ReadProfile passes '~' because its texts may hold
// blanks.
std::string Record(const std::vector<std::string>& fields, char sep = ' ') {
  return "$" + Join(fields, sep) + "\n";
}

// Records of a list each run from '$' to '*'.
std::string ListItem(const std::vector<std::string>& fields) {
  // No line end is added, so callers append "\n" once after the last item.
  return "$" + Join(fields, ' ') + "*";
}

// --- field checks ---------------------------------------------------------
enum class Chars {
  Account,     // Latin letters, digits and ! ( ) , - . @ _
  AccountCyr,  // the same and the Cyrillic letters of cp1251
  Word,        // any visible character that does not break a reply record
  Text,        // profile texts: blanks allowed, '$' and '~' not
  // Real numbers: a comma is accepted as the decimal point and turned into '.' by Fields::Real.
  Decimal,
  // Addresses as the game sends them: hex digits, dots and colons, plus 'X' for an empty seat.
  Address,
};

// Every cp1251 byte from 0xC0 up, plus the two letters that cp1251 places at 0xA8 and 0xB8.
bool IsCyrillic(unsigned char c) {
  return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

// Word and Text refuse '$' and '~', and Word also refuses '*', because those bytes start or end
// records and list items in replies.
bool Allowed(unsigned char c, Chars kind) {
  switch (kind) {
    case Chars::Account:
    case Chars::AccountCyr:
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
      if (std::string_view("!(),-.@_").find(char(c)) != std::string_view::npos) return true;
      return kind == Chars::AccountCyr && IsCyrillic(c);
    case Chars::Word:
      return c > 0x20 && c != 0x7F && c != '$' && c != '*' && c != '~';
    case Chars::Text:
      return c >= 0x20 && c != 0x7F && c != '$' && c != '~';
    case Chars::Decimal:
      return (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',';
    case Chars::Address:
      return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') ||
             c == '.' || c == ':' || c == 'X';
  }
  // Reached only for a value outside the enum.
  return false;
}

// Collects the fields of one request and remembers whether any was refused.
class Fields {
 public:
  // Keeps a reference to the form, so a Fields object must not outlive it.
  explicit Fields(const Form& form) : form_(form) {}

  // A failure returns an empty string and clears ok_. Callers read every field first and test ok()
  // once, so any one bad field refuses the whole request.
  std::string Text(std::string_view key, size_t minLen, size_t maxLen, Chars kind) {
    const std::string* v = form_.Get(key);
    if (!v || v->size() < minLen || v->size() > maxLen) return Fail();
    for (unsigned char c : *v)
      if (!Allowed(c, kind)) return Fail();
    return *v;
  }

  // An optional text that may be missing or empty.
  std::string Optional(std::string_view key, size_t maxLen, Chars kind, std::string fallback) {
    // A missing or empty value gives the fallback without counting as a failure; any other value
    // must pass as a Text of length 1 to maxLen.
    const std::string* v = form_.Get(key);
    if (!v || v->empty()) return fallback;
    return Text(key, 1, maxLen, kind);
  }

  int64_t Integer(std::string_view key, int64_t lo, int64_t hi) {
    const std::string* v = form_.Get(key);
    int64_t n = 0;
    // Twenty characters are enough for any int64 with its sign, so longer text is refused before
    // it is parsed.
    if (!v || v->empty() || v->size() > 20) return Fail(), 0;
    const char* end = v->data() + v->size();
    auto [p, ec] = std::from_chars(v->data(), end, n);
    // from_chars refuses a leading '+' or blank. p != end refuses trailing text such as "12abc".
    // Each failure returns 0.
    if (ec != std::errc() || p != end || n < lo || n > hi) return Fail(), 0;
    return n;
  }

  double Real(std::string_view key) {
    // When Text fails, v is empty and ok_ is already false, which the test below catches. Example:
    // "3,5" becomes "3.5" and parses as 3.5.
    std::string v = Text(key, 1, 30, Chars::Decimal);
    for (char& c : v)
      if (c == ',') c = '.';
    double d = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    // Decimal characters cannot spell "inf" or an exponent, but 30 digits can exceed 1e12, and
    // that limit refuses them.
    if (!ok_ || ec != std::errc() || p != v.data() + v.size() || !std::isfinite(d) ||
        std::fabs(d) > 1e12)
      return Fail(), 0.0;
    return d;
  }

  bool ok() const { return ok_; }

 private:
  // Returns an empty string so text readers can write "return Fail()"; the numeric readers use the
  // comma operator to return 0.
  std::string Fail() {
    ok_ = false;
    return {};
  }
  const Form& form_;
  bool ok_ = true;
};

// The limits of the game's signed 32-bit counters.
constexpr int64_t kInt32Min = -2147483648LL, kInt32Max = 2147483647LL;

// SubmitRecord accepts only these boards. The chat board has no score limit, and the accounts'
// board also requires a completed cycle.
constexpr int kChatBoard = 100, kWindowsBoard = 808, kAndroidBoard = 908, kAccountBoard = 1108;

// Sums beyond what the game's 32-bit counters read are shown at their limit.
std::string Clamped32(int64_t n) {
  // Example: 3000000000 is shown as "2147483647".
  return std::to_string(std::clamp(n, kInt32Min, kInt32Max));
}

// The six-letter game prefix of keys like "crdtolkon", or nothing.
std::optional<std::string> GamePrefix(const Form& form, std::string_view suffix) {
  for (const auto& [key, value] : form.Pairs()) {
    // The key must be exactly six letters plus the suffix. With suffix "kon", "crdtolkon" gives
    // "crdtol", while "crdtolkonl" has ten characters and is skipped. The first matching pair
    // decides.
    if (key.size() != 6 + suffix.size() || key.compare(6, std::string::npos, suffix) != 0) continue;
    bool letters = true;
    for (int i = 0; i < 6; ++i) letters = letters && key[i] >= 'a' && key[i] <= 'z';
    if (letters) return key.substr(0, 6);
  }
  return std::nullopt;
}

// Profile keys as SaveProfile sends them, in the order ReadProfile answers.
const char* const kProfileKeys[kProfileFields] = {
    "namei", "name2", "about",    "telephone", "emailo",  "website",    "skype",
    "ok",    "vk",    "telegram", "facebook",  "twitter", "instagramm", "youtube"};
// Each limit is the maximum length for the profile key at the same index.
const size_t kProfileLimits[kProfileFields] = {20, 20, 50, 20, 50, 50, 50,
                                               50, 50, 50, 60, 50, 50, 50};

}  // namespace

// Printable ASCII other than the backslash is kept; every other byte is written as \xHH. Example:
// a line end becomes "\x0A" and '\' becomes "\x5C", so a client-sent nick cannot split or forge a
// log line.
std::string Escaped(std::string_view bytes) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '\\')
      out += char(c);
    else
      out += {'\\', 'x', hex[c >> 4], hex[c & 15]};
  }
  return out;
}

// Checks a sent report against the saved one and the budget carried between reports, and updates
// that budget only when every check passes. The summed score difference Q follows from rating = Q
// / kon + kon / 50. Example: kon 100 and rating 3 give Q = 100 * (3 - 2) = 100; kon 102 and rating
// 3.1 give Q = 102 * (3.1 - 2.04) = 108.12, a rise of 8.12 that must fit what is available.
bool ReportWithinPlay(const GameResults& saved, const GameResults& sent, PlayBudget& budget,
                      std::string* why) {
  const auto refuse = [&](const char* reason) {
    *why = reason;
    return false;
  };
  // kon may not fall, and may grow by at most kDealsPerReport per report.
  const int64_t deals = sent.kon - saved.kon;
  if (deals < 0 || deals > kDealsPerReport)
    return refuse("the deal count may grow by one game of two deals");
  // The summed score difference behind the rating (rating = Q / kon + kon / 50).
  const auto summed = [](const GameResults& g) {
    return g.kon > 0 ? double(g.kon) * (g.rating - double(g.kon) / 50) : 0.0;
  };
  // A rating must be finite, and it must be zero when no deals have been played.
  if (!std::isfinite(sent.rating) || (sent.kon == 0 && std::fabs(sent.rating) > 1e-9))
    return refuse("a rating without deals");
  // The rise in Q may use the unspent budget plus kMaxDealPoints for each new deal, capped at
  // kMaxRiseBudget.
  const double rise = summed(sent) - summed(saved);
  const double available =
      std::min(kMaxRiseBudget, budget.riseLeft + double(kMaxDealPoints * deals));
  // The tolerance is relative to the size of the sent Q, so the rounding of a rating sent as
  // decimal text does not cause a refusal.
  if (rise > available + 1e-6 * std::max(1.0, std::fabs(summed(sent))))
    return refuse("the rating rose by more than the reported deals can give");
  // ses counts finished cycles. It may grow by at most one per report, and only once the deals
  // carried in the budget plus the new ones reach kCycleDeals.
  const int64_t cycles = sent.ses - saved.ses;
  const int64_t cycleDeals = budget.cycleDeals + deals;
  if (cycles < 0 || cycles > 1 || (cycles == 1 && cycleDeals < kCycleDeals))
    return refuse("a cycle counted before its 50 deals were reported");
  // A cycle that has just finished counts as exactly kCycleDeals deals; otherwise the deals
  // gathered so far in the cycle are used.
  const int64_t inCycle = cycles == 1 ? kCycleDeals : cycleDeals;
  // The cycle score can be no larger in size than kMaxDealPoints for each deal of the cycle.
  if (std::llabs(sent.score) > kMaxDealPoints * std::min(inCycle, kCycleDeals))
    return refuse("a cycle score beyond its reported deals");
  // best may rise only in the report that completes a cycle, and never above a full cycle's
  // maximum.
  if (sent.best > saved.best && (cycles != 1 || sent.best > kMaxDealPoints * kCycleDeals))
    return refuse("a best score without a completed cycle");
  if (sent.konl < 0 || sent.konl > kCycleDeals) return refuse("a deal of the cycle out of range");
  // Unspent rise is carried to the next report. After a completed cycle, only the deals beyond
  // kCycleDeals carry over into the next cycle.
  budget.riseLeft = std::max(0.0, std::min(kMaxRiseBudget, available - rise));
  budget.cycleDeals = cycles == 1 ? cycleDeals - kCycleDeals : cycleDeals;
  return true;
}

// Values within 1e-5 of zero print as "0", so "-0" or "1e-07" never reach the game. %.15g keeps up
// to 15 significant digits, so 3.25 prints as "3.25".
std::string DecimalText(double value) {
  if (std::fabs(value) < 0.00001) return "0";
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.15g", value);
  return buf;
}

// --- kept replies -------------------------------------------------------------
std::optional<std::string> ReplyCache::Find(const std::string& key, Storage& db) const {
  {
    // An entry is served only while its stored version equals db.Version for its kind. A stale
    // entry is not removed; it is just not served.
    std::shared_lock lock(m_);
    if (const auto it = hot_.find(key); it != hot_.end())
      return it->second.version == db.Version(it->second.kind) ? std::optional(it->second.reply)
                                                               : std::nullopt;
    const auto it = fresh_.find(key);
    if (it == fresh_.end() || it->second.version != db.Version(it->second.kind))
      return std::nullopt;
    // Once hot_ holds half of kMaxEntries, a repeated hit is answered under the shared lock
    // without being promoted.
    if (hot_.size() >= kMaxEntries / 2) return it->second.reply;
  }
  // Asked for twice: it joins the entries that floods of new requests cannot evict.
  std::unique_lock lock(m_);
  // The lookups are repeated under the exclusive lock because another thread may have promoted,
  // replaced or cleared the entry after the shared lock was released.
  if (const auto hot = hot_.find(key); hot != hot_.end())
    return hot->second.version == db.Version(hot->second.kind) ? std::optional(hot->second.reply)
                                                               : std::nullopt;
  const auto it = fresh_.find(key);
  if (it == fresh_.end() || it->second.version != db.Version(it->second.kind)) return std::nullopt;
  // The reply is copied before the entry is moved into hot_, because the move empties the source.
  std::string reply = it->second.reply;
  if (hot_.size() < kMaxEntries / 2) {
    hot_.insert_or_assign(key, std::move(it->second));
    fresh_.erase(it);
  }
  return reply;
}

void ReplyCache::Keep(const std::string& key, Kept kind, int64_t version,
                      const std::string& reply) {
  // Keys longer than kMaxKey are never kept, so Find simply misses them.
  if (key.size() > kMaxKey) return;
  std::unique_lock lock(m_);
  // A hot key is updated in place and never passes through fresh_ again.
  if (const auto it = hot_.find(key); it != hot_.end()) {
    it->second = Entry{kind, version, reply};
    return;
  }
  // Only the entries nobody asked for again go when new ones keep coming.
  if (fresh_.size() >= kMaxEntries / 2 && !fresh_.contains(key)) fresh_.clear();
  fresh_.insert_or_assign(key, Entry{kind, version, reply});
}

// The key of a kept read: the script and the fields its reply depends on, as
// the script reads them, so the order of the pairs, other fields and the way
// values are written do not matter. Nothing for any other request.
std::optional<std::string> KeptKey(Script script, std::string_view body) {
  // The form is decoded the same way its handler decodes it, so the key holds the values the
  // handler reads.
  Form form(body);
  Fields in(form);
  // The first byte is the script. The parts are joined by 0x1F, which validated Word text and
  // integers cannot contain.
  std::string key(1, char(script));
  // Gives nothing when any field failed, so a malformed request is neither served from nor kept in
  // the cache.
  const auto with = [&](std::initializer_list<std::string> parts) -> std::optional<std::string> {
    if (!in.ok()) return std::nullopt;
    for (const std::string& p : parts) key += '\x1F' + p;
    return key;
  };
  switch (script) {
    case Script::Tables: {
      // The same choice of form as Services::Tables.
      form.Decode(form.Has("rgid") || !form.Has("nick"));
      if (form.Has("rgid")) return with({"count", std::to_string(in.Integer("rgid", 1, 99999))});
      const std::string board = std::to_string(in.Integer("gid", 1, 99999));
      // SubmitRecord writes, so it is never answered from the cache.
      if (form.Has("score")) return std::nullopt;
      if (form.Has("nick"))
        return with({"around", board, in.Text("nick", 1, 12, Chars::Word),
                     in.Text("city", 1, 15, Chars::Word)});
      return with({"records", board});
    }
    case Script::Accounts: {
      for (const char* k :
           {"label0", "label1", "labelinforead", "labelinfosave", "labelkuvread", "labelkuvsave"})
        if (form.Has(k)) return std::nullopt;
      // Saving or reading one player's game results is never answered from the cache.
      if (GamePrefix(form, "ses") || GamePrefix(form, "best")) return std::nullopt;
      const auto prefix = GamePrefix(form, "kon");
      if (!prefix || form.Has("nick")) return std::nullopt;
      return with({"top", *prefix});
    }
    case Script::Statistics:
      if (form.Has("stat1") || form.Has("stat3") || form.Has("R1")) return std::nullopt;
      form.Decode(true);
      return with({std::to_string(in.Integer("gid", 1, 99999))});
    case Script::Tournament: {
      form.Decode(true);
      const std::string* gid = form.Get("gid");
      if (form.Has("readtable10")) {
        // Only the exact request for table list 88 is kept.
        if (*form.Get("readtable10") != "88" || !gid || *gid != "88") return std::nullopt;
        return with({"tables"});
      }
      // Place and rating queries depend on values that are not part of the key, so they are not
      // cached.
      if (form.Has("readrating88")) return std::nullopt;
      for (const char kind : {'s', 'r', 'k'}) {
        if (form.Has(std::string("place") + kind + "88")) return std::nullopt;
        if (form.Has(std::string("top10") + kind + "88")) return with({std::string("top") + kind});
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

std::optional<std::string> Services::KeptReply(Script script, std::string_view body) const {
  // The same size limit as in KeepReply, so a body that could never be kept is not looked up.
  if (body.size() > kMaxKeptBody) return std::nullopt;
  const auto key = KeptKey(script, body);
  if (!key) return std::nullopt;
  return kept_.Find(*key, db_);
}

// The version is read before rendering. If a write lands during render, the entry carries the
// older version and is stale at the next Find, instead of passing as current.
template <class Render>
std::string Services::KeepReply(Script script, std::string_view body, zarnet::services::Kept kind,
                                Render render) {
  const int64_t version = db_.Version(kind);
  std::string reply = render();
  if (body.size() <= kMaxKeptBody)
    if (const auto key = KeptKey(script, body)) kept_.Keep(*key, kind, version, reply);
  return reply;
}

// --- sessions -----------------------------------------------------------------
bool Services::Login(const std::string& nick, const std::string& pw, const Caller& caller,
                     Account* out) {
  // An empty nick or password is refused without counting an attempt.
  if (nick.empty() || pw.empty()) return false;
  // The "n:" and "a:" prefixes keep nick keys and address keys apart in the one throttle store, so
  // guesses are limited per nick and per address.
  const std::string nickKey = "n:" + NickKey(nick), addressKey = "a:" + caller.address;
  // A waiting key answers like a wrong password, without spending a hash on
  // it; the attempt is counted before the check, so a burst of guesses
  // cannot all pass the wait together.
  if (!db_.TryLoginAttempt({nickKey, addressKey}, caller.now, config_.loginFreeFailures,
                           config_.loginMaxWait)) {
    std::fprintf(stderr, "zarnet-services: login of %s from %s refused while throttled\n",
                 Escaped(nick).c_str(), caller.address.c_str());
    return false;
  }
  auto a = db_.FindAccount(nick);
  // The account found must have the same NickKey as the nick sent. A failure leaves the attempt
  // counted.
  if (!a || NickKey(a->nick) != NickKey(nick) || !VerifyPassword(pw, a->pwHash)) return false;
  // A success clears both the nick's and the address's failure counts.
  db_.LoginSucceeded(nickKey);
  db_.LoginSucceeded(addressKey);
  // The session is opened under the stored nick, not the spelling that was sent.
  OpenSession(a->nick, caller);
  if (out) *out = *a;
  return true;
}

void Services::OpenSession(const std::string& nick, const Caller& caller) {
  // The session ends sessionSeconds after the caller's time.
  db_.OpenSession(nick, caller.address, caller.now, caller.now + config_.sessionSeconds);
}

bool Services::HasSession(const std::string& nick, const Caller& caller) {
  // Each use passes a new end time sessionSeconds after the current request.
  return db_.UseSession(nick, caller.address, caller.now, caller.now + config_.sessionSeconds);
}

// --- accounts -----------------------------------------------------------------
std::string Services::Accounts(std::string_view body, const Caller& caller) {
  // The kind of request is told from the undecoded keys, and the form is then decoded once in the
  // matching form.
  Form form(body);
  const bool list = form.Has("label0") || form.Has("labelinforead") || form.Has("labelkuvread") ||
                    (GamePrefix(form, "best") && !GamePrefix(form, "ses")) ||
                    (GamePrefix(form, "kon") && !form.Has("nick"));
  form.Decode(list);
  Fields in(form);

  if (form.Has("label0")) {  // ReadAccount
    const std::string nick = in.Text("nick", 1, 12, Chars::Account);
    const std::string pw = in.Text("pw", 1, 64, Chars::Word);
    Account a;
    // The Login on a read also opens a session for the caller's address.
    if (!in.ok() || !Login(nick, pw, caller, &a)) return kNo;
    return Record({F(a.city), F(a.country1), F(a.country2), F(a.sex), F(a.email), F(a.dater),
                   F(a.r01), F(a.r02), F(a.r03), std::to_string(a.r04), std::to_string(a.r05),
                   std::to_string(a.r06)});
  }
  if (form.Has("label1")) return Number(db_.MemberCount());  // ReadMemberCount

  if (form.Has("labelinforead")) {  // ReadProfile
    const std::string nick = in.Text("nick", 1, 12, Chars::Account);
    auto p = in.ok() ? db_.ReadProfile(nick) : std::nullopt;
    if (!p) return kNo;
    // '~' separates the fields because profile texts may hold blanks, and Chars::Text refuses '~'.
    return Record(std::vector<std::string>(p->begin(), p->end()), '~');
  }
  if (form.Has("labelinfosave")) {  // SaveProfile: only by the owner, by password or session
    const std::string nick = in.Text("nick", 1, 12, Chars::Account);
    // With a password the save goes through Login, which also opens a session. Without one, it
    // needs a session already open from this address.
    const bool withPassword = form.Has("pw");
    const std::string pw = withPassword ? in.Text("pw", 1, 64, Chars::Word) : std::string();
    Profile p;
    for (int i = 0; i < kProfileFields; ++i)
      p[i] = in.Optional(kProfileKeys[i], kProfileLimits[i], Chars::Text, "");
    if (!in.ok() || !(withPassword ? Login(nick, pw, caller) : HasSession(nick, caller)))
      return kNo;
    return db_.SaveProfile(nick, p) ? kOk : kNo;
  }
  if (form.Has("labelkuvread")) {  // ReadBalance
    const std::string nick = in.Text("nick", 1, 12, Chars::Account);
    auto a = in.ok() ? db_.FindAccount(nick) : std::nullopt;
    if (!a) return kNo;
    // This reply ends with a second '$' before the line end, unlike Number.
    return "$" + std::to_string(a->r04) + "$\n";
  }
  if (form.Has("labelkuvsave")) {  // ChangeBalance: only a bonus the owner earned
    const std::string nick = in.Text("nick", 1, 12, Chars::Account);
    // Only 10 or 25 pass, the two amounts AddPendingBonus grants for a place on the accounts'
    // board.
    const int64_t amount = in.Integer("R04", 10, 25);
    if (!in.ok() || !HasSession(nick, caller)) return kNo;
    return db_.ClaimBonus(nick, amount) ? kOk : kNo;
  }
  if (auto prefix = GamePrefix(form, "ses")) {  // SaveGameResults
    const std::string& p = *prefix;
    const std::string nick = in.Text("nick", 1, 12, Chars::Account);
    const std::string pw = in.Text("pw", 1, 64, Chars::Word);
    GameResults r;
    // Each field's key carries the game prefix, for example "crdtolkon".
    r.kon = in.Integer(p + "kon", 0, kInt32Max);
    r.best = in.Integer(p + "best", kInt32Min, kInt32Max);
    r.rating = in.Real(p + "rating");
    r.ses = in.Integer(p + "ses", 0, kInt32Max);
    r.konl = in.Integer(p + "konl", 0, kInt32Max);
    r.score = in.Integer(p + "score", kInt32Min, kInt32Max);
    r.r1 = in.Integer(p + "R1", kInt32Min, kInt32Max);
    r.r2 = in.Optional(p + "R2", 20, Chars::Word, "#");
    if (!in.ok() || !Login(nick, pw, caller)) return kNo;
    std::string why;
    // ReportWithinPlay runs inside SaveGameResults with the saved results and the stored budget. A
    // refusal is logged only when that check gave a reason.
    const bool saved = db_.SaveGameResults(
        nick, p, r, [&](const GameResults& old, const GameResults& sent, PlayBudget& budget) {
          return ReportWithinPlay(old, sent, budget, &why);
        });
    if (!saved && !why.empty())
      std::fprintf(stderr, "zarnet-services: results of %s from %s refused: %s\n", nick.c_str(),
                   caller.address.c_str(), why.c_str());
    return saved ? kOk : kNo;
  }
  if (auto prefix = GamePrefix(form, "best")) {  // ReadGameResults
    const std::string nick = in.Text("nick", 1, 12, Chars::Account);
    const std::string pw = in.Text("pw", 1, 64, Chars::Word);
    if (!in.ok() || !Login(nick, pw, caller)) return kNo;
    auto r = db_.ReadGameResults(nick, *prefix);
    if (!r) return kNo;
    // The rating is written by DecimalText, the same way the top-ten list writes it.
    return Record({std::to_string(r->kon), std::to_string(r->best), DecimalText(r->rating),
                   std::to_string(r->ses), std::to_string(r->konl), std::to_string(r->score),
                   std::to_string(r->r1), F(r->r2)});
  }
  if (auto prefix = GamePrefix(form, "kon"); prefix && !form.Has("nick")) {  // ReadAccountTopTen
    // Kept under the game prefix and the TopTen version.
    return KeepReply(Script::Accounts, body, Kept::TopTen, [&] {
      std::string out;
      int place = 0;
      for (const TopAccount& t : db_.AccountTopTen(*prefix))
        out += ListItem({std::to_string(++place), F(t.nick), F(t.city), F(t.country), F(t.country),
                         F(t.sex), DecimalText(t.rating)});
      return out + "\n";
    });
  }
  if (auto prefix = GamePrefix(form, "rating"); prefix && !form.Has("nick")) {  // ReadRatingPlace
    // Needs no session: the answer is the place that the sent rating would take.
    const double rating = in.Real(*prefix + "rating");
    if (!in.ok()) return kNo;
    return Number(db_.RatingPlace(*prefix, rating));
  }
  if (form.Has("dater")) {  // RegisterAccount
    Account a;
    a.nick = in.Text("nick", 2, 12, Chars::Account);
    // At registration the password must be 4 to 12 account characters, although Login accepts up
    // to 64 Word characters.
    const std::string pw = in.Text("pw", 4, 12, Chars::Account);
    a.city = in.Text("city", 2, 15, Chars::AccountCyr);
    a.country1 = in.Text("country1", 1, 20, Chars::Word);
    a.country2 = in.Text("country2", 5, 5, Chars::Word);
    a.sex = in.Text("sex", 1, 1, Chars::Word);
    a.email = in.Text("email", 2, 30, Chars::Account);
    a.dater = in.Text("dater", 1, 10, Chars::Word);
    // R01 to R03 default to "xxx" when they are missing or empty.
    a.r01 = in.Optional("R01", 12, Chars::Word, "xxx");
    a.r02 = in.Optional("R02", 12, Chars::Word, "xxx");
    a.r03 = in.Optional("R03", 12, Chars::Word, "xxx");
    // R04 to R06 are validated when present and then ignored.
    for (const char* k : {"R04", "R05", "R06"})
      if (form.Has(k)) in.Integer(k, kInt32Min, kInt32Max);
    const size_t at = a.email.find('@');
    // The email needs an '@' that is neither first nor last: "a@b" passes, while "@b" and "a@" are
    // refused.
    if (!in.ok() || at == std::string::npos || at == 0 || at + 1 == a.email.size()) return kNo;
    // The balance starts at zero whatever the client sends.
    if (db_.FindAccount(a.nick)) return kIs;
    a.pwHash = HashPassword(pw);
    if (db_.CreateAccount(a) != CreateResult::Created) return kIs;
    OpenSession(a.nick, caller);  // the password was just given
    return kOk;
  }
  return kNo;
}

// --- record boards ----------------------------------------------------------
std::string Services::Tables(std::string_view body, const Caller& caller) {
  Form form(body);
  // Only a records-around read, with a nick and no rgid, is in the text form.
  const bool list = form.Has("rgid") || !form.Has("nick");
  form.Decode(list);
  Fields in(form);

  if (form.Has("rgid")) {  // ReadGameCount
    const int board = int(in.Integer("rgid", 1, 99999));
    if (!in.ok()) return kNo;
    return KeepReply(Script::Tables, body, Kept::Records,
                     [&] { return Number(db_.RecordCount(board)); });
  }
  const int board = int(in.Integer("gid", 1, 99999));
  if (!in.ok()) return kNo;

  // Each item is place, board, score and seven texts, with "#" standing in for any empty text.
  auto listOf = [&](const std::vector<BoardRow>& rows) {
    std::string out;
    for (const BoardRow& r : rows)
      out += ListItem({std::to_string(r.place), std::to_string(board), std::to_string(r.score),
                       F(r.nick), F(r.country), F(r.city), F(r.r07), F(r.r08), F(r.r09), F(r.r10)});
    return out + "\n";
  };

  if (form.Has("score")) {  // SubmitRecord
    BoardRow r;
    r.nick = in.Text("nick", 1, 12, Chars::Word);
    r.city = in.Text("city", 1, 15, Chars::Word);
    r.country = in.Text("country", 1, 20, Chars::Word);
    r.score = in.Integer("score", kInt32Min, kInt32Max);
    r.r07 = in.Optional("R7", 2, Chars::Word, "#");
    r.r08 = in.Optional("R8", 8, Chars::Word, "#");
    r.r09 = in.Optional("R9", 60, Chars::Word, "#");
    // R10 comes with the '*' that ends its record in the lists.
    std::string r10 = form.Get("R10") ? *form.Get("R10") : std::string();
    if (!r10.empty() && r10.back() == '*') r10.pop_back();
    // The stripped value is checked through a one-pair form because Word refuses '*' and the
    // original pair still holds it.
    Form tail("R10=" + r10);
    Fields t(tail);
    r.r10 = r10.empty() ? "#" : t.Text("R10", 1, 80, Chars::Word);
    if (!in.ok() || !t.ok()) return kNo;
    const bool chat = board == kChatBoard;
    if (!chat && board != kWindowsBoard && board != kAndroidBoard && board != kAccountBoard)
      return kNo;
    // Only the chat board takes scores outside the plus or minus kMaxBoardScore range.
    if (!chat && (r.score < -kMaxBoardScore || r.score > kMaxBoardScore)) return kNo;
    // An account's nick is its owner's: only from an address with his session.
    // Other nicks are free names on the boards and in the chat; one that
    // looks like an account's nick (case, Cyrillic look-alikes) is that account's.
    const auto owner = db_.FindAccount(r.nick);
    const bool account = owner.has_value();
    // A nick that only looks like an account's is refused and logged. An exact nick without a
    // session from this address is refused without a log line.
    if (account && (NickKey(owner->nick) != NickKey(r.nick) || !HasSession(owner->nick, caller))) {
      if (NickKey(owner->nick) != NickKey(r.nick))
        std::fprintf(stderr, "zarnet-services: record under %s (looks like %s) from %s refused\n",
                     Escaped(r.nick).c_str(), owner->nick.c_str(), caller.address.c_str());
      return kNo;
    }
    // A completed cycle enters the accounts' board with at most its best score.
    if (board == kAccountBoard) {
      const auto results = account ? db_.ReadGameResults(owner->nick, kGamePrefix) : std::nullopt;
      // Refused when no game results are saved, when the score is above the saved best, or when
      // TakeCycleEntry refuses.
      if (!results || r.score > results->best || !db_.TakeCycleEntry(owner->nick)) return kNo;
    }
    // A free nick is limited per address, so nobody silences a name he does
    // not own by posting under it from elsewhere; two programs behind one
    // address keep a limit each. Each address also has a limit of its own,
    // whatever names it posts under.
    if (chat) {
      // An account posts under its own key. A free nick is keyed by the address plus its NickFold,
      // so the same name from two addresses has two separate limits.
      const std::string poster =
          account ? "n:" + NickKey(r.nick) : "a:" + caller.address + " " + NickFold(r.nick);
      // Example: if chatInterval were 60 and kChatPostsPerInterval 3, an address would need 20
      // between posts, while each poster key needs 60.
      const int64_t addressGap = config_.chatInterval / kChatPostsPerInterval;
      if (!db_.TryChatPost({{poster, config_.chatInterval}, {"ip:" + caller.address, addressGap}},
                           caller.now))
        return kNo;
    }
    const int64_t place = db_.SubmitRecord(board, r, chat);
    // An account's top-ten place on its board earns the bonus the game then claims.
    if (board == kAccountBoard && place <= 10) db_.AddPendingBonus(r.nick, place == 1 ? 25 : 10);
    return Number(place);
  }
  if (form.Has("nick")) {  // ReadRecordsAround
    const std::string nick = in.Text("nick", 1, 12, Chars::Word);
    const std::string city = in.Text("city", 1, 15, Chars::Word);
    if (!in.ok()) return kNo;
    return KeepReply(Script::Tables, body, Kept::Records,
                     [&] { return listOf(db_.RecordsAround(board, nick, city)); });
  }
  // ReadRecords
  return KeepReply(Script::Tables, body, Kept::Records,
                   [&] { return listOf(db_.TopRecords(board)); });
}

// --- statistics -----------------------------------------------------------------
std::string Services::Statistics(std::string_view body, const Caller&) {
  Form form(body);
  // All three statistics writes come in the text form; only the read is in the list form.
  const bool list = !form.Has("stat1") && !form.Has("stat3") && !form.Has("R1");
  form.Decode(list);
  Fields in(form);
  const int gid = int(in.Integer("gid", 1, 99999));
  // All zeros, for the reports that carry no sums.
  std::array<int64_t, 12> none{};
  if (form.Has("stat1")) {  // SendLaunchReport
    const int64_t s1 = in.Integer("stat1", 0, 1), s2 = in.Integer("stat2", 0, 1);
    // The writes answer with Status, not kOk or kNo.
    if (!in.ok()) return Status(false);
    db_.AddStats(gid, s1, s2, 0, nullptr, none);
    return Status(true);
  }
  if (form.Has("stat3")) {  // SendLike
    const int64_t s3 = in.Integer("stat3", 0, 1);
    const std::string nick = in.Text("stat4", 1, 12, Chars::Word);
    if (!in.ok()) return Status(false);
    db_.AddStats(gid, 0, 0, s3, &nick, none);
    return Status(true);
  }
  if (form.Has("R1")) {  // SendGameReport
    std::array<int64_t, 12> sums{};
    // R1 to R12 are each read as a value from 0 to 1000000.
    for (int i = 0; i < 12; ++i) sums[i] = in.Integer("R" + std::to_string(i + 1), 0, 1000000);
    if (!in.ok()) return Status(false);
    db_.AddStats(gid, 0, 0, 0, nullptr, sums);
    return Status(true);
  }
  // A missing or bad gid refuses the read.
  if (!in.ok()) return kNo;
  return KeepReply(Script::Statistics, body, Kept::Statistics, [&] {  // ReadStatistics
    const GameStats s = db_.ReadStats(gid);
    // The order is starts, unique starts, likes, last like, the twelve sums, then y and z; each
    // count is clamped to 32 bits.
    std::vector<std::string> f = {Clamped32(s.starts), Clamped32(s.uniqueStarts),
                                  Clamped32(s.likes), F(s.lastLike)};
    for (int64_t x : s.sums) f.push_back(Clamped32(x));
    f.push_back(Clamped32(s.y));
    f.push_back(F(s.z));
    return ListItem(f) + "\n";
  });
}

// --- tournament -------------------------------------------------------------------
std::string Services::Tournament(std::string_view body, const Caller& caller) {
  Form form(body);
  // Only these requests come in the text form; every other tournament request is in the list form.
  const bool text = form.Has("clienton1") || form.Has("clienton2") || form.Has("readrating88") ||
                    form.Has("places88") || form.Has("placer88") || form.Has("placek88");
  form.Decode(!text);
  Fields in(form);
  // The raw gid text is compared with "88", so "088" does not match.
  const std::string gid = form.Get("gid") ? *form.Get("gid") : std::string();

  if (form.Has("readtable10")) {  // ReadTables: table 10 first
    if (*form.Get("readtable10") != "88" || gid != "88") return kNo;
    return KeepReply(Script::Tournament, body, Kept::Tournament, [&] {
      std::string out;
      // Tables are listed from kTables down to 1.
      for (int t = kTables; t >= 1; --t) {
        const auto seats = db_.ReadTable(t);
        // Counts the free seats among seats 1 and 2, which hold "X" when empty.
        const int free = (seats[1].nick == "X") + (seats[2].nick == "X");
        // Each table's port is tablesBase plus its number.
        std::vector<std::string> f = {std::to_string(t),
                                      config_.tableAddress,
                                      std::to_string(config_.tablesBase + t),
                                      std::to_string(free),
                                      "0",
                                      "X"};
        for (int s = 1; s <= 2; ++s) {
          const Seat& x = seats[s];
          for (const std::string& v :
               {F(x.nick), std::to_string(x.score), std::to_string(x.kon), std::to_string(x.rating),
                F(x.country), F(x.city), F(x.sex), F(x.ip)})
            f.push_back(v);
        }
        out += ListItem(f);
      }
      return out + "\n";
    });
  }
  if (form.Has("readrating88")) {  // ReadTourRating
    const std::string nick = in.Text("nick", 1, 12, Chars::Account);
    if (!in.ok()) return kNo;
    const TourPlayer p = db_.TourRating(nick);
    return Record({std::to_string(p.score), std::to_string(p.kon), std::to_string(p.rating)});
  }
  for (const char kind : {'s', 'r', 'k'}) {
    // The kind selects both the key that holds the value and the field the top ten is ranked by.
    const char* valueKey = kind == 's' ? "score1" : kind == 'r' ? "rating1" : "kon1";
    if (form.Has(std::string("place") + kind + "88")) {  // ReadTourPlace
      const int64_t value = in.Integer(valueKey, kInt32Min, kInt32Max);
      if (!in.ok()) return kNo;
      return Number(db_.TourPlace(kind, value));
    }
    if (form.Has(std::string("top10") + kind + "88")) {  // ReadTourTopTen
      return KeepReply(Script::Tournament, body, Kept::Tournament, [&] {
        std::string out;
        int place = 0;
        for (const TourPlayer& p : db_.TourTopTen(kind)) {
          const int64_t v = kind == 's' ? p.score : kind == 'r' ? p.rating : p.kon;
          out += ListItem({std::to_string(++place), F(p.nick), F(p.city), F(p.country), F(p.sex),
                           std::to_string(v)});
        }
        return out + "\n";
      });
    }
  }
  if (gid != "88") return kNo;
  if (form.Has("serverinforead")) {  // ReadServerInfo
    // Off while paused, or while no process runs the table servers.
    const bool running = db_.TableServersRunning();
    // Seats at tables nobody runs any more would stay booked for good.
    if (!running && db_.FreeAllSeats() > 0)
      std::fprintf(stderr,
                   "zarnet-services: the table process stopped beating: its seats are freed\n");
    // The tournament shows as on only when no TourPause file exists and the table servers are
    // running.
    const bool on = !std::filesystem::exists(config_.dataDir + "/TourPause") && running;
    return Record({on ? "Y" : "N", "Welcome_to_the_Zarnet_online_tournament!"});
  }
  for (int seat = 1; seat <= 2; ++seat) {
    const std::string n = std::to_string(seat);
    if (form.Has("clienton" + n)) {  // SetSeat
      // Every field is read before ok() is tested. The score, kon and rating values are validated
      // but not stored.
      const int table = int(in.Integer("num", 1, kTables));
      const int64_t can = in.Integer("can", 0, 2);
      Seat s;
      s.nick = in.Text("nick" + n, 1, 12, Chars::Account);
      in.Integer("score" + n, kInt32Min, kInt32Max);
      in.Integer("kon" + n, kInt32Min, kInt32Max);
      in.Integer("rating" + n, kInt32Min, kInt32Max);
      s.country = in.Text("country" + n, 1, 20, Chars::Word);
      s.city = in.Text("city" + n, 1, 15, Chars::AccountCyr);
      s.sex = in.Text("sex" + n, 1, 1, Chars::Word);
      s.ip = in.Text("ip" + n, 1, 45, Chars::Address);
      if (!in.ok()) return kNo;
      // can 1 takes a seat; any other value from 0 to 2 leaves or frees it.
      if (can == 1) {
        // Only registered players sit down, with their session, while a
        // table process runs to play the match.
        if (s.nick == "X" || !HasSession(s.nick, caller)) return kNo;
        const auto a = db_.FindAccount(s.nick);
        if (!a || NickKey(a->nick) != NickKey(s.nick) || !db_.TableServersRunning()) return kNo;
        switch (db_.TakeSeat(table, seat, s, caller.address)) {
          case SeatResult::Ok:
            return kOk;
          case SeatResult::Taken:
            return kIs;
          case SeatResult::Refused:
            return kNo;
        }
      }
      // Leaving or freeing (the game sends "X" for the nick): only the seated
      // player, from an address with his session. Seats the player cannot
      // free himself (his opponent's, a dead table process's) are freed by
      // the table servers and the lobby's check of them.
      const auto seats = db_.ReadTable(table);
      const std::string& seated = seats[seat].nick;
      // A seat that is already empty counts as freed.
      if (seated == "X") return kOk;
      // The nick sent must be "X" or the seated player's, and the seated player must have a
      // session from this address.
      if ((s.nick != "X" && NickKey(s.nick) != NickKey(seated)) || !HasSession(seated, caller)) {
        std::fprintf(stderr, "zarnet-services: freeing table %d seat %d (%s) from %s refused\n",
                     table, seat, seated.c_str(), caller.address.c_str());
        return kNo;
      }
      db_.FreeSeat(table, seat);
      return kOk;
    }
    if (form.Has("readclient" + n)) {  // ReadSeat
      const int table = int(in.Integer("num", 1, kTables));
      if (!in.ok()) return kNo;
      // The seat is read without any session check.
      const Seat x = db_.ReadSeat(table, seat);
      return Record({F(x.nick), std::to_string(x.score), std::to_string(x.kon),
                     std::to_string(x.rating), F(x.country), F(x.city), F(x.sex), F(x.ip)});
    }
  }
  return kNo;
}

std::string Services::Directory(const std::string& base) const {
  // Each of the three paths is enciphered with kAddressKey and ended by '#'. Pause flags then
  // follow, one for each pause file present in the data folder.
  std::string out = "WTGamesPatt=" + Encipher(base + "/tables", kAddressKey) + "#";
  out += "StatPath=" + Encipher(base + "/statistics", kAddressKey) + "#";
  out += "AccPath=" + Encipher(base + "/accounts", kAddressKey) + "#";
  if (std::filesystem::exists(config_.dataDir + "/WTGamesPause")) out += "WTGamesPause#";
  if (std::filesystem::exists(config_.dataDir + "/CTGamesPause")) out += "CTGamesPause#";
  return out + "\n";
}

}  // namespace zarnet::services
