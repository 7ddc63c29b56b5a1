// SPDX-License-Identifier: GPL-3.0-or-later
// Series outlets that do nothing, for tests that watch only some steps of a close.
#pragma once

#include <vector>

#include "engine/series.h"

namespace zarnet::testing {

// No account, no tournament, no statistics: every request fails.
struct NoAccountBooks : AccountBooks {
  bool ReadAccountRecord(TKuvGame&) override { return false; }
  bool WriteAccountRecord(const TKuvGame&) override { return false; }
  bool ReadTourRating(int32_t&) override { return false; }
  void SendGameReport(const std::array<int32_t, 13>&) override {}
  bool SubmitCycleScore(int32_t, int&) override { return false; }
  void CreditBonus(int) override {}
};

// No window: nothing shown, nothing repeated.
struct QuietSeriesScreen : SeriesScreen {
  void RestoreRecorderScreen() override {}
  void ShowWaitNotice(bool) override {}
  void ClosePeerSocket(uint8_t) override {}
  void ShowEndOfGame(int, int32_t, int) override {}
  void OpenWorldTopTenEntry(int32_t) override {}
  bool AskRepeatSubmission() override { return false; }
  void ReturnToMenu() override {}
};

}  // namespace zarnet::testing

namespace zarnet::testing {

// A match's wire that only remembers what it was told.
struct HeardLine : MatchLine {
  std::vector<PeerEvent> told;
  int decksSent = 0;
  void TellPeer(PeerEvent event, CardCode) override { told.push_back(event); }
  void SendDeckToPeer() override { ++decksSent; }
};

}  // namespace zarnet::testing

namespace zarnet::testing {

// The game plays a match at an online table.
inline bool AtOnlineTable(const Game& g) {
  return g.match->SeriesKind() == kHistoryOnline;
}

}  // namespace zarnet::testing
