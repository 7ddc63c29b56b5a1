// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_screen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMovie>
#include <QPainter>
#include <QTime>

#include "app/program.h"
#include "base/atomic_file.h"
#include "base/codec.h"
#include "i18n/words.h"
#include "table/table_screen.h"
#include "web/form_account.h"

namespace zarnet {

namespace {

// The menu's card fans are frames of 160 x 200 pixels: on a screen of more
// pixels per point they are scaled smoothly, not pixel by pixel.
class SmoothMovieLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  // Without a movie the label paints as a plain QLabel; with one, the movie's current frame is
  // stretched over the whole contents rectangle with smooth filtering, so a 160 x 200 frame in a
  // larger rectangle is blurred rather than blocky.
  void paintEvent(QPaintEvent* e) override {
    if (!movie()) return QLabel::paintEvent(e);
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(contentsRect(), movie()->currentPixmap());
  }
};

QString W(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

// A list line as a screen reader says it: "Anna, Games 34, Score 1250";
// an empty line is "Free".
QString SpokenLine(const QString& shown, int mode) {
  // Skipping empty parts lets the columns be padded with any run of spaces: the last field is the
  // value, the one before it the games, and everything left is the name, which may itself hold
  // spaces. For example, "Anna Lee   34  1250" gives name "Anna Lee", games "34", value "1250";
  // with fewer than three fields the line is read as free.
  QStringList parts = shown.split(' ', Qt::SkipEmptyParts);
  if (parts.size() < 3) return W(WordId::Free);
  const QString value = parts.takeLast();
  const QString games = parts.takeLast();
  const QString name = parts.join(' ');
  // A name made only of '#' is a placeholder line, spoken as free; a games or value field made
  // only of '#' is spoken as 0.
  if (name.count('#') == name.size()) return W(WordId::Free);
  auto field = [](const QString& v) { return v.count('#') == v.size() ? QString("0") : v; };
  return QString("%1, %2 %3, %4 %5")
      .arg(name, W(WordId::Games), field(games), W(mode == 2 ? WordId::Rating : WordId::Score),
           field(value));
}

}  // namespace

TMenuScreen::TMenuScreen(QWidget* stage, Program& program, CardArt& art, const TableLook& look,
                         TCalendar& calendar)
    : QObject(stage),
      stage_(stage),
      program_(program),
      art_(art),
      look_(look),
      calendar_(calendar) {
  // Every menu picture starts hidden on the stage; Layout places and shows it.
  auto area = [this] {
    auto* a = new TImageArea(stage_);
    a->hide();
    return a;
  };
  // Each button starts hidden, takes Tab focus and sends its key presses through this object's
  // eventFilter. The click is connected with this menu as context, so the connection ends when the
  // menu is destroyed. Every callback below checks that its handler is set before calling it.
  auto button = [this](const QString& name, std::function<void()> click) {
    auto* b = new TKuvCardsButton(stage_);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::StrongFocus);
    b->installEventFilter(this);
    b->hide();
    QObject::connect(b, &QAbstractButton::clicked, this, std::move(click));
    return b;
  };
  ImTitle = area();
  ImCaption = area();
  ImElite = area();
  ImClock1 = area();
  ImClock2 = area();
  for (int k = 1; k <= 3; ++k) Panel[k] = area();
  // The list heading is a button only for its look: it has an empty click, lets mouse events
  // through and never takes focus, and it is left out of KeyOrder.
  Panel4 = button("Panel4", [] {});
  Panel4->setAttribute(Qt::WA_TransparentForMouseEvents);
  Panel4->setFocusPolicy(Qt::NoFocus);  // the list's heading, not a control
  // The list lines are indexed 1 to 6, and each click hands its own slot number to OnLineClick.
  for (int k = 1; k <= 6; ++k)
    ListButton[k] = button(QString("Button%1").arg(k), [this, k] {
      if (OnLineClick) OnLineClick(k);
    });
  Button9 = button("Button9", [this] {
    if (OnTopTen) OnTopTen();
  });
  Button10 = button("Button10", [this] {
    if (OnOptions) OnOptions();
  });
  BHistory = button("BHistory", [this] {
    if (OnHistory) OnHistory();
  });
  BMode = button("BMode", [this] {
    // The mode flips 1 to 2 and any other value to 1, then the list is rebuilt so that its
    // heading, its last column and the spoken names follow the new mode.
    program_.game.Play("WOpenFo", false);
    program_.settings.PlayerListMode = program_.settings.PlayerListMode == 1 ? 2 : 1;
    ShowPlayerList();
  });
  Button11 = button("Button11", [this] {
    if (OnExit) OnExit();
  });
  // The top-ten button's hint.
  Button9->setToolTip("50");
  RxGIFAn1 = new SmoothMovieLabel(stage_);
  RxGIFAn2 = new SmoothMovieLabel(stage_);
  RxGIFAn1->hide();
  RxGIFAn2->hide();
  for (int k = 0; k < 4; ++k) {
    MenuIcon[k] = area();
    // An icon answers a click only while the menu is shown and Idle() holds, and only when its
    // handler is set.
    MenuIcon[k]->Click = [this, k] {
      if (Idle() && shown_ && OnIcon[k]) OnIcon[k]();
    };
    MenuIcon[k]->AccessibleRole = QAccessible::Button;
    MenuIcon[k]->setFocusPolicy(Qt::StrongFocus);
    MenuIcon[k]->installEventFilter(this);
  }
  for (int k = 1; k <= 3; ++k) Panel[k]->AccessibleRole = QAccessible::StaticText;
  for (TImageArea* a : {ImClock1, ImClock2}) a->AccessibleRole = QAccessible::StaticText;
  // The keys walk the controls in the order a player reads them.
  const std::vector<QWidget*> order = KeyOrder();
  // Each control is chained to the next one in KeyOrder. The chat indicator does not exist yet at
  // this point, so it is not part of the chain set here.
  for (size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
}

// The order is the six list lines, then the five side buttons left and right, then the four corner
// icons: fifteen controls, or sixteen once the chat indicator has been created.
std::vector<QWidget*> TMenuScreen::KeyOrder() const {
  std::vector<QWidget*> order;
  for (int k = 1; k <= 6; ++k) order.push_back(ListButton[k]);
  for (QWidget* w : std::initializer_list<QWidget*>{Button9, BHistory, Button10, BMode, Button11})
    order.push_back(w);
  for (TImageArea* icon : MenuIcon) order.push_back(icon);
  if (RxGIFAnChat) order.push_back(RxGIFAnChat);
  return order;
}

void TMenuScreen::TakeFocus() {
  const std::vector<QWidget*> order = KeyOrder();
  QWidget* focus = QApplication::focusWidget();
  // Focus is left where it is only when it is on a visible menu control; otherwise it goes to the
  // first list line.
  if (std::find(order.begin(), order.end(), focus) != order.end() && focus->isVisible()) return;
  ListButton[1]->setFocus(Qt::OtherFocusReason);
}

bool TMenuScreen::eventFilter(QObject* watched, QEvent* e) {
  // Only key presses while the menu is shown are handled here. Any modifier other than the
  // keypad's makes the key pass on untouched.
  if (e->type() != QEvent::KeyPress || !shown_) return QObject::eventFilter(watched, e);
  auto* key = static_cast<QKeyEvent*>(e);
  if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
  int step = 0;
  switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
      step = -1;
      break;
    case Qt::Key_Down:
    case Qt::Key_Right:
      step = 1;
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Enter presses a menu button as Space does.
      if (auto* b = qobject_cast<QAbstractButton*>(watched)) {
        b->click();
        return true;
      }
      return false;
    default:
      return false;
  }
  const std::vector<QWidget*> order = KeyOrder();
  auto at = std::find(order.begin(), order.end(), static_cast<QWidget*>(watched));
  if (at == order.end()) return false;
  const int n = int(order.size());
  int i = int(at - order.begin());
  // The walk wraps around and skips hidden or disabled controls, giving up after n tries. With
  // sixteen controls, Up on the first list line gives (0 - 1 + 16) % 16 = 15, the chat indicator.
  // The arrow is consumed even when nothing else can take the focus.
  for (int tries = 0; tries < n; ++tries) {
    i = (i + step + n) % n;
    if (order[i]->isVisible() && order[i]->isEnabled()) {
      order[i]->setFocus(Qt::TabFocusReason);
      break;
    }
  }
  return true;
}

