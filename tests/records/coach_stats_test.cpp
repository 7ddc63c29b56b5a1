// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>

#include "base/atomic_file.h"
#include "engine/engine.h"
#include "records/coach_journal.h"
#include "records/history_stats.h"
#include "tests/support/temp_dir.h"

namespace zarnet {
namespace {

using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// Entry lines as the history writes them, by hand: time, date, name (51),
// deals (3), result (10), rating (10), kind (10).
std::string Line(const char* time, const char* date, std::string name, const char* deals,
                 const char* result, const char* rating, char kind) {
  // The name is padded, or cut, to 51 columns: 5 + 10 + 51 + 3 + 10 + 10 + 1 + 9 '#' gives the 99
  // checked below.
  name.resize(51, ' ');
  std::string l = std::string(time) + date + name + deals + result + rating + kind + "#########";
  EXPECT_EQ(l.size(), 99u);
  return l;
}

// The folder is created first, because a history file may be written before anything else exists
// there.
void WriteHistoryFile(const HistoryPlace& place, int n, std::vector<std::string> lines) {
  std::filesystem::create_directories(place.Folder());
  WriteText(place.FilePath(n), FormatHistoryFile(std::move(lines)));
}

// A deal played by the standard rules on both seats, logged.
JournalDeal PlayedDeal(Game& g, const std::string& name, uint8_t level, bool first) {
  // Only the first deal gets false here; every later one passes true.
  StartDeal(g, !first);
  UpperButtonClick(g);
  DealLog log = BeginDealLog(g);
  GameState& gs = g.gs;
  // The guard stops the loop after 200 steps if DealOver is never set. A finished trick is
  // collected, otherwise the computer moves for the seat whose turn it is. Each step is noted in
  // the log.
  for (int guard = 0; guard < 200 && !gs.DealOver; ++guard) {
    if (gs.Turn == kTurnTrickDone)
      CollectTrick(g);
    else
      ComputerMove(g, gs.Turn);
    NoteDealProgress(log, gs);
  }
  JournalDeal d;
  // A fixed time keeps the journal lines of equal deals identical.
  d.when = 1700000000;
  d.name = name;
  d.level = level;
  d.log = log;
  return d;
}

// Anna's eight entries span two files. The net entry Anna/Boris counts for her, and the 'A' and
// 'T' kinds count too. Her running totals are 40, 52, 47, 77, 85, 86, 86, 66.
TEST(PlayerStats, ReadsTheSeriesOfOnePlayerInOrderWithTheStreak) {
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  WriteHistoryFile(place, 1,
                   {Line("10:00", "01.03.2025", "Anna", "  4", "        40", "      1,50", 'L'),
                    Line("10:30", "01.03.2025", "Boris", "  2", "       -12", "     -0,40", 'L'),
                    Line("11:00", "02.03.2025", "Anna", "  6", "        12", "      2,25", 'L'),
                    Line("11:20", "02.03.2025", "Anna", "  2", "        -5", "      2,00", 'A')});
  WriteHistoryFile(
      place, 2,
      {Line("09:00", "03.03.2025", "Anna/Boris", "  2", "        30", "      0,00", 'N'),
       Line("09:40", "03.03.2025", "Anna", " 10", "         8", "      3,10", 'L'),
       Line("12:00", "04.03.2025", "Anna", "  4", "         1", "      3,15", 'L'),
       Line("13:00", "04.03.2025", "Anna", "  2", "         0", "      3,15", 'L'),
       Line("14:00", "05.03.2025", "Anna", "  8", "       -20", "      2,05", 'T')});
  const CoachJournal none;
  const PlayerStats s = ReadPlayerStats(place, none, "Anna");
  EXPECT_FALSE(s.historyDamaged);
  ASSERT_EQ(s.series.size(), 8u);
  const std::vector<int> results = {40, 12, -5, 30, 8, 1, 0, -20};
  const std::vector<int> running = {40, 52, 47, 77, 85, 86, 86, 66};
  const std::vector<double> ratings = {1.5, 2.25, 2.0, 0.0, 3.1, 3.15, 3.15, 2.05};
  for (size_t i = 0; i < results.size(); ++i) {
    EXPECT_EQ(s.series[i].result, results[i]) << i;
    EXPECT_DOUBLE_EQ(s.series[i].rating, ratings[i]) << i;
  }
  EXPECT_EQ(s.runningScore, running);
  EXPECT_EQ(s.series[3].kind, 'N');
  EXPECT_EQ(s.series[3].file, 2);
  EXPECT_EQ(s.series[3].line, 1);
  EXPECT_EQ(s.series[1].date, "02.03.2025");
  EXPECT_EQ(s.series[1].deals, 6);
  // 40 and 12 make a streak of two that -5 breaks; 30, 8, 1 make three. Won counts the five
  // positive results and lost the two negative ones; the 0 is neither.
  EXPECT_EQ(s.longestWinningStreak, 3);  // 30, 8, 1; the draw ends it
  EXPECT_EQ(s.seriesWon, 5);
  EXPECT_EQ(s.seriesLost, 2);

  const PlayerStats b = ReadPlayerStats(place, none, "Boris");
  ASSERT_EQ(b.series.size(), 1u);  // the net entry belongs to its first name
  EXPECT_EQ(b.longestWinningStreak, 0);
  EXPECT_EQ(KnownPlayers(place, none), (std::vector<std::string>{"Anna", "Boris"}));
}

// An empty folder gives no series and is not reported as damaged.
TEST(PlayerStats, EmptyAndDamagedHistory) {
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  const CoachJournal none;
  PlayerStats s = ReadPlayerStats(place, none, "Anna");
  EXPECT_TRUE(s.series.empty());
  EXPECT_FALSE(s.historyDamaged);
  EXPECT_EQ(s.longestWinningStreak, 0);
  EXPECT_TRUE(KnownPlayers(place, none).empty());

  WriteHistoryFile(place, 1,
                   {Line("10:00", "01.03.2025", "Anna", "  4", "        40", "      1,50", 'L')});
  WriteHistoryFile(place, 2,
                   {Line("11:00", "01.03.2025", "Anna", "  4", "        10", "      1,60", 'L')});
  WriteHistoryFile(place, 3,
                   {Line("12:00", "01.03.2025", "Anna", "  4", "         5", "      1,70", 'L')});
  // One character of file 2 changed: it and every file after it are left out.
  std::string text = ReadText(place.FilePath(2));
  // The file keeps its length, so the change is found only by the reader's own check of the file;
  // file 3 is dropped although it is intact.
  text[17] = 'x';
  WriteText(place.FilePath(2), text);
  s = ReadPlayerStats(place, none, "Anna");
  EXPECT_TRUE(s.historyDamaged);
  ASSERT_EQ(s.series.size(), 1u);
  EXPECT_EQ(s.series[0].result, 40);
}

TEST(CoachJournal, KeepsDealsAndCountsFromThem) {
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  NullView view;
  Game g(&view);
  g.opt.OptFlyCards = false;
  g.rng.Seed(99);
  std::vector<JournalDeal> played;
  // i % 3 == 2 goes to Boris, so Anna only plays levels 0 and 1, which is why dealsPlayed[2] is 0.
  // Hints alternate 0 and 1, and series 500 + i / 8 gives three series of eight deals, so series
  // 501 begins at played[8].
  for (int i = 0; i < 24; ++i) {
    played.push_back(
        PlayedDeal(g, i % 3 == 2 ? "Boris" : "Anna", static_cast<uint8_t>(i % 3), i == 0));
    played.back().hints = i % 2;
    played.back().series = 500 + i / 8;
    ASSERT_TRUE(AppendJournalDeal(place, played.back()));
  }
  CoachJournal j = ReadCoachJournal(place);
  EXPECT_EQ(j.damagedLines, 0);
  ASSERT_EQ(j.deals.size(), played.size());
  // The counts, worked out here from the deals as played.
  std::array<int, 3> won{}, dealt{};
  int streak = 0, longest = 0, swapsOwn = 0, swapsAgainst = 0, hints = 0;
  for (const JournalDeal& d : played) {
    if (d.name != "Anna") continue;
    Game r;
    ASSERT_TRUE(ReplayDeal(d.log, d.log.steps.size(), r));
    // A tie on trick points counts as a loss, which resets the streak.
    const bool w = r.gs.TrickPoints[2] > r.gs.TrickPoints[1];  // no Black Hand in these deals
    ++dealt[d.level];
    won[d.level] += w;
    streak = w ? streak + 1 : 0;
    longest = std::max(longest, streak);
    for (const DealStep& s : d.log.steps) {
      // Seat 2 is the player's own seat and seat 1 the opponent's.
      swapsOwn += s.swap && s.seat == 2;
      swapsAgainst += s.swap && s.seat == 1;
    }
    hints += d.hints;
  }
  const PlayerStats s = ReadPlayerStats(place, j, "Anna");
  EXPECT_EQ(s.dealsPlayed, dealt);
  EXPECT_EQ(s.dealsWon, won);
  EXPECT_EQ(s.dealsPlayed[2], 0);
  EXPECT_EQ(s.longestDealStreak, longest);
  EXPECT_EQ(s.swapsOwn, swapsOwn);
  EXPECT_EQ(s.swapsAgainst, swapsAgainst);
  EXPECT_EQ(s.hintsUsed, hints);
  // Without this check, equal zero counts on both sides would pass without testing any swap.
  EXPECT_GT(swapsOwn + swapsAgainst, 0);
  const std::vector<const JournalDeal*> ofSeries = DealsOfSeries(j, 501);
  ASSERT_EQ(ofSeries.size(), 8u);
  EXPECT_EQ(ofSeries[0]->log.steps, played[8].log.steps);

  // A cut line and an edited one are left out and counted.
  std::string text = ReadText(CoachJournalPath(place));
  const size_t second = text.find('\n') + 1;
  // The character at offset 30 of the second line is flipped between '1' and '2', and the first 60
  // characters are appended as a cut line. The two bad lines are counted, but only one deal is
  // lost: 24 becomes 23.
  text[second + 30] = text[second + 30] == '1' ? '2' : '1';
  text += text.substr(0, 60);
  WriteText(CoachJournalPath(place), text);
  j = ReadCoachJournal(place);
  EXPECT_EQ(j.damagedLines, 2);
  EXPECT_EQ(j.deals.size(), played.size() - 1);

  // The journal stays bounded: the oldest deals go first.
  const std::string one = JournalDealLine(played[0]) + "\n";
  std::string many;
  // The file is filled with ten lines more than the limit. After the append only kJournalDealsKept
  // remain, and the appended deal is last.
  for (size_t i = 0; i < kJournalDealsKept + 10; ++i) many += one;
  WriteText(CoachJournalPath(place), many);
  ASSERT_TRUE(AppendJournalDeal(place, played[5]));
  j = ReadCoachJournal(place);
  ASSERT_EQ(j.deals.size(), kJournalDealsKept);
  EXPECT_EQ(j.deals.back().log.steps, played[5].log.steps);
}

TEST(CoachJournal, HintMarksFollowTheirHistoryLine) {
  TempDir dir;
  const HistoryPlace place{dir.path(), "Zarnet.clb"};
  const HistoryStamp stamp{9, 5, "24.12.2024"};
  const HisStr anna{"Anna", 4, 12, 1.0, kHistoryLocal};
  // Anna is entry 1 of file 1, and the mark with 3 hints and series 1000 follows her line. Boris
  // is written after it, and the next mark, with 0 hints and series 1001, goes to his entry 2.
  ASSERT_EQ(WriteHistory(place, 1, &anna, stamp).status, HistoryWrite::Ok);
  EXPECT_FALSE(MarkSeries(place, 2, 3, 1000));  // no such file
  ASSERT_TRUE(MarkSeries(place, 1, 3, 1000));
  const HisStr boris{"Boris", 2, -8, 0.5, kHistoryLocal};
  ASSERT_EQ(WriteHistory(place, 1, &boris, stamp).status, HistoryWrite::Ok);

  ASSERT_TRUE(MarkSeries(place, 1, 0, 1001));
  CoachJournal j = ReadCoachJournal(place);
  PlayerStats a = ReadPlayerStats(place, j, "Anna");
  ASSERT_EQ(a.series.size(), 1u);
  EXPECT_EQ(a.series[0].hints, 3);
  const std::vector<std::string> lines = SplitLines(ReadText(place.FilePath(1)));
  // lines[1] is Boris's line, so entry 2 with his text finds series 1001, while entry 1 with the
  // same text does not match.
  const SeriesMark* mark = MarkOfEntry(j, 1, 2, lines[1]);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->series, 1001);
  EXPECT_EQ(MarkOfEntry(j, 1, 1, lines[1]), nullptr);  // another line's checksum
  EXPECT_EQ(ReadPlayerStats(place, j, "Boris").series[0].hints, 0);

  // A file started afresh over a damaged one no longer carries the mark.
  std::filesystem::remove(place.FilePath(1));
  const HisStr other{"Anna", 6, 20, 1.2, kHistoryLocal};
  ASSERT_EQ(WriteHistory(place, 1, &other, stamp).status, HistoryWrite::Ok);
  a = ReadPlayerStats(place, ReadCoachJournal(place), "Anna");
  ASSERT_EQ(a.series.size(), 1u);
  EXPECT_EQ(a.series[0].hints, 0);
}

}  // namespace
}  // namespace zarnet
