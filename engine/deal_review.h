// SPDX-License-Identifier: GPL-3.0-or-later
// The coach's look back at one deal: a log of what was played, the deal
// replayed to any move, the best play from there with every card known, and
// what each of the player's moves cost against it.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/game_state.h"
#include "engine/strong_opponent.h"

namespace zarnet {

// One step of a deal: a seat plays a card, or swaps its two of trumps for
// the turned-up card before it leads (then `card` is EmptyCard).
struct DealStep {
  uint8_t seat = 0;
  bool swap = false;
  CardCode card = EmptyCard;
  bool operator==(const DealStep&) const = default;
};

// Everything a replay of a deal needs.
struct DealLog {
  std::array<CardCode, 41> deck{};  // Deck[1..40] as dealt, before any swap
  uint8_t firstLeader = 0;
  bool blackHandRule = true;
  bool replaceDeuceRule = true;
  std::vector<DealStep> steps;

  // What NoteDealProgress has seen so far.
  int cardsSeen = 0;
  CardCode turnedSeen = EmptyCard;
};

// A log for the deal that `g` has just dealt (both hands and the deck filled).
DealLog BeginDealLog(const Game& g);

// Adds what happened since the last call: the cards played (collected or on
// the table) and a swap of the two of trumps. Call it after every change of
// the engine's state; several moves between calls are fine, except that a
// swap is placed before the first lead after the call that last saw none.
void NoteDealProgress(DealLog& log, const GameState& gs);

// The cards of the deal so far in playing order: the leader's card, then the
// follower's, trick after trick, the open trick last.
std::vector<CardCode> PlayedSequence(const GameState& gs);

// `g` (with a view that shows nothing) set to the deal of `log` after its
// first `steps` steps. False when the log does not replay: a step that is not
// the seat's turn, a card it does not hold, a swap the rules refuse.
bool ReplayDeal(const DealLog& log, size_t steps, Game& g);

// The deal points of each seat at the deal's end: the card points, or 120
// and 0 after a Black Hand.
struct DealPoints {
  int seat1 = 0;
  int seat2 = 0;
};
DealPoints FinishedDealPoints(const GameState& gs);

// --- The solve with every card known -------------------------------------

// The rest of a deal with every card known (both hands, the deck's order).
// Seat 2 takes as many deal points as it can, seat 1 as few.
class PerfectSolver {
 public:
  PerfectSolver();
  ~PerfectSolver();
  PerfectSolver(const PerfectSolver&) = delete;
  PerfectSolver& operator=(const PerfectSolver&) = delete;

  // Seat 2's deal points at the end of the deal when both seats play best
  // from `gs`'s position (a seat to move, or the trick waiting to be
  // collected). A finished deal gives its points.
  int Value(const GameState& gs, bool blackHandRule, bool replaceDeuceRule);
  // The same after `move` by the seat to move (a swap first when asked).
  // Empty when the move is not possible there.
  std::optional<int> ValueAfter(const GameState& gs, bool blackHandRule, bool replaceDeuceRule,
                                const StrongChoice& move);
  // The moves of the seat to move, swaps included.
  static std::vector<StrongChoice> Moves(const GameState& gs, bool replaceDeuceRule);

  long long Nodes() const;
  // Set from another thread to give up; values found after it are meaningless.
  void SetCancel(const std::atomic<bool>* cancel);

 private:
  struct Impl;
  Impl* impl_;
};

// --- The review ------------------------------------------------------------

// One of the player's moves, looked back at.
struct ReviewedMove {
  size_t step = 0;           // index into the log's steps: the card's step
  StrongChoice played;       // the swap (if any) and the card
  StrongChoice expert;       // the expert's move from what the player saw
  bool expertKnown = false;  // false when the expert was not asked
  StrongChoice best;         // a best move with every card known
  int bestValue = 0;         // seat 2's deal points after the best move
  int playedValue = 0;       // and after the move played
  int Cost() const { return bestValue - playedValue; }
};

struct DealReview {
  std::vector<ReviewedMove> moves;
  DealPoints points;
  bool complete = false;  // the log replays to the deal's end
  int CostlyMoves() const;
  int TotalCost() const;
};

struct ReviewOptions {
  // The expert's move at each of the player's moves: from `expertAt` (by the
  // step the move starts at, its swap included) where thought out already,
  // else thought out here when `askExpert`.
  bool askExpert = true;
  std::map<size_t, StrongChoice> expertAt;
  StrongSettings expert = SettingsForLevel(OpponentLevel::Expert);
};

// Reviews the player's (seat 2's) moves of a logged deal.
DealReview ReviewDeal(const DealLog& log, const ReviewOptions& options = {});

// --- Why a move ------------------------------------------------------------

enum class HintReason {
  TakesPoints,  // `points` is the trick's worth
  TakesLead,
  KeepsTrumpAce,
  KeepsTrumpThree,
  SavesAce,
  SavesThree,
  GivesLittle,
  LeadsLow,
  LeadsTrump,
  LeadsPoints,
  SwapsDeuce,
};

struct HintWhy {
  HintReason reason = HintReason::GivesLittle;
  int points = 0;
};

// One line of why `move` is a good move for the seat to move in `gs`, read
// from the trick and the hand (the search's reasons are its numbers).
HintWhy ExplainMove(const GameState& gs, const StrongChoice& move);

// --- Keeping a log ---------------------------------------------------------

// A log as one line of text: the rules, the first leader, the deck and the
// steps, in cp1251 card codes. Read back only when every part checks out.
std::string DealLogText(const DealLog& log);
std::optional<DealLog> DealLogFromText(std::string_view text);

}  // namespace zarnet
