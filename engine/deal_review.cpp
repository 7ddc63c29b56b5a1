// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/deal_review.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/deck.h"
#include "engine/engine.h"
#include "engine/fast_rules.h"

namespace zarnet {
namespace {

// Seat 1 maps to 2 and any other value, 0 included, maps to 1.
int Other(int seat) {
  return seat == 1 ? 2 : 1;
}

// The seat that leads trick `trick` (0-based) of `cards`, with the winners
// read from the cards before it.
int LeaderOf(const std::vector<CardCode>& cards, size_t trick, int firstLeader, char trump) {
  int leader = firstLeader;
  // Stops when trick t has no answer in `cards`, so for the open trick the leader is the last
  // winner. For example, trick 2 reads tricks 0 and 1 (cards 0 to 3).
  for (size_t t = 0; t < trick && 2 * t + 1 < cards.size(); ++t) {
    const CardCode led = cards[2 * t], answer = cards[2 * t + 1];
    leader =
        TrickWinnerOf(leader, trump, led, answer, RankOrderOf(led.rank), RankOrderOf(answer.rank));
  }
  return leader;
}

}  // namespace

// The Black Hand test needs king, three and ace of trumps in slots 1, 2 and 3 in that order,
// exactly three cards, the deal over and the other seat still holding cards; otherwise the trick
// points stand.
DealPoints FinishedDealPoints(const GameState& gs) {
  // A deal ended by a Black Hand leaves the hands full, the black one among them.
  for (int s = 1; s <= 2; ++s) {
    const auto& h = gs.Hand[s];
    if (gs.HandCount[s] == 3 && h[1] == CardCode{kKing, gs.Trump} &&
        h[2] == CardCode{'3', gs.Trump} && h[3] == CardCode{kAce, gs.Trump} && gs.DealOver &&
        gs.HandCount[Other(s)] > 0) {
      return s == 2 ? DealPoints{0, 120} : DealPoints{120, 0};
    }
  }
  return {gs.TrickPoints[1], gs.TrickPoints[2]};
}

std::vector<CardCode> PlayedSequence(const GameState& gs) {
  std::vector<CardCode> out;
  // Played[] is 1-based and read up to PlayedNext-1, never past 40; the table's cards follow as
  // the open trick.
  for (int i = 1; i < gs.PlayedNext && i <= 40; ++i) out.push_back(gs.Played[i]);
  for (int k = 1; k <= 2; ++k)
    if (!(gs.Table[k] == EmptyCard)) out.push_back(gs.Table[k]);
  return out;
}

DealLog BeginDealLog(const Game& g) {
  DealLog log;
  log.deck = g.gs.Deck;
  // A swap before the first note has already changed Deck[40].
  if (!(g.TurnedAtDeal == EmptyCard)) log.deck[40] = g.TurnedAtDeal;
  // The log starts from the turned card as dealt, so the first NoteDealProgress after a swap sees
  // Deck[40] differ from turnedSeen.
  log.firstLeader = g.gs.Leader;
  log.blackHandRule = g.opt.OptBlackHand;
  log.replaceDeuceRule = g.opt.OptReplaceDeuce;
  log.turnedSeen = log.deck[40];
  return log;
}

void NoteDealProgress(DealLog& log, const GameState& gs) {
  const std::vector<CardCode> cards = PlayedSequence(gs);
  const char trump = log.deck[40].suit;
  // A swap shows only as a change of the turned card in Deck[40].
  if (!(gs.Deck[40] == log.turnedSeen)) {
    // A swap happens only before a lead: the first trick not yet led when
    // the last note was taken.
    const size_t trick = (static_cast<size_t>(log.cardsSeen) + 1) / 2;
    const int seat = LeaderOf(cards, trick, log.firstLeader, trump);
    log.steps.push_back({static_cast<uint8_t>(seat), true, EmptyCard});
    log.turnedSeen = gs.Deck[40];
  }
  // Card i belongs to trick i/2: an even index is that trick's leader, an odd one the follower.
  // For example, i=5 is the follower in trick 2.
  for (size_t i = static_cast<size_t>(log.cardsSeen); i < cards.size(); ++i) {
    const int leader = LeaderOf(cards, i / 2, log.firstLeader, trump);
    const int seat = i % 2 == 0 ? leader : Other(leader);
    log.steps.push_back({static_cast<uint8_t>(seat), false, cards[i]});
  }
  // cardsSeen never goes down, so a shorter sequence cannot make cards be logged twice.
  log.cardsSeen = static_cast<int>(std::max(cards.size(), static_cast<size_t>(log.cardsSeen)));
}

bool ReplayDeal(const DealLog& log, size_t steps, Game& g) {
  // Shared by every replay: the replayed game shows nothing.
  static NullView nothing;
  g.view = &nothing;
  g.hooks = nullptr;
  // Options start from their defaults with no flying cards or sound, and take their rules from the
  // log, so a replay does not depend on the caller's settings.
  g.opt = EngineOptions{};
  g.opt.OptFlyCards = false;
  g.opt.SoundOn = false;
  g.opt.OptBlackHand = log.blackHandRule;
  g.opt.OptReplaceDeuce = log.replaceDeuceRule;
  if (log.firstLeader != 1 && log.firstLeader != 2) return false;
  std::vector<CardInfo> cards;
  for (int i = 1; i <= 40; ++i) cards.push_back(CardInfoOf(log.deck[i]));
  GameState& gs = g.gs;
  gs = GameState{};
  // Seat 1 is dealt first, as at the table.
  if (LayDeck(gs, cards, 1) != DeckFault::None) return false;
  // Records the turned card before any swap, which BeginDealLog reads back into deck[40].
  g.TurnedAtDeal = gs.Deck[40];
  ArrangeHand(gs, 1);
  ArrangeHand(gs, 2);
  gs.Turn = gs.Leader = log.firstLeader;
  ResetDeal(gs);
  gs.DealPhase = 2;
  CheckBlackHand(g);
  for (size_t i = 0; i < steps && i < log.steps.size(); ++i) {
    const DealStep& s = log.steps[i];
    // A step fails when the deal has already ended or when it is not that seat's turn.
    if (gs.DealOver || gs.Turn != s.seat) return false;
    if (s.swap) {
      // Only the leader may swap. Turn does not move after a swap, so the next step must be the
      // same seat's lead.
      if (gs.Leader != s.seat || !CanReplaceDeuce(g, s.seat)) return false;
      ReplaceDeuce(g, s.seat);
      continue;
    }
    // Looks in slots 1 to 3; slot 0 means the card is not in the hand.
    int slot = 0;
    for (int k = 1; k <= 3; ++k)
      if (gs.Hand[s.seat][k] == s.card) slot = k;
    if (slot == 0) return false;
    const bool leading = gs.Leader == s.seat;
    PlayCard(g, s.seat, slot);
    // After a lead the other seat answers. After an answer the trick is marked done and collected
    // unless the deal has ended.
    gs.Turn = leading ? static_cast<uint8_t>(Other(s.seat)) : kTurnTrickDone;
    if (!leading && !gs.DealOver) CollectTrick(g);
  }
  // Asking for more steps than the log holds gives false, so ReplayDeal(log, log.steps.size(), g)
  // is true only when the whole log replays.
  return steps <= log.steps.size();
}

// --- The solve with every card known -------------------------------------

namespace {

using fast::Bit;
using fast::Mask;
using Node = fast::Position;  // seat index 0 is seat 1, 1 is seat 2 (whose points count)
// Beyond any points a deal gives, so it works as an unbounded start for min and max.
constexpr int kInf = 1000;

}  // namespace

// Keeps a table of 2^19 entries across calls for one deal, with the rules and the draw order
// rebuilt by Setup on every call.
struct PerfectSolver::Impl {
  // a and b are the full key; lo and hi bound seat 2's points from this position on; move is the
  // best lead found, with the kSwap flag.
  struct Entry {
    uint64_t a = 0, b = 0;
    int16_t lo = -kInf, hi = kInf;
    int8_t move = -1;
    bool used = false;
  };
  static constexpr size_t kTableSize = size_t{1} << 19;

