// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/table_screen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QStringList>
#include <QThread>
#include <QToolTip>

#include "base/codec.h"
#include "i18n/words.h"
#include "table/accessible.h"

namespace zarnet {

namespace {

QString W(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

// Walks the bytes as UTF-8 sequences of one to four bytes. For example, C3 A9 has a lead byte
// whose top three bits are 110, so n = 1; A9 begins with bits 10, so the pair passes and i
// advances by 2.
bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = s[i];
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // A lead byte that fits no pattern fails. So does a sequence whose last continuation byte
    // would fall past the end, because i + n must stay below the size.
    if (n < 0 || i + n >= s.size()) return false;
    for (int k = 1; k <= n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n + 1;
  }
  return true;
}

}  // namespace

QString DisplayText(std::string_view bytes) {
  // Cp1251 names are almost never valid UTF-8; word-table texts always are.
  if (ValidUtf8(bytes)) return QString::fromUtf8(bytes.data(), static_cast<int>(bytes.size()));
  // Anything that is not valid UTF-8 is read as Cp1251 and converted to UTF-8 before it becomes a
  // QString.
  return QString::fromStdString(Cp1251ToUtf8(bytes));
}

TFlightLayer::TFlightLayer(QWidget* parent, const CardFlight* flight)
    : QWidget(parent), flight_(flight) {
  // Clicks pass through to the areas beneath. The layer stays hidden until the flight window's
  // frame callback first shows it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

void TFlightLayer::paintEvent(QPaintEvent* e) {
  QPainter p(this);
  // An uncovered window shows the table without the moving card.
  const bool whole = e->rect() == rect();
  // A repaint of the whole layer takes the clean buffer. A partial repaint, which is a flight
  // frame, takes the work buffer that holds the moving card.
  const QImage& img = whole ? flight_->CleanBuffer() : flight_->WorkBuffer();
  const double k = flight_->DevicePixelRatio();
  const QRect r = e->rect();
  if (!img.isNull())
    p.drawImage(QRectF(r), img, QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k));
  // The count and the callback run even when the buffer is null and nothing was drawn.
  ++FramesPainted;
  if (OnFramePainted) OnFramePainted();
}

TTableScreen::TTableScreen(QWidget* host, Game& game, CardArt& art, Settings& settings)
    : flight(art, {}), host_(host), game_(game), art_(art), settings_(settings) {
  look.art = &art;
  auto area = [host] {
    auto* a = new TImageArea(host);
    a->hide();
    return a;
  };
  // Slots 1 to 4 are filled; slot 0 of each array stays null. Only seats 1 and 2 are later placed
  // and shown.
  for (int s = 1; s <= 4; ++s) {
    ImageCards[s] = area();
    ImageTab[s] = area();
    ImageSay[s] = area();
    ImTimer[s] = area();
  }
  for (int s = 1; s <= 2; ++s)
    ImageSay[s]->ToolTip = [this, s](QHelpEvent* e) {
      const QString balloon = PlateBalloon(s);
      if (balloon.isEmpty()) {
        QToolTip::hideText();
        e->ignore();
      } else {
        QToolTip::showText(e->globalPos(), balloon, ImageSay[s]);
      }
      return true;
    };
  ImageStol = area();
  ImageKoloda = area();
  ImageKon = area();
  ImageMemo = area();
  Edit1 = new QLineEdit(host);
  Edit1->hide();
  BitBtn1 = new TKuvCardsButton(host);
  BitBtn1->setText(">");
  BitBtn1->hide();
  Button7 = new TKuvCardsButton(host);
  Button8 = new TKuvCardsButton(host);
  // A player must see at a glance which of the two is offered now.
  for (TKuvCardsButton* b : {Button7, Button8, BitBtn1}) b->SetGrayDis(true);
  Button7->hide();
  Button8->hide();
  // Created after the areas, so as a later sibling it lies above them. raise() in the frame
  // callback keeps it on top.
  FlightLayer = new TFlightLayer(host, &flight);
  // What a screen reader reads; the names follow the game as it is drawn.
  InstallAccessibleAreas();
  for (int s = 1; s <= 4; ++s) {
    ImageCards[s]->AccessibleRole = QAccessible::List;
    ImageTab[s]->AccessibleRole = ImageSay[s]->AccessibleRole = ImTimer[s]->AccessibleRole =
        QAccessible::StaticText;
  }
  for (TImageArea* a : {ImageStol, ImageKoloda, ImageKon, ImageMemo})
    a->AccessibleRole = QAccessible::StaticText;
  // Only the player's hand takes keyboard focus. Instead of a focus ring, the key digits and the
  // frame that MarkHandKeys draws show the focus.
  ImageCards[2]->setFocusPolicy(Qt::StrongFocus);
  ImageCards[2]->FocusRing = false;
  ImageCards[2]->setToolTip(W(WordId::HandKeys));
  ImageCards[2]->setAccessibleDescription(W(WordId::HandKeys));
  // The hand is redrawn whenever focus enters or leaves it, so the digits appear and vanish with
  // the focus. The connection is removed in the destructor.
  handFocus_ = QObject::connect(qApp, &QApplication::focusChanged, ImageCards[2],
                                [this](QWidget* from, QWidget* to) {
                                  if (from == ImageCards[2] || to == ImageCards[2])
                                    DrawHand(2, true);
                                });
  Button7->setFocusPolicy(Qt::StrongFocus);
  Button8->setFocusPolicy(Qt::StrongFocus);
  BitBtn1->setAccessibleName(W(WordId::Send));
  Edit1->setAccessibleName(W(WordId::Chat));
  // The flight gets three callbacks: a snapshot of the host window, a frame for rectangle r, and a
  // pause. The frame callback ignores the image it is given, because the layer paints from the
  // flight's own buffers.
  flight.SetWindow(FlightWindow{[this] { return host_->grab().toImage(); },
                                [this](const QImage&, const QRect& r) {
                                  if (!FlightLayer->isVisible()) {
                                    FlightLayer->setGeometry(host_->rect());
                                    FlightLayer->raise();
                                    FlightLayer->show();
                                  }
                                  // repaint() paints at once rather than queueing, so each frame
                                  // is on screen before the pause callback sleeps.
                                  FlightLayer->repaint(r);
                                },
                                [this](int ms) {
                                  // This pause sleeps the full ms whenever PauseScale is positive;
                                  // unlike Pause, it does not multiply by the scale.
                                  if (PauseScale > 0) QThread::msleep(ms);
                                }});
}

TTableScreen::~TTableScreen() {
  QObject::disconnect(handFocus_);
}

QString TTableScreen::PlateBalloon(int seat) const {
  // There is a balloon only in an online history series, for seats 1 and 2, when a picture source
  // is set.
  if (game_.match->SeriesKind() != kHistoryOnline || !PlatePicture || seat < 1 || seat > 2)
    return {};
  const QString file = PlatePicture(seat);
  // A missing file, or one that does not load as an image, gives no balloon.
  if (file.isEmpty() || QImage(file).isNull()) return {};
  // The path is HTML-escaped because the tooltip renders rich text.
  return "<img src=\"" + file.toHtmlEscaped() + "\">";
}

void TTableScreen::Place(QWidget* w, const Rect& r) {
  w->setGeometry(r.left, r.top, r.width, r.height);
}

void TTableScreen::SetFactors(const ScaleFactors& f, bool smallWindow) {
  look.f = f;
  look.smallWindow = smallWindow;
  // The device pixel ratio is read afresh, so a move to another screen takes effect at the next
  // call.
  look.dpr = host_->devicePixelRatioF();
  look.fonts = settings_.Fonts;
  // The layout is recomputed from the scale and the card height. Everything placed below depends
  // on it.
  layout = LayoutTable(f, art_.CardHeight);
  for (int s = 1; s <= 2; ++s) {
    Place(ImageCards[s], layout.hand[s]);
    Place(ImageTab[s], layout.scorePanel[s]);
    Place(ImageSay[s], layout.namePlate[s]);
    Place(ImTimer[s], layout.turnTimer[s]);
  }
  Place(ImageStol, layout.table);
  Place(ImageKoloda, layout.deck);
  Place(ImageKon, layout.dealCounter);
  Place(ImageMemo, layout.memo);
  Place(Edit1, layout.edit);
  Place(BitBtn1, layout.sendButton);
  QFont ef = Edit1->font();
  // The chat font follows the scale but never drops below 8 pixels.
  ef.setPixelSize(std::max(8, look.len(14)));
  Edit1->setFont(ef);
  // The game buttons stand between the deck and the message panel.
  Place(Button7, {CellLeft(f, 615, 135), CellTop(f, 303, 30), look.len(135), look.len(30)});
  Place(Button8, {CellLeft(f, 615, 135), CellTop(f, 337, 30), look.len(135), look.len(30)});
  ApplyButtonLook();
}

void TTableScreen::ApplyButtonLook() {
  // Height is the first configured font's height for size 20, times the window scale. In the
  // larger window it is shrunk to 90%.
  const double h =
      FontHeight(20, settings_.Fonts[0].percentage) * look.f.Scale * (look.smallWindow ? 1.0 : 0.9);
  for (TKuvCardsButton* b : {Button7, Button8}) {
    QFont font(QString::fromStdString(settings_.Fonts[0].name));
    // The font takes 80% of that height, at least 8 px. For example, h = 25 gives 20 px.
    font.setPixelSize(std::max(8, Whole(h * 0.8)));
    // Only the lower button's caption is bold.
    font.setBold(b == Button8);
    b->setFont(font);
    // With the table design set, the buttons take the card colours and the library caption colour;
    // otherwise they are red with white text.
    b->SetColorSB(settings_.TableDesign ? TColorSB::DCards : TColorSB::DRed);
    b->SetFontColor(settings_.TableDesign ? LibraryCaptionColour() : QColor(Qt::white));
    // The hover colour is given in BGR byte order.
    b->SetColorMouse(FromBgr(0x00FFFF));
  }
}

void TTableScreen::ShowTable(bool shown) {
  shown_ = shown;
  for (int s = 1; s <= 2; ++s) {
    ImageCards[s]->setVisible(shown);
    ImageTab[s]->setVisible(shown);
    ImageSay[s]->setVisible(shown);
    // Turn timers show only at tables with move clocks.
    ImTimer[s]->setVisible(shown && TimeLimits);
  }
  for (QWidget* w : {static_cast<QWidget*>(ImageStol), static_cast<QWidget*>(ImageKoloda),
                     static_cast<QWidget*>(ImageKon), static_cast<QWidget*>(ImageMemo)})
    w->setVisible(shown);
  // The message line belongs to games with a person at the other seat.
  const bool chat = shown && game_.match->PersonOpposite();
  Edit1->setVisible(chat);
  BitBtn1->setVisible(chat);
  // Hiding the table also hides the game buttons and forgets the spoken memo lines. Showing it
  // does not bring the buttons back; SetButtonsVisible does that.
  if (!shown) {
    Button7->hide();
    Button8->hide();
    spokenMemo_ = {};
  }
}

void TTableScreen::RefreshArea(TImageArea* a, const Rect& r) {
  (void)r;
  a->Refresh();
}

int TTableScreen::HandSlotAt(int seat, int x) const {
  const GameState& gs = game_.gs;
  const int n = gs.HandCount[seat];
  // An empty hand has no slot under any x.
  if (n <= 0) return 0;
  // xs holds the left edge of each card; slot i uses xs[i - 1].
  const std::vector<int> xs = LayoutHand(layout.hand[seat].width, n, art_.CardWidth);
  // Later cards lie over earlier ones where they overlap.
  for (int i = n; i >= 1; --i) {
    // Empty slots are passed over, so a point there falls through to an earlier card beneath.
    if (gs.Hand[seat][i] == EmptyCard) continue;
    if (x >= xs[i - 1] && x < xs[i - 1] + art_.CardWidth) return i;
  }
  return 0;
}

void TTableScreen::RedrawAll() {
  const GameState& gs = game_.gs;
  // A design chosen while the table is shown takes the buttons along.
  ApplyButtonLook();
  // Seat 1 is face up only when the game reveals it; the player's own hand is always face up.
  DrawHand(1, game_.RevealSeat1);
  DrawHand(2, true);
  DrawTableCards();
  // Place 1 holds the led card.
  for (int place = 1; place <= 2; ++place) {
    // Place 1 belongs to the leader and place 2 to the other seat. With leader 1, place 2 is seat
    // 3 - 1 = 2.
    const int seat = place == 1 ? gs.Leader : 3 - gs.Leader;
    if (FaceSlot(gs.Table[place]) > 0 && (seat == 1 || seat == 2))
      DrawTableCard(seat, gs.Table[place]);
  }
  // The deck panel is drawn only while a deal is active. Deck[40] is passed as the trump card.
  if (gs.DealActive) DrawDeckPanel(gs.Deck[40], gs.Trump, gs.DeckNext);
  for (int s = 1; s <= 2; ++s) {
    const PanelState& p = panels[s];
    // Each panel is redrawn from its stored state with full set, so all its fields are painted
    // again.
    DrawScorePanel(s, {.marked = p.marked,
                       .seriesScore = p.seriesScore,
                       .dealPoints = p.dealPoints,
                       .trickGain = p.trickGain,
                       .full = true});
    ImageSay[s]->picture = AreaWithBackground(look, layout.namePlate[s]);
    DrawNamePlateArea(look, ImageSay[s]->picture, layout.namePlate[s], plateName[s],
                      plateColour[s]);
    ImageSay[s]->Refresh();
  }
  DrawDealCounter();
  ImageMemo->picture = AreaWithBackground(look, layout.memo);
  memo.Draw(look, ImageMemo->picture, layout.memo);
  ImageMemo->Refresh();
}

// --- TableView ---

void TTableScreen::DrawHand(int seat, bool reveal) {
  // Seats other than 1 and 2 are ignored.
  if (seat < 1 || seat > 2) return;
  // The hand is arranged before it is drawn, so the picture and the slot positions agree.
  ArrangeHand(game_.gs, seat);
  TImageArea* a = ImageCards[seat];
  a->picture = AreaWithBackground(look, layout.hand[seat]);
  DrawHandArea(look, a->picture, layout.hand[seat], game_.gs, seat, seat == 2 || reveal);
  if (seat == 2) MarkHandKeys(a->picture);
  a->Refresh();
  // The accessible name is refreshed with every draw, including redraws caused by a focus change.
  NameHand(seat);
}

int TTableScreen::ChosenSlot() const {
  // Clamped to the current hand, and never below 1 even for an empty hand. A stored 7 with five
  // cards reads as 5.
  return std::clamp(chosenSlot_, 1, std::max(1, int(game_.gs.HandCount[2])));
}

void TTableScreen::ChooseSlot(int slot) {
  // The raw value is stored, and ChosenSlot clamps it on each read.
  chosenSlot_ = slot;
  DrawHand(2, true);
}

void TTableScreen::MarkHandKeys(QImage& picture) const {
  const GameState& gs = game_.gs;
  const int n = gs.HandCount[2];
  // With no cards, nothing is painted.
  if (n <= 0) return;
  const std::vector<int> xs = LayoutHand(layout.hand[2].width, n, art_.CardWidth);
  QPainter p(&picture);
  p.setRenderHint(QPainter::Antialiasing);
  // The badge diameter follows the scale but stays at least 14 px, and the font is 4 px smaller.
  const int d = std::max(14, look.len(16));
  QFont f = RoleFontPixels(look, FontRoleId::Decor, d - 4, true);
  p.setFont(f);
  // The digits show while the keys drive the hand; a pointer player keeps clean corners.
  const bool focused = ImageCards[2]->hasFocus();
  if (!focused) return;
  for (int i = 1; i <= n; ++i) {
    if (gs.Hand[2][i] == EmptyCard) continue;
    // The visible part of a card ends where the next one begins. With xs {0, 40} and CardWidth 70,
    // card 1 ends at 40 and card 2 at 110.
    const int right =
        i < n ? std::min(xs[i - 1] + art_.CardWidth, xs[i]) : xs[i - 1] + art_.CardWidth;
    // The digit stands in the card's lower right corner, on the part no later card covers.
    const QRect badge(right - d - 3, art_.CardHeight - d - 3, d, d);
    p.setPen(QPen(Qt::white, 1.5));
    p.setBrush(QColor(20, 20, 60, 220));
    p.drawEllipse(badge);
    p.setPen(Qt::white);
    p.drawText(badge, Qt::AlignCenter, QString::number(i));
    // Frame for the chosen card: a wide dark outline with a narrow yellow one drawn over it, so it
    // shows on light and dark faces alike.
    if (i == ChosenSlot()) {
      const QRectF card(xs[i - 1] + 1.5, 1.5, art_.CardWidth - 3, art_.CardHeight - 3);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(QColor(0, 0, 0, 200), 4));
      p.drawRoundedRect(card, 5, 5);
      p.setPen(QPen(QColor(255, 255, 0), 2));
      p.drawRoundedRect(card, 5, 5);
    }
  }
}

