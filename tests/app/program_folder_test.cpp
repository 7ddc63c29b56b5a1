// SPDX-License-Identifier: GPL-3.0-or-later
// The program folder in the build tree and in an installation's prefix.
#include "app/program_folder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <vector>

#include "base/shared_files.h"

using namespace zarnet;

namespace {

// Write makes the parent folders first, so a path deep inside a fresh temporary tree can be
// written in one call. It reports success only when the file opens and every byte goes out.
bool Write(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Read gives an empty array when the file cannot be opened, so a missing file compares as empty
// content instead of stopping the test.
QByteArray Read(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A prefix with bin/ and share/zarnet/ holding the shipped lists, and an empty data home.
struct Prefix {
  // Members are initialised in declaration order, so tmp must stay first: bin, shared and home are
  // all built from its path. Home is a sibling of prefix/ and does not exist until
  // FindProgramFolder makes it.
  QTemporaryDir tmp;
  QString bin = tmp.filePath("prefix/bin");
  QString shared = tmp.filePath("prefix/share/zarnet");
  QString home = tmp.filePath("data");
  Prefix() {
    // Only bin is made here; share/zarnet comes into being through Write's mkpath.
    QDir().mkpath(bin);
    Write(shared + "/Zarnet.clb", "shipped club list\r\n");
    Write(shared + "/Zarnet.net", "shipped net list\r\n");
  }
};

}  // namespace

TEST(ProgramFolder, OutsideAnInstallationItIsTheProgramsOwnFolder) {
  QTemporaryDir tmp;
  const QString build = tmp.filePath("build/Zarnet");
  QDir().mkpath(build);
  // This tree has no share/zarnet beside the program, so the program's own folder is used and no
  // installed libraries are reported.
  const ProgramPlace place = FindProgramFolder(build, tmp.filePath("data"));
  EXPECT_EQ(place.folder, build);
  EXPECT_TRUE(place.installedLibraries.isEmpty());
  // Outside an installation the data home must not be created.
  EXPECT_FALSE(QFileInfo::exists(tmp.filePath("data")));
}

TEST(ProgramFolder, FirstStartMakesTheUsersFolderWithTheShippedLists) {
  Prefix p;
  const ProgramPlace place = FindProgramFolder(p.bin, p.home);
  ASSERT_TRUE(place.error.isEmpty()) << place.error.toStdString();
  EXPECT_EQ(place.folder, p.home + "/zarnet");
  EXPECT_EQ(place.installedLibraries, p.shared);
  EXPECT_EQ(Read(place.folder + "/Zarnet.clb"), "shipped club list\r\n");
  EXPECT_EQ(Read(place.folder + "/Zarnet.net"), "shipped net list\r\n");
  // The player's copy must be writable so the program can update its lists later.
  EXPECT_TRUE(QFileInfo(place.folder + "/Zarnet.clb").isWritable());
}

TEST(ProgramFolder, ALaterStartKeepsThePlayersListsAndRestoresAMissingOne) {
  Prefix p;
  // The first call makes home/zarnet with both lists. The test then edits one list and deletes the
  // other before the second call.
  ASSERT_FALSE(FindProgramFolder(p.bin, p.home).folder.isEmpty());
  ASSERT_TRUE(Write(p.home + "/zarnet/Zarnet.clb", "played club list\r\n"));
  ASSERT_TRUE(QFile::remove(p.home + "/zarnet/Zarnet.net"));
  const ProgramPlace place = FindProgramFolder(p.bin, p.home);
  ASSERT_TRUE(place.error.isEmpty()) << place.error.toStdString();
  // The edited list survives, so existing lists are not overwritten. The deleted one is copied
  // again from share/zarnet.
  EXPECT_EQ(Read(place.folder + "/Zarnet.clb"), "played club list\r\n");
  EXPECT_EQ(Read(place.folder + "/Zarnet.net"), "shipped net list\r\n");
}

TEST(ProgramFolder, AFolderThatCannotBeMadeOrFilledIsAnError) {
  // Each case spoils a fresh Prefix. It then expects an empty folder and an error whose text
  // contains the case's message.
  struct Case {
    const char* name;
    std::function<void(Prefix&)> spoil;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"a file stands in the folder's place", [](Prefix& p) { Write(p.home + "/zarnet", "x"); },
       "cannot make the folder"},
      {"the installation lacks a list", [](Prefix& p) { QFile::remove(p.shared + "/Zarnet.net"); },
       "cannot read"},
      {"a folder stands in a list's place",
       [](Prefix& p) {
         // Making home/zarnet first means the folder itself exists. The failure then comes from
         // copying, because a directory now stands where the shipped Zarnet.clb was.
         QDir().mkpath(p.home + "/zarnet");
         QFile::remove(p.shared + "/Zarnet.clb");
         QDir().mkpath(p.shared + "/Zarnet.clb");
       },
       "cannot read"},
  };
  for (const Case& c : cases) {
    // SCOPED_TRACE names the failing case in the test output.
    SCOPED_TRACE(c.name);
    Prefix p;
    c.spoil(p);
    const ProgramPlace place = FindProgramFolder(p.bin, p.home);
    EXPECT_TRUE(place.folder.isEmpty());
    EXPECT_TRUE(place.error.contains(c.message)) << place.error.toStdString();
  }
  // An empty data home is an error as well.
  Prefix p;
  EXPECT_FALSE(FindProgramFolder(p.bin, QString()).error.isEmpty());
}

TEST(ProgramFolder, AnInstalledGameKeepsTheSharedFilesInsideItsFolder) {
  Prefix p;
  // An earlier version left the login loose in the data folder; the chat settings
  // are already inside and stay as they are.
  ASSERT_TRUE(Write(p.home + "/KuvUser.kuv", "Kuv User File\r\nIvan\r\nx\r\n"));
  // The loose chat settings are stale. The copy already inside home/zarnet is the one that must
  // survive.
  ASSERT_TRUE(Write(p.home + "/KuvChatKuv.ini", "stale\r\n"));
  ASSERT_TRUE(Write(p.home + "/zarnet/KuvChatKuv.ini", "7\r\n1\r\n0\r\n"));
  // The third argument names the shared files that are brought inside the program folder.
  const ProgramPlace place = FindProgramFolder(p.bin, p.home, {"KuvUser.kuv", "KuvChatKuv.ini"});
  ASSERT_TRUE(place.error.isEmpty()) << place.error.toStdString();
  EXPECT_EQ(Read(place.folder + "/KuvUser.kuv"), "Kuv User File\r\nIvan\r\nx\r\n");
  // The login is moved, not copied: nothing is left in the data folder.
  EXPECT_FALSE(QFileInfo::exists(p.home + "/KuvUser.kuv"));
  EXPECT_EQ(Read(place.folder + "/KuvChatKuv.ini"), "7\r\n1\r\n0\r\n");

  const std::string folder = place.folder.toStdString();
  // This setting outlives the call and decides what SharedFilesFolder returns. Set to true, the
  // program folder itself is returned, with or without a trailing slash.
  KeepSharedFilesInside(true);
  EXPECT_EQ(SharedFilesFolder(folder), folder);
  EXPECT_EQ(SharedFilesFolder(folder + "/"), folder);
  // Set to false, the folder above is returned, here the data home.
  KeepSharedFilesInside(false);
  EXPECT_EQ(SharedFilesFolder(folder + "/"), p.home.toStdString());
}

TEST(ProgramFolder, APortableFolderLeavesTheSharedFilesAbove) {
  QTemporaryDir tmp;
  const QString build = tmp.filePath("build/Zarnet");
  QDir().mkpath(build);
  ASSERT_TRUE(Write(tmp.filePath("build/KuvUser.kuv"), "login"));
  // The build folder counts as portable, so KuvUser.kuv stays in build/ and the shared files
  // folder is the one above the program.
  const ProgramPlace place = FindProgramFolder(build, tmp.filePath("data"), {"KuvUser.kuv"});
  EXPECT_EQ(place.folder, build);
  EXPECT_EQ(Read(tmp.filePath("build/KuvUser.kuv")), "login");
  EXPECT_EQ(SharedFilesFolder(build.toStdString()), tmp.filePath("build").toStdString());
}
