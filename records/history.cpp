// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/history.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "base/atomic_file.h"
#include "base/game_identity.h"
#include "base/number_text.h"
#include "base/text_fields.h"

namespace zarnet {
namespace {

// Part of every set-aside name; SetAsideHistoryFiles finds the kept files by this text alone.
constexpr const char* kSetAsideMark = ".damaged-";

struct Sums {
  long long s1 = 0, s2 = 0, s3 = 0;
};

// Sums the bytes of the first 99 characters, counting positions from 1: s1 takes every byte, s2
// those at even positions, s3 those at multiples of 3. For "abc" this gives s1 = 97+98+99 = 294,
// s2 = 98 and s3 = 99. The checksum digits from 99 on never enter their own sums.
Sums LineSums(std::string_view line) {
  Sums s;
  const size_t n = std::min<size_t>(99, line.size());
  for (size_t i = 0; i < n; ++i) {
    const long long c = static_cast<unsigned char>(line[i]);
    const size_t pos = i + 1;
    s.s1 += c;
    if (pos % 2 == 0) s.s2 += c;
    if (pos % 3 == 0) s.s3 += c;
  }
  return s;
}

// Zero-padded to width digits; a larger value is printed in full and comes out longer.
std::string Digits(long long v, int width) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%0*lld", width, v);
  return buf;
}

// Three ten-digit totals, 30 characters. CheckHistoryText compares the first 30 characters of the
// line after the marker with this.
std::string TotalsLine(const Sums& t) {
  return Digits(t.s1, 10) + Digits(t.s2, 10) + Digits(t.s3, 10);
}

// The leading '$' ends the entries for every reader. Padded with '#' to 99 characters and given
// its own checksum, the marker is 114 characters long like an entry.
std::string MarkerLine() {
  std::string m = "$";
  m += static_cast<char>(kGameId + 100);
  m += '}';
  m.append(99 - m.size(), '#');
  return m + HistoryLineChecksum(m);
}

// Ten characters at positions 89 to 98. ReadHistoryRows and EntryPlayer read the first letter back
// as the kind; any kind not listed is written as local.
const char* KindMark(uint8_t ac) {
  switch (ac) {
    case kHistoryAccount:
      return "A#########";
    case kHistoryOnline:
      return "T#########";
    case kHistoryNet:
      return "N#########";
    default:
      return "L#########";
  }
}

// What of a history file is read: its valid part (840 entries, the marker
// and the totals) lies well inside; whatever follows is never needed.
constexpr size_t kHistoryReadLimit =
    size_t(kHistoryEntriesPerFile + 2) * (kHistoryLineLength + 2) * 2 + 4096;

// The lines of `text` as SplitLines cuts them, without copying them.
template <typename F>
void ForEachLine(std::string_view text, F&& f) {
  // A final line break gives no empty last line, because the loop ends when nothing is left. An
  // empty line inside the text is passed on as empty.
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // Drops one carriage return, so files with CRLF endings read the same; the callback returns
    // false to stop early.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!f(line)) return;
    if (end == std::string_view::npos) return;
    text.remove_prefix(end + 1);
  }
}

// The start of a plain file, at most kHistoryReadLimit bytes. Opened without
// waiting: a pipe or device put in a file's place is no history.
std::optional<std::string> ReadHistoryHead(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a FIFO. The descriptor is closed on every path
  // below.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st;
  std::optional<std::string> text;
  // A failed fstat, or anything but a regular file, gives no text.
  if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    text.emplace(kHistoryReadLimit, '\0');
    size_t got = 0;
    // Reads until the limit or the end of the file, so a longer file is cut there. The limit works
    // out to (840 + 2) * (114 + 2) * 2 + 4096 = 199440 bytes.
    while (got < text->size()) {
      const ssize_t n = read(fd, text->data() + got, text->size() - got);
      // An interrupted read is retried. Any other error drops everything read so far.
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        text.reset();
        break;
      }
      if (n == 0) break;
      got += size_t(n);
    }
    if (text) text->resize(got);
  }
  close(fd);
  return text;
}

