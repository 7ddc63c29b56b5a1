// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on a real X screen with a window manager: the sizes fit
// the screen, maximising centres the largest size that fits, and both
// players' cards fly with the same frames. Run through under_wm.sh (1920x1080, openbox).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>

#include "app/main_window.h"
#include "table/card_paint.h"
#include "table/deck_faces.h"
#include "tests/app/window_play.h"
#include "tests/support/form_access.h"
#include "tests/support/scripted_desktop.h"

namespace zarnet {
namespace {

bool OnX() {
  return QGuiApplication::platformName() == "xcb";
}

// Points of the window around the stage (a margin of the window's own
// colour shows there when nothing is painted), and how many hold that colour.
int BareMarginPixels(const QImage& shown, const QRect& stage) {
  const QColor bare(0xc0, 0xc0, 0xc0);
  int bare_count = 0, sampled = 0;
  for (int i = 1; i < 20; ++i) {
    const int x = shown.width() * i / 20, y = shown.height() * i / 20;
    for (const QPoint q :
         {QPoint(x, 2), QPoint(x, shown.height() - 3), QPoint(2, y), QPoint(shown.width() - 3, y),
          QPoint(stage.left() / 2, y), QPoint((stage.right() + shown.width()) / 2, y)}) {
      if (stage.contains(q) || !shown.rect().contains(q)) continue;
      ++sampled;
      if (shown.pixelColor(q) == bare) ++bare_count;
    }
  }
  return sampled == 0 ? -1 : bare_count;
}

// How much the picture changes across the game's edge, against how much it
// changes from one pixel to the next just inside: a seam shows as a step
// far above the picture's own grain. Edges at the window's border are skipped.
struct EdgeSteps {
  double across = 0, inside = 0;
};
EdgeSteps StepsAtTheEdge(const QImage& shown, const QRect& stage) {
  auto step = [&](QPoint a, QPoint b) {
    const QRgb p = shown.pixel(a), q = shown.pixel(b);
    return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
           std::abs(qBlue(p) - qBlue(q));
  };
  EdgeSteps e;
  int n = 0;
  for (int y = stage.top() + 20; y < stage.bottom() - 20; y += 7)
    for (const auto& [out, in, deeper] :
         {std::array{QPoint(stage.left() - 1, y), QPoint(stage.left(), y),
                     QPoint(stage.left() + 1, y)},
          std::array{QPoint(stage.right() + 1, y), QPoint(stage.right(), y),
                     QPoint(stage.right() - 1, y)}}) {
      if (!shown.rect().contains(out)) continue;
      e.across += step(out, in), e.inside += step(in, deeper), ++n;
    }
  for (int x = stage.left() + 20; x < stage.right() - 20; x += 7)
    for (const auto& [out, in, deeper] :
         {std::array{QPoint(x, stage.top() - 1), QPoint(x, stage.top()),
                     QPoint(x, stage.top() + 1)},
          std::array{QPoint(x, stage.bottom() + 1), QPoint(x, stage.bottom()),
                     QPoint(x, stage.bottom() - 1)}}) {
      if (!shown.rect().contains(out)) continue;
      e.across += step(out, in), e.inside += step(in, deeper), ++n;
    }
  if (n > 0) e.across /= n, e.inside /= n;
  return e;
}

class ScreenTest : public ::testing::Test {
 protected:
  std::unique_ptr<TForm1> Open(int windowMode, bool fly = false, int speed = 4,
                               const std::function<void(Settings&)>& adjust = {}) {
    Settings s = testing::QuietSettings("Mr.X");
    s.WindowMode = windowMode;
    if (adjust) adjust(s);
    s.OptFlyCards = fly;
    s.FlySpeed = speed;
    testing::InstallProgramFolder(dir.path().toStdString(), s);
    auto form = testing::OpenWindow(dir.path().toStdString());
    testing::WindowsOf(*form).welcome = [](int) { return WelcomeResult{true, "Tester"}; };
    form->show();
    form->RunStartUp();
    form->EndIntro();
    // Nothing is painted before the window is on the screen.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    return form;
  }

