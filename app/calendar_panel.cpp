// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/calendar_panel.h"

#include <QFont>
#include <QPainter>

namespace zarnet {

namespace {

QString Utf8(const std::string& s) {
  return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

void DrawCentred(QPainter& p, const QString& text, const QFont& font, QColor colour, int y) {
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QRect(0, y, kCalendarWidth, kCalendarHeight - y), Qt::AlignHCenter | Qt::AlignTop,
             text);
}

}  // namespace

// --- TCalendarPicture ---

TCalendarPicture::TCalendarPicture(QWidget* parent) : QWidget(parent) {
  // The fixed size matches the picture drawn unscaled at (0, 0). The control starts hidden, so
  // Shown() is false until SetShown(true).
  setFixedSize(kCalendarWidth, kCalendarHeight);
  hide();
}

// Stores the image and schedules a repaint. The hint becomes the tooltip.
void TCalendarPicture::SetPicture(const QImage& picture, const QString& hint) {
  picture_ = picture;
  setToolTip(hint);
  update();
}

void TCalendarPicture::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.drawImage(0, 0, picture_);
}

// --- TCalendar ---

TCalendar::TCalendar(QWidget* mainWindow, std::unique_ptr<PictureSource> source)
    : QObject(mainWindow),
      ImCalL(new TCalendarPicture(mainWindow)),
      ImCalR(new TCalendarPicture(mainWindow)),
      TimerCal(new QTimer(this)),
      source_(std::move(source)) {
  // The panels' font is named as the game names it; Debian carries its free lookalike.
  if (QFont::substitutes("Comic Sans MS").isEmpty())
    QFont::insertSubstitution("Comic Sans MS", "Comic Neue");
  // This is the cycle period. ShowCalendar restarts the timer with the same 10 s when it succeeds.
  TimerCal->setInterval(10000);
  connect(TimerCal, &QTimer::timeout, this, &TCalendar::TimerCalTimer);
}

// Only the left control is checked; SetShown always toggles both together.
bool TCalendar::Shown() const {
  return !ImCalL->isHidden();
}

// ShownChanged is emitted only on a real change, so repeated hides from the timer stay silent.
void TCalendar::SetShown(bool shown) {
  const bool was = Shown();
  ImCalL->setVisible(shown);
  ImCalR->setVisible(shown);
  if (was != shown) emit ShownChanged(shown);
}

// Clears the picture to transparent, then draws the window background offset by the control's
// position. For a control at (150, 95), the background is drawn at (-150, -95), so the picture
// shows the patch of table lying under it. With no callback, or a null image, the picture stays
// transparent.
void TCalendar::FillBackground(QImage& picture, QPoint at) const {
  picture.fill(Qt::transparent);
  const QImage* bg = Background ? Background() : nullptr;
  if (!bg || bg->isNull()) return;
  QPainter p(&picture);
  p.drawImage(-at.x(), -at.y(), *bg);
}