void TMenuScreen::NameControls() {
  const int mode = program_.settings.PlayerListMode;
  for (int k = 1; k <= 5; ++k)
    ListButton[k]->setAccessibleName(SpokenLine(ListButton[k]->text(), mode));
  for (int k = 1; k <= 3; ++k) {
    const QString line = topThree_[k].simplified();
    // A top line made only of '#' and spaces is spoken as "k. Free".
    Panel[k]->setAccessibleName(line.count('#') + line.count(' ') == line.size()
                                    ? QString::number(k) + ". " + W(WordId::Free)
                                    : QString::number(k) + ". " + line);
  }
  ImClock1->setAccessibleName(QTime::currentTime().toString("HH:mm"));
  // The dial speaks its tooltip, which DrawInfoDial sets, so this must run after it.
  ImClock2->setAccessibleName(ImClock2->toolTip().isEmpty() ? W(WordId::InformationAboutGame)
                                                            : ImClock2->toolTip());
  for (TImageArea* icon : MenuIcon) icon->setAccessibleName(icon->toolTip());
  if (RxGIFAnChat) RxGIFAnChat->setAccessibleName(RxGIFAnChat->toolTip());
}

void TMenuScreen::Place(QWidget* w, double x, double y, double width, int height) {
  // x, y and width are in small-window units and are scaled here, while height is already in
  // pixels. At ScaleX 1.5 an x of 180 is placed at 270.
  w->setGeometry(Whole(x * factors_.ScaleX), Whole(y * factors_.ScaleY),
                 Whole(width * factors_.ScaleX), height);
  w->show();
}

