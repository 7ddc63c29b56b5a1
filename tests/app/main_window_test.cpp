// SPDX-License-Identifier: GPL-3.0-or-later
// The main window driven as a player drives it: through its buttons, clicks
// on the hand and the move driver's ticks, against real list files.
#include "app/main_window.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <filesystem>

#include "app/form_help.h"
#include "base/atomic_file.h"
#include "engine/cards.h"
#include "engine/engine.h"
#include "engine/series.h"
#include "records/history.h"
#include "records/player_list.h"
#include "table/form_common.h"
#include "table/form_options.h"
#include "table/settings.h"
#include "tests/app/window_play.h"
#include "tests/support/form_access.h"
#include "tests/support/scripted_desktop.h"

namespace zarnet {
namespace {

using testing::ClickCard;
using testing::PlayDeal;

class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path().toStdString();
    testing::InstallProgramFolder(folder, testing::QuietSettings("Mr.X"));
  }

  // A started window at the menu.
  std::unique_ptr<TForm1> Open() {
    auto form = testing::OpenWindow(folder);
    form->Table().PauseScale = 0;
    testing::WindowsOf(*form).welcome = [](int) { return WelcomeResult{true, "Tester"}; };
    testing::WindowsOf(*form).endOfGame = [this](int place, int32_t score, int) {
      endPlace = place;
      endScore = score;
    };
    form->show();
    form->RunStartUp();
    form->EndIntro();
    return form;
  }

  void PutPlayer(int slot, const std::string& name, int kon, int score) {
    auto lines = *ParsePlayerList(*ReadWholeFile(ListPath()));
    lines[slot] = BuildPlayerLine(name, 1.5, kon, score, EncodePassword(""));
    ReplaceFile(ListPath(), FormatPlayerList(lines));
  }

  std::string ListPath() const { return folder + "/" + kClubListName; }
  ListLines List() const { return *ParsePlayerList(*ReadWholeFile(ListPath())); }

  QTemporaryDir dir;
  std::string folder;
  testing::ScriptedDesktop desk;
  bool& confirmAnswer = desk.answer;
  std::vector<QString>& informed = desk.told;
  int endPlace = -1;
  int32_t endScore = 0;
};

TEST(MainWindowFolder, TrailingSeparatorOnce) {
  EXPECT_EQ(WithTrailingSeparator("/opt/zarnet"), "/opt/zarnet/");
  EXPECT_EQ(WithTrailingSeparator("/opt/zarnet/"), "/opt/zarnet/");
}

TEST_F(MainWindowTest, CreatedWithTheTableHiddenAndSeriesItemsOff) {
  auto formWindow = testing::OpenWindow(folder);
  TForm1& form = *formWindow;
  for (QWidget* w :
       {static_cast<QWidget*>(form.Table().ImageCards[1]),
        static_cast<QWidget*>(form.Table().ImageCards[2]),
        static_cast<QWidget*>(form.Table().ImageKoloda),
        static_cast<QWidget*>(form.Table().Button7), form.findChild<QWidget*>("Button1")})
    EXPECT_FALSE(w->isVisible());
  for (const char* name : {"Quit", "GenCount", "ChangeName", "MRadio", "MChat"})
    EXPECT_FALSE(form.findChild<QAction*>(name)->isEnabled()) << name;
}

TEST_F(MainWindowTest, MissingListEndsStartUpWithItsMessage) {
  std::filesystem::remove(ListPath());
  auto form = testing::OpenWindow(folder);
  form->RunStartUp();
  EXPECT_TRUE(TForm1TestAccess::StartUpFailed(*form));
  ASSERT_EQ(informed.size(), 1u);
  EXPECT_TRUE(informed[0].contains("Zarnet.clb"));
}

TEST_F(MainWindowTest, CoveringTheWindowDoesNotLoadSettingsAgain) {
  auto form = Open();
  form->ProgramShown().settings.FlySpeed = 2;
  form->repaint();
  QApplication::processEvents();
  EXPECT_EQ(form->ProgramShown().settings.FlySpeed, 2);
}

