// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/form_tour.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>

#include "i18n/words.h"
#include "table/form_link.h"
#include "table/kuv_button.h"
#include "table/table_drawing.h"
#include "web/account.h"
#include "web/form_account.h"

namespace zarnet {

// Builds one seat button's caption and enabled state. A Nick of "X" marks a free seat. A taken
// seat shows "nick : score" and stays disabled. The one exception is seat 1 held by the player at
// this very table, which becomes an enabled log-off button. Seat 1 is offered while free. Seat 2
// is offered only once seat 1 is taken, and either offer is enabled only while the player holds no
// seat. Example: with seat 1 "X" and seat 2 "X", seat 1 reads take-the-place and seat 2 reads free
// (disabled).
SeatButtonLook SeatButtonFor(const TKuvTable& table, int t, int seat, int myTable, int mySeat) {
  const TKuvSeat& s = table.Seat[seat];
  const bool holding = myTable != 0;
  const QString take = WordText(WordId::TakeThePlaceOf);
  if (s.Nick != "X") {
    if (seat == 1 && myTable == t && mySeat == 1) return {WordText(WordId::LogOff), true};
    return {FromFile(s.Nick) + " : " + QString::number(s.Score), false};
  }
  if (seat == 1 || table.Seat[1].Nick != "X") return {take, !holding};
  return {WordText(WordId::Free), false};
}

// Three steps by length: 55 or more characters give 20, 40 to 54 give 24, and up to 39 give 28. A
// 60-character welcome is drawn at 20.
int WelcomeFontHeight(size_t length) {
  return length > 54 ? 20 : length > 39 ? 24 : 28;
}

// Only the sex byte is left to the caller: the seat and lobby paths pass 'X', while the
// connection-error path passes 'M'.
TKuvClient FreeSeatRecord(char sex) {
  TKuvClient c;
  c.Nick = c.Country = c.City = c.IP = "X";
  c.Score = c.Kon = c.Rating = 0;
  c.Sex = sex;
  return c;
}

namespace {

// The gradient the results cells are painted with.
QString CellSheet() {
  return "QLabel { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f0dc, stop:1 "
         "#c8bc8c);"
         " border: 1px solid #8a7a4a; padding: 2px 6px; color: #202020; }";
}

}  // namespace

// Builds the heading, the ten tables beside the results column, and the button row. The timers get
// their intervals here but are started only by Refresh.
TFTour::TFTour(TourService& service, OnlineTable& table, TKuvClient& myClient,
               const TourAccount& account, TourSeams seams, const FormStyle& style,
               QImage background, QWidget* parent)
    : TRecordDialog(parent),
      service_(service),
      online_(table),
      me_(myClient),
      seams_(std::move(seams)),
      account_(account),
      style_(style),
      background_(std::move(background)) {
  setObjectName("TFTour");
  setWindowTitle(WordText(WordId::WorldOnlineTournament));
  QVBoxLayout* frame = MakeFrame(style);
  frame->addLayout(BuildHeading());
  auto* body = new QHBoxLayout;
  body->addLayout(BuildTables());
  body->addLayout(BuildResults());
  frame->addLayout(body);
  frame->addLayout(BuildButtons());

  // Timer1 refreshes results and lobby every 10 s. Timer2 checks once a second for a socket error.
  // Timer48 repaints the picture background ten times a second.
  Timer1.setInterval(10000);
  Timer2.setInterval(1000);
  Timer48.setInterval(100);
  connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  connect(&Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
  connect(&Timer48, &QTimer::timeout, this, [this] {
    if (GraphicLook()) update();
  });
  // The table calls this when a match begins; the destructor clears it so no call reaches a
  // destroyed lobby.
  online_.onCloseLobby = [this] { CloseForMatch(); };
}

QLayout* TFTour::BuildHeading() {
  const FormStyle& style = style_;
  auto* top = new QHBoxLayout;
  // LabelWe holds the server's welcome text and Image3 the server state picture, a square of 48
  // design units.
  LabelWe = MakeLabel("LabelWe", QString(), style.Font(28), this);
  LabelWe->setWordWrap(true);
  Image3 = MakeLabel("Image3", QString(), style.Font(18, true), this);
  Image3->setFixedSize(style.Len(48), style.Len(48));
  Image3->setAlignment(Qt::AlignCenter);
  top->addWidget(LabelWe, 1);
  top->addWidget(Image3);
  return top;
}

QLayout* TFTour::BuildTables() {
  const FormStyle& style = style_;
  const QString rules = WordText(WordId::Rules) + "\n" + WordText(WordId::BlackHand) + ": " +
                        WordText(WordId::Yes) + "\n" + WordText(WordId::ChangeTheDeuce) + ": " +
                        WordText(WordId::Yes);
  // One grid row per table, 1-based, so index 0 of the arrays stays unused: column 0 names the
  // table, columns 1 and 2 are its two seats.
  auto* grid = new QGridLayout;
  for (int t = 1; t <= 10; ++t) {
    // Zero-padded to two digits, so table 3 gives object names "ButtonT03", "ButtonT03a" and
    // "ButtonT03b".
    const QString n = QString("%1").arg(t, 2, 10, QChar('0'));
    ButtonT[t] = MakeButton("ButtonT" + n, WordText(WordId::Table) + QString(" \u2116 %1").arg(t),
                            110, style, this);
    // A label in a button's dress: never pressed, so never greyed.
    ButtonT[t]->setEnabled(false);
    ButtonT[t]->SetGrayDis(false);
    ButtonTa[t] = MakeButton("ButtonT" + n + "a", QString(), 190, style, this);
    ButtonTb[t] = MakeButton("ButtonT" + n + "b", QString(), 190, style, this);
    for (int seat = 1; seat <= 2; ++seat) {
      TKuvCardsButton* b = SeatButton(t, seat);
      b->setToolTip(rules);
      // Each seat click carries its own table and seat number into ClickSeat.
      connect(b, &QAbstractButton::clicked, this, [this, t, seat] { ClickSeat(t, seat); });
    }
    grid->addWidget(ButtonT[t], t - 1, 0);
    grid->addWidget(ButtonTa[t], t - 1, 1);
    grid->addWidget(ButtonTb[t], t - 1, 2);
  }
  return grid;
}

QLayout* TFTour::BuildResults() {
  const FormStyle& style = style_;
  auto* side = new QVBoxLayout;
  LabelPl = MakeLabel("LabelPl", WordText(WordId::MyResults), style.Font(22, true), this);
  side->addWidget(LabelPl);
  auto* results = new QGridLayout;
  results->setSpacing(0);
  // Six rows of label and value cells. Row r here matches row r of the table ShowMyResults fills.
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 2; ++c) {
      SG[r][c] = MakeLabel(QString("SG%1%2").arg(r).arg(c), QString(), style.Font(16), this);
      SG[r][c]->setStyleSheet(CellSheet());
      SG[r][c]->setMinimumWidth(style.Len(c == 1 ? 120 : 140));
      results->addWidget(SG[r][c], r - 1, c - 1);
    }
  Image1 = MakeLabel("Image1", QString(), style.Font(16), this);
  // Six rows of 43 design units, the same step ShowMyResults uses to draw the rows onto this
  // picture.
  Image1->setFixedSize(style.Len(520), style.Len(6 * 43));
  side->addLayout(results);
  side->addWidget(Image1);
  side->addStretch(1);
  Image1->setVisible(GraphicLook());
  if (GraphicLook()) {
    // Light text over the picture.
    for (QLabel* l : {LabelWe, LabelPl})
      l->setStyleSheet("QLabel { color: #f8e8a0; background: transparent; }");
  }
  // The cells and the drawn picture show the same rows, so only one of them is visible, according
  // to the look.
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= 2; ++c) SG[r][c]->setVisible(!GraphicLook());
  return side;
}

