// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/calendargen/calendar_art.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <map>

#include "tools/artgen/art.h"

namespace calendargen {

using artgen::Blank;

namespace {

// Size of every holiday and animal tile. Tile's card and the hard-coded coordinates in each
// picture assume this 54 x 70 box, so changing it means redrawing the pictures too.
constexpr int kW = 54, kH = 70;
// Shared gold pair: the light one fills stars, bells, rings and glyph gradients; the deep one ends
// gradients and outlines the sign disc.
const QColor kGold(0xf2, 0xc2, 0x3a), kDeepGold(0xa8, 0x72, 0x10);

// Builds a font sized in pixels rather than points, so text painted into these fixed-size images
// has the same size on any screen resolution. NoFontMerging stops Qt from taking glyphs the named
// family lacks from another font.
QFont Font(const QString& family, int px, bool bold = false) {
  QFont f(family);
  f.setPixelSize(px);
  f.setBold(bold);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoFontMerging));
  return f;
}

// Traces 2 * points vertices around c, alternating outer and inner radius, each pi / points apart,
// starting straight up and rotated by turn. For points = 5 that is ten vertices 36 degrees apart,
// with the first outer tip at c.y() - outer. A turn of pi / points moves the tips to where the
// notches were.
QPainterPath StarPath(QPointF c, double outer, double inner, int points, double turn = 0) {
  QPainterPath s;
  for (int k = 0; k < 2 * points; ++k) {
    const double r = k % 2 ? inner : outer, a = -M_PI / 2 + turn + k * M_PI / points;
    const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    // The first vertex starts the subpath and every later one extends it.
    k ? s.lineTo(pt) : s.moveTo(pt);
  }
  s.closeSubpath();
  return s;
}

QPainterPath HeartPath(QPointF c, double size) {
  // A heart in a size x size box centred on c.
  const double s = size / 2;
  QPainterPath h;
  // Starts at the bottom tip. The first curve sweeps up the left lobe to the notch 0.45 half-sizes
  // above the centre, and the second mirrors it down the right lobe back to the tip.
  h.moveTo(c.x(), c.y() + s);
  h.cubicTo(c.x() - s * 1.3, c.y() + s * 0.1, c.x() - s * 1.0, c.y() - s * 1.05, c.x(),
            c.y() - s * 0.45);
  h.cubicTo(c.x() + s * 1.0, c.y() - s * 1.05, c.x() + s * 1.3, c.y() + s * 0.1, c.x(), c.y() + s);
  return h;
}

// The gradient line runs straight down at x 0, so colour changes only with y, from a at top to b
// at bottom.
QLinearGradient Vertical(double top, double bottom, QColor a, QColor b) {
  QLinearGradient g(0, top, 0, bottom);
  g.setColorAt(0, a);
  g.setColorAt(1, b);
  return g;
}

// The common tile of animal and holiday pictures: a rounded card with a soft gradient.
void Tile(QPainter& p, QColor top, QColor bottom) {
  // Tile turns antialiasing on itself, so PaintAnimal, which never sets the hint, still gets
  // smooth edges on everything drawn after the tile.
  p.setRenderHint(QPainter::Antialiasing);
  // The half-pixel offset puts the 1-pixel outline on pixel centres, keeping the border crisp
  // inside the 54 x 70 image.
  const QRectF r(0.5, 0.5, kW - 1, kH - 1);
  p.setPen(QPen(bottom.darker(160), 1));
  p.setBrush(Vertical(0, kH, top, bottom));
  p.drawRoundedRect(r, 6, 6);
  // A translucent white line one pixel inside gives the card a bevelled rim. The painter is left
  // with this pen and no brush, so each picture sets its own pen and brush before drawing.
  p.setPen(QPen(QColor(255, 255, 255, 90), 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
}

// The gradient's centre sits 35% across and 30% down the shape's bounds, with a radius of 0.8 of
// the larger side. Shine leaves this brush and the 0.8-wide dark pen on the painter, so a later
// draw with no setPen of its own inherits that edge line.
void Shine(QPainter& p, const QPainterPath& shape, QColor colour) {
  // Fill with a top-left highlight, then a thin darker edge.
  const QRectF b = shape.boundingRect();
  QRadialGradient g(b.left() + b.width() * 0.35, b.top() + b.height() * 0.3,
                    std::max(b.width(), b.height()) * 0.8);
  // Stops run lighter(150) at the centre, the plain colour at 60% and darker(130) at the rim.
  g.setColorAt(0, colour.lighter(150));
  g.setColorAt(0.6, colour);
  g.setColorAt(1, colour.darker(130));
  p.setBrush(g);
  p.setPen(QPen(colour.darker(170), 0.8));
  p.drawPath(shape);
}

// A flag on a pole, waving: the flat cloth is painted by `cloth` into w x h,
// then laid down in thin strips that rise and fall with a light and shade.
void WavingFlag(QPainter& p, const std::function<void(QPainter&, int, int)>& cloth) {
  // The cloth is first rendered flat at 36 x 24 and then resampled column by column onto the tile.
  const int w = 36, h = 24;
  QImage flat(w, h, QImage::Format_ARGB32_Premultiplied);
  // The white underlay shows through wherever the cloth function leaves pixels unpainted.
  flat.fill(Qt::white);
  {
    // The nested scope ends this painter, so its drawing is finished before flat is used as a
    // source image below.
    QPainter f(&flat);
    f.setRenderHint(QPainter::Antialiasing);
    cloth(f, w, h);
  }
  // The pole with its gold knob.
  p.setPen(Qt::NoPen);
  // A horizontal gradient across the 3-pixel pole, light on the left and dark on the right, makes
  // it read as round.
  QLinearGradient pole(8, 0, 11, 0);
  pole.setColorAt(0, QColor(0xd8, 0xd8, 0xe0));
  pole.setColorAt(1, QColor(0x60, 0x60, 0x6a));
  p.setBrush(pole);
  p.drawRoundedRect(QRectF(8, 13, 3, 50), 1.5, 1.5);
  // The gradient centre sits up and to the left of the knob's centre (9.5, 11.5), which gives an
  // off-centre highlight.
  QRadialGradient knob(9, 10, 3.5);
  knob.setColorAt(0, kGold.lighter(140));
  knob.setColorAt(1, kDeepGold);
  p.setBrush(knob);
  p.drawEllipse(QPointF(9.5, 11.5), 3, 3);
  // The cloth's top-left corner lies just right of the pole, which ends at x 11, and a little
  // below the knob.
  const double x0 = 11, y0 = 16;
  // Smooth transforms filter the slightly stretched strips instead of leaving them blocky. The
  // hint stays set on the caller's painter.
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  // Each source column x becomes a strip shifted down by dy. The strips are 1.2 wide for one-pixel
  // steps, so neighbours overlap and no gaps show.
  for (int x = 0; x < w; ++x) {
    // The phase runs from 0 to 2.2 pi across the width, a little more than one full wave.
    const double phase = x / double(w) * 2.2 * M_PI;
    // The amplitude grows toward the free end, with a factor of 0.15 at the pole and 1.15 at the
    // far edge. For x = 9 the phase is 0.55 pi, sin is about 0.99 and the factor is 0.4, so dy is
    // about 1.03 pixels.
    const double dy = std::sin(phase) * 2.6 * (x / double(w) + 0.15);
    p.drawImage(QRectF(x0 + x, y0 + dy, 1.2, h), flat, QRectF(x, 0, 1, h));
    // The cosine sets the shade: where it is positive the strip gets up to 60 alpha of white,
    // where it is negative up to 70 alpha of black, and near zero the cloth is left almost
    // untouched.
    const double shade = std::cos(phase);
    const QColor tint =
        shade > 0 ? QColor(255, 255, 255, int(shade * 60)) : QColor(0, 0, 0, int(-shade * 70));
    p.fillRect(QRectF(x0 + x, y0 + dy, 1.2, h), tint);
  }
  // A soft ground shadow under the pole.
  p.setBrush(QColor(0, 0, 0, 40));
  // The pen is still NoPen from the pole, so the shadow has no outline.
  p.drawEllipse(QPointF(9.5, 63.5), 6, 1.6);
}

// Splits the w x h cloth into equal stripes in list order, from top to bottom, or from left to
// right when vertical is set.
void Bands(QPainter& f, int w, int h, std::initializer_list<QColor> colours, bool vertical) {
  int i = 0;
  // A double count keeps stripe edges fractional. For w = 36 and three colours, vertical stripes
  // start at 0, 12 and 24. The extra 0.5 on each size overlaps the next stripe so no white seam
  // shows, and the last stripe's overhang falls outside the image.
  const double n = colours.size();
  for (const QColor& c : colours) {
    if (vertical)
      f.fillRect(QRectF(i * w / n, 0, w / n + 0.5, h), c);
    else
      f.fillRect(QRectF(0, i * h / n, w, h / n + 0.5), c);
    ++i;
  }
}

// Builds one gold cross centred at x 27 from a 50-tall upright and a 28-wide bar. Orthodox adds a
// shorter upper bar at y 16 and a foot bar tilted by -22 degrees about (27, 48).
void Cross(QPainter& p, bool orthodox) {
  QPainterPath cross;
  // Winding fill makes overlapping rectangles fill as one area instead of cancelling where they
  // cross.
  cross.setFillRule(Qt::WindingFill);
  const double cx = 27, t = 4.2;
  cross.addRect(QRectF(cx - t / 2, 10, t, 50));
  cross.addRect(QRectF(cx - 14, 24, 28, t));
  if (orthodox) {
    cross.addRect(QRectF(cx - 7, 16, 14, t * 0.8));
    // The foot is built around the origin and then moved, so the rotation turns it about its own
    // centre.
    QTransform slant;
    slant.translate(cx, 48);
    slant.rotate(-22);
    QPainterPath foot;
    foot.addRect(QRectF(-9, -t * 0.45, 18, t * 0.9));
    cross.addPath(slant.map(foot));
  }
  // simplified() merges the pieces into a single outline, so the edge pen traces only the outer
  // border and not the seams where bars overlap.
  cross = cross.simplified();
  // A halo behind.
  QRadialGradient glow(cx, 27, 26);
  glow.setColorAt(0, QColor(255, 240, 190, 170));
  glow.setColorAt(1, QColor(255, 240, 190, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(cx, 27), 26, 26);
  // A diagonal gradient from the cross's top-left corner to its bottom-right corner.
  QLinearGradient g(cx - 14, 10, cx + 14, 60);
  g.setColorAt(0, QColor(0xff, 0xf0, 0xa8));
  g.setColorAt(0.5, kGold);
  g.setColorAt(1, kDeepGold);
  p.setBrush(g);
  p.setPen(QPen(QColor(0x70, 0x48, 0x08), 0.8));
  p.drawPath(cross);
}

// Scatters count dots using a 32-bit linear congruential sequence. Unsigned arithmetic wraps
// modulo 2^32, so the same seed always gives the same sky. Each dot uses two steps, one for x and
// one for y.
void Snow(QPainter& p, unsigned seed, int count, QColor c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  for (int i = 0; i < count; ++i) {
    seed = seed * 1103515245u + 12345u;
    // The low 8 bits are dropped before the remainder is taken. x lands in 3 to 50 and y in 3 to
    // 66, which keeps every dot inside the 54 x 70 tile.
    const double x = 3 + (seed >> 8) % 48;
    seed = seed * 1103515245u + 12345u;
    const double y = 3 + (seed >> 8) % 64;
    // Radii cycle through 0.7, 1.0 and 1.3 by index.
    p.drawEllipse(QPointF(x, y), 0.7 + (i % 3) * 0.3, 0.7 + (i % 3) * 0.3);
  }
}

// Draws a flower whose cup centre is height above base: the stem, then the leaf, then the cup last
// so it covers the top of the stem.
void Tulip(QPainter& p, QPointF base, double height, QColor colour) {
  const QPointF head(base.x(), base.y() - height);
  p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 1.6, Qt::SolidLine, Qt::RoundCap));
  QPainterPath stem;
  stem.moveTo(base);
  // The stem bows 2 pixels right at mid-height and stops 4 below the head, under the cup.
  stem.quadTo(base.x() + 2, base.y() - height / 2, head.x(), head.y() + 4);
  p.setBrush(Qt::NoBrush);
  p.drawPath(stem);
  QPainterPath leaf;
  leaf.moveTo(base.x(), base.y() - 2);
  leaf.quadTo(base.x() - 9, base.y() - height * 0.45, base.x() - 4, base.y() - height * 0.7);
  leaf.quadTo(base.x() - 2, base.y() - height * 0.4, base.x(), base.y() - 2);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x43, 0xa0, 0x47));
  p.drawPath(leaf);
  QPainterPath cup;
  const double r = 6;
  // The cup's top is a crown of three points, with the outer corners at head.y - r and the middle
  // tip at head.y - 1.1 r. A cubic closes the rounded bottom back to the start.
  cup.moveTo(head.x() - r, head.y() - r);
  cup.lineTo(head.x() - r / 2, head.y() - r / 3);
  cup.lineTo(head.x(), head.y() - r * 1.1);
  cup.lineTo(head.x() + r / 2, head.y() - r / 3);
  cup.lineTo(head.x() + r, head.y() - r);
  cup.cubicTo(head.x() + r, head.y() + r * 0.9, head.x() - r, head.y() + r * 0.9, head.x() - r,
              head.y() - r);
  Shine(p, cup, colour);
}