TEST_F(MainWindowTest, ClicksThatPlayNothing) {
  auto form = Open();
  form->MenuLineClick(kSlotNewPlayer);
  GameState& gs = form->ProgramShown().game.gs;
  ASSERT_TRUE(form->Table().TableShown());
  ASSERT_EQ(gs.DealPhase, 1);
  // Before the deal is begun: the message panel says what comes first, once.
  ClickCard(*form, 1);
  EXPECT_EQ(gs.HandCount[2], 3);
  auto said = [&] {
    QString all;
    for (int j = 1; j <= 4; ++j) all += form->Table().memo.line[j] + " ";
    return all.simplified();
  };
  const QString hint = WordText(WordId::PressTheButton).arg(WordText(WordId::ToBegin));
  EXPECT_TRUE(said().endsWith(hint)) << said().toStdString();
  ClickCard(*form, 2);
  EXPECT_EQ(said().count(hint), 1) << said().toStdString();
  QTest::mouseClick(form->Table().Button7, Qt::LeftButton);
  ASSERT_EQ(gs.DealPhase, 2);
  // The new player leads the first deal; while the computer answers a click plays nothing.
  ASSERT_EQ(gs.Turn, 2);
  ClickCard(*form, 1);
  ASSERT_EQ(gs.Turn, 1);
  EXPECT_EQ(gs.HandCount[2], 2);
  ClickCard(*form, 1);
  EXPECT_EQ(gs.HandCount[2], 2);
  form->Timer1Timer();
  EXPECT_EQ(gs.Turn, kTurnTrickDone);
  EXPECT_TRUE(form->Table().Button7->isEnabled());
}

TEST_F(MainWindowTest, KeysPlayTheSlotAndPressTheUpperButton) {
  auto form = Open();
  form->MenuLineClick(kSlotNewPlayer);
  GameState& gs = form->ProgramShown().game.gs;
  QTest::keyClick(form.get(), Qt::Key_Return);
  ASSERT_EQ(gs.DealPhase, 2);
  const CardCode second = gs.Hand[2][2];
  QTest::keyClick(form.get(), Qt::Key_2);
  EXPECT_EQ(gs.Table[1], second);  // the led card
  form->Timer1Timer();
  QTest::keyClick(form.get(), Qt::Key_Space);
  EXPECT_EQ(gs.Table[1], EmptyCard);                 // the trick was collected
  EXPECT_FALSE(form->Table().Button7->isEnabled());  // its "Ok" is spent
}

TEST_F(MainWindowTest, ReplaceDeuceOfferIsWithdrawnOnPlay) {
  auto form = Open();
  // Trump hearts; the player's hand (deck 4..6) holds the two of hearts. A
  // new player leads the first deal.
  const std::vector<std::string> chosen = {"5\xE1", "6\xE1", "7\xE1", "2\xF7", "4\xEA", "5\xEA"};
  const std::string underDeck = "\xD2\xF7";
  std::string deck;
  for (const auto& c : chosen) deck += c;
  for (int k = 1; k <= 40; ++k) {
    const std::string b = kDeckTable[k].code.Bytes();
    if (b == underDeck || std::find(chosen.begin(), chosen.end(), b) != chosen.end()) continue;
    deck += b;
  }
  deck += underDeck;
  ASSERT_EQ(deck.size(), 80u);
  form->ProgramShown().game.PresetDeck = deck;
  form->MenuLineClick(kSlotNewPlayer);
  GameState& gs = form->ProgramShown().game.gs;
  ASSERT_EQ(gs.Trump, '\xF7');
  QTest::mouseClick(form->Table().Button7, Qt::LeftButton);
  ASSERT_EQ(gs.Turn, 2);
  form->Timer1Timer();
  EXPECT_TRUE(form->Table().Button8->isEnabled());
  EXPECT_EQ(form->Table().lowerText, ButtonText::ReplaceDeuce);
  ClickCard(*form, 1);
  EXPECT_FALSE(form->Table().Button8->isEnabled());
}

