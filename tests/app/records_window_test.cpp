// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's writes as an ordinary user meets them: fresh deals at
// every start, and every list, history or settings write that fails told
// with its message while the files on disk stay as they were.
//
// Run as root, the suite first becomes the unprivileged user "nobody", so
// read-only files and folders really refuse its writes.
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "app/form_history.h"
#include "app/main_window.h"
#include "base/atomic_file.h"
#include "i18n/words.h"
#include "records/history.h"
#include "records/player_list.h"
#include "table/settings.h"
#include "tests/app/window_play.h"
#include "tests/support/scripted_desktop.h"

namespace zarnet {
namespace {

// W turns a word's UTF-8 text into a QString, to compare it with the messages the desktop records.
QString W(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

class RecordsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Root ignores the permission bits these tests rely on; main drops to nobody before any test
    // runs.
    ASSERT_NE(geteuid(), 0u) << "the suite must run unprivileged";
    folder = dir.path().toStdString();
    testing::InstallProgramFolder(folder, testing::QuietSettings("Mr.X"));
  }

  // Open gives a started window with pauses removed and the intro ended. Its welcome always
  // accepts "Tester" and its end-of-game callback does nothing.
  std::unique_ptr<TForm1> Open() {
    auto form = testing::OpenWindow(folder);
    form->Table().PauseScale = 0;
    testing::WindowsOf(*form).welcome = [](int) { return WelcomeResult{true, "Tester", {}}; };
    testing::WindowsOf(*form).endOfGame = [](int, int32_t, int) {};
    form->show();
    form->RunStartUp();
    form->EndIntro();
    return form;
  }

  // A new player's series of one deal, filed by the lower button.
  void PlayOneDealSeries(TForm1& form) {
    form.MenuLineClick(kSlotNewPlayer);
    testing::PlayDeal(form);
    QTest::mouseClick(form.Table().Button8, Qt::LeftButton);
    ASSERT_TRUE(form.MenuShown());
  }

  std::string Path(const std::string& name) const { return folder + "/" + name; }
  HistoryPlace History() const { return {folder, kClubListName}; }
  // Told counts exact repeats, since the same message can be told more than once.
  int Told(const QString& text) const {
    return int(std::count(informed.begin(), informed.end(), text));
  }

