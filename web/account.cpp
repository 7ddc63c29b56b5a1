// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/account.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "base/atomic_file.h"
#include "base/cipher.h"
#include "base/game_identity.h"
#include "base/shared_files.h"
#include "engine/series.h"
#include "web/service_client.h"

namespace zarnet {
namespace {

// In cp1251 the bytes from 0xC0 up are the Cyrillic letters А..я, and 0xA8 and 0xB8 are Ё and ё.
// Every other byte above 0x7F counts as not Cyrillic here.
bool Cyrillic(unsigned char c) {
  return c >= 0xC0 || c == 0xA8 || c == 0xB8;
}

// The accepted set is ASCII letters and digits, the eight listed punctuation marks and the
// Cyrillic bytes. Blanks, other symbols and control bytes are refused.
bool Allowed(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '!':
    case '(':
    case ')':
    case ',':
    case '-':
    case '.':
    case '@':
    case '_':
      return true;
    default:
      return Cyrillic(c);
  }
}

// 1 refused, 2 with Cyrillic, 3 plain; length and the Cyrillic rule apart.
int Scan(std::string_view text, size_t minLen, size_t maxLen, bool cyrillicAllowed) {
  // Length is counted in bytes, which equals characters for single-byte cp1251 text. For example,
  // a 13-byte nick fails the 2..12 range before any byte is looked at.
  if (text.size() < minLen || text.size() > maxLen) return 1;
  bool cyr = false;
  for (unsigned char c : text) {
    // One refused byte ends the scan at once, so nothing after it is examined.
    if (!Allowed(c)) return 1;
    cyr |= Cyrillic(c);
  }
  // Cyrillic is judged only after every byte passed. A Cyrillic text in a field that refuses
  // Cyrillic therefore gives 1, just as a bad character would.
  if (cyr && !cyrillicAllowed) return 1;
  return cyr ? 2 : 3;
}

// The built-in values, enciphered once: they are never held in plain after start.
std::string Held(std::string_view plain) {
  // The enciphered form is what callers keep in their statics; Open deciphers it again on each
  // use.
  return Encipher(plain, kAddressKey);
}
std::string Open(const std::string& held) {
  // A failed decipher yields an empty string rather than an error, so the caller simply gets an
  // empty value.
  return Decipher(held, kAddressKey).value_or("");
}

}  // namespace

int CheckAccountField(std::string_view text, int kind) {
  // Empty text is refused for every kind, before the kind is even looked at.
  if (text.empty()) return 1;
  switch (kind) {
    case 0:
      // Kind 0 is one byte accepted by the same character rule. It gives 3 even for a Cyrillic
      // letter, never 2.
      return text.size() == 1 && Allowed(static_cast<unsigned char>(text[0])) ? 3 : 1;
    case 1:
      return Scan(text, 2, 12, false);
    case 2:
      return Scan(text, 2, 15, true);
    case 3:
      return Scan(text, 4, 12, false);
    case 4: {
      // The general scan allows 2..30 bytes and no Cyrillic, so r is 1 or 3 here. "@" itself is in
      // the allowed set.
      const int r = Scan(text, 2, 30, false);
      const size_t at = text.find('@');
      // For example, "a@b" passes: r is 3, the "@" is at index 1 and it is not last. "@ab" fails
      // because the "@" is at index 0.
      if (r == 1 || at == std::string_view::npos || at == 0) return 1;
      // "@" anywhere from the second character on, but not as the last.
      if (text.back() == '@') return 1;
      return r;
    }
    // Any kind outside 0..4 is refused.
    default:
      return 1;
  }
}

int CheckNameField(std::string_view text, int kind) {
  if (text.empty()) return 1;
  // Kind 0 is handed unchanged to the strict check, so a single typed character follows the same
  // rule in both functions.
  if (kind == 0) return CheckAccountField(text, 0);
  // Any kind other than 0 and 1 gets the 15-byte city limit. Cyrillic is allowed here even for a
  // nick, unlike CheckAccountField's kind 1.
  return Scan(text, 2, kind == 1 ? 12 : 15, true);
}

std::string CountryCode(int continent, int index) {
  char buf[16];
  // The code is the continent, a dash and the index padded to three digits: (1, 7) gives "1-007".
  std::snprintf(buf, sizeof buf, "%d-%03d", continent, index);
  return buf;
}