// Paints the egg in its own rotated frame: the painter is moved to c and turned by tilt degrees,
// so the path and trim use coordinates around the origin.
void Egg(QPainter& p, QPointF c, double rx, double ry, double tilt, QColor colour, QColor trim) {
  p.save();
  p.translate(c);
  p.rotate(tilt);
  QPainterPath egg;
  egg.moveTo(0, -ry);
  egg.cubicTo(rx * 1.1, -ry, rx * 1.05, ry, 0, ry);
  egg.cubicTo(-rx * 1.05, ry, -rx * 1.1, -ry, 0, -ry);
  Shine(p, egg, colour);
  // Clipping to the egg stops the full-width trim lines at its curved sides. The restore below
  // removes both the clip and the transform.
  p.setClipPath(egg);
  p.setPen(QPen(trim, 1.4));
  p.drawLine(QPointF(-rx, -ry * 0.15), QPointF(rx, -ry * 0.15));
  p.drawLine(QPointF(-rx, ry * 0.3), QPointF(rx, ry * 0.3));
  p.setPen(Qt::NoPen);
  p.setBrush(trim);
  // Five dots 0.4 rx apart sit on the centre line between the trim lines at -0.15 ry and 0.3 ry,
  // that is at 0.075 ry.
  for (int k = -2; k <= 2; ++k) p.drawEllipse(QPointF(k * rx * 0.4, ry * 0.075), 0.9, 0.9);
  p.restore();
}

// The string is drawn first so the balloon covers its top. It leaves the balloon's bottom (the
// ellipse is 1.2 r tall) and curves down to knot.
void Balloon(QPainter& p, QPointF c, double r, QColor colour, QPointF knot) {
  p.setPen(QPen(QColor(0x60, 0x60, 0x60), 0.7));
  QPainterPath string;
  string.moveTo(c.x(), c.y() + r * 1.2);
  string.cubicTo(c.x() - 3, c.y() + r * 2, knot.x() + 3, knot.y() - 6, knot.x(), knot.y());
  p.setBrush(Qt::NoBrush);
  p.drawPath(string);
  QPainterPath b;
  b.addEllipse(QPointF(c.x(), c.y()), r, r * 1.2);
  Shine(p, b, colour);
  p.setPen(Qt::NoPen);
  p.setBrush(colour.darker(120));
  // A darker triangle just under the ellipse forms the tied neck.
  p.drawPolygon(QPolygonF({QPointF(c.x(), c.y() + r * 1.15), QPointF(c.x() - 1.6, c.y() + r * 1.35),
                           QPointF(c.x() + 1.6, c.y() + r * 1.35)}));
}

void Note(QPainter& p, QPointF head, double stem, QColor c) {
  p.setPen(Qt::NoPen);
  p.setBrush(c);
  p.save();
  p.translate(head);
  // Only the head is rotated. The save and restore keep the stem below upright.
  p.rotate(-20);
  p.drawEllipse(QPointF(0, 0), 3.2, 2.3);
  p.restore();
  // fillRect ignores the pen. The stem starts 2.3 right of the head's centre and rises stem pixels
  // above it.
  p.fillRect(QRectF(head.x() + 2.3, head.y() - stem, 1.2, stem), c);
}

