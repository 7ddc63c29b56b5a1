// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/engine/test_util.h"
#include "tests/support/play_deal.h"
#include "tests/support/recording_view.h"

namespace zarnet {
namespace {

using testing::C;
using testing::HandUtf8;
using testing::SetHand;
using testing::Suit;

// leader and winner are seat numbers, 1 or 2.
struct WinnerCase {
  const char *led, *answer, *trump;
  int leader, winner;
};

TEST(TrickWinnerOf, HigherOfTheLedSuitUnlessTrumped) {
  const WinnerCase cases[] = {
      {"Тч", "3ч", "п", 2, 2},  // same suit: ace over three
      {"Тч", "2п", "п", 2, 1},  // the answer trumps
      {"2б", "Тч", "п", 1, 1},  // suits differ, no trump: the led card
      {"2п", "Тп", "п", 1, 2},  // higher trump
      {"Кп", "Тч", "п", 2, 2},  // a led trump beats a plain ace
      {"7к", "Вк", "ч", 1, 2},
  };
  for (const WinnerCase& c : cases) {
    const CardInfo led = CardInfoOf(C(c.led));
    const CardInfo ans = CardInfoOf(C(c.answer));
    // The winning seat comes from the leader, the trump, both card codes and both cards' orders.
    EXPECT_EQ(TrickWinnerOf(c.leader, Suit(c.trump), led.code, ans.code, led.order, ans.order),
              c.winner)
        << c.led << " " << c.answer;
  }
}

// A deal reduced to its last trick: the deck is gone, one card in each hand.
class LastTrick : public ::testing::Test {
 protected:
  // The view logs each call as text, which the tests query with Count and Has.
  RecordingView view;
  Game g{&view};
  void SetUp() override {
    g.opt.OptFlyCards = false;
    GameState& gs = g.gs;
    gs.DealActive = true;
    gs.DealPhase = 2;
    gs.Trump = Suit("п");
    // DeckNext 41 is past the deck's last index of 40, so nothing is left to draw.
    gs.DeckNext = 41;
    gs.Leader = gs.Turn = 2;
    // An odd deal number short of 50, so the upper button offers the next game.
    gs.KonNo = 7;
    SetHand(gs, 2, {"Тч"});
    SetHand(gs, 1, {"2б"});
  }
  // The points are those held before the last trick; seat 2 leads its only card and seat 1's
  // answer completes the trick, ending the deal.
  void PlayOut(int before1, int before2) {
    g.gs.TrickPoints[1] = before1;
    g.gs.TrickPoints[2] = before2;
    PlayCard(g, 2, 1);
    PlayCard(g, 1, 1);
  }
};

TEST_F(LastTrick, SixtyOneWinsTheBonus) {
  g.gs.GameScore[1] = 5;
  // The trick is worth 11: seat 2 goes from 50 to 61, and 61 takes the 10 bonus, giving 71. Seat
  // 1's 59 is added to its 5, giving 64, and ScoreDiff is 71 - 64 = 7.
  PlayOut(59, 50);
  EXPECT_TRUE(g.gs.DealOver);
  EXPECT_TRUE(g.gs.DealSettled);
  EXPECT_EQ(g.gs.TrickPoints[2], 61);
  EXPECT_EQ(g.gs.GameScore[2], 71);
  EXPECT_EQ(g.gs.GameScore[1], 5 + 59);
  EXPECT_EQ(view.Count("PlayEffect WKoGutX"), 1);
  EXPECT_EQ(view.Count("PlayEffect WPlMore"), 0);
  EXPECT_TRUE(view.Has("ShowDealResult 2 59:61"));
  EXPECT_EQ(g.gs.ScoreDiff, 71 - 64);
  EXPECT_TRUE(view.Has("DrawHand 1 reveal"));
  EXPECT_EQ(view.buttonText[0], ButtonText::NextGame);
}

TEST_F(LastTrick, SixtyAllGivesNoBonus) {
  // 49 + 11 = 60 against 60: an even split, so neither seat gets a bonus.
  PlayOut(60, 49);
  EXPECT_EQ(g.gs.GameScore[1], 60);
  EXPECT_EQ(g.gs.GameScore[2], 60);
  EXPECT_EQ(view.Count("PlayEffect WPlMore"), 1);
  EXPECT_EQ(view.Count("PlayEffect WKoGutX") + view.Count("PlayEffect WKoBadX"), 0);
  EXPECT_TRUE(view.Has("ShowDealResult 0 60:60"));
}

TEST_F(LastTrick, PanelsShowTheWinnersGain) {
  PlayOut(59, 50);
  EXPECT_TRUE(view.Has("DrawScorePanel 2 1 71 11 61"));
  EXPECT_TRUE(view.Has("DrawScorePanel 1 2 59 - 59"));
}

TEST_F(LastTrick, FiftiethDealLeavesOnlyTheWayToTheMenu) {
  // At deal 50 the upper button is disabled and only the lower one, to the menu, stays on.
  g.gs.KonNo = 50;
  PlayOut(59, 50);
  EXPECT_FALSE(view.buttonEnabled[0]);
  EXPECT_TRUE(view.buttonEnabled[1]);
}

// Plays a whole deal with the computer's rules on both seats.
void PlayDeal(Game& g) {
  GameState& gs = g.gs;
  gs.DealPhase = 2;
  CheckBlackHand(g);
  // The check runs after each collected trick.
  testing::PlayDealOut(g, {}, [&] {
    // PlayedNext is one past the cards played: 17 tricks are 34 cards, giving 35. The 6 dealt
    // cards plus 34 drawn use up all 40, so each hand is left with three cards.
    if (gs.PlayedNext == 35) {  // the 17th trick was collected
      EXPECT_EQ(gs.DeckNext, 41);
      EXPECT_TRUE(gs.DeckEmptyAnnounced);
      EXPECT_EQ(gs.HandCount[1], 3);
      EXPECT_EQ(gs.HandCount[2], 3);
    }
    // After 16 tricks, 32 cards have been drawn from position 7, which puts DeckNext at 39 and
    // leaves cards 39 and 40.
    if (gs.PlayedNext == 33) {
      EXPECT_EQ(gs.DeckNext, 39);  // two cards left before the 17th trick
    }
  });
}

TEST(WholeDeal, DeckRunsOutAfterTheSeventeenthTrick) {
  RecordingView view;
  Game g(&view);
  g.opt.OptBlackHand = false;
  g.opt.OptReplaceDeuce = false;
  g.rng.Seed(42);
  StartDeal(g, false);
  PlayDeal(g);
  // 19 collected tricks are 38 cards; the twentieth is left on the table, so PlayedNext stays at
  // 39.
  EXPECT_EQ(g.gs.PlayedNext, 39);  // the last trick ends the deal uncollected
  EXPECT_EQ(g.gs.TrickPoints[1] + g.gs.TrickPoints[2], 120);
  EXPECT_EQ(view.Count("PlayEffect WKoloNo"), 1);
}

TEST(WholeDeal, LoserOfTheSeventeenthTrickTakesTheTurnedUpCard) {
  Game g;
  g.opt.OptBlackHand = false;
  g.opt.OptReplaceDeuce = false;
  g.rng.Seed(7);
  StartDeal(g, false);
  const CardCode turned = g.gs.Deck[40];
  GameState& gs = g.gs;
  gs.DealPhase = 2;
  // Sixteen tricks are collected here; the seventeenth is the one played next.
  while (gs.PlayedNext < 33) {
    ComputerMove(g, gs.Leader);
    ComputerMove(g, gs.Turn);
    CollectTrick(g);
  }
  ComputerMove(g, gs.Leader);
  ComputerMove(g, gs.Turn);
  // The loser is worked out before collecting. The winner draws first, so the loser draws card 40,
  // the turned-up one.
  const int loser = gs.TrickWinner == 1 ? 2 : 1;
  CollectTrick(g);
  bool found = false;
  for (int k = 1; k <= 3; ++k) found |= gs.Hand[loser][k] == turned;
  EXPECT_TRUE(found);
}

class Deuce : public ::testing::Test {
 protected:
  RecordingView view;
  Game g{&view};
  void SetUp() override {
    // With flying cards on, the swap's moves show up in the view as MoveCard calls.
    g.opt.OptFlyCards = true;
    GameState& gs = g.gs;
    gs.Trump = Suit("п");
    // Drawing has not begun, so the deck holds far more than two cards.
    gs.DeckNext = 7;
    gs.Deck[40] = C("Тп");
    gs.DeckOrder[40] = 10;
    gs.DeckPoints[40] = 11;
    SetHand(gs, 2, {"5ч", "2п", "Кб"});
    ArrangeHand(gs, 2);
    gs.Leader = gs.Turn = 2;
  }
};

TEST_F(Deuce, SwapTakesTheTurnedUpTrump) {
  ASSERT_TRUE(CanReplaceDeuce(g, 2));
  ReplaceDeuce(g, 2);
  // The hand keeps three cards, and slot 4 shows as empty.
  EXPECT_EQ(HandUtf8(g.gs, 2), (std::vector<std::string>{"5ч", "Кб", "Тп", "##"}));
  EXPECT_EQ(g.gs.HandCount[2], 3);
  EXPECT_EQ(CardToUtf8(g.gs.Deck[40]), "2п");
  EXPECT_EQ(g.gs.DeckOrder[40], 1);
  EXPECT_EQ(g.gs.DeckPoints[40], 0);
  // The turned-up card comes in as a fourth card; the two leaves from its place among the four.
  EXPECT_EQ(view.Count("MoveCard"), 2);
  EXPECT_TRUE(view.Has("MoveCard Тп from deck to slot 2 4/4"));
  EXPECT_TRUE(view.Has("MoveCard 2п from slot 2 3/4 to deck"));
  EXPECT_EQ(view.Count("PlayEffect WPlMore wait"), 1);
  EXPECT_EQ(view.buttonText[1], ButtonText::ExitToMenu);
}

TEST_F(Deuce, RefusedWithOnlyTheTurnedUpCardLeft) {
  // 40 leaves only the turned-up card, while 39 leaves two; the rule switch overrides both.
  g.gs.DeckNext = 40;
  EXPECT_FALSE(CanReplaceDeuce(g, 2));
  g.gs.DeckNext = 39;
  EXPECT_TRUE(CanReplaceDeuce(g, 2));
  g.opt.OptReplaceDeuce = false;
  EXPECT_FALSE(CanReplaceDeuce(g, 2));
}

TEST_F(Deuce, OfferLapsesWhenThePlayerPlays) {
  g.gs.DealActive = true;
  g.gs.DealPhase = 2;
  // With seat 2 leading, the tick offers the swap on the lower button.
  MoveDriverTick(g);
  EXPECT_TRUE(view.buttonEnabled[1]);
  EXPECT_EQ(view.buttonText[1], ButtonText::ReplaceDeuce);
  SetHand(g.gs, 1, {"4ч", "6ч", "7ч"});
  ASSERT_TRUE(PlayerPlayCard(g, 1));
  EXPECT_FALSE(view.buttonEnabled[1]);
  EXPECT_EQ(g.gs.Turn, 1);
}

TEST(BlackHand, EndsTheDealWith120AndDropsTheTrickPoints) {
  RecordingView view;
  Game g(&view);
  GameState& gs = g.gs;
  gs.Trump = Suit("к");
  gs.DealActive = true;
  gs.DeckNext = 15;
  gs.TrickPoints[1] = 30;
  gs.TrickPoints[2] = 10;
  gs.GameScore[2] = 40;
  SetHand(gs, 2, {"Тк", "Кк", "3к"});
  ArrangeHand(gs, 2);
  SetHand(gs, 1, {"2ч", "4ч", "5ч"});
  CheckBlackHand(g);
  EXPECT_TRUE(gs.DealOver);
  EXPECT_TRUE(gs.DealSettled);
  EXPECT_EQ(gs.Turn, kTurnTrickDone);
  // The Black Hand replaces trick points: 40 + 120 = 160 for seat 2, and seat 1's 30 trick points
  // earn it nothing.
  EXPECT_EQ(gs.GameScore[2], 160);
  EXPECT_EQ(gs.GameScore[1], 0);
  EXPECT_TRUE(view.Has("DrawNamePlate 2 b Black Hand!"));
  EXPECT_EQ(view.Count("PlayEffect WKoGutX"), 1);
  EXPECT_TRUE(view.Has("ShowDealResult 2 0:120"));
}

TEST(BlackHand, OffWhenTheRuleIsOffOrTheHandDiffers) {
  Game g;
  GameState& gs = g.gs;
  gs.Trump = Suit("к");
  // The cards are left unarranged, so the check does not depend on the order of the slots.
  SetHand(gs, 1, {"Кк", "3к", "Тк"});
  g.opt.OptBlackHand = false;
  CheckBlackHand(g);
  EXPECT_FALSE(gs.DealOver);
  g.opt.OptBlackHand = true;
  SetHand(gs, 1, {"Дк", "3к", "Тк"});
  CheckBlackHand(g);
  EXPECT_FALSE(gs.DealOver);
  SetHand(gs, 1, {"Кк", "3к", "Тк"});
  CheckBlackHand(g);
  EXPECT_TRUE(gs.DealOver);
  EXPECT_EQ(gs.GameScore[1], 120);
}

TEST(Collect, WinnerDrawsFirstAndLeads) {
  Game g;
  GameState& gs = g.gs;
  g.opt.OptFlyCards = false;
  gs.Trump = Suit("п");
  gs.DeckNext = 7;
  gs.PlayedNext = 1;
  // The deck is filled straight from kDeckTable, so the test knows which card lies at position 7.
  for (int i = 7; i <= 40; ++i) gs.Deck[i] = kDeckTable[i].code;
  for (int i = 7; i <= 40; ++i) gs.DeckOrder[i] = kDeckTable[i].order;
  SetHand(gs, 1, {"Тч", "4б"});
  SetHand(gs, 2, {"5ч", "7б"});
  gs.Table[1] = C("Кк");
  gs.Table[2] = C("2к");
  gs.Leader = 2;
  gs.TrickWinner = 1;
  gs.Turn = kTurnTrickDone;
  CollectTrick(g);
  EXPECT_EQ(gs.Leader, 1);
  EXPECT_EQ(gs.Turn, 1);
  // The winner draws Deck[7] and the loser Deck[8], moving DeckNext from 7 to 9.
  EXPECT_EQ(gs.DeckNext, 9);
  // Both table cards go to the played pile, moving PlayedNext from 1 to 3, and the table is
  // cleared.
  EXPECT_EQ(gs.PlayedNext, 3);
  EXPECT_EQ(gs.Played[1], C("Кк"));
  bool winnerGotFirst = false;
  for (int k = 1; k <= 3; ++k) winnerGotFirst |= gs.Hand[1][k] == kDeckTable[7].code;
  EXPECT_TRUE(winnerGotFirst);
  EXPECT_EQ(gs.Table[1], EmptyCard);
}

}  // namespace
}  // namespace zarnet
