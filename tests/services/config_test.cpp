// SPDX-License-Identifier: GPL-3.0-or-later
// The services' configuration file: the database address, password and all,
// comes from it and never shows on the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/version.h"
#include "tests/services/service_fixture.h"

using namespace zarnet::test;

namespace {

// The password must turn up nowhere: not in the process's command line, not in its environment and
// not in any error output.
constexpr const char* kPassword = "Pw-4711-secret";

// Reads in binary because /proc cmdline and environ separate entries with NUL bytes. A file that
// cannot be opened reads as an empty string.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The program's exit code and what it wrote to standard output and error.
int RunServices(const std::string& args, std::string* output) {
  // 2>&1 merges standard error into the captured stream. The function returns -1 if popen fails or
  // the program ends without a normal exit.
  FILE* f = popen((std::string(ZARNET_SERVICES_BIN) + " " + args + " 2>&1").c_str(), "r");
  if (!f) return -1;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) output->append(buf, n);
  const int status = pclose(f);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Each instance gets a fresh temporary directory, which the destructor removes with everything in
// it. dir is declared before path because path is built from it.
struct ConfigFile {
  std::string dir = MakeTempDir("zarnet-config");
  std::string path = dir + "/zarnet-services.conf";
  explicit ConfigFile(const std::string& text) { std::ofstream(path) << text; }
  ~ConfigFile() { RemoveTree(dir); }
};

}  // namespace

TEST(ServicesConfig, ThePostgresqlPasswordComesFromTheFileAndNotTheCommandLine) {
  PgCluster cluster;
  std::string why;
  if (!cluster.Start(&why)) GTEST_SKIP() << why;
  std::string url = cluster.Url();  // postgresql://zarnet@127.0.0.1:PORT/postgres
  // Inserts ":password" before the '@', which turns user@host into user:password@host.
  url.insert(url.find('@'), std::string(":") + kPassword);
  // The command line wins over the file: these ports would not open.
  ConfigFile conf(
      "# as the package ships it\n"
      "ZARNET_LISTEN=127.0.0.1\n"
      "ZARNET_TABLE_ADDRESS=\n"
      "ZARNET_HTTP_PORT=1\n"
      "ZARNET_FTP_PORT = 1\n"
      "ZARNET_DB=\"" +
      url + "\"\n");
  ServiceProcess services;
  ASSERT_TRUE(services.Start("", "", "--config " + conf.path));

  // Reads the running process's own argument list. Finding --config confirms that the process read
  // is the services, so the checks that follow cannot pass by reading the wrong one.
  std::string cmdline = ReadAll("/proc/" + std::to_string(services.pid()) + "/cmdline");
  ASSERT_NE(cmdline.find("--config"), std::string::npos) << "not the services' command line";
  EXPECT_EQ(cmdline.find(kPassword), std::string::npos);
  EXPECT_EQ(cmdline.find("postgresql"), std::string::npos);
  EXPECT_EQ(ReadAll("/proc/" + std::to_string(services.pid()) + "/environ").find(kPassword),
            std::string::npos);

  // It stores in PostgreSQL: a record goes in, and no SQLite file appears.
  EXPECT_EQ(services
                .Post("/tables",
                      "gid=808&nick=p1&city=Riga&country=1-012&score=500&R7=M&R8=5.7f&R9=#&R10=#*")
                .body,
            "$1\n");
  // The board read must start with the stored record: place 1, board 808, score 500, nick p1.
  EXPECT_EQ(services.Post("/tables", "gid=808").body.rfind("$1 808 500 p1 ", 0), 0u);
  // No zarnet.db in the data directory shows the record went to PostgreSQL and not to SQLite.
  EXPECT_FALSE(std::filesystem::exists(services.dataDir() + "/zarnet.db"));
  services.Stop();
  EXPECT_EQ(services.exitCode(), 0);
}

TEST(ServicesConfig, ABadFileStopsTheStartAndNamesTheLineButNotTheValue) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file at all
    const char* message;
  };
  // Every case must exit with code 2 and a message naming the line, as in ":2:". Some cases carry
  // the password as a value, and it must still never be echoed.
  const Case cases[] = {
      {"an unknown setting", "ZARNET_DB=sqlite\nZARNET_PASSWORD=Pw-4711-secret\n",
       ":2: not a setting: ZARNET_PASSWORD"},
      {"a line without '='", "ZARNET_DB sqlite\n", ":1: not a setting"},
      {"a key outside the services' names", "DB=postgresql://u:Pw-4711-secret@h/d\n",
       ":1: not a setting: DB"},
      {"a value the option refuses", "ZARNET_HTTP_PORT=http\n", "usage: zarnet-services"},
      {"no file", nullptr, "cannot read the configuration file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ConfigFile conf(c.text ? c.text : "");
    // For the no-file case only the file is removed. The directory stays, so the --data argument
    // still points at a folder that exists.
    if (!c.text) std::filesystem::remove(conf.path);
    std::string output;
    EXPECT_EQ(RunServices("--data " + conf.dir + " --config " + conf.path, &output), 2);
    EXPECT_NE(output.find(c.message), std::string::npos) << output;
    EXPECT_EQ(output.find(kPassword), std::string::npos) << output;
  }
}

TEST(ServicesConfig, HelpTellsWhereTheDatabaseAddressBelongsAndVersionAnswers) {
  std::string help, version;
  EXPECT_EQ(RunServices("--help", &help), 0);
  EXPECT_NE(help.find("--config FILE"), std::string::npos);
  // The help text must mention that the configuration file is kept readable only by root.
  EXPECT_NE(help.find("readable only by root"), std::string::npos);
  EXPECT_EQ(RunServices("--version", &version), 0);
  EXPECT_EQ(version, std::string("zarnet-services ") + ZARNET_VERSION + "\n");
}
