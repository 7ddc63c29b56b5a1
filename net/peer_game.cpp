// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/peer_game.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QVBoxLayout>

#include "base/codec.h"
#include "engine/engine.h"
#include "i18n/words.h"
#include "table/desktop.h"
#include "table/kuv_button.h"
#include "table/table_screen.h"

namespace zarnet {

namespace {

// Typed on the focused send button, it turns the peer's hand face up or down.
constexpr std::string_view kRevealCode = "40917";

}  // namespace

// --- The wait window ---

TFormWait::TFormWait(const FormStyle& style, QWidget* parent)
    : TRecordDialog(parent), motion_(style.motion) {
  setObjectName("FormWait");
  setWindowTitle(WordText(WordId::PleaseWait));
  QVBoxLayout* all = MakeFrame(style);
  auto* title = MakeLabel("Label1", WordText(WordId::PleaseWait), style.Font(20, true), this);
  title->setAlignment(Qt::AlignCenter);
  all->addWidget(title);
  auto* row = new QHBoxLayout;
  Animation = new QLabel(this);
  Animation->setObjectName("Animation");
  // If the resource does not load, the label stays empty at its natural size, and Prepare and
  // Finish skip every movie call.
  movie_ = new QMovie(":/GIF/GifMenu1", QByteArray(), this);
  if (movie_->isValid()) {
    Animation->setMovie(movie_);
    Animation->setFixedSize(style.Len(80), style.Len(100));
    Animation->setScaledContents(true);
  }
  row->addWidget(Animation);
  auto* lines = new QVBoxLayout;
  LabelStatus = MakeLabel("LabelStatus", QString(), style.Font(15, true), this);
  LabelStatus->setMinimumWidth(style.Len(330));
  lines->addWidget(LabelStatus);
  // Indexed by player number so that playerWords[k] labels LabelPlayer[k]; the loop starts at 2,
  // so entries 0 and 1 are never read.
  const WordId playerWords[5] = {WordId::Ok, WordId::Ok, WordId::TheSecondPlayerWasConnected,
                                 WordId::TheThirdPlayerWasConnected,
                                 WordId::TheFourthPlayerWasConnected};
  for (int k = 2; k <= 4; ++k) {
    LabelPlayer[k] =
        MakeLabel(QString("LabelPlayer%1").arg(k), WordText(playerWords[k]), style.Font(14), this);
    QPalette p = LabelPlayer[k]->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));
    LabelPlayer[k]->setPalette(p);
    LabelPlayer[k]->hide();
    lines->addWidget(LabelPlayer[k]);
  }
  lines->addStretch();
  row->addLayout(lines);
  all->addLayout(row);
  Button1 = MakeButton("Button1", WordText(WordId::Ok), 100, style, this);
  Button2 = MakeButton("Button2", WordText(WordId::Cancel), 100, style, this);
  Button2->SetColorSB(TColorSB::DNavy);
  connect(Button1, &QAbstractButton::clicked, this, &TFormWait::OkClick);
  connect(Button2, &QAbstractButton::clicked, this, &TFormWait::CancelClick);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addSpacing(style.Len(20));
  buttons->addWidget(Button2);
  buttons->addStretch();
  all->addLayout(buttons);
  // The tick only matters once NoGamesFlag is set.
  Timer1.setInterval(1000);
  connect(&Timer1, &QTimer::timeout, this, &TFormWait::Timer1Timer);
}

// Resets the window for reuse: the same window serves a fresh link and also the host waiting again
// after a guest left before the start.
void TFormWait::Prepare(const QString& status, bool noGames) {
  LabelStatus->setText(status);
  for (int k = 2; k <= 4; ++k) LabelPlayer[k]->hide();
  Button1->setEnabled(false);
  Button2->setEnabled(true);
  SetDefaultButton(Button2);
  NoGamesFlag = noGames;
  StartSeries = false;
  // With motion off, the first frame stands still.
  if (movie_->isValid() && motion_)
    movie_->start();
  else if (movie_->isValid())
    movie_->jumpToFrame(0);
  Timer1.start();
}