void TTableScreen::NameHand(int seat) {
  const GameState& gs = game_.gs;
  // An opponent hand that is face down is named only by its card count.
  const bool faces = seat == 2 || game_.RevealSeat1;
  QStringList cards;
  int count = 0;
  for (int i = 1; i <= gs.HandCount[seat]; ++i) {
    if (gs.Hand[seat][i] == EmptyCard) continue;
    ++count;
    if (faces)
      cards << (seat == 2 ? QString("%1 %2").arg(i).arg(SpokenCard(gs.Hand[seat][i]))
                          : SpokenCard(gs.Hand[seat][i]));
  }
  QString name = W(seat == 2 ? WordId::YourHand : WordId::OpponentHand).arg(count);
  if (!cards.isEmpty()) name += ": " + cards.join(", ");
  // The focused hand begins with the card the keys act on.
  if (seat == 2 && ImageCards[2]->hasFocus() && count > 0)
    name =
        SpokenCard(gs.Hand[2][ChosenSlot()]) + " (" + QString::number(ChosenSlot()) + "). " + name;
  // An unchanged name is not set again, so the screen reader is not told of the change twice.
  if (ImageCards[seat]->accessibleName() == name) return;
  ImageCards[seat]->setAccessibleName(name);
  TellNameChanged(ImageCards[seat]);
}