void TMenuScreen::ApplyLanguage() {
  Button9->setText(W(WordId::TopTen));
  Button10->setText(W(WordId::Options));
  BHistory->setText(W(WordId::History));
  BMode->setText(W(WordId::ListMode));
  Button11->setText(W(WordId::Exit));
  ListButton[6]->setText(W(WordId::NewPlayer));
}

void TMenuScreen::Layout(const ScaleFactors& f, WindowMode mode, const QCursor& hand) {
  // The stored factors and mode are read later by Place, DrawTopPanel and ShowChatIndicator.
  shown_ = true;
  factors_ = f;
  mode_ = mode;
  const Settings& settings = program_.settings;
  const bool small = mode == WindowMode::Small;
  // U is one list row: 30 units at the window's scale.
  const int U = Whole(30 * f.Scale);
  auto len = [&](double a) { return ScaleLen(f, a); };
  // Titles.
  Place(ImTitle, 230, 90 - len(5) / f.ScaleY, 300, 3 * U);
  const double dpr = stage_->devicePixelRatioF();
  // The picture is stretched to the size Place has just given the title, so this must follow it.
  ImTitle->picture =
      StretchedFine(ProgramPicture("GTitle"), ImTitle->width(), ImTitle->height(), dpr);
  const QString code = QString::fromStdString(LanguageCode());
  ImCaption->setGeometry(CellLeft(f, 180, 400), CellTop(f, 12, 70), len(400), len(70));
  ImCaption->picture =
      StretchedFine(RecolourCaption(ProgramPicture("Cap" + code), settings.CaptionColour), len(400),
                    len(70), dpr);
  ImCaption->show();
  ImElite->setGeometry(CellLeft(f, 205, 350), CellTop(f, 183, 40), len(350), len(40));
  ImElite->picture = StretchedFine(ProgramPicture((settings.NetGame ? "Net__" : "Elite") + code),
                                   len(350), len(40), dpr);
  ImElite->show();
  // The player list.
  // The three best players stand inside the title's frame, one third each.
  {
    // The inset is never below 3 pixels. With a title 90 high and an inset of 6, each of the three
    // rows is (90 - 12) / 3 = 26 high.
    const int inset = std::max(3, len(6));
    const int row = (ImTitle->height() - 2 * inset) / 3;
    for (int k = 1; k <= 3; ++k) {
      Panel[k]->setGeometry(ImTitle->x() + inset, ImTitle->y() + inset + (k - 1) * row,
                            ImTitle->width() - 2 * inset, row);
      Panel[k]->show();
    }
  }
  // The heading sits one row plus len(10) above the first line at 265, and the offsets are divided
  // by ScaleY for the same reason as the title's.
  Place(Panel4, 180, 265 - (U + len(10)) / f.ScaleY, 400, U);
  for (int k = 1; k <= 5; ++k) Place(ListButton[k], 180, 265 + (k - 1) * U / f.ScaleY, 400, U);
  // The sixth line is half as wide and centred under the five: 280 + 100 = 180 + 200. It stands
  // len(10) below them.
  Place(ListButton[6], 280, 265 + (5 * U + len(10)) / f.ScaleY, 200, U);
  // The side buttons are 120 wide rather than 100: "Top Ten" runs long in
  // Russian even at the smallest font step.
  Place(Button9, 30, 225, 120, U);
  Place(Button10, 610, 225, 120, U);
  Place(BHistory, 30, 255, 120, U);
  Place(BMode, 610, 255, 120, U);
  Place(Button11, 330, 465, 100, U);
  // The title picture stands under the three best players.
  ImTitle->lower();
  // Fonts and colours.
  QFont listFont = small ? RoleFontPixels(look_, FontRoleId::Fixed, 11)
                         : RoleFontPixels(look_, FontRoleId::Conew, Whole(16 * f.Scale), true);
  // The monospace hint keeps the list's padded columns aligned.
  listFont.setStyleHint(QFont::Monospace);
  QFont decor(QString::fromStdString(settings.Fonts[0].name));
  // The decoration font follows the first settings font and its percentage, and is never under 8
  // pixels.
  decor.setPixelSize(std::max(8, Whole(FontHeight(16, settings.Fonts[0].percentage) * f.Scale)));
  for (int k = 1; k <= 6; ++k) {
    TKuvCardsButton* b = ListButton[k];
    // The sixth line is a button rather than a list row, so it takes the decoration font.
    b->setFont(k == 6 ? decor : listFont);
    b->SetColorSB(settings.MenuDesign ? TColorSB::DCards : TColorSB::DNavy);
    b->SetFontColor(settings.MenuDesign ? LibraryCaptionColour() : FromBgr(0xFFFF00));
    b->SetColorMouse(FromBgr(0x00FFFF));
  }
  for (TKuvCardsButton* b : {Button9, Button10, Button11, BMode, BHistory}) {
    b->setFont(decor);
    b->SetColorSB(settings.MenuDesign ? TColorSB::DCards : TColorSB::DRed);
    b->SetFontColor(settings.MenuDesign ? LibraryCaptionColour() : QColor(Qt::white));
    b->SetColorMouse(FromBgr(0x00FFFF));
  }
  Panel4->setFont(listFont);
  Panel4->SetColorSB(settings.MenuDesign ? TColorSB::DCards : TColorSB::DBlue);
  Panel4->SetFontColor(settings.MenuDesign ? LibraryCaptionColour() : QColor(Qt::white));
  ShowPlayerList();
  // The two animations.
  if (!Gif1) {
    Gif1 = new QMovie(":/GIF/GifMenu1", QByteArray(), this);
    Gif2 = new QMovie(":/GIF/GifMenu2", QByteArray(), this);
    RxGIFAn1->setMovie(Gif1);
    RxGIFAn2->setMovie(Gif2);
  }
  // The animations keep their size; in larger windows they stay centred where
  // they stand in the small one, clear of the side buttons and the list.
  RxGIFAn1->setGeometry(Whole(87 * f.ScaleX) - 80, Whole(390 * f.ScaleY) - 100, 160, 200);
  RxGIFAn2->setGeometry(Whole(672 * f.ScaleX) - 80, Whole(390 * f.ScaleY) - 100, 160, 200);
  RxGIFAn1->show();
  RxGIFAn2->show();
  for (QMovie* m : {Gif1, Gif2}) {
    if (AnimationsRun(settings)) {
      m->start();
    } else {
      // With animations off, each movie rests on its first frame.
      m->jumpToFrame(0);
      m->stop();
    }
  }
  // The clock in the large windows.
  const bool clocks =
      mode == WindowMode::Medium2 || mode == WindowMode::Large ||
      (mode == WindowMode::FullScreen && f.WindowWidth > 1290 && f.WindowHeight > 850);
  ImClock1->setVisible(clocks);
  ImClock2->setVisible(clocks);
  if (clocks) {
    // Below the left side picture (100 x 200, unscaled).
    const int sideLeft = Whole(60 - calendar_.SideShift() + (f.ScaleX - 1) * 50);
    ImClock1->setGeometry(sideLeft - 7, Whole(30 + (f.ScaleY - 1) * 100) + 210, 115, 64);
    DrawClock();
    // The dial mirrors the clock on the right.
    ImClock2->setGeometry(stage_->width() - ImClock1->x() - 115, ImClock1->y(), 115, 64);
    DrawInfoDial();
  }
  for (QWidget* w : std::initializer_list<QWidget*>{ImTitle, ImCaption, ImElite}) w->update();
  // The four pictures in the upper corners, two each side, unscaled.
  static const char* const kIcons[4] = {"Account48", "Stats", "GTourOn", "Earth48"};
  const WordId hints[4] = {WordId::MyAccount, WordId::Statistics, WordId::OnlineTournament,
                           WordId::WorldTopTen};
  const double iconX[4] = {16, 74, 638, 696};
  for (int k = 0; k < 4; ++k) {
    TImageArea* icon = MenuIcon[k];
    // Only the icons' positions are scaled; the pictures stay 48 x 48.
    icon->setGeometry(Whole(iconX[k] * f.ScaleX), Whole(14 * f.ScaleY), 48, 48);
    icon->picture = ProgramPicture(kIcons[k]);
    icon->setToolTip(W(hints[k]));
    icon->setCursor(hand);
    icon->show();
    icon->update();
  }
  // The calendar takes the factors before it draws itself.
  calendar_.Factors = f;
  calendar_.ShowCalendar();
  if (CheckChatNews) chatUnread_ = CheckChatNews();
  ShowChatIndicator();
  // This comes last because the spoken names read the tooltips and pictures set above.
  NameControls();
}

