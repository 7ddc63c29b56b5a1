// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/table_server.h"

#include <QPointer>
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <vector>

#include "engine/cards.h"
#include "services/handlers.h"

namespace zarnet::services {

// Builds the 'b' frame from a shuffle of the card numbers 1 to 40: each card is written as its
// code, then all 40 orders and then all 40 points as two-digit decimals, so each order or point
// takes two bytes.
QByteArray DeckFrame(RandomSource& rng) {
  // Index 0 stays unused so that each index is also the card's number in kDeckTable.
  int numbers[41];
  for (int i = 1; i <= 40; ++i) numbers[i] = i;
  // A top-down shuffle: position i, from 40 down to 2, swaps with a position drawn through
  // rng.Below(i), shifted by one because position 0 is unused.
  for (int i = 40; i > 1; --i) std::swap(numbers[i], numbers[1 + rng.Below(uint32_t(i))]);
  QByteArray frame("b");
  for (int i = 1; i <= 40; ++i)
    frame += QByteArray::fromStdString(kDeckTable[numbers[i]].code.Bytes());
  char two[12];
  for (int i = 1; i <= 40; ++i) {
    std::snprintf(two, sizeof two, "%02d", kDeckTable[numbers[i]].order);
    frame += two;
  }
  for (int i = 1; i <= 40; ++i) {
    std::snprintf(two, sizeof two, "%02d", kDeckTable[numbers[i]].points);
    frame += two;
  }
  return frame;
}

// operator[] adds a count of 0 for an address seen the first time; with perAddress_ 8, the ninth
// open link from one address is refused until one of the eight is given back.
bool LinkCounter::Take(const QString& address) {
  int& n = links_[address];
  if (n >= perAddress_) return false;
  ++n;
  return true;
}

void LinkCounter::Give(const QString& address) {
  auto it = links_.find(address);
  if (it == links_.end()) return;
  // Erasing at zero keeps the hash to the addresses with open links; a Give for an address not
  // held does nothing.
  if (--it.value() <= 0) links_.erase(it);
}

QString AddressText(const QHostAddress& address) {
  bool v4 = false;
  const quint32 ip = address.toIPv4Address(&v4);
  return v4 ? QHostAddress(ip).toString() : address.toString();
}

TableServer::TableServer(int table, Storage& storage, uint64_t seed, LinkCounter& counter,
                         LinkLimits limits, QObject* parent)
    : QObject(parent),
      table_(table),
      storage_(storage),
      counter_(counter),
      limits_(limits),
      rng_(seed) {
  connect(&server_, &QTcpServer::newConnection, this, &TableServer::Accept);
  sweep_.setInterval(1000);
  connect(&sweep_, &QTimer::timeout, this, &TableServer::Sweep);
  // Sweep runs once a second, so every time limit below is checked to within about one second.
  sweep_.start();
  outcomeWait_.setSingleShot(true);
  connect(&outcomeWait_, &QTimer::timeout, this, [this] {
    // Conclude may already have ended the match before the wait ran out, so the flags are checked
    // again.
    if (!running_ || !played_) return;
    Log("no outcome frame from seat 1: the played outcome is booked");
    FinishPlayed();
  });
}

TableServer::~TableServer() {
  // Detaching the readyRead and disconnected handlers keeps sockets that outlive this object from
  // calling back into it.
  for (const auto& [socket, link] : links_) socket->disconnect(this);
  links_.clear();
}

bool TableServer::Listen(const QHostAddress& address, quint16 port) {
  return server_.listen(address, port);
}

void TableServer::Log(const char* format, ...) const {
  char line[400];
  va_list args;
  va_start(args, format);
  // vsnprintf cuts a longer line to fit the 400-byte buffer.
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::fprintf(stderr, "table %d: %s\n", table_, line);
}

void TableServer::LinkLog(QTcpSocket* socket, const char* format, ...) {
  auto it = links_.find(socket);
  if (it == links_.end()) return;
  Link& link = it->second;
  // A fixed window: the count restarts when the window was never started or is older than
  // logWindowMs.
  if (!link.logWindow.isValid() || link.logWindow.elapsed() > limits_.logWindowMs) {
    link.logWindow.start();
    link.logged = 0;
  }
  if (++link.logged > limits_.logLines) {
    if (link.logged == limits_.logLines + 1)
      Log("link from %s: further lines suppressed for %d s", qPrintable(link.address),
          limits_.logWindowMs / 1000);
    return;
  }
  char line[300];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  Log("link from %s: %s", qPrintable(link.address), line);
}

void TableServer::Bad(QTcpSocket* socket, const QByteArray& frame, const char* what) {
  auto it = links_.find(socket);
  if (it == links_.end()) return;
  LinkLog(socket, "%s dropped: %s", what, Escaped(frame.toStdString()).c_str());
  // The count only grows, so with badFrames 8 the ninth bad frame in the link's life closes it.
  if (++it->second.bad > limits_.badFrames) Drop(socket, "too many unknown or malformed frames");
}

void TableServer::Chat(QTcpSocket* socket, int seat, const QByteArray& relayed) {
  // The table chat sends "s" and a line of text; the text ends at the
  // first '#' (the padding). Control bytes would reach the other player's screen.
  const int end = relayed.indexOf('#');
  // Byte 0 is the 's' kind and the last byte is the seat digit Frame wrote, so only the bytes
  // between them, up to the first '#', are checked.
  for (int i = 1; i < (end < 0 ? kFrameSize - 1 : end); ++i) {
    const unsigned char c = static_cast<unsigned char>(relayed[i]);
    if (c < 0x20 || c == 0x7F) return Bad(socket, relayed, "a chat frame with control bytes");
  }
  // at() cannot throw here: Frame is reached only while the link is in links_.
  Link& link = links_.at(socket);
  // A few lines at once, then one a second: a flood is dropped here and
  // never piles up unread at the other player.
  if (!link.chatSince.isValid()) {
    link.chatSince.start();
    link.chatTokens = limits_.chatBurst;
  }
  link.chatTokens = std::min<double>(
      limits_.chatBurst, link.chatTokens + double(link.chatSince.restart()) / limits_.chatMs);
  if (link.chatTokens < 1) {
    LinkLog(socket, "chat over its rate dropped");
    // Nobody types this fast: a flood ends its sender, never its reader.
    if (++link.chatDropped > limits_.chatFlood) Drop(socket, "a chat flood");
    return;
  }
  link.chatTokens -= 1;
  // Before both seats link, or after the match, chat is counted but relayed to nobody.
  if (running_) Send(3 - seat, relayed);
}

// A linked or free ("X") seat clears its timer; a booked seat without a link starts it, and after
// seatLinkMs the seat is freed, but only while the same nick still holds it, so a seat taken again
// in the meantime stays.
void TableServer::FreeUnlinkedSeats() {
  for (int seat = 1; seat <= 2; ++seat) {
    if (seats_[seat].socket) {
      unlinked_[seat].invalidate();
      continue;
    }
    const Seat booked = storage_.ReadSeat(table_, seat);
    if (booked.nick == "X") {
      unlinked_[seat].invalidate();
    } else if (!unlinked_[seat].isValid()) {
      unlinked_[seat].start();
    } else if (unlinked_[seat].elapsed() > limits_.seatLinkMs) {
      unlinked_[seat].invalidate();
      if (storage_.FreeSeatOfNick(table_, seat, booked.nick))
        Log("seat %d of %s freed: no link within %d s", seat, booked.nick.c_str(),
            limits_.seatLinkMs / 1000);
    }
  }
}

void TableServer::Accept() {
  while (QTcpSocket* s = server_.nextPendingConnection()) {
    const QString address = AddressText(s->peerAddress());
    // The counter is shared by every table of the process, so the limit holds across tables.
    if (!counter_.Take(address)) {
      Log("link from %s refused: %d links from that address already", qPrintable(address),
          limits_.perAddress);
      s->abort();
      s->deleteLater();
      continue;
    }
    // Links that never say "connect" must not crowd out the players: the
    // oldest one goes.
    const int seated = (seats_[1].socket != nullptr) + (seats_[2].socket != nullptr);
    // At the limit, the unseated link open longest is dropped before the new one is added; its
    // counter share comes back through Drop and Gone.
    if (int(links_.size()) - seated >= limits_.unseatedPerTable) {
      QTcpSocket* oldest = nullptr;
      qint64 age = -1;
      for (const auto& [socket, link] : links_)
        if (!SeatOf(socket) && link.opened.elapsed() > age)
          oldest = socket, age = link.opened.elapsed();
      if (oldest) Drop(oldest, "the oldest link without a seat makes room");
    }
    Link link;
    link.address = address;
    link.opened.start();
    links_.emplace(s, link);
    // Qt stops reading from the system when this much waits unread.
    s->setReadBufferSize(4096);
    // Relayed frames go on at once, not behind the acknowledgement of the last.
    s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // The lambdas capture the socket, so the handler knows which link spoke.
    connect(s, &QTcpSocket::readyRead, this, [this, s] { Read(s); });
    connect(s, &QTcpSocket::disconnected, this, [this, s] { Gone(s); });
  }
}

int TableServer::SeatOf(QTcpSocket* socket) const {
  if (!socket) return 0;
  for (int seat = 1; seat <= 2; ++seat)
    if (seats_[seat].socket == socket) return seat;
  return 0;
}

void TableServer::Read(QTcpSocket* socket) {
  // Whole frames only; a part waits in the socket for the rest.
  try {
    // The loop stops as soon as a frame drops the link, less than one frame waits, or the socket
    // is no longer connected.
    while (links_.count(socket) && socket->bytesAvailable() >= kFrameSize &&
           socket->state() == QAbstractSocket::ConnectedState)
      Frame(socket, socket->read(kFrameSize));
  } catch (const StorageError& e) {
    Log("storage failed: %s", e.what());
    Drop(socket, "the storage failed");
    return;
  }
  auto it = links_.find(socket);
  if (it == links_.end()) return;
  QElapsedTimer& partial = it->second.partialSince;
  // partialSince marks bytes of an unfinished frame; Sweep closes the link when they wait longer
  // than moveMs.
  if (socket->bytesAvailable() == 0)
    partial.invalidate();
  else if (!partial.isValid())
    partial.start();
}

// Signal('T', 2) gives "T", eighteen '#' and "2".
QByteArray TableServer::Signal(char kind, int seat) const {
  QByteArray f(kFrameSize, '#');
  f[0] = kind;
  f[kFrameSize - 1] = char('0' + seat);
  return f;
}

void TableServer::Send(int seat, const QByteArray& frame) {
  QTcpSocket* s = seats_[seat].socket;
  if (!s) return;
  s->write(frame);
  // The link dropped is the one whose output piles up past maxUnsent, the reader's, not the
  // sender's.
  if (s->bytesToWrite() > limits_.maxUnsent) Drop(s, "a player leaves his output unread");
}

void TableServer::Drop(QTcpSocket* socket, const char* why) {
  auto it = links_.find(socket);
  if (it == links_.end()) return;
  Log("link from %s closed: %s", qPrintable(it->second.address), why);
  // Disconnecting first keeps the disconnected signal raised by abort from running Gone a second
  // time; Gone defers the deletion through deleteLater, so the caller may still hold the socket.
  socket->disconnect(this);
  Gone(socket);
  socket->abort();
}

void TableServer::Sweep() {
  // Links are collected first and dropped after the loop, because Drop erases from links_ while
  // the loop walks it.
  std::vector<std::pair<QTcpSocket*, const char*>> late;
  for (const auto& [socket, link] : links_) {
    if (!SeatOf(socket) && link.opened.elapsed() > limits_.connectMs)
      late.emplace_back(socket, "no \"connect\" in time");
    else if (link.partialSince.isValid() && link.partialSince.elapsed() > limits_.moveMs)
      late.emplace_back(socket, "a half frame waited longer than the move clock");
  }
  for (const auto& [socket, why] : late) Drop(socket, why);
  // Seats are freed only between matches; a storage failure is logged and tried again on the next
  // sweep.
  if (!running_) {
    try {
      FreeUnlinkedSeats();
    } catch (const StorageError& e) {
      Log("storage failed: %s", e.what());
    }
  }
  // A player who neither moves nor lets his own clock run out loses on time,
  // as his client would have told.
  if (running_ && !played_ && moveClock_.isValid() &&
      moveClock_.elapsed() > limits_.moveMs * 3 / 2) {
    const int seat = referee_.ToMove();
    Log("seat %d loses on time: no move for %lld s", seat,
        static_cast<long long>(moveClock_.elapsed() / 1000));
    Forfeit(seat, 'T');
  }
}

void TableServer::Frame(QTcpSocket* socket, const QByteArray& frame) {
  const int seat = SeatOf(socket);
  // Every frame of a link without a seat goes to Connect, so it must ask for a seat first.
  if (seat == 0) {
    Connect(socket, frame);
    return;
  }
  QByteArray relayed = frame;
  // Overwriting the last byte keeps a player from passing frames off as the other seat's.
  relayed[kFrameSize - 1] = char('0' + seat);  // the seat is ours to say
  switch (frame[0]) {
    case 'h':
      Move(seat, frame, relayed);
      return;
    case 's':
      Chat(socket, seat, relayed);
      return;
    default:
      break;
  }
  if (frame.startsWith("bnext")) {
    // Only between the deals: a deal in progress cannot be abandoned.
    if (running_ && seat == 1 && referee_.DealOver() && !played_)
      Deal(false);
    else
      LinkLog(socket, "\"bnext\" from seat %d ignored: no deal has just ended", seat);
  } else if (frame.startsWith("TOut")) {
    // The sender concedes on time.
    if (running_ && !played_) Forfeit(seat, 'T');
  } else if (frame.startsWith("disA")) {
    if (running_) {
      if (played_)
        FinishPlayed();
      else
        Forfeit(seat, 'a');
    } else {
      // Before the match, leaving only clears the local seat and closes the link; the seat booked
      // in storage stays.
      seats_[seat] = {};
      socket->disconnectFromHost();
    }
  } else if (frame[0] == 'o') {
    if (!running_ || seat != 1) return;
    if (!played_) {
      LinkLog(socket, "outcome frame before the end of the match ignored: %s",
              Escaped(frame.toStdString()).c_str());
      return;
    }
    bool ok1 = false, ok2 = false;
    // Two fields of five bytes, at offsets 1 and 6. With scores 70 and 50, played1 is 20 and the
    // frame should carry "   20" and "  -20".
    const int d1 = frame.mid(1, 5).trimmed().toInt(&ok1);
    const int d2 = frame.mid(6, 5).trimmed().toInt(&ok2);
    const int played1 = referee_.Score(1) - referee_.Score(2);
    if (!ok1 || !ok2 || d1 != played1 || d2 != -played1)
      LinkLog(socket, "outcome frame %s disagrees with the play (%d): the play is booked",
              Escaped(frame.toStdString()).c_str(), played1);
    // Agreeing or not, the referee's result is what is booked.
    FinishPlayed();
  } else {
    Bad(socket, frame, "an unknown frame");
  }
}

void TableServer::Connect(QTcpSocket* socket, const QByteArray& frame) {
  const QString& address = links_.at(socket).address;
  // The first frame of a link says which seat it plays.
  const int wanted = frame.startsWith("connect") ? frame[7] - '0' : 0;
  if (wanted != 1 && wanted != 2) {
    Drop(socket, "the first frame is no \"connect\"");
    return;
  }
  if (seats_[wanted].socket) {
    Drop(socket, "the seat is linked already");
    return;
  }
  const Seat booked = storage_.ReadSeat(table_, wanted);
  if (booked.nick == "X") {  // nobody took that seat at the tournament
    Drop(socket, "nobody took that seat");
    return;
  }
  // Only the address that took the seat in the lobby may link to it.
  if (QString::fromStdString(storage_.SeatHolder(table_, wanted)) != address) {
    Drop(socket, "the seat was taken from another address");
    return;
  }
  seats_[wanted] = {socket, booked.nick};
  unlinked_[wanted].invalidate();
  // The match starts once both seats have a link.
  if (!running_ && seats_[1].socket && seats_[2].socket) {
    running_ = true;
    played_ = false;
    Deal(true);
  }
}

void TableServer::Move(int seat, const QByteArray& frame, const QByteArray& relayed) {
  if (!running_ || played_) return;
  // The referee sees the frame without its last byte, the seat digit.
  switch (referee_.Move(seat, std::string_view(frame.constData(), kFrameSize - 1))) {
    case Referee::Verdict::Ignore:
      Log("seat %d: %s ignored", seat, referee_.why().c_str());
      return;
    case Referee::Verdict::Illegal:
      Log("seat %d forfeits the match: %s", seat, referee_.why().c_str());
      Forfeit(seat, 'a');
      return;
    case Referee::Verdict::Relay:
      break;
  }
  moveClock_.start();
  Send(3 - seat, relayed);
  // Send may have dropped the other seat's link, and through Gone ended the match, so running_ is
  // checked again.
  if (running_ && referee_.DealOver() && referee_.deals() >= kMatchDeals) {
    played_ = true;
    // From now on Move ignores frames; seat 1's outcome frame or the timer ends the match.
    outcomeWait_.start(limits_.outcomeWaitMs);
  }
}

void TableServer::Deal(bool first) {
  const QByteArray deck = DeckFrame(rng_);
  if (!referee_.BeginDeal(std::string_view(deck.constData() + 1, 80), first))
    Log("the deck dealt is not the game's: no deal runs");
  // Restarting the clock makes the time forfeit count from the deal.
  moveClock_.start();
  Send(1, deck);
  Send(2, deck);
}

void TableServer::Forfeit(int loser, char notice) {
  if (!running_) return;
  MatchOutcome m;
  // Leaving loses the match, not the deals played: their scores stand.
  m.diff1 = referee_.Score(1) - referee_.Score(2);
  m.diff2 = -m.diff1;
  m.deals = referee_.deals();
  m.result1 = loser == 1 ? 0.0 : 1.0;
  // The notice carries the loser's seat digit and goes to the opponent.
  Conclude(m, notice ? Signal(notice, loser) : QByteArray(), 3 - loser);
}

void TableServer::FinishPlayed() {
  if (!running_) return;
  MatchOutcome m;
  m.diff1 = referee_.Score(1) - referee_.Score(2);
  m.diff2 = -m.diff1;
  m.deals = referee_.deals();
  // diff1 20 gives 1.0 for seat 1, -20 gives 0.0, and 0 gives 0.5.
  m.result1 = m.diff1 > 0 ? 1.0 : m.diff1 < 0 ? 0.0 : 0.5;
  Conclude(m, {}, 0);
}

void TableServer::Conclude(MatchOutcome m, const QByteArray& notice, int noticeSeat) {
  // The flags and seats are cleared before booking and before any write, so a Gone that runs
  // during them finds no seat and no running match, and nothing is booked twice.
  running_ = false;
  played_ = false;
  outcomeWait_.stop();
  m.table = table_;
  m.nick1 = seats_[1].nick;
  m.nick2 = seats_[2].nick;
  QTcpSocket* links[3] = {nullptr, seats_[1].socket, seats_[2].socket};
  seats_[1] = seats_[2] = {};
  try {
    storage_.BookMatch(m);
  } catch (const StorageError& e) {
    Log("booking failed: %s", e.what());
  }
  // The notice is queued before disconnectFromHost, so it goes out first.
  if (noticeSeat && links[noticeSeat] && !notice.isEmpty()) links[noticeSeat]->write(notice);
  for (int seat = 1; seat <= 2; ++seat) {
    QTcpSocket* s = links[seat];
    auto it = links_.find(s);
    if (it == links_.end()) continue;
    it->second.opened.restart();  // a link left open by its player is swept after the connect time
    s->disconnectFromHost();      // after what is queued has gone out
  }
}

void TableServer::Gone(QTcpSocket* socket) {
  auto it = links_.find(socket);
  if (it == links_.end()) return;
  // The counter share is given back and the link erased before the seat is handled, since Forfeit
  // and FinishPlayed reach Conclude, which looks links up again.
  counter_.Give(it->second.address);
  links_.erase(it);
  const int seat = SeatOf(socket);
  if (seat) {
    // Without a running match the seat is cleared entirely; a match played out is booked as
    // played, otherwise the leaver forfeits and the opponent gets 'a'.
    seats_[seat].socket = nullptr;  // the nick stays for the booking
    if (!running_)
      seats_[seat] = {};
    else if (played_)
      FinishPlayed();
    else
      Forfeit(seat, 'a');
  }
  // deleteLater, because Gone can run from inside the socket's own signal.
  socket->deleteLater();
}

}  // namespace zarnet::services