bool ParseCountryCode(std::string_view code, int* continent, int* index) {
  // Only the exact five-character form "d-ddd" is accepted, so the continent is a single digit.
  if (code.size() != 5 || code[1] != '-') return false;
  for (size_t i : {0u, 2u, 3u, 4u})
    if (code[i] < '0' || code[i] > '9') return false;
  const int c = code[0] - '0';
  // For example, "2-015" gives c = 2 and n = 15.
  const int n = (code[2] - '0') * 100 + (code[3] - '0') * 10 + (code[4] - '0');
  // Index 0, the "Unknown" entry, is accepted. A continent outside 1..kContinents is refused here
  // before CountryCount is asked.
  if (c < 1 || c > kContinents || n >= CountryCount(c)) return false;
  *continent = c;
  *index = n;
  return true;
}

std::string CountryCodeByName(std::string_view name) {
  // An empty name never matches and gives an empty code.
  if (name.empty()) return {};
  // Index 0 of each continent is skipped, so the name "Unknown" gives no code. The first match in
  // continent order wins.
  for (int c = 1; c <= kContinents; ++c)
    for (int n = 1; n < CountryCount(c); ++n) {
      const Country& k = CountryAt(c, n);
      // The comparison is exact and case-sensitive, and the Russian name is never compared.
      if (name == k.shortName || name == k.english) return CountryCode(c, n);
    }
  return {};
}

// --- User file ---

std::string UserFilePath(const std::string& programFolder) {
  // The file is kUserFileName inside the shared files' folder that belongs to the program folder.
  return (std::filesystem::path(SharedFilesFolder(programFolder)) / kUserFileName).string();
}

std::optional<RememberedLogin> ReadUserFile(const std::string& path) {
  const auto text = ReadWholeFile(path);
  if (!text) return std::nullopt;
  const auto lines = SplitLines(*text);
  // Only the first three lines are used: the header, then the nick, then the enciphered password.
  // Any further lines are ignored.
  if (lines.size() < 3 || lines[0] != kUserFileHeader) return std::nullopt;
  return RememberedLogin{lines[1], lines[2]};
}

bool WriteUserFile(const std::string& path, const RememberedLogin& login) {
  // It holds the enciphered password: for the owner's eyes only.
  return ReplacePrivateFile(
      path, std::string(kUserFileHeader) + "\r\n" + login.nick + "\r\n" + login.pwC + "\r\n");
}

bool DeleteUserFile(const std::string& path) {
  std::error_code ec;
  // Errors go into ec instead of being thrown. Success is judged by whether the file is gone
  // afterwards, so a file that was already missing counts as deleted.
  std::filesystem::remove(path, ec);
  return !std::filesystem::exists(path, ec);
}

std::string EncipherPassword(std::string_view pw) {
  // The password uses kUserFileKey, a different key from the one used for the addresses.
  return Encipher(pw, kUserFileKey);
}
std::string DecipherPassword(std::string_view pwC) {
  // A password that cannot be deciphered becomes empty.
  return Decipher(pwC, kUserFileKey).value_or("");
}

// --- Addresses ---

BuiltInAddresses DefaultAddresses() {
  static const std::string base = Held("http://127.0.0.1:8088/");
  const std::string b = Open(base);
  BuiltInAddresses a;
  // Each address is the deciphered base plus a fixed name. The avatars entry ends in "/" so that a
  // nick and ".jpg" can be appended to it.
  a.scripts = {b + "accounts", b + "statistics", b + "tables"};
  a.tournament = b + "tournament";
  a.directory = b + "directory";
  a.avatars = b + "avatars/";
  a.ownAddress = b + "get_ip.php";
  static const std::string user = Held("zarnetphoto"), pw = Held("Kv7-photo-up");
  a.ftpHost = "127.0.0.1";
  a.ftpPort = 2121;
  a.ftpUser = Open(user);
  a.ftpPassword = Open(pw);
  a.ftpFolder = "/";
  return a;
}