void TMenuScreen::Hide() {
  // shown_ is cleared first so that ShowChatIndicator below hides the indicator and eventFilter
  // stops handling keys.
  shown_ = false;
  for (QWidget* w : std::initializer_list<QWidget*>{
           ImTitle, ImCaption, ImElite, Panel[1], Panel[2], Panel[3], Panel4, Button9, Button10,
           Button11, BHistory, BMode, RxGIFAn1, RxGIFAn2, ImClock1, ImClock2})
    w->hide();
  for (TImageArea* icon : MenuIcon) icon->hide();
  for (int k = 1; k <= 6; ++k) ListButton[k]->hide();
  if (Gif1) Gif1->stop(), Gif2->stop();
  ShowChatIndicator();
  calendar_.HideCalendar();
}

void TMenuScreen::SetChatUnread(bool unread) {
  chatUnread_ = unread;
  ShowChatIndicator();
}

void TMenuScreen::AnimationChanged() {
  for (QMovie* m : {Gif1, Gif2}) {
    if (!m) continue;
    // Pausing keeps the current frame in view; start resumes a paused movie.
    if (AnimationsRun(program_.settings) && shown_) {
      m->start();
    } else {
      m->setPaused(true);
    }
  }
  ShowChatIndicator();
}

void TMenuScreen::ShowChatIndicator() {
  // The indicator is built on first use. The siren's frames become its icon, and from then on it
  // is part of KeyOrder.
  if (!RxGIFAnChat) {
    RxGIFAnChat = new QPushButton(stage_);
    RxGIFAnChat->setObjectName("RxGIFAnChat");
    RxGIFAnChat->setFlat(true);
    RxGIFAnChat->setFocusPolicy(Qt::StrongFocus);
    RxGIFAnChat->installEventFilter(this);
    RxGIFAnChat->setIconSize(QSize(40, 40));
    QObject::connect(RxGIFAnChat, &QPushButton::clicked, this, [this] {
      if (OnChat) OnChat();
    });
    GifSiren = new QMovie(":/GIF/GSirenaR", QByteArray(), this);
    QObject::connect(GifSiren, &QMovie::frameChanged, this,
                     [this] { RxGIFAnChat->setIcon(GifSiren->currentPixmap()); });
    GifSiren->jumpToFrame(0);
  }
  RxGIFAnChat->setToolTip(W(WordId::KuvChat));
  // The indicator shows only with unread messages while the menu is up. It sits 54 pixels in from
  // the right and one icon row below the corner pictures.
  const bool shown = chatUnread_ && shown_;
  // Top right, below the corner pictures and clear of the calendar.
  RxGIFAnChat->setGeometry(stage_->width() - 54, Whole(14 * factors_.ScaleY) + 54, 48, 48);
  RxGIFAnChat->setVisible(shown);
  if (shown && AnimationsRun(program_.settings)) {
    GifSiren->start();
  } else {
    // A stopped siren returns to its first frame, so the icon stays still.
    GifSiren->stop();
    GifSiren->jumpToFrame(0);
  }
}

