// SPDX-License-Identifier: GPL-3.0-or-later
// What the window suites read of the main window beyond the controls they
// find by name: its stage, its clock, the intro and the window mode.
#pragma once

#include <array>

#include "app/main_window.h"

namespace zarnet {

struct TForm1TestAccess {
  static QWidget* Stage(TForm1& form) { return form.Stage; }
  static QTimer& Timer1(TForm1& form) { return form.Timer1; }
  static bool IntroRunning(const TForm1& form) { return form.IntroRunning; }
  static bool StartUpFailed(const TForm1& form) { return form.StartUpFailed; }
  static const QImage& IntroFrame(const TForm1& form) { return form.IntroFrame; }
  static const ScaleFactors& Factors(const TForm1& form) { return form.Factors; }
  static TImageArea* ImClock2(TForm1& form) { return form.menu->ImClock2; }
  static const std::array<TImageArea*, 4>& MenuIcon(TForm1& form) { return form.menu->MenuIcon; }
  static GameWindows& Windows(TForm1& form) { return *form.windows_; }
};

}  // namespace zarnet