TEST_F(MainWindowTest, QuittingRemovesTheLineLeavingBooksIt) {
  PutPlayer(1, "Quitter", 10, 40);
  PutPlayer(2, "Stayer", 10, 40);
  {
    auto form = Open();
    form->MenuLineClick(1);
    QTest::mouseClick(form->Table().Button7, Qt::LeftButton);
    ASSERT_TRUE(form->QuitClick());
    EXPECT_FALSE(form->Table().TableShown());
    EXPECT_TRUE(form->MenuShown());
  }
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(List()[k].find("Quitter"), std::string::npos);
  {
    auto form = Open();
    int slot = 0;
    for (int k = 1; k <= 5; ++k)
      if (List()[k].rfind("Stayer", 0) == 0) slot = k;
    ASSERT_GT(slot, 0);
    form->MenuLineClick(slot);
    PlayDeal(*form);
    QTest::mouseClick(form->Table().Button8, Qt::LeftButton);
    EXPECT_FALSE(form->Table().TableShown());
  }
  bool found = false;
  for (int k = 1; k <= 5; ++k) {
    const ListPlayer p = ParsePlayerLine(List()[k]);
    if (p.Name.rfind("Stayer", 0) == 0) {
      found = true;
      EXPECT_EQ(p.KonNo, 11);
    }
  }
  EXPECT_TRUE(found);
}

TEST_F(MainWindowTest, WholeSeriesThroughTheWindowIsFiled) {
  auto form = Open();
  form->MenuLineClick(kSlotNewPlayer);
  for (int deal = 1; deal <= 3; ++deal) {
    PlayDeal(*form);
    if (deal < 3) {
      ASSERT_TRUE(form->Table().Button7->isEnabled());
      QTest::mouseClick(form->Table().Button7, Qt::LeftButton);
      ASSERT_FALSE(form->ProgramShown().game.gs.DealOver);
    }
  }
  EXPECT_EQ(form->ProgramShown().game.gs.KonNo, 3);
  QTest::mouseClick(form->Table().Button8, Qt::LeftButton);
  EXPECT_TRUE(form->MenuShown());
  bool filed = false;
  for (int k = 1; k <= 5; ++k) {
    const ListPlayer p = ParsePlayerLine(List()[k]);
    if (p.Name.rfind("Tester", 0) == 0) filed = p.KonNo == 3;
  }
  EXPECT_TRUE(filed);
  const HistoryPlace place{folder, kClubListName};
  const auto files = ListHistoryFiles(place);
  ASSERT_FALSE(files.empty());
  const std::string text = ReadWholeFile(place.FilePath(1)).value_or("");
  EXPECT_NE(text.find("Tester"), std::string::npos);
}

// With "Collect tricks by themselves" ticked in the options, a finished trick
// goes after a short pause of the move driver's ticks, with no "Ok"; the next
// deal still waits for "To Begin".
TEST_F(MainWindowTest, TricksCollectThemselvesWhenAsked) {
  auto form = Open();
  {
    TFormOptions options(form->ProgramShown().settings, *form, form->ProgramShown().ProgramFolder,
                         &form->Art(), form.get());
    auto* box = options.findChild<QCheckBox*>("CheckBoxAutoCollect");
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isChecked());  // off unless asked for
    box->click();
  }
  form->MenuLineClick(kSlotNewPlayer);
  GameState& gs = form->ProgramShown().game.gs;
  QTest::mouseClick(form->Table().Button7, Qt::LeftButton);  // "To Begin"
  int tricksDone = 0, ticksWaited = 0;
  for (int guard = 0; guard < 2000 && !gs.DealOver; ++guard) {
    if (gs.Turn == kTurnTrickDone) {
      ++ticksWaited;
    } else if (ticksWaited > 0) {
      ++tricksDone;
      EXPECT_GE(ticksWaited, 3);  // a pause to see the trick, not at once
      ticksWaited = 0;
    }
    if (gs.DealPhase == 2 && gs.Turn == 2) {
      ClickCard(*form, 1);
    } else {
      form->Timer1Timer();
    }
  }
  ASSERT_TRUE(gs.DealOver) << "tricks waited for Ok";
  EXPECT_GE(tricksDone, 19);
  const int32_t kon = gs.KonNo;
  for (int i = 0; i < 30; ++i) form->Timer1Timer();
  EXPECT_TRUE(gs.DealOver);
  EXPECT_EQ(gs.KonNo, kon);
}

