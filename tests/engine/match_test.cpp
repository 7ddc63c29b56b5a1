// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "tests/support/quiet_outlets.h"
#include "tests/support/recording_view.h"

namespace zarnet {
namespace {

// What each mode decides after a deal, for an odd and an even deal number.
TEST(Match, ButtonsAfterADealFollowTheMode) {
  testing::HeardLine line;
  PeerHostMatch host(line);
  PeerGuestMatch guest(line);
  TableMatch table(line);
  struct Case {
    const char* name;
    Match* match;
    int konNo, konAtStart, place;
    bool upper, lower;
  } cases[] = {
      {"local, odd deal", &LocalMatch::Plain(), 7, 0, 1, true, true},
      {"local, 50th deal: only the menu", &LocalMatch::Plain(), 50, 0, 1, false, true},
      {"account, odd: the pair's second deal", &LocalMatch::ForSlot(kSlotAccount), 7, 0, 1, true,
       false},
      {"account, even: the pair is done", &LocalMatch::ForSlot(kSlotAccount), 8, 0, 1, false, true},
      {"host, odd", &host, 7, 0, 1, true, false},
      {"host, even", &host, 8, 0, 1, false, true},
      {"guest, odd: the host deals", &guest, 7, 0, 1, false, false},
      {"guest, even", &guest, 8, 0, 1, false, true},
      {"table place 1 after one deal", &table, 5, 4, 1, true, false},
      {"table place 2 after one deal", &table, 5, 4, 2, false, false},
      {"table after the match's two deals", &table, 6, 4, 1, false, true},
  };
  for (const Case& c : cases) {
    RecordingView view;
    Game g(&view);
    g.match = c.match;
    g.gs.KonNo = c.konNo;
    g.gs.KonAtStart = c.konAtStart;
    g.TablePlace = static_cast<uint8_t>(c.place);
    SetUpButtonsAfterDeal(g);
    EXPECT_EQ(view.buttonEnabled[0], c.upper) << c.name;
    EXPECT_EQ(view.buttonEnabled[1], c.lower) << c.name;
  }
}

// Only the side that deals shuffles and starts a deal; the guest's first
// deal waits for the host's deck, and the table server deals online.
TEST(Match, WhoDealsAndWhoStartsTheDeal) {
  testing::HeardLine line;
  PeerHostMatch host(line);
  PeerGuestMatch guest(line);
  TableMatch table(line);
  RecordingView view;
  Game g(&view);
  g.match = &host;
  StartDeal(g, false);
  EXPECT_EQ(line.decksSent, 1);
  EXPECT_TRUE(view.buttonEnabled[0]);
  UpperButtonClick(g);
  ASSERT_EQ(line.told.size(), 1u);
  EXPECT_EQ(line.told[0], PeerEvent::Begin);

  line = {};
  Game h(&view);
  h.match = &guest;
  StartDeal(h, false);
  EXPECT_EQ(line.decksSent, 0);
  EXPECT_TRUE(h.WaitingForDeck);
  EXPECT_FALSE(view.buttonEnabled[0]);

  // At a table the leader alone may begin: place 1 leads the first deal.
  for (int place : {1, 2}) {
    Game t(&view);
    t.match = &table;
    t.TablePlace = static_cast<uint8_t>(place);
    StartDeal(t, false);
    EXPECT_EQ(t.gs.Turn, place == 1 ? 2 : 1) << place;
    EXPECT_EQ(view.buttonEnabled[0], place == 1) << place;
    EXPECT_EQ(t.OnlineKon, 1);
  }
}

}  // namespace
}  // namespace zarnet