// The entry lines of a valid file, without its marker and totals.
std::vector<std::string> EntryLines(std::string_view text) {
  std::vector<std::string> entries;
  ForEachLine(text, [&](std::string_view line) {
    // Entries end at the first line starting with '$', the marker; the totals line after it is no
    // entry.
    if (!line.empty() && line[0] == '$') return false;
    entries.emplace_back(line);
    return true;
  });
  return entries;
}

// The check of file n, and the text it read when `text` is given.
HistoryCheck CheckHistoryAt(const HistoryPlace& place, int n, std::string* text) {
  const std::string path = place.FilePath(n);
  HistoryCheck check;
  struct stat st;
  // A missing file stays Missing with valid false; any other stat failure is Unreadable.
  if (stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) check.state = HistoryFileState::Unreadable;
    return check;
  }
  // From here on every early return reports Unreadable: a directory or device at the path, or a
  // failed read.
  check.state = HistoryFileState::Unreadable;
  if (!S_ISREG(st.st_mode)) return check;
  std::optional<std::string> head = ReadHistoryHead(path);
  if (!head) return check;
  // The text alone decides between Valid and Invalid. The date is added only for valid files, and
  // the text read is handed back so PrepareHistoryAppend need not read the file again.
  check = CheckHistoryText(*head);
  if (check.valid) check.date = ShortDate(st.st_mtime);
  if (text) *text = std::move(*head);
  return check;
}

// Pads to 99 characters and puts fresh checksum digits from position 99 on, replacing whatever
// followed. The result is always 114 characters.
std::string WithChecksum(std::string line) {
  line.resize(std::max<size_t>(line.size(), 99), ' ');
  return line.replace(99, std::string::npos, HistoryLineChecksum(line));
}

}  // namespace

std::string HistoryFileName(std::string_view clubListName, int n) {
  // Cuts at the last dot. With no dot, npos keeps the whole name, so "Zarnet" also gives
  // "Zarnet_I0001.hst".
  const size_t dot = clubListName.rfind('.');
  std::string base(clubListName.substr(0, dot));
  return base + "_I" + Digits(n, 4) + ".hst";
}

std::string HistoryPlace::Folder() const {
  return programDir + "/" + kHistoryFolder;
}

std::string HistoryPlace::FilePath(int n) const {
  return Folder() + "/" + HistoryFileName(clubListName, n);
}

std::string ShortDate(std::time_t t) {
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[64];
  // %x is the locale's date form. If the date does not fit, strftime returns 0 and the date is
  // empty.
  const size_t n = std::strftime(buf, sizeof buf, "%x", &tm);
  return std::string(buf, n);
}

std::string HistoryLineChecksum(std::string_view line) {
  const Sums s = LineSums(line);
  // Five digits each: over 99 bytes s1 is at most 99 * 255 = 25245, so the checksum is always 15
  // characters.
  return Digits(s.s1, 5) + Digits(s.s2, 5) + Digits(s.s3, 5);
}

std::string FormatHistoryFile(std::vector<std::string> lines) {
  // The marker is treated as one more line, so it gets a checksum and enters the totals like any
  // entry.
  lines.push_back(MarkerLine());
  Sums totals;
  std::string out;
  for (std::string& l : lines) {
    l = WithChecksum(std::move(l));
    // The sums are taken after the checksum is written. LineSums reads only the first 99
    // characters, so the checksum digits never feed the totals.
    const Sums s = LineSums(l);
    totals.s1 += s.s1;
    totals.s2 += s.s2;
    totals.s3 += s.s3;
    out += l + "\n";
  }
  return out + TotalsLine(totals) + "\n";
}