// A list the player keeps elsewhere behind a link is written through: the
// link stays and its target holds the filed series.
TEST_F(MainWindowTest, LinkedListIsWrittenThroughItsLink) {
  QTemporaryDir elsewhere;
  const std::string target = elsewhere.path().toStdString() + "/club.list";
  std::filesystem::rename(ListPath(), target);
  std::filesystem::create_symlink(target, ListPath());
  {
    auto form = Open();
    form->MenuLineClick(kSlotNewPlayer);
    PlayDeal(*form);
    QTest::mouseClick(form->Table().Button8, Qt::LeftButton);
  }
  ASSERT_TRUE(std::filesystem::is_symlink(ListPath()));
  EXPECT_EQ(std::filesystem::read_symlink(ListPath()), target);
  ASSERT_EQ(CheckPlayerList(target).status, ListStatus::Ok);
  EXPECT_EQ(ParsePlayerLine(List()[1]).Name.rfind("Tester", 0), 0u);
}

// Line 17 of either list starting with "1" turns the game Russian.
TEST_F(MainWindowTest, LanguageMarkOfEitherListIsRead) {
  for (const char* name : {kClubListName, kNetListName}) {
    testing::InstallProgramFolder(folder, testing::QuietSettings("Mr.X"));
    const std::string path = folder + "/" + name;
    auto lines = *ParsePlayerList(*ReadWholeFile(path));
    lines[17][0] = '1';
    ReplaceFile(path, FormatPlayerList(lines));
    auto form = Open();
    EXPECT_EQ(LanguageIndex(), 1) << name;
    SetLanguageIndex(0);
  }
}

// Counts the paints that reach the table's areas while the opponent searches.
class PaintsWhileSearching : public QObject {
 public:
  explicit PaintsWhileSearching(const TForm1& form) : form_(form) {}
  int count = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && form_.ComputerSearching()) ++count;
    return QObject::eventFilter(watched, e);
  }

 private:
  const TForm1& form_;
};

TEST_F(MainWindowTest, ExpertPlaysADealWhileTheTableKeepsRunning) {
  Settings s = testing::QuietSettings("Mr.X");
  s.Opponent = OpponentLevel::Expert;
  s.OptFlyCards = true;
  testing::InstallProgramFolder(folder, s);
  auto form = Open();
  form->MenuLineClick(kSlotNewPlayer);
  ASSERT_EQ(form->ProgramShown().game.opt.Opponent, OpponentLevel::Expert);
  GameState& gs = form->ProgramShown().game.gs;

  PaintsWhileSearching paints(*form);
  for (TImageArea* area :
       {form->Table().ImageStol, form->Table().ImageCards[1], form->Table().ImageCards[2]})
    area->installEventFilter(&paints);
  // Something on the table asks to be drawn every few milliseconds, as a
  // flight or the clock would; the ticks count only while the search runs.
  int ticksWhileSearching = 0;
  QTimer animation;
  animation.setInterval(4);
  QObject::connect(&animation, &QTimer::timeout, [&] {
    if (form->ComputerSearching()) ++ticksWhileSearching;
    form->Table().ImageStol->update();
  });
  animation.start();

  int computerMoves = 0;
  QElapsedTimer clock;
  clock.start();
  while (!gs.DealOver && clock.elapsed() < 120000) {
    TKuvCardsButton* upper = form->Table().Button7;
    if (upper->isVisible() && upper->isEnabled()) {
      QTest::mouseClick(upper, Qt::LeftButton);
    } else if (gs.DealPhase == 2 && gs.Turn == 2) {
      ClickCard(*form, 1);
    } else {
      const bool computerToMove = gs.Turn == 1;
      QTest::qWait(5);
      if (computerToMove && gs.Turn != 1) ++computerMoves;
    }
  }
  animation.stop();
  ASSERT_TRUE(gs.DealOver);
  EXPECT_TRUE(gs.TrickPoints[1] + gs.TrickPoints[2] == 120 ||
              gs.GameScore[1] + gs.GameScore[2] >= 120);
  EXPECT_GE(computerMoves, 3);
  EXPECT_GT(ticksWhileSearching, 0);
  EXPECT_GT(paints.count, 0);
}

