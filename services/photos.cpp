// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/photos.h"

#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <system_error>
#include <utility>
#include <vector>

#include "services/handlers.h"

namespace zarnet::services {
namespace fs = std::filesystem;

namespace {

bool IsJpeg(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = file.read(kMaxPhotoBytes + 1);
  if (bytes.size() > kMaxPhotoBytes || !bytes.startsWith("\xFF\xD8\xFF")) return false;
  QBuffer buffer;
  buffer.setData(bytes);
  QImageReader reader(&buffer, "jpeg");
  return !reader.read().isNull();
}

// The files the FTP server wrote itself, kept with the uploads.
bool ServerFile(const std::string& name) {
  return name == ".ftpquota";
}

// A second upload of a name lands as NAME.1, NAME.2 ...
const std::regex& PhotoName() {
  static const std::regex name(
      R"(([A-Za-z0-9!(),@_-][A-Za-z0-9!(),.@_-]{0,11})\.jpg(\.[0-9]{1,4})?)");
  return name;
}

// Caught files nobody's log line claimed within a minute, and at most this many.
constexpr size_t kMaxCaught = 64;

}  // namespace

PhotoInbox::~PhotoInbox() {
  stop_ = true;
  if (catcher_.joinable()) catcher_.join();
  if (watch_ >= 0) close(watch_);
}

bool PhotoInbox::Watch() {
  std::error_code ec;
  fs::create_directories(taking_, ec);
  watch_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (watch_ < 0 || inotify_add_watch(watch_, inbox_.c_str(), IN_CREATE | IN_MOVED_TO) < 0)
    return false;
  catcher_ = std::thread([this] {
    while (!stop_) {
      pollfd p{watch_, POLLIN, 0};
      if (poll(&p, 1, 200) > 0) CatchClosed();
    }
  });
  return true;
}

void PhotoInbox::CatchClosed() {
  std::lock_guard lock(mutex_);
  CatchNow();
}

void PhotoInbox::CatchNow() {
  if (watch_ < 0) return;
  alignas(inotify_event) char buffer[8192];
  for (ssize_t n; (n = read(watch_, buffer, sizeof buffer)) > 0;) {
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      at += ssize_t(sizeof(inotify_event) + event->len);
      if (event->len == 0 || (event->mask & IN_ISDIR)) continue;
      const std::string name(event->name);
      // The server's own files, and dot files no upload may have.
      if (ServerFile(name) || name.front() == '.') continue;
      // Held at once by a link of our own (the server still needs the name
      // to log the transfer): the server keeps every finished file
      // unwritable, so later transfers of the name make new files or fail,
      // and one that has the server delete the name cannot take our bytes.
      std::error_code ec;
      const std::string file = taking_ + "/" + std::to_string(++serial_);
      fs::create_hard_link(inbox_ + "/" + name, file, ec);
      if (ec) continue;
      caught_.push_back({name, file, std::time(nullptr)});
      while (caught_.size() > kMaxCaught) {
        fs::remove(caught_.front().file, ec);
        caught_.pop_front();
      }
    }
  }
}

