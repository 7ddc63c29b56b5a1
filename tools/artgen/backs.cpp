// SPDX-License-Identifier: GPL-3.0-or-later
// Card backs, the baize table background and the button skins.
#include <QTransform>
#include <cmath>

#include "table/shading.h"
#include "tools/artgen/art.h"

namespace artgen {

void PaintBacks(Sink& sink) {
  static const char* kNames[7] = {"Ob01Mo", "Ob02Tu", "Ob03We", "Ob04Th",
                                  "Ob05Fr", "Ob06Su", "Ob07Su"};
  QTransform quarter;
  quarter.rotate(90);
  for (int n = 0; n < 7; ++n) {
    const QImage small = PaintBack(n, 69, 94), large = PaintBack(n, 146, 198);
    sink.Bitmap(kNames[n], small);
    sink.Bitmap(QString(kNames[n]) + "R", small.transformed(quarter));
    sink.Png(QString(kNames[n]) + "B", large);
    sink.Png(QString(kNames[n]) + "RB", large.transformed(quarter));
  }
}

// Green baize: fine grain over a soft light in the middle.
QImage PaintBaize(int w, int h, QColor base, unsigned seed) {
  QImage img(w, h, QImage::Format_RGB32);
  unsigned state = seed;
  const double cx = w / 2.0, cy = h / 2.0, rmax = std::hypot(cx, cy);
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      const int grain = int((state >> 24) % 11) - 5;
      const double d = std::hypot(x - cx, y - cy) / rmax;
      const double light = 1.12 - 0.38 * d * d;
      auto ch = [&](int v) { return std::clamp(int(v * light) + grain, 0, 255); };
      line[x] = qRgb(ch(base.red()), ch(base.green()), ch(base.blue()));
    }
  }
  return img;
}

void PaintBackgrounds(Sink& sink) {
  const QColor baize(0x1c, 0x6a, 0x34);
  sink.Jpeg("FonG", PaintBaize(760, 500, baize, 7));
  sink.Jpeg("FonGB", PaintBaize(1920, 922, baize, 11), 85);
}

// Button skins. Normal style: every column is the shading table of its size, so a
// stretched piece and a row-by-row painted middle look the same. The ends round off
// with an alpha edge.
namespace {

QColor TableColor(uint32_t bgr) {
  return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

// Coverage of pixel (x, y) by a rounded end of radius r whose flat side is at x = w.
double EndCoverage(double x, double y, int w, int h, double r) {
  double cov = 0;
  for (int sy = 0; sy < 4; ++sy)
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      double dx = 0, dy = 0;
      if (px < r) dx = r - px;
      if (py < r) dy = r - py;
      if (py > h - r) dy = py - (h - r);
      const bool in = (dx == 0 || dy == 0) ? (px >= 0 && px <= w && py >= 0 && py <= h)
                                           : dx * dx + dy * dy <= r * r;
      cov += in ? 1 : 0;
    }
  return cov / 16;
}

QImage NormalEnd(const std::vector<uint32_t>& table, int w) {
  const int h = int(table.size());
  QImage img(w, h, QImage::Format_ARGB32);
  const double r = w * 0.9;
  const QColor edge = TableColor(table.front());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double a = EndCoverage(x, y, w, h, r);
      // The outermost pixels take the dark edge colour, as the top and bottom rows do.
      const double inner = EndCoverage(x - 1, y, w + 1, h, r);
      QColor c = TableColor(table[y]);
      if (inner < 0.99) c = edge;
      img.setPixel(x, y, qRgba(c.red(), c.green(), c.blue(), int(std::lround(a * 255))));
    }
  return img;
}

// The alternative style: a brighter, glassy face of pure reds so schemes recolour it.
QColor NataColor(double t) {
  // t from 0 (top) to 1 (bottom).
  if (t < 0.08) return QColor(150, 0, 0);
  if (t < 0.5) {
    const double k = (t - 0.08) / 0.42;
    return QColor(255, int(150 - 110 * k), int(150 - 110 * k));
  }
  if (t > 0.93) return QColor(150, 0, 0);
  const double k = (t - 0.5) / 0.43;
  return QColor(int(235 - 60 * k), 0, 0);
}

QImage NataPiece(int w, int h, bool end) {
  QImage img(w, h, QImage::Format_ARGB32);
  const double r = h / 2.0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      QColor c = NataColor((y + 0.5) / h);
      double a = 1;
      if (end) {
        a = EndCoverage(x, y, w, h, std::min<double>(r, w));
        if (EndCoverage(x - 1.2, y, w + 2, h, std::min<double>(r, w)) < 0.99) c = QColor(130, 0, 0);
      }
      img.setPixel(x, y, qRgba(c.red(), c.green(), c.blue(), int(std::lround(a * 255))));
    }
  return img;
}

}  // namespace

void PaintSkins(Sink& sink) {
  const int heights[3] = {29, 44, 59}, ends[3] = {8, 13, 17};
  for (int k = 0; k < 3; ++k) {
    const std::vector<uint32_t> table = zarnet::ShadingTable(k);
    const QString set = QString::number(heights[k]);
    QImage mid(2, heights[k], QImage::Format_ARGB32);
    for (int y = 0; y < heights[k]; ++y) {
      const QColor c = TableColor(table[y]);
      mid.setPixel(0, y, c.rgb());
      mid.setPixel(1, y, c.rgb());
    }
    const QImage left = NormalEnd(table, ends[k]);
    const QTransform mirror = QTransform::fromScale(-1, 1);
    sink.Png("R" + set + "_L", left);
    sink.Png("R" + set + "_R", left.transformed(mirror));
    sink.Png("R" + set + "_2", mid);
    // The top piece: the middle's column, a spare for wide stretches.
    sink.Png("R" + set + "_T", mid.scaled(4, heights[k]));
    const QImage qLeft = NataPiece(ends[k], heights[k], true);
    sink.Png("Q" + set + "_L", qLeft);
    sink.Png("Q" + set + "_R", qLeft.transformed(mirror));
    sink.Png("Q" + set + "_2", NataPiece(2, heights[k], false));
    sink.Png("Q" + set + "_T", NataPiece(4, heights[k], false));
  }
}

}  // namespace artgen
