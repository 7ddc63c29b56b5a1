// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form_review.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "engine/engine.h"
#include "table/card_art.h"
#include "table/kuv_button.h"

namespace zarnet {
namespace {

// Builds the spoken name of one choice; when the move also replaced the deuce, the swap word comes
// first, so a swap and its card read as a single move.
QString MoveName(const StrongChoice& c) {
  QString s;
  if (c.replaceDeuce) s = WordText(WordId::ReviewSwapAnd);
  return s + SpokenCard(c.card);
}

// The step of trick k's lead (1-based k), a swap before it included.
size_t LeadStep(const DealLog& log, int k) {
  // Only card steps are counted, and swaps are skipped before the test, so trick k's lead is card
  // number 2(k-1) counted from zero. For example, with steps card, card, swap, card and k = 2, the
  // swap is passed over and 3 is returned. Replaying the first 3 steps then includes the swap that
  // lay just before the lead.
  int cards = 0;
  for (size_t i = 0; i < log.steps.size(); ++i) {
    if (log.steps[i].swap) continue;
    if (cards == 2 * (k - 1)) return i;  // a swap just before it is replayed too
    ++cards;
  }
  // If k lies past the last recorded lead, the whole log's length is returned, and the whole deal
  // is replayed.
  return log.steps.size();
}

}  // namespace

QString ReviewSummary(const DealReview& review) {
  // Seat 2 is the player, so a positive diff means the player won. For example, points of 52 for
  // seat 1 and 60 for seat 2 give diff 8 and the text "won by 8".
  const int diff = review.points.seat2 - review.points.seat1;
  QString s = QString::number(review.CostlyMoves()) + WordText(WordId::ReviewMovesCost) +
              QString::number(review.TotalCost()) + WordText(WordId::ReviewDealWas);
  if (diff > 0)
    s += WordText(WordId::ReviewWonBy) + QString::number(diff);
  else if (diff < 0)
    s += WordText(WordId::ReviewLostBy) + QString::number(-diff);
  else
    s += WordText(WordId::ReviewDrawn);
  return s;
}

// --- The board ---------------------------------------------------------------

TReviewBoard::TReviewBoard(CardArt& art, const FormStyle& style, QWidget* parent)
    : QWidget(parent), art_(art), style_(style) {
  setObjectName("ReviewBoard");
  setFocusPolicy(Qt::StrongFocus);
}

QSize TReviewBoard::sizeHint() const {
  // Six card widths with seven gaps across. Three card heights with four gaps down, for the top
  // hand, the trick row and the bottom hand.
  const int w = art_.CardWidth, h = art_.CardHeight, gap = style_.Len(10);
  return QSize(6 * w + 7 * gap, 3 * h + 4 * gap);
}

// Only copies the state and asks for a repaint; all drawing happens in paintEvent.
void TReviewBoard::Show(const GameState& start, CardCode led, CardCode answer, int leader) {
  gs_ = start;
  led_ = led;
  answer_ = answer;
  leader_ = leader;
  update();
}

void TReviewBoard::paintEvent(QPaintEvent*) {
  const int w = art_.CardWidth, h = art_.CardHeight, gap = style_.Len(10);
  // The board is composed in an off-screen image, which is drawn to the widget in one call at the
  // end.
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  image.fill(QColor(0, 96, 48));
  // This is the left edge of a block three cards and two gaps wide, centred on the board.
  const int handX = width() / 2 - (3 * w + 2 * gap) / 2;
  // Both hands face up, without the cards of the trick shown in the middle.
  for (int seat = 1; seat <= 2; ++seat) {
    // Seat 1 is drawn in the top row. Seat 2 is drawn below the middle row, after two card heights
    // and three gaps.
    const int y = seat == 1 ? gap : 3 * gap + 2 * h;
    int x = handX;
    for (int k = 1; k <= 4; ++k) {
      const CardCode c = gs_.Hand[seat][k];
      // Empty slots and the two trick cards are skipped without advancing x, so the remaining
      // cards close up from the left.
      if (c == EmptyCard || c == led_ || c == answer_) continue;
      art_.DrawCard(x, y, c, image);
      x += w + gap;
    }
  }
  // The trick: each seat's card on its side of the middle row.
  const int midY = 2 * gap + h;
  // The top seat's card goes left of centre and the bottom seat's goes right, whichever seat led.
  const CardCode byTop = leader_ == 1 ? led_ : answer_;
  const CardCode byBottom = leader_ == 1 ? answer_ : led_;
  if (!(byTop == EmptyCard)) art_.DrawCard(width() / 2 - w - gap / 2, midY, byTop, image);
  if (!(byBottom == EmptyCard)) art_.DrawCard(width() / 2 + gap / 2, midY, byBottom, image);
  // The deck's turned card while it lies there, and the cards left under it.
  if (gs_.DeckNext <= 40 && gs_.DeckNext > 0) {
    art_.DrawCard(gap, midY, gs_.Deck[40], image);
    QPainter p(&image);
    p.setPen(Qt::white);
    p.setFont(style_.Font(14, true));
    p.drawText(QRect(gap, midY + h, w, gap * 3), Qt::AlignCenter,
               QString::number(41 - gs_.DeckNext));
  }
  QPainter(this).drawImage(0, 0, image);
}

// --- The window ----------------------------------------------------------------

TFReview::TFReview(DealLog log, std::shared_future<DealReview> review, std::array<QString, 3> names,
                   CardArt& art, const FormStyle& style, QWidget* parent)
    : TRecordDialog(parent),
      log_(std::move(log)),
      future_(std::move(review)),
      names_(std::move(names)) {
  setObjectName("FReview");
  setWindowTitle(WordText(WordId::ReviewTitle));
  // The whole log is replayed once, only to collect the played cards in order. Integer division
  // drops an odd trailing card, so tricks_ counts complete pairs.
  Game g;
  ReplayDeal(log_, log_.steps.size(), g);
  cards_ = PlayedSequence(g.gs);
  tricks_ = static_cast<int>(cards_.size() / 2);

  QVBoxLayout* all = MakeFrame(style);
  Summary = MakeLabel("Summary", WordText(WordId::ReviewWorking), style.Font(14, true), this);
  Summary->setFocusPolicy(Qt::StrongFocus);
  all->addWidget(Summary);
  TrickLabel = MakeLabel("TrickLabel", QString(), style.Font(13), this);
  all->addWidget(TrickLabel);
  Board = new TReviewBoard(art, style, this);
  Board->setMinimumSize(Board->sizeHint());
  all->addWidget(Board, 0, Qt::AlignHCenter);
  Analysis = MakeLabel("Analysis", QString(), style.Font(13), this);
  // Four lines, so the window keeps its size from trick to trick.
  Analysis->setMinimumHeight(QFontMetrics(Analysis->font()).lineSpacing() * 4 + style.Len(4));
  Analysis->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Analysis->setFocusPolicy(Qt::StrongFocus);
  all->addWidget(Analysis);

  auto* row = new QHBoxLayout;
  BBack = MakeButton("BBack", WordText(WordId::ReviewBack), 120, style, this);
  BForward = MakeButton("BForward", WordText(WordId::ReviewForward), 120, style, this);
  BEnd = MakeButton("BEnd", WordText(WordId::ReviewToEnd), 140, style, this);
  // Each button's accessible name is its caption, so a screen reader announces the same word.
  for (TKuvCardsButton* b : {BBack, BForward, BEnd}) {
    b->setAccessibleName(b->text());
    row->addWidget(b);
  }
  all->addLayout(row);
  connect(BBack, &QAbstractButton::clicked, this, [this] { Back(); });
  connect(BForward, &QAbstractButton::clicked, this, [this] { Forward(); });
  connect(BEnd, &QAbstractButton::clicked, this, [this] { ToEnd(); });
  QWidget* ok = AddOkButton(all, style);
  ok->setAccessibleName(WordText(WordId::Ok));
  setTabOrder(Summary, Board);
  setTabOrder(Board, Analysis);
  setTabOrder(Analysis, BBack);
  setTabOrder(BBack, BForward);
  setTabOrder(BForward, BEnd);
  setTabOrder(BEnd, ok);

  // The review may still be computing in another thread. Polling it every 40 ms keeps the window
  // responsive, because Poll never blocks.
  poll_ = new QTimer(this);
  poll_->setInterval(40);
  connect(poll_, &QTimer::timeout, this, &TFReview::Poll);
  // The window opens on trick 1, or on the deal as dealt when no trick was played. Polling once at
  // once means a review that is already finished shows without a timer tick.
  ShowTrick(tricks_ > 0 ? 1 : 0);
  Poll();
  if (!ready_) poll_->start();
  BForward->setFocus();
}

void TFReview::Poll() {
  // Nothing is done once the result has been taken, or when the future has no shared state.
  if (ready_ || !future_.valid()) return;
  // A zero wait only checks readiness; it never blocks the GUI thread.
  if (future_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
  // get() on a shared_future gives a const reference, and the result is copied into result_.
  result_ = future_.get();
  ready_ = true;
  poll_->stop();
  Summary->setText(ReviewSummary(result_));
  Summary->setAccessibleName(Summary->text());
  Describe();
}

void TFReview::ShowTrick(int k) {
  // Clamping keeps Back on trick 0 and Forward on the last trick in place. For example, with 20
  // tricks, k = 21 shows 20.
  trick_ = std::clamp(k, 0, tricks_);
  Game g;
  // Trick 0 replays nothing. Any other trick is replayed up to its lead, so the board shows the
  // hands and the leader as they were when the trick began.
  const size_t step = trick_ == 0 ? 0 : LeadStep(log_, trick_);
  ReplayDeal(log_, step, g);
  // cards_ is in play order, so trick k's cards sit at 2k-2 and 2k-1; trick 3, for example, uses
  // indices 4 and 5.
  const CardCode led = trick_ > 0 ? cards_[2 * trick_ - 2] : EmptyCard;
  const CardCode answer = trick_ > 0 ? cards_[2 * trick_ - 1] : EmptyCard;
  Board->Show(g.gs, led, answer, g.gs.Leader);
  QString t = WordText(WordId::ReviewTrick) + QString::number(trick_) + WordText(WordId::ReviewOf) +
              QString::number(tricks_);
  if (trick_ > 0) {
    const int leader = g.gs.Leader;
    // names_ is indexed by seat, 1 or 2, and the winner returned here indexes it the same way.
    const int winner = TrickWinnerOf(leader, g.gs.Trump, led, answer, RankOrderOf(led.rank),
                                     RankOrderOf(answer.rank));
    t += "\n" + WordText(WordId::LedBy) + names_[leader] + ": " + SpokenCard(led) + ". " +
         names_[leader == 1 ? 2 : 1] + ": " + SpokenCard(answer) + ". " +
         WordText(WordId::TakenBy) + names_[winner] + ". " + WordText(WordId::PointsColon) +
         QString::number(CardInfoOf(led).points + CardInfoOf(answer).points);
  }
  Board->setAccessibleName(t);
  TrickLabel->setText(t);
  // The buttons are enabled to match the clamped range, so the buttons and the keys reach the same
  // tricks.
  BBack->setEnabled(trick_ > 0);
  BForward->setEnabled(trick_ < tricks_);
  BEnd->setEnabled(trick_ < tricks_);
  Describe();
}

void TFReview::Describe() {
  QString text;
  if (trick_ > 0 && ready_) {
    // The player's card of this trick is the one in the trick's two card steps.
    int cards = 0;
    for (const ReviewedMove& m : result_.moves) {
      cards = 0;
      for (size_t i = 0; i < m.step; ++i) cards += !log_.steps[i].swap;
      if (cards / 2 + 1 != trick_) continue;
      text = WordText(WordId::ReviewYouPlayed) + MoveName(m.played);
      if (m.expertKnown) text += "\n" + WordText(WordId::ReviewExpertWould) + MoveName(m.expert);
      text += "\n" + WordText(WordId::ReviewBestKnown) + MoveName(m.best);
      text += "\n" + WordText(WordId::ReviewCost) + QString::number(m.Cost()) +
              WordText(WordId::ReviewPoints);
    }
  } else if (!ready_) {
    text = WordText(WordId::ReviewWorking);
  }
  Analysis->setText(text);
  Analysis->setAccessibleName(text);
}

QString TFReview::AnalysisText() const {
  return Analysis->text();
}
QString TFReview::SummaryText() const {
  return Summary->text();
}

// Left or PageUp goes back, Right or PageDown goes forward, End goes to the last trick and Home
// goes to the deal as dealt. Any other key goes to the base dialog.
void TFReview::keyPressEvent(QKeyEvent* e) {
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_PageUp:
      Back();
      return;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
      Forward();
      return;
    case Qt::Key_End:
      ToEnd();
      return;
    case Qt::Key_Home:
      ShowTrick(0);
      return;
    default:
      TRecordDialog::keyPressEvent(e);
  }
}

}  // namespace zarnet
