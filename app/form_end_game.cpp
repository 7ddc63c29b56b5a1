// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form_end_game.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QVBoxLayout>

#include "engine/game_state.h"
#include "resources/resources.h"
#include "table/kuv_button.h"

namespace zarnet {

namespace {

// Sound, animation and the frame it stops at (still: shown), by case.
struct CaseLook {
  const char* sound;
  const char* animation;
  int stopFrame;
};
// Indexed by int(Case), so the entries must stay in the enum's order: Best, Good, Bad.
constexpr CaseLook kLooks[3] = {
    {"WFiBest", "GEndBest", 25}, {"WFiGood", "GEndGood", 24}, {"WFiBads", "GEndBads", 3}};

}  // namespace

// Any history kind other than net or account counts as Local.
EndGameKind KindOfSeries(uint8_t seriesKind) {
  if (seriesKind == kHistoryNet) return EndGameKind::Net;
  return seriesKind == kHistoryAccount ? EndGameKind::Account : EndGameKind::Local;
}

const char* TFormEndGame::SoundName(Case c) {
  return kLooks[int(c)].sound;
}
const char* TFormEndGame::AnimationName(Case c) {
  return kLooks[int(c)].animation;
}

// A stop frame of 0 means the constructor connects no pausing hook, because that hook requires
// stop > 0.
int TFormEndGame::StopFrame(Case c, bool animate) {
  // The regrets loop while animated.
  return c == Case::Bad && animate ? 0 : kLooks[int(c)].stopFrame;
}

namespace {

// The medal with the place drawn over it.
QPixmap MedalPicture(int place, double scale) {
  // Without the medal resource the result is an empty pixmap, and the medal label shows nothing.
  QImage medal(":/RCDATA/GMedal");
  if (medal.isNull()) return {};
  medal = medal.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  // The place is padded to two digits: place 3 loads GPlace03, place 10 loads GPlace10. It is
  // drawn unscaled at the medal's origin, after the medal has been converted so that it can be
  // painted with alpha.
  const QImage number(QString(":/RCDATA/GPlace%1").arg(place, 2, 10, QChar('0')));
  if (!number.isNull()) {
    QPainter p(&medal);
    p.drawImage(0, 0, number);
  }
  // The size is rounded to the nearest pixel: a width of 75 at scale 1.5 gives 112.5 + 0.5, which
  // is 113.
  const QSize size(int(medal.width() * scale + 0.5), int(medal.height() * scale + 0.5));
  return QPixmap::fromImage(medal.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

}  // namespace

TFormEndGame::TFormEndGame(const EndGameData& d, const FormStyle& style, QWidget* parent)
    : TRecordDialog(parent), animate_(d.animate) {
  InitArtResources();
  setObjectName("FormEndGame");
  setWindowTitle(WordText(WordId::TheCompletionOfGame));
  // A negative place is treated as 0, which falls into the Bad case.
  const int place = std::max(0, d.place);
  // Place 1 gives Best, places 2..10 give Good, and 0 or anything above 10 gives Bad.
  case_ = place == 1 ? Case::Best : place >= 2 && place <= 10 ? Case::Good : Case::Bad;

  QStringList texts;
  const QString result = WordText(WordId::ResultColon) + QString::number(d.score);
  switch (case_) {
    case Case::Best:
      texts << WordText(WordId::Congratulations) << WordText(WordId::YourResultTheBest) << result
            << WordText(d.kind == EndGameKind::Account ? WordId::YouBecomeTheVicePresidentOfTheOrder
                        : d.kind == EndGameKind::Net   ? WordId::YouBecomeABachelorOfTheOrder
                                                       : WordId::YouBecomeAMasterOfTheOrder);
      break;
    case Case::Good:
      texts << WordText(WordId::Congratulations) << WordText(WordId::GoodResult) << result
            << WordText(WordId::YouHaveHittedInTopTenPlayers);
      break;
    case Case::Bad:
      texts << WordText(WordId::OurRegrets) << WordText(WordId::YourResultKeepsToWishBest)
            << (place > 10 ? result + " ; " + WordText(WordId::PlaceColon) + QString::number(place)
                           : result)
            << WordText(WordId::YouHaveNotHittedInTenBestPlayers);
      break;
  }
  // A bonus counts only in an account series; in other kinds it is ignored.
  const bool bonus = d.kind == EndGameKind::Account && d.bonus > 0;
  if (bonus)
    texts << WordText(WordId::YouGet) + " " + QString::number(d.bonus) + " " +
                 WordText(WordId::Currency) + "!!!";

  // Left: the animation; middle: the texts; right: the medal.
  auto* anim = new QLabel(this);
  anim->setObjectName("Animate1");
  anim->setFixedSize(style.Len(100), style.Len(200));
  anim->setAlignment(Qt::AlignCenter);
  // The movie is a child of the dialog and goes with it, scaled to the label's fixed size.
  movie_ = new QMovie(QString(":/GIF/") + AnimationName(case_), QByteArray(), this);
  movie_->setScaledSize(anim->size());
  anim->setMovie(movie_);
  const int stop = StopFrame(case_, animate_);
  if (stop > 0 && animate_) {
    // frameChanged reports 0-based frames while stop is 1-based. For Best, stop 25 pauses once
    // frame 24 is shown.
    connect(movie_, &QMovie::frameChanged, this, [this, stop](int frame) {
      if (frame + 1 >= stop) movie_->setPaused(true);
    });
  }
  if (!animate_) {
    // GIF frames have no random access: step up to the still one.
    const int still = std::min(stop, movie_->frameCount()) - 1;
    for (int guard = 0; movie_->currentFrameNumber() < still && guard <= still; ++guard)
      if (!movie_->jumpToNextFrame()) break;
  }

  auto* column = new QVBoxLayout;
  column->setSpacing(style.Len(8));
  const QColor colours[] = {QColor(0xb0, 0x10, 0x10), QColor(0x10, 0x20, 0x80),
                            QColor(0x00, 0x60, 0x00), QColor(0x80, 0x00, 0x80),
                            QColor(0x80, 0x50, 0x00)};
  column->addStretch();
  // The first line uses 22 points and the rest 16. Colours repeat every five lines.
  for (int i = 0; i < texts.size(); ++i) {
    auto* l = MakeLabel(QString("Label%1").arg(i + 1), texts[i], style.Font(i == 0 ? 22 : 16, true),
                        this);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, colours[i % 5]);
    l->setPalette(pal);
    column->addWidget(l);
  }
  column->addStretch();

  auto* row = new QHBoxLayout;
  row->setSpacing(style.Len(14));
  row->addWidget(anim, 0, Qt::AlignVCenter);
  auto* middle = new QWidget(this);
  middle->setLayout(column);
  middle->setFixedWidth(style.Len(330));
  row->addWidget(middle, 1);
  // The medal is shown only for places in the top ten; a place above 10 gets none.
  if (place >= 1 && place <= 10) {
    auto* medal = new QLabel(this);
    medal->setObjectName("ImageMedal");
    medal->setPixmap(MedalPicture(place, style.scale));
    row->addWidget(medal, 0, Qt::AlignVCenter);
  }
  if (bonus) {
    const QImage account(":/RCDATA/Account48");
    if (!account.isNull()) {
      auto* pic = new QLabel(this);
      pic->setObjectName("ImageAccount");
      pic->setPixmap(QPixmap::fromImage(account));
      row->addWidget(pic, 0, Qt::AlignTop);
    }
  }

  QVBoxLayout* all = MakeFrame(style);
  all->addLayout(row);
  AddOkButton(all, style);
}

void TFormEndGame::showEvent(QShowEvent* e) {
  TRecordDialog::showEvent(e);
  // The flag makes the sound and the movie start on the first show only; showing the window again
  // replays neither. PlaySound may be left unset.
  if (soundPlayed_) return;
  soundPlayed_ = true;
  if (PlaySound) PlaySound(SoundName(case_));
  if (animate_) movie_->start();
}

}  // namespace zarnet
