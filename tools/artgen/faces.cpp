// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in card faces: French-suited, with double-headed court figures.
#include "tools/artgen/art.h"

namespace artgen {

namespace {
// Builds every card face and suit symbol and hands each one to the sink under a fixed name. For
// each of the four suits and ranks 2 to 14, the name joins a suit prefix and a rank part, and the
// face goes out as a 69 x 94 bitmap and as a 146 x 198 PNG with "B" added to the name. After each
// suit's ranks come that suit's symbol bitmap and its PNG.
const char* kSuitPrefix[] = {"Ch", "Bu", "Kr", "Pi"};
const char* kSuitName[] = {"Cher", "Bubi", "Kres", "Piki"};
const char* kRankPart[] = {"02", "03", "04", "05", "06", "07", "08",
                           "09", "10", "2J", "3Q", "4K", "5A"};
}  // namespace

void PaintFaces(Sink& sink) {
  for (int s = 0; s < 4; ++s) {
    for (int r = 2; r <= 14; ++r) {
      // The r - 2 index maps rank 2 to entry 0 and rank 14 to entry 12, the last of the 13 parts.
      const QString base = QString(kSuitPrefix[s]) + kRankPart[r - 2];
      sink.Bitmap(base, PaintFace(s, r, 69, 94));
      sink.Png(base + "B", PaintFace(s, r, 146, 198));
    }
    sink.Bitmap(kSuitName[s], zarnet::PaintSuitBitmap(s));
    sink.Png(QString(kSuitName[s]) + "B", zarnet::PaintSuitSymbol(s, 40));
  }
}

}  // namespace artgen