// The directory is fetched three separate times, once for each address. A failed fetch leaves its
// address at the built-in value; if the first fetch fails, the flags keep their defaults.
ServiceDirectory ApplyDirectory(BuiltInAddresses* a, int readTimeoutMs) {
  ServiceDirectory flags;
  auto fetch = [&]() -> std::optional<ServiceDirectory> {
    const HttpReply r = HttpGet(a->directory, readTimeoutMs);
    if (!r.ok) return std::nullopt;
    return ParseServiceDirectory(r.body);
  };
  // An address from the directory is itself enciphered with kAddressKey. A missing, undecipherable
  // or empty value leaves the target unchanged.
  auto use = [](const std::optional<std::string>& held, std::string* target) {
    if (!held) return;
    const auto plain = Decipher(*held, kAddressKey);
    if (plain && !plain->empty()) *target = *plain;
  };
  if (auto d = fetch()) {
    // The pause flags come only from the first fetch.
    flags.worldTopTenPaused = d->worldTopTenPaused;
    flags.chatPaused = d->chatPaused;
    // While the world top ten is paused, the tables address is not replaced.
    if (!d->worldTopTenPaused) use(d->tablesAddress, &a->scripts.tables);
  }
  if (auto d = fetch()) use(d->statisticsAddress, &a->scripts.statistics);
  if (auto d = fetch()) use(d->accountsAddress, &a->scripts.accounts);
  return flags;
}

// --- Session ---

void AccountSession::SetPassword(const std::string& pw) {
  // The plain password and its enciphered form are set in one step so they stay in step.
  User.Pw = pw;
  User.PwC = EncipherPassword(pw);
}

void AccountSession::PutRegistrationDefaults() {
  User.City.clear();
  // "1-001" is Europe's entry 1, the same country as the name set in Country1.
  User.Country2 = "1-001";
  User.Country1 = "Russia";
  User.Sex = 'M';
  User.EMail.clear();
  // This all-zero date is the same value CreateAccount restores after a failed registration.
  User.DateR = "00.00.0000";
}

void AccountSession::StartUpLogin() {
  // The state is set to Guest first, so every early return leaves a guest.
  State = AccountState::Guest;
  const auto login = ReadUserFile(userFile_);
  if (!login) return;
  std::string pw = DecipherPassword(login->pwC);
  // Blanks, "#" and "$" in the stored password become "-" before the login is tried: "a b#"
  // becomes "a-b-".
  for (char& c : pw)
    if (c == ' ' || c == '#' || c == '$') c = '-';
  TKuvUser u;
  u.Nick = login->nick;
  u.Pw = pw;
  const bool ok = web_.ReadAccount(&u);
  // User is replaced by what was read even when the read failed; only the profile Info is kept
  // from before. Only a successful read moves the state to LoggedIn.
  u.Info = User.Info;
  User = u;
  // PwC is derived again from the changed password, so it can differ from the enciphered text
  // stored in the file.
  SetPassword(pw);
  if (ok) State = AccountState::LoggedIn;
}

int AccountSession::CreateAccount(const std::string& today) {
  User.DateR = today;
  // The placeholder fields R01..R06 are sent with the registration along with today's date.
  User.R01 = User.R02 = User.R03 = "xxx";
  User.R04 = User.R05 = User.R06 = 0;
  const int result = web_.RegisterAccount(User);
  // Any nonzero result (1 for a taken nick, 2 for a failure) leaves a guest with the date reset.
  // The other typed fields are kept for another try.
  if (result != 0) {
    State = AccountState::Guest;
    User.DateR = "00.00.0000";
    return result;
  }
  State = AccountState::LoggedIn;
  ReadMembers();
  TKuvUser u = User;
  // The account is read back after registration; if that read fails, the registered User is kept
  // as it was.
  if (web_.ReadAccount(&u)) {
    u.Info = User.Info;
    User = u;
  }
  AfterLogin();
  return 0;
}

// Callers must set a logged-in state first, because RefreshMyResults does nothing for a guest.
void AccountSession::AfterLogin() {
  RefreshMyResults();
  User.Info = web_.ReadProfile(User.Nick);
}

