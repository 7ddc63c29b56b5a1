// SPDX-License-Identifier: GPL-3.0-or-later
// The operations through which the engine changes what the table shows.
// Every call returns only after its visible effect (or its sound, when asked
// to wait) is complete; the engine's pacing relies on that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/cards.h"

namespace zarnet {

// What a seat's score panel is to show. A field without a value stays as it
// is, but the gain of a trick shows only with the trick just taken.
struct ScorePanel {
  std::optional<bool> marked;      // the hand that points at the seat to lead
  std::optional<int> seriesScore;  // the series' points (GameScore)
  std::optional<int> dealPoints;   // the deal's card points (TrickPoints)
  std::optional<int> trickGain;    // the points of the trick just taken
  bool full = false;               // the panel is drawn afresh
};

// Button7 is the upper game button, Button8 the lower one.
enum class GameButton { Upper, Lower };
enum class ButtonText { ToBegin, Ok, NextGame, ExitToMenu, ReplaceDeuce };

// Texts the engine writes onto the table; the view takes them from the word tables.
enum class EngineText { BlackHand, ExpectationOfServer };

// Where a card lies or goes on the table, in game terms; the view knows
// where each place is on the screen.
struct Place {
  enum class Kind : uint8_t {
    HandSlot,  // a slot of a seat's hand, counted in a hand of `cards` cards
    Hand,      // a seat's hand as a whole: where drawn cards go
    Deck,      // the deck
    Table,     // a seat's place on the table
    WonPile,   // where the tricks a seat takes go
  };
  Kind kind = Kind::Deck;
  int seat = 0;
  int slot = 0;
  int cards = 0;

  static Place HandSlot(int seat, int slot, int cards) {
    return {Kind::HandSlot, seat, slot, cards};
  }
  static Place Hand(int seat) { return {Kind::Hand, seat, 0, 0}; }
  static Place Deck() { return {Kind::Deck, 0, 0, 0}; }
  static Place Table(int seat) { return {Kind::Table, seat, 0, 0}; }
  static Place WonPile(int seat) { return {Kind::WonPile, seat, 0, 0}; }
  bool operator==(const Place&) const = default;
};

class TableView {
 public:
  virtual ~TableView() = default;

  virtual void DrawHand(int seat, bool reveal) = 0;
  virtual void DrawTableCards() = 0;
  // Shows a card face up at a seat's place on the table.
  virtual void DrawTableCard(int seat, CardCode card) = 0;
  virtual void DrawDeckPanel(CardCode trumpCard, char trumpSuit, int deckNext) = 0;
  virtual void DrawScorePanel(int seat, const ScorePanel& panel) = 0;
  virtual void DrawNamePlate(int seat, std::string_view name, char colour) = 0;
  virtual void DrawTurnTimer(int seat, int seconds) = 0;
  virtual void DrawDealCounter() = 0;
  virtual void AddMessageLine(int source, std::string_view text) = 0;
  // Says on the table who took the deal (`winner` 0 for a drawn deal) and
  // both seats' points, in the player's language.
  virtual void ShowDealResult(int winner, int points1, int points2) = 0;
  virtual void ChooseBackOfDay() = 0;
  virtual void LayoutTableScreen() = 0;
  virtual void LayoutMenuScreen() = 0;
  // The card travels from one place to another and is gone from the way
  // when it has arrived; called only while card flights are on.
  virtual void MoveCard(CardCode card, const Place& from, const Place& to) = 0;
  virtual void PlayEffect(std::string_view name, bool wait, bool enabled) = 0;
  virtual bool SayCard(CardCode card, bool wait) = 0;

  // The seams around the table operations proper.
  virtual void Pause(int ms) = 0;
  // The move driver ticks (the computer's moves, the Replace-deuce offer)
  // while it runs; a deal runs it from the start button on.
  virtual void RunMoveDriver(bool running) = 0;
  virtual void SetButtonText(GameButton button, ButtonText text) = 0;
  virtual void EnableButton(GameButton button, bool enabled) = 0;
  virtual void SetButtonsVisible(bool visible) = 0;
  // The pop-up items that act on a running series (Quit, GenCount).
  virtual void EnableSeriesMenu(bool enabled) = 0;
  // A notice drawn over a seat's hand ("Expectation of the server...").
  virtual void ShowHandNotice(int seat, std::string_view text) = 0;
  virtual std::string Text(EngineText text) = 0;
  virtual void Beep() = 0;
};

// A view that shows nothing: for the benchmark and headless self-play.
class NullView : public TableView {
 public:
  void DrawHand(int, bool) override {}
  void DrawTableCards() override {}
  void DrawTableCard(int, CardCode) override {}
  void DrawDeckPanel(CardCode, char, int) override {}
  void DrawScorePanel(int, const ScorePanel&) override {}
  void DrawNamePlate(int, std::string_view, char) override {}
  void DrawTurnTimer(int, int) override {}
  void DrawDealCounter() override {}
  void AddMessageLine(int, std::string_view) override {}
  void ShowDealResult(int, int, int) override {}
  void ChooseBackOfDay() override {}
  void LayoutTableScreen() override {}
  void LayoutMenuScreen() override {}
  void MoveCard(CardCode, const Place&, const Place&) override {}
  void PlayEffect(std::string_view, bool, bool) override {}
  bool SayCard(CardCode, bool) override { return false; }
  void Pause(int) override {}
  void RunMoveDriver(bool) override {}
  void SetButtonText(GameButton, ButtonText) override {}
  void EnableButton(GameButton, bool) override {}
  void SetButtonsVisible(bool) override {}
  void EnableSeriesMenu(bool) override {}
  void ShowHandNotice(int, std::string_view) override {}
  std::string Text(EngineText) override { return {}; }
  void Beep() override {}
};

}  // namespace zarnet
