// SPDX-License-Identifier: GPL-3.0-or-later
// Table backgrounds: each pattern is a light field painted once per window size, then
// laid in each of the seven colours. Pattern 2 is the baize the program itself carries.
#include <QPainter>
#include <cmath>
#include <vector>

#include "table/art_names.h"
#include "tools/libgen/libgen.h"

namespace artgen {
// The baize painter from artgen, used here for pattern 2 only.
QImage PaintBaize(int w, int h, QColor base, unsigned seed);
}

namespace libgen {

namespace {

// Integer lattice hash: x, y and seed are each multiplied by a large odd constant, then mixed
// twice with a shift and xor. Unsigned arithmetic wraps, so every input gives a value, and the
// same input always gives the same value.
unsigned Hash(int x, int y, unsigned seed) {
  unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// Keeps the low 24 bits of a hash and scales them to 0..1, both ends included.
double Unit(unsigned h) {
  return (h & 0xffffff) / double(0xffffff);
}

// Smoothstep 3t² − 2t³: it maps 0, 0.5 and 1 to themselves and is flat at both ends, so
// interpolated noise has no creases at the lattice lines.
double Smooth(double t) {
  return t * t * (3 - 2 * t);
}

// Green, red, orange, yellow, blue, deep blue, violet.
const QColor kColours[7] = {QColor(0x1c, 0x6a, 0x34), QColor(0x8c, 0x1a, 0x1e),
                            QColor(0xb4, 0x56, 0x16), QColor(0xb0, 0x92, 0x22),
                            QColor(0x1e, 0x4c, 0x9a), QColor(0x12, 0x2c, 0x5e),
                            QColor(0x5c, 0x2a, 0x7e)};

// Light field 0..1 of a pattern at pixel (x, y); s is the size unit (height / 500).
double Field(int pattern, double x, double y, double s) {
  // Coordinates are divided by the size unit so a pattern keeps its look at every window size: at
  // 922 rows s = 1.844, and the bottom row falls at Y ≈ 500 in both sizes.
  const double X = x / s, Y = y / s;
  switch (pattern) {
    case 1: {  // velvet: soft mottling with a sheen
      // Fractal noise squeezed to half its spread around 0.5, plus a ±0.02 sparkle that changes
      // from pixel to pixel.
      const double f = Fractal(X / 140, Y / 140, 4, 11);
      return 0.5 + 0.5 * (f - 0.5) + 0.04 * (Unit(Hash(int(x), int(y), 3)) - 0.5);
    }
    case 3: {  // wood: planks with rings
      // Planks are 84 units tall. Each plank hashes its own horizontal shift, up to 900 units, so
      // the grain of neighbouring planks never lines up.
      const int plank = int(Y / 84);
      const double shift = Unit(Hash(plank, 0, 5)) * 900;
      const double warp = Fractal((X + shift) / 320, Y / 40, 3, 7);
      // Rings are a sine of Y bent by the warp noise. The plank index is added as a phase, so each
      // plank starts its rings at a different point.
      const double rings = 0.5 + 0.5 * std::sin((Y / 5.5 + warp * 14) + plank);
      const double grain = Fractal((X + shift) / 90, Y / 2.5, 2, 9);
      double v = 0.42 + 0.22 * rings + 0.22 * (grain - 0.5) + 0.1 * (Unit(Hash(plank, 1, 5)) - 0.5);
      // The first 1.6 units of every plank are darkened to 45%, which draws the seam between
      // planks.
      const double edge = std::fmod(Y, 84.0);
      if (edge < 1.6) v *= 0.45;
      return v;
    }
    case 4: {  // linen: fine weave with uneven threads
      // Threads are sines with a period of 2π / 2.1 ≈ 3 units. The thickness is hashed per 3-unit
      // column and per 3-unit row, and the two halves are averaged.
      const double tx = 0.5 + 0.5 * std::sin(X * 2.1), ty = 0.5 + 0.5 * std::sin(Y * 2.1);
      const double thick =
          Unit(Hash(int(X / 3), 0, 13)) * 0.5 + Unit(Hash(0, int(Y / 3), 17)) * 0.5;
      return 0.5 + 0.12 * (tx + ty - 1) + 0.1 * (thick - 0.5) +
             0.12 * (Fractal(X / 200, Y / 200, 3, 19) - 0.5);
    }
    case 5: {  // marble: veins through a cloudy stone
      double turbulence = 0, amp = 1, f = 1 / 240.0;
      // Turbulence is five octaves of noise folded by |2n − 1|. Amplitude halves and frequency
      // grows ×2.1 at each octave, and each octave gets its own seed, 23 to 27.
      for (int o = 0; o < 5; ++o, amp *= 0.5, f *= 2.1)
        turbulence += amp * std::abs(2 * ValueNoise(X * f, Y * f, 23 + o) - 1);
      const double t = X / 420 + Y / 700 + 1.6 * turbulence;
      // The tiny exponent lifts nearly every value of |sin| towards 1 and leaves dips only near
      // its zeros, which draws the veins. For example, |sin| = 0.01 gives 0.01^0.16 ≈ 0.48.
      const double vein = std::pow(std::abs(std::sin(t * M_PI * 1.3)), 0.16);
      const double fine =
          std::pow(std::abs(std::sin((X / 150 - Y / 260 + 2.4 * turbulence) * M_PI)), 0.08);
      const double cloud = Fractal(X / 160, Y / 160, 4, 29);
      return 0.22 + 0.38 * vein * fine + 0.3 * cloud + 0.08;
    }
    case 6: {  // leather: fine pebbles over broad wear
      const double pebble = 1 - std::abs(2 * Fractal(X / 9, Y / 9, 2, 31) - 1);
      return 0.38 + 0.28 * pebble + 0.3 * (Fractal(X / 260, Y / 260, 3, 37) - 0.5) + 0.15;
    }
    case 7: {  // damask: a repeating rosette, half-drop
      const double cell = 110;
      const double row = std::floor(Y / cell);
      // Half-drop: odd rows are shifted by half a cell. u and v run from −1 to 1 inside the cell,
      // with the rosette centred at 0, 0.
      const double u = std::fmod(X + (int(row) % 2 ? cell / 2 : 0), cell) / cell * 2 - 1;
      const double v = std::fmod(Y, cell) / cell * 2 - 1;
      const double r = std::hypot(u, v), a = std::atan2(v, u);
      const double petals = std::cos(6 * a) * 0.5 + 0.5;
      // The first term fills a rosette whose edge swings with the six petals between r = 0.75 and
      // r = 1.0. The second term takes 60% out of the core inside r = 0.3, and the next line adds
      // a thin ring around r = 0.95.
      double m = Smooth(std::clamp((0.75 - r + 0.25 * petals) * 6, 0.0, 1.0)) -
                 Smooth(std::clamp((0.3 - r) * 8, 0.0, 1.0)) * 0.6;
      m += Smooth(std::clamp((0.12 - std::abs(r - 0.95)) * 10, 0.0, 1.0)) * 0.4;
      return 0.45 + 0.16 * m + 0.05 * (Fractal(X / 60, Y / 60, 2, 41) - 0.5);
    }
    case 8: {  // parquet: basket blocks of four staves
      const double cell = 64;
      const int cx = int(std::floor(X / cell)), cy = int(std::floor(Y / cell));
      // A checkerboard of 64-unit blocks alternates the direction of the staves; lu measures
      // across the staves and lv along them.
      const bool across = (cx + cy) % 2 == 0;
      const double lu = std::fmod(across ? Y : X, cell), lv = across ? X : Y;
      // Each block holds four staves of 16 units, and each stave hashes its own tone, so no two
      // staves in a row match.
      const int stave = int(lu / (cell / 4));
      const double tone = Unit(Hash(cx * 4 + stave, cy, 43));
      const double grain = Fractal(lv / 70, (lu + stave * 37) / 2.2, 2, 47);
      double v = 0.4 + 0.2 * tone + 0.25 * (grain - 0.5);
      // Halves the light along the first 1.2 units of each stave and of each block, drawing the
      // joints.
      if (std::fmod(lu, cell / 4) < 1.2 || std::fmod(across ? X : Y, cell) < 1.2) v *= 0.5;
      return v;
    }
    case 9: {  // woven cane: strands over and under
      const double cell = 18;
      const int cx = int(std::floor(X / cell)), cy = int(std::floor(Y / cell));
      // Cells of 18 units alternate between horizontal and vertical strands. sin(t·π) is 0 at a
      // strand's edges and 1 at its middle, which rounds each strand.
      const bool horizontal = (cx + cy) % 2 == 0;
      const double t = (horizontal ? std::fmod(Y, cell) : std::fmod(X, cell)) / cell;
      const double round = std::sin(t * M_PI);
      return 0.2 + 0.55 * round + 0.1 * (Fractal(X / 40, Y / 40, 2, 53) - 0.5);
    }
    default: {  // watercolour: washes with darker rims
      // Two fractals warp the coordinates of the wash noise f. The rim term peaks where the
      // fractional part of 6f is 0.5, i.e. along the contours f = (k + 0.5) / 6, and pow(rim, 8)
      // keeps those dark lines thin.
      const double wx = Fractal(X / 300, Y / 300, 3, 59),
                   wy = Fractal(X / 300 + 7, Y / 300 + 3, 3, 61);
      const double f = Fractal(X / 220 + 2 * wx, Y / 220 + 2 * wy, 5, 67);
      const double rim = 1 - std::abs(std::fmod(f * 6, 1.0) - 0.5) * 2;
      return 0.3 + 0.55 * f - 0.12 * std::pow(rim, 8);
    }
  }
}

// Turns a field into colour. A field value of 0..1 becomes a light factor of 0.5..1.55, and a
// vignette multiplies it by 1.1 at the centre down to 0.74 at the corners. For example, green 0x6a
// = 106 with a field of 0.5 at the centre gets 1.025 × 1.1 ≈ 1.13, so 120. The field must hold w ×
// h values, row after row.
QImage Lay(const std::vector<float>& field, int w, int h, const QColor& base) {
  QImage img(w, h, QImage::Format_RGB32);
  const double cx = w / 2.0, cy = h / 2.0, rmax = std::hypot(cx, cy);
  for (int y = 0; y < h; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < w; ++x) {
      const double d = std::hypot(x - cx, y - cy) / rmax;
      const double light = (0.5 + 1.05 * field[size_t(y) * w + x]) * (1.1 - 0.36 * d * d);
      // Rounds the channel and clamps it to 0..255, since light can exceed 1.
      auto ch = [&](int c) { return std::clamp(int(c * light + 0.5), 0, 255); };
      line[x] = qRgb(ch(base.red()), ch(base.green()), ch(base.blue()));
    }
  }
  return img;
}

}  // namespace

// Bilinear interpolation of the hashed values at the four surrounding lattice corners, eased by
// Smooth. The result stays within 0..1, and at whole-number points it equals the hash there.
double ValueNoise(double x, double y, unsigned seed) {
  const int xi = int(std::floor(x)), yi = int(std::floor(y));
  const double fx = Smooth(x - xi), fy = Smooth(y - yi);
  const double a = Unit(Hash(xi, yi, seed)), b = Unit(Hash(xi + 1, yi, seed));
  const double c = Unit(Hash(xi, yi + 1, seed)), d = Unit(Hash(xi + 1, yi + 1, seed));
  return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Sums octaves that halve in amplitude and whose frequency grows ×2.03, each with a seed offset of
// 101. Dividing by the sum of the amplitudes keeps the result within 0..1 whatever the octave
// count.
double Fractal(double x, double y, int octaves, unsigned seed) {
  double sum = 0, amp = 0.5, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * ValueNoise(x, y, seed + i * 101);
    norm += amp;
    x *= 2.03;
    y *= 2.03;
    amp *= 0.5;
  }
  return sum / norm;
}

void PaintBackgroundLibrary(artgen::Sink& sink) {
  const struct {
    bool small;
    int w, h;
  } sizes[] = {{true, 760, 500}, {false, 1920, 922}};
  for (const auto& size : sizes) {
    const double s = size.h / 500.0;
    // Patterns 1 and 3..9 have their own cases in Field; pattern 10 falls to the watercolour
    // default, and pattern 2 never reaches Field.
    for (int pattern = 1; pattern <= 10; ++pattern) {
      std::vector<float> field;
      if (pattern != 2) {
        field.resize(size_t(size.w) * size.h);
        for (int y = 0; y < size.h; ++y)
          for (int x = 0; x < size.w; ++x)
            field[size_t(y) * size.w + x] = float(std::clamp(Field(pattern, x, y, s), 0.0, 1.0));
      }
      for (int colour = 0; colour < 7; ++colour) {
        if (pattern == 2 && colour == 0) continue;  // the program's own "FonG"
        // Pattern 2 gets seed 7 + colour, so each baize colour has its own weave.
        const QImage img = pattern == 2
                               ? artgen::PaintBaize(size.w, size.h, kColours[colour], 7 + colour)
                               : Lay(field, size.w, size.h, kColours[colour]);
        // Small images are saved at JPEG quality 88 and large ones at 80; in all, 2 × (9 × 7 + 6)
        // = 138 backgrounds are written.
        sink.Jpeg(zarnet::BackgroundResourceName(pattern, colour, size.small), img,
                  size.small ? 88 : 80);
      }
    }
  }
}

}  // namespace libgen
