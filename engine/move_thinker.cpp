// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/move_thinker.h"

namespace zarnet {

// Captures what decides the move: the deal number, the play and deck counters, the led card, the
// turned-up card and the seat's three hand slots. hand[0] is never filled, so two snapshots of one
// position compare equal.
MoveThinker::Position MoveThinker::PositionOf(const Game& g, int seat) {
  const GameState& gs = g.gs;
  Position p;
  p.kon = gs.KonNo;
  p.playedNext = gs.PlayedNext;
  p.turn = gs.Turn;
  p.leader = gs.Leader;
  p.deckNext = gs.DeckNext;
  p.seat = static_cast<uint8_t>(seat);
  p.led = gs.Table[1];
  p.turned = gs.Deck[40];
  for (int k = 1; k <= 3; ++k) p.hand[k] = gs.Hand[seat][k];
  return p;
}

void MoveThinker::Start(const Game& g, int seat, const StrongSettings& wanted) {
  const Position p = PositionOf(g, seat);
  // A repeated Start for the same position keeps the running search instead of restarting it.
  if (running_ && p == position_) return;
  // Joins any earlier worker before worker_ is assigned again, since assigning over a joinable
  // std::thread terminates the program.
  Cancel();
  position_ = p;
  running_ = true;
  cancel_ = false;
  done_ = false;
  // The worker owns a copy of the game without its outlets: the search only
  // reads the cards and draws on its own random stream.
  Game copy = g;
  copy.view = nullptr;
  copy.records = {};
  copy.hooks = nullptr;
  StrongSettings settings = wanted;
  settings.cancel = &cancel_;
  worker_ = std::thread([this, copy = std::move(copy), seat, settings]() mutable {
    choice_ = StrongChoose(copy, seat, settings);
    rngAfter_ = copy.strongRng;
    // The release store pairs with the acquire loads in Take and Ready, so choice_ and rngAfter_
    // are visible once done_ reads true.
    done_.store(true, std::memory_order_release);
    if (ready_ && !cancel_.load(std::memory_order_relaxed)) ready_();
  });
}

std::optional<StrongChoice> MoveThinker::Take(Game& g) {
  if (!running_ || !done_.load(std::memory_order_acquire)) return std::nullopt;
  worker_.join();
  running_ = false;
  // If the game has moved on since Start, the finished work is dropped and g's random stream is
  // left as it was.
  if (!(PositionOf(g, position_.seat) == position_)) return std::nullopt;
  g.strongRng = rngAfter_;
  return choice_;
}

void MoveThinker::Cancel() {
  // The flag reaches the search through settings.cancel, and it keeps a finishing worker from
  // calling ready_.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
  running_ = false;
}

}  // namespace zarnet