QLayout* TFTour::BuildButtons() {
  const FormStyle& style = style_;
  auto* buttons = new QHBoxLayout;
  ButtonUp = MakeButton("ButtonUp", WordText(WordId::Refresh), 120, style, this);
  ButtonUp->setToolTip(WordText(WordId::NumberGames) + " 2");
  ButtonTop = MakeButton("ButtonTop", WordText(WordId::Top10), 120, style, this);
  ButtonOk = MakeButton("ButtonOk", WordText(WordId::Close), 120, style, this);
  for (TKuvCardsButton* b : {ButtonUp, ButtonTop, ButtonOk}) buttons->addWidget(b);
  SetDefaultButton(ButtonOk);
  // Refresh does at once what Timer1 does every ten seconds.
  connect(ButtonUp, &QAbstractButton::clicked, this, [this] { Timer1Timer(); });
  // Closing goes through closeEvent, which refuses while a seat is held.
  connect(ButtonOk, &QAbstractButton::clicked, this, [this] { close(); });
  connect(ButtonTop, &QAbstractButton::clicked, this, [this] { ButtonTopClick(); });
  return buttons;
}

// Called after construction to open the lobby. The player's record is rebuilt from the account on
// every opening.
void TFTour::Refresh() {
  // The tables, a fresh link state, the player's record.
  RefreshLobby();
  Timer1.start();
  // RefreshLobby above has already run with the previous seat values, and the seat is only
  // forgotten here.
  MyTable = MySeat = 0;
  online_.link.TableLinkState = 0;
  online_.ConnectionError = false;
  Timer2.start();
  Timer48.start();
  me_ = TKuvClient{};
  me_.Nick = account_.Nick;
  int32_t kon = 0, rating = 0;
  bool known = false;
  // The known flag separates "no answer" from a real score, which may be zero or negative.
  me_.Score = service_.ReadTourRating(me_.Nick, &kon, &rating, &known);
  if (!known) me_.Score = 0;  // no answer: nothing known yet; a negative score is real
  me_.Kon = kon;
  me_.Rating = rating;
  me_.Country = account_.Country;
  me_.City = account_.City;
  me_.Sex = account_.Sex;
  // "X" stands in for an unknown address; ClickSeat compares this value against seat 1's address.
  me_.IP = seams_.externalAddress ? seams_.externalAddress() : std::string("X");
  if (me_.IP.empty()) me_.IP = "X";
  ShowMyResults();
}

