// SPDX-License-Identifier: GPL-3.0-or-later
// Playing a deal to its end, on one table or on two linked copies.
#pragma once

#include <functional>

#include "engine/engine.h"

namespace zarnet::testing {

// A seat's move; false when it could not be made.
using SeatMove = std::function<bool(Game&, int seat)>;

// Plays the deal in `g` to its end from the next move: both moves of each
// trick, by the computer's rules unless `move` is given, then the trick's
// collection, after which `afterTrick` runs (the last trick stays on the
// table). False as soon as a move fails.
bool PlayDealOut(Game& g, const SeatMove& move = {}, const std::function<void()>& afterTrick = {});

// Two linked copies (a peer game, an online table), each with its own player
// in seat 2, play the deal: the side to move plays as the computer would, the
// side that led collects, and `deliver` carries the messages across after
// every step. `beforeLead` runs when a side is about to lead. Stops when `a`'s
// deal is over or after 200 rounds; false as soon as a move is refused.
bool PlayDealOut(Game& a, Game& b, const std::function<void()>& deliver,
                 const std::function<void(Game&)>& beforeLead = {});

}  // namespace zarnet::testing
