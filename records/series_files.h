// SPDX-License-Identifier: GPL-3.0-or-later
// The file side of a series: the lists a series starts from, and the lists
// and the history its end is filed into.
#pragma once

#include <functional>
#include <string>

#include "engine/series.h"
#include "records/history.h"
#include "records/player_list.h"

namespace zarnet {

// The list line and history entry of a series' close, kept beside the
// lists until both files hold them.
inline constexpr const char* kPendingSeriesName = "Zarnet.pending";

// The lists and the history of one program folder.
struct ProgramFiles {
  std::string programDir;
  std::string ListPath(bool netList) const {
    return programDir + "/" + (netList ? kNetListName : kClubListName);
  }
  HistoryPlace History() const { return {programDir, kClubListName}; }
  std::string PendingPath() const { return programDir + "/" + kPendingSeriesName; }
};

enum class PendingSeries {
  None,       // nothing was cut off
  Completed,  // a close cut off between its writes is now in both files
  Kept,       // it could not be completed yet and waits for the next try
};

// Finishes a series' close that was cut off between its list and history
// writes, so the two agree again. Run before the lists are read.
PendingSeries CompletePendingSeries(const ProgramFiles& files);

// Player lines for StartDeal, read from the lists.
class FilePlayerRecords : public ListPlayers {
 public:
  explicit FilePlayerRecords(ProgramFiles files) : files_(std::move(files)) {}
  std::string PlayerLine(bool netList, int line) override;

 private:
  ProgramFiles files_;
};

// The list and history steps of a series' close. The window layer shows
// the messages of the results kept here.
class FolderSeriesFiles : public SeriesFiles {
 public:
  explicit FolderSeriesFiles(ProgramFiles files, HistoryStamp stamp = {}, bool fixedStamp = false)
      : files_(std::move(files)), stamp_(std::move(stamp)), fixedStamp_(fixedStamp) {}

  void WriteHistory(const HisStr& entry) override;
  // Replaces the player's old line by the new one alone; gives the top-ten place.
  int RefilePlayer(bool netList, int slot, const std::string& line, bool cycleEnded);
  // The list first, then the history, with the pair noted beforehand so
  // that a close cut off in between is completed at the next start.
  int FileSeries(bool netList, int slot, const std::string& line, bool cycleEnded,
                 const HisStr& entry) override;

  // "Cann`t save history!" when Failed; NotWritten when the list failed.
  HistoryWriteResult lastHistory;
  // "Error of disk writing!" when WriteError.
  FilingResult lastFiling;
  std::string lastListPath;
  // The player's name as the list held it at the series' start, when known.
  std::string listedName;

  // Called after each step of FileSeries: 1 prepared, 2 pair noted, 3 list
  // written, 4 history written, 5 note removed. Lets a test stop there.
  std::function<void(int step)> afterStep;

 private:
  void Step(int k) {
    if (afterStep) afterStep(k);
  }
  HistoryStamp Stamp() const { return fixedStamp_ ? stamp_ : HistoryStamp::Now(); }

  ProgramFiles files_;
  HistoryStamp stamp_;
  bool fixedStamp_;
};

}  // namespace zarnet