  // Waits until the window manager has framed the window and the game has
  // taken the frame into account.
  static void Settle(const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 5000 && !done()) QTest::qWait(50);
    QTest::qWait(200);
  }

  static std::vector<TKuvCardsButton*> MenuButtons(TForm1& form) {
    std::vector<TKuvCardsButton*> all;
    for (const char* name : {"Button9", "Button10", "Button11", "BHistory", "BMode", "Panel4",
                             "Button1", "Button2", "Button3", "Button4", "Button5", "Button6"})
      all.push_back(form.findChild<TKuvCardsButton*>(name));
    return all;
  }

  testing::ScriptedDesktop desk;  // a box would wait for a click offscreen
  QTemporaryDir dir;
};

// "Full screen" is the window manager's: the whole screen, no title bar, the
// game's background wherever the game does not reach; F11 leaves it for a
// framed window of the whole-screen size and enters it again.
TEST_F(ScreenTest, FullScreenIsTheManagersAndF11TogglesIt) {
  if (!OnX()) GTEST_SKIP() << "needs a window manager";
  auto form = Open(2);
  const QRect whole = form->screen()->geometry();
  Settle([&] {
    return form->isFullScreen() && form->size() == whole.size() &&
           TForm1TestAccess::Factors(*form).WindowWidth == whole.width();
  });
  ASSERT_TRUE(form->isFullScreen());
  EXPECT_EQ(form->size(), whole.size());
  EXPECT_EQ(form->windowHandle()->frameMargins().top(), 0);
  EXPECT_EQ(TForm1TestAccess::Stage(*form)->geometry(), form->rect());
  QTest::keyClick(form.get(), Qt::Key_F11);
  Settle([&] {
    return !form->isFullScreen() && form->windowHandle()->frameMargins().top() > 0 &&
           form->frameGeometry().height() <= whole.height();
  });
  EXPECT_FALSE(form->isFullScreen());
  QTest::keyClick(form.get(), Qt::Key_F11);
  Settle([&] { return form->isFullScreen() && form->size() == whole.size(); });
  EXPECT_TRUE(form->isFullScreen());
  EXPECT_EQ(form->size(), whole.size());
}

// The large size on the whole screen: the game sits centred, its background
// fills the rest.
TEST_F(ScreenTest, WholeScreenAroundTheLargeSizeShowsTheBackground) {
  if (!OnX()) GTEST_SKIP() << "needs a window manager";
  auto form = Open(5);
  form->showFullScreen();
  Settle([&] { return form->isFullScreen() && form->size() == form->screen()->geometry().size(); });
  ASSERT_TRUE(form->isFullScreen());
  const QRect stage = TForm1TestAccess::Stage(*form)->geometry();
  EXPECT_LT(stage.width(), form->width());
  const QImage shown = form->grab().toImage();
  EXPECT_EQ(BareMarginPixels(shown, stage), 0);
  QDir().mkpath(ZARNET_SHEETS_DIR);
  shown.save(QString(ZARNET_SHEETS_DIR) + "/full_screen_menu.png");
}

TEST_F(ScreenTest, FullScreenSizeFitsUnderTheTitleBar) {
  if (!OnX()) GTEST_SKIP() << "needs a window manager";
  auto form = Open(2);
  // Out of the manager's full screen, the size fits beside the title bar.
  Settle([&] { return form->isFullScreen(); });
  QTest::keyClick(form.get(), Qt::Key_F11);
  Settle([&] {
    return form->windowHandle()->frameMargins().top() > 0 && form->frameGeometry().height() <= 1080;
  });
  TForm1TestAccess::Timer1(*form).stop();
  const QRect screen = form->screen()->availableGeometry();
  ASSERT_GT(form->windowHandle()->frameMargins().top(), 0)
      << "no title bar: is the manager running?";
  EXPECT_TRUE(screen.contains(form->frameGeometry()))
      << form->frameGeometry().x() << "," << form->frameGeometry().y() << " "
      << form->frameGeometry().width() << "x" << form->frameGeometry().height();
  EXPECT_EQ(TForm1TestAccess::Factors(*form).WindowHeight, form->height());
  for (TKuvCardsButton* b : MenuButtons(*form)) {
    ASSERT_TRUE(b->isVisible()) << b->objectName().toStdString();
    const QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
    EXPECT_TRUE(screen.contains(r))
        << b->text().toStdString() << " at " << r.y() << "+" << r.height();
  }
}

TEST_F(ScreenTest, MaximisingCentresTheLargestSizeThatFits) {
  if (!OnX()) GTEST_SKIP() << "needs a window manager";
  auto form = Open(1);
  Settle([&] { return form->windowHandle()->frameMargins().top() > 0; });
  ASSERT_EQ(form->size(), QSize(760, 500));
  form->showMaximized();
  Settle([&] { return form->width() > 760 && TForm1TestAccess::Factors(*form).WindowWidth > 760; });
  // 1920 x 1080 less the title bar holds the large size, 1520 x 1000.
  EXPECT_GT(form->width(), 1520);
  EXPECT_EQ(TForm1TestAccess::Factors(*form).WindowWidth, 1520);
  EXPECT_EQ(TForm1TestAccess::Factors(*form).WindowHeight, 1000);
  const QRect stage = TForm1TestAccess::Stage(*form)->geometry();
  EXPECT_EQ(stage.size(), QSize(1520, 1000));
  EXPECT_LE(std::abs(stage.center().x() - form->rect().center().x()), 1);
  EXPECT_LE(std::abs(stage.center().y() - form->rect().center().y()), 1);
  for (TKuvCardsButton* b : MenuButtons(*form)) {
    const QRect r(b->mapTo(form.get(), QPoint(0, 0)), b->size());
    EXPECT_TRUE(stage.contains(r)) << b->text().toStdString();
  }
  // Around the game the window shows the game's background, not a bare margin.
  QImage shown = form->grab().toImage();
  EXPECT_EQ(BareMarginPixels(shown, stage), 0);
  QDir().mkpath(ZARNET_SHEETS_DIR);
  shown.save(QString(ZARNET_SHEETS_DIR) + "/maximised_menu.png");
  form->MenuLineClick(kSlotNewPlayer);
  QTest::qWait(100);
  shown = form->grab().toImage();
  EXPECT_EQ(BareMarginPixels(shown, stage), 0);
  // The margin meets the game without a seam.
  const EdgeSteps edge = StepsAtTheEdge(shown, stage);
  EXPECT_LE(edge.across, edge.inside * 1.5 + 1)
      << "across " << edge.across << ", inside " << edge.inside;
  shown.save(QString(ZARNET_SHEETS_DIR) + "/maximised_table.png");
  ASSERT_TRUE(form->QuitClick());
  form->showNormal();
  Settle([&] { return form->size() == QSize(760, 500); });
  EXPECT_EQ(form->size(), QSize(760, 500));
  EXPECT_EQ(TForm1TestAccess::Factors(*form).WindowWidth, 760);
  EXPECT_EQ(TForm1TestAccess::Stage(*form)->geometry(), QRect(0, 0, 760, 500));
}

// The whole-screen size, maximised, spreads over the window.
TEST_F(ScreenTest, MaximisedWholeScreenSizeSpreads) {
  if (!OnX()) GTEST_SKIP() << "needs a window manager";
  auto form = Open(2);
  Settle([&] { return form->windowHandle()->frameMargins().top() > 0; });
  form->showMaximized();
  // The whole-screen size is already about as wide before the manager maximises.
  Settle([&] {
    return form->isMaximized() && form->width() == form->screen()->availableGeometry().width() &&
           TForm1TestAccess::Factors(*form).WindowWidth == form->width() &&
           TForm1TestAccess::Factors(*form).WindowHeight == form->height();
  });
  EXPECT_EQ(TForm1TestAccess::Factors(*form).WindowWidth, form->width());
  EXPECT_EQ(TForm1TestAccess::Factors(*form).WindowHeight, form->height());
  EXPECT_EQ(TForm1TestAccess::Stage(*form)->geometry(), form->rect());
}

// Frames painted for one flight of the computer's card and one of the
// player's (a real click), beyond the flight's steps.
TEST_F(ScreenTest, BothPlayersCardsFlyWithTheSameFrames) {
  for (int speed : {1, 4}) {
    SCOPED_TRACE(speed);
    auto form = Open(1, true, speed);
    form->Table().PauseScale = 1;
    form->MenuLineClick(kSlotNewPlayer);
    form->Button7Click();
    GameState& gs = form->ProgramShown().game.gs;
    int extra[3] = {-1, -1, -1};  // by seat
    for (int guard = 0; guard < 8 && (extra[1] < 0 || extra[2] < 0); ++guard) {
      const int before = form->Table().FlightLayer->FramesPainted;
      int seat = 0;
      if (gs.Turn == 2) {
        testing::ClickCard(*form, 1);
        seat = 2;
      } else if (gs.Turn == 1) {
        form->Timer1Timer();
        seat = 1;
      } else {
        form->Button7Click();
        continue;
      }
      const int frames = form->Table().FlightLayer->FramesPainted - before;
      if (extra[seat] < 0) extra[seat] = frames - form->Table().LastFlightSteps;
    }
    ASSERT_GE(extra[1], 0);
    ASSERT_GE(extra[2], 0);
    // Every step shows, for either player.
    EXPECT_LE(std::abs(extra[1] - extra[2]), 1) << extra[1] << " " << extra[2];
    EXPECT_LE(extra[2], 2);
    EXPECT_GE(extra[2], 0);
  }
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The player's card, played by a real click and by a real key press through
// the X server (xdotool), flies at the computer's pace: as many frames beyond
// its steps, at intervals alike, at speeds 1 and 4.
TEST_F(ScreenTest, PlayersCardKeepsTheComputersPaceWithMouseAndKeys) {
  if (!OnX()) GTEST_SKIP() << "needs a window manager";
  const QString xdotool = QStandardPaths::findExecutable("xdotool");
  if (xdotool.isEmpty()) GTEST_SKIP() << "needs xdotool";
  for (int speed : {1, 4}) {
    for (bool keys : {false, true}) {
      SCOPED_TRACE(QString("speed %1, %2").arg(speed).arg(keys ? "keys" : "mouse").toStdString());
      auto form = Open(1, true, speed);
      form->Table().PauseScale = 1;
      Settle([&] { return form->windowHandle()->frameMargins().top() > 0; });
      form->activateWindow();
      ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
      struct Flight {
        int steps = 0;
        std::vector<qint64> frames;  // ns
      };
      std::vector<Flight> mine, computers;
      Flight* current = nullptr;
      QElapsedTimer clock;
      clock.start();
      TTableScreen& t = form->Table();
      t.OnFlightBegins = [&](QPoint from, QPoint to) {
        current = nullptr;
        // Played cards land in the table area's slots: the player's the lower one.
        const Rect& area = t.layout.table;
        if (to.x() != area.left + t.look.len(5)) return;
        if (to.y() == area.top + t.look.len(102)) current = &mine.emplace_back();
        if (to.y() == area.top + t.look.len(2)) current = &computers.emplace_back();
        if (current) current->steps = int(FlightPath(from.x(), from.y(), to.x(), to.y()).size());
      };
      t.FlightLayer->OnFramePainted = [&] {
        if (current) current->frames.push_back(clock.nsecsElapsed());
      };
      form->MenuLineClick(kSlotNewPlayer);
      form->Button7Click();
      GameState& gs = form->ProgramShown().game.gs;
      QElapsedTimer guard;
      guard.start();
      while ((mine.empty() || computers.empty()) && guard.elapsed() < 30000 && !gs.DealOver) {
        if (gs.DealPhase == 2 && gs.Turn == 2) {
          const size_t before = mine.size();
          if (keys) {
            QProcess::execute(xdotool, {"key", "1"});
          } else {
            const auto xs =
                LayoutHand(t.layout.hand[2].width, gs.HandCount[2], form->Art().CardWidth);
            const QPoint at = t.ImageCards[2]->mapToGlobal(QPoint(xs[0] + 5, 10));
            QProcess::execute(xdotool, {"mousemove", "--sync", QString::number(at.x()),
                                        QString::number(at.y()), "click", "1"});
          }
          QElapsedTimer wait;
          wait.start();
          while (mine.size() == before && wait.elapsed() < 3000) QTest::qWait(5);
          ASSERT_GT(mine.size(), before) << "the input did not play a card";
          while (current && wait.elapsed() < 5000 && t.flight.FlightRunning) QTest::qWait(5);
        } else if (t.Button7->isVisible() && t.Button7->isEnabled()) {
          form->Button7Click();
        } else {
          QTest::qWait(5);  // the computer moves on its own timer
        }
      }
      ASSERT_GE(mine.size(), 1u);
      ASSERT_GE(computers.size(), 1u);
      auto extra = [](const Flight& f) { return int(f.frames.size()) - f.steps; };
      auto intervals = [](const std::vector<Flight>& flights) {
        std::vector<double> ms;
        for (const Flight& f : flights)
          for (size_t i = 1; i < f.frames.size(); ++i)
            ms.push_back((f.frames[i] - f.frames[i - 1]) / 1e6);
        return ms;
      };
      const double minePace = Median(intervals(mine)), theirPace = Median(intervals(computers));
      std::printf(
          "speed %d %s: frames beyond steps %d (player) %d (computer); median interval %.2f ms "
          "(player) "
          "%.2f ms (computer)\n",
          speed, keys ? "keys" : "mouse", extra(mine[0]), extra(computers[0]), minePace, theirPace);
      // Every step shows, for either player.
      EXPECT_GE(extra(mine[0]), 0);
      EXPECT_LE(std::abs(extra(mine[0]) - extra(computers[0])), 1);
      // Alike pace: a flight paced by another clock (a frame every 66 ms
      // against every 10) or shown only at its end would be far off.
      EXPECT_LT(minePace, 2 * theirPace + 0.5);
      EXPECT_LT(theirPace, 2 * minePace + 0.5);
      t.OnFlightBegins = nullptr;
      t.FlightLayer->OnFramePainted = nullptr;
    }
  }
}

// Mean difference per pixel (red, green and blue summed) inside the two
// pictures' common rect less `inset` pixels at each side.
double MeanDifference(const QImage& one, const QImage& other, int inset) {
  const QImage a = one.convertToFormat(QImage::Format_RGB32),
               b = other.convertToFormat(QImage::Format_RGB32);
  const QRect r = a.rect().intersected(b.rect()).adjusted(inset, inset, -inset, -inset);
  double sum = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
             std::abs(qBlue(p) - qBlue(q));
    }
  return sum / (r.width() * r.height());
}

// Run with ZARNET_TEST_DPR=2: the table and the menu come in the screen's
// real pixels, the cards sharp rather than enlarged.
TEST_F(ScreenTest, FineScreenGetsRealPixels) {
  auto form = Open(1);
  const double dpr = form->devicePixelRatioF();
  if (dpr < 2) GTEST_SKIP() << "needs a screen of device pixel ratio 2 (ZARNET_TEST_DPR=2)";
  // A fixed deal: a card with few lines (an ace's single pip) differs too
  // little from its enlarged picture to tell the two apart.
  form->ProgramShown().game.rng.Seed(3);
  form->MenuLineClick(kSlotNewPlayer);
  form->Button7Click();
  ASSERT_EQ(form->ProgramShown().game.gs.HandCount[2], 3);
  TImageArea* hand = form->Table().ImageCards[2];
  // The keys' marks (digits, the chosen card's ring) show only while the hand has the focus.
  form->Table().ImageCards[2]->clearFocus();
  form->Table().DrawHand(2, true);
  const QImage grabbed = hand->grab().toImage();
  ASSERT_EQ(grabbed.size(), hand->size() * 2);
  const auto xs = LayoutHand(hand->width(), 3, form->Art().CardWidth);
  const QRect card(xs[0] * 2, 0, form->Art().CardWidth * 2, form->Art().CardHeight * 2);
  const QImage shown = grabbed.copy(card);
  // The card drawn straight into pixels of the ratio, and drawn in window
  // pixels then enlarged (sharp-edged or smooth) as a coarse table shows it.
  const CardCode code = form->ProgramShown().game.gs.Hand[2][1];
  QImage fine(card.size(), QImage::Format_ARGB32_Premultiplied);
  fine.setDevicePixelRatio(2);
  fine.fill(Qt::darkGreen);
  form->Art().DrawCard(0, 0, code, fine);
  QImage coarse(form->Art().CardWidth, form->Art().CardHeight, QImage::Format_ARGB32_Premultiplied);
  coarse.fill(Qt::darkGreen);
  form->Art().DrawCard(0, 0, code, coarse);
  // The rounded corners show the table underneath: only the inside counts.
  const double toFine = MeanDifference(shown, fine, 8);
  const double toEnlarged = std::min(
      MeanDifference(shown, coarse.scaled(card.size()), 8),
      MeanDifference(
          shown, coarse.scaled(card.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), 8));
  EXPECT_LT(toFine, 1.0);
  EXPECT_GT(toEnlarged, 5.0) << "the card is an enlarged coarse picture";
  QDir().mkpath(ZARNET_SHEETS_DIR);
  grabbed.save(QString(ZARNET_SHEETS_DIR) + "/dpr2_hand.png");

  const QImage table = form->grab().toImage();
  EXPECT_EQ(table.size(), form->size() * 2);
  table.save(QString(ZARNET_SHEETS_DIR) + "/dpr2_table.png");
  {
    TFormOptions options(form->ProgramShown().settings, *form, form->ProgramShown().ProgramFolder,
                         &form->Art(), form.get());
    options.show();
    options.grab().save(QString(ZARNET_SHEETS_DIR) + "/dpr2_options.png");
  }

  // The menu's captions and the window as a whole.
  form->ReturnToMenu();
  const QImage menu = form->grab().toImage();
  EXPECT_EQ(menu.size(), form->size() * 2);
  TKuvCardsButton* quit = form->findChild<TKuvCardsButton*>("Button11");
  const QImage button = quit->grab().toImage();
  EXPECT_EQ(button.size(), quit->size() * 2);
  menu.save(QString(ZARNET_SHEETS_DIR) + "/dpr2_menu.png");

  // The card fans beside the menu are scaled smoothly into the finer pixels:
  // their opaque inside is nearer the smooth enlargement than the sharp-edged one.
  QLabel* fan = nullptr;
  for (QLabel* l : form->findChildren<QLabel*>())
    if (l->movie() && l->isVisible()) fan = l;
  ASSERT_TRUE(fan);
  fan->movie()->jumpToFrame(0);
  const QImage frame = fan->movie()->currentImage().convertToFormat(QImage::Format_ARGB32);
  const QImage shownFan = fan->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(shownFan.size(), frame.size() * 2);
  const QImage smooth =
      frame.scaled(shownFan.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  const QImage sharp = frame.scaled(shownFan.size());
  double toSmooth = 0, toSharp = 0;
  for (int y = 0; y < smooth.height(); ++y)
    for (int x = 0; x < smooth.width(); ++x) {
      if (qAlpha(smooth.pixel(x, y)) < 255 || qAlpha(sharp.pixel(x, y)) < 255) continue;
      auto distance = [&](QRgb q) {
        const QRgb p = shownFan.pixel(x, y);
        return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q));
      };
      toSmooth += distance(smooth.pixel(x, y));
      toSharp += distance(sharp.pixel(x, y));
    }
  EXPECT_LT(toSmooth, toSharp) << "the fan is enlarged pixel by pixel";
}

