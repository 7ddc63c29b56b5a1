// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/layout.h"

#include <algorithm>
#include <cmath>

namespace zarnet {

// nearbyint follows the current rounding mode; in the default mode halves go to the even
// neighbour, so 2.5 becomes 2 and 3.5 becomes 4.
int Whole(double v) {
  return static_cast<int>(std::nearbyint(v));
}

// The small mode keeps the defaults: scale 1 and 760 x 500. Full screen stretches each axis
// separately and takes the smaller factor as the uniform scale: 1920 x 1080 gives 2.53, 2.16 and
// 2.16.
ScaleFactors FactorsForMode(WindowMode mode, int fullScreenWidth, int fullScreenHeight) {
  ScaleFactors f;
  switch (mode) {
    case WindowMode::Small:
      break;
    case WindowMode::FullScreen:
      f.WindowWidth = fullScreenWidth;
      f.WindowHeight = fullScreenHeight;
      f.ScaleX = fullScreenWidth / 760.0;
      f.ScaleY = fullScreenHeight / 500.0;
      f.Scale = std::min(f.ScaleX, f.ScaleY);
      break;
    case WindowMode::Medium1:
      // The aggregate order is ScaleX, ScaleY, Scale, WindowWidth, WindowHeight.
      f = {1.3, 1.3, 1.3, 990, 650};
      break;
    case WindowMode::Medium2:
      f = {1.7, 1.7, 1.7, 1290, 850};
      break;
    case WindowMode::Large:
      f = {2.0, 2.0, 2.0, 1520, 1000};
      break;
  }
  return f;
}

// Tries the fixed sizes from the largest down and skips any that is wider than the wanted one.
// Wanting Large with 1366 x 700 free rejects Large (too wide) and Medium2 (850 too tall) and
// returns Medium1; with 800 x 600 free none fits and the result is Small.
WindowMode FittingMode(WindowMode wanted, int freeWidth, int freeHeight) {
  if (wanted == WindowMode::FullScreen || wanted == WindowMode::Small) return wanted;
  // From the largest down; each fixed size is smaller than the one before.
  constexpr WindowMode kBySize[] = {WindowMode::Large, WindowMode::Medium2, WindowMode::Medium1};
  const int wantedWidth = FactorsForMode(wanted).WindowWidth;
  for (WindowMode m : kBySize) {
    const ScaleFactors f = FactorsForMode(m);
    if (f.WindowWidth > wantedWidth) continue;
    if (f.WindowWidth <= freeWidth && f.WindowHeight <= freeHeight) return m;
  }
  return WindowMode::Small;
}

int ScaleLen(const ScaleFactors& f, double a) {
  return Whole(a * f.Scale);
}

// Scales the position by the axis factor, then adds half of the difference between the stretched
// and the uniform size, so that the uniformly scaled area sits centred in its stretched cell. With
// ScaleX 2.53, Scale 2.16, x = 340 and w = 80 this gives 859 + 15 = 874.
int CellLeft(const ScaleFactors& f, double x, double w) {
  return Whole(x * f.ScaleX) + Whole((f.ScaleX - f.Scale) * w / 2);
}

int CellTop(const ScaleFactors& f, double y, double h) {
  return Whole(y * f.ScaleY) + Whole((f.ScaleY - f.Scale) * h / 2);
}

// For example a height of 20 at 85 percent gives 17.
int FontHeight(double h, int percentage) {
  return Whole(h * percentage / 100.0);
}

Rect AreaRect(const ScaleFactors& f, double x, double y, double w, double h) {
  return {CellLeft(f, x, w), CellTop(f, y, h), ScaleLen(f, w), ScaleLen(f, h)};
}

// Only seats 1 and 2 are filled: seat 1 at the top of the design space and seat 2 at the bottom. A
// hand's height is the real card height, not a scaled design value.
TableLayout LayoutTable(const ScaleFactors& f, int cardHeight) {
  TableLayout t;
  const int handTop[3] = {0, 10, 394};
  const int panelTop[3] = {0, 110, 295};
  const int plateTop[3] = {0, 115, 370};
  for (int s = 1; s <= 2; ++s) {
    t.hand[s] = {CellLeft(f, 140, 480), CellTop(f, handTop[s], 96), ScaleLen(f, 480), cardHeight};
    t.scorePanel[s] = AreaRect(f, 8, panelTop[s], 155, 95);
    t.namePlate[s] = AreaRect(f, 300, plateTop[s], 160, 20);
    const Rect& plate = t.namePlate[s];
    // The turn timer is a square as high as the name plate, placed 10 design units to its right.
    t.turnTimer[s] = {plate.right() + ScaleLen(f, 10), plate.top, plate.height, plate.height};
  }
  t.table = AreaRect(f, 340, 150, 80, 200);
  t.deck = AreaRect(f, 633, 128, 100, 170);
  t.dealCounter = AreaRect(f, 8, 220, 155, 60);
  t.memo = AreaRect(f, 620, 373, 130, 90);
  const int button = ScaleLen(f, 35);
  // The edit box sits under the memo, centred vertically against the 35-unit send button, and its
  // width leaves 36 units free for that button at the memo's right edge.
  t.edit = {t.memo.left, t.memo.bottom() + ScaleLen(f, 1) + Whole((button - ScaleLen(f, 20)) / 2.0),
            t.memo.width - ScaleLen(f, 36), ScaleLen(f, 20)};
  t.sendButton = {t.memo.right() - button, t.memo.bottom() + ScaleLen(f, 1), button, button};
  return t;
}

// When every card fits with 3 pixels between neighbours, the row is centred: 5 cards 71 pixels
// wide in 480 pixels use a pitch of 74, so they start at 240 - 185 = 55 and continue at 129 and so
// on. Otherwise the cards overlap: 10 cards get a share of 48 and a step of int(48 - 26 / 9) = 45,
// so the last card starts at 405 and ends at 476. A count below 1 gives an empty list.
std::vector<int> LayoutHand(int areaWidth, int n, int cardWidth) {
  std::vector<int> x;
  if (n < 1) return x;
  const double pitch = cardWidth + 3;
  const double share = static_cast<double>(areaWidth) / n;
  if (share >= pitch) {
    const int centre = Whole(areaWidth / 2.0);
    for (int i = 1; i <= n; ++i) x.push_back(Whole(centre - n * pitch / 2 + (i - 1) * pitch));
  } else {
    // Overlapping cards fill the width; a single card needs no step.
    const int step = n > 1 ? static_cast<int>(share - (pitch - share) / (n - 1)) : 0;
    for (int i = 1; i <= n; ++i) x.push_back((i - 1) * step);
  }
  return x;
}

// Adds one back for about every six cards left, up to six backs: 20 cards give 4 backs at design
// rows 45, 42, 39 and 36, and fewer than 2 cards give none.
std::vector<int> DeckBackRows(int cardsLeft) {
  int backs = 0;
  if (cardsLeft >= 32)
    backs = 6;
  else if (cardsLeft >= 26)
    backs = 5;
  else if (cardsLeft >= 20)
    backs = 4;
  else if (cardsLeft >= 14)
    backs = 3;
  else if (cardsLeft >= 8)
    backs = 2;
  else if (cardsLeft >= 2)
    backs = 1;
  std::vector<int> rows;
  for (int i = 0; i < backs; ++i) rows.push_back(45 - 3 * i);
  return rows;
}

Point FlightAnchor(const ScaleFactors& f, const TableLayout& t, const Place& place, int cardWidth,
                   int cardHeight) {
  const int seat = place.seat;
  switch (place.kind) {
    case Place::Kind::Hand: {
      const Rect& hand = t.hand[seat];
      return {hand.left + Whole((hand.width - cardWidth) / 2.0), hand.top};
    }
    case Place::Kind::HandSlot: {
      const Rect& hand = t.hand[seat];
      const int slot = place.slot;
      // Lays out at least as many cards as the slot number, so a slot just past the current hand
      // still gets a position; a slot outside the layout falls back to the area's left edge.
      const std::vector<int> x = LayoutHand(hand.width, std::max(place.cards, slot), cardWidth);
      return {hand.left + (slot >= 1 && slot <= static_cast<int>(x.size()) ? x[slot - 1] : 0),
              hand.top};
    }
    case Place::Kind::Table:
      // Seat 1's card lands 2 design units below the top of the table area and the other seat's
      // card 102 units below it.
      return {t.table.left + ScaleLen(f, 5), t.table.top + ScaleLen(f, seat == 1 ? 2 : 102)};
    case Place::Kind::Deck:
      return {t.deck.left + ScaleLen(f, 12), t.deck.top + ScaleLen(f, 70)};
    case Place::Kind::WonPile:
      // Won cards fly off the window, horizontally centred: seat 1 above the top edge and the
      // other seat below the bottom edge. Any other place kind falls back to (0, 0).
      return {Whole(f.WindowWidth / 2.0 - cardWidth / 2.0),
              seat == 1 ? -cardHeight : f.WindowHeight};
  }
  return {};
}

}  // namespace zarnet
