// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form_stats.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "records/player_list.h"
#include "table/kuv_button.h"

namespace zarnet {
namespace {

// The view's size floor scales with the style, so the three charts stay readable side by side.
QChartView* MakeChartView(const QString& objectName, const FormStyle& style, QWidget* parent) {
  auto* view = new QChartView(parent);
  view->setObjectName(objectName);
  view->setRenderHint(QPainter::Antialiasing);
  view->setMinimumSize(style.Len(340), style.Len(210));
  // Reached by Tab, so a screen reader reads its name and its numbers.
  view->setFocusPolicy(Qt::StrongFocus);
  return view;
}

QChart* NewChart(const QString& title, const FormStyle& style) {
  auto* chart = new QChart;
  chart->setTitle(title);
  chart->setTitleFont(style.Font(13, true));
  chart->legend()->setFont(style.Font(11));
  chart->setMargins(QMargins(2, 2, 2, 2));
  chart->setAnimationOptions(QChart::NoAnimation);
  return chart;
}

// The view releases its previous chart without deleting it, so the old chart is deleted here,
// after the new one is in place.
void Replace(QChartView* view, QChart* chart) {
  QChart* old = view->chart();
  view->setChart(chart);
  delete old;
}

// Whole-number ticks for counts: about four steps, never a fraction.
void CountTicks(QValueAxis* axis, double from, double to) {
  const double step = std::max(1.0, std::ceil((to - from) / 4.0));
  axis->setRange(from, std::max(to, from + step));
  axis->setTickType(QValueAxis::TicksDynamic);
  axis->setTickAnchor(from);
  axis->setTickInterval(step);
  axis->setLabelFormat("%d");
}

// i must be 0..2, in the order standard, strong, expert, matching the per-level counts.
QString Level(int i) {
  const WordId ids[3] = {WordId::Standard, WordId::Strong, WordId::Expert};
  return WordText(ids[i]);
}

}  // namespace

TFStats::TFStats(const std::string& programDir, const std::string& player, const FormStyle& style,
                 QWidget* parent)
    : TRecordDialog(parent), place_{programDir, kClubListName}, style_(style) {
  setObjectName("FStats");
  setWindowTitle(WordText(WordId::MyStatistics));
  // The journal is read once and reused for every player shown.
  journal_ = ReadCoachJournal(place_);
  players_ = KnownPlayers(place_, journal_);
  // The given player is put first when the records do not know him, so a new player still finds
  // his own name.
  if (!player.empty() && std::find(players_.begin(), players_.end(), player) == players_.end())
    players_.insert(players_.begin(), player);

  QVBoxLayout* all = MakeFrame(style);
  all->setSizeConstraint(QLayout::SetDefaultConstraint);
  auto* top = new QHBoxLayout;
  QLabel* who = MakeLabel("PlayerLabel", WordText(WordId::Player), style.Font(13), this);
  PlayerBox = new QComboBox(this);
  PlayerBox->setObjectName("PlayerBox");
  PlayerBox->setFont(style.Font(13));
  PlayerBox->setAccessibleName(WordText(WordId::Player));
  who->setBuddy(PlayerBox);
  for (const std::string& p : players_) PlayerBox->addItem(FromFile(p));
  // With no player known, the box is disabled and focus goes to "Ok".
  PlayerBox->setEnabled(!players_.empty());
  top->addWidget(who);
  top->addWidget(PlayerBox, 1);
  all->addLayout(top);

  Note = MakeLabel("Note", QString(), style.Font(12), this);
  Note->setWordWrap(true);
  all->addWidget(Note);
  Streaks = MakeLabel("Streaks", QString(), style.Font(13), this);
  Streaks->setFocusPolicy(Qt::StrongFocus);  // read aloud on Tab like the charts
  all->addWidget(Streaks);

  auto* grid = new QGridLayout;
  ScoreChart = MakeChartView("ScoreChart", style, this);
  LevelChart = MakeChartView("LevelChart", style, this);
  HandsChart = MakeChartView("HandsChart", style, this);
  // The score chart spans both columns of the top row, and the two bar charts share the row below.
  // The grid's stretch of 1 gives extra height to the charts.
  grid->addWidget(ScoreChart, 0, 0, 1, 2);
  grid->addWidget(LevelChart, 1, 0);
  grid->addWidget(HandsChart, 1, 1);
  all->addLayout(grid, 1);
  QWidget* ok = AddOkButton(all, style);

  // Connected after the items are added, so filling the box starts no reads. The first fill is
  // requested explicitly just after.
  connect(PlayerBox, &QComboBox::currentIndexChanged, this, &TFStats::PlayerChange);
  PlayerChange(players_.empty() ? -1 : 0);
  setTabOrder(PlayerBox, Streaks);
  setTabOrder(Streaks, ScoreChart);
  setTabOrder(ScoreChart, LevelChart);
  setTabOrder(LevelChart, HandsChart);
  setTabOrder(HandsChart, ok);
  (players_.empty() ? ok : static_cast<QWidget*>(PlayerBox))->setFocus();
}

// Any index outside the list gives empty statistics.
void TFStats::PlayerChange(int index) {
  stats_ = index >= 0 && index < int(players_.size())
               ? ReadPlayerStats(place_, journal_, players_[index])
               : PlayerStats{};
  // With no player at all, the damaged-history flag is still read with an empty name, so its note
  // can show.
  if (index < 0) stats_.historyDamaged = ReadPlayerStats(place_, journal_, "").historyDamaged;
  Fill();
}

// Every call builds three new charts from stats_ and replaces the old ones, so a change of player
// leaves nothing of the previous one.
void TFStats::Fill() {
  const PlayerStats& s = stats_;
  QStringList notes;
  if (s.series.empty() && s.dealsInJournal == 0) notes << WordText(WordId::NoResultsYet);
  if (s.historyDamaged) notes << WordText(WordId::HistoryDamagedNote);
  Note->setText(notes.join("\n"));
  // The note line is hidden when it has nothing to say.
  Note->setVisible(!notes.isEmpty());
  const QString streaks =
      WordText(WordId::LongestStreak) + QString::number(s.longestWinningStreak) + "    " +
      WordText(WordId::LongestDealStreak) + QString::number(s.longestDealStreak) + "    " +
      WordText(WordId::HintsUsed) + QString::number(s.hintsUsed);
  Streaks->setText(streaks);
  Streaks->setAccessibleName(streaks);

  // Running score and rating over the series, on their own scales.
  QChart* score =
      NewChart(WordText(WordId::RunningScore) + " / " + WordText(WordId::Rating), style_);
  auto* scoreLine = new QLineSeries;
  scoreLine->setName(WordText(WordId::RunningScore));
  auto* ratingLine = new QLineSeries;
  ratingLine->setName(WordText(WordId::Rating));
  // Both ranges start at 0..1, so each axis includes zero and never collapses to a single value.
  int lo = 0, hi = 1;
  double rlo = 0, rhi = 1;
  QList<QPointF> sp, rp;
  sp.reserve(int(s.series.size()));
  rp.reserve(int(s.series.size()));
  // runningScore is indexed by series position, so it must have at least as many entries as
  // series.
  for (size_t i = 0; i < s.series.size(); ++i) {
    sp.append(QPointF(double(i + 1), s.runningScore[i]));
    rp.append(QPointF(double(i + 1), s.series[i].rating));
    lo = std::min(lo, s.runningScore[i]);
    hi = std::max(hi, s.runningScore[i]);
    rlo = std::min(rlo, s.series[i].rating);
    rhi = std::max(rhi, s.series[i].rating);
  }
  scoreLine->replace(sp);
  ratingLine->replace(rp);
  score->addSeries(scoreLine);
  score->addSeries(ratingLine);
  auto* x = new QValueAxis;
  x->setTitleText(WordText(WordId::SeriesAxis));
  // The x axis runs from 1 to the series count, but to at least 2. For example, 9 series give a
  // step of 2 and ticks 1, 3, 5, 7, 9.
  CountTicks(x, 1, std::max<double>(2, double(s.series.size())));
  auto* y = new QValueAxis;
  CountTicks(y, lo, hi);
  auto* y2 = new QValueAxis;
  // Ratings are fractions, so this axis skips the whole-number ticks and shows two decimals.
  y2->setRange(rlo, rhi);
  y2->setLabelFormat("%.2f");
  score->addAxis(x, Qt::AlignBottom);
  score->addAxis(y, Qt::AlignLeft);
  score->addAxis(y2, Qt::AlignRight);
  scoreLine->attachAxis(x);
  scoreLine->attachAxis(y);
  ratingLine->attachAxis(x);
  ratingLine->attachAxis(y2);
  for (QAbstractAxis* a : {static_cast<QAbstractAxis*>(x), static_cast<QAbstractAxis*>(y),
                           static_cast<QAbstractAxis*>(y2)})
    a->setLabelsFont(style_.Font(10));
  Replace(ScoreChart, score);
  // The chart's picture is not read aloud, so the description carries the series count and the
  // last score and rating.
  QString said =
      score->title() + ": " + WordText(WordId::SeriesAxis) + " " + QString::number(s.series.size());
  if (!s.series.empty()) {
    said += ", " + WordText(WordId::RunningScore) + " " + QString::number(s.runningScore.back()) +
            ", " + WordText(WordId::Rating) + " " + QString::number(s.series.back().rating, 'f', 2);
  }
  ScoreChart->setAccessibleName(score->title());
  ScoreChart->setAccessibleDescription(said);

  // Deals played and won against each level of the computer.
  QChart* levels = NewChart(WordText(WordId::DealsWonPerLevel), style_);
  auto* played = new QBarSet(WordText(WordId::DealsPlayedWord));
  auto* won = new QBarSet(WordText(WordId::DealsWonWord));
  QStringList cats;
  QString levelSaid = levels->title() + ":";
  // top starts at 1, so the count axis stays usable when no deals were played.
  int top = 1;
  for (int i = 0; i < 3; ++i) {
    *played << s.dealsPlayed[i];
    *won << s.dealsWon[i];
    cats << Level(i);
    top = std::max(top, s.dealsPlayed[i]);
    // Each level adds, for example, " Strong 3/7;", meaning won over played.
    levelSaid += " " + Level(i) + " " + QString::number(s.dealsWon[i]) + "/" +
                 QString::number(s.dealsPlayed[i]) + ";";
  }
  auto* bars = new QBarSeries;
  bars->append(played);
  bars->append(won);
  levels->addSeries(bars);
  auto* lx = new QBarCategoryAxis;
  lx->append(cats);
  lx->setLabelsFont(style_.Font(10));
  auto* ly = new QValueAxis;
  CountTicks(ly, 0, top);
  ly->setLabelsFont(style_.Font(10));
  levels->addAxis(lx, Qt::AlignBottom);
  levels->addAxis(ly, Qt::AlignLeft);
  bars->attachAxis(lx);
  bars->attachAxis(ly);
  Replace(LevelChart, levels);
  LevelChart->setAccessibleName(levels->title());
  LevelChart->setAccessibleDescription(levelSaid);

  // Black Hands and deuce swaps, the player's and the opponent's.
  QChart* hands = NewChart(WordText(WordId::BlackHandsAndSwaps), style_);
  auto* mine = new QBarSet(WordText(WordId::ForMe));
  auto* theirs = new QBarSet(WordText(WordId::ForOpponent));
  *mine << s.blackHandsOwn << s.swapsOwn;
  *theirs << s.blackHandsAgainst << s.swapsAgainst;
  auto* hb = new QBarSeries;
  hb->append(mine);
  hb->append(theirs);
  hands->addSeries(hb);
  auto* hx = new QBarCategoryAxis;
  hx->append({WordText(WordId::BlackHand), WordText(WordId::ChangeTheDeuce)});
  hx->setLabelsFont(style_.Font(10));
  // The two category names are shown in full rather than cut short.
  hx->setTruncateLabels(false);
  auto* hy = new QValueAxis;
  // The axis reaches the largest of the four counts, and at least 1.
  CountTicks(hy, 0,
             std::max({1, s.blackHandsOwn, s.swapsOwn, s.blackHandsAgainst, s.swapsAgainst}));
  hy->setLabelsFont(style_.Font(10));
  hands->addAxis(hx, Qt::AlignBottom);
  hands->addAxis(hy, Qt::AlignLeft);
  hb->attachAxis(hx);
  hb->attachAxis(hy);
  Replace(HandsChart, hands);
  HandsChart->setAccessibleName(hands->title());
  HandsChart->setAccessibleDescription(
      hands->title() + ": " + WordText(WordId::ForMe) + " " + QString::number(s.blackHandsOwn) +
      ", " + QString::number(s.swapsOwn) + "; " + WordText(WordId::ForOpponent) + " " +
      QString::number(s.blackHandsAgainst) + ", " + QString::number(s.swapsAgainst));
}

}  // namespace zarnet
