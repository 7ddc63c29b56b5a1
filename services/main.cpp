// SPDX-License-Identifier: GPL-3.0-or-later
// zarnet-services: the accounts, statistics, record boards, tournament and
// table game servers of the game, on one machine.
#include <fcntl.h>
#include <sodium.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QHostAddress>
#include <QProcess>
#include <QSocketNotifier>
#include <QTimer>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/game_identity.h"
#include "services/caller.h"
#include "services/config_file.h"
#include "services/ftp.h"
#include "services/handlers.h"
#include "services/http_front.h"
#include "services/passwords.h"
#include "services/photos.h"
#include "services/storage.h"
#include "services/table_server.h"

using namespace zarnet::services;

namespace {

// Which parts one process runs: several HTTP instances may share one
// PostgreSQL database, the ten table servers run in exactly one process.
enum class Role { All, Http, Tables };

struct Options {
  Role role = Role::All;
  std::vector<std::string> proxies;  // balancers whose X-Real-IP names the caller
  std::string data = "services-data";
  int http = 8088;
  int tablesBase = 25700;
  int ftp = 2121;
  std::string listen = "127.0.0.1";
  std::string db = "sqlite";
  std::string downloads;  // the art libraries; DATA/downloads when not given
  std::string tableAddress;
  int threads = 16;  // the work pool, one database connection each
  int queue = 0;     // requests waiting for the pool; 0: 16 per thread
  int ioThreads = 2;
  int requestSeconds = 10;  // a whole request from its first byte
  int idleSeconds = 60;     // an open connection waiting for its next request
  int connections = 20000;  // open HTTP connections
  int chatInterval = 15;
  int moveSeconds = 26;
  int seatLinkSeconds = 60;  // a booked seat with no link is freed after this
};

constexpr const char* kUsage =
    "usage: zarnet-services [--config FILE] [--role all|http|tables] [--trusted-proxy ADDRESS]...\n"
    "                       [--data DIR] [--http PORT] [--tables-base PORT] [--ftp PORT|0]\n"
    "                       [--listen ADDRESS] [--db sqlite|postgresql://...]\n"
    "                       [--downloads DIR] [--table-address ADDRESS] [--threads N] [--queue N]\n"
    "                       [--io-threads N] [--request-seconds SECONDS] [--idle-seconds SECONDS]\n"
    "                       [--connections N]\n"
    "                       [--chat-interval SECONDS] [--move-seconds SECONDS]\n"
    "                       [--seat-link-seconds SECONDS]\n"
    "       zarnet-services --help | --version\n";

void Usage() {
  std::fputs(kUsage, stderr);
}

// Every option the command line and the configuration file know.
const std::set<std::string> kOptions = {"--role",
                                        "--trusted-proxy",
                                        "--data",
                                        "--http",
                                        "--tables-base",
                                        "--ftp",
                                        "--listen",
                                        "--db",
                                        "--downloads",
                                        "--table-address",
                                        "--threads",
                                        "--queue",
                                        "--io-threads",
                                        "--request-seconds",
                                        "--idle-seconds",
                                        "--connections",
                                        "--chat-interval",
                                        "--move-seconds",
                                        "--seat-link-seconds"};

void Help() {
  std::fputs(kUsage, stdout);
  std::fputs(
      "\nThe web services and the ten table servers of the Zarnet card game.\n\n"
      "  --config FILE  read settings from FILE first: lines KEY=VALUE, KEY being ZARNET_ and\n"
      "                 the option's name in capitals with '_' for '-' (ZARNET_DB, ZARNET_LISTEN,\n"
      "                 ZARNET_TABLES_BASE; ZARNET_HTTP_PORT and ZARNET_FTP_PORT for --http and\n"
      "                 --ftp); an empty value keeps the default; the command line wins.\n"
      "                 Give the database address, with its password, there and keep the file\n"
      "                 readable only by root and the services' user: every local user can read\n"
      "                 a process's command line. The system unit hands /etc/zarnet-services.conf\n"
      "                 over this way.\n"
      "  --db ADDRESS   sqlite (DATA/zarnet.db, default) or "
      "postgresql://user:password@host:port/db\n"
      "  --data DIR     the data folder (services-data)\n"
      "  --role ROLE    all (default): everything; http: the web services only; tables: the table\n"
      "                 servers and photo upload only (both need PostgreSQL)\n"
      "  --listen ADDRESS  the address every server listens on (127.0.0.1)\n"
      "  --http PORT    the web services' port (8088; 0 picks a free one)\n"
      "  --tables-base PORT  the table servers listen on PORT+1 .. PORT+10 (25700)\n"
      "  --ftp PORT     the photo upload server's port (2121; 0 switches photo upload off)\n"
      "  --table-address ADDRESS  the tables' address given to the game (the listen address)\n"
      "  --downloads DIR  the art libraries the game may download (DATA/downloads)\n"
      "  --trusted-proxy ADDRESS  a balancer whose X-Real-IP header names the caller (repeatable)\n"
      "  --threads N    the database and password pool (16)\n"
      "  --queue N      requests that may wait for the pool (16 per thread)\n"
      "  --io-threads N  the threads that serve every open connection (2)\n"
      "  --request-seconds SECONDS  time for a whole request from its first byte (10)\n"
      "  --idle-seconds SECONDS  how long an idle kept-alive connection stays open (60)\n"
      "  --connections N  open HTTP connections (20000)\n"
      "  --chat-interval SECONDS  the least time between two chat posts of a player (15)\n"
      "  --move-seconds SECONDS  the table servers' move clock (26)\n"
      "  --seat-link-seconds SECONDS  a taken seat with no table link is freed after this (60)\n"
      "  --help, --version\n\n"
      "Prints \"ready http=PORT\" once everything listens; SIGTERM stops it cleanly.\n",
      stdout);
}

bool ParseInt(const char* text, int lo, int hi, int* out) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (!end || *end || end == text || v < lo || v > hi) return false;
  *out = int(v);
  return true;
}

