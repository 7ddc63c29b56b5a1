// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/history.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "records/history_stats.h"
#include "tests/support/temp_dir.h"

namespace zarnet {
namespace {

using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// Exercises the history-file routines from one entry line to whole folders: formatting a
// fixed-width entry line with its checksum, checking a text line by line and against its totals
// line, writing entries into numbered files, listing and reading them back as rows, and setting
// damaged files aside. Every test that touches the disk builds a HistoryPlace on a fresh TempDir,
// so no history folder exists until a write or the test makes one. kStamp gives each entry line a
// fixed time and date, so the expected columns can be written out in full.
const HistoryStamp kStamp{9, 5, "24.12.2024"};

// Fixed numbers keep the expected columns simple: 12 prints as " 12", -30 right-aligned in ten
// columns, and 1.0 as "1,00". Only the name and the kind letter vary between entries.
HisStr Entry(std::string name, uint8_t kind = kHistoryLocal) {
  return HisStr{std::move(name), 12, -30, 1.0, kind};
}

// Writes a single entry with kStamp and returns only the status; the number of the file the entry
// went into is handed back through `file` when one is given.
HistoryWrite Write(const HistoryPlace& place, const HisStr& e, int* file = nullptr) {
  const HistoryWriteResult r = WriteHistory(place, 1, &e, kStamp);
  if (file) *file = r.fileNumber;
  return r.status;
}

TEST(History, EntryLineColumns) {
  // The layout traced here: time in columns 0–4, date 5–14, name 15–65, then number fields of 3,
  // 10 and 10 columns, the kind letter padded with '#' to ten, and the line's own checksum from
  // column 99 to the end.
  const std::string line = HistoryEntryLine(Entry("Anna", kHistoryNet), kStamp);
  ASSERT_EQ(line.size(), kHistoryLineLength);
  EXPECT_EQ(line.substr(0, 5), " 9:05");
  EXPECT_EQ(line.substr(5, 10), "24.12.2024");
  EXPECT_EQ(line.substr(15, 51), "Anna" + std::string(47, ' '));
  EXPECT_EQ(line.substr(66, 3), " 12");
  EXPECT_EQ(line.substr(69, 10), "       -30");
  EXPECT_EQ(line.substr(79, 10), "      1,00");
  EXPECT_EQ(line.substr(89, 10), "N#########");
  EXPECT_EQ(line.substr(99), HistoryLineChecksum(line));

  const std::string sixty(60, 'x');
  // A 60-character name is cut to its 51 columns; a two-digit hour fills the time with no leading
  // blank, and a short date is right-aligned in its ten columns.
  const std::string cut = HistoryEntryLine(Entry(sixty), {23, 59, "1/2/24"});
  EXPECT_EQ(cut.size(), kHistoryLineLength);
  EXPECT_EQ(cut.substr(0, 15), "23:59    1/2/24");
  EXPECT_EQ(cut.substr(15, 51), std::string(51, 'x'));
  EXPECT_EQ(cut.substr(89, 10), "L#########");
  // A longer date is cut to its ten columns.
  EXPECT_EQ(HistoryEntryLine(Entry("A"), {1, 0, "Tuesday, 24.12.2024"}).substr(5, 10),
            "Tuesday, 2");
  // The number is written with four digits after "_I", and the list's ".clb" gives way to ".hst".
  EXPECT_EQ(HistoryFileName("Zarnet.clb", 1), "Zarnet_I0001.hst");
  EXPECT_EQ(HistoryFileName("Zarnet.clb", 9999), "Zarnet_I9999.hst");
}

TEST(History, ChecksSumsOfLinesAndTotals) {
  const std::string good = FormatHistoryFile(
      {HistoryEntryLine(Entry("A"), kStamp), HistoryEntryLine(Entry("B"), kStamp)});
  const HistoryCheck ok = CheckHistoryText(good);
  EXPECT_TRUE(ok.valid);
  EXPECT_EQ(ok.entries, 2);
  // A file with no entries, holding only the marker and totals lines, still passes.
  EXPECT_TRUE(CheckHistoryText(FormatHistoryFile({})).valid);

  // `totals` is the start of the last line and `marker` the start of the line before it, so a file
  // ends with a marker line and then a totals line.
  const size_t totals = good.rfind('\n', good.size() - 2) + 1;
  const size_t marker = good.rfind('\n', totals - 2) + 1;
  std::string crlf;
  for (char c : good) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  struct Case {
    const char* what;
    std::string text;
    bool valid;
  } cases[] = {
      {"windows line breaks", crlf, true},
      {"a changed name", std::string(good).replace(16, 1, "x"), false},
      // The totals are summed from the text, so digits alone do not matter.
      {"changed checksum digits", std::string(good).replace(100, 3, "999"), true},
      {"no totals line", good.substr(0, totals), false},
      {"short totals line", good.substr(0, totals + 29), false},
      {"wrong totals", std::string(good).replace(totals + 9, 1, "7"), false},
      {"no marker", good.substr(0, marker), false},
      {"a short line", "short\n" + good, false},
      {"empty", "", false},
  };
  // Column 100 lies inside the first entry's checksum columns, which is why changing three digits
  // there does not fail the check.
  for (const Case& c : cases) EXPECT_EQ(CheckHistoryText(c.text).valid, c.valid) << c.what;
}

TEST(History, FileTakes840EntriesThenTheNextStarts) {
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  std::filesystem::create_directory(place.Folder());
  // 839 entries already sit in file 1, one short of the 840 a file takes.
  std::vector<std::string> lines(839, HistoryEntryLine(Entry("Old"), kStamp));
  WriteText(place.FilePath(1), FormatHistoryFile(lines));

  int file = 0;
  EXPECT_EQ(Write(place, Entry("840th"), &file), HistoryWrite::Ok);
  EXPECT_EQ(file, 1);
  EXPECT_EQ(CheckHistoryFile(place, 1).entries, 840);
  EXPECT_EQ(Write(place, Entry("841st"), &file), HistoryWrite::Ok);
  EXPECT_EQ(file, 2);
  EXPECT_EQ(CheckHistoryFile(place, 1).entries, 840);
  EXPECT_EQ(CheckHistoryFile(place, 2).entries, 1);
  EXPECT_FALSE(CheckHistoryFile(place, 3).valid);

  // Four at once never overfill a file either.
  WriteText(place.FilePath(2), FormatHistoryFile(std::vector<std::string>(838, lines[0])));
  const HisStr four[4] = {Entry("a"), Entry("b"), Entry("c"), Entry("d")};
  // File 2 holds 838, so two of the four fill it to 840 and the other two start file 3; fileNumber
  // names the last file written.
  const HistoryWriteResult r = WriteHistory(place, 4, four, kStamp);
  EXPECT_EQ(r.status, HistoryWrite::Ok);
  EXPECT_EQ(r.fileNumber, 3);
  EXPECT_EQ(CheckHistoryFile(place, 2).entries, 840);
  EXPECT_EQ(CheckHistoryFile(place, 3).entries, 2);
}

TEST(History, ChangedFileStopsTheListAndIsStartedAnew) {
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  EXPECT_EQ(Write(place, Entry("Anna")), HistoryWrite::Ok);  // makes the folder
  EXPECT_EQ(Write(place, Entry("Boris", kHistoryNet)), HistoryWrite::Ok);
  // The folder holds one valid file, listed as its number and a label made of "File I0001 " and
  // the file's date.
  const std::vector<HistoryFileItem> items = ListHistoryFiles(place);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].number, 1);
  EXPECT_EQ(items[0].text, "File I0001 " + CheckHistoryFile(place, 1).date);
  EXPECT_FALSE(CheckHistoryFile(place, 1).date.empty());

