// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form_history.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>
#include <future>

#include "app/form_review.h"
#include "app/form_stats.h"
#include "records/history_stats.h"
#include "records/player_list.h"
#include "table/kuv_button.h"

namespace zarnet {

TFHistory::TFHistory(const std::string& programDir, const FormStyle& style, QWidget* parent,
                     CardArt* art)
    : TRecordDialog(parent), place_{programDir, kClubListName}, style_(style), art_(art) {
  setObjectName("FHistory");
  setWindowTitle(WordText(WordId::HistoryOfGames));
  // The file list and the coach journal are read once here; changing the file re-reads only that
  // file's entries.
  files_ = ListHistoryFiles(place_);
  journal_ = ReadCoachJournal(place_);

  ComboBox1 = new QComboBox(this);
  ComboBox1->setObjectName("ComboBox1");
  ComboBox1->setFont(style.Font(14));
  // With no files, a single disabled placeholder is shown, and the loop below adds nothing.
  if (files_.empty()) {
    ComboBox1->addItem(WordText(WordId::NoHistoryFiles));
    ComboBox1->setEnabled(false);
  }
  const std::string prefix = "File I";
  for (const HistoryFileItem& f : files_) {
    // The first prefix.size() characters are replaced by the translated word, so "File I3" becomes
    // the word followed by "3". std::min keeps substr from throwing on a shorter text.
    std::string rest = f.text.substr(std::min(prefix.size(), f.text.size()));
    ComboBox1->addItem(WordText(WordId::FileI) + FromFile(rest));
  }

  const WordId titles[7] = {WordId::Time,   WordId::Date,   WordId::Player, WordId::Games,
                            WordId::Result, WordId::Rating, WordId::Type};
  // Column indices match the cells of a HistoryRow; column 6 is the series type.
  StringGrid1 = new QTableWidget(0, 7, this);
  StringGrid1->setObjectName("StringGrid1");
  StringGrid1->setFont(style.Font(13));
  StringGrid1->horizontalHeader()->setFont(style.Font(13, true));
  StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Tab leaves the table for the window's buttons; the arrows move inside it.
  StringGrid1->setTabKeyNavigation(false);
  StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
  StringGrid1->verticalHeader()->hide();
  StringGrid1->verticalHeader()->setDefaultSectionSize(style.Len(20));
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  const QFontMetrics headerMetrics(StringGrid1->horizontalHeader()->font());
  padding_ = style.Len(10);
  for (int c = 0; c < 7; ++c) {
    StringGrid1->setHorizontalHeaderItem(c, new QTableWidgetItem(WordText(titles[c])));
    // A title longer than its column in some language widens the column.
    int w = std::max(style.Len(kHistoryColumnWidths[c]),
                     headerMetrics.horizontalAdvance(WordText(titles[c])) + padding_);
    // The type column must also fit the widest of the four kind words, since the cells show these.
    if (c == 6) {
      const QFontMetrics cells(StringGrid1->font());
      for (WordId kind : {WordId::Local, WordId::Net, WordId::Account, WordId::Tourney})
        w = std::max(w, cells.horizontalAdvance(WordText(kind)) + padding_);
    }
    StringGrid1->setColumnWidth(c, w);
  }
  // The scroll bar is always shown, so FitGridWidth can count its width whether or not rows
  // overflow.
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  StringGrid1->setMinimumHeight(style.Len(300));
  FitGridWidth();

  QVBoxLayout* all = MakeFrame(style);
  // A long history is easier to read in a taller window.
  all->setSizeConstraint(QLayout::SetDefaultConstraint);
  all->addWidget(ComboBox1, 0, Qt::AlignLeft);
  // Damaged files are kept beside the history, never shown in the grid;
  // the player learns where they went.
  const std::vector<std::string> aside = SetAsideHistoryFiles(place_);
  if (!aside.empty()) {
    QString text = WordText(WordId::HistorySetAside);
    for (const std::string& name : aside) text += "\n" + QString::fromStdString(name);
    SetAsideNote = new QLabel(text, this);
    SetAsideNote->setObjectName("SetAsideNote");
    SetAsideNote->setFont(style.Font(12));
    SetAsideNote->setWordWrap(true);
    all->addWidget(SetAsideNote);
  }
  all->addWidget(StringGrid1, 1);
  // The coach: the player's results in charts, and the kept deals of a series.
  auto* coach = new QHBoxLayout;
  BStats = MakeButton("BStats", WordText(WordId::MyStatistics), 170, style, this);
  BStats->setAccessibleName(BStats->text());
  DealBox = new QComboBox(this);
  DealBox->setObjectName("DealBox");
  DealBox->setFont(style.Font(13));
  DealBox->setAccessibleName(WordText(WordId::ReviewDeals));
  BReview = MakeButton("BReview", WordText(WordId::Review), 120, style, this);
  BReview->setAccessibleName(BReview->text());
  coach->addWidget(BStats);
  coach->addStretch(1);
  coach->addWidget(DealBox, 1);
  coach->addWidget(BReview);
  all->addLayout(coach);
  // Reviewing needs card art, so without it the deal list and its button are hidden; BStats stays.
  DealBox->setVisible(art_ != nullptr);
  BReview->setVisible(art_ != nullptr);
  connect(BStats, &QAbstractButton::clicked, this, &TFHistory::OpenStatistics);
  connect(BReview, &QAbstractButton::clicked, this, &TFHistory::OpenReview);
  connect(StringGrid1, &QTableWidget::currentCellChanged, this,
          [this](int row, int, int, int) { RowChosen(row); });
  QWidget* ok = AddOkButton(all, style);

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFHistory::ComboBox1Change);
  if (!files_.empty()) {
    // The explicit call below fills the grid even with a single file, where setCurrentIndex finds
    // index 0 already current and emits no change.
    ComboBox1->setCurrentIndex(int(files_.size()) - 1);
    ComboBox1Change(ComboBox1->currentIndex());
  }
  setTabOrder(ComboBox1, StringGrid1);
  setTabOrder(StringGrid1, BStats);
  setTabOrder(BStats, DealBox);
  setTabOrder(DealBox, BReview);
  setTabOrder(BReview, ok);
  // With no files, rowCount is 0 and RowChosen(-1) leaves the one disabled "cannot review" item.
  RowChosen(StringGrid1->rowCount() - 1);
  (files_.empty() ? static_cast<QWidget*>(ok) : ComboBox1)->setFocus();
}

