// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/opponent_model.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/engine.h"
#include "engine/fast_rules.h"

namespace zarnet {
namespace {

using fast::Bit;
using fast::CodeOf;
using fast::IdOf;
using fast::Row;
using fast::Suit;
constexpr CardMask kAll = fast::kAllCards;
int Points(int id) {
  return fast::kPoints[id];
}

bool LedWins(int led, int answer, int trump) {
  if (Suit(led) == Suit(answer)) return led > answer;
  return Suit(led) == trump || Suit(answer) != trump;
}

// How much a kind likes to play each card, in points; the kind plays the
// cards with chances that fall off by kTemperature points.
constexpr double kTemperature = 1.5;

double GreedyScore(int id, int led, int trump) {
  const bool isTrump = Suit(id) == trump;
  if (led < 0) return -Points(id) - (isTrump ? 4.0 + Row(id) * 0.5 : 0.0) - Row(id) * 0.1;
  if (LedWins(led, id, trump)) return -Points(id) - (isTrump ? 2.0 : 0.0) - Row(id) * 0.1;
  return Points(led) + Points(id) - (isTrump ? 2.0 + Row(id) * 0.3 : 0.0);
}

// The hoarder scores like the greedy kind but holds on to trumps, and to the
// king, three and ace of trumps most of all: they make a Black Hand.
double HoarderScore(int id, int led, int trump) {
  double s = GreedyScore(id, led, trump);
  if (Suit(id) == trump) s -= Row(id) >= 7 ? 25.0 : 6.0;
  return s;
}

// exp(d / kTemperature) for a difference of scores d, read from a table in
// steps of a tenth of a point: the hand weights ask for it very often.
double ExpOfScores(double d) {
  static const std::array<double, 801> table = [] {
    std::array<double, 801> t{};
    for (int i = 0; i <= 800; ++i) t[i] = std::exp((i - 400) / 10.0 / kTemperature);
    return t;
  }();
  const long i = std::lround(d * 10) + 400;
  return table[static_cast<size_t>(std::clamp(i, 0L, 800L))];
}

double Score(PlayerKind kind, int id, int led, int trump) {
  return kind == PlayerKind::Hoarder ? HoarderScore(id, led, trump) : GreedyScore(id, led, trump);
}

// A player of the rules seldom departs from them.
constexpr double kSlip = 0.04;
// How fast old plays fade: about the last hundred plays count.
constexpr double kFade = 0.99;
// No kind's share falls below this.
constexpr double kFloor = 0.02;

int Other(int seat) {
  return seat == 1 ? 2 : 1;
}

// What `observer` cannot see, and the opponent's cards it knows of.
struct View {
  CardMask mine = 0, gone = 0, known = 0, unseen = 0;
};

View ViewOf(const Game& g, int observer) {
  const GameState& gs = g.gs;
  View v;
  for (int k = 1; k <= 3; ++k)
    if (IdOf(gs.Hand[observer][k]) >= 0) v.mine |= Bit(IdOf(gs.Hand[observer][k]));
  for (int i = 1; i < gs.PlayedNext && i <= 40; ++i)
    if (IdOf(gs.Played[i]) >= 0) v.gone |= Bit(IdOf(gs.Played[i]));
  for (int t = 1; t <= 2; ++t)
    if (IdOf(gs.Table[t]) >= 0) v.gone |= Bit(IdOf(gs.Table[t]));
  CardMask visible = v.mine | v.gone;
  const bool deckLasts = gs.DeckNext <= 40;
  if (deckLasts && IdOf(gs.Deck[40]) >= 0) visible |= Bit(IdOf(gs.Deck[40]));
  // The card turned up at the deal, taken by a swap that was not ours.
  const int atDeal = IdOf(g.TurnedAtDeal);
  const int deuce = IdOf(CardCode{'2', gs.Trump});
  if (atDeal >= 0 && atDeal != deuce && IdOf(gs.Deck[40]) == deuce && !(visible & Bit(atDeal)))
    v.known |= Bit(atDeal);
  v.unseen = kAll & ~(visible | v.known);
  return v;
}

// What was read of an earlier deal does not carry over.
void StartDealIfNew(OpponentModel& m, const GameState& gs) {
  if (m.kon == gs.KonNo) return;
  m.kon = gs.KonNo;
  m.readUpTo = 0;
  m.leadRead = false;
  m.pendingAt = 0;
}

}  // namespace

int StandardRulesCard(CardMask hand, int led, int trumpSuit) {
  // The rules read an arranged hand: plain cards then trumps, weakest first.
  std::array<CardCode, 5> codes;
  std::array<uint8_t, 5> orders{}, points{};
  std::array<int, 5> ids{};
  codes.fill(EmptyCard);
  const char trump = kSuitChars[trumpSuit + 1];
  int slot = 1;
  for (int trumps = 0; trumps < 2; ++trumps) {
    for (CardMask h = hand; h; h &= h - 1) {
      const int id = std::countr_zero(h);
      if ((Suit(id) == trumpSuit) != (trumps == 1) || slot > 3) continue;
      codes[slot] = CodeOf(id);
      orders[slot] = static_cast<uint8_t>(Row(id) + 1);
      points[slot] = static_cast<uint8_t>(Points(id));
      ids[slot++] = id;
    }
  }
  const int chosen = led < 0 ? ChooseLead(codes.data(), orders.data(), trump, nullptr)
                             : ChooseAnswer(codes.data(), orders.data(), points.data(), trump,
                                            CodeOf(led), Row(led) + 1, Points(led));
  return chosen >= 1 && chosen < slot ? ids[chosen] : -1;
}

bool StandardRulesMayPlay(int pick, int card, int trumpSuit) {
  return pick == card || (pick >= 0 && Row(pick) == Row(card) &&
                          (Suit(pick) == trumpSuit) == (Suit(card) == trumpSuit));
}

double KindOdds(PlayerKind kind, CardMask hand, int led, int trumpSuit, int card) {
  const int n = std::popcount(hand);
  if (n == 0 || !(hand & Bit(card))) return 0;
  if (n == 1) return 1;
  switch (kind) {
    case PlayerKind::Uniform:
      return 1.0 / n;
    case PlayerKind::Standard: {
      const int pick = StandardRulesCard(hand, led, trumpSuit);
      int alike = 0;
      for (CardMask h = hand; h; h &= h - 1)
        alike += StandardRulesMayPlay(pick, std::countr_zero(h), trumpSuit);
      const double rules = StandardRulesMayPlay(pick, card, trumpSuit) ? 1.0 / alike : 0.0;
      return (1 - kSlip) * rules + kSlip / n;
    }
    case PlayerKind::Greedy:
    case PlayerKind::Hoarder: {
      // The card's share of exp(score / kTemperature) over the hand.
      const double own = Score(kind, card, led, trumpSuit);
      double sum = 1;
      for (CardMask h = hand & ~Bit(card); h; h &= h - 1)
        sum += ExpOfScores(Score(kind, std::countr_zero(h), led, trumpSuit) - own);
      return 1.0 / sum;
    }
  }
  return 0;
}

int KindChoice(PlayerKind kind, CardMask hand, int led, int trumpSuit) {
  if (hand == 0) return -1;
  if (kind == PlayerKind::Standard) return StandardRulesCard(hand, led, trumpSuit);
  if (kind == PlayerKind::Uniform) return std::countr_zero(hand);
  int best = -1;
  double bestScore = 0;
  for (CardMask h = hand; h; h &= h - 1) {
    const int id = std::countr_zero(h);
    const double s = Score(kind, id, led, trumpSuit);
    if (best < 0 || s > bestScore) best = id, bestScore = s;
  }
  return best;
}

KindWeights OpponentModel::Weights() const {
  KindWeights w;
  const double top = *std::max_element(evidence.begin(), evidence.end());
  double sum = 0;
  for (int k = 0; k < kPlayerKinds; ++k) sum += w[k] = std::exp(evidence[k] - top);
  // Lifted to the floor, the rest shrunk to keep the total one.
  double lifted = 0, rest = 0;
  for (int k = 0; k < kPlayerKinds; ++k) {
    w[k] /= sum;
    if (w[k] < kFloor)
      lifted += kFloor;
    else
      rest += w[k];
  }
  for (int k = 0; k < kPlayerKinds; ++k) w[k] = w[k] < kFloor ? kFloor : w[k] * (1 - lifted) / rest;
  return w;
}

void OpponentModel::Learn(const KindWeights& odds) {
  const double most = *std::max_element(odds.begin(), odds.end());
  if (!(most > 0)) return;
  // A play every kind makes alike teaches nothing and fades nothing.
  if (*std::min_element(odds.begin(), odds.end()) > most * 0.999) return;
  for (int k = 0; k < kPlayerKinds; ++k)
    evidence[k] = kFade * evidence[k] + std::log(std::max(odds[k], 1e-12));
  ++plays;
}

KindWeights PlayOddsByKind(CardMask known, CardMask unseen, int unknown, int card, int led,
                           int trumpSuit) {
  KindWeights total{};
  unseen &= ~(known | Bit(card));
  const int pool = std::popcount(unseen);
  if (unknown < 0 || unknown > 2 || unknown > pool) return total;
  std::array<int, 40> ids{};
  int count = 0;
  for (CardMask u = unseen; u; u &= u - 1) ids[count++] = std::countr_zero(u);
  int hands = 0;
  auto add = [&](CardMask hand) {
    for (int k = 0; k < kPlayerKinds; ++k)
      total[k] += KindOdds(static_cast<PlayerKind>(k), hand, led, trumpSuit, card);
    ++hands;
  };
  const CardMask base = known | Bit(card);
  if (unknown == 0) {
    add(base);
  } else if (unknown == 1) {
    for (int i = 0; i < count; ++i) add(base | Bit(ids[i]));
  } else {
    // Every pair while they are few; else an even spread of them, the same
    // for the same cards whatever order they lie in.
    constexpr int kMostPairs = 160;
    const int pairs = count * (count - 1) / 2;
    const int step = (pairs + kMostPairs - 1) / kMostPairs;
    int at = 0;
    for (int i = 0; i < count; ++i)
      for (int j = i + 1; j < count; ++j)
        if (at++ % step == 0) add(base | Bit(ids[i]) | Bit(ids[j]));
  }
  for (double& t : total) t /= std::max(1, hands);
  return total;
}

void CatchUpOpponent(OpponentModel& m, const Game& g, int observer) {
  const GameState& gs = g.gs;
  if (observer != 1 && observer != 2) return;
  const int opp = Other(observer);
  const int trumpSuit = SuitIndexOf(gs.Trump) - 1;
  if (trumpSuit < 0) return;
  StartDealIfNew(m, gs);
  // Its answer to our last lead, now among the played cards.
  if (m.pendingAt > 0 && gs.PlayedNext > m.pendingAt + 1) {
    const int card = IdOf(gs.Played[m.pendingAt + 1]);
    const int led = IdOf(gs.Played[m.pendingAt]);
    if (card >= 0 && led >= 0) {
      CardMask known = m.pendingKnown, unseen = m.pendingUnseen;
      int unknown = m.pendingUnknown;
      if (known & Bit(card)) {
        known &= ~Bit(card);
      } else if (unseen & Bit(card)) {
        --unknown;
      } else {
        unknown = -1;  // not a card it could hold: learn nothing
      }
      if (unknown >= 0) m.Learn(PlayOddsByKind(known, unseen, unknown, card, led, trumpSuit));
    }
    m.pendingAt = 0;
  }
  // Its lead on the table now.
  if (gs.Leader == opp && gs.Turn == observer && !gs.DealOver && IdOf(gs.Table[1]) >= 0 &&
      !(m.leadRead && m.readUpTo == gs.PlayedNext)) {
    const int card = IdOf(gs.Table[1]);
    const View v = ViewOf(g, observer);
    const CardMask known = v.known & ~Bit(card);
    const int unknown = gs.HandCount[opp] - std::popcount(known);
    m.Learn(PlayOddsByKind(known, v.unseen, unknown, card, -1, trumpSuit));
    m.leadRead = true;
    m.readUpTo = gs.PlayedNext;
  }
}

void NoteOwnLead(OpponentModel& m, const Game& g, int observer) {
  const GameState& gs = g.gs;
  if ((observer != 1 && observer != 2) || gs.Leader != observer || IdOf(gs.Table[1]) < 0) return;
  StartDealIfNew(m, gs);
  const View v = ViewOf(g, observer);
  m.pendingAt = gs.PlayedNext;
  m.pendingKnown = v.known;
  m.pendingUnseen = v.unseen;
  m.pendingUnknown = gs.HandCount[Other(observer)] - std::popcount(v.known);
}

}  // namespace zarnet
