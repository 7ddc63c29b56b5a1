// SPDX-License-Identifier: GPL-3.0-or-later
// The four scripts of the game's services: each takes a form body and gives
// the reply text (cp1251) in the form the game reads.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "services/storage.h"

namespace zarnet::services {

struct ServiceConfig {
  std::string tableAddress = "127.0.0.1";  // where the table game servers are reached
  int tablesBase = 25700;
  std::string dataDir;                 // pause flag files live here
  int64_t chatInterval = 15;           // seconds between two posts of one nick
  int64_t sessionSeconds = 12 * 3600;  // a login session lasts this long after its last use
  int loginFreeFailures = 5;           // failed logins before the waits begin
  int64_t loginMaxWait = 60;           // the longest wait after failed logins, seconds
};

// Board scores a game can produce: a cycle of 50 deals, each worth at most
// 120 card points and 10 for the majority, or a Black Hand's 120.
inline constexpr int64_t kMaxDealPoints = 130;
inline constexpr int64_t kCycleDeals = 50;
inline constexpr int64_t kMaxBoardScore = kCycleDeals * kMaxDealPoints;
inline constexpr const char* kGamePrefix = "crdtol";  // this game's results on an account

// Account results (SaveGameResults) within what the reported deals allow. A
// report is one account game: the deal count grows by 0 or 2. The summed
// score difference behind the rating rises by at most 130 a deal reported,
// plus the provisional charge of 150 the game takes at a series' start and
// gives back at its end, and never by more than one game's 410 at once. A
// cycle is counted only after 50 deals were reported since the last one, the
// best score grows only with a completed cycle, and a cycle's score is within
// 130 a deal of that cycle. False (with the reason) when the report claims more.
inline constexpr int64_t kDealsPerReport = 2;
inline constexpr double kRatingCharge = 150;
inline constexpr double kMaxRiseBudget = kDealsPerReport * kMaxDealPoints + kRatingCharge;
bool ReportWithinPlay(const GameResults& saved, const GameResults& sent, PlayBudget& budget,
                      std::string* why);

// Chat posts one address may make within one name's interval, whatever names it uses.
inline constexpr int64_t kChatPostsPerInterval = 5;
// Longer bodies are not kept replies.
inline constexpr size_t kMaxKeptBody = 1024;

// Bytes from a client as a log line may carry them: printable ASCII as it
// is, every other byte (and the backslash) as \xHH.
std::string Escaped(std::string_view bytes);

struct Caller {
  std::string address;  // the caller's IP address
  int64_t now = 0;      // seconds since the epoch
};

// Rendered replies by request (script and body bytes), each good while the
// version of its kind of data stays the one it was rendered at.
class ReplyCache {
 public:
  // Half for replies asked for more than once, half for new ones; when the
  // new half is full it starts afresh, so a flood of different requests
  // never evicts the replies players keep asking for.
  static constexpr size_t kMaxEntries = 4096;
  static constexpr size_t kMaxKey = 256;  // longer keys are not kept

  std::optional<std::string> Find(const std::string& key, Storage& db) const;
  // `version` must be read before the data the reply was rendered from.
  void Keep(const std::string& key, Kept kind, int64_t version, const std::string& reply);

 private:
  struct Entry {
    Kept kind;
    int64_t version;
    std::string reply;
  };
  mutable std::shared_mutex m_;
  mutable std::unordered_map<std::string, Entry> hot_, fresh_;
};

enum class Script : char { Accounts = 'A', Tables = 'T', Statistics = 'S', Tournament = 'R' };

// The key a kept read's reply is kept under: the script and the parsed
// fields the reply depends on. Nothing for requests that are not kept reads.
std::optional<std::string> KeptKey(Script script, std::string_view body);

class Services {
 public:
  Services(Storage& storage, ServiceConfig config) : db_(storage), config_(std::move(config)) {}

  std::string Accounts(std::string_view body, const Caller& caller);
  std::string Tables(std::string_view body, const Caller& caller);
  std::string Statistics(std::string_view body, const Caller& caller);
  std::string Tournament(std::string_view body, const Caller& caller);
  // The directory text for a service reached at `base` ("http://host:port").
  std::string Directory(const std::string& base) const;
  // The kept reply to this request when it is one of the kept reads and still
  // current; cheap enough for the network thread.
  std::optional<std::string> KeptReply(Script script, std::string_view body) const;

  Storage& storage() { return db_; }

 private:
  // A password check, throttled per nick and per address; success opens a
  // session for the nick at the caller's address.
  bool Login(const std::string& nick, const std::string& pw, const Caller& caller,
             Account* out = nullptr);
  // True when the caller's address holds a session for the nick.
  bool HasSession(const std::string& nick, const Caller& caller);
  void OpenSession(const std::string& nick, const Caller& caller);
  // The reply `render` gives, kept for the same request while `kind` stays unchanged.
  template <class Render>
  std::string KeepReply(Script script, std::string_view body, zarnet::services::Kept kind,
                        Render render);

  Storage& db_;
  ServiceConfig config_;
  ReplyCache kept_;
};

// A real number as the game reads it: up to 15 significant digits, a point,
// "0" below 0.00001.
std::string DecimalText(double value);

}  // namespace zarnet::services