// The cards of a finer screen against the same cards from their source at the
// real pixel size (the deck's SVG element, or the painter of the built-in design
// and of the back sets) and against the window-pixel pictures enlarged: in every
// window size, from a deck and built in, face and back.
TEST_F(ScreenTest, CardsComeFromTheirSourceAtRealPixels) {
  if (qEnvironmentVariableIntValue("ZARNET_TEST_DPR") < 2)
    GTEST_SKIP() << "needs ZARNET_TEST_DPR=2";
  for (const char* lib : {"KuvCards06A.dll", "KuvCards06B.dll"})
    ASSERT_TRUE(QFile::link(QString(ZARNET_PROGRAM_DIR) + "/" + lib, dir.filePath(lib)));
  QSvgRenderer standard(QDir("/usr/share/carddecks/svg-standard").filePath("standard.svgz"));
  ASSERT_TRUE(standard.isValid()) << "the card decks (kdegames-card-data-kf5) are missing";
  // Design 8 is the standard deck untouched; back set 5 is painted by the back
  // library's painter, set 1 holds the decks' own backs, the seventh (kept every
  // day) the standard deck's. Design 0 and back set 0 are built in.
  struct Case {
    const char* name;
    int windowMode;
    int design;
    int backSet;
  };
  for (const Case& c :
       {Case{"small", 1, 8, 5}, Case{"medium 1", 3, 8, 1}, Case{"medium 2", 4, 8, 5},
        Case{"large", 5, 8, 1}, Case{"small", 1, 0, 0}, Case{"medium 1", 3, 0, 0},
        Case{"medium 2", 4, 0, 0}, Case{"large", 5, 0, 0}}) {
    SCOPED_TRACE(QString("%1 window, design %2, back set %3")
                     .arg(c.name)
                     .arg(c.design)
                     .arg(c.backSet)
                     .toStdString());
    auto form = Open(c.windowMode, false, 4, [&](Settings& s) {
      s.FaceDesign = c.design;
      s.BackSet = c.backSet;
      s.BackAlwaysOne = true;
    });
    ASSERT_EQ(form->devicePixelRatioF(), 2.0);
    ASSERT_EQ(form->Art().FaceDesign, c.design);
    ASSERT_EQ(form->Art().BackSet, c.backSet);
    form->MenuLineClick(kSlotNewPlayer);
    form->Button7Click();
    ASSERT_EQ(form->ProgramShown().game.gs.HandCount[2], 3);
    CardArt& art = form->Art();
    const bool small = art.CardSizeClass == 1;
    const CardCode code = form->ProgramShown().game.gs.Hand[2][1];
    const int slot = FaceSlot(code), back = art.BackOfDay;
    const auto xs = LayoutHand(form->Table().ImageCards[2]->width(), 3, art.CardWidth);
    // Inside the outline in the small size, the whole card in the larger ones.
    const QRect rect = small ? QRect(2 * xs[0] + 2, 2, 138, 188)
                             : QRect(2 * xs[0], 0, 2 * art.CardWidth, 2 * art.CardHeight);
    const QSize design = small ? QSize(69, 94) : QSize(146, 198);
    auto onWhite = [&](const QImage& picture) {
      QImage flat(rect.size(), QImage::Format_ARGB32_Premultiplied);
      flat.fill(Qt::white);
      QPainter(&flat).drawImage(0, 0, picture);
      return flat;
    };
    QImage face(rect.size(), QImage::Format_ARGB32_Premultiplied);
    face.fill(Qt::transparent);
    if (c.design == 0) {
      const int rank = slot >= 41 ? 2 + (slot - 41) / 4 : 6 + (slot - 1) / 4;
      face = PaintBuiltInFace((slot - 1) % 4, rank, design, rect.size());
    } else {
      QPainter p(&face);
      p.setRenderHint(QPainter::Antialiasing);
      standard.render(&p, DeckElement(slot), QRectF(face.rect()));
    }
    ASSERT_EQ(back, 7);
    QImage backSource = c.backSet == 0 ? PaintBuiltInBack(back - 1, design, rect.size())
                                       : PaintBackOfSet(c.backSet, back, design, rect.size());
    if (c.backSet == 1) {
      backSource.fill(Qt::transparent);
      QPainter p(&backSource);
      p.setRenderHint(QPainter::Antialiasing);
      standard.render(&p, "back", QRectF(backSource.rect()));
    }
    struct Card {
      const char* what;
      int seat;
      QImage source;
      QImage held;  // what the window pixels are drawn from
      double sharpToSource = 0, toEnlarged = 0;
    } cards[2] = {{"face", 2, onWhite(face), small ? *art.FaceSmall(code) : *art.FaceLarge(code)},
                  {"back", 1, onWhite(backSource),
                   small ? art.SmallBack[back - 1] : art.LargeBack[back - 1]}};
    // The keys' marks (digits, the chosen card's ring) show only while the hand has the focus.
    form->Table().ImageCards[2]->clearFocus();
    form->Table().DrawHand(2, true);
    auto shown = [&](const Card& card) {
      return form->Table().ImageCards[card.seat]->grab().toImage().copy(rect);
    };
    QDir().mkpath(ZARNET_SHEETS_DIR);
    const QString tag = QString(ZARNET_SHEETS_DIR) +
                        QString("/dpr2_window%1_design%2").arg(c.windowMode).arg(c.design);
    form->grab().toImage().save(tag + ".png");
    for (Card& card : cards) {
      const QImage sharp = shown(card);
      sharp.save(tag + "_" + card.what + ".png");
      const QImage coarse =
          card.held.scaled(rect.size() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      card.sharpToSource = MeanDifference(sharp, card.source, 10);
      card.toEnlarged = std::min(
          MeanDifference(sharp, coarse.scaled(rect.size()), 10),
          MeanDifference(
              sharp, coarse.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
              10));
    }

    // Forced to the held pictures, as a library without its decks draws.
    art.PaintFinePictures = false;
    art.LoadFaceDesign();
    art.ChooseBackOfDay();
    form->Table().DrawHand(1, false);
    form->Table().DrawHand(2, true);
    for (const Card& card : cards) {
      SCOPED_TRACE(card.what);
      const double resampledToSource = MeanDifference(shown(card), card.source, 10);
      std::printf(
          "%s window, design %d, %s: to the source %.2f (resampled %.2f), to the enlarged picture "
          "%.2f\n",
          c.name, c.design, card.what, card.sharpToSource, resampledToSource, card.toEnlarged);
      // The same bound must fail for the resampled path, or it proves nothing.
      const double kMatch = 0.5;
      EXPECT_LT(card.sharpToSource, kMatch);
      EXPECT_GT(card.toEnlarged, 3 * kMatch) << "the card is the window-pixel picture enlarged";
      EXPECT_GT(resampledToSource, kMatch) << "the held pictures resampled pass for sharp";
    }
  }
}

}  // namespace
}  // namespace zarnet