HistoryCheck CheckHistoryText(std::string_view text) {
  HistoryCheck check;
  // The file stays Invalid until the totals line matches. An empty text, a file cut before its
  // totals, or a short entry all leave it invalid.
  check.state = HistoryFileState::Invalid;
  Sums totals;
  int entries = 0;
  bool afterMarker = false;
  // The totals are summed from the lines' text; the digits a line carries
  // are not checked one by one.
  ForEachLine(text, [&](std::string_view line) {
    // Only the one line after the marker is checked; whatever follows it is never looked at.
    if (afterMarker) {
      if (line.size() >= 30 && line.substr(0, 30) == TotalsLine(totals)) {
        check.valid = true;
        check.state = HistoryFileState::Valid;
        check.entries = entries;
      }
      return false;
    }
    const bool marker = !line.empty() && line[0] == '$';
    // Lines of at least 114 characters add to the totals. A shorter line is allowed only as the
    // marker, and then adds nothing.
    if (line.size() >= kHistoryLineLength) {
      const Sums s = LineSums(line);
      totals.s1 += s.s1;
      totals.s2 += s.s2;
      totals.s3 += s.s3;
    } else if (!marker) {
      return false;
    }
    // The marker is not counted. Every other line that gets here is counted, even one longer than
    // 114 characters.
    if (!marker) ++entries;
    afterMarker = marker;
    return true;
  });
  return check;
}

std::optional<std::string> ReadHistoryText(const HistoryPlace& place, int n) {
  return ReadHistoryHead(place.FilePath(n));
}

HistoryCheck CheckHistoryFile(const HistoryPlace& place, int n) {
  return CheckHistoryAt(place, n, nullptr);
}

HistoryStamp HistoryStamp::Now() {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_hour, tm.tm_min, ShortDate(t)};
}

std::string HistoryEntryLine(const HisStr& entry, const HistoryStamp& stamp) {
  // Hour and minute are clamped to 0..99 so "%2d:%02d" stays five characters; 7 and 5 give "
  // 7:05".
  char time[16];
  std::snprintf(time, sizeof time, "%2d:%02d", std::clamp(stamp.hour, 0, 99),
                std::clamp(stamp.minute, 0, 99));
  // The fields are asked for widths 5, 10, 51, 3, 10, 10 and 10, which add up to 99. These are the
  // offsets the readers use: name at 15, games at 66, result at 69, rating at 79, kind at 89. The
  // rating clamp keeps both ends, -999999.99 and 9999999.99, at ten characters.
  std::string line = PadLeftCut(time, 5) + PadLeftCut(stamp.date, 10) + FieldText(entry.HName, 51) +
                     RightAligned(ClampToWidth(entry.HKon, 3), 3) +
                     RightAligned(ClampToWidth(entry.HRes, 10), 10) +
                     TwoDecimalText(std::clamp(entry.HRei, -999999.99, 9999999.99), 10) +
                     KindMark(entry.Ac);
  return line + HistoryLineChecksum(line);
}

std::string SetAsideName(const std::string& path, std::time_t when) {
  std::tm tm{};
  localtime_r(&when, &tm);
  char day[16];
  std::strftime(day, sizeof day, "%Y%m%d", &tm);
  // Named by the day in local time, so a second damaged file on the same day needs a suffix.
  const std::string base = path + kSetAsideMark + day;
  std::string name = base;
  struct stat st;
  // Tries "-2", "-3" and so on while the name exists. lstat counts a link as taken. The search
  // ends with the suffix "-9999".
  for (int k = 2; lstat(name.c_str(), &st) == 0 && k < 10000; ++k)
    name = base + "-" + std::to_string(k);
  return name;
}

HistoryAppend PrepareHistoryAppend(const HistoryPlace& place, const HisStr& entry,
                                   const HistoryStamp& stamp) {
  HistoryAppend a;
  int n = 1;
  HistoryCheck check;
  std::string text;  // the file's head as its check read it: read once
  // Walks the files from 1 and stops at the first one that is not both valid and holding 840
  // entries; that file takes the entry. With files 1 and 2 full and file 3 missing, n is 3.
  for (; n <= kHistoryLastFile; ++n) {
    check = CheckHistoryAt(place, n, &text);
    if (!check.valid || check.entries < kHistoryEntriesPerFile) break;
  }
  // When every file up to 9999 is full, n ends at 10000 and nothing is written.
  a.fileNumber = n;
  a.path = place.FilePath(n);
  // Full to the last file, or a file that cannot even be read: nothing is
  // written rather than something lost.
  if (n > kHistoryLastFile || check.state == HistoryFileState::Unreadable) {
    a.status = HistoryWrite::Failed;
    return a;
  }
  std::vector<std::string> lines;
  // A valid file keeps its entries, with the new one after them. A missing file starts with the
  // new entry alone.
  if (check.valid) {
    lines = EntryLines(text);
  } else if (check.state == HistoryFileState::Invalid) {
    // A damaged file may still hold years of entries: it is kept, by name.
    const std::string aside = SetAsideName(a.path, std::time(nullptr));
    // The damaged file is moved before anything is written at its path. If the move fails, the
    // append stops and the file is not overwritten.
    if (std::rename(a.path.c_str(), aside.c_str()) != 0) {
      a.status = HistoryWrite::Failed;
      return a;
    }
    a.setAside = aside;
  }
  lines.push_back(HistoryEntryLine(entry, stamp));
  a.content = FormatHistoryFile(std::move(lines));
  return a;
}

