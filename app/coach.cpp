// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/coach.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <ctime>

#include "app/form_review.h"
#include "engine/engine.h"
#include "table/card_art.h"
#include "table/kuv_button.h"

namespace zarnet {
namespace {

// Maps seat 1 to 2, and any other seat to 1.
int Other(int seat) {
  return seat == 1 ? 2 : 1;
}

// Strips trailing spaces only. An empty or all-space name gives an empty string.
std::string Trimmed(const std::string& s) {
  const size_t end = s.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Only TakesPoints appends a number: the points taken. A reason outside the switch gives an empty
// string.
QString Reason(const HintWhy& why) {
  switch (why.reason) {
    case HintReason::TakesPoints:
      return WordText(WordId::HintTakesPoints) + QString::number(why.points);
    case HintReason::TakesLead:
      return WordText(WordId::HintTakesLead);
    case HintReason::KeepsTrumpAce:
      return WordText(WordId::HintKeepsTrumpAce);
    case HintReason::KeepsTrumpThree:
      return WordText(WordId::HintKeepsTrumpThree);
    case HintReason::SavesAce:
      return WordText(WordId::HintSavesAce);
    case HintReason::SavesThree:
      return WordText(WordId::HintSavesThree);
    case HintReason::GivesLittle:
      return WordText(WordId::HintGivesLittle);
    case HintReason::LeadsLow:
      return WordText(WordId::HintLeadsLow);
    case HintReason::LeadsTrump:
      return WordText(WordId::HintLeadsTrump);
    case HintReason::LeadsPoints:
      return WordText(WordId::HintLeadsPoints);
    case HintReason::SwapsDeuce:
      return WordText(WordId::HintSwapsDeuce);
  }
  return QString();
}

}  // namespace

// --- The last trick --------------------------------------------------------------

TLastTrickPanel::TLastTrickPanel(CardArt& art, QWidget* parent) : QWidget(parent), art_(art) {
  setObjectName("LastTrickPanel");
  // Strong focus lets a key press reach keyPressEvent, and any key closes the panel.
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(WordText(WordId::LastTrick));
  hide();
}

// The panel covers the whole parent, rises above it and takes the focus. This is why the next key
// or click lands here and closes it.
void TLastTrickPanel::Show(CardCode led, CardCode answer, QString caption, QStringList lines) {
  led_ = led;
  answer_ = answer;
  caption_ = std::move(caption);
  lines_ = std::move(lines);
  setAccessibleName(caption_);
  setAccessibleDescription(lines_.join(". "));
  setGeometry(parentWidget()->rect());
  raise();
  show();
  setFocus();
  update();
}

// The panel is composed off-screen and then blitted. For cards 72 × 96: gap = 9 and lineH = 16.
// boxW is at least 171, or half the width if that is larger. With 5 lines, boxH = 96 + 18 + 16 × 7
// = 226.
void TLastTrickPanel::paintEvent(QPaintEvent*) {
  const int w = art_.CardWidth, h = art_.CardHeight;
  const int gap = std::max(6, w / 8);
  const int lineH = std::max(16, h / 6);
  const int boxW = std::max(2 * w + 3 * gap, width() / 2);
  const int boxH = h + 2 * gap + lineH * int(lines_.size() + 2);
  QImage image(size(), QImage::Format_ARGB32_Premultiplied);
  // The translucent fill dims the whole table behind the box.
  image.fill(QColor(0, 0, 0, 110));
  QPainter p(&image);
  const QRect box((width() - boxW) / 2, (height() - boxH) / 2, boxW, boxH);
  p.setPen(QPen(QColor(255, 220, 90), 2));
  p.setBrush(QColor(20, 60, 30, 235));
  p.drawRoundedRect(box, 8, 8);
  QFont f = font();
  f.setPixelSize(std::max(11, lineH * 3 / 4));
  f.setBold(true);
  p.setFont(f);
  p.setPen(Qt::white);
  p.drawText(QRect(box.left(), box.top() + gap / 2, box.width(), lineH), Qt::AlignCenter, caption_);
  const int cardsY = box.top() + gap + lineH;
  const int cardsX = box.left() + (box.width() - 2 * w - gap) / 2;
  // The painter is ended because DrawCard paints into the image itself. It is begun again
  // afterwards to draw the lines.
  p.end();
  // Empty cards are skipped, so the "none yet" panel shows only its text.
  if (!(led_ == EmptyCard)) art_.DrawCard(cardsX, cardsY, led_, image);
  if (!(answer_ == EmptyCard)) art_.DrawCard(cardsX + w + gap, cardsY, answer_, image);
  p.begin(&image);
  f.setBold(false);
  p.setFont(f);
  p.setPen(Qt::white);
  int y = cardsY + h + gap / 2;
  for (const QString& line : lines_) {
    p.drawText(QRect(box.left(), y, box.width(), lineH), Qt::AlignCenter, line);
    y += lineH;
  }
  p.end();
  QPainter(this).drawImage(0, 0, image);
}

void TLastTrickPanel::keyPressEvent(QKeyEvent*) {
  Close();
}
void TLastTrickPanel::mousePressEvent(QMouseEvent*) {
  Close();
}

// Closed is called after hiding. The coach uses it to hand the focus back to the main window.
void TLastTrickPanel::Close() {
  hide();
  if (Closed) Closed();
}

// --- The coach -----------------------------------------------------------------

TCoach::TCoach(QWidget* stage, Game& game, CardArt& art, std::string programDir)
    : stage_(stage),
      game_(game),
      art_(art),
      place_{std::move(programDir), "Zarnet.clb"},
      cancel_(std::make_shared<std::atomic<bool>>(false)) {
  // The panel lives on the stage. Closing it returns the focus to the stage's window, where the
  // table's keys are handled.
  lastTrick_ = new TLastTrickPanel(art, stage);
  lastTrick_->Closed = [this] { stage_->window()->setFocus(); };
  hintMark_ = new QWidget(stage);
  hintMark_->setObjectName("HintMark");
  // The hint frame and note ignore the mouse, so clicks reach the cards beneath.
  hintMark_->setAttribute(Qt::WA_TransparentForMouseEvents);
  hintMark_->setAttribute(Qt::WA_StyledBackground);
  hintMark_->setStyleSheet(
      "background: transparent; border: 4px solid rgb(255, 220, 60); border-radius: 6px;");
  hintMark_->hide();
  hintNote_ = new QLabel(stage);
  hintNote_->setObjectName("HintNote");
  hintNote_->setStyleSheet(
      "background: rgba(20, 60, 30, 230); color: white; border: 2px solid rgb(255, 220, 60);"
      "border-radius: 6px; padding: 4px;");
  hintNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
  hintNote_->hide();
  bLastTrick_ = MakeButton("BLastTrick", WordText(WordId::LastTrick), 90, FormStyle{}, stage);
  bReview_ = MakeButton("BReview", WordText(WordId::Review), 90, FormStyle{}, stage);
  for (TKuvCardsButton* b : {bLastTrick_, bReview_}) {
    b->setFocusPolicy(Qt::NoFocus);  // the table's keys reach them: L and R
    b->setAccessibleName(b->text());
    b->hide();
  }
  connect(bLastTrick_, &QAbstractButton::clicked, this, [this] { ShowLastTrick(); });
  connect(bReview_, &QAbstractButton::clicked, this, [this] { OpenReview(); });
  // Note runs every 100 ms. The coach follows the game by polling its state.
  poll_.setInterval(100);
  connect(&poll_, &QTimer::timeout, this, &TCoach::Note);
  poll_.start();
}

TCoach::~TCoach() {
  // The flag is raised first. The searches receive it through their settings, before the futures
  // are released.
  cancel_->store(true);
  ahead_.clear();
  review_ = {};
}

bool TCoach::AgainstComputer() const {
  return game_.match->ComputerMoves();
}

void TCoach::SyncButtons() {
  // The buttons show only while a TableShown callback exists and returns true. Leaving the table
  // also drops any hint.
  const bool shown = TableShown && TableShown();
  for (TKuvCardsButton* b : {bLastTrick_, bReview_}) b->setVisible(shown);
  if (!shown) {
    HideHint();
    return;
  }
  // The table was laid out anew: the buttons follow the deck.
  if (ButtonArea && ButtonArea() != lastArea_) {
    lastArea_ = ButtonArea();
    Relayout();
  }
  // The language may have changed since.
  if (bLastTrick_->text() != WordText(WordId::LastTrick)) {
    bLastTrick_->setText(WordText(WordId::LastTrick));
    bReview_->setText(WordText(WordId::Review));
    for (TKuvCardsButton* b : {bLastTrick_, bReview_}) b->setAccessibleName(b->text());
  }
  // Coloured as the game buttons beside them.
  const bool library = LibraryLook && LibraryLook();
  for (TKuvCardsButton* b : {bLastTrick_, bReview_}) {
    b->SetColorSB(library ? TColorSB::DCards : TColorSB::DRed);
    b->SetFontColor(library ? LibraryCaptionColour() : QColor(Qt::white));
  }
  // The last-trick button is enabled from PlayedNext 3 onwards, once two cards have been played.
  // ShowLastTrick reads those two cards.
  bLastTrick_->setEnabled(game_.gs.PlayedNext >= 3);
  bReview_->setEnabled(ReviewAllowed());
}

void TCoach::Note() {
  SyncButtons();
  const GameState& gs = game_.gs;
  if (!gs.DealActive || gs.DealPhase == 0) return;
  // A new deal is detected by a changed deal number, or by any of deck cards 1..39 differing from
  // the logged deck.
  bool newDeal = gs.KonNo != kon_;
  for (int i = 1; i <= 39 && !newDeal; ++i) newDeal = !(gs.Deck[i] == log_.deck[i]);
  if (newDeal) {
    // A guest's deck may not have come yet; only a deal from its start is logged.
    if (gs.Hand[2][1] == EmptyCard && gs.PlayedNext <= 1) return;
    BeginDeal();
  }
  // logging_ is false when the deal was joined after its first card. Such a deal is neither
  // followed nor reviewed.
  if (!logging_) return;
  NoteDealProgress(log_, gs);
  // A hint lapses as soon as a step is logged after it, or when the turn leaves the player.
  if (hinted_ && (log_.steps.size() != hintedAt_ || gs.Turn != 2)) HideHint();
  if (gs.DealOver && !finished_) FinishDeal();
  ThinkAhead();
}

// The old flag cancels the previous deal's searches. A fresh flag is made so new searches are not
// born cancelled. turnKey_ = SIZE_MAX makes the first turn restart its timer.
void TCoach::BeginDeal() {
  const GameState& gs = game_.gs;
  // The last deal's thinking and an unopened review are no longer wanted.
  cancel_->store(true);
  ahead_.clear();
  cancel_ = std::make_shared<std::atomic<bool>>(false);
  turnKey_ = SIZE_MAX;
  HideHint();
  kon_ = gs.KonNo;
  finished_ = false;
  dealHints_ = 0;
  logging_ = gs.PlayedNext <= 1;
  log_ = BeginDealLog(game_);
  // This holds only for the first or second deal counted from KonAtStart, which starts a new
  // series.
  if (gs.KonNo - gs.KonAtStart <= 1) SeriesBegins();
}

void TCoach::FinishDeal() {
  // finished_ is set before the replay check, so a log that fails to replay is not retried on
  // every poll. Such a deal is not journalled and gets no review.
  finished_ = true;
  Game replay;
  if (!ReplayDeal(log_, log_.steps.size(), replay) || !replay.gs.DealOver) return;
  JournalDeal d;
  d.when = std::time(nullptr);
  d.kind = game_.match->SeriesKind();
  // The level is recorded only against the computer. Otherwise Standard is stored.
  d.level = static_cast<uint8_t>(AgainstComputer() ? game_.opt.Opponent : OpponentLevel::Standard);
  d.name = Trimmed(game_.SeatName[2]);
  d.series = series_;
  d.hints = dealHints_;
  d.log = log_;
  pending_.push_back(std::move(d));

  // The review, worked out beside the table: the expert's moves thought out
  // during the deal, the solve with every card known now.
  ReviewOptions options;
  options.expert = expertSettings;
  options.expert.cancel = cancel_.get();
  // Copies of ahead_ and cancel_ travel into the thread, so the futures and the flag outlive a
  // later BeginDeal. The thread waits for each thought-ahead move before solving the review.
  auto ahead = ahead_;
  auto cancel = cancel_;
  // This log is paired with review_ for the review window, and stays fixed while log_ moves on to
  // the next deal.
  reviewed_ = log_;
  review_ = std::async(std::launch::async, [log = log_, options, ahead, cancel]() mutable {
              for (auto& [step, move] : ahead) options.expertAt[step] = move.get();
              return ReviewDeal(log, options);
            }).share();
}

void TCoach::ThinkAhead() {
  const GameState& gs = game_.gs;
  // Search is limited to the player's turn, seat 2, during play phase 2, against the computer.
  if (!AgainstComputer() || gs.DealPhase != 2 || gs.Turn != 2 || gs.DealOver) return;
  size_t key = log_.steps.size();
  // A swap by the player shares its turn's key with the card that follows. With 6 steps and the
  // last a player's swap, the key is 5.
  if (key > 0 && log_.steps.back().swap && log_.steps.back().seat == 2) --key;
  if (ahead_.count(key)) return;
  // The first poll on a new key only starts the clock. The search begins after 150 ms on the same
  // key, and once per key.
  if (key != turnKey_) {
    turnKey_ = key;
    turnSince_.start();
    return;
  }
  if (turnSince_.elapsed() < 150) return;
  // The copy drops view, hooks and records, so the search never touches the table or the
  // statistics.
  Game copy = game_;
  copy.view = nullptr;
  copy.hooks = nullptr;
  copy.records = {};
  // The swap the player took since the turn began is undone for the search:
  // the expert weighs it as one of the moves.
  if (key < log_.steps.size()) ReplayDeal(log_, key, copy);
  StrongSettings settings = expertSettings;
  settings.cancel = cancel_.get();
  auto cancel = cancel_;
  ahead_[key] = std::async(std::launch::async, [copy, settings, cancel]() mutable {
                  return StrongChoose(copy, 2, settings);
                }).share();
}

// get() blocks until that step's search has finished.
std::optional<StrongChoice> TCoach::ExpertAt(size_t step) {
  const auto f = ahead_.find(step);
  if (f == ahead_.end()) return std::nullopt;
  return f->second.get();
}

void TCoach::Relayout() {
  if (lastTrick_->isVisible()) lastTrick_->setGeometry(stage_->rect());
  HideHint();
  const QRect panel = ButtonArea ? ButtonArea() : QRect();
  if (!panel.isValid()) return;
  // Buttons are 30% of the panel's height (at least 18) with a gap of a sixth of that (at least
  // 3). A 100-pixel panel gives h = 30 and gap = 5. The first button sits 10 pixels below the
  // panel and the second 35 pixels lower.
  const int h = std::max(18, panel.height() * 3 / 10), gap = std::max(3, h / 6);
  int y = panel.bottom() + 2 * gap;
  QFont f = Style ? Style().Font(13, true) : bLastTrick_->font();
  // Caption pixels are 55% of the height: 30 gives 16.
  f.setPixelSize(std::max(9, h * 11 / 20));
  for (TKuvCardsButton* b : {bLastTrick_, bReview_}) {
    b->setFixedSize(panel.width(), h);
    b->setFont(f);
    b->move(panel.left(), y);
    b->raise();
    y += h + gap;
  }
  hintNote_->setFont(Style ? Style().Font(13) : hintNote_->font());
}

// --- The last trick ---------------------------------------------------------------

bool TCoach::ShowLastTrick() {
  const GameState& gs = game_.gs;
  auto name = [this](int seat) {
    return SeatName ? SeatName(seat) : QString::fromStdString(game_.SeatName[seat]);
  };
  if (!gs.DealActive || gs.PlayedNext < 3) {
    lastTrick_->Show(EmptyCard, EmptyCard, WordText(WordId::LastTrick),
                     {WordText(WordId::LastTrickNone), WordText(WordId::PressKeyToGoOn)});
    return false;
  }
  // The last trick is the two most recently played cards.
  const CardCode led = gs.Played[gs.PlayedNext - 2], answer = gs.Played[gs.PlayedNext - 1];
  const bool ledWins =
      TrickWinnerOf(1, gs.Trump, led, answer, RankOrderOf(led.rank), RankOrderOf(answer.rank)) == 1;
  // The winner of the last collected trick leads the trick after it.
  const int winner = gs.Leader;
  // The led card's player is the winner if the led card won, else the other seat. If seat 2 took
  // the trick with the answer, seat 1 led.
  const int leader = ledWins ? winner : Other(winner);
  const int points = CardInfoOf(led).points + CardInfoOf(answer).points;
  lastTrick_->Show(
      led, answer, WordText(WordId::LastTrick),
      {WordText(WordId::LedBy) + name(leader) + " (" + SpokenCard(led) + ")",
       name(Other(leader)) + " (" + SpokenCard(answer) + ")",
       WordText(WordId::TakenBy) + name(winner),
       WordText(WordId::PointsColon) + QString::number(points), WordText(WordId::PressKeyToGoOn)});
  return true;
}

bool TCoach::LastTrickShown() const {
  return lastTrick_->isVisible();
}

// --- The hint --------------------------------------------------------------------

bool TCoach::HintAllowed() const {
  const GameState& gs = game_.gs;
  return AgainstComputer() && gs.DealActive && gs.DealPhase == 2 && gs.Turn == 2 && !gs.DealOver;
}

bool TCoach::ShowHint() {
  // A refused hint still shows a centred note explaining why, and clears any hinted move.
  if (!HintAllowed() || !logging_) {
    hintNote_->setText(WordText(WordId::HintOnlyAgainstComputer));
    hintNote_->adjustSize();
    hintNote_->move((stage_->width() - hintNote_->width()) / 2, stage_->height() / 2);
    hintNote_->show();
    hintNote_->raise();
    hinted_.reset();
    return false;
  }
  // Note brings the log up to date first, so the key below matches the current step.
  Note();
  const GameState& gs = game_.gs;
  size_t key = log_.steps.size();
  const bool swapped = key > 0 && log_.steps.back().swap && log_.steps.back().seat == 2;
  // The thought-ahead move predates the player's own swap, so after a swap the expert searches
  // again here. ExpertAt may block while its search finishes.
  std::optional<StrongChoice> choice = swapped ? std::nullopt : ExpertAt(key);
  if (!choice) {
    // After a swap of the player's own the search starts from here.
    Game copy = game_;
    copy.view = nullptr;
    copy.hooks = nullptr;
    copy.records = {};
    choice = StrongChoose(copy, 2, expertSettings);
  }
  // Repeated presses at the same step count as one hint, for both the deal and the series.
  if (!hinted_ || hintedAt_ != log_.steps.size()) {
    ++dealHints_;
    ++seriesHints_;
  }
  hinted_ = choice;
  hintedAt_ = log_.steps.size();
  // Marked on the hand: the card, or the two of trumps when the swap comes first.
  CardCode marked = choice->card;
  if (choice->replaceDeuce) marked = CardCode{'2', gs.Trump};
  int slot = 0;
  // Slot stays 0 when the marked card is not in the hand. The note is then centred and no frame is
  // drawn.
  for (int k = 1; k <= 3; ++k)
    if (gs.Hand[2][k] == marked) slot = k;
  const QString text = WordText(WordId::Hint) + ": " +
                       (choice->replaceDeuce ? WordText(WordId::ReviewSwapAnd) : QString()) +
                       SpokenCard(choice->card) + " \u2014 " + Reason(ExplainMove(gs, *choice));
  hintNote_->setText(text);
  hintNote_->setAccessibleName(text);
  hintNote_->adjustSize();
  QRect r = slot && HandSlotRect ? HandSlotRect(slot) : QRect();
  if (r.isValid()) {
    hintMark_->setGeometry(r.adjusted(-4, -4, 4, 4));
    hintMark_->show();
    hintMark_->raise();
    // The note is centred over the card, kept inside the stage's width and 8 pixels above the
    // card. It never goes above the stage top.
    hintNote_->move(std::clamp(r.center().x() - hintNote_->width() / 2, 0,
                               std::max(0, stage_->width() - hintNote_->width())),
                    std::max(0, r.top() - hintNote_->height() - 8));
  } else {
    hintNote_->move((stage_->width() - hintNote_->width()) / 2, stage_->height() / 2);
  }
  hintNote_->show();
  hintNote_->raise();
  // Said at once by a screen reader: the focus stays on the table.
  QAccessibleEvent said(hintNote_, QAccessible::Alert);
  QAccessible::updateAccessibility(&said);
  return true;
}

void TCoach::HideHint() {
  hintMark_->hide();
  hintNote_->hide();
  hinted_.reset();
}

bool TCoach::HintShown() const {
  return hintNote_->isVisible();
}
QString TCoach::HintText() const {
  return hintNote_->text();
}

// --- The review --------------------------------------------------------------------

bool TCoach::ReviewAllowed() const {
  // A review needs the finished deal's future and a deal still over and active on the table.
  return finished_ && review_.valid() && game_.gs.DealOver && game_.gs.DealActive;
}

void TCoach::OpenReview() {
  if (!ReviewAllowed()) return;
  auto name = [this](int seat) {
    return SeatName ? SeatName(seat) : QString::fromStdString(game_.SeatName[seat]);
  };
  // Seat 0 gets an empty name so the list indexes by seat number.
  TFReview window(reviewed_, review_, {QString(), name(1), name(2)}, art_,
                  Style ? Style() : FormStyle{}, stage_->window());
  // The review window is modal; exec returns when it closes.
  window.exec();
}

// --- Series -------------------------------------------------------------------------

void TCoach::SeriesBegins() {
  seriesHints_ = 0;
  pending_.clear();
  // The id is seconds × 1000 plus a counter kept modulo 1000. Two series begun in the same second
  // differ: one ending in 041 is followed by 042.
  series_ = static_cast<int64_t>(std::time(nullptr)) * 1000 + (series_ + 1) % 1000;
}

void TCoach::SeriesFiled(int historyFile) {
  // With no history entry, the pending deals are kept rather than journalled.
  if (historyFile <= 0) return;
  // The journal only adds to the game: a failed write costs nothing more.
  AppendJournalDeals(place_, pending_);
  MarkSeries(place_, historyFile, seriesHints_, series_);
  // Clearing here means each deal is journalled only once.
  pending_.clear();
}

}  // namespace zarnet