bool Parse(int argc, char** argv, Options* o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--data")
      o->data = v;
    else if (a == "--role") {
      if (std::strcmp(v, "all") == 0)
        o->role = Role::All;
      else if (std::strcmp(v, "http") == 0)
        o->role = Role::Http;
      else if (std::strcmp(v, "tables") == 0)
        o->role = Role::Tables;
      else
        return false;
    } else if (a == "--trusted-proxy") {
      const auto address = CanonicalAddress(v);
      if (!address) return false;
      o->proxies.push_back(*address);
    } else if (a == "--http") {
      if (!ParseInt(v, 0, 65535, &o->http)) return false;
    } else if (a == "--tables-base") {
      if (!ParseInt(v, 1, 65525, &o->tablesBase)) return false;
    } else if (a == "--ftp") {
      if (!ParseInt(v, 0, 65535, &o->ftp)) return false;
    } else if (a == "--listen")
      o->listen = v;
    else if (a == "--db")
      o->db = v;
    else if (a == "--downloads")
      o->downloads = v;
    else if (a == "--table-address")
      o->tableAddress = v;
    else if (a == "--threads") {
      if (!ParseInt(v, 1, 1024, &o->threads)) return false;
    } else if (a == "--queue") {
      if (!ParseInt(v, 1, 100000, &o->queue)) return false;
    } else if (a == "--io-threads") {
      if (!ParseInt(v, 1, 64, &o->ioThreads)) return false;
    } else if (a == "--request-seconds") {
      if (!ParseInt(v, 1, 3600, &o->requestSeconds)) return false;
    } else if (a == "--idle-seconds") {
      if (!ParseInt(v, 1, 3600, &o->idleSeconds)) return false;
    } else if (a == "--connections") {
      if (!ParseInt(v, 1, 1000000, &o->connections)) return false;
    } else if (a == "--chat-interval") {
      if (!ParseInt(v, 0, 3600, &o->chatInterval)) return false;
    } else if (a == "--move-seconds") {
      if (!ParseInt(v, 1, 600, &o->moveSeconds)) return false;
    } else if (a == "--seat-link-seconds") {
      if (!ParseInt(v, 1, 3600, &o->seatLinkSeconds)) return false;
    } else
      return false;
  }
  // Split roles share the database between processes: one SQLite file belongs to one.
  if (o->role != Role::All && o->db.rfind("postgresql://", 0) != 0 &&
      o->db.rfind("postgres://", 0) != 0) {
    std::fprintf(stderr,
                 "zarnet-services: --role http and --role tables need a PostgreSQL database\n");
    return false;
  }
  return true;
}

bool ReadFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream s;
  s << in.rdbuf();
  *out = s.str();
  return true;
}

