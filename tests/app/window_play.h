// SPDX-License-Identifier: GPL-3.0-or-later
// Drives the main window as a player does, for the suites that play through it.
#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include "app/main_window.h"
#include "base/atomic_file.h"
#include "records/player_list.h"
#include "table/layout.h"
#include "table/settings.h"
#include "tests/support/form_access.h"
#include "tests/support/scripted_windows.h"

namespace zarnet::testing {

// The settings of a player who turned off card flights, sound and the tune.
inline Settings QuietSettings(const std::string& name) {
  Settings s = DefaultSettings(name);
  s.OptFlyCards = s.SoundOn = s.MusicOn = false;
  return s;
}

// A program folder as installed: both player lists, and the settings `s`.
inline void InstallProgramFolder(const std::string& folder, const Settings& s) {
  ReplaceFile(folder + "/" + kClubListName, InstallationList(), kNewListMode);
  ReplaceFile(folder + "/" + kNetListName, InstallationList(), kNewListMode);
  SaveSettings(folder, s);
}

// A main window over a program of its own, as main() makes the pair, with
// windows the test scripts (WindowsOf); both go with the window.
inline std::unique_ptr<TForm1> OpenWindow(const std::string& folder) {
  auto* program = new Program(folder);
  auto* windows = new ScriptedWindows;
  auto form = std::make_unique<TForm1>(*program);
  form->UseWindows(*windows);
  QObject::connect(form.get(), &QObject::destroyed, [program, windows] {
    delete program;
    delete windows;
  });
  return form;
}

// The scripted windows of a main window made by OpenWindow.
inline ScriptedWindows& WindowsOf(TForm1& form) {
  return static_cast<ScriptedWindows&>(TForm1TestAccess::Windows(form));
}

// A click on the card in `slot` of the player's hand.
inline void ClickCard(TForm1& form, int slot) {
  const auto xs = LayoutHand(form.Table().layout.hand[2].width,
                             form.ProgramShown().game.gs.HandCount[2], form.Art().CardWidth);
  QTest::mouseClick(form.Table().ImageCards[2], Qt::LeftButton, {}, QPoint(xs[slot - 1] + 5, 10));
}

// Plays the deal to its end: the upper button when it is offered, the first
// card of the hand when it is the player's move, the move driver's tick otherwise.
inline void PlayDeal(TForm1& form) {
  GameState& gs = form.ProgramShown().game.gs;
  for (int guard = 0; guard < 400 && !gs.DealOver; ++guard) {
    TKuvCardsButton* upper = form.Table().Button7;
    if (upper->isVisible() && upper->isEnabled() && !gs.DealOver) {
      QTest::mouseClick(upper, Qt::LeftButton);
    } else if (gs.DealPhase == 2 && gs.Turn == 2) {
      ClickCard(form, 1);
    } else {
      form.Timer1Timer();
    }
  }
  ASSERT_TRUE(gs.DealOver);
}

}  // namespace zarnet::testing