  std::vector<Entry> table = std::vector<Entry>(kTableSize);
  std::optional<fast::Rules> rules;
  int deck[40] = {};
  int deckCount = 0;
  int trump = 0;
  bool blackHand = false;
  bool replaceDeuce = false;
  Mask blackMask = 0;
  // Counts Lead calls over the solver's whole life; it is never reset.
  long long nodes = 0;
  const std::atomic<bool>* cancel = nullptr;
  bool cancelled = false;

  void Setup(const GameState& gs, bool bh, bool rd) {
    // A 0-based suit index, used as the low part of card ids.
    trump = SuitIndexOf(gs.Trump) - 1;
    // The draws are Deck[7..39], then the turned card: positions count from
    // Deck[7], so keys agree between calls at different moves of one deal.
    deckCount = 0;
    for (int i = 7; i <= 39; ++i) deck[deckCount++] = fast::IdOf(gs.Deck[i]);
    // A change of rules drops the remembered deal key, because the stored values were found under
    // the old rules.
    if (bh != blackHand || rd != replaceDeuce) dealKey_ = 0;
    blackHand = bh;
    replaceDeuce = rd;
    // Ids are rank index*4 plus suit: these are the three trump cards whose joint presence
    // BlackHandPossible tests.
    blackMask = Bit(7 * 4 + trump) | Bit(8 * 4 + trump) | Bit(9 * 4 + trump);
    rules.emplace(trump, bh, rd);
    rules->SetDeck(deck, deckCount);
  }