// The expert starts thinking as soon as it is to move and its move lands when
// the thinking ends: with the move driver's timer stopped it still answers.
TEST_F(MainWindowTest, ExpertMoveLandsWithoutWaitingForATick) {
  Settings s = testing::QuietSettings("Mr.X");
  s.Opponent = OpponentLevel::Expert;
  testing::InstallProgramFolder(folder, s);
  auto form = Open();
  form->MenuLineClick(kSlotNewPlayer);
  GameState& gs = form->ProgramShown().game.gs;
  QTimer& timer = TForm1TestAccess::Timer1(*form);
  int landed = 0, waited = 0;
  for (int guard = 0; guard < 200 && !gs.DealOver; ++guard) {
    TKuvCardsButton* upper = form->Table().Button7;
    if (upper->isVisible() && upper->isEnabled()) {
      QTest::mouseClick(upper, Qt::LeftButton);
    } else if (gs.DealPhase == 2 && gs.Turn == 2) {
      ClickCard(*form, 1);
    } else if (gs.Turn == 1) {
      timer.stop();
      ++waited;
      if (QTest::qWaitFor([&] { return gs.Turn != 1; }, 20000))
        ++landed;
      else
        break;
    } else {
      QTest::qWait(5);
    }
  }
  EXPECT_TRUE(gs.DealOver);
  EXPECT_GE(waited, 10);
  EXPECT_EQ(landed, waited);
}

// The expert's move is played the moment it is thought out, so at the table
// it answers about as fast as the standard level, whose move waits for the
// move driver's tick. Both are timed in this run, over a deal each, flights
// off: from the player's card (or the collected trick that gives the computer
// the lead) to the computer's card.
TEST_F(MainWindowTest, ExpertAnswersAboutAsFastAsTheStandardLevel) {
  double averageMs[2] = {0, 0};
  int answers[2] = {0, 0};
  for (int level = 0; level < 2; ++level) {
    Settings s = testing::QuietSettings("Mr.X");
    s.Opponent = level == 0 ? OpponentLevel::Standard : OpponentLevel::Expert;
    testing::InstallProgramFolder(folder, s);
    auto form = Open();
    form->MenuLineClick(kSlotNewPlayer);
    GameState& gs = form->ProgramShown().game.gs;
    double totalMs = 0;
    for (int guard = 0; guard < 400 && !gs.DealOver; ++guard) {
      TKuvCardsButton* upper = form->Table().Button7;
      if (upper->isVisible() && upper->isEnabled() && (gs.DealPhase == 1 || gs.Turn != 1)) {
        QTest::mouseClick(upper, Qt::LeftButton);
      } else if (gs.DealPhase == 2 && gs.Turn == 2) {
        ClickCard(*form, 1);
      }
      if (gs.DealOver || gs.DealPhase != 2 || gs.Turn != 1) continue;
      QElapsedTimer clock;
      clock.start();
      while (gs.Turn == 1 && clock.elapsed() < 20000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
      }
      ASSERT_NE(gs.Turn, 1) << "no answer in 20 s";
      totalMs += clock.nsecsElapsed() / 1e6;
      ++answers[level];
    }
    ASSERT_TRUE(gs.DealOver);
    ASSERT_GE(answers[level], 5);
    averageMs[level] = totalMs / answers[level];
  }
  RecordProperty("standard_answer_ms", std::to_string(averageMs[0]));
  RecordProperty("expert_answer_ms", std::to_string(averageMs[1]));
  EXPECT_LT(averageMs[1] - averageMs[0], 30.0)
      << "standard " << averageMs[0] << " ms, expert " << averageMs[1] << " ms";
}