void TFormWait::ShowSecondPlayer() {
  LabelPlayer[2]->show();
  Button1->setEnabled(true);
  Button2->setEnabled(false);
  SetDefaultButton(Button1);
  Button1->setFocus();
}

void TFormWait::Timer1Timer() {
  // NoGamesFlag is set by the guest's Prepare, by a failed connection and by the host leaving the
  // wait, so the guest's status line changes at the first tick after any of these.
  if (NoGamesFlag) LabelStatus->setText(WordText(WordId::ThereAreNoAccessibleGames));
}

QString TFormWait::Status() const {
  return LabelStatus->text();
}

void TFormWait::Finish(bool start) {
  // Set before done(), so StartLink can read it after RunWait returns.
  StartSeries = start;
  Timer1.stop();
  if (movie_->isValid()) movie_->stop();
  done(start ? Accepted : Rejected);
}

void TFormWait::OkClick() {
  // guestSeriesStarts turns the button on before calling this, so the guard lets that path through
  // while blocking a click before the guest is in.
  if (Button1->isEnabled()) Finish(true);
}

void TFormWait::CancelClick() {
  // The link closes first, then the window.
  if (OnCancel) OnCancel();
  Finish(false);
}

void TFormWait::reject() {
  // Once the guest is in, OK is the way on; leaving still closes the link.
  CancelClick();
}

// --- The engine's hooks ---

class TPeerGame::Hooks : public PeerHooks {
 public:
  // PeerHooks gets the link and connection members of TPeerGame; they are already built when
  // hooks_ is made in its constructor body.
  Hooks(TPeerGame& peer, Game& g) : PeerHooks(g, peer.link, peer.connection), peer_(peer) {}
  void SendDeckToPeer() override {
    // A fresh deal: its chat starts empty; a revealed table stays so.
    peer_.ClearChat();
    // reveal_ outlives deals: the new deal's peer hand is marked face up before the base class
    // sends the deck.
    if (peer_.reveal_) peer_.game_.RevealSeat1 = true;
    PeerHooks::SendDeckToPeer();
  }

 private:
  TPeerGame& peer_;
};

// --- The controller ---

TPeerGame::TPeerGame(Game& game, TTableScreen& table, QWidget* window)
    : QObject(window), connection(game, link), game_(game), table_(table), window_(window) {
  // link is declared before connection, so connection(game, link) in the initializer list gets a
  // built link; the hooks come after both.
  hooks_ = std::make_unique<Hooks>(*this, game);
  RunWait = [](TFormWait& w) { w.exec(); };
  connect(&connection, &PeerConnection::secondPlayerConnected, this, [this] {
    if (wait_) wait_->ShowSecondPlayer();
  });
  // On the guest this closes the wait window as if OK had been pressed, so StartLink sees
  // StartSeries true.
  connect(&connection, &PeerConnection::guestSeriesStarts, this, [this] {
    if (wait_ && wait_->isVisible()) {
      wait_->Button1->setEnabled(true);
      wait_->OkClick();
    }
  });
  connect(&connection, &PeerConnection::connectFailed, this, [this] {
    if (wait_) wait_->NoGamesFlag = true;
    connection.Close();
    // If a deal is already on the table, a failed connection is handled like the peer leaving.
    if (game_.gs.DealActive && table_.TableShown()) OnPeerLeft();
  });
  connect(&connection, &PeerConnection::peerLeft, this, [this] { OnPeerLeft(); });
  connect(&connection, &PeerConnection::protocolViolation, this, [this] { OnPeerLeft(true); });
  connect(&connection, &PeerConnection::chatLine, this,
          [this](const std::string& text, int colour) { AddChatLine(colour, "s" + text); });
  connect(&connection, &PeerConnection::deckArrived, this, [this] {
    ClearChat();
    EnableChat(true);
    // The deal about to be laid shows the peer's hand face down; a revealed
    // table turns it up again once it is laid.
    if (reveal_)
      QTimer::singleShot(0, this, [this] {
        // reveal_ is read again because it may have been toggled off, or the deal may have ended,
        // before this deferred call runs.
        if (!reveal_ || game_.gs.DealOver) return;
        game_.RevealSeat1 = true;
        table_.DrawHand(1, true);
      });
  });
  connect(&connection, &PeerConnection::peerOutOfStep, this, [this] { game_.View().Beep(); });

  // Matches the 15-character cut in SendTableChat.
  table_.Edit1->setMaxLength(15);
  table_.Edit1->installEventFilter(this);
  connect(table_.BitBtn1, &QAbstractButton::clicked, this, &TPeerGame::SendTableChat);
  table_.BitBtn1->installEventFilter(this);
}

