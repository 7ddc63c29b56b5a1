// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/single_copy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>

namespace zarnet {

namespace {

constexpr char kShowRequest[] = "show\n";
constexpr char kShowAnswer[] = "shown\n";

// One name per folder, short enough for a socket path wherever the folder is.
QString SocketNameFor(const QString& folder) {
  const QString canonical = QFileInfo(folder).canonicalFilePath();
  const QByteArray hash = QCryptographicHash::hash(
      (canonical.isEmpty() ? folder : canonical).toUtf8(), QCryptographicHash::Sha256);
  return "zarnet-" + QString::fromLatin1(hash.toHex().left(24));
}

}  // namespace

SingleCopy::SingleCopy(const QString& folder, QObject* parent)
    : QObject(parent),
      lock_(QDir(folder).filePath(kLockFileName)),
      socketName_(SocketNameFor(folder)) {
  // The lock of a copy whose process is gone is taken over; a running
  // game's lock never grows stale, however long it runs.
  lock_.setStaleLockTime(0);
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&server_, &QLocalServer::newConnection, this, [this] {
    while (QLocalSocket* s = server_.nextPendingConnection()) {
      connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
      connect(s, &QLocalSocket::readyRead, this, [this, s] {
        if (!s->canReadLine()) return;
        if (s->readLine(16) != kShowRequest) {
          s->abort();
          return;
        }
        if (onShowAsked) onShowAsked();
        s->write(kShowAnswer);
        s->flush();
        s->disconnectFromServer();
      });
    }
  });
}

SingleCopy::~SingleCopy() {
  server_.close();
  if (lock_.isLocked()) lock_.unlock();
}

bool SingleCopy::Acquire() {
  if (!lock_.tryLock(0)) return false;
  // We hold the folder: a socket left by a copy that died is ours to replace.
  QLocalServer::removeServer(socketName_);
  server_.listen(socketName_);  // without it a second start only says that we run
  return true;
}

bool SingleCopy::AskRunningToShow(int timeoutMs) {
  QLocalSocket s;
  s.connectToServer(socketName_);
  if (!s.waitForConnected(timeoutMs)) return false;
  s.write(kShowRequest);
  if (!s.waitForBytesWritten(timeoutMs)) return false;
  while (!s.canReadLine())
    if (!s.waitForReadyRead(timeoutMs)) return false;
  return s.readLine(16) == kShowAnswer;
}

}  // namespace zarnet