TEST_F(MainWindowTest, FiftiethDealStopsAndEntersTheTopTen) {
  PutPlayer(1, "Fifty", 49, 900);
  auto form = Open();
  form->MenuLineClick(1);
  PlayDeal(*form);
  EXPECT_EQ(form->ProgramShown().game.gs.KonNo, 50);
  EXPECT_FALSE(form->Table().Button7->isEnabled());
  ASSERT_TRUE(form->Table().Button8->isEnabled());
  QTest::mouseClick(form->Table().Button8, Qt::LeftButton);
  EXPECT_GE(endPlace, 1);
  const ListLines lines = List();
  bool inTopTen = false;
  for (int k = 6; k <= 15; ++k)
    if (lines[k].rfind("Fifty", 0) == 0) inTopTen = true;
  EXPECT_TRUE(inTopTen);
}

}  // namespace
}  // namespace zarnet

namespace zarnet {
namespace {

TEST(HelpPage, WrittenLanguageElseEnglish) {
  EXPECT_TRUE(HelpPageText("Rus").contains("Зарнет"));
  EXPECT_TRUE(HelpPageText("Eng").contains("Zarnet: the rules"));
  // No German page is written: the English one stands in.
  EXPECT_EQ(HelpPageText("Deu"), HelpPageText("Eng"));
  EXPECT_TRUE(AboutText().contains("Licen", Qt::CaseInsensitive));
}

}  // namespace
}  // namespace zarnet

namespace zarnet {
namespace {

TEST_F(MainWindowTest, RecordedDealIsWrittenAsAnAnimation) {
  Settings s = LoadSettings(folder, "Mr.X");
  s.RecordGames = true;
  s.FrameDelay = 300;
  SaveSettings(folder, s);
  auto form = Open();
  form->MenuLineClick(kSlotNewPlayer);
  QApplication::processEvents();  // the recording starts once the deal is shown
  ASSERT_TRUE(form->ProgramShown().recorder.Recording());
  PlayDeal(*form);
  EXPECT_FALSE(form->ProgramShown().recorder.Recording());
  const std::filesystem::path gifs = std::filesystem::path(folder) / "GIFGame";
  ASSERT_TRUE(std::filesystem::is_directory(gifs));
  int count = 0;
  for (const auto& e : std::filesystem::directory_iterator(gifs)) {
    ++count;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(e.path().c_str(), &error);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    // Unchanged pictures are dropped: far fewer frames than ticks, at least the deal's moves.
    EXPECT_GE(gif->ImageCount, 2);
    EXPECT_LE(gif->ImageCount, 250);
    GraphicsControlBlock first{}, last{};
    DGifSavedExtensionToGCB(gif, 0, &first);
    DGifSavedExtensionToGCB(gif, gif->ImageCount - 1, &last);
    EXPECT_EQ(first.DelayTime, 30);  // the frame delay, in hundredths
    EXPECT_EQ(last.DelayTime, 500);  // the final picture stands five seconds
    DGifCloseFile(gif, &error);
  }
  EXPECT_EQ(count, 1);
}

}  // namespace
}  // namespace zarnet

namespace zarnet {
namespace {

TEST_F(MainWindowTest, CornerPicturesOpenTheirWindowsFromTheMenuOnly) {
  auto form = Open();
  int account = 0, stats = 0, tour = 0, world = 0;
  testing::WindowsOf(*form).account = [&](bool) { ++account; };
  testing::WindowsOf(*form).statistics = [&] { ++stats; };
  testing::WindowsOf(*form).tournament = [&] { ++tour; };
  testing::WindowsOf(*form).worldTopTen = [&] { ++world; };
  for (TImageArea* icon : TForm1TestAccess::MenuIcon(*form)) {
    ASSERT_TRUE(icon->isVisible());
    EXPECT_FALSE(icon->picture.isNull());
    QTest::mouseClick(icon, Qt::LeftButton);
  }
  EXPECT_EQ(std::vector<int>({account, stats, tour, world}), std::vector<int>({1, 1, 1, 1}));
  form->MenuLineClick(kSlotNewPlayer);
  for (TImageArea* icon : TForm1TestAccess::MenuIcon(*form)) EXPECT_FALSE(icon->isVisible());
}

}  // namespace
}  // namespace zarnet