void TTableScreen::NameTable() {
  const GameState& gs = game_.gs;
  QStringList parts{W(WordId::TableArea)};
  for (int place = 1; place <= 2; ++place) {
    // This is the same place-to-seat mapping as in RedrawAll: place 1 is the leader.
    const int seat = place == 1 ? gs.Leader : 3 - gs.Leader;
    if (FaceSlot(gs.Table[place]) > 0 && (seat == 1 || seat == 2))
      parts << W(WordId::PlayedCard)
                   .arg(DisplayText(game_.SeatName[seat]), SpokenCard(gs.Table[place]));
  }
  ImageStol->setAccessibleName(parts.join(". "));
  TellNameChanged(ImageStol);
}

void TTableScreen::NameScorePanel(int seat) {
  const PanelState& p = panels[seat];
  // Missing points or series scores are read as 0.
  ImageTab[seat]->setAccessibleName(W(WordId::ScoreOf)
                                        .arg(DisplayText(game_.SeatName[seat]))
                                        .arg(p.dealPoints.value_or(0))
                                        .arg(p.seriesScore.value_or(0)));
}

void TTableScreen::NameMemo() {
  QStringList lines;
  // Only the filled places among the four are read, in order.
  for (int k = 1; k <= 4; ++k)
    if (!spokenMemo_[k].isEmpty()) lines << spokenMemo_[k];
  ImageMemo->setAccessibleName(W(WordId::MessagesArea) +
                               (lines.isEmpty() ? "" : ": " + lines.join(". ")));
}

