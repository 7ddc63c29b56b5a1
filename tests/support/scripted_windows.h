// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's other windows as a suite scripts them: each answers with
// the function the test gave it, and opens nothing where none was given.
#pragma once

#include <functional>

#include "app/game_windows.h"

namespace zarnet::testing {

// Every window call goes to the std::function field of the same name. A field left empty turns
// that call into a no-op that returns a default result, so a test sets only the windows it expects
// to be opened.
struct ScriptedWindows : GameWindows {
  std::function<WelcomeResult(int slot)> welcome;
  std::function<void(bool ratedSwitchable)> account;
  std::function<void()> statistics, topTen, history, count, speed, help, about;
  std::function<void(int place, int32_t score, int bonus)> endOfGame;
  std::function<std::string(const std::string& current)> askName;
  std::function<void(int32_t score)> worldTopTenEntry;
  std::function<void()> chat, passport, worldTopTen, tournament;
  std::function<bool()> chatNews;
  std::function<bool(int32_t& score)> tourScore;

  // With no welcome function the test gets a default-constructed WelcomeResult.
  WelcomeResult OpenWelcome(int slot) override { return welcome ? welcome(slot) : WelcomeResult{}; }
  void OpenAccount(bool ratedSwitchable) override { Call(account, ratedSwitchable); }
  void OpenStatistics() override { Call(statistics); }
  void OpenEndOfGame(int place, int32_t score, int bonus) override {
    Call(endOfGame, place, score, bonus);
  }
  // With no askName function the answer is an empty name.
  std::string AskName(const std::string& current) override {
    return askName ? askName(current) : std::string();
  }
  void OpenTopTen() override { Call(topTen); }
  void OpenHistory() override { Call(history); }
  void OpenCount() override { Call(count); }
  void OpenSpeed() override { Call(speed); }
  void OpenHelp() override { Call(help); }
  void OpenAbout() override { Call(about); }
  void OpenWorldTopTenEntry(int32_t score) override { Call(worldTopTenEntry, score); }
  void OpenChat() override { Call(chat); }
  void OpenPassport() override { Call(passport); }
  void OpenWorldTopTen() override { Call(worldTopTen); }
  // An unset chatNews reads as false, because the && never calls an empty function.
  bool CheckChatNews() override { return chatNews && chatNews(); }
  void OpenTournament() override { Call(tournament); }
  // An unset tourScore returns false and leaves score as it was.
  bool ReadTourScore(int32_t& score) override { return tourScore && tourScore(score); }

 private:
  // Calls f only when it holds a target, since calling an empty std::function throws
  // bad_function_call. The arguments are passed on by value.
  template <typename F, typename... A>
  static void Call(const F& f, A... a) {
    if (f) f(a...);
  }
};

}  // namespace zarnet::testing