void TFHistory::FitGridWidth() {
  // The minimum width is two frame widths plus the scroll bar plus every column's width.
  int width = 2 * StringGrid1->frameWidth() + StringGrid1->verticalScrollBar()->sizeHint().width();
  for (int c = 0; c < StringGrid1->columnCount(); ++c) width += StringGrid1->columnWidth(c);
  StringGrid1->setMinimumWidth(width);
}

void TFHistory::ComboBox1Change(int index) {
  // The grid is cleared first, so an index out of range, such as -1, leaves an empty grid and no
  // entry lines.
  StringGrid1->setRowCount(0);
  entryLines_.clear();
  if (index < 0 || index >= int(files_.size())) return;
  // The raw lines are kept beside the rows for hint counts, journal marks and the statistics
  // player. Any lookup by row checks first that the line exists.
  entryLines_ = HistoryEntryLines(place_, files_[index].number);
  const HistoryLabels labels{WordUtf8(WordId::Local), WordUtf8(WordId::Net),
                             WordUtf8(WordId::Account), WordUtf8(WordId::Tourney)};
  const std::vector<HistoryRow> rows = ReadHistoryRows(place_, files_[index].number, labels);
  StringGrid1->setRowCount(int(rows.size()));
  for (int r = 0; r < int(rows.size()); ++r) {
    for (int c = 0; c < 7; ++c) {
      // The type is a word already in display form; the rest is file text.
      QString text = c == 6 ? QString::fromStdString(rows[r][c]) : FromFile(rows[r][c]).trimmed();
      // A series that used hints says so beside its kind; the file stays as it is.
      const int hints = c == 6 && r < int(entryLines_.size())
                            ? HintsOfEntry(journal_, files_[index].number, r + 1, entryLines_[r])
                            : 0;
      if (hints > 0) text += " (" + WordText(WordId::HintsUsed) + QString::number(hints) + ")";
      auto* item = new QTableWidgetItem(text);
      // The Games, Result and Rating columns are right-aligned.
      if (c == 3 || c == 4 || c == 5) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
      StringGrid1->setItem(r, c, item);
    }
  }
  // A column never cuts its cells: faces differ in width by language.
  const QFontMetrics metrics(StringGrid1->font());
  // Widths only grow: a column widened for one file stays wide after switching to a file with
  // shorter cells.
  for (int c = 0; c < 7; ++c) {
    int w = StringGrid1->columnWidth(c);
    for (int r = 0; r < StringGrid1->rowCount(); ++r)
      w = std::max(w, metrics.horizontalAdvance(StringGrid1->item(r, c)->text()) + padding_);
    StringGrid1->setColumnWidth(c, w);
  }
  FitGridWidth();
  // The newest series are at the end of a file.
  StringGrid1->scrollToBottom();
  // The deal list follows the newest series, the row just scrolled into view.
  if (DealBox) RowChosen(StringGrid1->rowCount() - 1);
}