TFTour::~TFTour() {
  online_.onCloseLobby = nullptr;
}

// All twenty seat buttons say the server is off and cannot be pressed.
void TFTour::SeatsOff() {
  for (int t = 1; t <= 10; ++t)
    for (int seat = 1; seat <= 2; ++seat) {
      SeatButton(t, seat)->setText(WordText(WordId::ServerOff));
      SeatButton(t, seat)->setEnabled(false);
    }
}

// Overwrites the held seat on the server with a free record; does nothing while no seat is held.
void TFTour::FreeHeldSeat(char sex) {
  if (MyTable != 0) service_.SetSeat(MyTable, MySeat, 0, FreeSeatRecord(sex));
}

// Reads the table list and the server info, then redraws the seats, the state picture and the
// welcome line. If the server is off or unreadable while a seat is held, the seat is freed, the
// socket closed and the local seat forgotten.
void TFTour::RefreshLobby() {
  const bool tablesOk = service_.ReadTables(&Tables);
  const bool infoOk = service_.ReadServerInfo(&ServerStatus, &WelcomeText);
  // Underscores in the welcome text are shown as spaces.
  std::replace(WelcomeText.begin(), WelcomeText.end(), '_', ' ');
  TableServerAddress = Tables[1].IP;
  // Table t is reached at this base plus t. Example: with Tables[1].Port 5001 the base is 5000, so
  // table 7 connects to port 5007.
  TableBasePort = Tables[1].Port - 1;
  // The seats need both reads to succeed and the status 'Y'. The picture and tooltip below follow
  // the status byte alone.
  const bool on = tablesOk && infoOk && ServerStatus == 'Y';
  if (on) {
    for (int t = 1; t <= 10; ++t)
      for (int seat = 1; seat <= 2; ++seat) {
        const SeatButtonLook look = SeatButtonFor(Tables[t], t, seat, MyTable, MySeat);
        SeatButton(t, seat)->setText(look.caption);
        SeatButton(t, seat)->setEnabled(look.enabled);
      }
  } else {
    SeatsOff();
    if (MyTable != 0) {
      FreeHeldSeat('X');
      online_.LeaveSeat();
      online_.link.TableLinkState = 0;
      MyTable = MySeat = 0;
    }
  }
  const bool up = ServerStatus == 'Y';
  const QImage state = ProgramPicture(up ? "GTourOn" : "GTourOff");
  // Without the state picture, a coloured on/off text takes its place.
  if (!state.isNull()) {
    Image3->setPixmap(QPixmap::fromImage(
        state.scaled(Image3->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
  } else {
    Image3->setText(up ? WordText(WordId::On) : WordText(WordId::Off));
    Image3->setStyleSheet(up ? "QLabel { background: #2a9a3a; color: white; border-radius: 6px; }"
                             : "QLabel { background: #9a2a2a; color: white; border-radius: 6px; }");
  }
  Image3->setToolTip(WordText(up ? WordId::ServerOn : WordId::ServerOff) + "\n" +
                     WordText(WordId::Server) + ": " +
                     (up ? WordText(WordId::On) : WordText(WordId::Off)));
  const QString welcome = infoOk ? FromFile(WelcomeText) : WordText(WordId::NoConnect);
  LabelWe->setText(welcome);
  LabelWe->setFont(style_.Font(WelcomeFontHeight(size_t(welcome.size()))));
  // While seated at a running server, the player cannot refresh, close or open the top ten.
  const bool locked = MyTable != 0 && on;
  for (TKuvCardsButton* b : {ButtonUp, ButtonOk, ButtonTop}) b->setEnabled(!locked);
}

void TFTour::ShowMyResults() {
  // A negative place is shown as no connection.
  const int place = service_.ReadTourPlace('s', me_.Score);
  // Row 0 stays empty so the indices match the 1-based rows of SG.
  const QString rows[7][2] = {
      {},
      {WordText(WordId::Nick), FromFile(me_.Nick)},
      {WordText(WordId::YourScore), QString::number(me_.Score)},
      {WordText(WordId::YourPlace),
       place < 0 ? WordText(WordId::NoConnect) : QString::number(place)},
      {WordText(WordId::Rating), QString::number(me_.Rating)},
      {WordText(WordId::Game), QString::number(me_.Kon)},
      {WordText(WordId::City), FromFile(me_.City)},
  };
  for (int r = 1; r <= 6; ++r) {
    SG[r][1]->setText(rows[r][0] + ":");
    SG[r][2]->setText(rows[r][1]);
  }
  // In the graphic look the rows are drawn as light text on a transparent picture. Row 1 sits at y
  // 30 and row 6 at y 245, inside the 258-unit height of Image1. Labels start at x 10 and values
  // at x 310.
  if (GraphicLook()) {
    QImage img(Image1->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setFont(style_.Font(22, true));
    p.setPen(QColor(0xf8, 0xe8, 0xa0));
    for (int r = 1; r <= 6; ++r) {
      const int y = style_.Len((r - 1) * 43 + 30);
      p.drawText(style_.Len(10), y, rows[r][0] + ":");
      p.drawText(style_.Len(310), y, rows[r][1]);
    }
    p.end();
    Image1->setPixmap(QPixmap::fromImage(img));
  }
}

// A click on the player's own seat gives it up. A click on another seat takes it, but only while
// no seat is held. Out-of-range table or seat numbers are ignored.
void TFTour::ClickSeat(int table, int seat) {
  if (table < 1 || table > 10 || (seat != 1 && seat != 2)) return;
  if (MyTable == table && MySeat == seat) {
    // A nonzero answer from the server means the seat was not released: a sound plays and nothing
    // changes locally.
    if (service_.SetSeat(table, seat, 2, FreeSeatRecord('X')) != 0) {
      Play("WWrongs");
      return;
    }
    // The seat is forgotten before RefreshLobby, so the buttons come back free and enabled.
    MyTable = MySeat = 0;
    online_.LeaveSeat();
    RefreshLobby();
    online_.link.TableLinkState = 0;
    return;
  }
  if (MyTable != 0) return;  // one seat at a time
  // Takes the seat on the server with the player's record. Only on success does it remember the
  // seat and connect to the table's game port.
  auto sit = [&] {
    if (service_.SetSeat(table, seat, 1, me_) != 0) {
      Play("WWrongs");
      return;
    }
    MyTable = table;
    MySeat = seat;
    online_.ConnectTable(table, seat, QString::fromStdString(TableServerAddress),
                         quint16(TableBasePort + table));
  };
  if (seat == 1) {
    sit();
  } else {
    TKuvClient first;
    service_.ReadSeat(table, 1, &first);
    // Seat 2 is refused when seat 1 holds the same address, unless the table server is the local
    // loopback address.
    if (first.IP == me_.IP && TableServerAddress != "127.0.0.1") {
      if (seams_.notice)
        seams_.notice({WordText(WordId::ThisTableIsAlreadyOccupiedByAPlayerWithYourIp)});
      return;
    }
    sit();
  }
  // Redraws the seats and locks the lobby buttons now that a seat is held.
  RefreshLobby();
}

// Forgets the seat only locally, with no call to the server, stops all three timers and accepts
// the window.
void TFTour::CloseForMatch() {
  MyTable = MySeat = 0;
  Timer1.stop();
  Timer2.stop();
  Timer48.stop();
  accept();
}

void TFTour::Timer1Timer() {
  ShowMyResults();
  RefreshLobby();
}

// The socket sets ConnectionError; it is cleared first, so each error gives a single notice.
void TFTour::Timer2Timer() {
  if (!online_.ConnectionError) return;
  online_.ConnectionError = false;
  if (seams_.notice) seams_.notice({WordText(WordId::ServerConnectionError)});
  if (MyTable != 0) {
    FreeHeldSeat('M');
    // When the player held seat 1, seat 2 is written free as well.
    if (MySeat == 1) service_.SetSeat(MyTable, 2, 0, FreeSeatRecord('M'));
  }
  online_.link.TableLinkState = 0;
  MyTable = MySeat = 0;
  RefreshLobby();
}

void TFTour::ButtonTopClick() {
  // In the graphic look, and when the hook is set, the world top ten opens instead of the
  // tournament's own modal list.
  if (GraphicLook() && seams_.openWorldTopTen) {
    seams_.openWorldTopTen();
    return;
  }
  TFormTourTop10 top(service_, me_, style_, this);
  top.exec();
}

void TFTour::closeEvent(QCloseEvent* e) {
  // A held seat keeps the window open; the player has to give the seat up first.
  if (MyTable != 0) {
    e->ignore();
    return;
  }
  // Stops the timers so no refresh runs against a closed lobby.
  Timer1.stop();
  Timer2.stop();
  Timer48.stop();
  TRecordDialog::closeEvent(e);
}

void TFTour::reject() {
  if (MyTable != 0) return;  // Escape does not leave a held seat
  TRecordDialog::reject();
}

void TFTour::paintEvent(QPaintEvent* e) {
  // The background picture is stretched over the whole window before the base class paints.
  if (GraphicLook()) {
    QPainter p(this);
    p.drawImage(rect(), background_);
  }
  TRecordDialog::paintEvent(e);
}

// --- Tournament top ten ---------------------------------------------------

char TFormTourTop10::Kind = 's';

// Three radio buttons choose the list: score, rating or games. The static Kind checks the matching
// button, so the choice survives between openings. The buttons are checked before their handlers
// are connected, so the list is drawn once, at the end.
TFormTourTop10::TFormTourTop10(TourService& service, const TKuvClient& me, const FormStyle& style,
                               QWidget* parent)
    : TRecordDialog(parent), service_(service), me_(me), style_(style) {
  setObjectName("TFormTourTop10");
  setWindowTitle(WordText(WordId::OnlineTopTen));
  QVBoxLayout* frame = MakeFrame(style);
  frame->addWidget(MakeLabel("Heading", WordText(WordId::OnlineTopTen), style.Font(26, true), this),
                   0, Qt::AlignHCenter);
  auto* rg = new QHBoxLayout;
  const WordId names[3] = {WordId::Score, WordId::Rating, WordId::Games};
  const char kinds[3] = {'s', 'r', 'k'};
  for (int i = 0; i < 3; ++i) {
    RG[i] = new QRadioButton(WordText(names[i]), this);
    RG[i]->setObjectName(QString("RG%1").arg(i));
    RG[i]->setFont(style.Font(16));
    RG[i]->setChecked(Kind == kinds[i]);
    const char k = kinds[i];
    connect(RG[i], &QRadioButton::toggled, this, [this, k](bool on) {
      // A switch also fires toggled(false) on the button being left; only the newly checked button
      // reloads the list.
      if (!on) return;
      Kind = k;
      ShowTourTopTen();
    });
    rg->addWidget(RG[i]);
  }
  frame->addLayout(rg);
  List = MakeLabel("List", QString(), style.Font(16), this);
  List->setFixedSize(style.Len(600), style.Len(220));
  frame->addWidget(List);
  Place = MakeLabel("Place", QString(), style.Font(20, true), this);
  Place->setAlignment(Qt::AlignCenter);
  Place->setMinimumHeight(style.Len(130));
  frame->addWidget(Place);
  AddOkButton(frame, style);
  ShowTourTopTen();
}

// Draws the ten entries for Kind onto a picture, then shows the player's own place for the same
// kind.
void TFormTourTop10::ShowTourTopTen() {
  const bool ok = service_.ReadTourTopTen(Kind, &Top);
  QImage img(List->size(), QImage::Format_ARGB32_Premultiplied);
  img.fill(QColor(0xf4, 0xf0, 0xdc));
  QPainter p(&img);
  p.setFont(style_.Font(15));
  p.setPen(QColor(0x20, 0x20, 0x60));
  // Design x positions are shifted 60 units left, so x(72) lands at Len(12).
  const auto x = [&](int design) { return style_.Len(design - 60); };
  if (!ok) {
    p.drawText(img.rect(), Qt::AlignCenter, WordText(WordId::NoConnect));
  } else {
    int line = 0;
    for (int r = 1; r <= 10; ++r) {
      const TKuvRecord& e = Top[r];
      // Empty entries and "#" entries are skipped. The line counter grows only for drawn entries,
      // so the list has no gaps.
      if (e.Nick.empty() || e.Nick == "#") continue;
      const int y = style_.Len(18 + 20 * line++);
      p.drawText(x(72), y, QString::number(e.Place) + ".");
      // An R07 of "M" gives the male face; anything else gives the female one.
      const QImage face = SexFace(e.R07 == "M" ? 'M' : 'W');
      if (!face.isNull()) p.drawImage(x(130), y - style_.Len(14), face);
      const std::string code = CountryCodeByName(e.Country);
      // A country without a known code shows the first three characters of its name in place of a
      // flag.
      if (code.empty()) {
        p.drawText(x(100), y, FromFile(e.Country).left(3));
      } else {
        p.drawImage(x(100), y - style_.Len(13), CountryFlag(code, style_.Len(24), style_.Len(16)));
      }
      p.drawText(x(160), y, FromFile(e.Nick));
      p.drawText(x(310), y, FromFile(e.City));
      p.drawText(x(530), y, QString::number(e.Score));
    }
  }
  p.end();
  List->setPixmap(QPixmap::fromImage(img));

  // The value compared matches the list: rating for 'r', games for 'k', score otherwise.
  const long long value = Kind == 'r' ? me_.Rating : Kind == 'k' ? me_.Kon : me_.Score;
  MyPlace = service_.ReadTourPlace(Kind, value);
  Place->setPixmap({});
  Place->clear();
  // Places 1 to 10 get the medal with the place picture centred on it, for example "GPlace07" for
  // 7. A 64-wide medal and a 24-wide number put the number at x 20.
  if (MyPlace >= 1 && MyPlace <= 10) {
    QImage medal = ProgramPicture("GMedal");
    const QImage number = ProgramPicture(QString("GPlace%1").arg(MyPlace, 2, 10, QChar('0')));
    if (!medal.isNull()) {
      QPainter m(&medal);
      if (!number.isNull())
        m.drawImage((medal.width() - number.width()) / 2, (medal.height() - number.height()) / 2,
                    number);
      m.end();
      Place->setPixmap(QPixmap::fromImage(medal));
    } else {
      Place->setText(QString::number(MyPlace));
    }
  } else if (MyPlace > 10 || MyPlace == 0) {
    Place->setText(WordText(WordId::YourPlace) + ":\n" + QString::number(MyPlace));
  }
}

}  // namespace zarnet