void PhotoInbox::Process(int64_t now) {
  std::lock_guard lock(mutex_);
  // Every file the server put in the inbox before it logged its transfer.
  CatchNow();
  bool took = false;
  std::ifstream log(log_, std::ios::binary);
  if (log) {
    log.seekg(0, std::ios::end);
    const uint64_t size = uint64_t(log.tellg());
    if (size < logOffset_) logOffset_ = 0;  // a new log
    log.seekg(std::streamoff(logOffset_));
    std::string chunk(size - logOffset_, '\0');
    log.read(chunk.data(), std::streamsize(chunk.size()));
    logOffset_ = size;
    partialLine_ += chunk;
    // ADDRESS - USER [DATE] "PUT /path/NAME" 200 SIZE
    static const std::regex line(R"re(^(\S+) \S+ \S+ \[[^\]]*\] "PUT ([^"]*)" \d+ (\d{1,12})$)re");
    size_t end;
    while ((end = partialLine_.find('\n')) != std::string::npos) {
      const std::string one = partialLine_.substr(0, end);
      partialLine_.erase(0, end + 1);
      std::smatch m;
      if (!std::regex_match(one, m, line)) continue;
      // Only files right in the inbox; nothing can be stored in a folder.
      const fs::path path(m[2].str());
      if (path.parent_path() != fs::path(inbox_)) continue;
      const std::string name = path.filename().string();
      const uint64_t bytes = std::stoull(m[3].str());
      // The oldest caught file of that name is this transfer's.
      const auto it = std::find_if(caught_.begin(), caught_.end(),
                                   [&](const Caught& c) { return c.name == name; });
      if (it == caught_.end()) {
        std::fprintf(stderr, "zarnet-services: photo %s from %s not found\n", Escaped(name).c_str(),
                     m[1].str().c_str());
        continue;
      }
      const Caught upload = *it;
      caught_.erase(it);
      std::error_code ec;
      // The inbox's name goes too while it is still this file.
      struct stat ours {
      }, theirs{};
      const std::string named = inbox_ + "/" + name;
      if (stat(upload.file.c_str(), &ours) == 0 && stat(named.c_str(), &theirs) == 0 &&
          ours.st_ino == theirs.st_ino && ours.st_dev == theirs.st_dev)
        fs::remove(named, ec);
      fs::permissions(upload.file, fs::perms::owner_read | fs::perms::owner_write,
                      ec);  // stored unreadable
      if (fs::file_size(upload.file, ec) != bytes) {
        std::fprintf(stderr,
                     "zarnet-services: photo %s from %s deleted: not the bytes of its transfer\n",
                     Escaped(name).c_str(), m[1].str().c_str());
        fs::remove(upload.file, ec);
        continue;
      }
      Take(m[1].str(), upload, now);
      took = true;
    }
  }
  if (now != lastSweep_) {
    lastSweep_ = now;
    Sweep(now);
  } else if (took) {
    CountQuota();  // the files taken no longer count against the next upload
  }
}

void PhotoInbox::Sweep(int64_t now) {
  std::error_code ec;
  while (!caught_.empty() && caught_.front().at < now - 60) {
    fs::remove(caught_.front().file, ec);
    caught_.pop_front();
  }
  // Folders go at once (they are made unusable anyway); what lies in the
  // inbox a minute after its last write is a broken transfer.
  const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(1);
  for (const auto& entry : fs::directory_iterator(inbox_, ec)) {
    if (ServerFile(entry.path().filename().string())) continue;
    if (entry.is_directory(ec) && !entry.is_symlink(ec)) {
      fs::permissions(entry.path(), fs::perms::owner_all, ec);
      fs::remove_all(entry.path(), ec);
      std::fprintf(stderr, "zarnet-services: folder %s removed from the photo inbox\n",
                   Escaped(entry.path().filename().string()).c_str());
    } else if (entry.last_write_time(ec) < old) {
      fs::remove(entry.path(), ec);
    }
  }
  CountQuota();
}

void PhotoInbox::CountQuota() {
  // The server counts the inbox against its quota: tell it what is left,
  // whatever lies in it.
  std::error_code ec;
  uint64_t files = 0, bytes = 0;
  for (auto it = fs::recursive_directory_iterator(
           inbox_, fs::directory_options::skip_permission_denied, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (ServerFile(it->path().filename().string()) || !it->is_regular_file(ec)) continue;
    ++files;
    bytes += it->file_size(ec);
  }
  // (Written only into the server's own file, which keeps its owner.)
  if (fs::exists(inbox_ + "/.ftpquota", ec))
    std::ofstream(inbox_ + "/.ftpquota", std::ios::trunc) << files << ' ' << bytes << '\n';
}

void PhotoInbox::Take(const std::string& address, const Caught& upload, int64_t now) {
  std::error_code ec;
  std::smatch m;
  const char* refusal = nullptr;
  if (!std::regex_match(upload.name, m, PhotoName()))
    refusal = "not named NICK.jpg";
  else if (!IsJpeg(upload.file))
    refusal = "no JPEG of at most 200 KiB";
  else if (!db_.UseSession(m[1].str(), address, now, now + sessionSeconds_))
    refusal = "no session of that nick there";
  if (refusal) {
    std::fprintf(stderr, "zarnet-services: photo %s from %s deleted: %s\n",
                 Escaped(upload.name).c_str(), address.c_str(), refusal);
    fs::remove(upload.file, ec);
    return;
  }
  fs::rename(upload.file, avatars_ + "/" + m[1].str() + ".jpg", ec);
  if (ec) {
    std::fprintf(stderr, "zarnet-services: photo %s not published: %s\n",
                 Escaped(upload.name).c_str(), ec.message().c_str());
    fs::remove(upload.file, ec);
  }
}

}  // namespace zarnet::services