  QTemporaryDir dir;
  std::string folder;
  testing::ScriptedDesktop desk;
  // informed is a reference to desk.told, so it sees every message told later. desk must be
  // declared before it.
  std::vector<QString>& informed = desk.told;
};

TEST_F(RecordsWindowTest, TwoStartsDealDifferentFirstHands) {
  std::array<CardCode, 41> decks[2];
  // Each pass opens and then destroys its own window, so the two decks come from two separate
  // starts.
  for (auto& deck : decks) {
    auto form = Open();
    form->MenuLineClick(kSlotNewPlayer);
    ASSERT_TRUE(form->Table().TableShown());
    deck = form->ProgramShown().game.gs.Deck;
  }
  EXPECT_NE(decks[0], decks[1]);
}

TEST_F(RecordsWindowTest, ReadOnlyListIsWarnedAtStartAndAtTheSeriesEnd) {
  const std::string list = Path(kClubListName);
  ListLines lines = *ParsePlayerList(*ReadWholeFile(list));
  // Slot 1 becomes a listed player, "Leaver", who is chosen again later with MenuLineClick(1). The
  // list is made read-only only after this rewrite.
  lines[1] = BuildPlayerLine("Leaver", 1.0, 3, 3, EncodePassword(""));
  ASSERT_TRUE(ReplaceFile(list, FormatPlayerList(lines)));
  ASSERT_EQ(chmod(list.c_str(), 0444), 0);
  const std::string before = *ReadWholeFile(list);
  auto form = Open();
  const QString warning = W(WordId::TheFile) + " \"" + QString::fromStdString(list) + "\"" +
                          W(WordId::HasIncorrectAttributes) + "\n" +
                          W(WordId::TheWorkOfTheProgramWillBeIncorrect);
  // At start exactly one message is told: the warning about the list's attributes.
  ASSERT_EQ(informed, std::vector<QString>{warning});
  PlayOneDealSeries(*form);
  // Filing the series fails once, as a disk write error. No history error is told.
  EXPECT_EQ(Told(W(WordId::ErrorOfDiskWriting)), 1);
  EXPECT_EQ(Told(W(WordId::CanntSaveHistory)), 0);
  EXPECT_EQ(*ReadWholeFile(list), before);
  // The entry is left out with the line, so list and history agree.
  EXPECT_FALSE(std::filesystem::exists(History().Folder()));

  // Leaving a listed player's series takes the line out: that write fails alike.
  form->MenuLineClick(1);
  QTest::mouseClick(form->Table().Button7, Qt::LeftButton);
  ASSERT_TRUE(form->QuitClick());
  // The quit tries to rewrite the read-only list and is told as a second disk error.
  EXPECT_EQ(Told(W(WordId::ErrorOfDiskWriting)), 2);
  EXPECT_EQ(*ReadWholeFile(list), before);
}

TEST_F(RecordsWindowTest, HistoryThatCannotBeWrittenIsToldAndKept) {
  {
    // The first window lives inside the block, so it is destroyed before the folder is made
    // read-only.
    auto form = Open();
    PlayOneDealSeries(*form);
    ASSERT_TRUE(informed.empty());
  }
  const std::string history = History().FilePath(1);
  const std::string before = *ReadWholeFile(history);
  // Without write permission on the folder, no file in it can be created or replaced.
  ASSERT_EQ(chmod(History().Folder().c_str(), 0555), 0);
  auto form = Open();
  PlayOneDealSeries(*form);
  // Write permission is restored before the checks, so the temporary folder can still be removed
  // if an assertion ends the test.
  chmod(History().Folder().c_str(), 0755);
  EXPECT_EQ(informed, std::vector<QString>{W(WordId::CanntSaveHistory)});
  EXPECT_EQ(*ReadWholeFile(history), before);
  // The list was written first and holds both series.
  int filed = 0;
  const ListLines lines = *ParsePlayerList(*ReadWholeFile(Path(kClubListName)));
  // rfind(..., 0) == 0 tests for a prefix. The first series and the second must both be filed as
  // Tester lines.
  for (int k = 1; k <= 5; ++k) filed += lines[k].rfind("Tester", 0) == 0;
  EXPECT_EQ(filed, 2);
}

TEST_F(RecordsWindowTest, SettingsThatCannotBeSavedAreToldOnClosing) {
  const std::string ini = Path(kSettingsFileName);
  ASSERT_EQ(chmod(ini.c_str(), 0444), 0);
  const std::string before = *ReadWholeFile(ini);
  auto form = Open();
  // Toggling between 6 and 1 makes sure the value changes, so closing has something to save.
  form->ProgramShown().settings.FlySpeed = form->ProgramShown().settings.FlySpeed == 6 ? 1 : 6;
  form->close();
  EXPECT_EQ(informed, std::vector<QString>{W(WordId::CantSaveOptions)});
  EXPECT_EQ(*ReadWholeFile(ini), before);
}

TEST_F(RecordsWindowTest, DamagedHistoryIsSetAsideByteForByte) {
  {
    auto form = Open();
    PlayOneDealSeries(*form);
  }
  const std::string history = History().FilePath(1);
  std::string damaged = *ReadWholeFile(history);
  // Flipping bit 0 of byte 20 damages the file while keeping its length.
  damaged[20] ^= 0x01;  // one bit of the first entry's name
  ASSERT_TRUE(ReplaceFile(history, damaged));
  // The damage must be detected before the window starts.
  ASSERT_FALSE(CheckHistoryFile(History(), 1).valid);
  auto form = Open();
  PlayOneDealSeries(*form);
  // The window starts and files the series without telling anything.
  EXPECT_TRUE(informed.empty());
  const std::vector<std::string> aside = SetAsideHistoryFiles(History());
  ASSERT_EQ(aside.size(), 1u);
  // The one file set aside is named after history file 1, followed by ".damaged-".
  EXPECT_EQ(aside[0].rfind(HistoryFileName(kClubListName, 1) + ".damaged-", 0), 0u);
  EXPECT_EQ(*ReadWholeFile(History().Folder() + "/" + aside[0]), damaged);
  // The new history file holds only the series just played.
  EXPECT_EQ(CheckHistoryFile(History(), 1).entries, 1);

  TFHistory window(folder, FormStyle{});
  const QLabel* note = window.findChild<QLabel*>("SetAsideNote");
  ASSERT_NE(note, nullptr);
  EXPECT_TRUE(note->text().startsWith(W(WordId::HistorySetAside)));
  EXPECT_TRUE(note->text().contains(QString::fromStdString(aside[0])));
  // The screenshot is saved only when ZARNET_SHEETS names a folder.
  if (const QByteArray sheets = qgetenv("ZARNET_SHEETS"); !sheets.isEmpty()) {
    window.adjustSize();
    window.grab().save(QString::fromUtf8(sheets) + "/history_set_aside.png");
  }
}

TEST_F(RecordsWindowTest, PrivateListStaysPrivateAfterASeries) {
  const std::string list = Path(kClubListName);
  struct stat st;
  ASSERT_EQ(stat(list.c_str(), &st), 0);
  // A new list is made with mode 0600; the rewrite below must keep that mode.
  EXPECT_EQ(st.st_mode & 0777, 0600u);  // as a new list is made
  const std::string before = *ReadWholeFile(list);
  auto form = Open();
  PlayOneDealSeries(*form);
  ASSERT_NE(*ReadWholeFile(list), before);
  ASSERT_EQ(stat(list.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(RecordsWindowTest, StrayTemporariesAreRemovedAtTheStart) {
  // Only the list's stray temporary is removed at start; an unrelated file in the folder stays.
  const std::string stray = TemporaryPathFor(Path(kClubListName));
  const std::string kept = Path("notes.txt");
  std::ofstream(stray) << "half a list";
  std::ofstream(kept) << "mine";
  auto form = Open();
  EXPECT_FALSE(std::filesystem::exists(stray));
  EXPECT_TRUE(std::filesystem::exists(kept));
}

}  // namespace
}  // namespace zarnet

int main(int argc, char** argv) {
  // Root may write anything; the nobody user meets the refusals players meet.
  if (geteuid() == 0) {
    const gid_t nobody = 65534;
    // The supplementary groups and the group are dropped before the user. Once setuid leaves root,
    // the process may no longer change them.
    if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) {
      std::perror("dropping to nobody");
      return 1;
    }
  }
  // Both defaults are set before QApplication is constructed, since the platform is chosen at that
  // point. A value already in the environment is left alone.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("SDL_AUDIODRIVER")) qputenv("SDL_AUDIODRIVER", "dummy");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