void Pumpkin(QPainter& p, QPointF c, double r, bool face) {
  p.setPen(QPen(QColor(0x3e, 0x6b, 0x1e), 2.2, Qt::SolidLine, Qt::RoundCap));
  // The stalk is drawn first, so the lobes cover its base.
  p.drawLine(QPointF(c.x(), c.y() - r * 0.85), QPointF(c.x() + 2, c.y() - r * 1.15));
  const QColor orange(0xf5, 0x7c, 0x00);
  // The middle lobe is drawn last so it lies over both side lobes, and it is slightly lighter so
  // it stands forward.
  for (double dx : {-0.45, 0.45, 0.0}) {
    QPainterPath lobe;
    lobe.addEllipse(QPointF(c.x() + dx * r, c.y()), r * 0.62, r * 0.85);
    Shine(p, lobe, dx == 0.0 ? orange.lighter(108) : orange);
  }
  if (!face) return;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0xff, 0xe0, 0x50));
  // Face features are measured in units of r / 10. For r = 16, as in Halloween, one unit is 1.6
  // pixels.
  const double s = r / 10;
  p.drawPolygon(
      QPolygonF({QPointF(c.x() - 5 * s, c.y() - 4 * s), QPointF(c.x() - 2 * s, c.y() - 1 * s),
                 QPointF(c.x() - 7 * s, c.y() - 0.5 * s)}));
  p.drawPolygon(
      QPolygonF({QPointF(c.x() + 5 * s, c.y() - 4 * s), QPointF(c.x() + 2 * s, c.y() - 1 * s),
                 QPointF(c.x() + 7 * s, c.y() - 0.5 * s)}));
  QPainterPath grin;
  // The grin's curved lower lip is traced first, then a zigzag of teeth back along the top edge.
  grin.moveTo(c.x() - 7 * s, c.y() + 2 * s);
  grin.quadTo(c.x(), c.y() + 10 * s, c.x() + 7 * s, c.y() + 2 * s);
  grin.lineTo(c.x() + 4 * s, c.y() + 3.5 * s);
  grin.lineTo(c.x() + 2.5 * s, c.y() + 2.2 * s);
  grin.lineTo(c.x(), c.y() + 4 * s);
  grin.lineTo(c.x() - 2.5 * s, c.y() + 2.2 * s);
  grin.lineTo(c.x() - 4 * s, c.y() + 3.5 * s);
  grin.closeSubpath();
  p.drawPath(grin);
}

// Rays are spread evenly over the full circle, each running from a quarter of r out to r and
// shading from near-white to colour, with a dot at the tip. The painter is left with no pen and
// the lighter brush.
void Burst(QPainter& p, QPointF c, double r, QColor colour, int rays) {
  for (int k = 0; k < rays; ++k) {
    const double a = k * 2 * M_PI / rays;
    const QPointF in(c.x() + r * 0.25 * std::cos(a), c.y() + r * 0.25 * std::sin(a));
    const QPointF out(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
    QLinearGradient g(in, out);
    g.setColorAt(0, QColor(255, 255, 255, 230));
    g.setColorAt(1, colour);
    p.setPen(QPen(QBrush(g), 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(in, out);
    p.setPen(Qt::NoPen);
    p.setBrush(colour.lighter(130));
    p.drawEllipse(out, 1.1, 1.1);
  }
}

// --- the holidays ---

void NewYear(QPainter& p) {
  Tile(p, QColor(0x0d, 0x2b, 0x5e), QColor(0x1e, 0x5a, 0x9c));
  // The snow goes down before the tree, so the flakes stay behind it.
  Snow(p, 7, 22, QColor(255, 255, 255, 200));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x6d, 0x3b, 0x1f));
  // The trunk is drawn before the tiers so the lowest tier covers its top.
  p.drawRect(QRectF(24.5, 55, 5, 8));
  for (int tier = 0; tier < 3; ++tier) {
    // Each tier sits 11 lower and 5 wider per side than the last: tops at 14, 25 and 36,
    // half-widths 9, 14 and 19, each 17 tall. Later tiers overlap the bottoms of earlier ones.
    const double top = 14 + tier * 11, half = 9 + tier * 5, bottom = top + 17;
    QPainterPath t;
    t.moveTo(27, top);
    t.lineTo(27 + half, bottom);
    // The base bows 3 pixels up at the middle instead of running straight.
    t.quadTo(27, bottom - 3, 27 - half, bottom);
    t.closeSubpath();
    Shine(p, t, QColor(0x1b, 0x8a, 0x3c));
  }
  // baubles and spots are parallel arrays paired by index. Both must keep five entries to match
  // the loop below.
  const QColor baubles[] = {QColor(0xe5, 0x39, 0x35), kGold, QColor(0x42, 0xa5, 0xf5),
                            QColor(0xec, 0x40, 0x7a), kGold};
  const QPointF spots[] = {{23, 29}, {32, 36}, {20, 45}, {35, 50}, {27, 54}};
  for (int i = 0; i < 5; ++i) {
    QPainterPath b;
    b.addEllipse(spots[i], 2.2, 2.2);
    Shine(p, b, baubles[i]);
  }
  // The star is drawn last, with its tip at y 6, above the top tier at 14.
  Shine(p, StarPath({27, 12}, 6, 2.6, 5), kGold);
}

// Codes are compared exactly. Any code other than the five named ones falls into the final branch.
void Flag(QPainter& p, const QString& code) {
  Tile(p, QColor(0xe3, 0xf2, 0xfd), QColor(0x90, 0xca, 0xf9));
  const QColor red(0xd0, 0x1c, 0x2c), blue(0x1c, 0x3c, 0xa8);
  // The lambda paints on the flat 36 x 24 cloth image, not on the tile.
  WavingFlag(p, [&](QPainter& f, int w, int h) {
    if (code == "RUS") {
      Bands(f, w, h, {Qt::white, blue, red}, false);
    } else if (code == "DEU") {
      Bands(f, w, h, {QColor(0x14, 0x14, 0x14), QColor(0xdd, 0x00, 0x00), QColor(0xff, 0xce, 0x00)},
            false);
    } else if (code == "FRA") {
      Bands(f, w, h, {QColor(0x00, 0x37, 0x9a), Qt::white, QColor(0xe0, 0x24, 0x2f)}, true);
    } else if (code == "ISP") {
      f.fillRect(QRectF(0, 0, w, h), QColor(0xc6, 0x0b, 0x1e));
      // The yellow band runs from a quarter to three quarters of the height.
      f.fillRect(QRectF(0, h / 4.0, w, h / 2.0), QColor(0xff, 0xc4, 0x00));
      f.setPen(Qt::NoPen);
      f.setBrush(QColor(0xad, 0x15, 0x19));
      f.drawRoundedRect(QRectF(8, 8.5, 5, 7), 1.5, 1.5);
    } else if (code == "ENG") {
      f.fillRect(QRectF(0, 0, w, h), Qt::white);
      f.fillRect(QRectF(w / 2.0 - 2.5, 0, 5, h), QColor(0xce, 0x11, 0x24));
      f.fillRect(QRectF(0, h / 2.0 - 2.5, w, 5), QColor(0xce, 0x11, 0x24));
    } else {  // USA
      // Thirteen stripes, each h / 13 tall plus a 0.3 overlap. Even indexes are red, starting at
      // the top.
      for (int s = 0; s < 13; ++s)
        f.fillRect(QRectF(0, s * h / 13.0, w, h / 13.0 + 0.3),
                   s % 2 ? Qt::white : QColor(0xb2, 0x22, 0x34));
      // The canton covers 0.42 of the width and seven stripes of the height.
      f.fillRect(QRectF(0, 0, w * 0.42, h * 7 / 13.0), QColor(0x3c, 0x3b, 0x6e));
      f.setPen(Qt::NoPen);
      f.setBrush(Qt::white);
      // Four rows of five dots, 2.8 apart. Odd rows are shifted 1.4 to the right to stagger them.
      for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 5; ++c)
          f.drawEllipse(QPointF(1.8 + c * 2.8 + (r % 2) * 1.4, 1.8 + r * 3), 0.6, 0.6);
    }
  });
}

