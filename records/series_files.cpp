// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/series_files.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "base/atomic_file.h"

namespace zarnet {
namespace {

// Every note begins with this line; DecodePending refuses text without it.
constexpr std::string_view kPendingHeader = "ZARNET PENDING SERIES\n";
constexpr size_t kMaxListBytes = 4096;
// Caps the history block a note may carry at kHistoryEntriesPerFile + 2 lines of
// kHistoryLineLength + 2 bytes each, plus 64 bytes. A larger count in a note is refused before
// anything is copied.
constexpr size_t kMaxHistoryBytes = (kHistoryEntriesPerFile + 2) * (kHistoryLineLength + 2) + 64;

// Each byte is xored into the hash, which is then multiplied; the 64-bit result is written as 16
// lowercase hex digits. With its line break, this makes the 17-byte tail that DecodePending
// strips.
std::string Fnv64(std::string_view text) {
  uint64_t h = 0xCBF29CE484222325ULL;
  for (unsigned char c : text) h = (h ^ c) * 0x100000001B3ULL;
  char buf[20];
  std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
  return buf;
}

// What a close is about to write: each file's name in the program folder
// and its whole new text.
struct PendingPair {
  std::string listName;
  std::string list;
  std::string historyName;
  std::string history;
};

// Layout: the header, then for the list and for the history a name line, a decimal byte-count line
// and the bytes themselves, then the hash of all of that on a last line. Counts rather than
// terminators let the blocks hold line breaks.
std::string EncodePending(const PendingPair& p) {
  std::string out(kPendingHeader);
  out += p.listName + "\n" + std::to_string(p.list.size()) + "\n" + p.list;
  out += p.historyName + "\n" + std::to_string(p.history.size()) + "\n" + p.history;
  return out + Fnv64(out) + "\n";
}

// A name and a counted block from `text` at `at`.
bool TakeBlock(std::string_view text, size_t& at, size_t limit, std::string& name,
               std::string& block) {
  const size_t nameEnd = text.find('\n', at);
  // A name longer than 64 bytes, or one with no line break after it, fails. The count line must be
  // 1..7 characters, all decimal digits.
  if (nameEnd == std::string_view::npos || nameEnd - at > 64) return false;
  name = std::string(text.substr(at, nameEnd - at));
  const size_t sizeEnd = text.find('\n', nameEnd + 1);
  if (sizeEnd == std::string_view::npos || sizeEnd - nameEnd - 1 > 7 || sizeEnd == nameEnd + 1)
    return false;
  size_t size = 0;
  for (char c : text.substr(nameEnd + 1, sizeEnd - nameEnd - 1)) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + size_t(c - '0');
  }
  // The count may not exceed `limit` or run past the text. On success, `at` moves past the block,
  // ready for the next one.
  if (size > limit || text.size() - sizeEnd - 1 < size) return false;
  block = std::string(text.substr(sizeEnd + 1, size));
  at = sizeEnd + 1 + size;
  return true;
}

// The note read back, only when it is whole and names files of ours.
std::optional<PendingPair> DecodePending(std::string_view text) {
  // 17 is the hash's 16 digits plus its line break.
  if (text.substr(0, kPendingHeader.size()) != kPendingHeader || text.size() < 17)
    return std::nullopt;
  const std::string_view body = text.substr(0, text.size() - 17);
  if (text.substr(text.size() - 17) != Fnv64(body) + "\n") return std::nullopt;
  PendingPair p;
  size_t at = kPendingHeader.size();
  // Both blocks must read and must end exactly where the hash begins.
  if (!TakeBlock(body, at, kMaxListBytes, p.listName, p.list) ||
      !TakeBlock(body, at, kMaxHistoryBytes, p.historyName, p.history) || at != body.size())
    return std::nullopt;
  if (p.listName != kClubListName && p.listName != kNetListName) return std::nullopt;
  const std::string prefix = std::string(kHistoryFolder) + "/";
  const std::string first = HistoryFileName(kClubListName, 1);
  if (p.historyName.size() != prefix.size() + first.size() || p.historyName.rfind(prefix, 0) != 0)
    return std::nullopt;
  // The file number comes from the name's last eight characters. The name is accepted only when
  // rebuilding it from that number gives it back, for numbers 1..kHistoryLastFile.
  const int n = std::atoi(p.historyName.c_str() + p.historyName.size() - 8);
  if (n < 1 || n > kHistoryLastFile || p.historyName != prefix + HistoryFileName(kClubListName, n))
    return std::nullopt;
  // The contents are checked as well: the list must parse with its checksum and the history must
  // pass CheckHistoryText.
  if (!ParsePlayerList(p.list) || !CheckHistoryText(p.history).valid) return std::nullopt;
  return p;
}

bool WritePair(const ProgramFiles& files, const PendingPair& p) {
  const HistoryPlace place = files.History();
  HistoryAppend history;
  history.path = files.programDir + "/" + p.historyName;
  history.content = p.history;
  // The list is written first; if that fails, the history is not touched and the caller keeps the
  // note.
  return ReplaceFile(files.programDir + "/" + p.listName, p.list) &&
         CommitHistoryAppend(place, history);
}

}  // namespace

