// SPDX-License-Identifier: GPL-3.0-or-later
// The player's own results for the statistics window: the series from the
// history files and the deals from the coach's journal, as plain numbers.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "records/coach_journal.h"
#include "records/history.h"

namespace zarnet {

// One history entry of the player.
struct SeriesResult {
  int file = 0;
  int line = 0;      // 1-based within its file
  std::string time;  // "hh:nn"
  std::string date;
  int deals = 0;
  int result = 0;       // the series' score difference
  double rating = 0.0;  // the rating stored after it
  char kind = 'L';      // L, A, T or N as the file marks it
  int hints = 0;        // hints used, from the journal's marks
};

struct PlayerStats {
  std::vector<SeriesResult> series;  // oldest first
  std::vector<int> runningScore;     // the sum of the results after each series
  int seriesWon = 0;
  int seriesLost = 0;
  int longestWinningStreak = 0;  // series won one after another
  // Deals against the computer by its level (standard, strong, expert).
  std::array<int, 3> dealsPlayed{};
  std::array<int, 3> dealsWon{};
  int dealsInJournal = 0;
  int longestDealStreak = 0;  // deals won one after another, any kind
  int blackHandsOwn = 0;
  int blackHandsAgainst = 0;
  int swapsOwn = 0;
  int swapsAgainst = 0;
  int hintsUsed = 0;
  // A history file failed its checks: like the history window, reading
  // stopped there.
  bool historyDamaged = false;
  int damagedJournalLines = 0;
};

// The player of an entry line: a net game's entry names both seats
// "mine/theirs", and the first is the player.
std::string EntryPlayer(std::string_view entryLine);

// The entry lines of history file n as they stand (empty when unreadable).
std::vector<std::string> HistoryEntryLines(const HistoryPlace& place, int n);

// The players the history and the journal know, the most recent first.
std::vector<std::string> KnownPlayers(const HistoryPlace& place, const CoachJournal& journal);

// The results of `player` (trimmed cp1251 name).
PlayerStats ReadPlayerStats(const HistoryPlace& place, const CoachJournal& journal,
                            std::string_view player);

}  // namespace zarnet