void Knowledge(QPainter& p) {
  Tile(p, QColor(0xff, 0xf8, 0xe1), QColor(0xff, 0xd5, 0x4f));
  // An open book.
  QPainterPath cover;
  cover.moveTo(5, 30);
  cover.quadTo(16, 25, 27, 31);
  cover.quadTo(38, 25, 49, 30);
  cover.lineTo(49, 56);
  cover.quadTo(38, 51, 27, 57);
  cover.quadTo(16, 51, 5, 56);
  cover.closeSubpath();
  Shine(p, cover, QColor(0x1e, 0x5a, 0xb4));
  // The two pages mirror each other about the spine at x 27: side -1 is the left page and 1 the
  // right.
  for (int side : {-1, 1}) {
    QPainterPath page;
    page.moveTo(27, 31);
    page.quadTo(27 + side * 10, 25, 27 + side * 20, 28);
    page.lineTo(27 + side * 20, 52);
    page.quadTo(27 + side * 10, 49, 27, 54);
    page.closeSubpath();
    p.setBrush(Vertical(25, 54, Qt::white, QColor(0xee, 0xee, 0xe6)));
    p.setPen(QPen(QColor(0xb0, 0xb0, 0xa8), 0.6));
    p.drawPath(page);
    p.setPen(QPen(QColor(0x90, 0xa4, 0xc8), 0.8));
    // Five text lines per page, 3.8 apart, each rising 1.1 toward the outer edge.
    for (int l = 0; l < 5; ++l) {
      const double y = 33 + l * 3.8;
      p.drawLine(QPointF(27 + side * 4, y + 0.5), QPointF(27 + side * 17, y - 0.6));
    }
  }
  // A bell rings in the first school day.
  QPainterPath bell;
  bell.moveTo(20, 20);
  bell.cubicTo(20, 8, 34, 8, 34, 20);
  bell.lineTo(36, 23);
  bell.lineTo(18, 23);
  bell.closeSubpath();
  Shine(p, bell, kGold);
  // The clapper keeps Shine's dark edge pen from the bell, because the pen is not reset before it.
  p.setBrush(kDeepGold);
  p.drawEllipse(QPointF(27, 24.5), 2, 2);
  p.setPen(QPen(QColor(0xd3, 0x2f, 0x2f), 2, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(27, 9.5), QPointF(27, 6));
}

void Order(QPainter& p) {
  Tile(p, QColor(0x8e, 0x1b, 0x1b), QColor(0x4a, 0x08, 0x08));
  // Gold rays behind a red star.
  Shine(p, StarPath({27, 33}, 25, 10, 10, M_PI / 10), kGold);
  Shine(p, StarPath({27, 33}, 18, 7.5, 5), QColor(0xe5, 0x1c, 0x23));
  Shine(p, StarPath({27, 33}, 7, 3, 5), kGold);
}

void Georgian(QPainter& p) {
  Tile(p, QColor(0xff, 0xf3, 0xe0), QColor(0xff, 0xcc, 0x80));
  // The black-and-orange ribbon, looped.
  QPainterPath ribbon;
  // The centreline rises from the left end, loops over the top and comes down to the right end.
  ribbon.moveTo(16, 62);
  ribbon.lineTo(30, 30);
  ribbon.cubicTo(36, 16, 22, 6, 18, 18);
  ribbon.cubicTo(15, 27, 32, 36, 40, 62);
  QPainterPathStroker stroker;
  stroker.setWidth(11);
  stroker.setCapStyle(Qt::FlatCap);
  stroker.setJoinStyle(Qt::RoundJoin);
  // Stroking widens the centreline into a filled outline. Flat caps leave square ends at y 62.
  const QPainterPath band = stroker.createStroke(ribbon);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x1a, 0x1a, 0x1a));
  p.drawPath(band);
  const QColor orange(0xff, 0x8f, 0x00);
  // The same centreline is stroked again at 6.2 in orange and then at 2.0 in black over the
  // 11-wide black band. This gives five stripes: black, orange, black, orange, black.
  for (double w : {6.2, 2.0}) {
    QPainterPathStroker s;
    s.setWidth(w);
    s.setCapStyle(Qt::FlatCap);
    s.setJoinStyle(Qt::RoundJoin);
    p.setBrush(w > 3 ? orange : QColor(0x1a, 0x1a, 0x1a));
    p.drawPath(s.createStroke(ribbon));
  }
  // Cut ends.
  p.setBrush(QColor(0xff, 0xe0, 0xb2));
  // Light triangles cut a notch into the bottom of each ribbon end.
  p.drawPolygon(QPolygonF({QPointF(10, 63), QPointF(22, 63), QPointF(16, 58)}));
  p.drawPolygon(QPolygonF({QPointF(34, 63), QPointF(46, 63), QPointF(40, 58)}));
}

void Love(QPainter& p) {
  Tile(p, QColor(0xfc, 0xe4, 0xec), QColor(0xf4, 0x8f, 0xb1));
  Shine(p, HeartPath({21, 32}, 22), QColor(0xec, 0x40, 0x7a));
  Shine(p, HeartPath({33, 40}, 26), QColor(0xd5, 0x00, 0x32));
  p.setPen(QPen(QColor(0x8d, 0x6e, 0x63), 1.4, Qt::SolidLine, Qt::RoundCap));
  // The arrow shaft crosses both hearts. Its gold head sits at the upper right and the white
  // fletching at the lower left.
  p.drawLine(QPointF(8, 56), QPointF(46, 22));
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawPolygon(QPolygonF({QPointF(48, 20), QPointF(41, 21.5), QPointF(46.5, 27)}));
  p.setBrush(QColor(0xff, 0xff, 0xff, 220));
  p.drawPolygon(QPolygonF({QPointF(8, 56), QPointF(5, 53), QPointF(6, 58)}));
  p.drawPolygon(QPolygonF({QPointF(10, 54), QPointF(8, 50.5), QPointF(7, 54.5)}));
}

void EighthMarch(QPainter& p) {
  Tile(p, QColor(0xf3, 0xe5, 0xf5), QColor(0xce, 0x93, 0xd8));
  QPainterPath eight;
  // The digit is added at the origin and then moved so the centre of its bounding box lands on
  // (27, 30), whatever the font's metrics.
  eight.addText(0, 0, Font("DejaVu Sans", 46, true), "8");
  const QRectF b = eight.boundingRect();
  eight.translate(27 - b.center().x(), 30 - b.center().y());
  Shine(p, eight, QColor(0xc2, 0x18, 0x5b));
  // Mimosa sprigs.
  p.setPen(QPen(QColor(0x55, 0x8b, 0x2f), 1.2));
  p.drawLine(QPointF(10, 64), QPointF(22, 50));
  p.drawLine(QPointF(44, 64), QPointF(34, 50));
  // Fourteen dots per sprig, with t running from 0 to 1 along it. The sine and cosine of the index
  // add a fixed jitter, so the picture is the same on every run.
  for (int i = 0; i < 14; ++i) {
    const double t = i / 13.0;
    const QPointF a(10 + t * 14 + std::sin(i * 2.1) * 3, 63 - t * 16 + std::cos(i * 1.7) * 2.5);
    const QPointF b2(44 - t * 12 + std::cos(i * 1.9) * 3, 63 - t * 16 + std::sin(i * 1.3) * 2.5);
    for (QPointF c : {a, b2}) {
      QPainterPath dot;
      dot.addEllipse(c, 1.8, 1.8);
      Shine(p, dot, QColor(0xff, 0xd6, 0x00));
    }
  }
}

void Shamrock(QPainter& p) {
  Tile(p, QColor(0xe8, 0xf5, 0xe9), QColor(0x81, 0xc7, 0x84));
  p.setPen(QPen(QColor(0x1b, 0x5e, 0x20), 2.4, Qt::SolidLine, Qt::RoundCap));
  QPainterPath stem;
  stem.moveTo(27, 36);
  stem.quadTo(29, 50, 36, 60);
  p.setBrush(Qt::NoBrush);
  p.drawPath(stem);
  // Three hearts are rotated 0, 120 and 240 degrees about (27, 34). Each is centred 10 above the
  // pivot with a half-size of 9.5, so its tip lands at -0.5, just at the pivot, and the leaves
  // meet in the middle.
  for (int k = 0; k < 3; ++k) {
    p.save();
    p.translate(27, 34);
    p.rotate(k * 120);
    Shine(p, HeartPath({0, -10}, 19), QColor(0x2e, 0x9d, 0x3f));
    p.restore();
  }
}

