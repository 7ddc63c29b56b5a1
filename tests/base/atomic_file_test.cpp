// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace zarnet {
namespace {

using testing::ReadText;
using testing::TempDir;
using testing::WriteText;

// Keeps only the permission bits, masking off the file-type bits with 07777. If stat fails, `st`
// stays zeroed and the result is 0, which no expectation here matches.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// The first call creates the file with the explicit mode 0600. The second call passes no mode, so
// it must carry over the 0640 set by chmod in between rather than apply a default.
TEST(ReplaceFile, KeepsTheModeAndOwnerOfTheFileItReplaces) {
  TempDir dir;
  const std::string path = dir.File("list");
  ASSERT_TRUE(ReplaceFile(path, "one", 0600));
  EXPECT_EQ(ModeOf(path), 0600u);
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(ReplaceFile(path, "two"));
  EXPECT_EQ(ReadText(path), "two");
  EXPECT_EQ(ModeOf(path), 0640u);
  // Only root can chown to another owner, so the owner check runs only as root. Otherwise the test
  // covers modes alone.
  if (geteuid() == 0) {
    // Root rewriting a player's file leaves it the player's.
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_TRUE(ReplaceFile(path, "three"));
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
  }
}

// A directory at the target path must be refused, with its contents kept and no temporary left
// beside it.
TEST(ReplaceFile, RefusesWhatIsNoPlainFileAndLeavesIt) {
  TempDir dir;
  const std::string path = dir.File("ini");
  std::filesystem::create_directory(path);
  WriteText(path + "/inside", "kept");
  EXPECT_FALSE(ReplaceFile(path, "x"));
  EXPECT_EQ(ReadText(path + "/inside"), "kept");
  EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(path)));
  // A link where the temporary file goes is not followed.
  const std::string file = dir.File("file");
  // A symlink planted at the temporary path must make ReplaceFile fail rather than write through
  // it, so the link's target is never created.
  std::filesystem::create_symlink(dir.File("elsewhere"), TemporaryPathFor(file));
  EXPECT_FALSE(ReplaceFile(file, "x"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("elsewhere")));
}

// Writing through a link replaces the target's contents and keeps its 0640 mode. The link stays a
// link, and the temporary made next to the target is gone afterwards.
TEST(ReplaceFile, WritesThroughALinkThatStays) {
  TempDir dir;
  std::filesystem::create_directory(dir.File("kept"));
  const std::string target = dir.File("kept/list"), link = dir.File("list");
  WriteText(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  std::filesystem::create_symlink(target, link);
  ASSERT_TRUE(ReplaceFile(link, "new"));
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadText(target), "new");
  EXPECT_EQ(ModeOf(target), 0640u);
  EXPECT_FALSE(std::filesystem::exists(TemporaryPathFor(target)));
  // A link to nothing is refused, and nothing is made where it points.
  std::filesystem::create_symlink(dir.File("gone/list"), dir.File("dangling"));
  // The target's folder does not exist, so the call must fail.
  EXPECT_FALSE(ReplaceFile(dir.File("dangling"), "x"));
}

// RemoveStrayTemporaries deletes plain files named with the ".new~" suffix. A bare ".new" file and
// a directory carrying the suffix both survive. RemoveStrayTemporaryOf removes only the one
// temporary belonging to the named file.
TEST(ReplaceFile, StrayTemporariesGoAndEverythingElseStays) {
  TempDir dir;
  WriteText(dir.File("Zarnet.clb.new~"), "half");
  WriteText(dir.File("Zarnet.clb"), "whole");
  WriteText(dir.File("notes.new"), "mine");
  std::filesystem::create_directory(dir.File("folder.new~"));
  RemoveStrayTemporaries(dir.path());
  EXPECT_FALSE(std::filesystem::exists(dir.File("Zarnet.clb.new~")));
  EXPECT_EQ(ReadText(dir.File("Zarnet.clb")), "whole");
  EXPECT_TRUE(std::filesystem::exists(dir.File("notes.new")));
  EXPECT_TRUE(std::filesystem::is_directory(dir.File("folder.new~")));

  WriteText(dir.File("KuvUser.kuv.new~"), "half");
  WriteText(dir.File("other.new~"), "not ours");
  RemoveStrayTemporaryOf(dir.File("KuvUser.kuv"));
  EXPECT_FALSE(std::filesystem::exists(dir.File("KuvUser.kuv.new~")));
  EXPECT_TRUE(std::filesystem::exists(dir.File("other.new~")));
}

}  // namespace
}  // namespace zarnet
