// SPDX-License-Identifier: GPL-3.0-or-later
// A rated account series played through the main window, offscreen,
// against zarnet-services on loopback; and the program with no services.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <filesystem>

#include "app/main_window.h"
#include "base/atomic_file.h"
#include "engine/engine.h"
#include "engine/series.h"
#include "records/player_list.h"
#include "table/layout.h"
#include "table/settings.h"
#include "tests/app/window_play.h"
#include "tests/services/service_fixture.h"
#include "tests/support/form_access.h"
#include "tests/support/scripted_desktop.h"

namespace zarnet {
namespace {

using testing::ClickCard;
using testing::PlayDeal;

// Each test gets a temporary root holding the Zarnet program folder. The user file goes in the
// root, beside the folder.
class RatedSeries : public ::testing::Test {
 protected:
  void SetUp() override {
    root = tmp.path().toStdString();
    folder = root + "/Zarnet";
    std::filesystem::create_directory(folder);
    Settings s = testing::QuietSettings("Mr.X");
    // LaunchReported starts false, so the tests can see whether the start-up launch report reached
    // the services.
    s.LaunchReported = false;
    testing::InstallProgramFolder(folder, s);
  }

  // A started window at the menu, its services at `base`.
  std::unique_ptr<TForm1> Open(const std::string& base) {
    auto form = testing::OpenWindow(folder);
    form->Table().PauseScale = 0;
    // The addresses are stored in the program's settings and also copied into the live web client,
    // so both point at `base`.
    form->ProgramShown().webAddresses.scripts = {base + "accounts", base + "statistics",
                                                 base + "tables"};
    form->ProgramShown().webAddresses.directory = base + "directory";
    form->ProgramShown().webAddresses.avatars = base + "avatars/";
    form->ProgramShown().web.Addresses() = form->ProgramShown().webAddresses.scripts;
    // This replaces the account window with a counter. When the window is opened in a form that
    // allows switching, rated play is ticked only if `tickRated` is set.
    testing::WindowsOf(*form).account = [this, f = form.get()](bool switchable) {
      ++accountOpened;
      if (switchable && tickRated) f->ProgramShown().account.SetRatedPlay(true);
    };
    form->show();
    // The start-up login from a remembered user file runs here. Ending the intro leaves the window
    // at the menu.
    form->RunStartUp();
    form->EndIntro();
    return form;
  }