void FoolsDay(QPainter& p) {
  Tile(p, QColor(0xe1, 0xf5, 0xfe), QColor(0x4f, 0xc3, 0xf7));
  // A jester's cap over a laughing face.
  QPainterPath face;
  face.addEllipse(QPointF(27, 42), 17, 17);
  Shine(p, face, QColor(0xff, 0xca, 0x28));
  p.setPen(QPen(QColor(0x5d, 0x40, 0x37), 1.8, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(Qt::NoBrush);
  // Qt arc angles are in sixteenths of a degree, so 0 to 180 * 16 is the upper half of the
  // ellipse.
  p.drawArc(QRectF(17, 36, 7, 5), 0, 180 * 16);  // a squint
  p.drawArc(QRectF(30, 36, 7, 5), 0, 180 * 16);
  QPainterPath mouth;
  mouth.moveTo(17, 45);
  mouth.quadTo(27, 60, 37, 45);
  // Closing the subpath adds the straight top edge of the open mouth.
  mouth.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x8e, 0x24, 0x24));
  p.drawPath(mouth);
  p.setBrush(QColor(0xff, 0x8a, 0x80));
  p.drawEllipse(QPointF(27, 52), 4, 2.4);
  const QColor cap[3] = {QColor(0xe5, 0x39, 0x35), QColor(0x3f, 0x51, 0xb5),
                         QColor(0x43, 0xa0, 0x47)};
  const QPointF tips[3] = {{7, 12}, {27, 4}, {47, 12}};
  // Three horns with bases 10 apart starting at x 12. The first control point is pulled 4 toward
  // the middle for the side horns (k 0 and 2) and not at all for the centre one. A gold bell hangs
  // at each tip.
  for (int k = 0; k < 3; ++k) {
    QPainterPath horn;
    horn.moveTo(12 + k * 10, 29);
    horn.quadTo(tips[k].x() + (k - 1) * -4, 18, tips[k].x(), tips[k].y());
    horn.quadTo(18 + k * 9, 20, 22 + k * 10, 29);
    horn.closeSubpath();
    Shine(p, horn, cap[k]);
    QPainterPath bell;
    bell.addEllipse(tips[k], 2.6, 2.6);
    Shine(p, bell, kGold);
  }
  // The band is drawn last so it covers the bases of the horns.
  QPainterPath band;
  band.addRoundedRect(QRectF(10, 26, 34, 5), 2, 2);
  Shine(p, band, kGold);
}

void MayDay(QPainter& p) {
  Tile(p, QColor(0xe3, 0xf2, 0xfd), QColor(0xc8, 0xe6, 0xc9));
  QRadialGradient sun(42, 13, 9);
  sun.setColorAt(0, QColor(0xff, 0xf5, 0x9d));
  sun.setColorAt(0.6, QColor(0xff, 0xca, 0x28));
  // The sun's last stop is fully transparent, so the disc fades into the sky instead of ending at
  // a hard edge.
  sun.setColorAt(1, QColor(0xff, 0xca, 0x28, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(sun);
  p.drawEllipse(QPointF(42, 13), 9, 9);
  Tulip(p, {17, 64}, 30, QColor(0xe5, 0x39, 0x35));
  Tulip(p, {37, 64}, 26, QColor(0xff, 0x70, 0x43));
  // The tallest tulip is drawn last, so it stands in front of the other two.
  Tulip(p, {27, 64}, 38, QColor(0xd8, 0x1b, 0x60));
}

void Children(QPainter& p) {
  Tile(p, QColor(0xff, 0xfd, 0xe7), QColor(0xb3, 0xe5, 0xfc));
  const QPointF knot(27, 64);
  // All four strings end at the same knot. Draw order sets the overlap, so the green balloon,
  // drawn last, lies on top.
  Balloon(p, {15, 20}, 8, QColor(0xe5, 0x39, 0x35), knot);
  Balloon(p, {39, 22}, 8, QColor(0x1e, 0x88, 0xe5), knot);
  Balloon(p, {27, 14}, 8.5, QColor(0xfd, 0xd8, 0x35), knot);
  Balloon(p, {27, 34}, 7, QColor(0x43, 0xa0, 0x47), knot);
}

void Music(QPainter& p) {
  Tile(p, QColor(0xed, 0xe7, 0xf6), QColor(0x95, 0x75, 0xcd));
  p.setPen(QPen(QColor(0x4a, 0x3a, 0x70, 150), 0.8));
  // Five staff lines, 4 apart, each bent by the same cubic into a wave.
  for (int l = 0; l < 5; ++l) {
    QPainterPath staff;
    staff.moveTo(3, 32 + l * 4);
    staff.cubicTo(18, 26 + l * 4, 34, 40 + l * 4, 51, 32 + l * 4);
    p.setBrush(Qt::NoBrush);
    p.drawPath(staff);
  }
  const QColor ink(0x31, 0x1b, 0x92);
  Note(p, {13, 46}, 18, ink);
  Note(p, {23, 42}, 18, ink);
  // The beam runs from the first note's stem toward the second at the first stem's top, y 46 - 18
  // = 28.
  p.fillRect(QRectF(15.3, 28, 10.2, 2.6), ink);  // the beam of the pair
  Note(p, {38, 38}, 20, QColor(0xd8, 0x1b, 0x60));
  p.setPen(QPen(QColor(0xd8, 0x1b, 0x60), 2.2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath flag;
  // The flag starts at the top of the third note's stem, which reaches y 38 - 20 = 18.
  flag.moveTo(41, 18.5);
  flag.cubicTo(46, 21, 47, 25, 44, 30);
  p.setBrush(Qt::NoBrush);
  p.drawPath(flag);
}

void Fireworks(QPainter& p) {
  Tile(p, QColor(0x0a, 0x10, 0x3a), QColor(0x1a, 0x23, 0x7e));
  // Sparse dim snow serves as stars. Seed 41 gives a different scatter from the other scenes.
  Snow(p, 41, 10, QColor(255, 255, 255, 120));
  Burst(p, {18, 22}, 13, QColor(0xe5, 0x39, 0x35), 14);
  Burst(p, {38, 30}, 11, QColor(0x42, 0xa5, 0xf5), 12);
  Burst(p, {22, 48}, 9, QColor(0xff, 0xff, 0xff), 10);
  p.setPen(QPen(QColor(0xff, 0xcc, 0x80, 160), 0.9));
  // Trails rise toward the two lower bursts.
  p.drawLine(QPointF(22, 66), QPointF(22, 50));
  p.drawLine(QPointF(40, 66), QPointF(38, 42));
}

void Guitar(QPainter& p) {
  Tile(p, QColor(0x31, 0x1b, 0x92), QColor(0x12, 0x0a, 0x3a));
  // A translucent purple burst behind the guitar acts as a glow.
  Burst(p, {27, 30}, 24, QColor(0x7e, 0x57, 0xc2, 120), 18);
  p.save();
  // Until the restore below, all coordinates are in a frame at (27, 36) turned -28 degrees, with
  // the neck pointing up along the guitar's own axis.
  p.translate(27, 36);
  p.rotate(-28);
  // The neck and head.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x5d, 0x40, 0x37));
  p.drawRect(QRectF(-2, -32, 4, 26));
  p.setBrush(QColor(0x3e, 0x27, 0x23));
  p.drawRoundedRect(QRectF(-3, -38, 6, 8), 1.5, 1.5);
  QPainterPath body;
  body.addEllipse(QPointF(0, 8), 11, 11);
  body.addEllipse(QPointF(0, -4), 8, 8);
  // Merging the two circles into one outline lets Shine's edge pen skip the seam where they
  // overlap.
  body = body.simplified();
  Shine(p, body, QColor(0xe6, 0x8a, 0x1e));
  p.setBrush(QColor(0x21, 0x21, 0x21));
  p.drawEllipse(QPointF(0, 1), 3.4, 3.4);
  p.fillRect(QRectF(-4.5, 11, 9, 2), QColor(0x3e, 0x27, 0x23));
  p.setPen(QPen(QColor(0xee, 0xee, 0xee, 200), 0.35));
  // Four strings run from the head to the bridge.
  for (double x : {-1.2, -0.4, 0.4, 1.2}) p.drawLine(QPointF(x, -34), QPointF(x, 12));
  p.restore();
}

void Dove(QPainter& p) {
  Tile(p, QColor(0xe1, 0xf5, 0xfe), QColor(0x81, 0xd4, 0xfa));
  // The whole bird is one closed path, so a single gradient fill and outline cover the back, wing,
  // head, belly and tail.
  QPainterPath bird;
  bird.moveTo(8, 36);
  bird.cubicTo(14, 30, 24, 30, 30, 33);  // back
  bird.cubicTo(32, 22, 38, 12, 50, 8);   // raised wing
  bird.cubicTo(44, 20, 42, 28, 38, 34);
  bird.cubicTo(42, 34, 45, 31, 47, 31);  // head
  bird.cubicTo(50, 31, 51, 34, 49, 36);
  bird.cubicTo(44, 44, 32, 48, 20, 45);  // belly
  bird.lineTo(10, 50);                   // tail
  bird.lineTo(13, 43);
  bird.closeSubpath();
  p.setPen(QPen(QColor(0x78, 0x90, 0x9c), 0.8));
  p.setBrush(Vertical(8, 50, Qt::white, QColor(0xd8, 0xe4, 0xea)));
  p.drawPath(bird);
  p.setBrush(QColor(0x37, 0x47, 0x4f));
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(46.5, 33), 0.9, 0.9);
  p.setBrush(QColor(0xff, 0xa0, 0x00));
  p.drawPolygon(QPolygonF({QPointF(49.5, 33.5), QPointF(53, 35), QPointF(49, 35.5)}));
  // The olive branch.
  p.setPen(QPen(QColor(0x55, 0x6b, 0x2f), 1.1));
  p.drawLine(QPointF(48, 37), QPointF(40, 58));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x68, 0x9f, 0x38));
  // Four leaves spread down the branch at t = 0, 1/3, 2/3 and 1, from (48, 38) to (40, 58).
  for (int k = 0; k < 4; ++k) {
    p.save();
    const double t = k / 3.0;
    p.translate(48 - t * 8, 38 + t * 20);
    // The rotation and the offset flip together, so each leaf hangs out on alternate sides of the
    // stem.
    p.rotate(k % 2 ? 40 : -40);
    p.drawEllipse(QPointF(k % 2 ? 3.5 : -3.5, 0), 3.5, 1.4);
    p.restore();
  }
}

void Programmer(QPainter& p) {
  Tile(p, QColor(0xec, 0xef, 0xf1), QColor(0x90, 0xa4, 0xae));
  QPainterPath monitor;
  monitor.addRoundedRect(QRectF(5, 12, 44, 33), 3, 3);
  Shine(p, monitor, QColor(0x37, 0x47, 0x4f));
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(15, 42, QColor(0x0b, 0x1e, 0x12), QColor(0x10, 0x33, 0x1c)));
  p.drawRect(QRectF(8, 15, 38, 27));
  // Lines of code, a blinking cursor.
  const QColor code[] = {QColor(0x69, 0xf0, 0xae), QColor(0x40, 0xc4, 0xff),
                         QColor(0xff, 0xd7, 0x40)};
  // lens and indent are parallel five-entry arrays. Colours cycle through the three code colours
  // by line.
  const double lens[] = {18, 24, 12, 20, 9};
  const double indent[] = {0, 4, 8, 4, 0};
  for (int l = 0; l < 5; ++l)
    p.fillRect(QRectF(11 + indent[l], 18 + l * 4.6, lens[l], 2.2), code[l % 3]);
  // The cursor follows the last line: that line starts at x 11 with width 9, so it ends at 20 and
  // the cursor sits at 21, on the same y of 36.4.
  p.fillRect(QRectF(21, 36.4, 3, 3), QColor(0xee, 0xff, 0xee));
  QPainterPath stand;
  stand.moveTo(23, 45);
  stand.lineTo(31, 45);
  stand.lineTo(34, 52);
  stand.lineTo(20, 52);
  stand.closeSubpath();
  Shine(p, stand, QColor(0x60, 0x7d, 0x8b));
  QPainterPath keys;
  keys.addRoundedRect(QRectF(7, 55, 40, 8), 2, 2);
  Shine(p, keys, QColor(0xcf, 0xd8, 0xdc));
  p.setBrush(QColor(0x78, 0x90, 0x9c));
  // Nine keys 4 apart, then a wide bar below for the space key.
  for (int k = 0; k < 9; ++k) p.drawRect(QRectF(9.5 + k * 4, 57, 2.6, 1.6));
  p.drawRect(QRectF(17, 60, 20, 1.6));
}