TPeerGame::~TPeerGame() {
  // game_.match may point into hooks_, which dies with this object; it is set back to the plain
  // local match so it does not dangle.
  if (game_.match == &hooks_->MatchOfRole(1) || game_.match == &hooks_->MatchOfRole(2))
    game_.match = &LocalMatch::Plain();
}

bool TPeerGame::StartLink(uint8_t role, const QString& address, quint16 port,
                          const std::string& playerName, QString* error) {
  // Clamped: 0 becomes the host role 1, and anything above 2 becomes the guest role 2.
  if (role > 2) role = 2;
  if (role == 0) role = 1;
  // Each attempt starts from a fresh PeerLink, so nothing from an earlier link carries over.
  link = PeerLink{};
  link.Role = role;
  link.PlayerName = PadName(playerName);
  link.LinkState = 1;
  CloseServerPending = false;
  if (!wait_) wait_ = std::make_unique<TFormWait>(style, window_);
  wait_->OnCancel = [this] { CancelLink(); };
  if (role == 1) {
    // A port that cannot be opened, for example 5000 already in use, returns at once with the
    // error text ending in "5000"; the wait window never shows.
    if (!connection.Listen(port)) {
      link.LinkState = 0;
      if (error) *error = WordText(WordId::UnableToOpenThePort) + " " + QString::number(port);
      return false;
    }
    wait_->Prepare(WordText(WordId::ExpectationOfConnectionOfOtherPlayers), false);
    game_.WaitingForDeck = false;
  } else {
    wait_->Prepare(WordText(WordId::ExpectationOfGame), true);
    // The guest starts out waiting for the host's deck; the host does not.
    game_.WaitingForDeck = true;
    connection.Connect(address, port);
  }
  RunWait(*wait_);
  // The window may close with OK while the link has already dropped; only both conditions together
  // start the series, and anything else closes the link.
  if (wait_->StartSeries && Linked()) return true;
  CancelLink();
  return false;
}

void TPeerGame::CancelLink() {
  connection.Close();
  link.LinkState = 0;
}

bool TPeerGame::Linked() const {
  return link.LinkState >= 2 && connection.HasPeer();
}

void TPeerGame::BindSeries() {
  if (!Linked()) return;
  game_.match = &hooks_->MatchOfRole(link.Role);
  reveal_ = false;
  revealTyped_.clear();
  ClearChat();
  // The guest's chat stays off until the host's deck arrives, which turns it on.
  EnableChat(link.Role == 1);
  // The guest's first deal only lays the table; what the host sent since
  // its welcome is read once that is done.
  if (link.Role == 2) QTimer::singleShot(0, &connection, [this] { connection.ReadOn(); });
}

void TPeerGame::Tick(bool menu) {
  // The host's deferred close from OnPeerLeft runs here, on the main timer while the menu shows,
  // outside any event of the listening socket.
  if (menu && CloseServerPending) {
    CloseServerPending = false;
    connection.Close();
  }
}

void TPeerGame::CloseLink() {
  connection.Close();
  link.LinkState = 0;
  EnableChat(false);
}

