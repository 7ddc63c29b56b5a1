// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "base/number_text.h"
#include "engine/deck.h"
#include "engine/engine.h"

namespace zarnet {
namespace {

// Pads with spaces up to width; a longer string comes back unchanged.
std::string PadRight(std::string s, size_t width) {
  if (s.size() < width) s.append(width - s.size(), ' ');
  return s;
}

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Counters of a series that starts from nothing.
void StartFromZero(Game& g) {
  GameState& gs = g.gs;
  gs.KonNo = gs.KonAtStart = gs.ScoreBase = gs.ScoreDiff = gs.SeriesScore = 0;
  gs.SeriesRating = 0.0;
  g.player.StoredRating = 0.0;
  g.player.StoredKon = 0;
  // Zero texts right-aligned in the widths of the list's deal and score fields, 7 and 6.
  g.player.KonText = "      0";
  g.player.ScoreText = "     0";
}

// Picks the series' starting counters by PlayerSlot: slots 1 to 5 read a fixed-width line of the
// club or net list, then come the account slot and the online slot, and any other slot starts from
// zero.
void LoadSeriesPlayer(Game& g) {
  GameState& gs = g.gs;
  const uint8_t slot = g.opt.PlayerSlot;
  g.player.ListedName.clear();
  if (slot >= 1 && slot <= 5) {
    std::string line = g.records.lists
                           ? g.records.lists->PlayerLine(g.match->SeriesKind() == kHistoryNet, slot)
                           : std::string();
    // Padding to 59 keeps every substr below in range even for a short or absent line: name 0-19,
    // rating 20-29, deals 30-36, score 38-43, password 44-58; unreadable numbers count as zero.
    line = PadRight(std::move(line), 59);
    g.player.Name = line.substr(0, 20);
    g.player.StoredRating = ReadDecimal(line.substr(20, 10)).value_or(0.0);
    g.player.KonText = line.substr(30, 7);
    g.player.ScoreText = line.substr(38, 6);
    g.player.PasswordField = line.substr(44, 15);
    g.player.ListedName = g.player.Name;
    gs.KonNo = static_cast<int32_t>(ReadInteger(g.player.KonText).value_or(0));
    gs.ScoreBase = static_cast<int32_t>(ReadInteger(g.player.ScoreText).value_or(0));
    g.player.StoredKon = gs.KonNo;
    gs.KonAtStart = gs.KonNo;
    gs.ScoreDiff = 0;
    gs.SeriesScore = gs.ScoreBase;
    gs.SeriesRating = g.player.StoredRating;
  } else if (slot == kSlotAccount) {
    const TKuvGame acc = g.records.account ? g.records.account->AccountGame() : TKuvGame{};
    g.player.Name =
        PadRight(g.records.account ? g.records.account->AccountNick() : std::string(), 20);
    // An account with no deals yet starts from nothing, keeping only the nick padded to 20 like a
    // list name.
    if (acc.Kon == 0) {
      StartFromZero(g);
    } else {
      gs.KonNo = acc.Kon;
      gs.ScoreBase = acc.Score;
      g.player.StoredRating = acc.Rating;
      g.player.StoredKon = acc.Kon;
      g.player.KonText = RightAligned(acc.Kon, 7);
      g.player.ScoreText = RightAligned(acc.Score, 6);
      gs.KonAtStart = gs.KonNo;
      gs.ScoreDiff = 0;
      gs.SeriesScore = gs.ScoreBase;
      gs.SeriesRating = acc.Rating;
    }
  } else if (slot == kSlotOnline) {
    const TKuvClient c = g.records.table ? g.records.table->OnlineClient() : TKuvClient{};
    gs.KonNo = gs.KonAtStart = c.Kon;
    gs.ScoreDiff = 0;
    gs.ScoreBase = gs.SeriesScore = c.Score;
    gs.SeriesRating = c.Rating;
    g.player.StoredRating = c.Rating;
    g.player.StoredKon = c.Kon;
    // The online branch sets no name; OnlineKon starts again at zero.
    g.OnlineKon = 0;
  } else {
    StartFromZero(g);
  }
}

// Each position takes a card number not taken yet, drawing again on a
// repeat: a uniform permutation by rejection.
std::array<CardInfo, 40> ShuffledDeck(RandomSource& rng) {
  std::array<CardInfo, 40> deck;
  // Bit r marks card number r as placed, so one 64-bit word holds all forty; each later position
  // rejects more draws.
  uint64_t taken = 0;
  for (CardInfo& c : deck) {
    uint32_t r;
    do {
      r = rng.Below(40) + 1;
    } while (taken & (uint64_t{1} << r));
    taken |= uint64_t{1} << r;
    c = kDeckTable[r];
  }
  return deck;
}

}  // namespace

void ShuffleDeck(Game& g) {
  SetDeck(g.gs, ShuffledDeck(g.rng));
}

// Clears the trick, table and played-card state of one deal; scores, deck, Turn and Leader stay as
// they are.
void ResetDeal(GameState& gs) {
  gs.DealSettled = false;
  gs.DeckEmptyAnnounced = false;
  gs.DeckNext = 7;
  gs.PlayedNext = 1;
  for (int i = 1; i <= 40; ++i) gs.Played[i] = EmptyCard;
  gs.DealPhase = 1;
  gs.DealOver = false;
  gs.DealActive = true;
  gs.TrickPoints[1] = gs.TrickPoints[2] = 0;
  for (int i = 1; i <= 4; ++i) {
    gs.Table[i] = EmptyCard;
    gs.TableOrder[i] = 0;
    gs.TablePoints[i] = 0;
  }
}

void StartDeal(Game& g, bool continueSeries) {
  GameState& gs = g.gs;
  TableView& v = g.View();
  Match& m = *g.match;

  // A new series resets the game scores and the opponent readings; a continued one keeps them, so
  // what each seat learned carries from deal to deal.
  if (!continueSeries) {
    gs.GameScore[1] = gs.GameScore[2] = 0;
    gs.Turn = 0;
    g.opponentPlays = {};
    g.opponentModels = {};
    LoadSeriesPlayer(g);
  }

  m.CountDeal(g, continueSeries);

  if (m.NamesSeats()) {
    g.SeatName[1] = "PC";
    g.SeatName[2] = TrimRight(g.player.Name);
  }

  g.RevealSeat1 = false;
  g.TurnedAtDeal = EmptyCard;
  if (m.ShufflesDeck()) {
    // A replay's deck when one is set and sound, else a fresh shuffle.
    std::vector<CardInfo> deck = DeckFromCodes(g.PresetDeck);
    // Cleared at once, so a preset deck serves one deal only and the next one shuffles unless it
    // is set again.
    g.PresetDeck.clear();
    // A deck that CheckDeck finds at fault is replaced by a fresh shuffle from g.rng.
    if (CheckDeck(deck) != DeckFault::None) {
      const std::array<CardInfo, 40> shuffled = ShuffledDeck(g.rng);
      deck.assign(shuffled.begin(), shuffled.end());
    }
    LayDeck(gs, deck, 1);
    // Deck[40] is kept as TurnedAtDeal and later shown on the deck panel with the trump.
    g.TurnedAtDeal = gs.Deck[40];
    g.WaitingForDeck = false;
    m.DeckLaid(g);
  } else if (m.WaitsForFirstDeck()) {
    // The host's deck message has already filled the hands of a further deal.
    g.WaitingForDeck = !continueSeries;
    if (g.WaitingForDeck) ClearHands(gs);
  }

  gs.Turn = m.FirstLeader(g);
  gs.Leader = gs.Turn;

  // Runs after FirstLeader, since ResetDeal leaves Turn and Leader alone and sets DealPhase back
  // to 1.
  ResetDeal(gs);

  // Table set-up.
  v.ChooseBackOfDay();
  v.EnableSeriesMenu(true);
  v.SetButtonText(GameButton::Lower, ButtonText::ExitToMenu);
  v.LayoutTableScreen();
  v.DrawTurnTimer(1, -1);
  v.DrawTurnTimer(2, -1);
  v.DrawTableCards();
  v.DrawNamePlate(1, "", 'y');
  v.DrawNamePlate(2, "", 'y');
  v.DrawDeckPanel(EmptyCard, '#', 100);
  v.SetButtonText(GameButton::Upper, ButtonText::ToBegin);
  v.SetButtonsVisible(true);
  v.EnableButton(GameButton::Upper, m.MayBegin(gs));
  v.EnableButton(GameButton::Lower, false);
  v.DrawDealCounter();
  for (int s = 1; s <= 2; ++s) {
    v.DrawScorePanel(s, {.marked = gs.Leader == s,
                         .seriesScore = gs.GameScore[s],
                         .dealPoints = gs.TrickPoints[s],
                         .full = true});
  }
  v.RunMoveDriver(false);
  // While the host's deck is awaited, the notice stands in for the hands, name plates, deck panel
  // and sound drawn below, which are skipped.
  if (m.WaitsForFirstDeck() && g.WaitingForDeck) {
    v.ShowHandNotice(1, v.Text(EngineText::ExpectationOfServer));
    return;
  }
  RedrawHand(g, 1);
  RedrawHand(g, 2);
  v.DrawNamePlate(1, g.SeatName[1], 'y');
  v.DrawNamePlate(2, g.SeatName[2], 'y');
  v.DrawDeckPanel(gs.Deck[40], gs.Trump, gs.DeckNext);
  g.Play("WTasoKo", false);
}

}  // namespace zarnet
