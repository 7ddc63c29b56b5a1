// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/recording_view.h"

#include "base/codec.h"

namespace zarnet {
namespace {

std::string Num(int v) {
  return std::to_string(v);
}

// Any value other than Upper is written as "Lower".
const char* ButtonName(GameButton b) {
  return b == GameButton::Upper ? "Upper" : "Lower";
}

const char* TextName(ButtonText t) {
  switch (t) {
    case ButtonText::ToBegin:
      return "ToBegin";
    case ButtonText::Ok:
      return "Ok";
    case ButtonText::NextGame:
      return "NextGame";
    case ButtonText::ExitToMenu:
      return "ExitToMenu";
    case ButtonText::ReplaceDeuce:
      return "ReplaceDeuce";
  }
  // Reached only for a value outside the listed cases, which is then recorded as "?".
  return "?";
}

}  // namespace

void RecordingView::DrawHand(int seat, bool reveal) {
  // Seat 2 revealed is written "DrawHand 2 reveal"; unrevealed has no suffix.
  Add("DrawHand " + Num(seat) + (reveal ? " reveal" : ""));
}

void RecordingView::DrawTableCard(int seat, CardCode card) {
  Add("DrawCard " + Num(seat) + " " + CardToUtf8(card));
}

void RecordingView::DrawDeckPanel(CardCode trumpCard, char trumpSuit, int deckNext) {
  // The trump suit is a single CP1251 character and is converted so the whole line stays UTF-8.
  Add("DrawDeckPanel " + CardToUtf8(trumpCard) + " " + Cp1251ToUtf8(std::string(1, trumpSuit)) +
      " " + Num(deckNext));
}

void RecordingView::DrawScorePanel(int seat, const ScorePanel& panel) {
  auto num = [](const std::optional<int>& v) { return v ? Num(*v) : std::string("-"); };
  // An unset `marked` gives 3, true gives 1, false gives 2. Seat 1, marked true, full, series 5,
  // no gain, 40 points gives "DrawScorePanel 1 1 full 5 - 40"; without full it is "DrawScorePanel
  // 1 1 5 - 40".
  const int mark = !panel.marked ? 3 : *panel.marked ? 1 : 2;
  Add("DrawScorePanel " + Num(seat) + " " + Num(mark) + (panel.full ? " full " : " ") +
      num(panel.seriesScore) + " " + num(panel.trickGain) + " " + num(panel.dealPoints));
}

void RecordingView::DrawNamePlate(int seat, std::string_view name, char colour) {
  // The colour character is written as it is, while the name is converted from CP1251.
  Add("DrawNamePlate " + Num(seat) + " " + std::string(1, colour) + " " + Cp1251ToUtf8(name));
}

void RecordingView::DrawTurnTimer(int seat, int seconds) {
  Add("DrawTurnTimer " + Num(seat) + " " + Num(seconds));
}

void RecordingView::AddMessageLine(int source, std::string_view text) {
  Add("AddMessageLine " + Num(source) + " " + Cp1251ToUtf8(text));
}

namespace {

std::string PlaceText(const Place& p) {
  // The name is picked by the kind's integer value, so this table has to stay in the order of
  // Place::Kind's values.
  static const char* const kKinds[] = {"slot", "hand", "deck", "table", "won"};
  std::string s = kKinds[static_cast<int>(p.kind)];
  // The deck has no seat, and a hand slot adds slot/cards: seat 2, slot 1 of 3 is "slot 2 1/3", a
  // deck is just "deck".
  if (p.kind != Place::Kind::Deck) s += " " + std::to_string(p.seat);
  if (p.kind == Place::Kind::HandSlot)
    s += " " + std::to_string(p.slot) + "/" + std::to_string(p.cards);
  return s;
}

}  // namespace

void RecordingView::MoveCard(CardCode card, const Place& from, const Place& to) {
  Add("MoveCard " + CardToUtf8(card) + " from " + PlaceText(from) + " to " + PlaceText(to));
}

void RecordingView::PlayEffect(std::string_view name, bool wait, bool enabled) {
  // A disabled effect leaves no record at all, so Count("PlayEffect") sees only enabled ones.
  if (!enabled) return;
  Add("PlayEffect " + std::string(name) + (wait ? " wait" : ""));
}

bool RecordingView::SayCard(CardCode card, bool wait) {
  Add("SayCard " + CardToUtf8(card) + (wait ? " wait" : ""));
  // Always reports success, so the engine is never told a card went unsaid.
  return true;
}

void RecordingView::Pause(int ms) {
  // Nothing waits; the total of all pauses builds up in pausedMs, so a test can check the time
  // asked for.
  pausedMs += ms;
  Add("Pause " + Num(ms));
}

void RecordingView::SetButtonText(GameButton button, ButtonText text) {
  // Slot 0 holds the upper button and slot 1 the lower, kept as current state besides the record
  // line.
  buttonText[button == GameButton::Upper ? 0 : 1] = text;
  Add(std::string("SetButtonText ") + ButtonName(button) + " " + TextName(text));
}

void RecordingView::EnableButton(GameButton button, bool enabled) {
  buttonEnabled[button == GameButton::Upper ? 0 : 1] = enabled;
  Add(std::string("EnableButton ") + ButtonName(button) + (enabled ? " 1" : " 0"));
}

void RecordingView::SetButtonsVisible(bool visible) {
  Add(std::string("SetButtonsVisible ") + (visible ? "1" : "0"));
}

void RecordingView::EnableSeriesMenu(bool enabled) {
  Add(std::string("EnableSeriesMenu ") + (enabled ? "1" : "0"));
}

void RecordingView::ShowHandNotice(int seat, std::string_view text) {
  Add("ShowHandNotice " + Num(seat) + " " + Cp1251ToUtf8(text));
}

std::string RecordingView::Text(EngineText text) {
  // Only BlackHand has its own text; every other EngineText gets the server-waiting line.
  return text == EngineText::BlackHand ? "Black Hand" : "Expectation of the server...";
}

}  // namespace zarnet