void TTableScreen::DrawTableCards() {
  // The table is cleared to its background, and its name falls back to the bare area name.
  ImageStol->picture = AreaWithBackground(look, layout.table);
  ImageStol->Refresh();
  ImageStol->setAccessibleName(W(WordId::TableArea));
}

void TTableScreen::DrawTableCard(int seat, CardCode card) {
  // Cards are drawn onto the existing picture, so the second card lands beside the first. A fresh
  // background is made only when there is none.
  if (ImageStol->picture.isNull()) ImageStol->picture = AreaWithBackground(look, layout.table);
  // Seat 1's card goes in the upper row and seat 2's 100 scaled units lower.
  art_.DrawCard(look.len(5), look.len(seat == 1 ? 2 : 102), card, ImageStol->picture);
  ImageStol->Refresh();
  NameTable();
  // The other seat's card is told as it lands; the player knows their own.
  if (seat == 1 && FaceSlot(card) > 0)
    Announce(ImageStol,
             W(WordId::PlayedCard).arg(DisplayText(game_.SeatName[1]), SpokenCard(card)));
}

void TTableScreen::DrawDeckPanel(CardCode trumpCard, char trumpSuit, int deckNext) {
  ImageKoloda->picture = AreaWithBackground(look, layout.deck);
  DrawDeckPanelArea(look, ImageKoloda->picture, layout.deck, trumpCard, trumpSuit, deckNext);
  ImageKoloda->Refresh();
  QString name;
  // Trump '#' together with deckNext 100 leaves the deck panel without a name.
  if (!(trumpSuit == '#' && deckNext == 100)) {
    // Cards left is 41 - deckNext, kept within 0 to 40. For example, deckNext 13 gives 28.
    const int left = std::clamp(41 - deckNext, 0, 40);
    // Index 0 repeats hearts only to fill the array; the table is read only when SuitIndexOf gives
    // a positive index.
    static const WordId kSuits[5] = {WordId::SuitHearts, WordId::SuitHearts, WordId::SuitDiamonds,
                                     WordId::SuitClubs, WordId::SuitSpades};
    const int suit = SuitIndexOf(trumpSuit);
    // While cards remain, the trump card is spoken. Once the deck is empty, only its suit is
    // spoken, or nothing for an unknown suit.
    const QString trump = left > 0 ? SpokenCard(trumpCard) : suit > 0 ? W(kSuits[suit]) : QString();
    name = W(WordId::TrumpIs).arg(trump) + ". " + W(WordId::DeckLeft).arg(left);
  }
  ImageKoloda->setAccessibleName(name);
}

