// SPDX-License-Identifier: GPL-3.0-or-later
// The statistics window opened over a long history: 1,000 series in the
// history files and 1,000 deals in the coach's journal, against the history
// window over the same files as the reference of the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>
#include <filesystem>

#include "app/form_history.h"
#include "app/form_stats.h"
#include "base/atomic_file.h"
#include "engine/engine.h"
#include "records/coach_journal.h"
#include "records/history.h"

namespace {

using namespace zarnet;

// Built once on first use and shared by both benchmarks; the static QTemporaryDir keeps the files
// until the program exits.
const std::string& Folder() {
  static QTemporaryDir dir;
  static const std::string folder = [] {
    const std::string f = dir.path().toStdString();
    const HistoryPlace place{f, "Zarnet.clb"};
    std::filesystem::create_directories(place.Folder());
    // 1,000 series: 840 in file 1, 160 in file 2.
    for (int file = 1, done = 0; done < 1000; ++file) {
      std::vector<std::string> lines;
      for (int i = 0; i < kHistoryEntriesPerFile && done < 1000; ++i, ++done) {
        // Every seventh series (done % 7 == 0) belongs to "Other"; the third field runs from -50
        // to 50 as (done × 37) % 101 - 50.
        const HisStr e{done % 7 ? "Tester" : "Other", 2 + done % 9, (done * 37) % 101 - 50,
                       (done % 400) / 100.0, kHistoryLocal};
        // Every entry gets the same time and date.
        lines.push_back(HistoryEntryLine(e, {12, 30, "01.03.2025"}));
      }
      ReplaceFile(place.FilePath(file), FormatHistoryFile(lines));
    }
    // 1,000 deals in the journal, played by the standard rules.
    NullView view;
    Game g(&view);
    g.rng.Seed(3);
    g.opt.OptFlyCards = false;
    std::string text;
    for (int d = 0; d < 1000; ++d) {
      StartDeal(g, d > 0);
      UpperButtonClick(g);
      JournalDeal deal;
      deal.log = BeginDealLog(g);
      // The 200-step guard caps each deal, so a stuck deal still ends.
      for (int guard = 0; guard < 200 && !g.gs.DealOver; ++guard) {
        if (g.gs.Turn == kTurnTrickDone)
          CollectTrick(g);
        else
          ComputerMove(g, g.gs.Turn);
        NoteDealProgress(deal.log, g.gs);
      }
      deal.name = "Tester";
      // Levels cycle 0, 1, 2 across the deals.
      deal.level = static_cast<uint8_t>(d % 3);
      text += JournalDealLine(deal) + "\n";
    }
    ReplaceFile(CoachJournalPath(place), text);
    return f;
  }();
  return folder;
}

void BM_OpenStatisticsWindow(benchmark::State& state) {
  const std::string& folder = Folder();
  // Each iteration builds the window, shows it and runs one pass of events; DoNotOptimize keeps
  // the shown series count in use.
  for (auto _ : state) {
    TFStats window(folder, "Tester", FormStyle{});
    window.show();
    QApplication::processEvents();
    benchmark::DoNotOptimize(window.Shown().series.size());
  }
}
BENCHMARK(BM_OpenStatisticsWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_OpenHistoryWindow(benchmark::State& state) {
  const std::string& folder = Folder();
  for (auto _ : state) {
    TFHistory window(folder, FormStyle{});
    window.show();
    QApplication::processEvents();
  }
}
BENCHMARK(BM_OpenHistoryWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  // Falls back to the offscreen platform unless one is set, so the windows open without a display.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
