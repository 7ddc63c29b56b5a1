// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/series.h"

#include <algorithm>
#include <cmath>

#include "base/number_text.h"
#include "base/text_fields.h"
#include "engine/engine.h"

namespace zarnet {
namespace {

constexpr double kCycleDivisor = 50.0;  // d
constexpr double kCharge = 150.0;       // c, the provisional charge
constexpr int kCycle = 50;

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// True at deals 50, 100, 150 and so on; deal 0 is not a cycle's end.
bool CycleEnded(int32_t konNo) {
  return konNo > 0 && konNo % kCycle == 0;
}

// 1..50: the place within the 50-deal cycle.
int CyclePlace(long long n) {
  // Works for negative n too: 51 gives 1, 50 and 0 give 50, -1 gives 49.
  const int r = static_cast<int>(((n % kCycle) + kCycle) % kCycle);
  return r == 0 ? kCycle : r;
}

}  // namespace

// Kon <= 0 leaves the rating unchanged. Example: kon 4 and r 1.0 give before 2, (2 × 0.96 - 150) /
// 4 + 0.08 = -36.94.
double AccountRatingStart(int kon, double r) {
  if (kon <= 0) return r;
  const double before = kon - 2;
  return (before * (r - before / kCycleDivisor) - kCharge) / kon + kon / kCycleDivisor;
}

// With the same kon as at the start, the 150 charge cancels. Continuing the example with diff 10:
// 4 × (-36.94 - 0.08) = -148.08, plus 160 gives 11.92, divided by 4 gives 2.98, plus 0.08 gives
// 3.06. That equals (1.92 + 10) / 4 + 0.08.
double AccountRatingSettle(int kon, int diff, double r) {
  if (kon <= 0) return r;
  return (kCharge + kon * (r - kon / kCycleDivisor) + diff) / kon + kon / kCycleDivisor;
}

void BookAccountStart(TKuvGame& acc) {
  // Kon is raised before the rating is computed, as AccountRatingStart expects.
  acc.Kon += 2;
  acc.Rating = AccountRatingStart(acc.Kon, acc.Rating);
  acc.KonL = 0;
  acc.Score = 0;
}

bool BookAccountSettle(TKuvGame& acc, int keptKonL, int diff, int finalScore) {
  acc.Rating = AccountRatingSettle(acc.Kon, diff, acc.Rating);
  // With keptKonL 48, 48 + 2 reaches 50: Best and Sessions are updated and KonL and Score start
  // again at 0. With 46, KonL becomes 48 and the score is kept.
  if (keptKonL + 2 >= kCycle) {
    if (acc.Best < finalScore) acc.Best = finalScore;
    ++acc.Sessions;
    acc.KonL = 0;
    acc.Score = 0;
    return true;
  }
  acc.KonL = keptKonL + 2;
  acc.Score = finalScore;
  return false;
}

std::string BuildPlayerLine(std::string_view name, double rating, int64_t konNo, int64_t score,
                            std::string_view passwordField) {
  // The rating is held to ±99.99 before formatting so it fits its ten characters.
  return FieldText(name, 20) + RatingText10(std::clamp(rating, -99.99, 99.99)) +
         RightAligned(ClampToWidth(konNo, 7), 7) + " " + RightAligned(ClampToWidth(score, 6), 6) +
         FieldText(passwordField, 15);
}

SeriesCloseResult CloseSeries(Game& g, SeriesBooks& books, const SeriesOutlets& out, int32_t diff,
                              int32_t deals) {
  GameState& gs = g.gs;
  const uint8_t kind = g.match->SeriesKind();
  const bool online = kind == kHistoryOnline;
  const bool account = kind == kHistoryAccount;
  const bool net = kind == kHistoryNet;
  SeriesCloseResult r;
  r.cycleEnded = CycleEnded(gs.KonNo);
  // FinalScore is set before any step below, which all book or show it.
  gs.FinalScore = gs.ScoreBase + diff;

  if (g.opt.Recording) out.screen.RestoreRecorderScreen();
  out.screen.ShowWaitNotice(true);

  if (account) {
    // The record read again is settled in a copy, but with the KonL kept locally rather than the
    // one read. The books take the new record only when the write succeeds, and accountSettled
    // shows that.
    TKuvGame acc = books.Account;
    if (out.accounts.ReadAccountRecord(acc)) {
      BookAccountSettle(acc, books.Account.KonL, diff, gs.FinalScore);
      if (out.accounts.WriteAccountRecord(acc)) {
        books.Account = acc;
        r.accountSettled = true;
      }
    }
  }

  double rating = gs.SeriesRating;
  if (!online) {
    // An account series shows the rating in the books, which is the settled one only if the write
    // above succeeded.
    rating = account ? books.Account.Rating
                     : LocalRating(gs.KonNo, diff, g.player.StoredRating, g.player.StoredKon);
  }
  out.screen.ShowWaitNotice(false);

  r.playerLine =
      BuildPlayerLine(g.player.Name, rating, gs.KonNo, gs.FinalScore, g.player.PasswordField);

  HisStr& h = r.history;
  if (net) {
    h.HName = TrimRight(g.SeatName[2]) + "/" + TrimRight(g.SeatName[1]);
  } else if (online) {
    h.HName = books.MyClient.Nick;
  } else {
    h.HName = g.player.Name;
  }
  h.HKon = deals;
  h.HRes = diff;
  if (online) {
    int32_t tourScore = 0;
    // At an online table the result becomes the change in tournament score, when the service gives
    // it; otherwise diff stays.
    if (out.accounts.ReadTourRating(tourScore)) h.HRes = tourScore - books.MyClient.Score;
  }
  h.HRei = rating;
  h.Ac = kind;
  // A series kept in a list has its entry written with the list line below.
  const bool listed = !account && !online;
  // Account and online series write their history entry here; listed series write it in FileSeries
  // below, after their list line.
  if (!listed) out.files.WriteHistory(h);

  gs.FinalDiff = diff;

  // Local and account series fill counters 1 to 4; net and online series send only 5 and 6, or
  // zeros.
  std::array<int32_t, 13> report{};
  if (!net && !online) {
    report[1] = deals;
    report[2] = r.cycleEnded ? 1 : 0;
    if (gs.FinalDiff > 0) report[3] = gs.FinalDiff;
    if (gs.FinalDiff < 0) report[4] = -gs.FinalDiff;
  }
  if (g.match->Hosts()) report[5] = 2;
  if (online && g.TablePlace == 1) report[6] = 1;
  out.accounts.SendGameReport(report);

  // At a cycle's end the end-of-game window plays its own sound.
  if (!r.cycleEnded) {
    if (gs.FinalDiff > 0) g.Play("WKoGood", false);
    if (gs.FinalDiff < 0) g.Play("WKoBads", false);
  }

  // r.place stays 0 for series that are not listed, until a cycle submission below sets it.
  if (listed) r.place = out.files.FileSeries(net, g.opt.PlayerSlot, r.playerLine, r.cycleEnded, h);
  // Role 1 when this side hosts, 2 otherwise.
  if (net) out.screen.ClosePeerSocket(g.match->Hosts() ? 1 : 2);

  if (r.cycleEnded && !account && !online) {
    out.screen.ShowEndOfGame(r.place, gs.FinalScore, 0);
    if (!net) out.screen.OpenWorldTopTenEntry(gs.FinalScore);
  }

  // BookAccountSettle sets KonL to 0 only when the cycle is complete, so this runs once per
  // completed cycle and only after a successful write.
  if (account && !net && r.accountSettled && books.Account.KonL == 0) {
    int place = 0;
    bool submitted = out.accounts.SubmitCycleScore(gs.FinalScore, place);
    // Retries for as long as the player asks; if they decline, no place or bonus is shown.
    while (!submitted && out.screen.AskRepeatSubmission())
      submitted = out.accounts.SubmitCycleScore(gs.FinalScore, place);
    if (submitted) {
      r.place = place;
      // Place 1 earns 25, places 2 to 10 earn 10, and any other place earns nothing; place 3 gives
      // 10.
      r.bonus = place == 1 ? 25 : (place >= 2 && place <= 10 ? 10 : 0);
      if (r.bonus > 0) out.accounts.CreditBonus(r.bonus);
      out.screen.ShowEndOfGame(place, gs.FinalScore, r.bonus);
    }
  }

  // The screen is handed back and the deal marked inactive before the move driver stops.
  out.screen.ReturnToMenu();
  g.View().EnableSeriesMenu(false);
  gs.DealActive = false;
  g.View().RunMoveDriver(false);
  return r;
}

TCount GeneralCount(const Game& g, const SeriesBooks& books) {
  const GameState& gs = g.gs;
  TCount t;
  t.Count_KonAll = std::to_string(gs.KonNo);
  t.Count_ScoBeg = std::to_string(gs.ScoreBase);
  t.Count_ScoCur = std::to_string(gs.ScoreDiff);
  t.Count_ScoAll = std::to_string(gs.SeriesScore);
  const uint8_t kind = g.match->SeriesKind();
  if (kind == kHistoryOnline) {
    t.Count_KonCur = "-";
    t.Count_ReiBeg = std::to_string(books.MyClient.Rating);
    t.Count_ReiCur = "?";
  } else if (kind == kHistoryAccount) {
    // The account's cycle position plus the deals of this series; the cycle position is not
    // wrapped to 1..50 here.
    t.Count_KonCur = std::to_string(books.Account.KonL + gs.KonNo - gs.KonAtStart);
    t.Count_ReiBeg = std::to_string(std::llround(books.Account.Rating));
    t.Count_ReiCur = "?";
  } else {
    t.Count_KonCur = std::to_string(CyclePlace(gs.KonNo));
    t.Count_ReiBeg = TwoDecimalText(g.player.StoredRating, 6);
    t.Count_ReiCur = TwoDecimalText(
        LocalRating(gs.KonNo, gs.ScoreDiff, g.player.StoredRating, g.player.StoredKon), 6);
  }
  return t;
}

TCount ShowGeneralCount(Game& g, const SeriesBooks& books) {
  g.Play("WOpenFo", false);
  return GeneralCount(g, books);
}

DealHint DealCounterHint(const Game& g, const SeriesBooks& books, const DealHintLabels& labels) {
  const GameState& gs = g.gs;
  const uint8_t kind = g.match->SeriesKind();
  const bool online = kind == kHistoryOnline;
  const bool account = kind == kHistoryAccount;
  // In an account series the cycle runs on the account's own count.
  const long long cycle =
      account ? CyclePlace(books.Account.KonL + gs.KonNo - gs.KonAtStart) : CyclePlace(gs.KonNo);
  // Even deal numbers are round 2 of a session, odd ones round 1.
  const int session = gs.KonNo % 2 == 0 ? 2 : 1;
  const std::string l1 = labels.generalGames + " " + std::to_string(gs.KonNo);
  const std::string l2 = labels.cycleRound + " " + std::to_string(cycle) + " / 50";
  const std::string l3 = labels.sessionRound + " " + std::to_string(session) + " / 2";
  DealHint h;
  h.title = labels.title;
  // Online shows the total and session lines, account and net add the cycle line, and other series
  // show the total and cycle lines.
  if (online) {
    h.text = l1 + "\n\r" + l3;
  } else if (account || kind == kHistoryNet) {
    h.text = l1 + "\n\r" + l2 + "\n\r" + l3;
  } else {
    h.text = l1 + "\n\r" + l2;
  }
  return h;
}

std::string DealCounterText(const Game& g, std::string_view gameLabel) {
  // Counts only the deals played since this series started.
  return std::string(gameLabel) + ": " + std::to_string(g.gs.KonNo - g.gs.KonAtStart);
}

}  // namespace zarnet
