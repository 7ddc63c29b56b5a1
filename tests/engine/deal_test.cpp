// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "tests/engine/test_util.h"
#include "tests/support/quiet_outlets.h"
#include "tests/support/recording_view.h"

namespace zarnet {
namespace {

using testing::DeckBytes;

// A player list whose lines the test writes.
class FakeRecords : public ListPlayers, public AccountPlayer, public TablePlayer {
 public:
  // PlayerLine returns `line` whatever its arguments, so each test feeds one list line to every
  // slot asked for.
  std::string line;
  TKuvGame account;
  TKuvClient client;
  std::string PlayerLine(bool, int) override { return line; }
  TKuvGame AccountGame() override { return account; }
  std::string AccountNick() override { return "nick"; }
  TKuvClient OnlineClient() override { return client; }
};

// Builds a fixed-width line: name padded to 20, the rating text as given, deal count right-aligned
// in 7, a space, score right-aligned in 6, then the tail StartDeal reads as the password field.
// For kon 10 the count field is five spaces and "10".
std::string ListLine(const std::string& name, const std::string& rating, int kon, int score) {
  std::string n = name;
  n.resize(20, ' ');
  std::string k = std::to_string(kon), s = std::to_string(score);
  return n + rating + std::string(7 - k.size(), ' ') + k + " " + std::string(6 - s.size(), ' ') +
         s + "267268269270271";
}

// Holds 40 two-character codes; the last, Тч, is turned up as trumps in StartDeal.
const char* kDeck =
    "2ч4б5к6п7чВбДкКп3чТб2б4к5п6ч7бВкДпКч3бТк2к4п5ч6б7кВпДчКб3кТп2п4ч5б6к7пВчДбКк3пТч";

// A replay's deck that names a card twice is not dealt: a fresh shuffle is.
TEST(StartDeal, AReplayDeckThatIsNotTheGamesGivesWayToAShuffle) {
  Game g;
  std::string bad = DeckBytes(kDeck);
  // Copies the first card's two bytes over the second, so 2ч is named twice and the deck fails
  // CheckDeck.
  bad.replace(2, 2, bad.substr(0, 2));
  g.PresetDeck = bad;
  StartDeal(g, false);
  // The refused preset is cleared and a shuffle is dealt instead. The checks below confirm the
  // dealt deck is sound and its first two cards differ.
  EXPECT_TRUE(g.PresetDeck.empty());
  std::vector<CardInfo> dealt;
  for (int i = 1; i <= 40; ++i)
    dealt.push_back({g.gs.Deck[i], g.gs.DeckOrder[i], g.gs.DeckPoints[i]});
  EXPECT_EQ(CheckDeck(dealt), DeckFault::None);
  EXPECT_NE(g.gs.Deck[2], g.gs.Deck[1]);
  EXPECT_EQ(g.gs.HandCount[1], 3);
}

TEST(StartDeal, DealsThreeEachAndTurnsUpTheLastCard) {
  RecordingView view;
  Game g(&view);
  g.PresetDeck = DeckBytes(kDeck);
  StartDeal(g, false);
  const GameState& gs = g.gs;
  // Six cards have been dealt, so the next draw is Deck[7].
  EXPECT_EQ(gs.DeckNext, 7);
  EXPECT_EQ(gs.Trump, testing::Suit("ч"));
  EXPECT_EQ(gs.HandCount[1], 3);
  EXPECT_EQ(gs.HandCount[2], 3);
  // Seat 1 got Deck[1..3], seat 2 Deck[4..6], each then arranged (trump ч).
  EXPECT_EQ(testing::HandUtf8(gs, 1), (std::vector<std::string>{"4б", "5к", "2ч", "##"}));
  EXPECT_EQ(testing::HandUtf8(gs, 2), (std::vector<std::string>{"6п", "Вб", "7ч", "##"}));
  EXPECT_EQ(gs.DealPhase, 1);
  EXPECT_TRUE(gs.DealActive);
  EXPECT_EQ(gs.PlayedNext, 1);
  EXPECT_EQ(g.SeatName[1], "PC");
  // The upper button shows ToBegin and is enabled, the second is disabled, one effect plays, and
  // the move driver starts with 0.
  EXPECT_EQ(view.buttonText[0], ButtonText::ToBegin);
  EXPECT_TRUE(view.buttonEnabled[0]);
  EXPECT_FALSE(view.buttonEnabled[1]);
  EXPECT_EQ(view.Count("PlayEffect WTasoKo"), 1);
  EXPECT_TRUE(view.Has("RunMoveDriver 0"));
}

// The first deal starts from scratch and the other 49 are further deals. Each deck must be a
// permutation of 1..40 with order and points taken from kDeckTable, and trumps are the 40th card's
// suit.
TEST(StartDeal, ShuffledDeckIsThePermutationOfTheFortyCards) {
  Game g;
  for (int round = 0; round < 50; ++round) {
    StartDeal(g, round > 0);
    bool seen[41] = {};
    for (int i = 1; i <= 40; ++i) {
      const int n = CardNumberOf(g.gs.Deck[i]);
      ASSERT_GT(n, 0);
      ASSERT_FALSE(seen[n]);
      seen[n] = true;
      EXPECT_EQ(g.gs.DeckOrder[i], kDeckTable[n].order);
      EXPECT_EQ(g.gs.DeckPoints[i], kDeckTable[n].points);
    }
    EXPECT_EQ(g.gs.Trump, g.gs.Deck[40].suit);
  }
}

// `konBefore` is the deal count in the list line. `netRole` is 0 for no match, 1 for a
// PeerHostMatch and 2 for a PeerGuestMatch. `turn` is the seat expected to lead.
struct LeaderCase {
  int konBefore;
  uint8_t netRole;
  int turn;
};

// With no match or as host, an odd new deal number leads with seat 2 (10 before gives 11) and an
// even one with seat 1. As guest the seats are swapped.
TEST(StartDeal, FirstLeaderFollowsTheDealNumber) {
  const LeaderCase cases[] = {{10, 0, 2}, {11, 0, 1}, {10, 1, 2},
                              {11, 1, 1}, {10, 2, 1}, {11, 2, 2}};
  for (const LeaderCase& c : cases) {
    FakeRecords rec;
    rec.line = ListLine("Anna", "  1,500000", c.konBefore, 12);
    Game g;
    // One fake serves all three record roles.
    g.records = {&rec, &rec, &rec};
    g.opt.PlayerSlot = 1;
    testing::HeardLine line;
    PeerHostMatch host(line);
    PeerGuestMatch guest(line);
    if (c.netRole == 1) g.match = &host;
    if (c.netRole == 2) g.match = &guest;
    StartDeal(g, false);
    EXPECT_EQ(g.gs.KonNo, c.konBefore + 1) << c.konBefore << "/" << int(c.netRole);
    EXPECT_EQ(g.gs.Turn, c.turn) << c.konBefore << "/" << int(c.netRole);
    EXPECT_EQ(g.gs.Leader, g.gs.Turn);
  }
}

TEST(StartDeal, ListPlayerCountersComeFromTheLine) {
  FakeRecords rec;
  // The comma rating " -2,250000" is read as -2.25. Deal count 10 makes this deal 11, and -40
  // becomes both base and series score. The name reaches seat 2 without its padding.
  rec.line = ListLine("Anna", " -2,250000", 10, -40);
  Game g;
  g.records = {&rec, &rec, &rec};
  g.opt.PlayerSlot = 3;
  StartDeal(g, false);
  EXPECT_EQ(g.gs.KonAtStart, 10);
  EXPECT_EQ(g.gs.KonNo, 11);
  EXPECT_EQ(g.gs.ScoreBase, -40);
  EXPECT_EQ(g.gs.SeriesScore, -40);
  EXPECT_DOUBLE_EQ(g.gs.SeriesRating, -2.25);
  EXPECT_EQ(g.player.StoredKon, 10);
  EXPECT_EQ(g.player.PasswordField, "267268269270271");
  EXPECT_EQ(g.SeatName[2], "Anna");
}

// A new player has no list line: deal 1, score 0, and seat 2 leads, as for any odd deal. KonText
// is 0 right-aligned in 7.
TEST(StartDeal, NewPlayerStartsFromZeroAndLeads) {
  Game g;
  g.opt.PlayerSlot = kSlotNewPlayer;
  g.player.Name = "Boris               ";
  StartDeal(g, false);
  EXPECT_EQ(g.gs.KonNo, 1);
  EXPECT_EQ(g.gs.ScoreBase, 0);
  EXPECT_EQ(g.gs.Turn, 2);
  EXPECT_EQ(g.player.KonText, "      0");
}

// Passing true keeps the game scores and clears the trick points; passing false clears the game
// scores too.
TEST(StartDeal, FurtherDealKeepsTheSeriesScore) {
  Game g;
  StartDeal(g, false);
  g.gs.GameScore[1] = 40;
  g.gs.GameScore[2] = 90;
  g.gs.TrickPoints[1] = 33;
  StartDeal(g, true);
  EXPECT_EQ(g.gs.GameScore[1], 40);
  EXPECT_EQ(g.gs.GameScore[2], 90);
  EXPECT_EQ(g.gs.TrickPoints[1], 0);
  StartDeal(g, false);
  EXPECT_EQ(g.gs.GameScore[2], 0);
}

// As guest, the first deck after a fresh start belongs to the deal already counted, so KonNo stays
// 1. Only a deck arriving once Turn is kTurnTrickDone counts as a new deal.
TEST(StartDeal, GuestCountsEachDeckAfterAFinishedDeal) {
  Game g;
  testing::HeardLine line;
  PeerGuestMatch guest(line);
  g.match = &guest;
  g.gs.KonNo = 0;
  StartDeal(g, false);
  EXPECT_EQ(g.gs.KonNo, 1);
  StartDeal(g, true);  // the first deck arrives: same deal
  EXPECT_EQ(g.gs.KonNo, 1);
  EXPECT_FALSE(g.WaitingForDeck);
  g.gs.Turn = kTurnTrickDone;
  StartDeal(g, true);  // a deck after a finished deal
  EXPECT_EQ(g.gs.KonNo, 2);
}

// As guest, StartDeal deals nothing and waits for the host's deck. Hands stay empty, the upper
// button is off, a notice is shown, and no effect plays.
TEST(StartDeal, GuestWaitsForTheHostsDeck) {
  RecordingView view;
  Game g(&view);
  testing::HeardLine line;
  PeerGuestMatch guest(line);
  g.match = &guest;
  StartDeal(g, false);
  EXPECT_TRUE(g.WaitingForDeck);
  EXPECT_EQ(g.gs.Hand[1][1], EmptyCard);
  EXPECT_FALSE(view.buttonEnabled[0]);
  EXPECT_TRUE(view.Has("ShowHandNotice 1 Expectation of the server..."));
  EXPECT_EQ(view.Count("PlayEffect WTasoKo"), 0);
}

// Chi-square of each card's position over many shuffles.
double PositionChiSquare(Game& g, int shuffles) {
  // The table is indexed by card number × 41 + position; row and column 0 go unused. Each of the
  // 1600 real cells expects shuffles/40 hits, which is 1000 for 40000 shuffles.
  std::vector<int> counts(41 * 41, 0);
  for (int s = 0; s < shuffles; ++s) {
    ShuffleDeck(g);
    for (int p = 1; p <= 40; ++p) ++counts[CardNumberOf(g.gs.Deck[p]) * 41 + p];
  }
  const double expected = shuffles / 40.0;
  double chi = 0;
  for (int n = 1; n <= 40; ++n)
    for (int p = 1; p <= 40; ++p) {
      const double d = counts[n * 41 + p] - expected;
      // Adds Pearson's term: squared deviation over expectation.
      chi += d * d / expected;
    }
  return chi;
}

TEST(ShuffleDeck, EveryCardIsEquallyLikelyInEveryPosition) {
  Game g;
  g.rng.Seed(2024);
  // 1521 degrees of freedom: mean 1521, standard deviation about 55.
  const double chi = PositionChiSquare(g, 40000);
  EXPECT_LT(chi, 1521 + 5 * 55);
  EXPECT_GT(chi, 1521 - 5 * 55);
}

// Equal seeds give equal decks, and a second shuffle from the advanced generator differs.
TEST(ShuffleDeck, SameSeedSameDeck) {
  Game a, b;
  a.rng.Seed(99);
  b.rng.Seed(99);
  ShuffleDeck(a);
  ShuffleDeck(b);
  EXPECT_EQ(a.gs.Deck, b.gs.Deck);
  ShuffleDeck(b);
  EXPECT_NE(a.gs.Deck, b.gs.Deck);
}

// Two games built without an explicit seed must deal different decks, and consecutive EntropySeed
// calls must differ.
TEST(ShuffleDeck, EveryNewGameDealsAFreshDeck) {
  // Games created back to back, as two starts of a program are.
  Game a, b;
  ShuffleDeck(a);
  ShuffleDeck(b);
  EXPECT_NE(a.gs.Deck, b.gs.Deck);
  EXPECT_NE(EntropySeed(), EntropySeed());
  // The searching players' own draws differ too, or they would repeat their
  // choices from start to start.
  EXPECT_NE(a.strongRng.Next(), b.strongRng.Next());
}

// `k` is the number of deals including this one and `diff` is this deal's difference. `r0` and
// `k0` are the starting rating and deal count.
struct RatingCase {
  int k, diff;
  double r0;
  int k0;
  double expected;
};

// The cases fit (r0·k0 + diff/10)/k rounded to millionths with halves to even. For example,
// (1.5·10 − 3)/12 = 1.0, and 0.0015625 goes down to 0.001562 while 0.0046875 goes up to 0.004688.
// Results beyond ±99.99 are clamped.
TEST(LocalRating, AveragesTheDifferenceWithHalvesToEven) {
  const RatingCase cases[] = {
      {1, 32, 0.0, 0, 3.2},       // a new player's first deal won 71:49
      {12, -30, 1.5, 10, 1.0},    // (15 - 3) / 12
      {64, 1, 0.0, 0, 0.001562},  // 1562.5 millionths: down to the even
      {64, 3, 0.0, 0, 0.004688},  // 4687.5 millionths: up to the even
      {1, 2000, 0.0, 0, 99.99},   // clamped
      {1, -2000, 0.0, 0, -99.99}, {3, 0, 1.0, 3, 1.0},
  };
  for (const RatingCase& c : cases) {
    EXPECT_NEAR(LocalRating(c.k, c.diff, c.r0, c.k0), c.expected, 1e-12) << c.k << " " << c.diff;
  }
}

// With 49 and 81 the difference is 81 − 49 = 32. The series score becomes 100 + 32 = 132, and deal
// 1's rating is 32/10 = 3.2. Under a TableMatch the rating set just before stays 7.
TEST(BookDealResult, DifferenceScoreAndRating) {
  Game g;
  g.gs.GameScore[1] = 49;
  g.gs.GameScore[2] = 81;
  g.gs.ScoreBase = 100;
  g.gs.KonNo = 1;
  BookDealResult(g);
  EXPECT_EQ(g.gs.ScoreDiff, 32);
  EXPECT_EQ(g.gs.SeriesScore, 132);
  EXPECT_NEAR(g.gs.SeriesRating, 3.2, 1e-12);
  testing::HeardLine line;
  TableMatch table(line);
  g.match = &table;
  g.gs.SeriesRating = 7;
  BookDealResult(g);
  EXPECT_EQ(g.gs.SeriesRating, 7);
}

}  // namespace
}  // namespace zarnet