void TTableScreen::DrawScorePanel(int seat, const ScorePanel& panel) {
  if (seat < 1 || seat > 2) return;
  PanelState& st = panels[seat];
  // Only the fields the caller sets overwrite the stored state. The trick gain is always replaced,
  // so an absent one clears it.
  if (panel.marked) st.marked = *panel.marked;
  if (panel.seriesScore) st.seriesScore = panel.seriesScore;
  if (panel.dealPoints) st.dealPoints = panel.dealPoints;
  st.trickGain = panel.trickGain;
  TImageArea* a = ImageTab[seat];
  ScorePanel shown = panel;
  // A picture of the wrong size, as on the first draw or after a layout change, is rebuilt from
  // the background and drawn in full.
  if (a->picture.size() != QSize(layout.scorePanel[seat].width, layout.scorePanel[seat].height)) {
    a->picture = AreaWithBackground(look, layout.scorePanel[seat]);
    shown.full = true;
  }
  const ScorePanelLabels labels{W(WordId::PanelPoints), W(WordId::PanelSeries),
                                W(WordId::PanelTrick)};
  DrawScorePanelArea(look, a->picture, layout.scorePanel[seat], shown, labels);
  a->Refresh();
  NameScorePanel(seat);
  // A take is announced only when the panel is marked and a trick gain is given.
  if (panel.marked.value_or(false) && panel.trickGain)
    Announce(ImageTab[seat],
             W(WordId::TakesTrick).arg(DisplayText(game_.SeatName[seat])).arg(*panel.trickGain));
}

