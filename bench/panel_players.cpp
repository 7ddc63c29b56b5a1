// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/panel_players.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace zarnet::bench {
namespace {

// Pairs a hand slot (1 to 3) with its card's info, so the choosers can score cards yet return the
// slot that PlayCard takes.
struct Held {
  int slot;
  CardInfo card;
};

// Scans slots 1 to 3 and skips EmptyCard, so the result is in ascending slot order and may be
// empty; Cheapest's tie rule depends on that order.
std::vector<Held> HandOf(const GameState& gs, int seat) {
  std::vector<Held> h;
  for (int k = 1; k <= 3; ++k)
    if (!(gs.Hand[seat][k] == EmptyCard)) h.push_back({k, CardInfoOf(gs.Hand[seat][k])});
  return h;
}

bool IsHighTrump(const CardInfo& c, char trump) {
  return c.code.suit == trump && c.order >= 8;
}

// Puts the table's card in first place and the answer in second, so a result of 2 means the answer
// takes the trick; meaningful only while the seat is answering a card on Table[1].
bool Beats(const GameState& gs, const CardInfo& answer) {
  const CardInfo led = CardInfoOf(gs.Table[1]);
  return TrickWinnerOf(1, gs.Trump, led.code, answer.code, led.order, answer.order) == 2;
}

// The slot with the smallest key; the lower slot among equals.
template <class Key>
int Cheapest(const std::vector<Held>& hand, Key key) {
  // Slot 0 marks "nothing chosen yet", since slots start at 1; an empty hand returns 0. The strict
  // < keeps the earlier, lower slot on ties.
  int best = 0;
  double bestKey = 0;
  for (const Held& h : hand) {
    const double k = key(h.card);
    if (best == 0 || k < bestKey) {
      best = h.slot;
      bestKey = k;
    }
  }
  return best;
}

// After a lead, the turn passes to the other seat; after an answer, the trick is complete, so Turn
// becomes kTurnTrickDone and the driver must collect the trick.
void Finish(Game& g, int seat, int slot, bool leading) {
  PlayCard(g, seat, slot);
  g.gs.Turn = leading ? static_cast<uint8_t>(seat == 1 ? 2 : 1) : kTurnTrickDone;
}

// --- Club player -----------------------------------------------------------

// What a card costs to give away, as a club player weighs it: plain cards by
// their points, small trumps above plain court cards, high trumps last.
double ClubCost(const CardInfo& c, char trump) {
  // Worked costs: a plain card with 0 points and order 2 costs 0.2; a trump of order 3 costs 8; a
  // trump of order 9 costs 59.
  if (c.code.suit != trump) return c.points + c.order * 0.1;
  if (c.order >= 8) return 50 + c.order;
  return 5 + c.order;
}

int ClubLead(const GameState& gs, const std::vector<Held>& hand) {
  // The aces and threes already out of play, as a club player keeps count.
  bool aceGone[5] = {};
  // A three is only counted safe once its suit's ace is out of play, either already played (Played
  // runs from 1 to PlayedNext - 1) or in this hand.
  for (int i = 1; i < gs.PlayedNext; ++i)
    if (gs.Played[i].rank == kAce) aceGone[SuitIndexOf(gs.Played[i].suit)] = true;
  for (const Held& h : hand)
    if (h.card.code.rank == kAce) aceGone[SuitIndexOf(h.card.code.suit)] = true;
  // Tiers, lowest led first: pointless plain (order), plain up to 4 points (10 + order), a plain
  // three whose ace is gone (20), small trump (30 + order), other plain (40 + order), high trump
  // (50 + order). For example, a 2-point plain card of order 5 keys 15 and goes before a small
  // trump of order 2 at 32.
  return Cheapest(hand, [&](const CardInfo& c) {
    const bool trump = c.code.suit == gs.Trump;
    if (!trump && c.points == 0) return 0.0 + c.order;
    if (!trump && c.points <= 4) return 10.0 + c.order;
    if (!trump && c.code.rank == '3' && aceGone[SuitIndexOf(c.code.suit)]) return 20.0;
    if (trump && c.order < 8) return 30.0 + c.order;
    if (!trump) return 40.0 + c.order;
    return 50.0 + c.order;
  });
}

int ClubAnswer(const GameState& gs, const std::vector<Held>& hand) {
  // The points of the card that was led.
  const int led = gs.TablePoints[1];
  int take = 0;
  double takeCost = 0;
  for (const Held& h : hand) {
    // Takes only with a winning card that brings the trick to 10 or more; a high trump also needs
    // the led card alone to be worth 10. For example, led 4 plus answer 10 qualifies unless the
    // answer is a high trump.
    if (!Beats(gs, h.card) || led + h.card.points < 10) continue;
    if (IsHighTrump(h.card, gs.Trump) && led < 10) continue;  // high trumps only save a big card
    const double cost = ClubCost(h.card, gs.Trump);
    if (take == 0 || cost < takeCost) {
      take = h.slot;
      takeCost = cost;
    }
  }
  // When no card qualifies, the cheapest card by ClubCost is thrown away instead.
  if (take) return take;
  return Cheapest(hand, [&](const CardInfo& c) { return ClubCost(c, gs.Trump); });
}

// --- Trump hoarder ---------------------------------------------------------

double HoarderCost(const CardInfo& c, char trump) {
  // Trumps weigh more here than for the club player: small trumps cost 20 + order and high trumps
  // 100 + order, so high trumps go only when nothing else is held.
  if (c.code.suit != trump) return c.points + c.order * 0.1;
  if (c.order >= 8) return 100 + c.order;
  return 20 + c.order;
}

int HoarderAnswer(const GameState& gs, const std::vector<Held>& hand) {
  const int led = gs.TablePoints[1];
  int take = 0;
  double takeCost = 0;
  for (const Held& h : hand) {
    // High trumps are never used to take. A small trump takes only a led card worth 10 or more,
    // and a plain card takes whenever the trick holds any points.
    if (!Beats(gs, h.card) || IsHighTrump(h.card, gs.Trump)) continue;
    const bool trump = h.card.code.suit == gs.Trump;
    if (trump ? led < 10 : led + h.card.points == 0) continue;
    const double cost = HoarderCost(h.card, gs.Trump);
    if (take == 0 || cost < takeCost) {
      take = h.slot;
      takeCost = cost;
    }
  }
  if (take) return take;
  return Cheapest(hand, [&](const CardInfo& c) { return HoarderCost(c, gs.Trump); });
}

// --- Cheater ---------------------------------------------------------------

// A search over the true cards: both hands and the deck in its order.
class Cheat {
 public:
  // Both hands become bitmasks of Id, with this seat as side 0. The unplayed deck is copied in
  // draw order, and its final card is kept as `last`. trump_ is the suit index that Id's low two
  // bits are compared with.
  Cheat(const GameState& gs, int seat) : trump_(SuitIndexOf(gs.Trump) - 1) {
    const int other = seat == 1 ? 2 : 1;
    for (int k = 1; k <= 3; ++k) {
      if (Id(gs.Hand[seat][k]) >= 0) root_.hand[0] |= Bit(Id(gs.Hand[seat][k]));
      if (Id(gs.Hand[other][k]) >= 0) root_.hand[1] |= Bit(Id(gs.Hand[other][k]));
    }
    for (int i = gs.DeckNext; i <= 40; ++i) deck_[deckCount_++] = Id(gs.Deck[i]);
    root_.pts[0] = gs.TrickPoints[seat];
    root_.pts[1] = gs.TrickPoints[other];
    root_.leader = gs.Leader == seat ? 0 : 1;
    root_.last = deckCount_ > 0 ? deck_[deckCount_ - 1] : -1;
    // Set to -1 when this seat leads; otherwise the card already on the table.
    led_ = gs.Leader == seat ? -1 : Id(gs.Table[1]);
    const int tricksLeft = std::popcount(root_.hand[0]) + deckCount_ / 2;
    // Searches to the end when at most 7 tricks remain, else 4 tricks deep. For example, 3 cards
    // in hand plus 8 in the deck gives 3 + 4 = 7, so the search is exact.
    depth_ = tricksLeft <= 7 ? 99 : 4;
  }

