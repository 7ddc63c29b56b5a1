// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "tests/engine/test_util.h"

namespace zarnet {
namespace {

using testing::C;
using testing::HandUtf8;
using testing::SetHand;
using testing::Suit;
using V = std::vector<std::string>;

// One case holds the trump suit and the cards given to seat 1. It also holds the four slots
// expected after arranging, with "##" for an empty slot, and the expected HandCount.
struct ArrangeCase {
  const char* trump;
  std::vector<const char*> hand;
  V expected;
  int count;
};

class ArrangeHandTest : public ::testing::TestWithParam<ArrangeCase> {};

// In the first case the trump is ч. The plain cards Дб and Тп come first, weakest first. The trump
// 2ч comes last even though its rank is the lowest.
TEST_P(ArrangeHandTest, PlainCardsWeakestFirstThenTrumps) {
  const ArrangeCase& c = GetParam();
  GameState gs;
  gs.Trump = Suit(c.trump);
  SetHand(gs, 1, c.hand);
  ArrangeHand(gs, 1);
  EXPECT_EQ(HandUtf8(gs, 1), c.expected);
  EXPECT_EQ(gs.HandCount[1], c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, ArrangeHandTest,
    ::testing::Values(ArrangeCase{"ч", {"Тп", "2ч", "Дб"}, {"Дб", "Тп", "2ч", "##"}, 3},
                      ArrangeCase{"п", {"Тп", "3п", "Кп"}, {"Кп", "3п", "Тп", "##"}, 3},
                      // Equal strength in two suits keeps the slot order, either way round.
                      ArrangeCase{"п", {"Кб", "Кч", "2к"}, {"2к", "Кб", "Кч", "##"}, 3},
                      ArrangeCase{"п", {"Кч", "Кб", "2к"}, {"2к", "Кч", "Кб", "##"}, 3},
                      // Four cards inside the deuce exchange are sorted too.
                      ArrangeCase{"ч", {"Тч", "5б", "2ч", "3к"}, {"5б", "3к", "2ч", "Тч"}, 4}));

// Slot 2 (5ч) is emptied with order 0. The two remaining cards are sorted to the front as 7п, Тб.
// The now-empty slot 3 carries order 99, and the count is recomputed as 2.
TEST(ArrangeHand, EmptiedSlotsMoveToTheEnd) {
  GameState gs;
  gs.Trump = Suit("к");
  SetHand(gs, 2, {"Тб", "5ч", "7п"});
  gs.Hand[2][2] = EmptyCard;  // played: order 0
  gs.HandOrder[2][2] = 0;
  ArrangeHand(gs, 2);
  EXPECT_EQ(HandUtf8(gs, 2), (V{"7п", "Тб", "##", "##"}));
  EXPECT_EQ(gs.HandOrder[2][3], 99);
  EXPECT_EQ(gs.HandCount[2], 2);
}

// The count is recomputed from the slots, so a stale 3 over an empty hand becomes 0.
TEST(ArrangeHand, EmptyHandCountsZero) {
  GameState gs;
  gs.Trump = Suit("к");
  SetHand(gs, 1, {});
  gs.HandCount[1] = 3;
  ArrangeHand(gs, 1);
  EXPECT_EQ(HandUtf8(gs, 1), (V{"##", "##", "##", "##"}));
  EXPECT_EQ(gs.HandCount[1], 0);
}

// With all four slots holding cards, ArrangeHand leaves the count as it found it. The emptied-slot
// tests above show it recounting instead.
TEST(ArrangeHand, FourRealCardsKeepTheCount) {
  GameState gs;
  gs.Trump = Suit("к");
  SetHand(gs, 1, {"Тб", "5ч", "7п", "2к"});
  gs.HandCount[1] = 3;  // as during the exchange, before it is raised
  ArrangeHand(gs, 1);
  EXPECT_EQ(gs.HandCount[1], 3);
}

}  // namespace
}  // namespace zarnet