void TMenuScreen::DrawTopPanel(int k) {
  TImageArea* a = Panel[k];
  // Names and scores are drawn in the screen's real pixels.
  const double dpr = stage_->devicePixelRatioF();
  // The picture holds the panel's size in device pixels; its ratio lets the painting below use
  // logical coordinates.
  a->picture = QImage(a->size() * dpr, QImage::Format_ARGB32_Premultiplied);
  a->picture.setDevicePixelRatio(dpr);
  a->picture.fill(Qt::transparent);
  QPainter p(&a->picture);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // The panel covers part of the title, so it draws its own copy of the background and title,
  // shifted by its position so they line up with what lies under it. ImTitle->picture must already
  // be set, which Layout does before calling ShowPlayerList.
  if (!art_.Background.isNull()) p.drawImage(-a->x(), -a->y(), art_.Background);
  const QImage title = ImTitle->picture;
  if (!title.isNull()) p.drawImage(ImTitle->x() - a->x(), ImTitle->y() - a->y(), title);
  QImage medal = ProgramPicture(QString("GMEDAL0%1").arg(k)).convertToFormat(QImage::Format_ARGB32);
  // The medal bitmaps stand on a flat ground: its corner colour is keyed out.
  if (!medal.isNull())
    medal.setAlphaChannel(
        medal.createMaskFromColor(medal.pixel(0, 0) | 0xff000000u, Qt::MaskOutColor));
  const int h = a->height();
  // The medal is a square h - 4 wide at the panel's left, and the name starts just after it.
  if (!medal.isNull()) p.drawImage(QRect(4, 2, h - 4, h - 4), medal);
  QFont f = RoleFontPixels(look_, FontRoleId::Serif, std::max(10, Whole(h * 0.6)), true);
  p.setFont(f);
  p.setPen(FromBgr(0x800000));
  // The score is the line's last field: right-aligned in a column of its own,
  // so that the three scores line up whatever the names' widths.
  const QString line = topThree_[k];
  // The line is split at its last space: "Anna 1250" gives name "Anna" and score "1250", while a
  // line with no space is all name with an empty score.
  const int cut = line.trimmed().lastIndexOf(' ');
  const QString name = cut < 0 ? line.trimmed() : line.trimmed().left(cut).trimmed();
  const QString score = cut < 0 ? QString() : line.trimmed().mid(cut + 1);
  const QFontMetrics fm(f);
  // The score column is as wide as six zeros in the panel's font.
  const int scoreWidth = fm.horizontalAdvance("000000");
  // Clear of the suit marks down the frame's right edge.
  const int right = a->width() - ScaleLen(factors_, 18);
  p.drawText(QRect(right - scoreWidth, 0, scoreWidth, h), Qt::AlignVCenter | Qt::AlignRight, score);
  const QRect nameRoom(h + 2, 0, right - scoreWidth - h - 8, h);
  p.drawText(nameRoom, Qt::AlignVCenter | Qt::AlignLeft,
             fm.elidedText(name, Qt::ElideRight, nameRoom.width()));
  p.end();
  a->update();
}

