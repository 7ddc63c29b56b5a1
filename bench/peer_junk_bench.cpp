// SPDX-License-Identifier: GPL-3.0-or-later
// What a peer's junk costs the receiver: the game's peer connection (in this
// process, on its own thread's CPU clock) and zarnet-netbot (a child, by its
// rusage), for growing amounts of bytes that make no message; likewise the
// window's link to a tournament table, for frames that mean nothing. Each is given
// with the cost of the same run without junk, measured alongside; a cost that
// grows with the square of what arrives shows as a ratio far above the size's.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "engine/engine.h"
#include "engine/table_view.h"
#include "net/online_table.h"
#include "net/peer_connection.h"
#include "net/peer_protocol.h"

namespace {

using namespace zarnet;

// Over this, a read of junk freezes the window noticeably.
constexpr double kBudgetSeconds = 0.1;

// Bytes that begin no chat line, so the marker after them arrives whole.
std::string Junk(size_t n) {
  std::mt19937 random(7);
  std::string j(n, '\0');
  for (char& c : j) {
    c = char(random() & 0xff);
    if (c == 's') c = 'x';
  }
  return j;
}

void SendAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += size_t(n);
  }
}

int ConnectLoopback(int port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(uint16_t(port));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

double ThreadCpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The window's receiver hosts; a raw guest says hello, sends the junk and a
// chat line. The time is this thread's CPU until the chat line is read.
double WindowCost(size_t junkBytes) {
  NullView view;
  Game game(&view);
  PeerLink link;
  link.Role = 1;
  link.LinkState = 1;
  link.PlayerName = std::string("Bench").append(15, ' ');
  PeerConnection conn(game, link);
  PeerHooks hooks(game, link, conn);
  game.match = &hooks.MatchOfRole(1);
  if (!conn.Listen(0, QHostAddress::LocalHost)) return -1;
  bool chatCame = false;
  QObject::connect(&conn, &PeerConnection::chatLine,
                   [&](const std::string& text, int) { chatCame = chatCame || text == "End"; });
  const int fd = ConnectLoopback(conn.ListeningPort());
  const std::string hello =
      HelloPrefix() + std::string("Guest").append(kHelloLength - 5 - HelloPrefix().size(), ' ');
  const std::string bytes = hello + Junk(junkBytes) + "sEnd";
  const double start = ThreadCpu();
  std::thread sender([&] { SendAll(fd, bytes); });
  QElapsedTimer wall;
  wall.start();
  while (!chatCame && wall.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  const double cost = ThreadCpu() - start;
  sender.join();
  close(fd);
  return chatCame ? cost : -1;
}

// Frames a table server never sends: no first byte that means anything.
std::string TableJunk(size_t n) {
  std::string j = Junk(n - n % kTableFrameLength);
  for (char& c : j) {
    if (c == 'b' || c == 'h' || c == 'a' || c == 'T') c = 'x';
  }
  return j;
}

// The window's table link seated at a raw server, which takes the connect
// frame and sends the junk and a chat frame. The time is this thread's CPU
// until the chat line is shown.
double TableCost(size_t junkBytes) {
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(server, 1);
  socklen_t len = sizeof a;
  getsockname(server, reinterpret_cast<sockaddr*>(&a), &len);
  NullView view;
  Game game(&view);
  OnlineTable table(game);
  bool chatCame = false;
  table.onChat = [&](const std::string& text, int) { chatCame = chatCame || text == "End"; };
  const std::string bytes = TableJunk(junkBytes) + TableFrame("sEnd", 1);
  int fd = -1;
  std::thread sender([&] {
    fd = accept(server, nullptr, nullptr);
    char frame[kTableFrameLength];
    size_t got = 0;
    while (got < sizeof frame) {
      const ssize_t n = recv(fd, frame + got, sizeof frame - got, 0);
      if (n <= 0) return;
      got += size_t(n);
    }
    SendAll(fd, bytes);
  });
  const double start = ThreadCpu();
  table.ConnectTable(1, 2, "127.0.0.1", ntohs(a.sin_port));
  QElapsedTimer wall;
  wall.start();
  while (!chatCame && wall.elapsed() < 120000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  const double cost = ThreadCpu() - start;
  shutdown(server, SHUT_RDWR);
  sender.join();
  if (fd >= 0) close(fd);
  close(server);
  return chatCame ? cost : -1;
}

// zarnet-netbot as guest of a raw host: the welcome, the junk, then the host
// leaves. The time is the bot's whole CPU (user and system) from its rusage.
double BotCost(size_t junkBytes) {
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(server, reinterpret_cast<sockaddr*>(&a), sizeof a);
  listen(server, 1);
  socklen_t len = sizeof a;
  getsockname(server, reinterpret_cast<sockaddr*>(&a), &len);
  const std::string address = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  const pid_t bot = fork();
  if (bot == 0) {
    execl(ZARNET_NETBOT, ZARNET_NETBOT, "--guest", address.c_str(), "--timeout", "30", nullptr);
    _exit(127);
  }
  const int host = accept(server, nullptr, nullptr);
  close(server);
  char hello[kHelloLength];
  size_t got = 0;
  while (got < sizeof hello) {
    const ssize_t n = recv(host, hello + got, sizeof hello - got, 0);
    if (n <= 0) break;
    got += size_t(n);
  }
  SendAll(host, "connect2" + std::string("Bench").append(15, ' '));
  // The guest holds what follows its welcome until its series has started.
  usleep(300 * 1000);
  SendAll(host, Junk(junkBytes));
  shutdown(host, SHUT_WR);
  // The bot reads to the close and ends; its end closes our side.
  char sink[4096];
  while (recv(host, sink, sizeof sink, 0) > 0) {
  }
  close(host);
  int status = 0;
  rusage usage{};
  wait4(bot, &status, 0, &usage);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return -1;
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

void Measure(benchmark::State& state, const char* who, double (*cost)(size_t)) {
  const size_t bytes = size_t(state.range(0));
  double junk = 0, reference = 0;
  for (auto _ : state) {
    reference = cost(0);
    junk = cost(bytes);
    if (junk < 0 || reference < 0) {
      state.SkipWithError("the receiver did not read to the end");
      return;
    }
    state.SetIterationTime(junk);
  }
  state.counters["cpu_s"] = junk;
  state.counters["reference_cpu_s"] = reference;
  state.counters["junk_cpu_s"] = junk - reference;
  if (junk - reference > kBudgetSeconds) {
    // An error hides the counters: the figures go to the log first.
    std::fprintf(stderr, "%s, %zu bytes: junk cost %.3f s of CPU (without junk %.3f s)\n", who,
                 bytes, junk - reference, reference);
    state.SkipWithError("junk costs more than the budget");
  }
}

void BM_WindowReadsJunk(benchmark::State& state) {
  Measure(state, "window", WindowCost);
}
void BM_BotReadsJunk(benchmark::State& state) {
  Measure(state, "bot", BotCost);
}
void BM_TableReadsJunk(benchmark::State& state) {
  Measure(state, "table link", TableCost);
}

// Each reader once at each size, timed by the CPU it spends.
void JunkRuns(benchmark::internal::Benchmark* b) {
  b->Arg(256 << 10)->Arg(2 << 20)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_WindowReadsJunk)->Apply(JunkRuns);
BENCHMARK(BM_BotReadsJunk)->Apply(JunkRuns);
BENCHMARK(BM_TableReadsJunk)->Apply(JunkRuns);

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