// A Host header we may hand back inside the directory.
bool SafeHost(const std::string& h) {
  if (h.empty() || h.size() > 100) return false;
  for (char c : h)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != ':' && c != '-' &&
        c != '[' && c != ']')
      return false;
  return true;
}

bool StartTables(const Options& opt, Storage& storage, const LinkLimits& limits, LinkCounter& links,
                 std::vector<std::unique_ptr<TableServer>>* tables) {
  try {
    if (!storage.HoldTableServers()) {
      std::fprintf(stderr,
                   "zarnet-services: another process runs the table servers on this database"
                   " (start further instances with --role http)\n");
      return false;
    }
  } catch (const StorageError& e) {
    std::fprintf(stderr, "zarnet-services: %s\n", e.what());
    return false;
  }
  for (int t = 1; t <= kTables; ++t) {
    uint64_t seed;
    randombytes_buf(&seed, sizeof seed);
    auto server = std::make_unique<TableServer>(t, storage, seed, links, limits);
    if (!server->Listen(QHostAddress(QString::fromStdString(opt.listen)),
                        quint16(opt.tablesBase + t))) {
      std::fprintf(stderr, "zarnet-services: table %d cannot listen on port %d: %s\n", t,
                   opt.tablesBase + t, server->ErrorString().toLocal8Bit().constData());
      return false;
    }
    tables->push_back(std::move(server));
  }
  return true;
}

constexpr auto kVersionPoll = std::chrono::milliseconds(200);

// Each open connection takes a descriptor: take all the system allows.
void RaiseFileLimit() {
  rlimit files{};
  if (getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur < files.rlim_max) {
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);
  }
}