void Elders(QPainter& p) {
  Tile(p, QColor(0xff, 0xf3, 0xe0), QColor(0xff, 0xb7, 0x4d));
  // Autumn leaves, a warm heart and a pair of spectacles.
  const QColor leaves[] = {QColor(0xe6, 0x51, 0x00), QColor(0xf9, 0xa8, 0x25),
                           QColor(0xbf, 0x36, 0x0c)};
  const QPointF at[] = {{10, 12}, {44, 14}, {42, 60}};
  for (int i = 0; i < 3; ++i) {
    p.save();
    p.translate(at[i]);
    // Leaves are turned -30, 40 and 110 degrees so no two lie alike.
    p.rotate(i * 70 - 30);
    QPainterPath leaf;
    leaf.moveTo(0, -6);
    leaf.quadTo(6, 0, 0, 6);
    leaf.quadTo(-6, 0, 0, -6);
    Shine(p, leaf, leaves[i]);
    p.restore();
  }
  Shine(p, HeartPath({27, 28}, 28), QColor(0xe5, 0x39, 0x35));
  p.setPen(QPen(QColor(0x4e, 0x34, 0x2e), 1.8));
  p.setBrush(QColor(255, 255, 255, 90));
  p.drawEllipse(QPointF(18, 51), 6.5, 5.5);
  p.drawEllipse(QPointF(36, 51), 6.5, 5.5);
  p.setBrush(Qt::NoBrush);
  // The bridge arc runs from 20 to 160 degrees between the two lenses, and the two lines are the
  // temples.
  p.drawArc(QRectF(24, 48, 6, 4), 20 * 16, 140 * 16);
  p.drawLine(QPointF(11.5, 50), QPointF(6, 46));
  p.drawLine(QPointF(42.5, 50), QPointF(48, 46));
}

void Teacher(QPainter& p) {
  Tile(p, QColor(0xe8, 0xf5, 0xe9), QColor(0xa5, 0xd6, 0xa7));
  const QColor covers[] = {QColor(0x15, 0x65, 0xc0), QColor(0xc6, 0x28, 0x28),
                           QColor(0x2e, 0x7d, 0x32)};
  for (int b = 0; b < 3; ++b) {
    // Books stack upward at y 53, 45 and 37. The middle one is inset 3 and is 4 narrower, so the
    // stack looks uneven.
    const QRectF r(7 + (b == 1 ? 3 : 0), 53 - b * 8, 38 - (b == 1 ? 4 : 0), 8);
    QPainterPath book;
    book.addRoundedRect(r, 1.5, 1.5);
    Shine(p, book, covers[b]);
    // A pale strip near each book's right end shows its page edges.
    p.fillRect(QRectF(r.right() - 4, r.top() + 1.5, 3, r.height() - 3), QColor(0xfa, 0xfa, 0xf0));
  }
  QPainterPath apple;
  // The apple is two lobes that meet at a dip at the top (27, 22) and another at the bottom (27,
  // 36).
  apple.moveTo(27, 22);
  apple.cubicTo(20, 15, 11, 22, 15, 31);
  apple.cubicTo(18, 38, 24, 38, 27, 36);
  apple.cubicTo(30, 38, 36, 38, 39, 31);
  apple.cubicTo(43, 22, 34, 15, 27, 22);
  Shine(p, apple, QColor(0xe5, 0x39, 0x35));
  p.setPen(QPen(QColor(0x5d, 0x40, 0x37), 1.6, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(27, 22), QPointF(28, 15));
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0x43, 0xa0, 0x47));
  p.save();
  p.translate(31, 16);
  p.rotate(-25);
  p.drawEllipse(QPointF(0, 0), 4, 1.8);
  p.restore();
}

