// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's journal beside the history files: each finished deal's log
// (for its review and the statistics), and which series used hints. The
// history files stay as they are; the journal only points at their lines.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "engine/deal_review.h"
#include "records/history.h"

namespace zarnet {

inline constexpr const char* kCoachJournalName = "Zarnet_Coach.txt";
// The journal keeps the newest deals and series marks, so it stays small.
inline constexpr size_t kJournalDealsKept = 2000;
inline constexpr size_t kJournalMarksKept = 2000;

// One finished deal as the journal keeps it.
struct JournalDeal {
  std::time_t when = 0;
  uint8_t kind = 0;    // as the history's kinds: local, account, online, net
  uint8_t level = 0;   // the computer's level (OpponentLevel), local and account deals
  std::string name;    // the player, as the history names it (cp1251, trimmed)
  int64_t series = 0;  // the series it belongs to: the time the series began
  int hints = 0;       // hints asked for in this deal
  DealLog log;

  // Read from the log when the line is read.
  DealPoints points;
  int blackHand = 0;  // the seat that had one, 0 for none
  int swaps[3] = {0, 0, 0};
  bool Won() const { return points.seat2 > points.seat1; }
};

// A series' history entry, by its file, its line (1-based) and the line's
// checksum, so a rewritten file no longer matches: the hints it used and the
// series' deals in the journal.
struct SeriesMark {
  int file = 0;
  int line = 0;
  std::string checksum;  // the entry line's 15 checksum digits
  int hints = 0;
  int64_t series = 0;
};

struct CoachJournal {
  std::vector<JournalDeal> deals;  // oldest first
  std::vector<SeriesMark> marks;
  int damagedLines = 0;  // lines that failed their check and were left out
};

std::string CoachJournalPath(const HistoryPlace& place);

// The journal of a history folder; a missing file is an empty journal.
CoachJournal ReadCoachJournal(const HistoryPlace& place);

// Adds finished deals. False when the journal cannot be written.
bool AppendJournalDeal(const HistoryPlace& place, const JournalDeal& deal);
bool AppendJournalDeals(const HistoryPlace& place, const std::vector<JournalDeal>& deals);

// Ties the newest entry of history file `file` to the series `series`, which
// used `hints` hints. False when there is no such entry or nothing could be
// written.
bool MarkSeries(const HistoryPlace& place, int file, int hints, int64_t series);

// The mark of a history line; nothing when none matches it.
const SeriesMark* MarkOfEntry(const CoachJournal& journal, int file, int line,
                              std::string_view entryLine);
// The hints a history line used, 0 when none is marked for it.
int HintsOfEntry(const CoachJournal& journal, int file, int line, std::string_view entryLine);

// The deals of a series, in order.
std::vector<const JournalDeal*> DealsOfSeries(const CoachJournal& journal, int64_t series);

// The deals of one player, newest last; empty name: every deal.
std::vector<const JournalDeal*> DealsOf(const CoachJournal& journal, std::string_view name);

// The journal's text for a deal and a mark (exposed for tests).
std::string JournalDealLine(const JournalDeal& deal);
std::string JournalMarkLine(const SeriesMark& mark);

}  // namespace zarnet
