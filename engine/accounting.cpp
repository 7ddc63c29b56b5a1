// SPDX-License-Identifier: GPL-3.0-or-later
#include <cmath>

#include "engine/engine.h"

namespace zarnet {

double LocalRating(int k, int diff, double r0, int k0) {
  if (k <= 0) return r0;  // no deal played yet: nothing to average
  // Stored rating times its k0 deals plus a tenth of the difference, divided over all k deals and
  // kept to six decimals: k0=10, r0=2, diff=50, k=11 gives 25/11 = 2.272727.
  const double n = std::nearbyint((k0 * r0 + diff / 10.0) * 1000000.0 / k);
  const double rating = n / 1000000.0;
  if (rating > 99.99) return 99.99;
  if (rating < -99.99) return -99.99;
  return rating;
}

void BookDealResult(Game& g) {
  GameState& gs = g.gs;
  gs.ScoreDiff = gs.GameScore[2] - gs.GameScore[1];
  gs.SeriesScore = gs.ScoreBase + gs.ScoreDiff;
  // KonNo serves as the deal count; other matches leave the rating as it was.
  if (g.match->RatesLocally()) {
    gs.SeriesRating =
        LocalRating(gs.KonNo, gs.ScoreDiff, g.player.StoredRating, g.player.StoredKon);
  }
  if (g.opt.Recording && g.hooks) g.hooks->RecordFinalFrame();
}

}  // namespace zarnet
