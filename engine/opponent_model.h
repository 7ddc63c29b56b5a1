// SPDX-License-Identifier: GPL-3.0-or-later
// A graded picture of how the opponent plays: a mixture over a few kinds of
// player, learned from every play of the series that the searching seat saw.
// No kind is ever ruled out, and the plays of long ago count for less, so a
// change of style shows and one odd play does not undo a series of others.
#pragma once

#include <array>
#include <cstdint>

namespace zarnet {

struct Game;

// Cards as ids 0..39 (card number - 1): id / 4 the rank row, id % 4 the suit.
using CardMask = uint64_t;

enum class PlayerKind : uint8_t {
  Standard,  // the standard rules, with a slip now and then
  Greedy,    // takes points cheaply, leads cheap cards, spends trumps freely
  Hoarder,   // keeps trumps, above all the king, three and ace of trumps
  Uniform,   // any card
};
inline constexpr int kPlayerKinds = 4;

using KindWeights = std::array<double, kPlayerKinds>;

// The chance that a player of `kind` holding `hand` plays `card` (in `hand`),
// leading when `led` is -1, else answering `led`. `trumpSuit` is 0..3.
double KindOdds(PlayerKind kind, CardMask hand, int led, int trumpSuit, int card);

// The card a player of `kind` most likely plays (the standard rules' own
// card for Standard; the lowest id among equals otherwise).
int KindChoice(PlayerKind kind, CardMask hand, int led, int trumpSuit);

// The standard rules' card from `hand`, and whether `card` is one they could
// be playing: cards of one level, both plain or both trumps, differ only by
// the hand's slot order, which the other seat cannot see.
int StandardRulesCard(CardMask hand, int led, int trumpSuit);
bool StandardRulesMayPlay(int pick, int card, int trumpSuit);

struct OpponentModel {
  // Log-likelihood of the series' plays under each kind, older plays faded.
  KindWeights evidence{};
  int32_t plays = 0;  // plays learned from in this series
  // Where the plays of the current deal have been read up to.
  int32_t kon = -1;
  int32_t readUpTo = 0;  // Played entries read; the lead on the table counts as one more
  bool leadRead = false;
  // Our lead that the opponent has yet to answer, and what we did not see then.
  int32_t pendingAt = 0;  // index in Played of our led card; 0 for none
  CardMask pendingUnseen = 0, pendingKnown = 0;
  int32_t pendingUnknown = 0;

  // Each kind's share, never below a floor.
  KindWeights Weights() const;
  // Learns from one play whose chance under each kind was `odds`.
  void Learn(const KindWeights& odds);
};

// The chance of the opponent's `card` under each kind, averaged over every
// hand it may have held as `observer` saw the deal: `known` are its cards
// the observer knew of (without `card`), `unknown` more came from `unseen`.
KindWeights PlayOddsByKind(CardMask known, CardMask unseen, int unknown, int card, int led,
                           int trumpSuit);

// Brings `model` up to date with every play the opponent of `observer` has
// made in this deal since the observer's last move, including its lead on the
// table. Call at each of the observer's moves (before it plays); a move
// already read is not read twice.
void CatchUpOpponent(OpponentModel& model, const Game& g, int observer);

// After `observer` has led: remembers what it did not see, to judge the
// opponent's answer at its next move.
void NoteOwnLead(OpponentModel& model, const Game& g, int observer);

}  // namespace zarnet