  QTemporaryDir tmp;
  std::string root, folder;
  testing::ScriptedDesktop desk;
  // `confirmAnswer` and `informed` are aliases into the scripted desktop, so tests set its answers
  // and read the messages it was told.
  bool& confirmAnswer = desk.answer;
  bool tickRated = true;
  int accountOpened = 0;
  std::vector<QString>& informed = desk.told;
};

TEST_F(RatedSeries, BookedAtTheStartSettledAtTheEndAbandonedKeepsTheCharge) {
  test::ServiceProcess service;
  ASSERT_TRUE(service.Start("sqlite"));
  const std::string base = "http://127.0.0.1:" + std::to_string(service.httpPort()) + "/";
  ServiceClient client;
  WebServices web(client, {base + "accounts", base + "statistics", base + "tables"});
  TKuvUser u;
  u.Nick = "Ranked";
  u.Pw = "pass1";
  u.City = "Omsk";
  u.EMail = "r@x.ru";
  // The account is registered straight through the services, and the user file is written so that
  // the window logs in at start-up.
  ASSERT_EQ(web.RegisterAccount(u), 0);
  ASSERT_TRUE(WriteUserFile(root + "/" + kUserFileName, {"Ranked", EncipherPassword("pass1")}));

  auto form = Open(base);
  ASSERT_EQ(form->ProgramShown().account.State, AccountState::LoggedIn);  // the start-up login
  EXPECT_TRUE(form->ProgramShown().settings.LaunchReported);  // the launch report went through
  EXPECT_TRUE(form->findChild<TKuvCardsButton*>("Button5")->text().startsWith("Ranked"));

  // The large window shows the information dial beside the menu.
  form->ProgramShown().settings.WindowMode = 4;
  // Mode 4 is the large window, where the dial beside the menu must be visible, drawn, and free of
  // the no-connection hint. Its picture is saved before the window goes back to mode 1.
  form->ApplyWindowMode();
  ASSERT_TRUE(TForm1TestAccess::ImClock2(*form)->isVisible());
  EXPECT_FALSE(TForm1TestAccess::ImClock2(*form)->picture.isNull());
  EXPECT_FALSE(TForm1TestAccess::ImClock2(*form)->toolTip().contains("NO CONNECT"));
  QDir().mkpath(ZARNET_SHEETS_DIR);
  form->grab().save(QString(ZARNET_SHEETS_DIR) + "/menu_with_dial.png");
  form->ProgramShown().settings.WindowMode = 1;
  form->ApplyWindowMode();

  form->MenuLineClick(5);
  ASSERT_EQ(accountOpened, 1);
  ASSERT_TRUE(form->Table().TableShown());
  EXPECT_EQ(form->ProgramShown().game.opt.PlayerSlot, kSlotAccount);
  TKuvGame g;
  ASSERT_TRUE(web.ReadGameResults("Ranked", "pass1", &g));
  EXPECT_EQ(g.Kon, 2);  // the provisional charge
  const double charged = g.Rating;
  EXPECT_DOUBLE_EQ(charged, AccountRatingStart(2, 0.0));

  PlayDeal(*form);
  // After the first deal, Button8 stays disabled; Button7 starts the second deal, and only then
  // can the series be closed.
  EXPECT_FALSE(form->Table().Button8->isEnabled());  // account deals come in pairs
  QTest::mouseClick(form->Table().Button7, Qt::LeftButton);
  PlayDeal(*form);
  ASSERT_TRUE(form->Table().Button8->isEnabled());
  // The difference is read before Button8 closes the series, and the settled record must match it.
  const int32_t diff = form->ProgramShown().game.gs.ScoreDiff;
  QTest::mouseClick(form->Table().Button8, Qt::LeftButton);
  EXPECT_TRUE(form->MenuShown());
  EXPECT_EQ(form->ProgramShown().account.State, AccountState::LoggedIn);
  ASSERT_TRUE(web.ReadGameResults("Ranked", "pass1", &g));
  EXPECT_EQ(g.Kon, 2);
  EXPECT_EQ(g.KonL, 2);
  EXPECT_EQ(g.Score, diff);
  EXPECT_NEAR(g.Rating, AccountRatingSettle(2, diff, charged), 1e-6);

  // A second rated series left through the menu keeps its charge.
  form->MenuLineClick(5);
  // Leaving through QuitClick settles nothing. Kon rises to 4, and the rating is a fresh charge on
  // top of the first settled rating.
  ASSERT_TRUE(form->Table().TableShown());
  ASSERT_TRUE(form->QuitClick());
  EXPECT_EQ(form->ProgramShown().account.State, AccountState::LoggedIn);
  ASSERT_TRUE(web.ReadGameResults("Ranked", "pass1", &g));
  EXPECT_EQ(g.Kon, 4);
  EXPECT_NEAR(g.Rating, AccountRatingStart(4, AccountRatingSettle(2, diff, charged)), 1e-6);

  // With the box left clear the account place starts nothing.
  tickRated = false;
  form->MenuLineClick(5);
  EXPECT_FALSE(form->Table().TableShown());

  // Booking without the services logs the player out.
  tickRated = true;
  service.Stop();
  informed.clear();
  form->MenuLineClick(5);
  EXPECT_FALSE(form->Table().TableShown());
  ASSERT_EQ(informed.size(), 1u);
  EXPECT_EQ(informed[0], QString::fromStdString(WordUtf8(WordId::CouldNotConnectToServer)));
  EXPECT_EQ(form->ProgramShown().account.State, AccountState::Guest);
}

// Port 9 gets no answer. Start-up must finish within ten seconds, leave the player a guest, and
// leave the launch report unsent.
TEST_F(RatedSeries, NoServicesStartsAsGuestWithoutHanging) {
  ASSERT_TRUE(WriteUserFile(root + "/" + kUserFileName, {"Ranked", EncipherPassword("pass1")}));
  const auto t0 = std::chrono::steady_clock::now();
  auto form = Open("http://127.0.0.1:9/");
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(10));
  EXPECT_TRUE(form->MenuShown() || !TForm1TestAccess::IntroRunning(*form));
  EXPECT_EQ(form->ProgramShown().account.State, AccountState::Guest);
  EXPECT_FALSE(form->ProgramShown().settings.LaunchReported);
  // The fifth line stays a list line and opens the welcome dialog.
  int welcomed = 0;
  // The welcome dialog is replaced by a counter. The account window's counter must stay at 0, so
  // the guest never reaches the account window.
  testing::WindowsOf(*form).welcome = [&](int) {
    ++welcomed;
    return WelcomeResult{};
  };
  form->MenuLineClick(6);
  EXPECT_EQ(welcomed, 1);
  EXPECT_EQ(accountOpened, 0);
}

}  // namespace
}  // namespace zarnet