  // The card to play, and whether to swap first.
  std::pair<int, bool> Choose() {
    // Returns a card Id (-1 for an empty hand) and whether to swap. Passing `best` as alpha lets
    // later candidates prune against the best found so far, and the strict > keeps the lowest Id
    // on ties.
    int best = -kInf, bestCard = -1;
    bool bestSwap = false;
    if (led_ >= 0) {
      for (Mask h = root_.hand[0]; h; h &= h - 1) {
        const int c = std::countr_zero(h);
        const int v = After(root_, led_, c, depth_, best, kInf);
        if (v > best) best = v, bestCard = c;
      }
      return {bestCard, false};
    }
    // The swapped position is tried as a second root only when CanSwap allows it for side 0.
    for (int swap = 0; swap < (CanSwap(root_, 0) ? 2 : 1); ++swap) {
      const Node n = swap ? Swap(root_, 0) : root_;
      for (Mask h = n.hand[0]; h; h &= h - 1) {
        const int c = std::countr_zero(h);
        const int v = Answer(n, c, depth_, best, kInf);
        if (v > best) best = v, bestCard = c, bestSwap = swap;
      }
    }
    return {bestCard, bestSwap};
  }

  // Ids run from 0 to 39; the constructor skips negative Ids, which come from empty slots.
  static int Id(CardCode c) { return CardNumberOf(c) - 1; }