void TPeerGame::OnPeerLeft(bool broken) {
  EnableChat(false);
  const GameState& gs = game_.gs;
  const uint8_t role = link.Role;
  // Still waiting: the guest marks that there are no games, and the host goes back to listening
  // for another guest. Neither reports anything.
  if (wait_ && wait_->isVisible()) {
    if (role == 2) {
      wait_->NoGamesFlag = true;
    } else {
      // The guest went before the start: wait for another.
      wait_->Prepare(WordText(WordId::ExpectationOfConnectionOfOtherPlayers), false);
      link.LinkState = 1;
      link.DropPending();
    }
    return;
  }
  // Only acts while this side's net match is the current one and the table is shown.
  if (game_.match != &hooks_->MatchOfRole(role) || !table_.TableShown()) return;
  // An ordinary leave between deals, or after the deal is settled, passes silently; a protocol
  // break is always reported.
  if (!broken && (!gs.DealActive || gs.DealSettled)) return;
  game_.Play("WWrongs", false);
  // Names the other side: the host is told the client left, the guest that the server did.
  const QString who = WordText(role == 1 ? WordId::Client : WordId::Server);
  const QString text = who + " " + WordText(WordId::HasInterruptedGame) + "\n\r" +
                       WordText(WordId::PressOkForExitToTheMainMenu);
  TheDesktop().Tell(window_, WordText(WordId::GameName), text, Desktop::Tone::Critical);
  if (role == 1) {
    // The listening socket is not closed inside one of its own events.
    CloseServerPending = true;
  } else {
    connection.Close();
  }
  link.LinkState = 0;
  if (BackToMenu) BackToMenu();
}

void TPeerGame::EnableChat(bool on) {
  table_.Edit1->setEnabled(on);
  table_.BitBtn1->setEnabled(on);
}

// Called before the deal lays the table, which draws the panel.
void TPeerGame::ClearChat() {
  // A fresh panel replaces the old one, emptying the chat.
  table_.memo = MessagePanel{};
}

void TPeerGame::AddChatLine(int index, const std::string& text) {
  table_.AddMessageLine(index, Cp1251ToUtf8(text));
}

void TPeerGame::SendTableChat() {
  const QString typed = table_.Edit1->text();
  if (typed.isEmpty() || !table_.Edit1->isEnabled()) return;
  // Cut to 15 characters before the conversion to cp1251, one byte per character there.
  const std::string line = Utf8ToCp1251(typed.left(15).toStdString());
  connection.Write(ChatMessage(line));
  // Echoed locally under our own role as the colour index.
  AddChatLine(link.Role, "s" + line);
  table_.Edit1->clear();
}

bool TPeerGame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == table_.Edit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      // Enter sends the line and goes no further: it must not press a game button.
      SendTableChat();
      return true;
    }
  }
  if (watched == table_.BitBtn1) {
    // Any focus change starts the typed sequence over.
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) revealTyped_.clear();
    if (event->type() == QEvent::KeyPress) {
      const QString t = static_cast<QKeyEvent*>(event)->text();
      if (!t.isEmpty()) {
        revealTyped_ += t.toStdString();
        // Only the last kRevealCode.size() characters are kept: with six typed, the oldest is
        // dropped and the remaining five are compared.
        if (revealTyped_.size() > kRevealCode.size())
          revealTyped_.erase(0, revealTyped_.size() - kRevealCode.size());
        if (revealTyped_ == kRevealCode) {
          revealTyped_.clear();
          reveal_ = !reveal_;
          // Once the deal is over, RevealSeat1 is left alone and the hand is redrawn as it already
          // stands.
          if (!game_.gs.DealOver) game_.RevealSeat1 = reveal_;
          table_.DrawHand(1, game_.RevealSeat1);
        }
      }
    }
  }
  // Everything not consumed above goes on to the widget as usual.
  return QObject::eventFilter(watched, event);
}

}  // namespace zarnet
