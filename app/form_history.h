// SPDX-License-Identifier: GPL-3.0-or-later
// The history window: the valid history files in a list, the chosen file's
// series in a grid.
#pragma once

#include <string>

#include "records/coach_journal.h"
#include "records/history.h"
#include "table/form_common.h"

class QComboBox;
class QLabel;
class QTableWidget;

namespace zarnet {

class CardArt;
class TKuvCardsButton;

class TFHistory : public TRecordDialog {
  Q_OBJECT

 public:
  // The history of the program folder `programDir`; the last file is shown.
  // With `art` the deals the coach kept of a series can be reviewed.
  TFHistory(const std::string& programDir, const FormStyle& style, QWidget* parent = nullptr,
            CardArt* art = nullptr);

  // Shows the entries of the list's item `index`.
  void ComboBox1Change(int index);
  // The deals kept of the series in grid row `row`, offered for review.
  void RowChosen(int row);
  void OpenStatistics();
  void OpenReview();

 private:
  // The grid as wide as its columns, so no row needs scrolling sideways.
  void FitGridWidth();

  HistoryPlace place_;
  std::vector<HistoryFileItem> files_;
  QComboBox* ComboBox1 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  // Shown when damaged files were set aside.
  QLabel* SetAsideNote = nullptr;
  int padding_ = 10;  // room beside a cell's text

  FormStyle style_;
  CardArt* art_ = nullptr;
  CoachJournal journal_;
  std::vector<std::string> entryLines_;    // the shown file's lines
  std::vector<const JournalDeal*> deals_;  // of the chosen row's series
  QComboBox* DealBox = nullptr;
  TKuvCardsButton* BStats = nullptr;
  TKuvCardsButton* BReview = nullptr;
};

}  // namespace zarnet
