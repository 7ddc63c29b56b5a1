// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/coach_journal.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "base/atomic_file.h"
#include "base/number_text.h"
#include "engine/engine.h"

namespace zarnet {
namespace {

// Eight hex digits over the line's text, so a cut or edited line is left out.
std::string LineCheck(std::string_view text) {
  // Hashes each byte into a 32-bit value by xor and then multiply, and prints the result as eight
  // lowercase hex digits. ReadCoachJournal compares these digits with the text after a line's last
  // tab.
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", h);
  return buf;
}

// Splits at every tab and keeps empty fields, so the result always has one more element than the
// line has tabs: f[0] exists even for a line with no tab, and "a\t\tb" gives three fields with an
// empty middle one.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out(1);
  for (char c : line) {
    if (c == '\t')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// Drops tabs and line breaks, which would split a field or a line of the journal, and then
// trailing spaces; "Ann\t \r" becomes "Ann". Leading spaces stay.
std::string Cleaned(std::string_view name) {
  std::string s;
  for (char c : name)
    if (c != '\t' && c != '\n' && c != '\r') s += c;
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Sealed(std::string body) {
  return body + "\t" + LineCheck(body);
}

std::optional<long long> Number(const std::string& s) {
  // At most 18 characters keeps any digit string below the range of long long, since eighteen
  // nines is under 9.22e18.
  if (s.empty() || s.size() > 18) return std::nullopt;
  return ReadInteger(s);
}

std::optional<JournalDeal> ParseDeal(const std::vector<std::string>& f) {
  // D, time, kind, level, name, series, hints, log
  if (f.size() != 8) return std::nullopt;
  // Fields 1, 2, 3, 5 and 6 must be numbers; field 4 is taken as written and field 7 is the log's
  // text.
  const auto when = Number(f[1]), kind = Number(f[2]), level = Number(f[3]), series = Number(f[5]),
             hints = Number(f[6]);
  if (!when || !kind || !level || !series || !hints || *kind < 0 || *kind > 3 || *level < 0 ||
      *level > 2 || *hints < 0 || *hints > 40)
    return std::nullopt;
  std::optional<DealLog> log = DealLogFromText(f[7]);
  if (!log) return std::nullopt;
  JournalDeal d;
  d.when = static_cast<std::time_t>(*when);
  d.kind = static_cast<uint8_t>(*kind);
  d.level = static_cast<uint8_t>(*level);
  d.name = f[4];
  d.series = *series;
  d.hints = static_cast<int>(*hints);
  d.log = std::move(*log);
  Game g;
  // Replays every step of the log into a fresh game. The points, the black hand and the swaps come
  // from this replay and not from the line, which is why JournalDealLine never writes them.
  ReplayDeal(d.log, d.log.steps.size(), g);
  if (!g.gs.DealOver) return std::nullopt;  // only finished deals are kept
  d.points = FinishedDealPoints(g.gs);
  // When the replayed game's HandCount[1] is above zero, blackHand is 2 if seat 2 has exactly 120
  // points and 1 otherwise; otherwise it stays 0.
  if (g.gs.HandCount[1] > 0) d.blackHand = d.points.seat2 == 120 ? 2 : 1;
  for (const DealStep& s : d.log.steps)
    if (s.swap) ++d.swaps[s.seat];
  return d;
}

std::optional<SeriesMark> ParseMark(const std::vector<std::string>& f) {
  // S, file, line, checksum, hints, series
  if (f.size() != 6 || f[3].size() != 15) return std::nullopt;
  const auto file = Number(f[1]), line = Number(f[2]), hints = Number(f[4]), series = Number(f[5]);
  // File and line must lie in 1..kHistoryLastFile and 1..kHistoryEntriesPerFile, the places a
  // history entry can have; the checksum field was already required to be 15 characters.
  if (!file || !line || !hints || !series || *file < 1 || *file > kHistoryLastFile || *line < 1 ||
      *line > kHistoryEntriesPerFile || *hints < 0)
    return std::nullopt;
  return SeriesMark{static_cast<int>(*file), static_cast<int>(*line), f[3],
                    static_cast<int>(*hints), *series};
}

bool WriteJournal(const HistoryPlace& place, const CoachJournal& j) {
  if (mkdir(place.Folder().c_str(), 0755) != 0 && errno != EEXIST) return false;
  std::string text;
  // Keeps only the newest deals: with 2005 deals firstDeal is 5, so the five oldest are dropped.
  // Marks are cut the same way.
  const size_t firstDeal =
      j.deals.size() > kJournalDealsKept ? j.deals.size() - kJournalDealsKept : 0;
  const size_t firstMark =
      j.marks.size() > kJournalMarksKept ? j.marks.size() - kJournalMarksKept : 0;
  for (size_t i = firstMark; i < j.marks.size(); ++i) text += JournalMarkLine(j.marks[i]) + "\n";
  for (size_t i = firstDeal; i < j.deals.size(); ++i) text += JournalDealLine(j.deals[i]) + "\n";
  // The whole file is rewritten each time. Lines that failed their checks on reading are not in j,
  // so the new text leaves them out.
  return ReplaceFile(CoachJournalPath(place), text);
}

}  // namespace

std::string CoachJournalPath(const HistoryPlace& place) {
  return place.Folder() + "/" + kCoachJournalName;
}

std::string JournalDealLine(const JournalDeal& d) {
  return Sealed("D\t" + std::to_string(static_cast<long long>(d.when)) + "\t" +
                std::to_string(d.kind) + "\t" + std::to_string(d.level) + "\t" + Cleaned(d.name) +
                "\t" + std::to_string(d.series) + "\t" + std::to_string(d.hints) + "\t" +
                DealLogText(d.log));
}

std::string JournalMarkLine(const SeriesMark& m) {
  return Sealed("S\t" + std::to_string(m.file) + "\t" + std::to_string(m.line) + "\t" + m.checksum +
                "\t" + std::to_string(m.hints) + "\t" + std::to_string(m.series));
}

CoachJournal ReadCoachJournal(const HistoryPlace& place) {
  CoachJournal j;
  const std::optional<std::string> text = ReadWholeFile(CoachJournalPath(place));
  if (!text) return j;
  for (const std::string& line : SplitLines(*text)) {
    if (line.empty()) continue;
    // The check is the text after the last tab. A line with no tab can carry no check and counts
    // as damaged.
    const size_t tab = line.rfind('\t');
    if (tab == std::string::npos || line.substr(tab + 1) != LineCheck(line.substr(0, tab))) {
      ++j.damagedLines;
      continue;
    }
    const std::vector<std::string> f = Fields(line.substr(0, tab));
    // The first field picks the record kind. Any other first field, or a line that fails its
    // parse, adds to damagedLines and the reading goes on.
    if (f[0] == "D") {
      if (std::optional<JournalDeal> d = ParseDeal(f))
        j.deals.push_back(std::move(*d));
      else
        ++j.damagedLines;
    } else if (f[0] == "S") {
      if (std::optional<SeriesMark> m = ParseMark(f))
        j.marks.push_back(std::move(*m));
      else
        ++j.damagedLines;
    } else {
      ++j.damagedLines;
    }
  }
  return j;
}

bool AppendJournalDeal(const HistoryPlace& place, const JournalDeal& deal) {
  return AppendJournalDeals(place, {deal});
}

bool AppendJournalDeals(const HistoryPlace& place, const std::vector<JournalDeal>& deals) {
  if (deals.empty()) return true;
  // Read, extend, write back: the new deals go after the existing ones, and WriteJournal then
  // drops the oldest past the limit.
  CoachJournal j = ReadCoachJournal(place);
  j.deals.insert(j.deals.end(), deals.begin(), deals.end());
  return WriteJournal(place, j);
}

bool MarkSeries(const HistoryPlace& place, int file, int hints, int64_t series) {
  const std::optional<std::string> text = ReadHistoryText(place, file);
  // Only a file that passes its checks is marked, so the checksum taken below is the one a later
  // check of the same file sees.
  if (!text || !CheckHistoryText(*text).valid) return false;
  std::vector<std::string> entries;
  for (const std::string& l : SplitLines(*text)) {
    if (!l.empty() && l[0] == '$') break;
    entries.push_back(l);
  }
  // A last entry shorter than kHistoryLineLength has no checksum digits at 99..113 and cannot be
  // marked.
  if (entries.empty() || entries.back().size() < kHistoryLineLength) return false;
  CoachJournal j = ReadCoachJournal(place);
  j.marks.push_back(
      {file, static_cast<int>(entries.size()), entries.back().substr(99, 15), hints, series});
  return WriteJournal(place, j);
}

const SeriesMark* MarkOfEntry(const CoachJournal& journal, int file, int line,
                              std::string_view entryLine) {
  if (entryLine.size() < kHistoryLineLength) return nullptr;
  // The checksum digits are characters 99 to 113. Comparing them as well as file and line means a
  // mark stops matching once the entry at that place changes.
  const std::string_view sum = entryLine.substr(99, 15);
  // Searches from the newest mark back, so when one entry was marked twice, the later mark wins.
  for (auto m = journal.marks.rbegin(); m != journal.marks.rend(); ++m)
    if (m->file == file && m->line == line && m->checksum == sum) return &*m;
  return nullptr;
}

int HintsOfEntry(const CoachJournal& journal, int file, int line, std::string_view entryLine) {
  const SeriesMark* m = MarkOfEntry(journal, file, line, entryLine);
  return m ? m->hints : 0;
}

std::vector<const JournalDeal*> DealsOfSeries(const CoachJournal& journal, int64_t series) {
  std::vector<const JournalDeal*> out;
  // Keeps journal order, oldest first. The pointers point into journal and last only as long as it
  // does unchanged.
  for (const JournalDeal& d : journal.deals)
    if (d.series == series) out.push_back(&d);
  return out;
}

std::vector<const JournalDeal*> DealsOf(const CoachJournal& journal, std::string_view name) {
  std::vector<const JournalDeal*> out;
  // Both sides are cleaned the same way, so trailing spaces do not matter. A name that cleans to
  // empty, such as one of tabs only, matches every deal.
  const std::string wanted = Cleaned(name);
  for (const JournalDeal& d : journal.deals)
    if (wanted.empty() || Cleaned(d.name) == wanted) out.push_back(&d);
  return out;
}

}  // namespace zarnet
