// SPDX-License-Identifier: GPL-3.0-or-later
// The menu screen on the main window: the titles, the three best players, the
// player list's lines, the menu buttons, the corner pictures, the animations
// and the clocks. It draws itself and tells the window what was chosen.
#pragma once

#include <QCursor>
#include <QLabel>
#include <QMovie>
#include <QObject>
#include <QPushButton>
#include <array>
#include <functional>

#include "app/calendar_panel.h"
#include "records/player_list.h"
#include "table/card_art.h"
#include "table/image_area.h"
#include "table/kuv_button.h"
#include "table/layout.h"
#include "table/table_drawing.h"

namespace zarnet {

class Program;

class TMenuScreen : public QObject {
 public:
  // The controls stand on `stage`, hidden until the first Layout().
  TMenuScreen(QWidget* stage, Program& program, CardArt& art, const TableLook& look,
              TCalendar& calendar);

  // --- What the window is told ---
  std::function<void(int slot)> OnLineClick;  // 1..5 a list line, 6 a new player
  std::function<void()> OnTopTen, OnOptions, OnHistory, OnExit, OnChat;
  // The four corner pictures: the account, the statistics, the tournament, the world top ten.
  std::array<std::function<void()>, 4> OnIcon;
  // True while nothing else runs, so that the corner pictures may open their windows.
  std::function<bool()> Idle = [] { return true; };
  std::function<bool()> CheckChatNews;  // true: unread messages

  // Shows and places every control in the window mode's scale.
  void Layout(const ScaleFactors& f, WindowMode mode, const QCursor& hand);
  void Hide();
  bool Shown() const { return shown_; }
  // Reads the list in use and draws its lines and the three best players.
  void ShowPlayerList();
  void ApplyLanguage();
  void SetChatUnread(bool unread);
  void AnimationChanged();
  // Timer1's tick at the menu: the clock and the information dial.
  void Tick();
  // The lines as the list shows them, 1-based.
  const MenuListTexts& Texts() const { return texts_; }
  // The controls the keys move over, in order; hidden ones are passed by.
  std::vector<QWidget*> KeyOrder() const;
  // Gives the first list line the focus unless a menu control has it.
  void TakeFocus();

  // --- Controls; the buttons and the lines carry their names ---
  TKuvCardsButton* Panel4;
  std::array<TKuvCardsButton*, 7> ListButton{};  // Button1..Button6
  TKuvCardsButton *Button9, *Button10, *Button11, *BHistory, *BMode;
  QPushButton* RxGIFAnChat = nullptr;
  std::array<TImageArea*, 4> MenuIcon{};
  TImageArea *ImTitle, *ImCaption, *ImElite, *ImClock1, *ImClock2;
  std::array<TImageArea*, 4> Panel{};  // Panel1..Panel3
  QLabel *RxGIFAn1, *RxGIFAn2;

 private:
  void Place(QWidget* w, double x, double y, double width, int height);
  void DrawTopPanel(int k);
  void DrawClock();
  void DrawInfoDial();
  void ShowChatIndicator();
  bool eventFilter(QObject* watched, QEvent* e) override;
  // What a screen reader reads for the controls drawn as pictures.
  void NameControls();

  QWidget* stage_;
  Program& program_;
  CardArt& art_;
  const TableLook& look_;
  TCalendar& calendar_;
  ScaleFactors factors_;
  WindowMode mode_ = WindowMode::Small;
  bool shown_ = false;
  bool chatUnread_ = false;
  MenuListTexts texts_;
  std::array<QString, 4> topThree_;
  QMovie* GifSiren = nullptr;
  QMovie *Gif1 = nullptr, *Gif2 = nullptr;
  int ticks_ = 0;        // ticks at the menu, for the clock
  int dialMinute_ = -1;  // the minute the information dial shows
};

}  // namespace zarnet