bool AccountSession::LoginOrLogout() {
  if (LoggedIn()) {
    State = AccountState::Guest;
    // Logging out keeps the nick and password, so the next call logs in again with them. Only
    // R04..R06 are zeroed.
    User.R04 = User.R05 = User.R06 = 0;
    return true;
  }
  TKuvUser u;
  u.Nick = User.Nick;
  u.Pw = User.Pw;
  if (!web_.ReadAccount(&u)) {
    // After a failed login, ResultsRead false and Members -1 mark both as not read.
    ResultsRead = false;
    Members = -1;
    return false;
  }
  // The state is set before AfterLogin for the reason given there.
  State = AccountState::LoggedIn;
  u.Info = User.Info;
  User = u;
  SetPassword(u.Pw);
  AfterLogin();
  ReadMembers();
  // This uses Top as it was last read by RefreshTopTen; the top ten itself is not refreshed here.
  ReadTopProfile();
  return true;
}

bool AccountSession::RememberLogin() {
  // Only the enciphered form of the password is written to the file.
  return WriteUserFile(userFile_, {User.Nick, User.PwC});
}
bool AccountSession::ForgetLogin() {
  return DeleteUserFile(userFile_);
}
bool AccountSession::UserFileExists() const {
  // Only the file's existence is tested; its header is not checked.
  return std::filesystem::exists(userFile_);
}

void AccountSession::RefreshMyResults() {
  if (!LoggedIn()) return;
  TKuvGame g = Game;
  ResultsRead = web_.ReadGameResults(User.Nick, User.Pw, &g);
  // The rating place is asked only after the results were read. A place of 0 or less, or a failed
  // read, gives Place 0, and Game is overwritten in every case.
  const long long place = ResultsRead ? web_.ReadRatingPlace(g.Rating) : -1;
  g.Place = place > 0 ? static_cast<int32_t>(place) : 0;
  Game = g;
}

bool AccountSession::RefreshTopTen() {
  // TopRead records whether the last read of the top ten succeeded.
  TopRead = web_.ReadAccountTopTen(&Top);
  return TopRead;
}

void AccountSession::ReadMembers() {
  Members = web_.ReadMemberCount();
}

void AccountSession::ReadTopProfile() {
  // Top is indexed from 1. An empty first nick gives an empty profile without a request.
  TopInfo = Top[1].Nick.empty() ? TInfo14{} : web_.ReadProfile(Top[1].Nick);
}

void AccountSession::SetRatedPlay(bool on) {
  // This call is ignored for a guest and while a booked series runs, so it cannot change the state
  // during a series.
  if (!RatedPlayAllowed()) return;
  State = on ? AccountState::RatedPlay : AccountState::LoggedIn;
}

bool AccountSession::BookRatedStart() {
  TKuvGame read = Game;
  // If the first read fails, nothing is booked and the session is left untouched.
  if (!web_.ReadGameResults(User.Nick, User.Pw, &read)) return false;
  TKuvGame booked = read;
  // The charge is applied to a copy, so `read` keeps the values from before the charge.
  BookAccountStart(booked);
  bool saved = false;
  // Up to three saves are tried, stopping at the first success. If all three fail, Game,
  // ResultsRead and RatedRunning stay as they were.
  for (int attempt = 0; attempt < 3 && !saved; ++attempt)
    saved = web_.SaveGameResults(User.Nick, User.Pw, booked);
  if (!saved) return false;
  // The series counts from the values read; the charge stays on the server.
  Game = read;
  ResultsRead = true;
  RatedRunning = true;
  return true;
}

bool AccountSession::ReadForSettlement(TKuvGame* g) {
  // The loop repeats until a transfer works or the question is answered No. With no question set,
  // there is exactly one try.
  for (;;) {
    TKuvGame read = *g;
    if (web_.ReadGameResults(User.Nick, User.Pw, &read)) {
      // The caller's Place is kept over the value read.
      read.Place = g->Place;
      *g = read;
      return true;
    }
    if (!ask.repeatAfterNoConnection || !ask.repeatAfterNoConnection()) return false;
  }
}

bool AccountSession::WriteSettlement(const TKuvGame& g) {
  for (;;) {
    if (web_.SaveGameResults(User.Nick, User.Pw, g)) return true;
    // A save is repeated only while the player agrees; an unset question means a single attempt.
    if (!ask.repeatAfterNoConnection || !ask.repeatAfterNoConnection()) return false;
  }
}