  // Keys hold the deck's position, not its cards: one deal per table.
  void ClearIfOtherDeal(uint64_t dealKey) {
    // A different deal makes every entry unused; the entries stay allocated.
    if (dealKey != dealKey_) {
      for (Entry& e : table) e.used = false;
      dealKey_ = dealKey;
    }
  }
  uint64_t dealKey_ = 0;

  bool LedWins(int led, int answer) const { return rules->LedWins(led, answer); }
  bool CanSwap(const Node& n) const { return rules->CanSwap(n, n.leader); }
  void Swap(Node& n) const { n = rules->Swap(n, n.leader); }

  // A Black Hand's end: seat 2's deal points in *end.
  bool BlackHandEnds(const Node& n, int* end) const {
    const int seat = rules->BlackHandSeat(n);
    // Seat index 1 (seat 2) holding the Black Hand gives seat 2 120 points; index 0 gives it 0.
    if (seat < 0) return false;
    *end = seat == 1 ? 120 : 0;
    return true;
  }

  // Plays a trick; gives seat 2's points from it, or the deal's end.
  int PlayTrick(Node& n, int led, int answer, bool* over, int* end) const {
    // The gain is measured as the change of seat 2's points; a non-negative result from Play names
    // the Black Hand's seat.
    const int before = n.pts[1];
    const int black = rules->Play(n, led, answer);
    *over = black >= 0;
    if (*over) *end = black == 1 ? 120 : 0;
    return n.pts[1] - before;
  }

  bool BlackHandPossible(const Node& n) const {
    // Once the turned card has been drawn (lastCard < 0) the check gives false.
    if (!blackHand || n.lastCard < 0) return false;
    Mask left = n.hand[0] | n.hand[1] | Bit(n.lastCard);
    // Cards still to come are the deck from deckPos on, plus the turned card and both hands.
    for (int i = n.deckPos; i < deckCount; ++i) left |= Bit(deck[i]);
    return (left & blackMask) == blackMask;
  }

  // Values are seat 2's points from here on, so positions reached with
  // different scores share an entry; where a Black Hand may still come the
  // score is part of the key, since it replaces the deal's points.
  void KeyOf(const Node& n, uint64_t* a, uint64_t* b) const {
    // The value 127 marks a key without the score. Layout: hand[0] in the low bits, deckPos from
    // bit 40, lastCard+1 from bit 46 (so -1 is 0), leader at bit 52, and the score from bit 53.
    const uint64_t pts = BlackHandPossible(n) ? static_cast<uint64_t>(n.pts[1]) : 127;
    *a = n.hand[0] | uint64_t(n.deckPos) << 40 | uint64_t(n.lastCard + 1) << 46 |
         uint64_t(n.leader) << 52 | pts << 53;
    *b = n.hand[1];
  }
  static size_t Index(uint64_t a, uint64_t b) {
    // Mixes both halves, then keeps 19 bits of the top 20 for a table of 2^19 entries.
    const uint64_t h = (a * 0x9E3779B97F4A7C15ULL) ^ (b * 0xC2B2AE3D27D4EB4FULL);
    return static_cast<size_t>(h >> 44) & (kTableSize - 1);
  }