bool CommitHistoryAppend(const HistoryPlace& place, const HistoryAppend& append) {
  if (append.status != HistoryWrite::Ok) return false;
  if (mkdir(place.Folder().c_str(), 0755) != 0 && errno != EEXIST) return false;
  return ReplaceFile(append.path, append.content);
}

HistoryWriteResult WriteHistory(const HistoryPlace& place, int count, const HisStr* entries,
                                const HistoryStamp& stamp) {
  HistoryWriteResult r;
  // Only 1 to 4 entries at once. A null array or any other count fails without writing.
  if (count < 1 || count > 4 || entries == nullptr) {
    r.status = HistoryWrite::Failed;
    return r;
  }
  // One at a time, so that a file never takes more than its 840.
  for (int i = 0; i < count; ++i) {
    // Each entry is prepared after the one before it was written. When a file reaches 840 entries
    // partway through, the next entry finds it full and goes to the next file.
    const HistoryAppend a = PrepareHistoryAppend(place, entries[i], stamp);
    if (!a.setAside.empty()) r.setAside.push_back(a.setAside);
    // Entries already written stay written when a later one fails. fileNumber then still names the
    // file of the last entry written, or 0 if none was.
    if (!CommitHistoryAppend(place, a)) {
      r.status = HistoryWrite::Failed;
      return r;
    }
    r.fileNumber = a.fileNumber;
  }
  return r;
}

std::vector<std::string> SetAsideHistoryFiles(const HistoryPlace& place) {
  std::vector<std::string> names;
  DIR* d = opendir(place.Folder().c_str());
  if (d == nullptr) return names;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // Any name that contains the mark counts. The names are returned without the folder, sorted by
    // name.
    if (name.find(kSetAsideMark) != std::string::npos) names.push_back(name);
  }
  closedir(d);
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<HistoryFileItem> ListHistoryFiles(const HistoryPlace& place) {
  std::vector<HistoryFileItem> items;
  for (int n = 1; n <= kHistoryLastFile; ++n) {
    const HistoryCheck check = CheckHistoryFile(place, n);
    // Listing stops at the first file that is missing or fails its checks, so files after a gap
    // are not listed.
    if (!check.valid) break;
    items.push_back({n, "File I" + Digits(n, 4) + " " + check.date});
  }
  return items;
}

std::vector<HistoryRow> ReadHistoryRows(const HistoryPlace& place, int n,
                                        const HistoryLabels& labels) {
  std::vector<HistoryRow> rows;
  const std::optional<std::string> text = ReadHistoryText(place, n);
  if (!text) return rows;
  for (const std::string& raw : EntryLines(*text)) {
    std::string l = raw;
    // Padded to 114 characters, so every substring and l[89] stay in range for short lines.
    l.resize(std::max(l.size(), kHistoryLineLength), ' ');
    const std::string* type = &labels.local;
    // The kind letter at position 89 picks the label; any other letter shows as local.
    switch (l[89]) {
      case 'N':
        type = &labels.net;
        break;
      case 'A':
        type = &labels.account;
        break;
      case 'T':
        type = &labels.tourney;
        break;
      default:
        break;
    }
    rows.push_back({l.substr(0, 5), l.substr(5, 10), l.substr(15, 51), l.substr(66, 3),
                    l.substr(69, 10), l.substr(79, 10), *type});
  }
  return rows;
}

}  // namespace zarnet