void TTableScreen::DrawNamePlate(int seat, std::string_view name, char colour) {
  if (seat < 1 || seat > 2) return;
  // The name and the colour are kept so that RedrawAll and ShowTurn can repaint the plate.
  plateName[seat] = DisplayText(name);
  plateColour[seat] = colour;
  TImageArea* a = ImageSay[seat];
  a->picture = AreaWithBackground(look, layout.namePlate[seat]);
  DrawNamePlateArea(look, a->picture, layout.namePlate[seat], plateName[seat], colour);
  a->Refresh();
  a->setAccessibleName(plateName[seat]);
}

void TTableScreen::DrawTurnTimer(int seat, int seconds) {
  // Without move clocks, timer updates are ignored.
  if (!TimeLimits || seat < 1 || seat > 2) return;
  TImageArea* a = ImTimer[seat];
  a->picture = AreaWithBackground(look, layout.turnTimer[seat]);
  DrawTurnTimerArea(look, a->picture, layout.turnTimer[seat], seconds);
  a->Refresh();
}

void TTableScreen::DrawDealCounter() {
  ImageKon->picture = AreaWithBackground(look, layout.dealCounter);
  // The counter shows deals played since the series began. For example, KonNo 5 with KonAtStart 3
  // shows 2.
  DrawDealCounterArea(look, ImageKon->picture, layout.dealCounter, W(WordId::Game),
                      game_.gs.KonNo - game_.gs.KonAtStart);
  ImageKon->Refresh();
  ImageKon->setAccessibleName(W(WordId::Game) + ": " +
                              QString::number(game_.gs.KonNo - game_.gs.KonAtStart));
}

void TTableScreen::AddMessageLine(int source, std::string_view text) {
  memo.Add(look, source, DisplayText(text));
  // The spoken copy drops the first character and keeps the text whole, while the panel's own line
  // may be fitted to its width.
  SpeakMemoLine(DisplayText(text).mid(1));
  RedrawMemo();
}