 private:
  using Mask = uint64_t;
  static constexpr int kInf = 1 << 20;
  static constexpr int kBonus = 30;
  static Mask Bit(int id) { return Mask{1} << id; }
  // id >> 2 is the rank index and id & 3 the suit; the + 1 is there because kRankPoints is indexed
  // from 1. For example, id 37 has rank index 9 and suit 1.
  static int Points(int id) { return kRankPoints[(id >> 2) + 1]; }

  // Passed by value into each move, so the search never has to undo a trick.
  struct Node {
    Mask hand[2] = {0, 0};
    int pos = 0;    // next draw in deck_ (below deckCount_ - 1), then `last`
    int last = -1;  // the card under the deck; -1 once drawn
    int pts[2] = {0, 0};
    int leader = 0;
  };

  // The cards still to draw, `last` included, and 0 once `last` is drawn. For example, deckCount_
  // 10 and pos 4 gives 6.
  int Left(const Node& n) const { return n.last < 0 ? 0 : deckCount_ - n.pos; }
  bool CanSwap(const Node& n, int s) const { return (n.hand[s] & Bit(trump_)) && Left(n) >= 2; }
  Node Swap(Node n, int s) const {
    n.hand[s] = (n.hand[s] & ~Bit(trump_)) | Bit(n.last);
    n.last = trump_;
    return n;
  }
  // deck_[deckCount_ - 1] is never read here; `last` is returned in its place, so a Swap that
  // changes `last` changes what is drawn.
  int Draw(Node& n) const {
    if (n.pos < deckCount_ - 1) return deck_[n.pos++];
    const int c = n.last;
    n.last = -1;
    return c;
  }
  // Within one suit the higher Id, and so the higher rank index, wins. Across suits the led card
  // wins unless only the answer is a trump. With trump_ 1, led 20 loses to answer 5.
  bool LedWins(int led, int answer) const {
    if ((led & 3) == (answer & 3)) return led > answer;
    return (led & 3) == trump_ || (answer & 3) != trump_;
  }

  // A depth-limit guess: twice the points gap, plus each hand's worth (a trump counts 6 + 2 × rank
  // index, a plain card its points), all halved. For example, 30 to 20 with one trump of rank
  // index 9 in side 0's hand gives (20 + 24) / 2 = 22.
  int Eval(const Node& n) const {
    int v = 2 * (n.pts[0] - n.pts[1]);
    for (int s = 0; s < 2; ++s) {
      for (Mask h = n.hand[s]; h; h &= h - 1) {
        const int id = std::countr_zero(h);
        const int worth = (id & 3) == trump_ ? 6 + 2 * (id >> 2) : Points(id);
        v += s == 0 ? worth : -worth;
      }
    }
    return v / 2;
  }

  // The points gap, plus or minus kBonus for the side that reached 61. For example, 70 to 50
  // scores 20 + 30 = 50.
  int Final(const Node& n) const {
    const int d = n.pts[0] - n.pts[1];
    return d + (n.pts[0] >= 61 ? kBonus : n.pts[1] >= 61 ? -kBonus : 0);
  }

  // Minimax with alpha-beta: side 0 maximises. The leader may swap before leading, so each card is
  // tried in both positions.
  int Lead(const Node& n, int depth, int alpha, int beta) {
    if ((n.hand[0] | n.hand[1]) == 0) return Final(n);
    if (depth == 0) return Eval(n);
    const bool maxing = n.leader == 0;
    int best = maxing ? -kInf : kInf;
    for (int swap = 0; swap < (CanSwap(n, n.leader) ? 2 : 1); ++swap) {
      const Node m = swap ? Swap(n, n.leader) : n;
      for (Mask h = m.hand[m.leader]; h; h &= h - 1) {
        const int v = Answer(m, std::countr_zero(h), depth, alpha, beta);
        if (maxing) {
          best = std::max(best, v);
          alpha = std::max(alpha, v);
        } else {
          best = std::min(best, v);
          beta = std::min(beta, v);
        }
        if (alpha >= beta) return best;
      }
    }
    return best;
  }

