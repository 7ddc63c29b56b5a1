// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/history_stats.h"

#include <algorithm>

#include "base/atomic_file.h"
#include "base/number_text.h"

namespace zarnet {
namespace {

// Strips spaces only, at both ends; tabs and other blanks stay.
std::string Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return std::string(s.substr(a, b - a));
}

// Entry lines of the valid files in order, each with its file and line.
struct EntryLine {
  int file;
  int line;
  std::string text;
};

// Reads files from 1 on and stops at the first one that cannot be read, a missing one included.
// The first file that fails its checks also stops the walk and sets *damaged. Lines are numbered
// from 1 within each file, the numbers MarkSeries stores.
std::vector<EntryLine> ValidEntries(const HistoryPlace& place, bool* damaged) {
  std::vector<EntryLine> out;
  *damaged = false;
  for (int n = 1; n <= kHistoryLastFile; ++n) {
    const std::optional<std::string> text = ReadHistoryText(place, n);
    if (!text) break;
    if (!CheckHistoryText(*text).valid) {
      *damaged = true;
      break;
    }
    int line = 0;
    for (std::string& l : SplitLines(*text)) {
      if (!l.empty() && l[0] == '$') break;
      out.push_back({n, ++line, std::move(l)});
    }
  }
  return out;
}

}  // namespace

std::string EntryPlayer(std::string_view entryLine) {
  std::string l(entryLine);
  l.resize(std::max(l.size(), kHistoryLineLength), ' ');
  const std::string name = Trimmed(l.substr(15, 51));
  // For net entries only the part before the first '/' of the name field is the player; with no
  // '/' the whole name is kept.
  return l[89] == 'N' ? Trimmed(name.substr(0, name.find('/'))) : name;
}

std::vector<std::string> HistoryEntryLines(const HistoryPlace& place, int n) {
  std::vector<std::string> out;
  const std::optional<std::string> text = ReadHistoryText(place, n);
  if (!text) return out;
  for (std::string& l : SplitLines(*text)) {
    if (!l.empty() && l[0] == '$') break;
    out.push_back(std::move(l));
  }
  return out;
}

std::vector<std::string> KnownPlayers(const HistoryPlace& place, const CoachJournal& journal) {
  bool damaged;
  std::vector<std::string> names;
  auto add = [&](const std::string& n) {
    if (!n.empty() && std::find(names.begin(), names.end(), n) == names.end()) names.push_back(n);
  };
  const std::vector<EntryLine> entries = ValidEntries(place, &damaged);
  // History entries come newest first, then journal deals newest first. A name already present is
  // not added again, so the order is the most recent appearance, history before journal.
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    add(EntryPlayer(e->text));
  }
  for (auto d = journal.deals.rbegin(); d != journal.deals.rend(); ++d) add(Trimmed(d->name));
  return names;
}

PlayerStats ReadPlayerStats(const HistoryPlace& place, const CoachJournal& journal,
                            std::string_view player) {
  PlayerStats s;
  const std::string wanted = Trimmed(player);
  const std::vector<EntryLine> entries = ValidEntries(place, &s.historyDamaged);
  int streak = 0, total = 0;
  for (const EntryLine& e : entries) {
    std::string l = e.text;
    l.resize(std::max(l.size(), kHistoryLineLength), ' ');
    // Only this player's entries count, compared on names trimmed of spaces.
    if (EntryPlayer(l) != wanted) continue;
    SeriesResult r;
    r.file = e.file;
    r.line = e.line;
    r.time = Trimmed(l.substr(0, 5));
    r.date = Trimmed(l.substr(5, 10));
    // A column that does not read as a number counts as 0.
    r.deals = static_cast<int>(ReadInteger(l.substr(66, 3)).value_or(0));
    r.result = static_cast<int>(ReadInteger(l.substr(69, 10)).value_or(0));
    r.rating = ReadDecimal(l.substr(79, 10)).value_or(0.0);
    r.kind = l[89];
    r.hints = HintsOfEntry(journal, e.file, e.line, e.text);
    total += r.result;
    // runningScore holds the sum of results after each series: results 3, -1 and 2 give 3, 2 and
    // 4.
    s.runningScore.push_back(total);
    // A positive result wins and extends the streak, and a negative one loses. A zero result is
    // neither but still ends the streak.
    if (r.result > 0) {
      ++s.seriesWon;
      s.longestWinningStreak = std::max(s.longestWinningStreak, ++streak);
    } else {
      if (r.result < 0) ++s.seriesLost;
      streak = 0;
    }
    s.series.push_back(std::move(r));
  }
  s.damagedJournalLines = journal.damagedLines;
  int dealStreak = 0;
  for (const JournalDeal* d : DealsOf(journal, wanted)) {
    ++s.dealsInJournal;
    const bool won = d->Won();
    // Per-level counts are kept only for local and account deals. ParseDeal limits level to 0..2,
    // so the index stays in range.
    if (d->kind == kHistoryLocal || d->kind == kHistoryAccount) {
      ++s.dealsPlayed[d->level];
      s.dealsWon[d->level] += won;
    }
    dealStreak = won ? dealStreak + 1 : 0;
    s.longestDealStreak = std::max(s.longestDealStreak, dealStreak);
    // The player is seat 2, as in Won: a black hand at seat 2 is the player's own, and one at seat
    // 1 is against.
    s.blackHandsOwn += d->blackHand == 2;
    s.blackHandsAgainst += d->blackHand == 1;
    s.swapsOwn += d->swaps[2];
    s.swapsAgainst += d->swaps[1];
    s.hintsUsed += d->hints;
  }
  return s;
}

}  // namespace zarnet
