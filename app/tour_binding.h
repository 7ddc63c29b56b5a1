// SPDX-License-Identifier: GPL-3.0-or-later
// Binds the online tournament to the main window: the lobby from the menu,
// the table link during a match, and the lobby again after it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "net/form_tour.h"

namespace zarnet {

class Program;
class TForm1;

struct TournamentBinding {
  std::string address = TournamentAddress();  // the tournament script
  // The logged-in account the player sits down with.
  std::function<TourAccount()> account;
  // Whether a web account is logged in; the series' books otherwise.
  std::function<bool()> loggedIn;
};

// The tournament as the main window's menu reaches it.
class TournamentDoor {
 public:
  virtual ~TournamentDoor() = default;
  // The lobby, modally; a first deck takes the player from it to the table.
  virtual void OpenLobby() = 0;
  // The player's tournament score, read again after a match.
  virtual bool ReadScore(int32_t& score) = 0;
};

// `style` gives the look of the window's current size each time the lobby
// opens. The tournament lives as long as the window.
TournamentDoor& BindTournament(Program& program, TForm1& form, std::function<FormStyle()> style,
                               TournamentBinding binding = {});

}  // namespace zarnet
