// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam through which the main window opens the other windows of the
// game: its menu's records, the web account and the statistics, the world
// boards and the chat, the tournament, the player's name and the welcome
// dialog. The program puts the real windows in place; tests put their own.
#pragma once

#include <cstdint>
#include <string>

namespace zarnet {

// What the welcome dialog decided for a menu line.
struct WelcomeResult {
  bool start = false;
  std::string name;           // cp1251, 20 characters, for a new player
  std::string passwordField;  // the new player's encoded password
};

class GameWindows {
 public:
  virtual ~GameWindows() = default;
  // Each call returns when its window has closed.
  virtual WelcomeResult OpenWelcome(int slot) = 0;
  virtual void OpenAccount(bool ratedSwitchable) = 0;
  virtual void OpenStatistics() = 0;
  virtual void OpenEndOfGame(int place, int32_t score, int bonus) = 0;
  // A new name for the current player (cp1251); empty keeps the old one.
  virtual std::string AskName(const std::string& current) = 0;
  virtual void OpenTopTen() = 0;
  virtual void OpenHistory() = 0;
  virtual void OpenCount() = 0;
  virtual void OpenSpeed() = 0;
  virtual void OpenHelp() = 0;
  virtual void OpenAbout() = 0;
  // The world boards and the chat room.
  virtual void OpenWorldTopTenEntry(int32_t score) = 0;
  virtual void OpenChat() = 0;
  virtual void OpenPassport() = 0;
  virtual void OpenWorldTopTen() = 0;
  // True when the chat has unread messages.
  virtual bool CheckChatNews() = 0;
  // The online tournament's lobby, and the player's score after a match.
  virtual void OpenTournament() = 0;
  virtual bool ReadTourScore(int32_t& score) = 0;
};

// Opens nothing and answers no: a window made before the program binds its
// windows, and the headless tools.
class NoWindows : public GameWindows {
 public:
  WelcomeResult OpenWelcome(int) override { return {}; }
  void OpenAccount(bool) override {}
  void OpenStatistics() override {}
  void OpenEndOfGame(int, int32_t, int) override {}
  std::string AskName(const std::string&) override { return {}; }
  void OpenTopTen() override {}
  void OpenHistory() override {}
  void OpenCount() override {}
  void OpenSpeed() override {}
  void OpenHelp() override {}
  void OpenAbout() override {}
  void OpenWorldTopTenEntry(int32_t) override {}
  void OpenChat() override {}
  void OpenPassport() override {}
  void OpenWorldTopTen() override {}
  bool CheckChatNews() override { return false; }
  void OpenTournament() override {}
  bool ReadTourScore(int32_t&) override { return false; }
};

}  // namespace zarnet