  int Answer(const Node& n, int led, int depth, int alpha, int beta) {
    const int f = 1 - n.leader;
    const bool maxing = f == 0;
    int best = maxing ? -kInf : kInf;
    for (Mask h = n.hand[f]; h; h &= h - 1) {
      const int v = After(n, led, std::countr_zero(h), depth, alpha, beta);
      if (maxing) {
        best = std::max(best, v);
        alpha = std::max(alpha, v);
      } else {
        best = std::min(best, v);
        beta = std::min(beta, v);
      }
      if (alpha >= beta) break;
    }
    return best;
  }

  // Scores the trick, then the winner draws first and the loser second. While drawing goes on, a
  // side 0 hand of exactly those three trump Ids ends the search at 120 + kBonus (the negated
  // value for side 1) when blackHand_ is on. Depth drops by one per trick.
  int After(Node n, int led, int answer, int depth, int alpha, int beta) {
    const int f = 1 - n.leader;
    n.hand[n.leader] &= ~Bit(led);
    n.hand[f] &= ~Bit(answer);
    const int winner = LedWins(led, answer) ? n.leader : f;
    n.pts[winner] += Points(led) + Points(answer);
    n.leader = winner;
    if (n.last >= 0) {
      n.hand[winner] |= Bit(Draw(n));
      n.hand[1 - winner] |= Bit(Draw(n));
      const Mask black = Bit(28 + trump_) | Bit(32 + trump_) | Bit(36 + trump_);
      if (blackHand_) {
        if (n.hand[0] == black) return 120 + kBonus;
        if (n.hand[1] == black) return -120 - kBonus;
      }
    }
    return Lead(n, depth - 1, alpha, beta);
  }

 public:
  // PanelMove sets this from OptBlackHand before Choose.
  bool blackHand_ = true;

 private:
  int trump_;
  std::array<int, 40> deck_{};
  int deckCount_ = 0;
  Node root_;
  int led_ = -1;
  int depth_ = 4;
};

}  // namespace

// `kind` is left unchanged when false is returned.
bool ParsePanelKind(std::string_view text, PanelKind* kind) {
  for (PanelKind k : {PanelKind::Club, PanelKind::Hoarder, PanelKind::Random, PanelKind::Cheater}) {
    if (text == PanelName(k)) {
      *kind = k;
      return true;
    }
  }
  return false;
}

const char* PanelName(PanelKind kind) {
  switch (kind) {
    case PanelKind::Club:
      return "club";
    case PanelKind::Hoarder:
      return "hoarder";
    case PanelKind::Random:
      return "random";
    case PanelKind::Cheater:
      return "cheater";
  }
  return "?";
}

// Returns false when it is not `seat`'s turn, when the deal is over, or when there is no card to
// play.
bool PanelMove(Game& g, int seat, PanelKind kind, RandomSource& rng) {
  GameState& gs = g.gs;
  if (gs.Turn != seat || gs.DealOver) return false;
  const bool leading = gs.Leader == seat;
  if (kind == PanelKind::Cheater) {
    Cheat cheat(gs, seat);
    cheat.blackHand_ = g.opt.OptBlackHand;
    auto [card, swap] = cheat.Choose();
    // The search's swap is applied only if the seat leads and the game allows it; the chosen Id is
    // then mapped back to a slot.
    if (swap && leading && CanReplaceDeuce(g, seat)) ReplaceDeuce(g, seat);
    for (const Held& h : HandOf(gs, seat))
      if (Cheat::Id(h.card.code) == card) {
        Finish(g, seat, h.slot, leading);
        return true;
      }
    return false;
  }
  // The club player and the hoarder always swap when allowed; the random player does so on a coin
  // flip.
  if (leading && CanReplaceDeuce(g, seat) && (kind != PanelKind::Random || rng.Below(2) == 0))
    ReplaceDeuce(g, seat);
  // Read after any swap, so the card taken in the swap is counted.
  const std::vector<Held> hand = HandOf(gs, seat);
  if (hand.empty()) return false;
  int slot = 0;
  switch (kind) {
    case PanelKind::Club:
      slot = leading ? ClubLead(gs, hand) : ClubAnswer(gs, hand);
      break;
    case PanelKind::Hoarder:
      slot = leading ? Cheapest(hand, [&](const CardInfo& c) { return HoarderCost(c, gs.Trump); })
                     : HoarderAnswer(gs, hand);
      break;
    case PanelKind::Random:
      slot = hand[rng.Below(static_cast<uint32_t>(hand.size()))].slot;
      break;
    case PanelKind::Cheater:
      break;
  }
  Finish(g, seat, slot, leading);
  return true;
}

}  // namespace zarnet::bench