void TTableScreen::SpeakMemoLine(const QString& line) {
  // The panel's four places, kept uncut for a screen reader.
  int k = 1;
  while (k <= 4 && !spokenMemo_[k].isEmpty()) ++k;
  // When all four places are full, the lines move up one place: the oldest is dropped and the new
  // line takes place 4.
  if (k > 4) {
    for (int j = 1; j < 4; ++j) spokenMemo_[j] = spokenMemo_[j + 1];
    k = 4;
  }
  spokenMemo_[k] = line.trimmed();
  NameMemo();
}

void TTableScreen::RedrawMemo() {
  ImageMemo->picture = AreaWithBackground(look, layout.memo);
  memo.Draw(look, ImageMemo->picture, layout.memo);
  ImageMemo->Refresh();
  NameMemo();
}

void TTableScreen::ShowDealResult(int winner, int points1, int points2) {
  // Two lines, the points before the name: a long name is what the panel cuts.
  const int source = winner == 2 ? 3 : winner == 1 ? 1 : 4;
  // When seat 1 wins, points1 comes first; otherwise points2 does. Seat 2 winning 91 to 30 gives
  // "91:30".
  const int first = winner == 1 ? points1 : points2, second = winner == 1 ? points2 : points1;
  const QString score = QString("%1:%2").arg(first).arg(second);
  // A drawn deal names nobody.
  const QString who = winner == 0 ? QString() : " " + DisplayText(game_.SeatName[winner]);
  memo.Add(look, source, " " + W(winner == 0 ? WordId::DealDrawn : WordId::DealWinner));
  memo.Add(look, source, " " + score + who);
  // The two panel lines are spoken as one line.
  SpeakMemoLine(W(winner == 0 ? WordId::DealDrawn : WordId::DealWinner) + " " + score + who);
  RedrawMemo();
  // The whole message area is announced, not only the new result.
  Announce(ImageMemo, ImageMemo->accessibleName());
}

void TTableScreen::HintUpperButton() {
  // The hint appears only while the upper button can be pressed.
  if (!Button7->isVisible() || !Button7->isEnabled()) return;
  // Ampersand mnemonic markers are removed from the caption.
  const QString text = W(WordId::PressTheButton).arg(Button7->text().remove('&'));
  // The panel is narrow: the hint is broken where it fits, at a blank if it has one.
  const QFontMetrics m(MessageFont(look));
  QStringList lines{QString()};
  for (const QString& word :
       text.contains(' ') ? text.split(' ') : text.split(QString(), Qt::SkipEmptyParts)) {
    const QString joined =
        lines.back().isEmpty() ? word : lines.back() + (text.contains(' ') ? " " : "") + word;
    // A new line starts when adding the word would pass 85 scaled units. A single word that is too
    // wide still stays on its own line.
    if (!lines.back().isEmpty() && m.horizontalAdvance(joined) > look.len(85)) {
      lines << word;
    } else {
      lines.back() = joined;
    }
  }
  int last = 4;
  while (last > 1 && memo.line[last].isNull()) --last;
  // When the panel already ends with the last hint line, the hint is not added again.
  if (memo.line[last] == FitMessage(look, " " + lines.back())) return;  // said already
  for (const QString& l : lines) memo.Add(look, 2, " " + l);
  RedrawMemo();
}

void TTableScreen::ShowTurn() {
  const GameState& gs = game_.gs;
  // Only in phase 2 of an active, unfinished deal, with seat 1 or 2 to move, does a plate turn
  // green.
  const bool moving =
      gs.DealActive && !gs.DealOver && gs.DealPhase == 2 && (gs.Turn == 1 || gs.Turn == 2);
  for (int s = 1; s <= 2; ++s) {
    const char want = moving && gs.Turn == s ? 'g' : 'y';
    // Plates in any colour other than yellow or green keep it, and a plate already in the wanted
    // colour is not repainted.
    if ((plateColour[s] != 'y' && plateColour[s] != 'g') || plateColour[s] == want) continue;
    plateColour[s] = want;
    TImageArea* a = ImageSay[s];
    a->picture = AreaWithBackground(look, layout.namePlate[s]);
    DrawNamePlateArea(look, a->picture, layout.namePlate[s], plateName[s], want);
    a->Refresh();
  }
}

void TTableScreen::ChooseBackOfDay() {
  art_.ChooseBackOfDay();
}

void TTableScreen::LayoutTableScreen() {
  // Showing the table also places the chat line for games with a person opposite.
  ShowTable(true);
  // The design may have been chosen on the menu since the buttons were coloured.
  ApplyButtonLook();
  NameMemo();
  // The callback runs once the areas are shown and named, before the message panel is repainted.
  if (OnTableLaidOut) OnTableLaidOut();
  ImageMemo->picture = AreaWithBackground(look, layout.memo);
  memo.Draw(look, ImageMemo->picture, layout.memo);
  ImageMemo->Refresh();
}