int signalPipe[2];
void OnSignal(int) {
  const char c = 1;
  [[maybe_unused]] ssize_t n = write(signalPipe[1], &c, 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
    Help();
    return 0;
  }
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("zarnet-services %s\n", zarnet::kVersion);
    return 0;
  }
  QCoreApplication app(argc, argv);
  RaiseFileLimit();
  // The configuration file's settings first, so the command line wins.
  std::vector<std::string> words = {argv[0]};
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--config") != 0) continue;
    std::string error;
    if (!ReadConfigFile(argv[i + 1], kOptions, &words, &error)) {
      std::fprintf(stderr, "zarnet-services: %s\n", error.c_str());
      return 2;
    }
  }
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
      ++i;
      continue;
    }
    words.push_back(argv[i]);
  }
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--db") == 0 &&
        std::regex_search(argv[i + 1], std::regex("://[^/@]*:[^/@]*@")))
      std::fputs(
          "zarnet-services: warning: every local user can read the password given with --db;"
          " put the address into the --config file\n",
          stderr);
  }
  std::vector<char*> args;
  for (std::string& w : words) args.push_back(w.data());
  Options opt;
  if (!Parse(int(args.size()), args.data(), &opt)) {
    Usage();
    return 2;
  }
  QDir().mkpath(QString::fromStdString(opt.data + "/avatars"));
  QDir().mkpath(QString::fromStdString(opt.data + "/ftp/inbox"));
  if (opt.downloads.empty()) opt.downloads = opt.data + "/downloads";
  const std::string avatars =
      QDir(QString::fromStdString(opt.data + "/avatars")).absolutePath().toStdString();
  const std::string inbox =
      QDir(QString::fromStdString(opt.data + "/ftp/inbox")).absolutePath().toStdString();

  std::unique_ptr<Storage> storage;
  try {
    InitPasswords();
    storage = OpenStorage(opt.db, opt.data);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zarnet-services: %s\n", e.what());
    return 1;
  }

  ServiceConfig config;
  config.tableAddress = !opt.tableAddress.empty()                         ? opt.tableAddress
                        : (opt.listen == "0.0.0.0" || opt.listen == "::") ? "127.0.0.1"
                                                                          : opt.listen;
  config.tablesBase = opt.tablesBase;
  config.dataDir = opt.data;
  config.chatInterval = opt.chatInterval;
  Services services(*storage, config);
  const std::string taking =
      QDir(QString::fromStdString(opt.data + "/ftp/taking")).absolutePath().toStdString();
  PhotoInbox photos(inbox, taking, avatars, FtpServer::LogPath(opt.data), *storage,
                    config.sessionSeconds);

  // The table game servers run on this thread's event loop.
  const bool runsTables = opt.role != Role::Http, runsHttp = opt.role != Role::Tables;
  std::vector<std::unique_ptr<TableServer>> tables;
  LinkLimits limits;
  limits.moveMs = opt.moveSeconds * 1000;
  limits.seatLinkMs = opt.seatLinkSeconds * 1000;
  LinkCounter links(limits.perAddress);
  if (runsTables && !StartTables(opt, *storage, limits, links, &tables)) return 1;
  // The claim beats; a connection the database dropped loses it: it is taken
  // again, and a process that finds it taken by another stops rather than book twice.
  QTimer claim;
  QObject::connect(&claim, &QTimer::timeout, &app, [&] {
    try {
      if (storage->HoldTableServers()) return;
      std::fprintf(stderr,
                   "zarnet-services: another process took the table servers over: stopping\n");
      app.exit(1);
    } catch (const StorageError& e) {
      std::fprintf(stderr, "zarnet-services: %s\n", e.what());
    }
  });
  if (runsTables) claim.start(kTableBeatSeconds * 1000);
  // Photo upload runs beside the table servers: one process per database.
  const bool ownsPhotos = runsTables && opt.ftp != 0;

  const char* kReplyType = "text/html; charset=windows-1251";
  const std::vector<std::string> proxies = opt.proxies;
  const auto callerOf = [&proxies](const HttpRequest& req) {
    return CallerAddress(req.remote, req.realIp, proxies);
  };
  const std::string listen = opt.listen;
  int httpPort = opt.http;
  const std::string downloads = opt.downloads;
  auto text = [](std::string body) {
    return HttpResponse{200, "text/plain; charset=utf-8", std::move(body)};
  };
  const HttpResponse notFound{404, "text/plain; charset=utf-8", {}};
  auto script = [](const std::string& path) -> std::optional<Script> {
    if (path == "/accounts") return Script::Accounts;
    if (path == "/tables") return Script::Tables;
    if (path == "/statistics") return Script::Statistics;
    if (path == "/tournament") return Script::Tournament;
    return std::nullopt;
  };
  // Kept replies and the two cheap texts come straight from the network thread.
  auto quick = [&](const HttpRequest& req) -> std::optional<HttpResponse> {
    if (req.method == "POST") {
      const auto which = script(req.path);
      if (!which) return notFound;
      if (auto kept = services.KeptReply(*which, req.body))
        return HttpResponse{200, kReplyType, std::move(*kept)};
      return std::nullopt;
    }
    if (req.method != "GET") return notFound;
    if (req.path == "/directory") {
      const std::string base =
          "http://" +
          (SafeHost(req.host) ? req.host : config.tableAddress + ":" + std::to_string(httpPort));
      return text(services.Directory(base));
    }
    if (req.path == "/get_ip.php") {
      const auto caller = callerOf(req);
      if (!caller) return HttpResponse{400, "text/plain; charset=utf-8", {}};
      return text(*caller);
    }
    return std::nullopt;
  };
  static const std::regex avatarPath(
      R"(/avatars/([A-Za-z0-9!(),@_-][A-Za-z0-9!(),.@_-]{0,11})\.jpg)");
  static const std::regex downloadPath(
      R"(/downloads/progr/cards/([A-Za-z0-9_-][A-Za-z0-9_.-]{0,99}))");
  auto slow = [&](const HttpRequest& req) -> HttpResponse {
    std::smatch m;
    try {
      if (req.method == "POST") {
        const auto address = callerOf(req);
        // A balancer we trust that does not say who is calling.
        if (!address) return {400, "text/plain; charset=utf-8", {}};
        const Caller caller{*address, std::time(nullptr)};
        switch (*script(req.path)) {
          case Script::Accounts:
            return {200, kReplyType, services.Accounts(req.body, caller)};
          case Script::Tables:
            return {200, kReplyType, services.Tables(req.body, caller)};
          case Script::Statistics:
            return {200, kReplyType, services.Statistics(req.body, caller)};
          case Script::Tournament:
            return {200, kReplyType, services.Tournament(req.body, caller)};
        }
      }
      if (std::regex_match(req.path, m, avatarPath)) {
        std::string body;
        const std::string path = avatars + "/" + m[1].str() + ".jpg";
        // A photo uploaded a moment ago is checked now, not at the next tick
        // (by the process that runs the upload server; the others share its folder).
        if (!ReadFile(path, &body)) {
          if (!ownsPhotos) return notFound;
          try {
            photos.Process(std::time(nullptr));
          } catch (const std::exception& e) {
            std::fprintf(stderr, "zarnet-services: %s\n",
                         e.what());  // a published photo is still served
          }
          if (!ReadFile(path, &body)) return notFound;
        }
        return {200, "image/jpeg", std::move(body)};
      }
      if (std::regex_match(req.path, m, downloadPath)) {
        std::string body;
        const std::string name = m[1].str();
        // Only the libraries: the folder may hold other files.
        const bool library = name.size() > 4 && (name.ends_with(".dll") || name.ends_with(".lst"));
        if (!library || !ReadFile(downloads + "/" + name, &body)) return notFound;
        return {200, "application/octet-stream", std::move(body)};
      }
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zarnet-services: %s\n", e.what());
      return {503, "text/plain; charset=utf-8", {}};
    }
    return notFound;
  };

  // Many open connections cost no thread; what blocks runs on the pool, whose
  // queue refuses with 503 once full.
  std::unique_ptr<WorkPool> pool;
  std::unique_ptr<HttpFront> front;
  FrontLimits frontLimits;
  frontLimits.request = std::chrono::seconds(opt.requestSeconds);
  frontLimits.idle = std::chrono::seconds(opt.idleSeconds);
  frontLimits.connections = opt.connections;
  std::string listenError;
  if (runsHttp) {
    pool = std::make_unique<WorkPool>(opt.threads, opt.queue ? opt.queue : 16 * opt.threads);
    front = std::make_unique<HttpFront>(frontLimits, *pool, quick, slow);
    httpPort = front->Listen(opt.listen, opt.http, &listenError);
  }
  if (httpPort < 0) {
    std::fprintf(stderr, "zarnet-services: cannot listen for HTTP on %s:%d: %s\n", listen.c_str(),
                 opt.http, listenError.c_str());
    return 1;
  }
  if (runsHttp) front->Start(opt.ioThreads);

  // Writes through other instances on the same database show in the kept
  // replies within one poll.
  std::mutex pollMutex;
  std::condition_variable pollWake;
  bool pollStop = false;
  std::thread versionPoll;
  if (runsHttp)
    versionPoll = std::thread([&] {
      std::unique_lock lock(pollMutex);
      while (!pollWake.wait_for(lock, kVersionPoll, [&] { return pollStop; })) {
        lock.unlock();
        try {
          storage->RefreshVersions();
        } catch (const std::exception&) {
          // The database is away; the requests report it.
        }
        lock.lock();
      }
    });

  FtpServer ftp;
  if (ownsPhotos && !photos.Watch())
    std::fprintf(stderr, "zarnet-services: the photo inbox cannot be watched\n");
  if (ownsPhotos) {
    std::string error;
    if (!ftp.Start(opt.listen, opt.ftp, opt.data, inbox, &error))
      std::fprintf(stderr, "zarnet-services: photo upload is off: %s\n", error.c_str());
  }
  QTimer photoTick;
  QObject::connect(&photoTick, &QTimer::timeout, &app, [&] {
    try {
      photos.Process(std::time(nullptr));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "zarnet-services: %s\n", e.what());
    }
  });
  if (ownsPhotos) photoTick.start(100);  // a new photo shows within 0.1 s of its upload

  // SIGTERM and SIGINT end the event loop through a pipe.
  if (pipe2(signalPipe, O_CLOEXEC) != 0) return 1;
  QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] { app.quit(); });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  if (runsHttp)
    std::printf("ready http=%d\n", httpPort);
  else
    std::printf("ready tables=%d\n", opt.tablesBase);
  std::fflush(stdout);
  const int rc = app.exec();

  if (front) front->Stop();
  pool.reset();  // before the front: queued jobs hold its connections
  {
    std::lock_guard lock(pollMutex);
    pollStop = true;
  }
  pollWake.notify_all();
  if (versionPoll.joinable()) versionPoll.join();
  ftp.Stop();
  tables.clear();
  if (runsTables) {
    try {
      storage->ReleaseTableServers();
    } catch (const StorageError& e) {
      std::fprintf(stderr, "zarnet-services: %s\n", e.what());
    }
  }
  return rc;
}