  const HistoryLabels labels{"Local", "Net", "Account", "Tourney"};
  // Row columns used here: 0 is the time, 2 the name, 3 the first number field, and 6 the label
  // chosen by the entry's kind.
  const std::vector<HistoryRow> rows = ReadHistoryRows(place, 1, labels);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], " 9:05");
  EXPECT_EQ(rows[0][6], "Local");
  EXPECT_EQ(rows[1][2].substr(0, 6), "Boris ");
  EXPECT_EQ(rows[1][3], " 12");
  EXPECT_EQ(rows[1][6], "Net");

  std::string text = ReadText(place.FilePath(1));
  // Column 16 is the second letter of the first entry's name, since names start at column 15.
  text[16] = 'o';  // "Anna" -> "Aona"
  WriteText(place.FilePath(1), text);
  EXPECT_FALSE(CheckHistoryFile(place, 1).valid);
  // A file that fails its check is left out of the list altogether.
  EXPECT_TRUE(ListHistoryFiles(place).empty());
  // Writing into the damaged file 1 moves it aside and starts file 1 again with just the new
  // entry.
  const HistoryWriteResult r = WriteHistory(place, 1, std::vector{Entry("Vera")}.data(), kStamp);
  EXPECT_EQ(r.status, HistoryWrite::Ok);
  EXPECT_EQ(CheckHistoryFile(place, 1).entries, 1);
  EXPECT_EQ(ReadHistoryRows(place, 1, labels)[0][2].substr(0, 4), "Vera");
  // The damaged file is kept whole under a name that says so.
  ASSERT_EQ(r.setAside.size(), 1u);
  EXPECT_EQ(SetAsideHistoryFiles(place),
            std::vector<std::string>{std::filesystem::path(r.setAside[0]).filename().string()});
  // The set-aside name starts with the file's own path followed by ".damaged-".
  EXPECT_EQ(r.setAside[0].rfind(place.FilePath(1) + ".damaged-", 0), 0u);
  EXPECT_EQ(ReadText(r.setAside[0]), text);
  // A second damaged file the same day takes the next free name.
  WriteText(place.FilePath(1), "damaged again\n");
  EXPECT_EQ(WriteHistory(place, 1, std::vector{Entry("Olga")}.data(), kStamp).setAside[0],
            r.setAside[0] + "-2");
}

