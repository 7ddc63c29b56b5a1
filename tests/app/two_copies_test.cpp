// SPDX-License-Identifier: GPL-3.0-or-later
// Two starts of the game on one program folder (an installed game, so the
// folder is the player's data folder): the second leaves the folder to the
// first, whose lists stay as they are, and a copy that was killed does not
// keep the folder from the next start.
#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <filesystem>
#include <functional>

#include "app/single_copy.h"
#include "records/player_list.h"

namespace zarnet {
namespace {

bool WaitFor(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done()) {
    if (t.elapsed() > ms) return false;
    QThread::msleep(20);
  }
  return true;
}

QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class TwoCopies : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp_.isValid());
    const QString root = tmp_.path();
    QDir().mkpath(root + "/bin");
    QDir().mkpath(root + "/share");
    QDir().mkpath(root + "/data");
    // prefix/share/zarnet beside prefix/bin makes it an installed game.
    std::filesystem::create_symlink(ZARNET_PROGRAM_DIR, (root + "/share/zarnet").toStdString());
    const std::string program = (root + "/bin/zarnet").toStdString();
    std::error_code e;
    std::filesystem::create_hard_link(ZARNET_BINARY, program, e);
    if (e) std::filesystem::copy_file(ZARNET_BINARY, program);
    folder_ = root + "/data/zarnet";
    env_ = QProcessEnvironment::systemEnvironment();
    env_.insert("XDG_DATA_HOME", root + "/data");
    env_.insert("HOME", root);
    env_.insert("QT_QPA_PLATFORM", "offscreen");
    env_.insert("SDL_AUDIODRIVER", "dummy");
  }

  void Start(QProcess& p) {
    p.setProcessEnvironment(env_);
    p.setProgram(tmp_.path() + "/bin/zarnet");
    p.start();
    ASSERT_TRUE(p.waitForStarted(5000));
  }

  static void Stop(QProcess& p) {
    if (p.state() == QProcess::NotRunning) return;
    p.kill();
    p.waitForFinished(5000);
  }

  QTemporaryDir tmp_;
  QString folder_;
  QProcessEnvironment env_;
};

TEST_F(TwoCopies, SecondStartLeavesTheFolderToTheFirst) {
  QProcess first, second, third;
  Start(first);
  const QString lock = folder_ + "/" + kLockFileName;
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(lock); }, 20000)) << "the first copy took no lock";
  const QByteArray club = Read(folder_ + "/" + kClubListName),
                   net = Read(folder_ + "/" + kNetListName);
  ASSERT_FALSE(club.isEmpty());

  Start(second);
  const bool ended = second.waitForFinished(15000);
  Stop(second);
  EXPECT_TRUE(ended) << "the second copy plays on the same folder";
  EXPECT_EQ(second.exitCode(), 0);
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_EQ(Read(folder_ + "/" + kClubListName), club);
  EXPECT_EQ(Read(folder_ + "/" + kNetListName), net);

  // Killed, the first leaves its lock behind; the next start takes it over.
  Stop(first);
  ASSERT_TRUE(QFile::exists(lock));
  Start(third);
  QThread::msleep(3000);
  EXPECT_EQ(third.state(), QProcess::Running) << "a dead copy's lock kept the folder";
  Stop(third);
}

}  // namespace
}  // namespace zarnet
