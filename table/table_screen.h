// SPDX-License-Identifier: GPL-3.0-or-later
// The card table on the main window: its areas, the two game buttons and
// the message line, bound to the engine as its table view.
#pragma once

#include <QLineEdit>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "engine/game_state.h"
#include "table/card_art.h"
#include "table/image_area.h"
#include "table/kuv_button.h"
#include "table/layout.h"
#include "table/settings.h"
#include "table/sprite.h"
#include "table/table_drawing.h"

namespace zarnet {

// Engine texts arrive as cp1251 (names, files) or UTF-8 (word tables).
QString DisplayText(std::string_view bytes);

// Shows the frozen window during a flight.
class TFlightLayer : public QWidget {
 public:
  explicit TFlightLayer(QWidget* parent, const CardFlight* flight);
  // Frames painted onto the window since the layer was made.
  int FramesPainted = 0;
  // Told of every frame as it is painted (for measuring the pace).
  std::function<void()> OnFramePainted;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  const CardFlight* flight_;
};

class TTableScreen : public TableView {
 public:
  TTableScreen(QWidget* host, Game& game, CardArt& art, Settings& settings);
  ~TTableScreen() override;

  // Takes the scale of the current window mode and places every area.
  void SetFactors(const ScaleFactors& f, bool smallWindow);
  void ShowTable(bool shown);
  bool TableShown() const { return shown_; }
  // Which slot of a seat's hand lies under x (inside the hand area); 0 for none.
  int HandSlotAt(int seat, int x) const;
  // Redraws every area from the game state (after a size change or an uncover).
  void RedrawAll();
  // The card of the player's hand that the keys act on (1-based); the hand
  // marks it while it has the focus.
  int ChosenSlot() const;
  void ChooseSlot(int slot);

  // The window's outlets.
  std::function<void()> OnLayoutMenu;
  // Each deal lays the table out once: the recorder starts there.
  std::function<void()> OnTableLaidOut;
  std::function<void(std::string_view, bool, bool)> OnPlayEffect;
  std::function<bool(CardCode, bool)> OnSayCard;
  std::function<void(bool)> OnSeriesMenu;
  // Told when a flight begins, with its start and its target in window pixels.
  std::function<void(QPoint from, QPoint to)> OnFlightBegins;
  // The file of a seat's photo; empty when it has none.
  std::function<QString(int seat)> PlatePicture;
  // What hovering over a seat's name plate shows: the photo during an
  // online game, nothing otherwise.
  QString PlateBalloon(int seat) const;
  // Blocking pauses are multiplied by this (tests run with 0).
  double PauseScale = 1.0;

  TableLook look;
  TableLayout layout;
  std::array<TImageArea*, 5> ImageCards{}, ImageTab{}, ImageSay{}, ImTimer{};
  TImageArea *ImageStol, *ImageKoloda, *ImageKon, *ImageMemo;
  TKuvCardsButton *Button7, *Button8, *BitBtn1;
  QLineEdit* Edit1;
  TFlightLayer* FlightLayer;
  CardFlight flight;
  int LastFlightSteps = 0;
  MessagePanel memo;
  void RedrawMemo();
  bool TimeLimits = false;         // move clocks at online tables
  bool moveDriverRunning = false;  // as the game leaves it

  // --- TableView ---
  void DrawHand(int seat, bool reveal) override;
  void DrawTableCards() override;
  void DrawTableCard(int seat, CardCode card) override;
  void DrawDeckPanel(CardCode trumpCard, char trumpSuit, int deckNext) override;
  void DrawScorePanel(int seat, const ScorePanel& panel) override;
  void DrawNamePlate(int seat, std::string_view name, char colour) override;
  void DrawTurnTimer(int seat, int seconds) override;
  void DrawDealCounter() override;
  void AddMessageLine(int source, std::string_view text) override;
  void ShowDealResult(int winner, int points1, int points2) override;
  // A click on the hand that cannot play yet: the message panel names the
  // button that comes first ("Press “To Begin”"), once while it stands there.
  void HintUpperButton();
  // The name plate of the seat to move turns green, the other stays yellow,
  // so that whose turn it is shows beside the hands; announcements keep theirs.
  void ShowTurn();
  void ChooseBackOfDay() override;
  void LayoutTableScreen() override;
  void LayoutMenuScreen() override;
  void MoveCard(CardCode card, const zarnet::Place& from, const zarnet::Place& to) override;
  void PlayEffect(std::string_view name, bool wait, bool enabled) override;
  bool SayCard(CardCode card, bool wait) override;
  void Pause(int ms) override;
  void RunMoveDriver(bool running) override { moveDriverRunning = running; }
  void SetButtonText(GameButton button, ButtonText text) override;
  void EnableButton(GameButton button, bool enabled) override;
  void SetButtonsVisible(bool visible) override;
  void EnableSeriesMenu(bool enabled) override;
  void ShowHandNotice(int seat, std::string_view text) override;
  std::string Text(EngineText text) override;
  void Beep() override;

  // A card's flight between two points of the window, in window pixels;
  // with `erase` the moving picture is gone at the end.
  void FlyCard(int x0, int y0, int x1, int y1, CardCode card, bool erase);

  // Last states, for redraws and tests.
  struct PanelState {
    std::optional<int> seriesScore, trickGain, dealPoints;
    bool marked = false;
  };
  std::array<PanelState, 3> panels{};
  std::array<QString, 3> plateName{};
  std::array<char, 3> plateColour{{'y', 'y', 'y'}};
  ButtonText upperText = ButtonText::ToBegin, lowerText = ButtonText::ExitToMenu;

 private:
  void Place(QWidget* w, const Rect& r);
  void RefreshArea(TImageArea* a, const Rect& r);
  void ApplyButtonLook();
  // Each card's key under it, and a frame round the chosen one while the hand has the focus.
  void MarkHandKeys(QImage& picture) const;
  // The names a screen reader reads for the areas.
  void NameHand(int seat);
  void NameTable();
  void NameScorePanel(int seat);
  void NameMemo();
  void SpeakMemoLine(const QString& line);
  int chosenSlot_ = 1;
  QMetaObject::Connection handFocus_;  // ends with the table, before its controls
  std::array<QString, 5> spokenMemo_;  // the message lines uncut, 1..4
  QWidget* host_;
  Game& game_;
  CardArt& art_;
  Settings& settings_;
  bool shown_ = false;
};

}  // namespace zarnet