void TTableScreen::LayoutMenuScreen() {
  ShowTable(false);
  if (OnLayoutMenu) OnLayoutMenu();
}

void TTableScreen::MoveCard(CardCode card, const zarnet::Place& from, const zarnet::Place& to) {
  // Both ends are anchored in window pixels from the current scale and layout.
  const Point a = FlightAnchor(look.f, layout, from, art_.CardWidth, art_.CardHeight);
  const Point b = FlightAnchor(look.f, layout, to, art_.CardWidth, art_.CardHeight);
  FlyCard(a.x, a.y, b.x, b.y, card, true);
}

void TTableScreen::FlyCard(int x0, int y0, int x1, int y1, CardCode card, bool erase) {
  // The callback hears of the flight before its first frame.
  if (OnFlightBegins) OnFlightBegins({x0, y0}, {x1, y1});
  LastFlightSteps =
      flight.FlyCard(x0, y0, x1, y1, card, erase, std::clamp(settings_.FlySpeed, 1, 6));
  // Hiding the layer uncovers the live areas beneath once the flight is done.
  FlightLayer->hide();
}

void TTableScreen::PlayEffect(std::string_view name, bool wait, bool enabled) {
  if (OnPlayEffect) OnPlayEffect(name, wait, enabled);
}

bool TTableScreen::SayCard(CardCode card, bool wait) {
  return OnSayCard && OnSayCard(card, wait);
}

void TTableScreen::Pause(int ms) {
  if (PauseScale <= 0) return;
  // For example, 200 ms at scale 0.5 sleeps 100 ms. A zero or negative scale skips the pause.
  QThread::msleep(static_cast<unsigned long>(ms * PauseScale));
}

void TTableScreen::SetButtonText(GameButton button, ButtonText text) {
  QString s;
  switch (text) {
    case ButtonText::ToBegin:
      s = W(WordId::ToBegin);
      break;
    case ButtonText::Ok:
      s = W(WordId::Ok);
      break;
    case ButtonText::NextGame:
      s = W(WordId::NextGame);
      break;
    case ButtonText::ExitToMenu:
      s = W(WordId::ExitToMenu);
      break;
    case ButtonText::ReplaceDeuce:
      s = W(WordId::ReplaceDeuce);
      break;
  }
  (button == GameButton::Upper ? upperText : lowerText) = text;
  TKuvCardsButton* b = button == GameButton::Upper ? Button7 : Button8;
  b->setText(s);
  // repaint() paints the button at once rather than queueing an update.
  b->repaint();
}

void TTableScreen::EnableButton(GameButton button, bool enabled) {
  TKuvCardsButton* b = button == GameButton::Upper ? Button7 : Button8;
  b->setEnabled(enabled);
  b->repaint();
}

void TTableScreen::SetButtonsVisible(bool visible) {
  Button7->setVisible(visible);
  Button8->setVisible(visible);
}

void TTableScreen::EnableSeriesMenu(bool enabled) {
  if (OnSeriesMenu) OnSeriesMenu(enabled);
}

void TTableScreen::ShowHandNotice(int seat, std::string_view text) {
  if (seat < 1 || seat > 2) return;
  TImageArea* a = ImageCards[seat];
  // The notice replaces the hand picture: the background with the text centred in yellow. The
  // hand's accessible name is not changed.
  a->picture = AreaWithBackground(look, layout.hand[seat]);
  QPainter p(&a->picture);
  p.setFont(RoleFont(look, FontRoleId::Serif, 18, true));
  p.setPen(Qt::yellow);
  p.drawText(a->picture.rect(), Qt::AlignCenter, DisplayText(text));
  // The painter is ended before Refresh, so the picture is complete when the area shows it.
  p.end();
  a->Refresh();
}

std::string TTableScreen::Text(EngineText text) {
  switch (text) {
    case EngineText::BlackHand:
      return WordUtf8(WordId::BlackHand);
    case EngineText::ExpectationOfServer:
      return WordUtf8(WordId::ExpectationOfTheServer);
  }
  // A text with no case here gives an empty string.
  return {};
}

void TTableScreen::Beep() {
  QApplication::beep();
}

}  // namespace zarnet
