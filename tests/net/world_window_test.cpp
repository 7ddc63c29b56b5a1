// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's ways into the world boards and the chat room, with the
// services on loopback.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include "app/main_window.h"
#include "base/atomic_file.h"
#include "engine/engine.h"
#include "net/world_link.h"
#include "net/world_top.h"
#include "records/player_list.h"
#include "table/settings.h"
#include "tests/app/window_play.h"
#include "tests/services/service_fixture.h"
#include "tests/support/scripted_desktop.h"

namespace zarnet {
namespace {

using testing::ClickCard;
using testing::PlayDeal;

// Each test gets a fresh temporary program folder whose club list has a player named Fifty,
// settings with that player's passport, and a service on loopback with a WebServices client
// pointed at its three addresses.
class WorldWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path().toStdString() + "/Zarnet";
    QDir().mkpath(QString::fromStdString(folder));
    // A player one deal short of a game's end.
    auto lines = *ParsePlayerList(InstallationList());
    // Index 1 of the installation list is replaced by Fifty with 49 in the deals field; the first
    // test relies on one played deal then bringing KonNo to 50.
    lines[1] = BuildPlayerLine("Fifty", 1.5, 49, 900, EncodePassword(""));
    ReplaceFile(folder + "/" + kClubListName, FormatPlayerList(lines));
    ReplaceFile(folder + "/" + kNetListName, InstallationList());
    Settings s = DefaultSettings("Mr.X");
    // Flying cards, sound and music are off, so a deal played under the test runs without
    // animation or audio.
    s.OptFlyCards = false;
    s.SoundOn = false;
    s.MusicOn = false;
    // The first test reads this nick and city back from the Windows board, so both must be ones
    // the passport checks accept.
    s.PassportNick = "Fifty";
    s.PassportCity = "Kazan";
    SaveSettings(folder, s);
    // The ASSERT in SetUp ends the test when the service cannot start, so the tests never run
    // against a dead address.
    ASSERT_TRUE(service.Start("sqlite"));
    const std::string base = "http://127.0.0.1:" + std::to_string(service.httpPort());
    web = std::make_unique<WebServices>(
        client, ServiceAddresses{base + "/accounts", base + "/statistics", base + "/tables"});
  }

  // The welcome and end-of-game windows are replaced by stubs, so starting a game never waits for
  // a player's input.
  std::unique_ptr<TForm1> Open() {
    auto form = testing::OpenWindow(folder);
    form->Table().PauseScale = 0;
    testing::WindowsOf(*form).welcome = [](int) { return WelcomeResult{true, "Tester"}; };
    testing::WindowsOf(*form).endOfGame = [](int, int32_t, int) {};
    return form;
  }

  // Order matters: the window is shown, then started up, then the intro is ended, leaving the menu
  // on screen.
  void Start(TForm1& form) {
    form.show();
    form.RunStartUp();
    form.EndIntro();
  }

  // Runs `act` on the modal window as soon as it is up.
  static void WhenModal(std::function<void(QWidget*)> act) {
    // The poll closure is held by a shared_ptr that it also captures, so it outlives WhenModal's
    // return and can reschedule itself every 10 ms until a modal window appears.
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [act, poll] {
      if (QWidget* w = QApplication::activeModalWidget()) return act(w);
      QTimer::singleShot(10, *poll);
    };
    QTimer::singleShot(10, *poll);
  }

  testing::ScriptedDesktop desk;
  QTemporaryDir dir;
  std::string folder;
  test::ServiceProcess service;
  ServiceClient client;
  std::unique_ptr<WebServices> web;
};

TEST_F(WorldWindowTest, FiftiethDealScoreReachesTheWindowsBoard) {
  auto form = Open();
  TWorldLink world(form.get(), form->ProgramShown().settings, form->ProgramShown().ProgramFolder,
                   *web);
  testing::WindowsOf(*form).worldTopTenEntry = [&](int32_t score) { world.SubmitResult(score); };
  Start(*form);
  form->MenuLineClick(1);
  PlayDeal(*form);
  ASSERT_EQ(form->ProgramShown().game.gs.KonNo, 50);
  long long place = -1;
  int32_t shown = 0;
  // This is set up before the click because the result window is modal: the click below does not
  // return until act has closed it.
  WhenModal([&](QWidget* w) {
    auto* result = qobject_cast<TFormServerWrite*>(w);
    ASSERT_NE(result, nullptr);
    result->SendClick();
    place = result->ResultPlace;
    shown = result->ResultScore;
    result->accept();
  });
  // Only after this click is the fiftieth deal's score handed to SubmitResult through the
  // worldTopTenEntry hook.
  QTest::mouseClick(form->Table().Button8, Qt::LeftButton);
  EXPECT_EQ(shown, form->ProgramShown().game.gs.FinalScore);
  ASSERT_GE(place, 1);
  RecordList board;
  ASSERT_TRUE(web->ReadRecords(kWindowsBoard, &board));
  EXPECT_EQ(board[place].Nick, "Fifty");
  EXPECT_EQ(board[place].City, "Kazan");
  EXPECT_EQ(board[place].Score, shown);
}

// Clicking the indicator and triggering MChat each call the chat hook once, which is why opened
// ends at 2.
TEST_F(WorldWindowTest, MenuIndicatorAndChatItem) {
  auto form = Open();
  bool unread = true;
  int opened = 0;
  testing::WindowsOf(*form).chatNews = [&] { return unread; };
  testing::WindowsOf(*form).chat = [&] { ++opened; };
  int boards = 0;
  testing::WindowsOf(*form).worldTopTen = [&] { ++boards; };
  Start(*form);
  QPushButton* indicator = form->findChild<QPushButton*>("RxGIFAnChat");
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->isVisible());
  EXPECT_EQ(indicator->toolTip(), WordText(WordId::KuvChat));
  if (const QByteArray sheets = qgetenv("ZARNET_SHEETS"); !sheets.isEmpty()) {
    QDir().mkpath(QString::fromUtf8(sheets));
    form->grab().save(QString::fromUtf8(sheets) + "/world_menu_chat.png");
  }
  QTest::mouseClick(indicator, Qt::LeftButton);
  EXPECT_TRUE(form->findChild<QAction*>("MChat")->isEnabled());
  form->findChild<QAction*>("MChat")->trigger();
  EXPECT_EQ(opened, 2);
  form->findChild<QAction*>("MWorldTop")->trigger();
  EXPECT_EQ(boards, 1);
  // At the table the indicator goes away; back at the menu it follows the check.
  form->MenuLineClick(1);
  EXPECT_FALSE(indicator->isVisible());
  // During a deal MWorldTop does nothing, so the board counter stays at 1.
  form->findChild<QAction*>("MWorldTop")->trigger();  // not over a deal
  EXPECT_EQ(boards, 1);
  unread = false;
  // With no unread news, a fresh menu layout leaves the indicator hidden.
  form->LayoutMenuScreen();
  EXPECT_FALSE(indicator->isVisible());
}

}  // namespace
}  // namespace zarnet
