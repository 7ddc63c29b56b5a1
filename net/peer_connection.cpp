// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/peer_connection.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>

namespace zarnet {

bool ValidGuestAddress(const QString& address) {
  if (address.count('.') != 3 || address.endsWith('.')) return false;
  for (const QString& group : address.split('.')) {
    if (group.isEmpty() || group.size() > 3) return false;
  }
  return true;
}

namespace {

// One character that is not allowed throws away the whole edit. With lastValid "12", typing "12a"
// gives back "12". The `unicode() < 128` test limits the digits to ASCII, since QChar::isDigit
// also accepts digits of other scripts.
QString FilterEdit(const QString& text, const QString& lastValid, bool allowDot) {
  for (QChar c : text) {
    if (!(c.isDigit() && c.unicode() < 128) && !(allowDot && c == '.')) return lastValid;
  }
  return text;
}

// Moves are small and sent one behind another: none may wait for the
// peer's delayed acknowledgement of the one before.
void NoDelay(QTcpSocket* s) {
  // LowDelayOption is Qt's switch for TCP_NODELAY, which turns Nagle's algorithm off.
  s->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

// Lets go of a socket without losing what was written to it last.
void Release(QObject* owner, QTcpSocket* s) {
  // Cuts every signal from the socket to the owner first, so no handler of the owner runs on a
  // socket it has already let go.
  s->disconnect(owner);
  if (s->state() == QAbstractSocket::ConnectedState) {
    s->flush();
    // Deletion waits for the disconnect, which comes only after the pending bytes have been sent.
    QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    s->disconnectFromHost();
    // If nothing was left to send, the close can finish at once; the socket is then scheduled for
    // deletion here as well.
    if (s->state() == QAbstractSocket::UnconnectedState) s->deleteLater();
  } else {
    // A socket that is still looking up or connecting has nothing to flush, so it is dropped at
    // once.
    s->abort();
    s->deleteLater();
  }
}

}  // namespace

QString FilterAddressEdit(const QString& text, const QString& lastValid) {
  return FilterEdit(text, lastValid, true);
}

QString FilterPortEdit(const QString& text, const QString& lastValid) {
  return FilterEdit(text, lastValid, false);
}

PeerConnection::PeerConnection(Game& game, PeerLink& link, QObject* parent)
    : QObject(parent), game_(game), link_(link) {}

PeerConnection::~PeerConnection() {
  Close();
}

bool PeerConnection::Listen(quint16 port, const QHostAddress& address) {
  // Close comes first, so one PeerConnection never holds both a server and an earlier peer or
  // callers. If listen fails, server_ goes back to null and Active stays false.
  Close();
  server_ = new QTcpServer(this);
  connect(server_, &QTcpServer::newConnection, this, &PeerConnection::OnNewConnection);
  if (!server_->listen(address, port)) {
    delete server_;
    server_ = nullptr;
    return false;
  }
  return true;
}

quint16 PeerConnection::ListeningPort() const {
  return server_ ? server_->serverPort() : 0;
}

void PeerConnection::OnNewConnection() {
  // One newConnection signal may stand for several queued connections, so the loop takes them all.
  while (QTcpSocket* s = server_->nextPendingConnection()) {
    NoDelay(s);
    if (!peer_ && link_.LinkState >= 2) {
      // The link was made without a socket (its owner set the state): this one carries it.
      TakePeer(s);
      continue;
    }
    if (peer_ || link_.LinkState != 1) {
      // One opponent per table: later callers are turned away.
      s->disconnectFromHost();
      s->deleteLater();
      continue;
    }
    // Callers are appended, so the front one is the oldest. With kMaxCallers 8, the ninth
    // concurrent caller pushes out the first.
    if (callers_.size() >= kMaxCallers) DropCaller(callers_.front().socket);
    callers_.push_back({s, {}, 0});
    connect(s, &QTcpSocket::readyRead, this, [this, s] { OnCallerRead(s); });
    connect(s, &QTcpSocket::disconnected, this, [this, s] { DropCaller(s); });
    // A silent caller must not hold the only seat.
    QTimer::singleShot(helloTimeoutMs, s, [this, s] { DropCaller(s); });
  }
}

void PeerConnection::OnCallerRead(QTcpSocket* socket) {
  // `received` counts every byte this caller sent, while `bytes` holds what TakeGreeting has not
  // yet consumed.
  auto it = std::find_if(callers_.begin(), callers_.end(),
                         [socket](const Caller& c) { return c.socket == socket; });
  if (it == callers_.end()) return;
  const QByteArray data = socket->readAll();
  it->received += static_cast<size_t>(data.size());
  it->bytes.append(data.constData(), static_cast<size_t>(data.size()));
  std::string name;
  if (TakeGreeting(it->bytes, HelloPrefix(), kHelloLength, &name)) {
    // Moved out before the erase destroys the Caller: bytes that came in the same read as the
    // hello are passed on and not lost.
    const std::string rest = std::move(it->bytes);
    // Erased before TakePeer, whose DropCallers would otherwise abort this very socket.
    callers_.erase(it);
    TakePeer(socket);
    AcceptHello(game_, link_, *this, name);
    // AcceptHello may already have dropped or closed the link; the leftover bytes are read only if
    // this socket is still the peer.
    if (peer_ == socket && !rest.empty()) OnPeerRead(game_, link_, *this, rest);
  } else if (it->received > kHelloBudget) {
    DropCaller(socket);  // no guest of ours talks this long before its hello
  }
}

void PeerConnection::TakePeer(QTcpSocket* s) {
  DropCallers();
  // Removes the caller handlers (OnCallerRead, DropCaller) before the peer handlers are connected.
  s->disconnect(this);
  peer_ = s;
  link_.DropPending();
  connect(s, &QTcpSocket::readyRead, this, [this, s] { OnRead(s); });
  connect(s, &QTcpSocket::disconnected, this, [this, s] {
    if (peer_ == s) peer_ = nullptr;
    s->deleteLater();
    // Nobody may step into the seat without a hello of its own.
    link_.LinkState = 0;
    emit peerLeft();
  });
}

void PeerConnection::DropCaller(QTcpSocket* socket) {
  // Returns quietly for an unknown socket, so the timeout, the disconnect and the budget check may
  // all ask to drop the same caller.
  auto it = std::find_if(callers_.begin(), callers_.end(),
                         [socket](const Caller& c) { return c.socket == socket; });
  if (it == callers_.end()) return;
  callers_.erase(it);
  // Signals are cut before abort, so a disconnect that abort emits cannot come back into
  // DropCaller.
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
}

void PeerConnection::DropCallers() {
  while (!callers_.empty()) DropCaller(callers_.back().socket);
}

void PeerConnection::Connect(const QString& address, quint16 port) {
  Close();
  auto* s = new QTcpSocket(this);
  // peer_ is set before the connection is made, so HasPeer and Active are already true while
  // connecting.
  peer_ = s;
  connect(s, &QTcpSocket::connected, this, [this, s] {
    NoDelay(s);
    // The hello is sent only if the link is still in its first state when the connection opens.
    if (link_.LinkState == 1) Write(HelloMessage(link_.PlayerName));
  });
  connect(s, &QTcpSocket::readyRead, this, [this, s] { OnRead(s); });
  connect(s, &QTcpSocket::errorOccurred, this, [this, s](QAbstractSocket::SocketError error) {
    if (error == QAbstractSocket::RemoteHostClosedError) return;  // reported as a disconnect
    s->abort();
    emit connectFailed();
  });
  connect(s, &QTcpSocket::disconnected, this, [this] { emit peerLeft(); });
  s->connectToHost(address, port);
}

// Runs from Listen, Connect, the destructor and the violation path. The callers go first, then the
// peer, then the server; server_ is nulled at once, so Active turns false before the deferred
// deletion.
void PeerConnection::Close() {
  link_.DropPending();
  link_.held = false;
  DropCallers();
  if (peer_) {
    QTcpSocket* s = peer_;
    peer_ = nullptr;
    Release(this, s);
  }
  if (server_) {
    server_->close();
    server_->deleteLater();
    server_ = nullptr;
  }
}

void PeerConnection::ReadOn() {
  link_.held = false;
  // Empty input makes OnPeerRead work through what it held while `held` was set.
  OnPeerRead(game_, link_, *this, {});
}

// Unlike Close, this leaves the server listening, so the host can take the next guest.
void PeerConnection::DropPeer() {
  if (!peer_) return;
  QTcpSocket* s = peer_;
  peer_ = nullptr;
  Release(this, s);
  link_.DropPending();
}

bool PeerConnection::HasPeer() const {
  // QPointer turns null when the socket object is deleted, for example by the deleteLater in the
  // peer's disconnect handler.
  return !peer_.isNull();
}

bool PeerConnection::Active() const {
  return server_ != nullptr || peer_ != nullptr;
}

void PeerConnection::Write(const std::string& bytes) {
  if (!peer_) return;
  peer_->write(bytes.data(), static_cast<qint64>(bytes.size()));
  // Out now: the window may be about to animate the move with the loop held.
  peer_->flush();
}

void PeerConnection::ProtocolViolation(const std::string& what) {
  // Role 1, the host, drops only its guest and keeps listening; the guest shuts down everything.
  // The signal goes out last, so its receivers already see the link closed.
  if (link_.Role == 1) {
    DropPeer();
  } else {
    Close();
  }
  link_.LinkState = 0;
  emit protocolViolation(what);
}

void PeerConnection::OnRead(QTcpSocket* socket) {
  const QByteArray data = socket->readAll();
  // `received` is emitted only for non-empty reads, but OnPeerRead is called for every read.
  if (!data.isEmpty()) emit received();
  OnPeerRead(game_, link_, *this, std::string_view(data.constData(), data.size()));
}

}  // namespace zarnet