bool TCalendar::BuildCalendar(const QString& fontName, int monthFontSize, int dayFontSize) {
  // After a successful Open, every return path below closes the library again.
  if (!source_->Open(kCalendarLibrary)) return false;
  const QImage base = source_->Read("RCDATA", "R_BASE");
  if (base.isNull()) {
    // A damaged library shows nothing rather than bare pictures.
    source_->Close();
    return false;
  }
  const QDate now = Now().date();
  const Date today{now.year(), now.month(), now.day()};
  const auto holidays = HolidaysOn(today);
  // Slot 1 is drawn over the background behind the left control. Every other slot is drawn over
  // the background behind the right control, because all of them appear there in turn.
  const QPoint left = ImCalL->pos(), right = ImCalR->pos();

  // The image is reallocated only when its size differs. The painter is handed to a unique_ptr in
  // each block, so it ends before the next slot is started.
  auto start = [&](int slot, QPoint at) -> QPainter* {
    QImage& pic = Pictures[slot];
    if (pic.size() != QSize(kCalendarWidth, kCalendarHeight))
      pic = QImage(kCalendarWidth, kCalendarHeight, QImage::Format_ARGB32_Premultiplied);
    FillBackground(pic, at);
    auto* p = new QPainter(&pic);
    p->setRenderHint(QPainter::TextAntialiasing);
    p->drawImage(0, 0, base);
    return p;
  };

  // Slot 1: the day, the month and the sign.
  {
    std::unique_ptr<QPainter> p(start(1, left));
    QFont dayFont(fontName);
    dayFont.setPointSize(dayFontSize > 0 ? dayFontSize : 12);
    // The day number is red when Weekday returns 1; otherwise it is black.
    const QColor dayColour = Weekday(today) == 1 ? QColor(255, 0, 0) : QColor(0, 0, 0);
    DrawCentred(*p, QString::number(today.day), dayFont, dayColour, 22);
    const QString month = Utf8(WordUtf8(MonthWord(today.month)));
    QFont monthFont(fontName);
    // Month names longer than 8 characters drop one point. With the default size 8, a 9-letter
    // month is drawn at 7 points.
    monthFont.setPointSize((monthFontSize > 0 ? monthFontSize : 8) - (month.size() > 8 ? 1 : 0));
    DrawCentred(*p, month, monthFont, Qt::black, 42);
    const int sign = ZodiacSign(today);
    p->drawImage(17, 65, source_->Read("RCDATA", QString::fromStdString(SignPicture(sign))));
    Hints[1] = Utf8(WordUtf8(SignWord(sign)));
  }
  // Slot 2: the animal of the year.
  {
    std::unique_ptr<QPainter> p(start(2, right));
    const int animal = AnimalOfYear(today.year);
    p->drawImage(3, 27, source_->Read("RCDATA", QString::fromStdString(AnimalPicture(animal))));
    Hints[2] = Utf8(WordUtf8(AnimalWord(animal)));
  }
  // Slots 3..: today's holidays in table order.
  for (size_t i = 0; i < holidays.size(); ++i) {
    // Holiday i goes to slot 3 + i, so two holidays fill slots 3 and 4.
    const int slot = 3 + int(i);
    std::unique_ptr<QPainter> p(start(slot, right));
    const HolidayEntry& e = HolidayTable()[holidays[i].entry];
    p->drawImage(3, 27, source_->Read("RCDATA", QString::fromStdString(e.picture)));
    Hints[slot] = Utf8(HolidayHint(holidays[i]));
  }
  // Hints for unused slots are cleared. Their pictures are never shown, because the cycle stops at
  // CalendarSize.
  for (int slot = 3 + int(holidays.size()); slot <= kCalendarSlots; ++slot) Hints[slot].clear();
  // CalendarSize is the last slot in the cycle: 2 with no holidays, 4 with two.
  CalendarSize = 2 + int(holidays.size());
  // The timer compares against this stored date to notice a change of day.
  built_ = now;
  source_->Close();
  return true;
}

void TCalendar::ShowCalendar() {
  const double sx = Factors.ScaleX, sy = Factors.ScaleY;
  // The second term adds 50 pixels vertically, and 30 horizontally below, for each unit of scale
  // above 1.
  const int top = Whole(95 * sy) + Whole((sy - 1) * 50);
  ImCalL->move(Whole(150 * sx) + Whole((sx - 1) * 30), top);
  ImCalR->move(Whole(550 * sx) + Whole((sx - 1) * 30), top);
  // Every slot is reset to bare background with no hint before building, so a failed build leaves
  // nothing stale.
  for (int slot = 1; slot <= kCalendarSlots; ++slot) {
    Pictures[slot] = QImage(kCalendarWidth, kCalendarHeight, QImage::Format_ARGB32_Premultiplied);
    FillBackground(Pictures[slot], slot == 1 ? ImCalL->pos() : ImCalR->pos());
    Hints[slot].clear();
  }
  // Sizes of 0 select the defaults of 12 and 8 points.
  if (!BuildCalendar("Comic Sans MS", 0, 0)) {
    TimerCal->stop();
    SetShown(false);
    return;
  }
  ImCalL->SetPicture(Pictures[1], Hints[1]);
  TimerCal->start(10000);
  SetShown(true);
  // Starting at slot 2 means the first tick moves to slot 3. If there are no holidays it wraps
  // back to 2.
  CycleSlot = 2;
  ImCalR->SetPicture(Pictures[2], Hints[2]);
}

void TCalendar::TimerCalTimer() {
  const QDateTime now = Now();
  // With no MenuShown callback, the menu counts as shown.
  const bool menu = MenuShown ? MenuShown() : true;
  // Just after midnight the day changes; a tick held up past that window
  // (a long blocking request) still finds the stale day.
  if (menu && (now.time() <= QTime(0, 0, 30) || now.date() != built_)) {
    // ShowCalendar rebuilds, restarts the timer and resets the cycle to slot 2. It runs in the
    // first 30 s of the day or whenever the date differs from the built one.
    ShowCalendar();
    if (!TimerCal->isActive()) return;  // the library has gone
  }
  // Off the menu the pictures are hidden, but the timer and the cycle keep running.
  if (!menu) SetShown(false);
  // With CalendarSize 4, the right control shows 2, 3, 4, 2, …
  CycleSlot = CycleSlot >= CalendarSize ? 2 : CycleSlot + 1;
  ImCalR->SetPicture(Pictures[CycleSlot], Hints[CycleSlot]);
  if (Tick) Tick();
}

}  // namespace zarnet
