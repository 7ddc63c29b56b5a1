// SPDX-License-Identifier: GPL-3.0-or-later
// One running game per program folder: a lock file in the folder, and a local
// socket through which a second start asks the running copy to come forward.
#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>

namespace zarnet {

// The lock's file name in the program folder.
inline constexpr const char* kLockFileName = "Zarnet.lock";

class SingleCopy : public QObject {
 public:
  explicit SingleCopy(const QString& folder, QObject* parent = nullptr);
  ~SingleCopy() override;

  // True when this process now holds the folder; a lock left by a copy that
  // died is taken over.
  bool Acquire();
  // Asks the copy holding the folder to show its window; true once it answered.
  bool AskRunningToShow(int timeoutMs = 3000);
  // Called in the holding copy when another start asks for its window.
  std::function<void()> onShowAsked;

 private:
  QLockFile lock_;
  QLocalServer server_;
  QString socketName_;
};

}  // namespace zarnet
