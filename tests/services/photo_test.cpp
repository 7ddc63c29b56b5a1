// SPDX-License-Identifier: GPL-3.0-or-later
// Photo uploads through the real FTP server, by a raw FTP client: only a real
// JPEG named after the uploader's own nick is published.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QBuffer>
#include <QImage>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "tests/services/service_fixture.h"

namespace zarnet::test {
namespace {

class Ftp {
 public:
  Ftp(int port, const std::string& source)
      : source_(source), fd_(LoopbackConnect(port, source, 10)) {}
  ~Ftp() {
    if (fd_ >= 0) close(fd_);
  }
  bool connected() const { return fd_ >= 0; }
  const std::string& last() const { return last_; }
  // The reply code of the last line of a reply.
  int Reply() {
    for (;;) {
      std::string line;
      char c;
      while (recv(fd_, &c, 1, 0) == 1 && c != '\n') line += c;
      if (line.size() < 4) return 0;
      if (line[3] == ' ') {
        last_ = line;
        return std::atoi(line.c_str());
      }
    }
  }
  int Command(const std::string& line) {
    const std::string out = line + "\r\n";
    send(fd_, out.data(), out.size(), MSG_NOSIGNAL);
    return Reply();
  }
  // True when the server closed the control connection (not a silent one).
  bool Closed() {
    char c;
    const ssize_t n = recv(fd_, &c, 1, 0);
    return n == 0 || (n < 0 && errno == ECONNRESET);
  }
  bool Login() {
    return Reply() == 220 && Command("USER zarnetphoto") == 331 &&
           Command("PASS Kv7-photo-up") == 230 && Command("TYPE I") == 200;
  }
  // Stores the bytes; the final reply code of the transfer.
  int Store(const std::string& name, const std::string& bytes) {
    return Transfer("STOR " + name, bytes);
  }
  // A data command that sends the bytes (STOR, APPE); the transfer's final reply code.
  int Transfer(const std::string& command, const std::string& bytes) {
    if (Command("PASV") != 227) return 0;
    int h1, h2, h3, h4, p1, p2;
    const size_t open = last_.find('(');
    if (open == std::string::npos ||
        std::sscanf(last_.c_str() + open, "(%d,%d,%d,%d,%d,%d)", &h1, &h2, &h3, &h4, &p1, &p2) != 6)
      return 0;
    const int data = LoopbackConnect(p1 * 256 + p2, source_, 10);
    if (data < 0) return 0;
    const std::string stor = command + "\r\n";
    send(fd_, stor.data(), stor.size(), MSG_NOSIGNAL);
    const int started = Reply();
    if (started != 150 && started != 125) {
      close(data);
      return started;
    }
    for (size_t sent = 0; sent < bytes.size();) {
      const ssize_t n = send(data, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += size_t(n);
    }
    close(data);
    return Reply();
  }

 private:
  std::string source_;
  int fd_;
  std::string last_;
};

std::string Jpeg(int w, int h, Qt::GlobalColor colour) {
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(colour);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  img.save(&buffer, "JPEG");
  return bytes.toStdString();
}

TEST(Photos, OnlyTheOwnersRealJpegIsPublished) {
  if (!std::filesystem::exists("/usr/sbin/pure-ftpd")) GTEST_SKIP() << "pure-ftpd is not installed";
  const int ftpPort = 24000 + int(getpid() % 1000);
  ServiceProcess service;
  ASSERT_TRUE(service.Start("sqlite", "", "--ftp " + std::to_string(ftpPort)));
  ASSERT_TRUE(service.RegisterPlayer("Olga"));              // her session: 127.0.0.1
  ASSERT_TRUE(service.RegisterPlayer("Bob", "127.0.0.2"));  // his: 127.0.0.2
  const auto photo = [&](const std::string& nick) {
    return RawHttp(service.httpPort(), "GET", "/avatars/" + nick + ".jpg", "");
  };
  // One logged-in session per address: a login costs the server a password hash.
  Ftp home(ftpPort, "127.0.0.1"), away(ftpPort, "127.0.0.2");
  ASSERT_TRUE(home.connected() && home.Login());
  ASSERT_TRUE(away.connected() && away.Login());
  const auto store = [&](const std::string& name, const std::string& bytes,
                         const std::string& from = "127.0.0.1") {
    return (from == "127.0.0.1" ? home : away).Store(name, bytes);
  };

  const std::string olga = Jpeg(200, 250, Qt::red);
  ASSERT_EQ(store("Olga.jpg", olga), 226);
  const HttpReply published = photo("Olga");  // at once, as the game reads it back
  EXPECT_EQ(published.status, 200);
  EXPECT_EQ(published.body, olga);

  // Refused, and the published photo stays: another's nick, no JPEG, too big.
  struct Case {
    const char* name;
    std::string bytes;
    const char* from;
  } refused[] = {
      {"Bob.jpg", Jpeg(200, 250, Qt::blue), "127.0.0.1"},
      {"Olga.jpg", Jpeg(200, 250, Qt::green), "127.0.0.2"},
      {"Olga.jpg", "MZ not a picture", "127.0.0.1"},
      {"Olga.jpg", "\xFF\xD8\xFF" + std::string(300 * 1024, 'x'), "127.0.0.1"},
      {"notes.txt", "hello", "127.0.0.1"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name + std::string(" from ") + c.from);
    store(c.name, c.bytes, c.from);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // past the next tick
    EXPECT_EQ(photo("Olga").body, olga);
    EXPECT_EQ(photo("Bob").status, 404);
    EXPECT_FALSE(std::filesystem::exists(service.dataDir() + "/ftp/inbox/" + c.name));
  }
  // The owner, from his own address.
  const std::string bob = Jpeg(200, 250, Qt::blue);
  ASSERT_EQ(store("Bob.jpg", bob, "127.0.0.2"), 226);
  EXPECT_EQ(photo("Bob").body, bob);

  // A flood does not fit the inbox's quota and leaves nothing behind.
  EXPECT_NE(store("big.jpg", std::string(8 * 1024 * 1024, 'x')), 226);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  size_t kept = 0;
  for (const auto& e : std::filesystem::recursive_directory_iterator(service.dataDir()))
    if (e.is_regular_file()) kept = std::max<size_t>(kept, e.file_size());
  EXPECT_LT(kept, 4u * 1024 * 1024) << "no file near the flood's size stays";
}

// One FTP account serves every player, so strangers race the owner: their
// uploads of the same name right after his, a flood of them, appends and
// folders neither publish another's picture under his nick nor keep his
// upload from being published.
class PhotoRace : public ::testing::TestWithParam<std::string> {};

TEST_P(PhotoRace, NoOneElsesUploadIsPublishedUnderANickNorBlocksIt) {
  if (!std::filesystem::exists("/usr/sbin/pure-ftpd")) GTEST_SKIP() << "pure-ftpd is not installed";
  PgCluster cluster;
  std::string why;
  const std::string db = BackendDb(GetParam(), &cluster, &why);
  if (db.empty()) GTEST_SKIP() << "PostgreSQL suite skipped: " << why;
  const int ftpPort = 25000 + int(getpid() % 1000);
  ServiceProcess service;
  ASSERT_TRUE(service.Start(db, "", "--ftp " + std::to_string(ftpPort)));
  ASSERT_TRUE(service.RegisterPlayer("Olga"));
  ASSERT_TRUE(service.RegisterPlayer("Bob", "127.0.0.2"));
  Ftp home(ftpPort, "127.0.0.1"), away(ftpPort, "127.0.0.2");
  ASSERT_TRUE(home.connected() && home.Login());
  ASSERT_TRUE(away.connected() && away.Login());
  // True once the nick's published photo is these bytes (within five seconds:
  // the inbox is swept every second, later on a loaded machine).
  const auto published = [&](const std::string& bytes) {
    for (int i = 0; i < 50; ++i) {
      if (RawHttp(service.httpPort(), "GET", "/avatars/Olga.jpg", "").body == bytes) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  };
  const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::yellow, Qt::cyan, Qt::magenta};
  const std::string strangers = Jpeg(64, 64, Qt::black);

  // The stranger's upload of the same name right after the owner's.
  int owners = 0;
  for (int i = 0; i < 5; ++i) {
    const std::string olga = Jpeg(100 + i, 120, colours[i]);
    ASSERT_EQ(home.Store("Olga.jpg", olga), 226);
    away.Store("Olga.jpg", strangers);
    owners += published(olga);
  }
  EXPECT_EQ(owners, 5) << "of the owner's uploads published with a stranger's right after";

  // A stranger re-uploading the name every 50 ms, and appending to it.
  std::atomic<bool> flooding{true};
  std::thread flood([&] {
    for (int i = 0; flooding; ++i) {
      if (i % 2)
        away.Transfer("APPE Olga.jpg", "tail");
      else
        away.Store("Olga.jpg", "\xFF\xD8\xFF not a picture");
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  });
  owners = 0;
  for (int i = 0; i < 5; ++i) {
    const std::string olga = Jpeg(140 + i, 120, colours[i]);
    const int stored = home.Store("Olga.jpg", olga);
    if (stored == 226)
      owners += published(olga);
    else
      ADD_FAILURE() << "the owner's upload got " << stored << ": " << home.last();
  }
  flooding = false;
  flood.join();
  EXPECT_EQ(owners, 5) << "of the owner's uploads published during a stranger's flood";
  const std::string last = RawHttp(service.httpPort(), "GET", "/avatars/Olga.jpg", "").body;
  EXPECT_EQ(last.find("tail"), std::string::npos) << "a stranger's bytes were published";

  // No folders: what is made goes at once and holds nothing meanwhile.
  away.Command("MKD stash");
  EXPECT_NE(away.Store("stash/big.jpg", std::string(1024 * 1024, 'x')), 226);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_FALSE(std::filesystem::exists(service.dataDir() + "/ftp/inbox/stash"));
}

INSTANTIATE_TEST_SUITE_P(Backends, PhotoRace, ::testing::Values("sqlite", "postgresql"),
                         [](const auto& info) { return info.param; });

// True when nothing listens on the loopback port (a listener refuses the bind
// even with SO_REUSEADDR, which only lets old connections' ports be reused).
bool PortFree(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  const int one = 1;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool free = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
  close(fd);
  return free;
}

// Killed while a photo client is logged in, the services start again at once
// on the same ports (nothing they started holds one) and take photos.
TEST(Photos, KilledServicesRestartAtOnceOnTheirPorts) {
  if (!std::filesystem::exists("/usr/sbin/pure-ftpd")) GTEST_SKIP() << "pure-ftpd is not installed";
  const int ftpPort = 23000 + int(getpid() % 1000), httpPort = 26000 + int(getpid() % 1000);
  const std::string data = MakeTempDir("zarnet-photos");
  const std::string ports =
      "--ftp " + std::to_string(ftpPort) + " --http " + std::to_string(httpPort);
  ServiceProcess first;
  ASSERT_TRUE(first.Start("sqlite", data, ports));
  ASSERT_TRUE(first.RegisterPlayer("Olga"));
  Ftp before(ftpPort, "127.0.0.1");  // logged in: a process of its own serves it
  ASSERT_TRUE(before.connected() && before.Login());

  first.Kill();
  bool free = false;
  for (int i = 0; i < 50 && !(free = PortFree(ftpPort)); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(free) << "the FTP daemon outlived the killed services";

  ServiceProcess second;
  const auto restart = std::chrono::steady_clock::now();
  ASSERT_TRUE(second.Start("sqlite", data, ports)) << "the restart found a port taken";
  EXPECT_EQ(second.httpPort(), httpPort);
  EXPECT_LT(std::chrono::steady_clock::now() - restart, std::chrono::seconds(10));
  EXPECT_TRUE(before.Closed()) << "the old run's client is still served";
  Ftp after(ftpPort, "127.0.0.1");
  ASSERT_TRUE(after.connected() && after.Login());
  const std::string olga = Jpeg(120, 150, Qt::red);
  ASSERT_EQ(after.Store("Olga.jpg", olga), 226);
  const HttpReply photo = RawHttp(second.httpPort(), "GET", "/avatars/Olga.jpg", "");
  EXPECT_EQ(photo.status, 200);
  EXPECT_EQ(photo.body, olga);
  second.Stop();
  RemoveTree(data);
}

}  // namespace
}  // namespace zarnet::test
