// SPDX-License-Identifier: GPL-3.0-or-later
// The deal review: a finished deal replayed trick by trick with every card
// face up, and for each of the player's moves the expert's choice and what
// the move cost against the best play with every card known.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <future>

#include "engine/deal_review.h"
#include "table/accessible.h"
#include "table/form_common.h"

class QLabel;
class QTimer;

namespace zarnet {

class CardArt;
class TKuvCardsButton;

// The review's summary line: "3 moves cost 27 points; the deal was lost by 8".
QString ReviewSummary(const DealReview& review);

// What the trick area shows of one trick: the hands at its start, its cards.
class TReviewBoard : public QWidget {
 public:
  TReviewBoard(CardArt& art, const FormStyle& style, QWidget* parent);
  void Show(const GameState& start, CardCode led, CardCode answer, int leader);
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  CardArt& art_;
  FormStyle style_;
  GameState gs_;
  CardCode led_ = EmptyCard, answer_ = EmptyCard;
  int leader_ = 0;
};

class TFReview : public TRecordDialog {
  Q_OBJECT

 public:
  // `review` may still be being worked out; the tricks show meanwhile.
  // `names` are the two seats' names (1: top, 2: the player).
  TFReview(DealLog log, std::shared_future<DealReview> review, std::array<QString, 3> names,
           CardArt& art, const FormStyle& style, QWidget* parent = nullptr);

  // Trick k (1..Tricks()); 0 is the deal as dealt.
  void ShowTrick(int k);
  int Trick() const { return trick_; }
  int Tricks() const { return tricks_; }
  void Back() { ShowTrick(trick_ - 1); }
  void Forward() { ShowTrick(trick_ + 1); }
  void ToEnd() { ShowTrick(tricks_); }
  bool Ready() const { return ready_; }
  // The review once worked out (empty before).
  const DealReview& Result() const { return result_; }
  QString AnalysisText() const;
  QString SummaryText() const;

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void Poll();
  void Describe();

  DealLog log_;
  std::shared_future<DealReview> future_;
  DealReview result_;
  bool ready_ = false;
  std::array<QString, 3> names_;
  std::vector<CardCode> cards_;
  int tricks_ = 0;
  int trick_ = 0;
  TReviewBoard* Board = nullptr;
  QLabel* Summary = nullptr;
  QLabel* TrickLabel = nullptr;
  QLabel* Analysis = nullptr;
  TKuvCardsButton *BBack = nullptr, *BForward = nullptr, *BEnd = nullptr;
  QTimer* poll_ = nullptr;
};

}  // namespace zarnet