void TFHistory::RowChosen(int row) {
  // The old deals are dropped before the new lookup, so a row with no journal mark ends up with
  // none.
  deals_.clear();
  DealBox->clear();
  const int index = ComboBox1->currentIndex();
  if (row >= 0 && row < int(entryLines_.size()) && index >= 0 && index < int(files_.size())) {
    // deals_ holds pointers into journal_, which is filled only in the constructor, so they stay
    // valid for the window's life.
    if (const SeriesMark* m =
            MarkOfEntry(journal_, files_[index].number, row + 1, entryLines_[row]))
      deals_ = DealsOfSeries(journal_, m->series);
  }
  for (size_t i = 0; i < deals_.size(); ++i) {
    const DealPoints& p = deals_[i]->points;
    // Each item shows the deal number and the points of seat 2, then seat 1: "3.  120 : 80".
    DealBox->addItem(QString::number(i + 1) + ".  " + QString::number(p.seat2) + " : " +
                     QString::number(p.seat1));
  }
  if (deals_.empty()) DealBox->addItem(WordText(WordId::ReviewCannot));
  DealBox->setEnabled(!deals_.empty());
  // The review needs both kept deals and card art.
  BReview->setEnabled(!deals_.empty() && art_ != nullptr);
}

void TFHistory::OpenStatistics() {
  std::string player;
  const int row = StringGrid1->currentRow();
  // Without a current row the player name is empty when it is passed to the statistics window.
  if (row >= 0 && row < int(entryLines_.size())) player = EntryPlayer(entryLines_[row]);
  TFStats window(place_.programDir, player, style_, this);
  window.exec();
}

void TFHistory::OpenReview() {
  const int i = DealBox->currentIndex();
  if (!art_ || i < 0 || i >= int(deals_.size())) return;
  // The log is copied so the background task owns it, independent of deals_.
  const DealLog log = deals_[i]->log;
  // Worked out beside the window, which shows the tricks meanwhile; given up
  // when the window closes first.
  auto cancel = std::make_shared<std::atomic<bool>>(false);
  std::shared_future<DealReview> review = std::async(std::launch::async, [log, cancel] {
                                            ReviewOptions options;
                                            options.expert.cancel = cancel.get();
                                            return ReviewDeal(log, options);
                                          }).share();
  const QString me = FromFile(deals_[i]->name);
  // Local and account series are played against the computer, labelled "PC". Other kinds show the
  // word for opponent.
  const bool computer = deals_[i]->kind == kHistoryLocal || deals_[i]->kind == kHistoryAccount;
  TFReview window(log, review, {QString(), computer ? "PC" : WordText(WordId::Opponent), me}, *art_,
                  style_, this);
  window.exec();
  cancel->store(true);
}

}  // namespace zarnet