  // Leads as moves: the card id, plus 64 for a swap first.
  static constexpr int kSwap = 64;

  int OrderLeads(Mask hand, int* out, int flag) const { return rules->OrderLeads(hand, out, flag); }
  int OrderAnswers(Mask hand, int led, int* out) const {
    return rules->OrderAnswers(hand, led, out);
  }

  // A trick's start: fail-soft alpha-beta over seat 2's points from here.
  int Lead(const Node& n, int alpha, int beta) {
    // With both hands empty, no points are left to take.
    if ((n.hand[0] | n.hand[1]) == 0) return 0;
    // The cancel flag is read only every 4096 nodes; once set, every call returns 0.
    if (++nodes % 4096 == 0 && cancel && cancel->load(std::memory_order_relaxed)) cancelled = true;
    if (cancelled) return 0;
    uint64_t a, b;
    KeyOf(n, &a, &b);
    Entry& e = table[Index(a, b)];
    int hint = -1;
    // A matching entry either ends the search through its bounds or narrows the window, and its
    // move is searched first.
    if (e.used && e.a == a && e.b == b) {
      if (e.lo >= beta) return e.lo;
      if (e.hi <= alpha) return e.hi;
      if (e.lo == e.hi) return e.lo;
      alpha = std::max(alpha, static_cast<int>(e.lo));
      beta = std::min(beta, static_cast<int>(e.hi));
      hint = e.move;
    }
    const int alpha0 = alpha, beta0 = beta;
    // Seat index 1 (seat 2) maximizes, index 0 minimizes.
    const bool maxing = n.leader == 1;
    int moves[8] = {};
    int count = OrderLeads(n.hand[n.leader], moves, 0);
    // Swap moves are played from this copy, whose hand already holds the turned card.
    Node swapped = n;
    if (CanSwap(n)) {
      Swap(swapped);
      count += OrderLeads(swapped.hand[n.leader], moves + count, kSwap);
    }
    if (hint >= 0) {
      // The rotate brings the hint to the front and keeps the order of the others; at index 0 it
      // is already first.
      for (int i = 1; i < count; ++i)
        if (moves[i] == hint) std::rotate(moves, moves + i, moves + i + 1);
    }
    int best = maxing ? -kInf : kInf, bestMove = moves[0];
    for (int i = 0; i < count; ++i) {
      const Node& from = (moves[i] & kSwap) ? swapped : n;
      const int v = Answer(from, moves[i] & 63, alpha, beta);
      if (maxing ? v > best : v < best) {
        best = v;
        bestMove = moves[i];
      }
      if (maxing)
        alpha = std::max(alpha, v);
      else
        beta = std::min(beta, v);
      if (alpha >= beta) break;
    }
    // Deeper calls may have put another position in this index, so the key is checked again before
    // the entry is written.
    Entry& slot = table[Index(a, b)];  // Answer may have reused it
    if (!(slot.used && slot.a == a && slot.b == b)) {
      slot = Entry{};
      slot.a = a;
      slot.b = b;
      slot.used = true;
    }
    // Fail-soft: a result at or below the first alpha is only an upper bound, one at or above the
    // first beta only a lower bound. For example, window (40, 41) with best 35 sets hi to 35.
    if (best <= alpha0) {
      slot.hi = static_cast<int16_t>(std::min<int>(slot.hi, best));
    } else if (best >= beta0) {
      slot.lo = static_cast<int16_t>(std::max<int>(slot.lo, best));
    } else {
      slot.lo = slot.hi = static_cast<int16_t>(best);
    }
    slot.move = static_cast<int8_t>(bestMove);
    return best;
  }

