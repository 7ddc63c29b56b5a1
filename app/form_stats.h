// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window: the player's own results from the history files
// and the coach's journal, drawn as charts.
#pragma once

#include <string>
#include <vector>

#include "records/history_stats.h"
#include "table/form_common.h"

class QChartView;
class QComboBox;
class QLabel;

namespace zarnet {

class TFStats : public TRecordDialog {
  Q_OBJECT

 public:
  // The results of `player` (cp1251, trimmed; empty: the most recent one) in
  // the history of `programDir`.
  TFStats(const std::string& programDir, const std::string& player, const FormStyle& style,
          QWidget* parent = nullptr);

  // Shows the results of the chooser's item `index`.
  void PlayerChange(int index);
  const PlayerStats& Shown() const { return stats_; }

 private:
  void Fill();

  HistoryPlace place_;
  FormStyle style_;
  CoachJournal journal_;
  std::vector<std::string> players_;
  PlayerStats stats_;
  QComboBox* PlayerBox = nullptr;
  QLabel* Note = nullptr;
  QLabel* Streaks = nullptr;
  QChartView* ScoreChart = nullptr;
  QChartView* LevelChart = nullptr;
  QChartView* HandsChart = nullptr;
};

}  // namespace zarnet
