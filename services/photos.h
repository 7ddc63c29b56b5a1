// SPDX-License-Identifier: GPL-3.0-or-later
// Photos come in through the FTP server's own folder and are published in
// the avatars folder only after a check: a real JPEG of at most 200 KiB,
// named after a nick whose session is at the uploading address.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "services/storage.h"

namespace zarnet::services {

inline constexpr int64_t kMaxPhotoBytes = 200 * 1024;

// One FTP account serves every player, so the inbox is shared: each upload
// is moved out of it (to `taking`, out of the server's reach) the moment the
// server puts the finished file there (it writes into a temporary file
// first), before anyone else can touch it, and is matched to its transfer's
// log line (name, then size) for the uploader's address.
class PhotoInbox {
 public:
  // `log` is the FTP server's transfer log (one "clf" line per upload).
  PhotoInbox(std::string inbox, std::string taking, std::string avatars, std::string log,
             Storage& storage, int64_t sessionSeconds)
      : inbox_(std::move(inbox)),
        taking_(std::move(taking)),
        avatars_(std::move(avatars)),
        log_(std::move(log)),
        db_(storage),
        sessionSeconds_(sessionSeconds) {}
  ~PhotoInbox();
  // Starts catching closed uploads; false when the inbox cannot be watched.
  bool Watch();
  // Takes the uploads logged since the last call: publishes or deletes each.
  // Once a second it also deletes what was never logged within a minute, and
  // any folder made in the inbox.
  void Process(int64_t now);

 private:
  struct Caught {
    std::string name, file;  // the name in the inbox, the file in `taking`
    int64_t at;
  };
  void CatchClosed();
  void CatchNow();  // with the lock held
  void Take(const std::string& address, const Caught& upload, int64_t now);
  void Sweep(int64_t now);
  void CountQuota();

  std::string inbox_, taking_, avatars_, log_;
  Storage& db_;
  int64_t sessionSeconds_;
  std::mutex mutex_;
  uint64_t logOffset_ = 0;
  std::string partialLine_;
  int64_t lastSweep_ = 0;
  std::deque<Caught> caught_;  // in the order their transfers closed
  uint64_t serial_ = 0;
  int watch_ = -1;
  std::atomic<bool> stop_{false};
  std::thread catcher_;
};

}  // namespace zarnet::services