PendingSeries CompletePendingSeries(const ProgramFiles& files) {
  const std::string path = files.PendingPath();
  // No note means no close was cut off.
  if (access(path.c_str(), F_OK) != 0) return PendingSeries::None;
  const std::optional<std::string> text = ReadWholeFile(path);
  // A note that exists but cannot be read is kept for another try rather than deleted.
  if (!text) return PendingSeries::Kept;
  const std::optional<PendingPair> pair = DecodePending(*text);
  // A note that does not read whole was never finished, so neither file
  // was touched after it.
  if (!pair) {
    unlink(path.c_str());
    return PendingSeries::None;
  }
  // When a write fails, the note stays for the next start; only a full success removes it.
  if (!WritePair(files, *pair)) return PendingSeries::Kept;
  unlink(path.c_str());
  return PendingSeries::Completed;
}

std::string FilePlayerRecords::PlayerLine(bool netList, int line) {
  const std::optional<std::string> text = ReadWholeFile(files_.ListPath(netList));
  // A missing or damaged list, or a line outside 1..5, gives an empty string.
  if (!text || line < 1 || line > 5) return {};
  const std::optional<ListLines> lines = ParsePlayerList(*text);
  return lines ? (*lines)[line] : std::string();
}

void FolderSeriesFiles::WriteHistory(const HisStr& entry) {
  lastHistory = zarnet::WriteHistory(files_.History(), 1, &entry, Stamp());
}

int FolderSeriesFiles::RefilePlayer(bool netList, int slot, const std::string& line,
                                    bool cycleEnded) {
  lastListPath = files_.ListPath(netList);
  // Unlike FileSeries, no note is written and the history is not touched.
  lastFiling = RefilePlayerLine(lastListPath, slot, line, cycleEnded);
  return lastFiling.topTenPlace;
}

int FolderSeriesFiles::FileSeries(bool netList, int slot, const std::string& line, bool cycleEnded,
                                  const HisStr& entry) {
  lastListPath = files_.ListPath(netList);
  lastHistory = {};
  // Every early failure reports 0 as the top-ten place and marks the history as not written.
  auto listFailed = [&](ListStatus status) {
    lastFiling = FilingResult{};
    lastFiling.status = status;
    lastHistory.status = HistoryWrite::NotWritten;
    return 0;
  };
  // An earlier close still waiting for its files goes first; writing over
  // its note would lose it.
  if (CompletePendingSeries(files_) == PendingSeries::Kept)
    return listFailed(ListStatus::WriteError);
  // The new list text and the history text are both worked out before any file is written.
  ListRewrite list = PrepareRefile(lastListPath, slot, line, cycleEnded, listedName);
  if (list.filing.status != ListStatus::Ok) return listFailed(list.filing.status);
  const HistoryPlace place = files_.History();
  const HistoryAppend history = PrepareHistoryAppend(place, entry, Stamp());
  // Whatever the history step set aside is passed on in lastHistory, even if a later step fails.
  if (!history.setAside.empty()) lastHistory.setAside.push_back(history.setAside);
  Step(1);
  // The note is written only when the history append was prepared; otherwise the list is still
  // written, but no note records the pair.
  const bool noted =
      history.status == HistoryWrite::Ok &&
      ReplaceFile(files_.PendingPath(),
                  EncodePending({netList ? kNetListName : kClubListName, list.content,
                                 std::string(kHistoryFolder) + "/" +
                                     HistoryFileName(kClubListName, history.fileNumber),
                                 history.content}),
                  kNewListMode);
  Step(2);
  // If the list write fails, neither file has changed, so the note is dropped.
  if (!ReplaceFile(lastListPath, list.content)) {
    if (noted) unlink(files_.PendingPath().c_str());
    return listFailed(ListStatus::WriteError);
  }
  lastFiling = list.filing;
  Step(3);
  // A failed history write is reported in lastHistory; the list stays written.
  if (CommitHistoryAppend(place, history)) {
    lastHistory.fileNumber = history.fileNumber;
  } else {
    lastHistory.status = HistoryWrite::Failed;
  }
  Step(4);
  if (noted) unlink(files_.PendingPath().c_str());
  Step(5);
  return lastFiling.topTenPlace;
}

}  // namespace zarnet