void Halloween(QPainter& p) {
  Tile(p, QColor(0x1a, 0x0b, 0x2e), QColor(0x4a, 0x14, 0x8c));
  // The gradient's radius of 8 is larger than the disc's radius of 7, so the rim never reaches the
  // outer stop colour.
  QRadialGradient moon(40, 14, 8);
  moon.setColorAt(0, QColor(0xff, 0xf9, 0xc4));
  moon.setColorAt(1, QColor(0xff, 0xec, 0x80));
  p.setPen(Qt::NoPen);
  p.setBrush(moon);
  p.drawEllipse(QPointF(40, 14), 7, 7);
  // A bat across the moon.
  QPainterPath bat;
  // Six quadratic segments outline the wings, with the middle pair forming the head.
  bat.moveTo(14, 14);
  bat.quadTo(18, 9, 22, 12);
  bat.quadTo(24, 10, 26, 12);
  bat.quadTo(30, 9, 34, 14);
  bat.quadTo(30, 13, 28, 16);
  bat.quadTo(24, 14, 20, 16);
  bat.quadTo(18, 13, 14, 14);
  p.setBrush(QColor(0x10, 0x08, 0x18));
  p.drawPath(bat);
  // The pumpkin with a face fills the lower half of the tile.
  Pumpkin(p, {27, 46}, 16, true);
}

void Turkey(QPainter& p) {
  Tile(p, QColor(0xff, 0xf8, 0xe1), QColor(0xff, 0xb7, 0x4d));
  const QColor feathers[] = {QColor(0xbf, 0x36, 0x0c), QColor(0xff, 0x8f, 0x00),
                             QColor(0xfb, 0xc0, 0x2d), QColor(0x6d, 0x4c, 0x41)};
  // Nine feathers fan from -80 to 80 degrees in 20-degree steps about (27, 38), cycling the four
  // colours. They are drawn before the body so it covers their bases.
  for (int k = 0; k < 9; ++k) {
    p.save();
    p.translate(27, 38);
    p.rotate(-80 + k * 20);
    QPainterPath f;
    // Each feather is centred 15 above the pivot, so the rotation swings it out along a radius.
    f.addEllipse(QPointF(0, -15), 4.5, 12);
    Shine(p, f, feathers[k % 4]);
    p.restore();
  }
  QPainterPath body;
  body.addEllipse(QPointF(27, 44), 10, 11);
  Shine(p, body, QColor(0x79, 0x55, 0x48));
  QPainterPath head;
  head.addEllipse(QPointF(27, 31), 5.5, 6);
  Shine(p, head, QColor(0x8d, 0x6e, 0x63));
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(25, 30), 1.6, 1.6);
  p.drawEllipse(QPointF(29, 30), 1.6, 1.6);
  p.setBrush(Qt::black);
  p.drawEllipse(QPointF(25.3, 30.3), 0.8, 0.8);
  p.drawEllipse(QPointF(29.3, 30.3), 0.8, 0.8);
  p.setBrush(QColor(0xff, 0xb3, 0x00));
  p.drawPolygon(QPolygonF({QPointF(25.5, 33), QPointF(28.5, 33), QPointF(27, 35.5)}));
  p.setBrush(QColor(0xe5, 0x39, 0x35));
  // A red wattle hangs beside the beak.
  p.drawEllipse(QPointF(28.3, 37), 1.2, 2.2);
  p.setPen(QPen(QColor(0xef, 0x6c, 0x00), 1.4, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(23, 54), QPointF(22, 60));
  p.drawLine(QPointF(31, 54), QPointF(32, 60));
  // Corn and a pumpkin at its feet.
  Pumpkin(p, {44, 60}, 6, false);
}

void EasterEggs(QPainter& p) {
  Tile(p, QColor(0xff, 0xfd, 0xe7), QColor(0xdc, 0xed, 0xc8));
  // A nest of grass.
  p.setPen(QPen(QColor(0x55, 0x8b, 0x2f), 1.2, Qt::SolidLine, Qt::RoundCap));
  // A back row of 22 blades, 2.2 apart. Tips lean by (k % 3 - 1) * 2.5 and heights step by k % 4.
  for (int k = 0; k < 22; ++k) {
    const double x = 4 + k * 2.2;
    p.drawLine(QPointF(x, 64), QPointF(x + ((k % 3) - 1) * 2.5, 52 - (k % 4) * 2));
  }
  // The eggs go between the two rows of grass, so the front row overlaps their bottoms.
  Egg(p, {19, 38}, 10, 14, -12, QColor(0xd3, 0x2f, 0x2f), kGold);
  Egg(p, {36, 44}, 9, 12.5, 14, QColor(0x1e, 0x88, 0xe5), QColor(0xff, 0xff, 0xff));
  p.setPen(QPen(QColor(0x7c, 0xb3, 0x42), 1.2, Qt::SolidLine, Qt::RoundCap));
  for (int k = 0; k < 14; ++k) {
    const double x = 6 + k * 3.2;
    p.drawLine(QPointF(x, 66), QPointF(x + ((k % 3) - 1) * 2, 56 - (k % 2) * 3));
  }
  // Two four-point sparkles in the sky.
  Shine(p, StarPath({45, 14}, 5, 1.6, 4), kGold);
  Shine(p, StarPath({10, 16}, 3.5, 1.2, 4), kGold);
}

