// SPDX-License-Identifier: GPL-3.0-or-later
// The web side of a series' close: the account's settlement, the game
// report, the account board's cycle score and its bonus.
#pragma once

#include "engine/series.h"
#include "web/account.h"

namespace zarnet {

// The account's books; the tournament's rating is left to the layer that
// talks to the tournament.
class AccountSeriesBooks : public AccountBooks {
 public:
  explicit AccountSeriesBooks(AccountSession& account) : account_(account) {}

  bool ReadAccountRecord(TKuvGame& acc) override { return account_.ReadForSettlement(&acc); }
  bool WriteAccountRecord(const TKuvGame& acc) override;
  void SendGameReport(const std::array<int32_t, 13>& r) override {
    account_.Web().SendGameReport(r);
  }
  bool SubmitCycleScore(int32_t score, int& place) override;
  void CreditBonus(int amount) override { account_.CreditBonus(amount); }

 protected:
  AccountSession& account_;
};

// The web account for the account's place.
class AccountPlayerRecords : public AccountPlayer {
 public:
  explicit AccountPlayerRecords(AccountSession& account) : account_(account) {}
  TKuvGame AccountGame() override { return account_.Game; }
  std::string AccountNick() override { return account_.User.Nick; }

 private:
  AccountSession& account_;
};

// The menu's account line: the nick in 20, then the cycle's deals and score
// (mode 1) or all deals and the whole rating (mode 2).
std::string AccountMenuLine(const std::string& nick, const TKuvGame& g, int mode);

}  // namespace zarnet