void TMenuScreen::ShowPlayerList() {
  Settings& settings = program_.settings;
  AccountSession& account = program_.account;
  const bool net = settings.NetGame;
  const std::string path = program_.ProgramFolder + (net ? kNetListName : kClubListName);
  ListLines lines{};
  // A missing or unparsable list file leaves the lines value-initialised.
  if (auto text = ReadWholeFile(path)) {
    if (auto parsed = ParsePlayerList(*text)) lines = *parsed;
  }
  MenuListLabels labels{Utf8ToCp1251(WordUtf8(WordId::TheMembersOfClubGamesScore)),
                        Utf8ToCp1251(WordUtf8(WordId::TheMembersOfClubGamesRating))};
  // The list's texts are fitted in the small window's fixed font, whatever the size.
  const QFontMetrics m(RoleFontPixels(look_, FontRoleId::Fixed, 11));
  // The list bytes are in code page 1251, so they are converted to UTF-8 only to be measured.
  MeasureText measure = [&](std::string_view s) {
    return m.horizontalAdvance(QString::fromStdString(Cp1251ToUtf8(s)));
  };
  texts_ = zarnet::ShowPlayerList(lines, settings.PlayerListMode, labels, measure);
  // The heading is a word, not a list byte: shown from the Unicode text so
  // that no language loses letters to the list's code page.
  Panel4->setText(W(settings.PlayerListMode == 2 ? WordId::TheMembersOfClubGamesRating
                                                 : WordId::TheMembersOfClubGamesScore));
  for (int k = 1; k <= 5; ++k) ListButton[k]->setText(DisplayText(texts_.players[k]));
  // While logged in, the fifth line stands for the account.
  ListButton[5]->SetColorSB(settings.MenuDesign ? TColorSB::DCards : TColorSB::DNavy);
  if (account.LoggedIn() && !net) {
    TKuvGame g = account.Game;
    // The results are read into a copy, so a failed read leaves account.Game and the fifth line as
    // the list gave them.
    if (program_.web.ReadGameResults(account.User.Nick, account.User.Pw, &g)) {
      account.Game = g;
      texts_.players[5] = AccountMenuLine(account.User.Nick, g, settings.PlayerListMode);
      ListButton[5]->setText(DisplayText(texts_.players[5]));
      if (!settings.MenuDesign) ListButton[5]->SetColorSB(TColorSB::DRed);
    }
  }
  for (int k = 1; k <= 3; ++k) {
    // The top three are drawn from the new texts, then every control's spoken name is refreshed.
    topThree_[k] = DisplayText(texts_.topThree[k]);
    DrawTopPanel(k);
  }
  NameControls();
}