void Nativity(QPainter& p) {
  Tile(p, QColor(0x0b, 0x14, 0x3c), QColor(0x28, 0x35, 0x93));
  Snow(p, 19, 16, QColor(255, 255, 255, 150));
  // The star with its long ray, over a small town on the hill.
  QRadialGradient glow(27, 22, 22);
  glow.setColorAt(0, QColor(255, 246, 200, 180));
  glow.setColorAt(1, QColor(255, 246, 200, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(QPointF(27, 22), 22, 22);
  QLinearGradient ray(27, 22, 27, 56);
  ray.setColorAt(0, QColor(255, 240, 180, 200));
  ray.setColorAt(1, QColor(255, 240, 180, 0));
  p.setBrush(ray);
  // The ray widens from 3 at the star to 8 at y 58 as its gradient fades to clear.
  p.drawPolygon(
      QPolygonF({QPointF(25.5, 24), QPointF(28.5, 24), QPointF(31, 58), QPointF(23, 58)}));
  Shine(p, StarPath({27, 22}, 13, 2.6, 4), QColor(0xff, 0xf1, 0x76));
  // The second star is turned pi / 4, one vertex step for four points, so its tips point
  // diagonally between the first star's.
  Shine(p, StarPath({27, 22}, 7, 2, 4, M_PI / 4), QColor(0xff, 0xff, 0xff));
  QPainterPath hill;
  // The hill is drawn after the ray, so it covers the ray's lower end.
  hill.moveTo(1, 60);
  hill.quadTo(27, 50, 53, 60);
  hill.lineTo(53, 69);
  hill.lineTo(1, 69);
  hill.closeSubpath();
  p.setBrush(QColor(0xe8, 0xea, 0xf6));
  p.drawPath(hill);
  p.setBrush(QColor(0x1a, 0x1a, 0x40));
  p.drawRect(QRectF(12, 53, 7, 6));
  p.drawPolygon(QPolygonF({QPointF(11, 53.5), QPointF(15.5, 49), QPointF(20, 53.5)}));
  p.drawRect(QRectF(36, 54, 6, 5));
  p.drawPolygon(QPolygonF({QPointF(35, 54.5), QPointF(39, 50.5), QPointF(43, 54.5)}));
  p.setBrush(QColor(0xff, 0xd5, 0x4f));
  p.drawRect(QRectF(14.5, 55, 2, 2));
  p.drawRect(QRectF(38, 55.5, 2, 2));
}

void OrthodoxCross(QPainter& p) {
  Tile(p, QColor(0x1a, 0x23, 0x7e), QColor(0x0d, 0x12, 0x40));
  Cross(p, true);
}

void LatinCross(QPainter& p) {
  Tile(p, QColor(0x6a, 0x1b, 0x9a), QColor(0x31, 0x0b, 0x4a));
  Cross(p, false);
}

// The table is a function-local static, built on the first call and shared afterwards.
// PaintHoliday looks names up with exact, case-sensitive matches against these keys.
const std::map<QString, std::function<void(QPainter&)>>& Holidays() {
  static const std::map<QString, std::function<void(QPainter&)>> table = {
      {"R_NEWYEAR", NewYear},
      {"R_USAFLAG", [](QPainter& p) { Flag(p, "USA"); }},
      {"R_RUSFLAG", [](QPainter& p) { Flag(p, "RUS"); }},
      {"R_ISPFLAG", [](QPainter& p) { Flag(p, "ISP"); }},
      {"R_FRAFLAG", [](QPainter& p) { Flag(p, "FRA"); }},
      {"R_DEUFLAG", [](QPainter& p) { Flag(p, "DEU"); }},
      {"R_ENGFLAG", [](QPainter& p) { Flag(p, "ENG"); }},
      {"R_RUSZNAN", Knowledge},
      {"R_RUSORDN", Order},
      {"R_RUSGEOR", Georgian},
      {"R_LOVE000", Love},
      {"R_8MARCH0", EighthMarch},
      {"R_USAPATR", Shamrock},
      {"R_1April0", FoolsDay},
      {"R_1May000", MayDay},
      {"R_BABY000", Children},
      {"R_FRAMUS0", Music},
      {"R_USA4JUL", Fireworks},
      {"R_USAELVI", Guitar},
      {"R_WAR0000", Dove},
      {"R_ALLPROG", Programmer},
      {"R_OLD0000", Elders},
      {"R_TEACHER", Teacher},
      {"R_HALLO00", Halloween},
      {"R_USABLAG", Turkey},
      {"R_PASHA00", EasterEggs},
      {"R_PRAKRES", OrthodoxCross},
      {"R_KATKRES", LatinCross},
      {"R_ROGDEST", Nativity},
  };
  return table;
}

}  // namespace

// Paints the 60 x 100 calendar sheet: a shadow, the sheet, a red header with binding rings, and a
// rule across the middle.
QImage PaintBase() {
  QImage img = Blank(60, 100);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // A drop shadow, the sheet, its red head and two rings binding it.
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(0, 0, 0, 55));
  // The shadow is the sheet's shape shifted 1 pixel right and 1 down.
  p.drawRoundedRect(QRectF(1.5, 5.5, 58, 94), 5, 5);
  const QRectF sheet(0.5, 4.5, 58, 94);
  p.setBrush(Vertical(4, 99, QColor(0xff, 0xfe, 0xf8), QColor(0xee, 0xea, 0xdc)));
  p.setPen(QPen(QColor(0x9e, 0x96, 0x80), 1));
  p.drawRoundedRect(sheet, 5, 5);
  QPainterPath head;
  head.addRoundedRect(QRectF(0.5, 4.5, 58, 17), 5, 5);
  // Adding a plain rectangle over the lower part of the rounded header squares off its bottom
  // corners, so only the top corners stay round. simplified() merges them into one shape.
  head.addRect(QRectF(0.5, 14, 58, 7.5));
  head = head.simplified();
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(4, 21, QColor(0xe8, 0x3a, 0x3a), QColor(0xa8, 0x10, 0x18)));
  p.drawPath(head);
  p.setBrush(QColor(255, 255, 255, 70));
  p.drawRect(QRectF(2, 6, 55, 2));
  // A dark line marks the bottom edge of the header.
  p.fillRect(QRectF(0.5, 21.5, 58, 1), QColor(0x70, 0x08, 0x0c));
  // Two binding points. Each has a dark hole with a grey ring arching over its upper half, plus a
  // thinner light arc from 30 to 150 degrees as a highlight.
  for (double x : {16.0, 43.0}) {
    p.setBrush(QColor(0x50, 0x08, 0x0c));
    p.drawEllipse(QPointF(x, 12), 2.4, 2.4);
    QPen ring(QColor(0x9a, 0x9a, 0xa4), 1.8, Qt::SolidLine, Qt::RoundCap);
    p.setPen(ring);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(x - 2.5, 0.5, 5, 12), 0, 180 * 16);
    p.setPen(QPen(QColor(0xe0, 0xe0, 0xe8), 0.7));
    p.drawArc(QRectF(x - 2.1, 0.9, 4.2, 11), 30 * 16, 120 * 16);
    p.setPen(Qt::NoPen);
  }
  // A faint rule between the month and the sign.
  p.fillRect(QRectF(12, 60, 35, 0.8), QColor(0xc8, 0xbc, 0x9c));
  return img;
}

// Paints a 26 x 26 gold-rimmed blue disc with a single sign glyph centred on it.
QImage PaintSign(int sign) {
  QImage img = Blank(26, 26);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QRadialGradient g(10, 9, 16);
  g.setColorAt(0, QColor(0x5c, 0x6b, 0xc0));
  g.setColorAt(1, QColor(0x1a, 0x23, 0x7e));
  p.setBrush(g);
  p.setPen(QPen(kDeepGold, 1.4));
  p.drawEllipse(QRectF(1, 1, 24, 24));
  p.setPen(QPen(QColor(0xff, 0xe0, 0x82, 140), 0.6));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(2.6, 2.6, 20.8, 20.8));
  QPainterPath glyph;
  // The glyph is a code point offset from a fixed base: sign 1 gives the base, 12 gives base + 11,
  // and 13 wraps back to the base.
  glyph.addText(0, 0, Font("DejaVu Sans", 16), QString(QChar(0x2648 + (sign - 1) % 12)));
  const QRectF b = glyph.boundingRect();
  // Centres the glyph's bounds on the disc centre (13, 13).
  glyph.translate(13 - b.center().x(), 13 - b.center().y());
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(5, 21, QColor(0xff, 0xf3, 0xc0), kGold));
  p.drawPath(glyph);
  return img;
}

// Paints a red animal tile with the glyph picked by animal % 12, so 0 to 11 index directly and 12
// wraps back to 0.
QImage PaintAnimal(int animal) {
  // The animal's character in a gold ring on red lacquer.
  static const char16_t kGlyphs[12] = {u'鼠', u'牛', u'虎', u'兔', u'龍', u'蛇',
                                       u'馬', u'羊', u'猴', u'雞', u'狗', u'豬'};
  QImage img = Blank(kW, kH);
  QPainter p(&img);
  Tile(p, QColor(0xd3, 0x2f, 0x2f), QColor(0x7f, 0x00, 0x00));
  p.setPen(QPen(kGold, 1));
  p.setBrush(Qt::NoBrush);
  p.drawRoundedRect(QRectF(3.5, 3.5, kW - 7, kH - 7), 4, 4);
  QRadialGradient disc(24, 26, 22);
  disc.setColorAt(0, QColor(0xb7, 0x1c, 0x1c));
  disc.setColorAt(1, QColor(0x6d, 0x00, 0x00));
  p.setBrush(disc);
  p.setPen(QPen(kGold, 1.6));
  p.drawEllipse(QPointF(27, 30), 19, 19);
  QPainterPath glyph;
  // The character is drawn as a path so it can take a gradient fill, then centred on the ring at
  // (27, 30) by its bounding box.
  glyph.addText(0, 0, Font("WenQuanYi Zen Hei", 26), QString(QChar(kGlyphs[animal % 12])));
  const QRectF b = glyph.boundingRect();
  glyph.translate(27 - b.center().x(), 30 - b.center().y());
  p.setPen(Qt::NoPen);
  p.setBrush(Vertical(16, 44, QColor(0xff, 0xf3, 0xc0), kGold));
  p.drawPath(glyph);
  // A cloud scroll under the ring.
  p.setPen(QPen(kGold, 1.2, Qt::SolidLine, Qt::RoundCap));
  QPainterPath scroll;
  scroll.moveTo(11, 59);
  scroll.cubicTo(11, 54, 18, 54, 18, 58);
  scroll.cubicTo(18, 61, 14, 61, 14.5, 58.5);
  // Each moveTo starts a new subpath, so the two curls and the line between them are stroked
  // without joining segments.
  scroll.moveTo(18, 58);
  scroll.lineTo(36, 58);
  scroll.moveTo(43, 59);
  scroll.cubicTo(43, 54, 36, 54, 36, 58);
  scroll.cubicTo(36, 61, 40, 61, 39.5, 58.5);
  p.drawPath(scroll);
  p.setPen(Qt::NoPen);
  p.setBrush(kGold);
  p.drawEllipse(QPointF(27, 62), 1.6, 1.6);
  return img;
}

// Looks up the named picture and paints it onto a fresh kW x kH tile.
QImage PaintHoliday(const QString& name) {
  const auto& table = Holidays();
  const auto it = table.find(name);
  // An unknown name returns a null QImage before any image is allocated.
  if (it == table.end()) return {};
  QImage img = Blank(kW, kH);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // The picture function draws with tile coordinates into this image.
  it->second(p);
  return img;
}

}  // namespace calendargen