  int Answer(const Node& n, int led, int alpha, int beta) {
    // The follower is the non-leading index; answers are not stored in the table.
    const int f = 1 - n.leader;
    const bool maxing = f == 1;
    int moves[4];
    const int count = OrderAnswers(n.hand[f], led, moves);
    int best = maxing ? -kInf : kInf;
    for (int i = 0; i < count; ++i) {
      const int v = AfterAnswer(n, led, moves[i], alpha, beta);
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

  int AfterAnswer(const Node& n, int led, int answer, int alpha, int beta) {
    // Plays on a copy, so `n` stays as the caller's position.
    Node m = n;
    bool over = false;
    int end = 0;
    const int gain = PlayTrick(m, led, answer, &over, &end);
    // Subtracting the points so far means that the caller, adding them back, gets exactly the
    // Black Hand's end.
    if (over) return end - n.pts[1];  // the Black Hand's points replace the deal's
    // The window is shifted by the trick's gain. For example, alpha 50 with gain 11 searches the
    // next lead with alpha 39.
    return gain + Lead(m, alpha - gain, beta - gain);
  }

  // Exact value by zero-window probes, each narrowing the bounds; the last
  // value found is the first guess, as moves of one deal differ little.
  template <class F>
  int Exact(F search, int pts2) {
    // For example, lastValue 60 and pts2 20 guess 40. search(39, 40) gives 45, so lo becomes 45.
    // Then beta is 46, search(45, 46) gives 45, so hi becomes 45, and the loop ends with 45.
    int lo = -kInf, hi = kInf, g = std::clamp(lastValue - pts2, -120, 120);
    while (lo < hi) {
      // When the guess equals lo, the probe goes one above it so that the bounds still move.
      const int beta = g == lo ? g + 1 : g;
      g = search(beta - 1, beta);
      if (g < beta)
        hi = g;
      else
        lo = g;
    }
    // Kept as a whole-deal total, so the next call's guess holds even though the points so far
    // differ.
    lastValue = g + pts2;
    return g;
  }
  // The start guess before any solve.
  int lastValue = 60;

  // The node of `gs`'s position; a trick on the table that waits to be
  // collected is collected here. `led` is the card the follower answers.
  bool NodeOf(const GameState& gs, Node* n, int* led, bool* over, int* end) const {
    *led = -1;
    *over = false;
    n->hand[0] = n->hand[1] = 0;
    for (int s = 1; s <= 2; ++s) {
      for (int k = 1; k <= 4; ++k) {
        // Reads up to four slots per seat; empty slots give a negative id and are skipped.
        const int id = fast::IdOf(gs.Hand[s][k]);
        if (id >= 0) n->hand[s - 1] |= Bit(id);
      }
    }
    // deckPos counts from Deck[7], clamped to 0 to 33 to match the 33 draws kept by Setup.
    n->deckPos = std::clamp(gs.DeckNext - 7, 0, 33);
    // The turned card counts as last to be drawn only while DeckNext has not passed 40.
    n->lastCard = gs.DeckNext <= 40 ? fast::IdOf(gs.Deck[40]) : -1;
    n->pts[0] = gs.TrickPoints[1];
    n->pts[1] = gs.TrickPoints[2];
    n->leader = gs.Leader - 1;
    if (gs.DealOver) {
      *over = true;
      *end = FinishedDealPoints(gs).seat2;
      return true;
    }
    if (gs.Turn == kTurnTrickDone) {
      // The trick is scored already: only its draws remain, the winner first.
      const int l = fast::IdOf(gs.Table[1]), a = fast::IdOf(gs.Table[2]);
      if (l < 0 || a < 0) return false;
      // LedWins keeps the leader's index; otherwise 2 - Leader is the other index. For example,
      // Leader 1 gives 1, seat 2's index.
      const int w = LedWins(l, a) ? gs.Leader - 1 : 2 - gs.Leader;
      n->leader = w;
      // Without a turned card left there is nothing to draw, and the winner simply leads next.
      if (n->lastCard >= 0) {
        n->hand[w] |= Bit(rules->Draw(*n));
        n->hand[1 - w] |= Bit(rules->Draw(*n));
        *over = BlackHandEnds(*n, end);
      }
      return true;
    }
    // A follower to move answers the card on Table[1]; a missing one makes the position
    // unreadable.
    if (gs.Turn != gs.Leader) {
      *led = fast::IdOf(gs.Table[1]);
      if (*led < 0) return false;
    }
    return true;
  }
};

// impl_ is owned and deleted here; copying is deleted in the header, so it is never freed twice.
PerfectSolver::PerfectSolver() : impl_(new Impl) {}
PerfectSolver::~PerfectSolver() {
  delete impl_;
}
long long PerfectSolver::Nodes() const {
  return impl_->nodes;
}
void PerfectSolver::SetCancel(const std::atomic<bool>* cancel) {
  impl_->cancel = cancel;
}

namespace {

// The same deal gives the same key whether or not the deuce was swapped, since Deck[40] is left
// out.
uint64_t DealKeyOf(const GameState& gs) {
  // The deck as dealt cannot be read back after a swap, but the cards
  // under the turned one and the trump fix the table's keys.
  uint64_t h = 1469598103934665603ULL;
  for (int i = 1; i <= 39; ++i) {
    h = (h ^ static_cast<unsigned char>(gs.Deck[i].rank)) * 1099511628211ULL;
    h = (h ^ static_cast<unsigned char>(gs.Deck[i].suit)) * 1099511628211ULL;
  }
  return h ^ static_cast<unsigned char>(gs.Trump);
}

}  // namespace

int PerfectSolver::Value(const GameState& gs, bool blackHandRule, bool replaceDeuceRule) {
  Impl& m = *impl_;
  m.Setup(gs, blackHandRule, replaceDeuceRule);
  m.ClearIfOtherDeal(DealKeyOf(gs));
  Node n;
  int led, end;
  bool over;
  // An unreadable position falls back to seat 2's trick points so far.
  if (!m.NodeOf(gs, &n, &led, &over, &end)) return gs.TrickPoints[2];
  if (over) return end;
  // Exact gives the points still to come; the points so far are added back.
  if (led < 0) return n.pts[1] + m.Exact([&](int a, int b) { return m.Lead(n, a, b); }, n.pts[1]);
  return n.pts[1] + m.Exact([&](int a, int b) { return m.Answer(n, led, a, b); }, n.pts[1]);
}

std::optional<int> PerfectSolver::ValueAfter(const GameState& gs, bool blackHandRule,
                                             bool replaceDeuceRule, const StrongChoice& move) {
  Impl& m = *impl_;
  m.Setup(gs, blackHandRule, replaceDeuceRule);
  m.ClearIfOtherDeal(DealKeyOf(gs));
  Node n;
  int led, end;
  bool over;
  // A trick waiting to be collected has no seat to move.
  if (gs.Turn != 1 && gs.Turn != 2) return std::nullopt;
  if (!m.NodeOf(gs, &n, &led, &over, &end) || over) return std::nullopt;
  const int seat = gs.Turn - 1;
  // A swap is possible only when leading (no card led) and when the rules allow it. It is applied
  // before the card check, so the turned card can be played.
  if (move.replaceDeuce) {
    if (led >= 0 || !m.CanSwap(n)) return std::nullopt;
    m.Swap(n);
  }
  const int card = fast::IdOf(move.card);
  if (card < 0 || !(n.hand[seat] & Bit(card))) return std::nullopt;
  // After a lead the other seat answers next; a card played as a follower closes the trick.
  if (led < 0) {
    return n.pts[1] + m.Exact([&](int a, int b) { return m.Answer(n, card, a, b); }, n.pts[1]);
  }
  return n.pts[1] +
         m.Exact([&](int a, int b) { return m.AfterAnswer(n, led, card, a, b); }, n.pts[1]);
}

std::vector<StrongChoice> PerfectSolver::Moves(const GameState& gs, bool replaceDeuceRule) {
  std::vector<StrongChoice> out;
  if (gs.DealOver || (gs.Turn != 1 && gs.Turn != 2)) return out;
  const int seat = gs.Turn;
  // Plain plays of every card held in slots 1 to 3.
  for (int k = 1; k <= 3; ++k)
    if (!(gs.Hand[seat][k] == EmptyCard)) out.push_back({false, gs.Hand[seat][k]});
  const CardCode deuce{'2', gs.Trump};
  bool holdsDeuce = false;
  for (int k = 1; k <= 3; ++k) holdsDeuce = holdsDeuce || gs.Hand[seat][k] == deuce;
  // Swap moves need the leader's turn, the rule on, the trump two in hand and DeckNext no more
  // than 39.
  if (gs.Leader == seat && replaceDeuceRule && holdsDeuce && gs.DeckNext <= 39) {
    for (int k = 1; k <= 3; ++k) {
      // After a swap the two is gone and the turned card is in hand, so the swap pairs with each
      // other card and with Deck[40].
      if (!(gs.Hand[seat][k] == EmptyCard) && !(gs.Hand[seat][k] == deuce))
        out.push_back({true, gs.Hand[seat][k]});
    }
    out.push_back({true, gs.Deck[40]});
  }
  return out;
}

// --- The review ------------------------------------------------------------

int DealReview::CostlyMoves() const {
  int n = 0;
  // Counts each move whose cost is above zero.
  for (const ReviewedMove& m : moves) n += m.Cost() > 0;
  return n;
}

int DealReview::TotalCost() const {
  int n = 0;
  for (const ReviewedMove& m : moves) n += m.Cost();
  return n;
}

// One solver serves every move, so its table is kept across the moves of this one deal.
DealReview ReviewDeal(const DealLog& log, const ReviewOptions& options) {
  DealReview review;
  PerfectSolver solver;
  const std::atomic<bool>* cancel = options.expert.cancel;
  solver.SetCancel(cancel);
  Game g;
  for (size_t i = 0; i < log.steps.size(); ++i) {
    // Cancelling returns the moves reviewed so far, with complete left false.
    if (cancel && cancel->load()) return review;
    const DealStep& s = log.steps[i];
    // Only seat 2's card steps are reviewed; a swap of seat 2 is looked at together with the card
    // after it.
    if (s.seat != 2 || s.swap) continue;
    // The player's move starts at the swap before it, if there was one.
    const bool swapped = i > 0 && log.steps[i - 1].swap && log.steps[i - 1].seat == 2;
    const size_t from = swapped ? i - 1 : i;
    // Replays up to the start of the move, before its swap if there was one.
    if (!ReplayDeal(log, from, g)) return review;
    ReviewedMove m;
    m.step = i;
    m.played = {swapped, s.card};
    // If no move gets a value, bestValue stays at -kInf.
    int best = -kInf;
    for (const StrongChoice& c : PerfectSolver::Moves(g.gs, log.replaceDeuceRule)) {
      const std::optional<int> v =
          solver.ValueAfter(g.gs, log.blackHandRule, log.replaceDeuceRule, c);
      // Strictly greater: of tied moves, the first in Moves order is kept.
      if (v && *v > best) {
        best = *v;
        m.best = c;
      }
      // playedValue stays 0 when the played move is not among the listed moves.
      if (v && c.replaceDeuce == m.played.replaceDeuce && c.card == m.played.card)
        m.playedValue = *v;
    }
    m.bestValue = best;
    if (const auto known = options.expertAt.find(from); known != options.expertAt.end()) {
      m.expert = known->second;
      m.expertKnown = true;
    } else if (options.askExpert) {
      // StrongChoose works on a copy, so g stays as replayed.
      Game copy = g;
      m.expert = StrongChoose(copy, 2, options.expert);
      m.expertKnown = true;
    }
    review.moves.push_back(m);
  }
  if (!ReplayDeal(log, log.steps.size(), g)) return review;
  // complete is set only when the full log replays to the deal's end.
  review.complete = g.gs.DealOver;
  review.points = FinishedDealPoints(g.gs);
  return review;
}

// --- Why a move ------------------------------------------------------------

HintWhy ExplainMove(const GameState& gs, const StrongChoice& move) {
  // A swap is explained on its own, before the card that follows it.
  if (move.replaceDeuce) return {HintReason::SwapsDeuce, 0};
  const int seat = gs.Turn;
  const CardInfo card = CardInfoOf(move.card);
  // True when another card in the hand, not the one played, has this rank and is trump or not as
  // asked.
  auto holds = [&](char rank, bool trump) {
    for (int k = 1; k <= 3; ++k) {
      const CardCode c = gs.Hand[seat][k];
      if (c.rank == rank && (c.suit == gs.Trump) == trump && !(c == move.card)) return true;
    }
    return false;
  };
  auto kept = [&](HintReason fallback) -> HintWhy {
    // Reasons are tried in order: trump ace, trump three, plain ace, plain three, then the
    // fallback.
    if (holds(kAce, true)) return {HintReason::KeepsTrumpAce, 0};
    if (holds('3', true)) return {HintReason::KeepsTrumpThree, 0};
    if (holds(kAce, false)) return {HintReason::SavesAce, 0};
    if (holds('3', false)) return {HintReason::SavesThree, 0};
    return {fallback, 0};
  };
  // Following a card that has been led: winning the trick is explained by its points, and losing
  // it by what the hand keeps.
  if (gs.Leader != seat && !(gs.Table[1] == EmptyCard)) {
    const int winner =
        TrickWinnerOf(gs.Leader, gs.Trump, gs.Table[1], move.card, gs.TableOrder[1], card.order);
    if (winner == seat) {
      const int p = gs.TablePoints[1] + card.points;
      // p counts both cards; a trick worth 0 is explained as taking the lead.
      return p > 0 ? HintWhy{HintReason::TakesPoints, p} : HintWhy{HintReason::TakesLead, 0};
    }
    return kept(HintReason::GivesLittle);
  }
  if (move.card.suit == gs.Trump) return {HintReason::LeadsTrump, 0};
  if (card.points >= 10) return {HintReason::LeadsPoints, 0};
  // A low lead worth 0 is LeadsLow; one worth 1 to 9 first looks for a kept high card.
  return card.points == 0 ? HintWhy{HintReason::LeadsLow, 0} : kept(HintReason::LeadsLow);
}

// --- Keeping a log ---------------------------------------------------------

std::string DealLogText(const DealLog& log) {
  std::string out;
  // Layout: two rule flags, the leader digit, 40 cards, then three characters per step: the seat
  // digit and the card, or "**" for a swap.
  out += log.blackHandRule ? '1' : '0';
  out += log.replaceDeuceRule ? '1' : '0';
  out += static_cast<char>('0' + log.firstLeader);
  for (int i = 1; i <= 40; ++i) out += log.deck[i].Bytes();
  for (const DealStep& s : log.steps) {
    out += static_cast<char>('0' + s.seat);
    if (s.swap)
      out += "**";
    else
      out += s.card.Bytes();
  }
  return out;
}

std::optional<DealLog> DealLogFromText(std::string_view text) {
  // 83 is 3 header characters plus 40 cards of 2 characters each; each step then takes 3.
  if (text.size() < 83 || (text.size() - 83) % 3 != 0) return std::nullopt;
  DealLog log;
  if ((text[0] != '0' && text[0] != '1') || (text[1] != '0' && text[1] != '1')) return std::nullopt;
  log.blackHandRule = text[0] == '1';
  log.replaceDeuceRule = text[1] == '1';
  if (text[2] != '1' && text[2] != '2') return std::nullopt;
  log.firstLeader = static_cast<uint8_t>(text[2] - '0');
  for (int i = 1; i <= 40; ++i) {
    log.deck[i] = {text[3 + 2 * (i - 1)], text[4 + 2 * (i - 1)]};
    // CardNumberOf gives 0 for a code that is no card. Duplicates are caught later, when
    // ReplayDeal lays the deck.
    if (CardNumberOf(log.deck[i]) == 0) return std::nullopt;
  }
  for (size_t p = 83; p < text.size(); p += 3) {
    DealStep s;
    if (text[p] != '1' && text[p] != '2') return std::nullopt;
    s.seat = static_cast<uint8_t>(text[p] - '0');
    if (text[p + 1] == '*' && text[p + 2] == '*') {
      s.swap = true;
    } else {
      s.card = {text[p + 1], text[p + 2]};
      if (CardNumberOf(s.card) == 0) return std::nullopt;
    }
    log.steps.push_back(s);
  }
  log.turnedSeen = log.deck[40];
  Game g;
  // Only a log that replays is a log.
  if (!ReplayDeal(log, log.steps.size(), g)) return std::nullopt;
  // Sets what NoteDealProgress has seen from the replayed state, so logging can go on from this
  // log.
  log.cardsSeen = static_cast<int>(PlayedSequence(g.gs).size());
  log.turnedSeen = g.gs.Deck[40];
  return log;
}

}  // namespace zarnet
