// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/account_outlets.h"

#include <cmath>

#include "base/number_text.h"

namespace zarnet {

bool AccountSeriesBooks::WriteAccountRecord(const TKuvGame& acc) {
  // The record is saved, asking to repeat if needed, before Game is replaced; a failed save leaves
  // Game as it was.
  if (!account_.WriteSettlement(acc)) return false;
  account_.Game = acc;
  return true;
}

bool AccountSeriesBooks::SubmitCycleScore(int32_t score, int& place) {
  const TKuvUser& u = account_.User;
  const long long p =
      account_.Web().SubmitRecord(1108, ScoreRecord(u.Nick, u.City, u.Country1, score, u.Sex));
  // A place of 0 or less counts as failure and leaves `place` untouched.
  if (p <= 0) return false;
  place = static_cast<int>(p);
  return true;
}

std::string AccountMenuLine(const std::string& nick, const TKuvGame& g, int mode) {
  // The nick is cut or padded to exactly 20 characters so that the columns after it line up.
  std::string line = nick.substr(0, 20);
  line.resize(20, ' ');
  if (mode == 1) return line + "    " + RightAligned(g.KonL, 3) + "    " + RightAligned(g.Score, 6);
  return line + "  " + RightAligned(g.Kon, 7) + "  " + RightAligned(std::llround(g.Rating), 6);
}

}  // namespace zarnet