void TMenuScreen::Tick() {
  // ticks_ counts only while the clock is visible, and the clock is redrawn on every 25th such
  // tick. The dial is redrawn only when the minute changes.
  if (ImClock1->isVisible() && ++ticks_ % 25 == 0) DrawClock();
  if (ImClock2->isVisible() && QTime::currentTime().minute() != dialMinute_) {
    dialMinute_ = QTime::currentTime().minute();
    DrawInfoDial();
  }
}

void TMenuScreen::DrawClock() {
  // The background is reloaded each time, which erases the previous digits.
  ImClock1->picture = ProgramPicture("GClockBG");
  if (ImClock1->picture.isNull()) return;
  // Digits are drawn only at Scale 1.6 or more; below that the clock shows only its background.
  if (factors_.Scale >= 1.6) {
    QPainter p(&ImClock1->picture);
    const QTime t = QTime::currentTime();
    auto digit = [&](int d, int x) {
      const QImage img = ProgramPicture(QString("GBClock%1").arg(d));
      if (!img.isNull()) p.drawImage(x, 15, img);
    };
    // The hour's tens digit is left out under 10: 9:05 draws 9 at 34, 0 at 61 and 5 at 81.
    if (t.hour() >= 10) digit(t.hour() / 10, 14);
    digit(t.hour() % 10, 34);
    digit(t.minute() / 10, 61);
    digit(t.minute() % 10, 81);
    // The colon blinks with the seconds.
    if (t.second() % 2 == 0) {
      const QImage colon = ProgramPicture("GBClockP");
      if (!colon.isNull()) p.drawImage(54, 15, colon);
    }
  }
  ImClock1->update();
}

void TMenuScreen::DrawInfoDial() {
  // The minute chooses what the dial reads from the account. Its hint becomes the tooltip, which
  // NameControls speaks.
  const int mode = DialMode(QTime::currentTime().minute());
  const DialReading d = ReadDial(mode, program_.account, DialWords());
  ImClock2->picture =
      zarnet::DrawInfoDial(d, mode, [](const QString& name) { return ProgramPicture(name); });
  ImClock2->setToolTip(DisplayText(d.hint));
  ImClock2->update();
}

}  // namespace zarnet
