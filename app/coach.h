// SPDX-License-Identifier: GPL-3.0-or-later
// The player's coach at the table: the last trick shown again, the expert's
// hint at the player's turn against the computer, and each deal kept for
// its review and the statistics.
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>

#include "engine/deal_review.h"
#include "records/coach_journal.h"
#include "table/form_common.h"

class QLabel;

namespace zarnet {

class CardArt;
class TKuvCardsButton;

// Shows the last collected trick over the table until a key or a click.
class TLastTrickPanel : public QWidget {
 public:
  TLastTrickPanel(CardArt& art, QWidget* parent);
  void Show(CardCode led, CardCode answer, QString caption, QStringList lines);
  CardCode Led() const { return led_; }
  CardCode Answer() const { return answer_; }
  std::function<void()> Closed;

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyPressEvent(QKeyEvent*) override;
  void mousePressEvent(QMouseEvent*) override;

 private:
  void Close();
  CardArt& art_;
  CardCode led_ = EmptyCard, answer_ = EmptyCard;
  QString caption_;
  QStringList lines_;
};

class TCoach : public QObject {
 public:
  TCoach(QWidget* stage, Game& game, CardArt& art, std::string programDir);
  ~TCoach() override;

  // Follows the deal: call after anything may have changed the game.
  void Note();
  // The table's size or the card size changed.
  void Relayout();

  // The last collected trick, every mode. False when none was collected yet
  // (the panel then says so).
  bool ShowLastTrick();
  bool LastTrickShown() const;
  TLastTrickPanel* LastTrick() const { return lastTrick_; }

  // The expert's card for the player, at the player's turn against the computer.
  bool HintAllowed() const;
  bool ShowHint();
  void HideHint();
  bool HintShown() const;
  std::optional<StrongChoice> Hinted() const { return hinted_; }
  QString HintText() const;
  QWidget* HintMark() const { return hintMark_; }

  // The review of the deal just finished.
  bool ReviewAllowed() const;
  void OpenReview();
  // The log of the deal in play or just finished.
  const DealLog& Log() const { return log_; }

  // A series starts; and the one that ended has its history entry in `file`.
  void SeriesBegins();
  void SeriesFiled(int historyFile);
  int SeriesHints() const { return seriesHints_; }

  // The style of the windows opened, and where the hand's cards lie:
  // the rectangle of hand slot `slot` in stage pixels.
  std::function<FormStyle()> Style;
  std::function<QRect(int slot)> HandSlotRect;
  // Seat names as the plates show them.
  std::function<QString(int seat)> SeatName;
  // The table is up; and the player's score panel, under which the coach's
  // two small buttons stand, in the table's free corner.
  std::function<bool()> TableShown;
  std::function<QRect()> ButtonArea;
  // The table shows the graphics library's design: the buttons take its colours.
  std::function<bool()> LibraryLook;
  TKuvCardsButton* LastTrickButton() const { return bLastTrick_; }
  TKuvCardsButton* ReviewButton() const { return bReview_; }
  // Tests run the review with the strong level instead.
  StrongSettings expertSettings = SettingsForLevel(OpponentLevel::Expert);

 private:
  bool AgainstComputer() const;
  void BeginDeal();
  void FinishDeal();
  void ThinkAhead();
  std::optional<StrongChoice> ExpertAt(size_t step);

  QWidget* stage_;
  Game& game_;
  CardArt& art_;
  HistoryPlace place_;
  QTimer poll_;
  DealLog log_;
  bool logging_ = false;
  bool finished_ = false;
  int32_t kon_ = -1;
  int dealHints_ = 0;
  // The series' deals, kept with its history entry once that is written:
  // an abandoned series leaves nothing behind, as in the history.
  std::vector<JournalDeal> pending_;
  int seriesHints_ = 0;
  int64_t series_ = 0;
  // The expert's move at each of the player's turns, thought out beside the
  // table while the player thinks: for the hint and the review.
  std::map<size_t, std::shared_future<StrongChoice>> ahead_;
  // Thinking starts once the player's turn has lasted a moment, so quick
  // play (and a test's) costs nothing.
  size_t turnKey_ = SIZE_MAX;
  QElapsedTimer turnSince_;
  std::shared_ptr<std::atomic<bool>> cancel_;
  std::shared_future<DealReview> review_;
  DealLog reviewed_;
  TLastTrickPanel* lastTrick_ = nullptr;
  QWidget* hintMark_ = nullptr;
  QLabel* hintNote_ = nullptr;
  TKuvCardsButton* bLastTrick_ = nullptr;
  TKuvCardsButton* bReview_ = nullptr;
  void SyncButtons();
  QRect lastArea_;
  std::optional<StrongChoice> hinted_;
  size_t hintedAt_ = 0;
};

}  // namespace zarnet
