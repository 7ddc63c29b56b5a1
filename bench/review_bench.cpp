// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's analyses, timed on one core: the review of a whole deal with
// every card known, the expert's move at each of the player's turns (what a
// hint costs), and the deal played out as the reference of the same run.
#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "engine/deal_review.h"
#include "engine/engine.h"

namespace {

using namespace zarnet;

// Deals played by the expert (seat 1) against the standard rules (seat 2),
// logged as the table logs them.
std::vector<DealLog> PlayedDeals(int count) {
  NullView view;
  Game g(&view);
  g.rng.Seed(2026);
  g.opt.OptFlyCards = false;
  g.opt.SoundOn = false;
  std::vector<DealLog> logs;
  for (int d = 0; d < count; ++d) {
    StartDeal(g, d > 0);
    UpperButtonClick(g);
    DealLog log = BeginDealLog(g);
    GameState& gs = g.gs;
    for (int guard = 0; guard < 200 && !gs.DealOver; ++guard) {
      if (gs.Turn == kTurnTrickDone)
        CollectTrick(g);
      else if (gs.Turn == 1)
        LevelComputerMove(g, 1, OpponentLevel::Strong);
      else
        ComputerMove(g, 2);
      NoteDealProgress(log, gs);
    }
    logs.push_back(log);
  }
  return logs;
}

const std::vector<DealLog>& Deals() {
  static const std::vector<DealLog> deals = PlayedDeals(16);
  return deals;
}

// The expert's moves at the player's turns, as the table thinks them out
// while the player thinks (not timed).
const std::vector<std::map<size_t, StrongChoice>>& ExpertMoves() {
  static const std::vector<std::map<size_t, StrongChoice>> moves = [] {
    std::vector<std::map<size_t, StrongChoice>> all;
    for (const DealLog& log : Deals()) {
      const DealReview r = ReviewDeal(log);
      std::map<size_t, StrongChoice> at;
      for (const ReviewedMove& m : r.moves)
        at[m.played.replaceDeuce ? m.step - 1 : m.step] = m.expert;
      all.push_back(at);
    }
    return all;
  }();
  return moves;
}

// What is left at the deal's end at the table: both analyses of every move
// of the player, the expert's moves already thought out during the deal and
// every move weighed against the best play with all cards known.
void BM_ReviewAtDealEnd(benchmark::State& state) {
  ExpertMoves();
  size_t i = 0;
  for (auto _ : state) {
    const size_t k = i++ % Deals().size();
    ReviewOptions o;
    o.askExpert = false;
    o.expertAt = ExpertMoves()[k];
    const DealReview r = ReviewDeal(Deals()[k], o);
    benchmark::DoNotOptimize(r.moves.size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReviewAtDealEnd)->Unit(benchmark::kMillisecond);

// The whole review as the history window runs it for an old deal: the
// expert's move at each of the player's turns as well.
void BM_ReviewDealWithExpert(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const DealReview r = ReviewDeal(Deals()[i++ % Deals().size()]);
    benchmark::DoNotOptimize(r.moves.size());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReviewDealWithExpert)->Unit(benchmark::kMillisecond)->Iterations(4);

// One hint: the expert's move for the player at a turn in the middle of a deal.
void BM_HintAtMidDeal(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const DealLog& log = Deals()[i++ % Deals().size()];
    Game g;
    size_t step = log.steps.size() / 2;
    while (step < log.steps.size() && log.steps[step].seat != 2) ++step;
    ReplayDeal(log, step, g);
    const StrongChoice c = StrongChoose(g, 2, SettingsForLevel(OpponentLevel::Expert));
    benchmark::DoNotOptimize(c.card);
  }
}
BENCHMARK(BM_HintAtMidDeal)->Unit(benchmark::kMillisecond)->Iterations(16);

// The reference: the expert's own move at seat 1 in the same positions.
void BM_ExpertMoveAtMidDeal(benchmark::State& state) {
  size_t i = 0;
  for (auto _ : state) {
    const DealLog& log = Deals()[i++ % Deals().size()];
    Game g;
    size_t step = log.steps.size() / 2;
    while (step < log.steps.size() && log.steps[step].seat != 1) ++step;
    ReplayDeal(log, step, g);
    const StrongChoice c = StrongChoose(g, 1, SettingsForLevel(OpponentLevel::Expert));
    benchmark::DoNotOptimize(c.card);
  }
}
BENCHMARK(BM_ExpertMoveAtMidDeal)->Unit(benchmark::kMillisecond)->Iterations(16);

}  // namespace

BENCHMARK_MAIN();