void AccountSession::EndRatedSeries() {
  RatedRunning = false;
  // The state falls back only from RatedPlay, so a guest stays a guest.
  if (State == AccountState::RatedPlay) State = AccountState::LoggedIn;
}

void AccountSession::CreditBonus(int amount) {
  // The result of the change is not checked. R04 is updated only when the balance read afterwards
  // gives 0 or more.
  web_.ChangeBalance(User.Nick, amount);
  const long long balance = web_.ReadBalance(User.Nick);
  if (balance >= 0) User.R04 = static_cast<int32_t>(balance);
}

// --- Information dial ---

int DialMode(int minute) {
  // Any minute, even a negative one, maps to 1..7: 15 gives 2, and -1 gives ((-1)+7)%7+1 = 7.
  return ((minute % 7) + 7) % 7 + 1;
}

std::string DialCount(long long n) {
  // Division truncates: 1234567 gives "1M", 999999 gives "999K" and 1000 gives "1K". Counts of 999
  // or less, including negative ones, are shown whole.
  if (n > 999999999) return std::to_string(n / 1000000000) + "G";
  if (n > 999999) return std::to_string(n / 1000000) + "M";
  if (n > 999) return std::to_string(n / 1000) + "K";
  return std::to_string(n);
}

long long DialIq(long long won, long long lost) {
  // A total of zero gives 0 rather than dividing by zero. For example, won 3 and lost 1 gives
  // round(25.0) = 25.
  if (won + lost == 0) return 0;
  return std::llround(100.0 * static_cast<double>(lost) / static_cast<double>(won + lost));
}

DialReading ReadDial(int mode, AccountSession& s, const DialLabels& l) {
  DialReading d;
  WebServices& web = s.Web();
  auto fail = [&](std::string hint, const std::string& sep) {
    d.failed = true;
    d.figure = "00";
    // With an empty separator, one space is inserted unless the hint is empty or already ends in a
    // space. Modes 1 and 2 pass ": " instead.
    d.hint = hint + (sep.empty() && !hint.empty() && hint.back() != ' ' ? " " : sep) + l.noConnect;
    return d;
  };
  // A guest has no balance to show, so mode 6 falls through to the member count.
  if (mode == 6 && !s.LoggedIn()) mode = 7;
  switch (mode) {
    case 1:
    case 2: {
      TKuvStat st;
      const std::string hint = mode == 1 ? l.iq : l.gamesPc;
      if (!web.ReadStatistics(kServiceGame, &st)) return fail(hint, ": ");
      d.hint = hint;
      d.figure =
          mode == 1 ? std::to_string(DialIq(st.StatX[3], st.StatX[4])) : DialCount(st.StatX[1]);
      return d;
    }
    case 3:
    case 4:
    case 5: {
      // Each of modes 3..5 reads its own board number, offset from kServiceGame.
      const int board = mode == 3   ? kServiceGame
                        : mode == 4 ? kServiceGame + 100
                                    : kServiceGame + 300;
      const std::string& label = mode == 3   ? l.bestWindows
                                 : mode == 4 ? l.bestAndroid
                                             : l.bestAccount;
      RecordList list;
      if (!web.ReadRecords(board, &list)) return fail(label, "");
      // The list is indexed from 1, so this is the first place.
      const TKuvRecord& top = list[1];
      // A top record with place 0, no nick or the nick "#" counts as empty; it shows l.no and the
      // figure 0.
      const bool empty = top.Place == 0 || top.Nick.empty() || top.Nick == "#";
      // The label and the nick are joined with no separator.
      d.hint = label + (empty ? l.no : top.Nick);
      d.figure = std::to_string(empty ? 0 : top.Score);
      // Only mode 3 carries a flag, and only when a record is present.
      if (mode == 3 && !empty) d.flagCode = top.Country;
      return d;
    }
    case 6: {
      const long long b = web.ReadBalance(s.User.Nick);
      // A negative balance means the read failed.
      if (b < 0) return fail(l.currency, "");
      d.hint = l.currency;
      d.figure = DialCount(b);
      return d;
    }
    // This branch covers mode 7 and any mode outside 1..6.
    default: {
      const long long n = web.ReadMemberCount();
      if (n < 0) return fail(l.members, "");
      d.hint = l.members;
      d.figure = DialCount(n);
      return d;
    }
  }
}

}  // namespace zarnet
