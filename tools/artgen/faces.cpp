// SPDX-License-Identifier: GPL-3.0-or-later
// The built-in card faces: French-suited, with double-headed court figures.
#include "tools/artgen/art.h"

namespace artgen {

namespace {
const char* kSuitPrefix[] = {"Ch", "Bu", "Kr", "Pi"};
const char* kSuitName[] = {"Cher", "Bubi", "Kres", "Piki"};
const char* kRankPart[] = {"02", "03", "04", "05", "06", "07", "08", "09", "10", "2J", "3Q", "4K", "5A"};
}  // namespace

void PaintFaces(Sink& sink) {
  for (int s = 0; s < 4; ++s) {
    for (int r = 2; r <= 14; ++r) {
      const QString base = QString(kSuitPrefix[s]) + kRankPart[r - 2];
      sink.Bitmap(base, PaintFace(s, r, 69, 94));
      sink.Png(base + "B", PaintFace(s, r, 146, 198));
    }
    // Small symbols are bitmaps on silver, the colour the store makes transparent.
    const QImage sym = zarnet::PaintSuitSymbol(s, 20).convertToFormat(QImage::Format_ARGB32);
    QImage bmp(20, 20, QImage::Format_RGB888);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 20; ++x) {
        const QRgb c = sym.pixel(x, y);
        bmp.setPixel(x, y, qAlpha(c) >= 110 ? qRgb(qRed(c), qGreen(c), qBlue(c)) : qRgb(192, 192, 192));
      }
    sink.Bitmap(kSuitName[s], bmp);
    sink.Png(QString(kSuitName[s]) + "B", zarnet::PaintSuitSymbol(s, 40));
  }
}

}  // namespace artgen
