// SPDX-License-Identifier: GPL-3.0-or-later
// The window's costs: one step of a card flight in each card size, the cards
// of a screen of device pixel ratio 2, the cold start up to the intro's
// first frame, and how long the computer takes to answer at the table at the
// standard level and at the expert one (flights off, wall clock).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>

#include "app/game_windows.h"
#include "app/main_window.h"
#include "base/atomic_file.h"
#include "records/player_list.h"
#include "table/settings.h"
#include "table/sprite.h"
#include "tests/support/form_access.h"

namespace {

using namespace zarnet;

// One flight step: the old place restored from the clean buffer, the sprite
// composed at the new one, and the rectangle copied to the window buffer.
void BM_FlightStep(benchmark::State& state) {
  const double scale = state.range(0) == 1 ? 1.0 : 2.0;
  CardArt art(std::make_unique<ResourceSource>(QString()));
  art.Notice = [](const QStringList&) {};
  art.Scale = scale;
  art.SmallWindow = scale == 1.0;
  art.UpdateCardSize();
  art.LoadFaceDesign();
  art.LoadBackSet();
  const QSize size(Whole(760 * scale), Whole(500 * scale));
  QImage window(size, QImage::Format_RGB32);
  window.fill(Qt::darkGreen);
  QImage screen(size, QImage::Format_RGB32);
  CardFlight flight(art, {});
  flight.SetWindow({nullptr,
                    [&](const QImage& work, const QRect& r) {
                      QPainter p(&screen);
                      p.setCompositionMode(QPainter::CompositionMode_Source);
                      p.drawImage(r.topLeft(), work, r);
                    },
                    nullptr});
  flight.Prepare(window, CardCode{'5', '\xEA'}, 10, 10);
  int x = 10;
  for (auto _ : state) {
    x = x >= size.width() - 200 ? 10 : x + 1;
    flight.MoveSprite(x, 100);
  }
  state.SetLabel(scale == 1.0 ? "small window" : "large window");
}
BENCHMARK(BM_FlightStep)->Arg(1)->Arg(5)->Unit(benchmark::kMicrosecond);

// A design loaded for the large window on a screen of device pixel ratio 2,
// then its forty faces and the back of the day painted at the real pixel size.
void BM_FineCardsOfADesign(benchmark::State& state) {
  const int design = int(state.range(0));
  CardArt art(std::make_unique<ResourceSource>(ZARNET_PROGRAM_DIR));
  art.Notice = [](const QStringList&) {};
  art.Scale = 2.0;
  art.SmallWindow = false;
  art.DevicePixelRatio = 2.0;
  art.FaceDesign = design;
  int painted = 0;
  for (auto _ : state) {
    art.LoadFaceDesign();
    for (painted = 0; art.PaintAhead();) ++painted;
  }
  state.SetLabel(QString("design %1, %2 pictures of %3 x %4")
                     .arg(design)
                     .arg(painted)
                     .arg(art.CardWidth * 2)
                     .arg(art.CardHeight * 2)
                     .toStdString());
}
// Built in, then decks from the lightest to the heaviest.
BENCHMARK(BM_FineCardsOfADesign)
    ->Arg(0)
    ->Arg(8)
    ->Arg(2)
    ->Arg(35)
    ->Arg(32)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// From nothing to the intro's first frame: the window, the settings, the art.
void BM_ColdStartToIntro(benchmark::State& state) {
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  ReplaceFile(folder + "/" + kClubListName, InstallationList());
  ReplaceFile(folder + "/" + kNetListName, InstallationList());
  for (auto _ : state) {
    Program program(folder);
    TForm1 form(program);
    form.show();
    form.RunStartUp();
    benchmark::DoNotOptimize(TForm1TestAccess::IntroFrame(form).isNull());
  }
}
BENCHMARK(BM_ColdStartToIntro)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the player's card (or the collected trick that gives seat 1 the lead)
// to seat 1's card, averaged over a deal's moves, with flights and pauses
// off. Run it with the standard level first: that is the reference.
void BM_ComputerAnswer(benchmark::State& state) {
  const auto level = static_cast<OpponentLevel>(state.range(0));
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  ReplaceFile(folder + "/" + kClubListName, InstallationList());
  ReplaceFile(folder + "/" + kNetListName, InstallationList());
  Settings settings = DefaultSettings("Bench");
  settings.OptFlyCards = settings.SoundOn = settings.MusicOn = false;
  settings.Opponent = level;
  SaveSettings(folder, settings);
  Program program(folder);
  // The welcome dialog starts the new player's series at once.
  struct Welcoming : NoWindows {
    WelcomeResult OpenWelcome(int) override { return {true, "Bench", {}}; }
  } windows;
  TForm1 form(program);
  form.UseWindows(windows);
  form.Table().PauseScale = 0;
  form.show();
  form.RunStartUp();
  form.EndIntro();
  form.MenuLineClick(kSlotNewPlayer);
  GameState& gs = form.ProgramShown().game.gs;
  double totalMs = 0, worstMs = 0;
  long long answers = 0;
  for (auto _ : state) {
    for (int guard = 0; guard < 400 && !gs.DealOver; ++guard) {
      if (form.Table().Button7->isEnabled() && (gs.DealPhase == 1 || gs.Turn != 1)) {
        form.Button7Click();
      } else if (gs.DealPhase == 2 && gs.Turn == 2) {
        form.PlaySlot(1);
      }
      if (gs.DealOver || gs.DealPhase != 2 || gs.Turn != 1) continue;
      QElapsedTimer clock;
      clock.start();
      while (gs.Turn == 1 && clock.elapsed() < 30000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(200);
      }
      const double ms = clock.nsecsElapsed() / 1e6;
      totalMs += ms;
      worstMs = std::max(worstMs, ms);
      ++answers;
    }
    if (gs.DealOver && form.Table().Button7->isEnabled()) form.Button7Click();  // next deal
  }
  state.counters["answer_avg_ms"] = answers ? totalMs / answers : 0;
  state.counters["answer_worst_ms"] = worstMs;
  state.counters["answers"] = static_cast<double>(answers);
  state.SetLabel(level == OpponentLevel::Standard ? "standard (reference)" : "expert");
}
BENCHMARK(BM_ComputerAnswer)
    ->Arg(static_cast<int>(OpponentLevel::Standard))
    ->Arg(static_cast<int>(OpponentLevel::Expert))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QElapsedTimer sinceStart;
  sinceStart.start();
  QApplication app(argc, argv);
  std::printf("QApplication ready after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