TEST(History, ChangedChecksumDigitsAreWrittenAfresh) {
  // Changing three checksum digits keeps the file valid, because the totals are summed from the
  // text; the next write then puts the correct checksum back in the first line's columns 99–113
  // and sets nothing aside.
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  ASSERT_EQ(Write(place, Entry("Anna")), HistoryWrite::Ok);
  std::string text = ReadText(place.FilePath(1));
  text.replace(100, 3, "999");
  WriteText(place.FilePath(1), text);
  ASSERT_TRUE(CheckHistoryFile(place, 1).valid);
  ASSERT_EQ(Write(place, Entry("Boris")), HistoryWrite::Ok);
  const std::string after = ReadText(place.FilePath(1));
  EXPECT_EQ(CheckHistoryText(after).entries, 2);
  EXPECT_TRUE(SetAsideHistoryFiles(place).empty());
  EXPECT_EQ(after.substr(99, 15), HistoryLineChecksum(after));
}

// Each failed write is reported as Failed and leaves whatever stood at the target as it was.
TEST(History, FailedWriteIsReportedAndKeepsTheFile) {
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  // "History" is a plain file: no folder can be made.
  WriteText(place.Folder(), "x");
  EXPECT_EQ(Write(place, Entry("A")), HistoryWrite::Failed);

  TempDir dir2;
  const HistoryPlace place2{dir2.path(), "Zarnet.clb"};
  ASSERT_EQ(Write(place2, Entry("A")), HistoryWrite::Ok);
  const std::string before = ReadText(place2.FilePath(1));
  // A folder taking the temporary name makes the write fail, and file 1 is then checked to still
  // hold exactly its earlier text.
  std::filesystem::create_directory(place2.FilePath(1) + ".new~");
  EXPECT_EQ(Write(place2, Entry("B")), HistoryWrite::Failed);
  EXPECT_EQ(ReadText(place2.FilePath(1)), before);
  // Zero entries with a null pointer is reported as a failure too.
  EXPECT_EQ(WriteHistory(place2, 0, nullptr, kStamp).status, HistoryWrite::Failed);

  // Something other than a file in a history file's place is never moved
  // aside or written over.
  std::filesystem::remove(place2.FilePath(1) + ".new~");
  std::filesystem::remove(place2.FilePath(1));
  // A folder now stands where file 1 belongs.
  std::filesystem::create_directory(place2.FilePath(1));
  EXPECT_EQ(Write(place2, Entry("C")), HistoryWrite::Failed);
  EXPECT_TRUE(std::filesystem::is_directory(place2.FilePath(1)));
  EXPECT_TRUE(SetAsideHistoryFiles(place2).empty());
}

// In a child of the test: the history window's and the statistics' reads of
// `place`, with the address space held to what it is now and 256 MB more.
bool ReadsWithinAQuarterGigabyteMore(const HistoryPlace& place) {
  // The first number in /proc/self/statm is the process's total size in pages; the limit is that
  // size in bytes plus 256 MiB (256 << 20).
  long pages = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
    std::fclose(f);
  }
  const rlim_t limit = rlim_t(pages) * rlim_t(sysconf(_SC_PAGESIZE)) + (rlim_t(256) << 20);
  const rlimit l{limit, limit};
  // If the size cannot be read or the limit cannot be set, this returns false, so the test fails
  // instead of passing with no limit in force.
  if (pages == 0 || setrlimit(RLIMIT_AS, &l) != 0) return false;
  const HistoryLabels labels{"Local", "Net", "Account", "Tourney"};
  // Each of the three reads must come back with its expected count, so a read that stops early
  // also fails.
  return ListHistoryFiles(place).size() == 1 && ReadHistoryRows(place, 1, labels).size() == 2 &&
         HistoryEntryLines(place, 1).size() == 2;
}

// The window and the statistics read what a valid file can hold, never what
// lies after it: a file grown by a gigabyte (sparse, so it costs no disk)
// reads within a memory limit far below that, and a pipe in a file's place
// is no history rather than a wait.
TEST(History, ReadsNoFurtherThanAValidFileReaches) {
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  ASSERT_EQ(Write(place, Entry("Anna")), HistoryWrite::Ok);
  ASSERT_EQ(Write(place, Entry("Boris")), HistoryWrite::Ok);
  // Truncating to 1 << 30 bytes grows file 1 to a gigabyte past its two valid entries.
  ASSERT_EQ(truncate(place.FilePath(1).c_str(), off_t(1) << 30), 0);
  // The reads run in a child process that exits with their result, so the address-space limit
  // never applies to the rest of the test process.
  EXPECT_EXIT(std::_Exit(ReadsWithinAQuarterGigabyteMore(place) ? 0 : 1),
              ::testing::ExitedWithCode(0), "");

  // A FIFO in file 2's place would block a plain open for reading until a writer appears.
  ASSERT_EQ(mkfifo(place.FilePath(2).c_str(), 0600), 0);
  EXPECT_FALSE(ReadHistoryText(place, 2).has_value());
  EXPECT_FALSE(CheckHistoryFile(place, 2).valid);
}

}  // namespace
}  // namespace zarnet
