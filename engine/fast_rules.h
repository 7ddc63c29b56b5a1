// SPDX-License-Identifier: GPL-3.0-or-later
// The rules of play on bitmasks, for the searching players: a trick, the draws
// after it, Black Hand, Replace deuce and the deal's end, fast enough to play
// out many deals per move. A test keeps them move for move equal to the rules
// core (engine/rules_core.h).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

#include "engine/cards.h"

namespace zarnet::fast {

// Cards are ids 0..39 (card number - 1): id / 4 is the rank row, id % 4 the
// suit, so within a suit a higher id is a stronger card.
using Mask = uint64_t;
inline constexpr Mask kAllCards = (Mask{1} << 40) - 1;

constexpr Mask Bit(int id) {
  return Mask{1} << id;
}
constexpr int Suit(int id) {
  return id & 3;
}
constexpr int Row(int id) {
  return id >> 2;
}  // 0 = two .. 9 = ace

inline constexpr std::array<int, 40> kPoints = [] {
  std::array<int, 40> p{};
  for (int id = 0; id < 40; ++id) p[id] = kRankPoints[Row(id) + 1];
  return p;
}();

// -1 for a code that is no card.
constexpr int IdOf(CardCode c) {
  return CardNumberOf(c) - 1;
}
constexpr CardCode CodeOf(int id) {
  return kDeckTable[id + 1].code;
}

// A deal between moves. Seats are 0 and 1.
struct Position {
  Mask hand[2];
  int deckPos;   // next draw: the deck's card deckPos while below its count, then the last card
  int lastCard;  // the turned-up card, drawn last; -1 once gone
  int pts[2];
  int leader;
};

class Rules {
 public:
  Rules(int trumpSuit, bool blackHand, bool replaceDeuce)
      : trump_(trumpSuit),
        deuce_(trumpSuit),
        blackHand_(blackHand),
        replaceDeuce_(replaceDeuce),
        blackMask_(Bit(7 * 4 + trumpSuit) | Bit(8 * 4 + trumpSuit) | Bit(9 * 4 + trumpSuit)) {}

  // Cards under the turned-up one, in drawing order.
  void SetDeck(const int* cards, int count) {
    deckCount_ = count;
    std::copy(cards, cards + count, deck_.begin());
  }

  int TrumpSuit() const { return trump_; }
  int Deuce() const { return deuce_; }

  // Cards still to draw, the turned-up one included.
  int DeckLeft(const Position& n) const { return n.lastCard < 0 ? 0 : deckCount_ - n.deckPos + 1; }

  bool CanSwap(const Position& n, int seat) const {
    return replaceDeuce_ && (n.hand[seat] & Bit(deuce_)) && DeckLeft(n) >= 2;
  }

  // Replace deuce: the turned-up card into the hand, the two of trumps under the deck.
  Position Swap(Position n, int seat) const {
    n.hand[seat] = (n.hand[seat] & ~Bit(deuce_)) | Bit(n.lastCard);
    n.lastCard = deuce_;
    return n;
  }

  bool LedWins(int led, int answer) const {
    if (Suit(led) == Suit(answer)) return led > answer;
    return Suit(led) == trump_ || Suit(answer) != trump_;
  }

  // Move ordering for the searches. Leads: plain cards before trumps,
  // cheapest first (the usual good lead); flag is added to every move.
  int OrderLeads(Mask hand, int* out, int flag = 0) const {
    int count = 0;
    int keys[4];
    for (Mask h = hand; h; h &= h - 1) {
      const int id = std::countr_zero(h);
      const int key = (Suit(id) == trump_ ? 100 : 0) + kPoints[id] * 4 + Row(id);
      int i = count++;
      while (i > 0 && keys[i - 1] > key) {
        keys[i] = keys[i - 1];
        out[i] = out[i - 1];
        --i;
      }
      keys[i] = key;
      out[i] = id | flag;
    }
    return count;
  }

  // Answers: by what the trick alone gains the follower, best first.
  int OrderAnswers(Mask hand, int led, int* out) const {
    int count = 0;
    int keys[4];
    for (Mask h = hand; h; h &= h - 1) {
      const int id = std::countr_zero(h);
      const int trick = kPoints[led] + kPoints[id];
      int key = LedWins(led, id) ? -trick * 4 - kPoints[id] : trick * 4;
      if (Suit(id) == trump_) key -= 6;  // spending a trump costs
      int i = count++;
      while (i > 0 && keys[i - 1] < key) {
        keys[i] = keys[i - 1];
        out[i] = out[i - 1];
        --i;
      }
      keys[i] = key;
      out[i] = id;
    }
    return count;
  }

  // Plays the trick and the draws after it, the winner first. Returns the
  // seat whose Black Hand then ends the deal, or -1.
  int Play(Position& n, int led, int answer) const {
    const int follower = 1 - n.leader;
    n.hand[n.leader] &= ~Bit(led);
    n.hand[follower] &= ~Bit(answer);
    const int winner = LedWins(led, answer) ? n.leader : follower;
    n.pts[winner] += kPoints[led] + kPoints[answer];
    n.leader = winner;
    if (n.lastCard >= 0) {
      n.hand[winner] |= Bit(Draw(n));
      n.hand[1 - winner] |= Bit(Draw(n));
      return BlackHandSeat(n);
    }
    return -1;
  }

  // The seat holding exactly the king, three and ace of trumps, when the rule is on; else -1.
  int BlackHandSeat(const Position& n) const {
    if (blackHand_) {
      for (int s = 0; s < 2; ++s)
        if (n.hand[s] == blackMask_) return s;
    }
    return -1;
  }

  // At a played-out deal's end: the seat with 61 or more of the 120 points,
  // which takes the bonus; -1 when each has 60.
  static int DealWinner(const Position& n) {
    if (n.pts[0] >= 61) return 0;
    if (n.pts[1] >= 61) return 1;
    return -1;
  }

  int Draw(Position& n) const {
    if (n.deckPos < deckCount_) return deck_[n.deckPos++];
    const int c = n.lastCard;
    n.lastCard = -1;
    return c;
  }

 private:
  int trump_;
  int deuce_;
  bool blackHand_;
  bool replaceDeuce_;
  Mask blackMask_;
  std::array<int, 40> deck_{};
  int deckCount_ = 0;
};

}  // namespace zarnet::fast
