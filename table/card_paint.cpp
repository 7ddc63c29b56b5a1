// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/card_paint.h"

#include <QFont>
#include <QFontMetricsF>
#include <cmath>

namespace zarnet {

namespace {

// Fills with transparent premultiplied ARGB, so whatever the painters leave untouched, such as the
// corners outside a large card's rounded edge, stays see-through when the picture is drawn onto
// the table.
QImage Blank(QSize size) {
  QImage img(size, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  return img;
}

// A painter on a picture of `pixels` that draws in units of the design size.
void ScaleToPixels(QPainter& p, QSize design, QSize pixels) {
  // The scale is applied only when the sizes differ. A 71x96 design painted into 142x192 pixels
  // gets a factor of 2 on both axes, so every painter below can work in design units at any pixel
  // density.
  if (design != pixels)
    p.scale(double(pixels.width()) / design.width(), double(pixels.height()) / design.height());
}

}  // namespace

// Builds one suit outline centred on 0,0 and spanning about -0.5..0.5 on both axes, so callers
// scale it by the symbol's full size. Suit 0 is hearts, 1 diamonds, 2 clubs, and any other value
// gives spades.
QPainterPath SuitPath(int suit) {
  QPainterPath p;
  switch (suit) {
    case 0:  // hearts
      p.moveTo(0, 0.46);
      p.cubicTo(-0.08, 0.32, -0.5, 0.1, -0.5, -0.17);
      p.cubicTo(-0.5, -0.38, -0.36, -0.47, -0.24, -0.47);
      p.cubicTo(-0.11, -0.47, -0.03, -0.39, 0, -0.28);
      p.cubicTo(0.03, -0.39, 0.11, -0.47, 0.24, -0.47);
      p.cubicTo(0.36, -0.47, 0.5, -0.38, 0.5, -0.17);
      p.cubicTo(0.5, 0.1, 0.08, 0.32, 0, 0.46);
      break;
    case 1:  // diamonds
      p.moveTo(0, -0.5);
      p.quadTo(0.14, -0.22, 0.4, 0);
      p.quadTo(0.14, 0.22, 0, 0.5);
      p.quadTo(-0.14, 0.22, -0.4, 0);
      p.quadTo(-0.14, -0.22, 0, -0.5);
      break;
    // Clubs are three lobes, a centre disc and a stem. Winding fill makes the overlaps solid, and
    // united().simplified() merges them into a single outline with no inner edges.
    case 2: {  // clubs
      QPainterPath c;
      c.addEllipse(QPointF(0, -0.25), 0.21, 0.21);
      c.addEllipse(QPointF(-0.25, 0.07), 0.21, 0.21);
      c.addEllipse(QPointF(0.25, 0.07), 0.21, 0.21);
      c.addEllipse(QPointF(0, 0.0), 0.12, 0.12);
      QPainterPath stem;
      stem.moveTo(0.035, 0.0);
      stem.quadTo(0.05, 0.36, 0.19, 0.49);
      stem.lineTo(-0.19, 0.49);
      stem.quadTo(-0.05, 0.36, -0.035, 0.0);
      stem.closeSubpath();
      c.setFillRule(Qt::WindingFill);
      p = c.united(stem).simplified();
      break;
    }
    default: {  // spades
      p.moveTo(0, -0.49);
      p.cubicTo(0.08, -0.33, 0.48, -0.12, 0.48, 0.1);
      p.cubicTo(0.48, 0.28, 0.35, 0.35, 0.23, 0.35);
      p.cubicTo(0.13, 0.35, 0.06, 0.3, 0.035, 0.23);
      p.quadTo(0.06, 0.41, 0.19, 0.49);
      p.lineTo(-0.19, 0.49);
      p.quadTo(-0.06, 0.41, -0.035, 0.23);
      p.cubicTo(-0.06, 0.3, -0.13, 0.35, -0.23, 0.35);
      p.cubicTo(-0.35, 0.35, -0.48, 0.28, -0.48, 0.1);
      p.cubicTo(-0.48, -0.12, -0.08, -0.33, 0, -0.49);
      break;
    }
  }
  // Closes the last open subpath of the hearts, diamonds and spades outlines. The clubs outline is
  // already closed by united().
  p.closeSubpath();
  return p;
}

// Suits 0 and 1 are red and 2 and 3 are near-black. The four-colour palette changes only diamonds
// (1) and clubs (2), so hearts and spades look the same in both palettes.
QColor SuitColor(int suit, bool fourColour) {
  if (fourColour && suit == 1) return QColor(0x1d, 0x47, 0xb8);
  if (fourColour && suit == 2) return QColor(0x0b, 0x6e, 0x2a);
  return suit < 2 ? QColor(0xd0, 0x14, 0x1e) : QColor(0x14, 0x14, 0x18);
}

namespace {
// The palette of the picture being painted; the painters below all take it from here.
thread_local bool tFourColour = false;
// Every suit colour used by the painters in this file goes through here, so they all follow the
// palette of the picture currently being painted.
QColor Ink(int suit) {
  return SuitColor(suit, tFourColour);
}
// Sets the thread's palette for one paint and puts the previous value back on destruction, so
// nested paints and early exits leave the flag as they found it. Being thread_local, a paint on
// another thread never sees it.
struct InkScope {
  explicit InkScope(bool fourColour) : was(tFourColour) { tFourColour = fourColour; }
  ~InkScope() { tFourColour = was; }
  bool was;
};
}  // namespace

// Save and restore keep the translate and scale from leaking into later drawing. A negative y
// scale mirrors the symbol vertically for pips on the lower half. Because the path spans about one
// unit, size is the symbol's height in the current units.
void DrawSuit(QPainter& p, int suit, QPointF centre, double size, bool flipped) {
  p.save();
  p.translate(centre);
  p.scale(size, flipped ? -size : size);
  p.setPen(Qt::NoPen);
  p.setBrush(Ink(suit));
  p.drawPath(SuitPath(suit));
  p.restore();
}

namespace {

const QColor kRed(0xc4, 0x1e, 0x26), kBlue(0x1d, 0x47, 0x9c), kYellow(0xf2, 0xc2, 0x22),
    kBlack(0x18, 0x18, 0x1c), kFlesh(0xf8, 0xdc, 0xba), kLine(0x22, 0x1a, 0x18),
    kWhite(0xff, 0xff, 0xfa), kGold(0xe0, 0xa8, 0x10);

// Indexed directly by rank 2..14, where 11..14 give J, Q, K and A. Entries 0 and 1 are empty
// because those ranks are not used.
QString RankText(int rank) {
  static const char* t[] = {"",  "",  "2",  "3", "4", "5", "6", "7",
                            "8", "9", "10", "J", "Q", "K", "A"};
  return t[rank];
}

// The corner index: rank above a small suit; painted again upside down.
void DrawIndex(QPainter& p, int suit, int rank, int w, int h, bool small) {
  // Small cards use a 13-pixel sans index and large cards a 24-pixel serif one. The column centre,
  // top margin and suit size below switch between the two sizes in the same way.
  QFont f(small ? "DejaVu Sans" : "DejaVu Serif");
  f.setBold(true);
  f.setPixelSize(small ? 13 : 24);
  // "10" is the only two-character rank, so it is narrowed to fit the 28-unit-wide index box.
  if (rank == 10) f.setStretch(small ? 62 : 70);
  const double col = small ? 8.0 : 15.0;  // centre x of the index column
  const double top = small ? 1.0 : 4.0;
  const double suitSize = small ? 9.0 : 15.0;
  // The second turn translates to (w,h) and rotates 180 degrees, which maps (x,y) to (w-x,h-y).
  // The same index then appears upside down in the opposite corner.
  for (int turn = 0; turn < 2; ++turn) {
    p.save();
    if (turn == 1) {
      p.translate(w, h);
      p.rotate(180);
    }
    p.setFont(f);
    p.setPen(Ink(suit));
    const QFontMetricsF fm(f);
    // The box is 28 units wide and centred on the column; its height is the cap height plus two.
    const QRectF box(col - 14, top, 28, fm.capHeight() + 2);
    // Shifts the text rect up by ascent minus cap height. With top alignment the capital letters
    // then start at top+1: for an ascent of 12 and a cap height of 9, the rect starts at top-2 and
    // the cap tops land at top+1.
    p.drawText(
        QRectF(box.x(), box.y() - fm.ascent() + fm.capHeight() + 1, box.width(), fm.height()),
        Qt::AlignHCenter | Qt::AlignTop, RankText(rank));
    // The suit sits below the rank. Its centre is 3 units under the cap line plus half the suit
    // size, so the symbol's top begins just under the text.
    DrawSuit(p, suit, QPointF(col, top + fm.capHeight() + 3 + suitSize / 2), suitSize);
    p.restore();
  }
}

// Pip positions are fractions of the card, and yy maps 0..1 onto y0..y1. On a 71x96 small card
// x0≈22.0, x1≈49.0, y0≈16.3, y1≈79.7, and each pip is about 15.6 wide. Ranks outside 2..10 add no
// pips.
void DrawPips(QPainter& p, int suit, int rank, int w, int h, bool small) {
  const double x0 = w * (small ? 0.31 : 0.30), x1 = w * (small ? 0.69 : 0.70), xm = w / 2.0;
  const double y0 = h * (small ? 0.17 : 0.16), y1 = h * (small ? 0.83 : 0.84);
  const double size = w * (small ? 0.22 : 0.2);
  auto yy = [&](double f) { return y0 + (y1 - y0) * f; };
  std::vector<QPointF> pts;
  auto sides = [&](std::initializer_list<double> rows) {
    for (double r : rows) pts.push_back({x0, yy(r)}), pts.push_back({x1, yy(r)});
  };
  switch (rank) {
    case 2:
      pts = {{xm, yy(0)}, {xm, yy(1)}};
      break;
    case 3:
      pts = {{xm, yy(0)}, {xm, yy(0.5)}, {xm, yy(1)}};
      break;
    case 4:
      sides({0, 1});
      break;
    case 5:
      sides({0, 1});
      pts.push_back({xm, yy(0.5)});
      break;
    case 6:
      sides({0, 0.5, 1});
      break;
    case 7:
      sides({0, 0.5, 1});
      pts.push_back({xm, yy(0.25)});
      break;
    case 8:
      sides({0, 0.5, 1});
      pts.push_back({xm, yy(0.25)});
      pts.push_back({xm, yy(0.75)});
      break;
    case 9:
      sides({0, 1.0 / 3, 2.0 / 3, 1});
      pts.push_back({xm, yy(0.5)});
      break;
    case 10:
      sides({0, 1.0 / 3, 2.0 / 3, 1});
      pts.push_back({xm, yy(1.0 / 6)});
      pts.push_back({xm, yy(5.0 / 6)});
      break;
  }
  // Because y0+y1 equals h for both sizes, yy(0.5) is exactly the card middle. The +0.5 keeps
  // those centre pips upright and flips only the pips below the middle.
  for (const QPointF& c : pts) DrawSuit(p, suit, c, size, c.y() > h / 2.0 + 0.5);
}

void DrawAce(QPainter& p, int suit, int w, int h, bool small) {
  const QPointF c(w / 2.0, h / 2.0);
  if (suit == 3) {
    // The ace of spades carries the ornament.
    const double s = w * 0.56;
    p.save();
    p.setPen(QPen(kBlack, small ? 1.0 : 1.6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, s * 0.62, s * 0.62);
    p.setPen(QPen(kGold, small ? 1.0 : 2.0));
    p.drawEllipse(c, s * 0.56, s * 0.56);
    p.restore();
    DrawSuit(p, suit, c, s * 0.82);
    p.save();
    p.translate(c);
    p.scale(s * 0.82, s * 0.82);
    p.setPen(QPen(kWhite, 0.03));
    p.setBrush(Qt::NoBrush);
    // The outline is moved down 0.04 and then scaled by 0.7 about the origin, so it sits 0.028
    // units below the centre, inside the solid spade.
    p.drawPath(SuitPath(3).translated(0, 0.04) * QTransform::fromScale(0.7, 0.7));
    p.restore();
  } else {
    DrawSuit(p, suit, c, w * (small ? 0.5 : 0.44));
  }
}

// One half of a court figure in a 100-wide box, y from 0 (frame top) to 82 (card centre).
void DrawCourtHalf(QPainter& p, int suit, int rank) {
  // Draws the upper half of a court card in a 100-wide box running from y 0 to y 82. DrawCourt
  // scales this box into the frame, clips it, and draws it a second time rotated. Later shapes
  // cover earlier ones, so the order of the blocks below sets the layering.
  const bool king = rank == 13, queen = rank == 12;
  // The classic palette, varied by suit so the twelve figures differ.
  const QColor robeA = (suit % 2 == 0) == (rank != 12) ? kRed : kBlue;
  const QColor robeB = robeA == kRed ? kBlue : kRed;
  const QPen line(kLine, 1.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
  // This outline pen is the default for the figure. Blocks that change the pen set it back to this
  // one afterwards.
  p.setPen(line);

  // What the figure holds, behind the body.
  if (king) {
    // The king of diamonds holds an axe on the right; the other kings hold a sword on the left.
    if (suit == 1) {  // axe
      p.setBrush(QColor(0x8a, 0x5a, 0x2a));
      p.drawRect(QRectF(81, 8, 3, 74));
      p.setBrush(QColor(0xc8, 0xcc, 0xd4));
      QPainterPath ax;
      ax.moveTo(84, 12);
      ax.quadTo(98, 16, 96, 30);
      ax.quadTo(90, 24, 84, 26);
      ax.closeSubpath();
      p.drawPath(ax);
    } else {  // sword
      p.setBrush(QColor(0xd8, 0xdc, 0xe4));
      QPainterPath blade;
      blade.moveTo(18, 4);
      blade.lineTo(21, 8);
      blade.lineTo(21, 60);
      blade.lineTo(15, 60);
      blade.lineTo(15, 8);
      blade.closeSubpath();
      p.drawPath(blade);
      p.setBrush(kGold);
      p.drawRect(QRectF(10, 60, 16, 3));
      p.drawRect(QRectF(16.5, 63, 3, 10));
    }
  } else if (queen) {  // a flower on a long stem
    // The stem is drawn with its own green pen, and the outline pen is restored before the leaf
    // and the bloom are drawn.
    p.setPen(QPen(QColor(0x2a, 0x7a, 0x2a), 1.6));
    p.drawLine(QPointF(24, 66), QPointF(20, 30));
    p.setPen(line);
    p.setBrush(QColor(0x3a, 0x9a, 0x3a));
    p.drawEllipse(QRectF(21, 44, 8, 4));
    p.setBrush(kRed);
    p.drawEllipse(QPointF(20, 27), 6, 6);
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(20, 27), 2.4, 2.4);
  } else {  // a halberd
    // Jacks hold a halberd: a shaft at x 80..83 with a blade, a back spike and a tip on top.
    p.setBrush(QColor(0x8a, 0x5a, 0x2a));
    p.drawRect(QRectF(80, 2, 3, 80));
    p.setBrush(QColor(0xc8, 0xcc, 0xd4));
    QPainterPath h;
    h.moveTo(83, 6);
    h.quadTo(95, 8, 94, 20);
    h.lineTo(83, 16);
    h.closeSubpath();
    h.moveTo(80, 8);
    h.lineTo(74, 12);
    h.lineTo(80, 14);
    h.closeSubpath();
    p.drawPath(h);
    p.setBrush(QColor(0xc8, 0xcc, 0xd4));
    QPainterPath tip;
    tip.moveTo(81.5, -4);
    tip.lineTo(84, 3);
    tip.lineTo(79, 3);
    tip.closeSubpath();
    p.drawPath(tip);
  }

  // Robe: shoulders widening to the card centre.
  QPainterPath robe;
  // The robe is drawn after the held item, so the body covers the lower part of the shaft or
  // blade.
  robe.moveTo(30, 46);
  robe.cubicTo(20, 48, 12, 56, 10, 82);
  robe.lineTo(90, 82);
  robe.cubicTo(88, 56, 80, 48, 70, 46);
  robe.closeSubpath();
  p.setBrush(robeA);
  p.drawPath(robe);
  // Front panel with a border of gold and the suit on it.
  QPainterPath panel;
  panel.moveTo(42, 46);
  panel.lineTo(58, 46);
  panel.lineTo(64, 82);
  panel.lineTo(36, 82);
  panel.closeSubpath();
  // The gold panel is drawn first, then the narrower inner panel in robeB over it, which leaves a
  // gold border on both sides.
  p.setBrush(kYellow);
  p.drawPath(panel);
  QPainterPath inner;
  inner.moveTo(45, 50);
  inner.lineTo(55, 50);
  inner.lineTo(60, 82);
  inner.lineTo(40, 82);
  inner.closeSubpath();
  p.setBrush(robeB);
  p.drawPath(inner);
  // Stripes on the sleeves.
  p.setPen(QPen(kYellow, 1.6));
  // Three sleeve stripes per side, each 8 units higher than the one before, mirrored about x 50.
  for (int i = 0; i < 3; ++i) {
    p.drawLine(QPointF(16 + i * 3, 80 - i * 8), QPointF(30 + i * 2, 74 - i * 8));
    p.drawLine(QPointF(84 - i * 3, 80 - i * 8), QPointF(70 - i * 2, 74 - i * 8));
  }
  p.setPen(line);
  // Puts the card's suit, 9 units tall, on the front panel.
  DrawSuit(p, suit, QPointF(50, 68), 9);

  // Collar: ermine for the king, lace for the queen, plain for the jack.
  QPainterPath collar;
  collar.moveTo(30, 46);
  collar.quadTo(50, 58, 70, 46);
  collar.quadTo(50, 50, 30, 46);
  collar.closeSubpath();
  // The colour chosen per rank here fills the band drawn just below.
  p.setBrush(king ? kWhite : queen ? QColor(0xff, 0xf4, 0xd8) : kYellow);
  QPainterPath band;
  band.moveTo(28, 44);
  band.quadTo(50, 62, 72, 44);
  band.lineTo(68, 42);
  band.quadTo(50, 54, 32, 42);
  band.closeSubpath();
  p.drawPath(band);
  // The ermine spots follow the band's curve, y = 44 + 6·sin((x-28)/44·π). At x 50 this gives 44+6
  // = 50, the band's lowest point.
  if (king) {
    p.setBrush(kBlack);
    p.setPen(Qt::NoPen);
    for (double x : {36.0, 44.0, 50.0, 56.0, 64.0})
      p.drawEllipse(QPointF(x, 44 + 6 * std::sin((x - 28) / 44 * M_PI)), 0.9, 1.4);
    p.setPen(line);
  }

  // Hand holding the item.
  p.setBrush(kFlesh);
  // The hand is placed where the item is held: at the sword grip (x 18) for kings other than
  // diamonds, at the stem's foot (24, 66) for queens, and otherwise on the shaft near x 81.5,
  // which serves both the axe and the halberd.
  if (king && suit != 1)
    p.drawEllipse(QPointF(18, 66), 4, 3.5);
  else if (queen)
    p.drawEllipse(QPointF(24, 66), 4, 3.5);
  else
    p.drawEllipse(QPointF(81.5, 64), 4, 3.5);

  // Hair behind the head.
  if (queen) {
    // The hair is painted before the face so the face covers it. Queens get long hair down to the
    // shoulders, jacks a brown cap of hair, and kings none, since the crown and beard frame the
    // face.
    p.setBrush(kYellow);
    QPainterPath hair;
    hair.moveTo(38, 18);
    hair.cubicTo(34, 30, 34, 40, 30, 46);
    hair.lineTo(70, 46);
    hair.cubicTo(66, 40, 66, 30, 62, 18);
    hair.closeSubpath();
    p.drawPath(hair);
  } else if (!king) {
    p.setBrush(QColor(0x8a, 0x4a, 0x1e));
    p.drawEllipse(QRectF(38, 18, 24, 22));
  }

  // Face.
  p.setBrush(kFlesh);
  // The face comes after the hair and before the beard and headgear, which overlap it.
  p.drawEllipse(QRectF(40, 17, 20, 25));
  p.setBrush(kLine);
  p.setPen(Qt::NoPen);
  p.drawEllipse(QPointF(45.5, 27), 1.1, 1.3);
  p.drawEllipse(QPointF(54.5, 27), 1.1, 1.3);
  p.setPen(QPen(kLine, 0.8));
  p.setBrush(Qt::NoBrush);
  p.drawLine(QPointF(43.5, 24.2), QPointF(47.5, 24.6));
  p.drawLine(QPointF(56.5, 24.2), QPointF(52.5, 24.6));
  QPainterPath nose;
  nose.moveTo(50, 27);
  nose.lineTo(48.6, 32.4);
  nose.lineTo(50.8, 32.6);
  p.drawPath(nose);
  p.setPen(QPen(QColor(0xb8, 0x30, 0x30), 1.1, Qt::SolidLine, Qt::RoundCap));
  p.drawLine(QPointF(47.5, 36), QPointF(52.5, 36));
  p.setPen(line);

  if (king) {  // beard and moustache
    // The beard hangs from the cheeks at y 31 down to a point at y 51, over the collar. The
    // moustache sits just under the nose.
    p.setBrush(QColor(0xe8, 0xe4, 0xdc));
    QPainterPath beard;
    beard.moveTo(40, 31);
    beard.cubicTo(40, 44, 46, 50, 50, 51);
    beard.cubicTo(54, 50, 60, 44, 60, 31);
    beard.cubicTo(57, 38, 54, 38, 50, 37.5);
    beard.cubicTo(46, 38, 43, 38, 40, 31);
    p.drawPath(beard);
    p.drawLine(QPointF(46, 42), QPointF(47.5, 47));
    p.drawLine(QPointF(54, 42), QPointF(52.5, 47));
    QPainterPath m;
    m.moveTo(50, 34);
    m.cubicTo(46, 33, 43, 35, 41, 37);
    m.cubicTo(45, 36, 48, 36, 50, 35.5);
    m.cubicTo(52, 36, 55, 36, 59, 37);
    m.cubicTo(57, 35, 54, 33, 50, 34);
    p.drawPath(m);
  }

  // Headgear.
  if (king) {
    // The headgear is drawn last in this function, so it overlaps the top of the face.
    QPainterPath crown;
    crown.moveTo(37, 20);
    crown.lineTo(35, 6);
    crown.lineTo(41.5, 12);
    crown.lineTo(45, 3);
    crown.lineTo(50, 11);
    crown.lineTo(55, 3);
    crown.lineTo(58.5, 12);
    crown.lineTo(65, 6);
    crown.lineTo(63, 20);
    crown.closeSubpath();
    p.setBrush(kGold);
    p.drawPath(crown);
    p.setBrush(robeB);
    p.drawRect(QRectF(37, 16, 26, 4));
    p.setBrush(kWhite);
    for (double x : {35.0, 45.0, 55.0, 65.0})
      p.drawEllipse(QPointF(x, x == 35 || x == 65 ? 6 : 3), 1.4, 1.4);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(50, 13.5), 1.6, 1.6);
  } else if (queen) {
    QPainterPath crown;
    crown.moveTo(39, 19);
    crown.quadTo(40, 9, 42, 8);
    crown.quadTo(45, 12, 46, 13);
    crown.quadTo(48, 5, 50, 4);
    crown.quadTo(52, 5, 54, 13);
    crown.quadTo(55, 12, 58, 8);
    crown.quadTo(60, 9, 61, 19);
    crown.closeSubpath();
    p.setBrush(kGold);
    p.drawPath(crown);
    p.setBrush(robeA);
    p.drawEllipse(QPointF(50, 14), 1.8, 1.8);
    p.setBrush(kWhite);
    p.drawEllipse(QPointF(50, 4), 1.3, 1.3);
  } else {
    // A beret with a feather in the suit colour.
    p.setBrush(robeB);
    QPainterPath cap;
    cap.moveTo(36, 21);
    cap.cubicTo(34, 8, 62, 4, 66, 17);
    cap.lineTo(64, 21);
    cap.closeSubpath();
    p.drawPath(cap);
    p.setBrush(kYellow);
    p.drawRect(QRectF(38, 18.5, 25, 3));
    p.setBrush(Ink(suit) == kBlack ? QColor(0x30, 0x30, 0x30) : kRed);
    QPainterPath feather;
    feather.moveTo(60, 12);
    feather.cubicTo(68, 2, 76, 2, 80, 6);
    feather.cubicTo(74, 6, 68, 10, 61, 15);
    feather.closeSubpath();
    p.drawPath(feather);
  }
}

void DrawCourt(QPainter& p, int suit, int rank, int w, int h, bool small) {
  // The frame is a fraction of the card. On a small 71x96 card it is about 13.5,12 with a size of
  // 44.0x72, which makes unit ≈0.44 and the y scale 36/82 ≈0.44.
  const QRectF frame(w * (small ? 0.19 : 0.175), h * (small ? 0.125 : 0.11),
                     w * (small ? 0.62 : 0.65), h * (small ? 0.75 : 0.78));
  p.save();
  p.setPen(QPen(Ink(suit), small ? 0.8 : 1.2));
  p.setBrush(QColor(0xff, 0xfb, 0xee));
  p.drawRect(frame);
  const double unit = frame.width() / 100.0;
  const double halfH = frame.height() / 2;
  // Both turns draw the same half. The second is rotated 180 degrees about the frame centre before
  // the clip is set, so the clip rect, read in rotated coordinates, covers the lower half of the
  // frame.
  for (int turn = 0; turn < 2; ++turn) {
    p.save();
    if (turn == 1) {
      p.translate(frame.center());
      p.rotate(180);
      p.translate(-frame.center());
    }
    p.setClipRect(QRectF(frame.left(), frame.top(), frame.width(), halfH));
    p.translate(frame.left(), frame.top());
    // Maps the 100-wide, 82-high figure box onto the frame width and half its height.
    p.scale(unit, halfH / 82.0);
    DrawCourtHalf(p, suit, rank);
    // The small suit in the figure's corner is drawn inside the same transform, so it is repeated
    // upside down in the opposite corner.
    DrawSuit(p, suit, QPointF(11, 11), 13);
    p.restore();
  }
  // The dividing line and the frame outline are drawn after both halves, so they sit over the
  // figure edges that the clip cut.
  p.setPen(QPen(Ink(suit), small ? 0.6 : 1.0));
  p.drawLine(QPointF(frame.left(), frame.center().y()), QPointF(frame.right(), frame.center().y()));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(Ink(suit), small ? 0.8 : 1.2));
  p.drawRect(frame);
  p.restore();
}

}  // namespace

// Small cards get a plain square white ground with no edge of their own. Large cards get a rounded
// border inset by half the 1.2 pen, so the stroke stays inside the picture.
void CardGround(QPainter& p, int w, int h, bool small) {
  if (small) {
    p.fillRect(QRect(0, 0, w, h), Qt::white);
  } else {
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.6, 0.6, w - 1.2, h - 1.2), 9, 9);
  }
}

// Design widths under 100 use the small layout. Ranks up to 10 get pips, 14 the ace, and 11..13 a
// court figure. The index is painted last so it lies over everything else.
QImage PaintBuiltInFace(int suit, int rank, QSize design, QSize pixels, bool fourColour) {
  // The palette applies to every painter call inside this function and reverts when it returns.
  const InkScope ink(fourColour);
  const int w = design.width(), h = design.height();
  const bool small = w < 100;
  QImage img = Blank(pixels);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::TextAntialiasing);
  ScaleToPixels(p, design, pixels);
  CardGround(p, w, h, small);
  if (rank <= 10)
    DrawPips(p, suit, rank, w, h, small);
  else if (rank == 14)
    DrawAce(p, suit, w, h, small);
  else
    DrawCourt(p, suit, rank, w, h, small);
  DrawIndex(p, suit, rank, w, h, small);
  // Ends the painter before returning the image, so every drawing operation is flushed into it.
  p.end();
  return img;
}

QImage PaintSuitSymbol(int suit, int size, bool fourColour) {
  const InkScope ink(fourColour);
  QImage img = Blank(QSize(size, size));
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Scaling to 0.94 of the picture leaves a small margin, so the antialiased edges are not cut by
  // the picture border.
  DrawSuit(p, suit, QPointF(size / 2.0, size / 2.0), size * 0.94);
  p.end();
  return img;
}

QImage PaintSuitBitmap(int suit, bool fourColour) {
  // Converting to ARGB32 un-premultiplies the colours, so the edge pixels that are kept show their
  // full colour rather than a darkened one.
  const QImage sym = PaintSuitSymbol(suit, 20, fourColour).convertToFormat(QImage::Format_ARGB32);
  QImage bmp(20, 20, QImage::Format_RGB888);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const QRgb c = sym.pixel(x, y);
      // Produces an opaque 20x20 picture. Pixels at least 110/255 covered keep the symbol colour,
      // and the rest become grey 192. A half-covered edge pixel with alpha 128 is therefore kept.
      bmp.setPixel(x, y,
                   qAlpha(c) >= 110 ? qRgb(qRed(c), qGreen(c), qBlue(c)) : qRgb(192, 192, 192));
    }
  return bmp;
}

namespace {

// base fills the panel, ink draws the pattern lines and rings, and frame fills the medallions and
// draws the outer panel edge.
struct BackStyle {
  QColor base, ink, frame;
};

const BackStyle kBackStyles[7] = {
    {QColor(0x1d, 0x4f, 0x9c), QColor(0x8f, 0xb6, 0xf0), QColor(0x0e, 0x2c, 0x60)},  // Monday
    {QColor(0xb0, 0x1c, 0x26), QColor(0xf4, 0x9a, 0x9a), QColor(0x6a, 0x0c, 0x12)},  // Tuesday
    {QColor(0x1f, 0x74, 0x42), QColor(0x9c, 0xdc, 0xae), QColor(0x0c, 0x40, 0x22)},  // Wednesday
    {QColor(0x18, 0x24, 0x58), QColor(0xe8, 0xc0, 0x50), QColor(0x0a, 0x10, 0x30)},  // Thursday
    {QColor(0x5c, 0x2a, 0x7e), QColor(0xd6, 0xb0, 0xf0), QColor(0x32, 0x12, 0x48)},  // Friday
    {QColor(0x78, 0x18, 0x22), QColor(0xe8, 0xb8, 0x60), QColor(0x40, 0x08, 0x0e)},  // Saturday
    {QColor(0x3a, 0x26, 0x14), QColor(0xea, 0xc2, 0x5a), QColor(0x20, 0x12, 0x08)},  // Sunday
};

// Draws two families of 45-degree lines, step apart: each line runs one rect height across over
// the rect's full height. Sweeping d from -span to span covers the rect from every corner. The
// caller's clip cuts off whatever falls outside the panel.
void Lattice(QPainter& p, const QRectF& r, double step, const QColor& ink, double width) {
  p.setPen(QPen(ink, width));
  const double span = r.width() + r.height();
  for (double d = -span; d < span; d += step) {
    p.drawLine(QPointF(r.left() + d, r.top()), QPointF(r.left() + d + r.height(), r.bottom()));
    p.drawLine(QPointF(r.left() + d, r.bottom()), QPointF(r.left() + d + r.height(), r.top()));
  }
}

// An ellipse filled in the frame colour with a thick ink edge and a thin inner ring at 0.8. With
// suits, the four symbols sit 0.42 of the radii from the centre: hearts at the top, diamonds on
// the right, clubs at the bottom and spades on the left.
void Medallion(QPainter& p, QPointF c, double rx, double ry, const BackStyle& s, bool suits) {
  p.setPen(QPen(s.ink, rx * 0.08));
  p.setBrush(s.frame);
  p.drawEllipse(c, rx, ry);
  p.setPen(QPen(s.ink, rx * 0.03));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, rx * 0.8, ry * 0.8);
  if (suits) {
    const double k = rx * 0.42;
    for (int i = 0; i < 4; ++i) {
      p.save();
      p.translate(c);
      p.setPen(Qt::NoPen);
      p.setBrush(s.ink);
      const QPointF at[4] = {{0, -ry * 0.42}, {rx * 0.42, 0}, {0, ry * 0.42}, {-rx * 0.42, 0}};
      p.translate(at[i]);
      p.scale(k, k);
      p.drawPath(SuitPath(i));
      p.restore();
    }
  }
}

}  // namespace

// n selects one of the seven styles and also the pattern; 6 falls to the default case. u = w/146,
// so a 146-wide design gets u = 1 and a 71-wide one ≈0.49. Patterns keep their proportions at both
// sizes.
QImage PaintBuiltInBack(int n, QSize design, QSize pixels) {
  const BackStyle& s = kBackStyles[n];
  const int w = design.width(), h = design.height();
  const bool small = w < 100;
  QImage img = Blank(pixels);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  ScaleToPixels(p, design, pixels);
  CardGround(p, w, h, small);
  const double m = small ? 4 : 8;
  const QRectF inner(m, m, w - 2 * m, h - 2 * m);
  const double u = w / 146.0;  // pattern unit, so both sizes look alike
  QPainterPath clip;
  clip.addRoundedRect(inner, 4 * u + 1, 4 * u + 1);
  // The clip keeps every pattern inside the rounded inner panel. Several loops deliberately run a
  // step past the panel's edge so no gap is left at the border.
  p.setClipPath(clip);
  p.fillRect(inner, s.base);
  const QPointF c = inner.center();
  switch (n) {
    case 0:
      Lattice(p, inner, 12 * u, s.ink, 1.6 * u);
      p.setPen(Qt::NoPen);
      p.setBrush(s.frame);
      // Dots sit on rows 6u apart, and every other row is shifted by 6u. The row parity comes from
      // int((y-top)/(6u)) % 2.
      for (double y = inner.top(); y < inner.bottom() + 6 * u; y += 6 * u)
        for (double x = inner.left() + (int((y - inner.top()) / (6 * u)) % 2) * 6 * u;
             x < inner.right() + 6 * u; x += 12 * u)
          p.drawEllipse(QPointF(x, y), 1.6 * u, 1.6 * u);
      break;
    case 1:
      Lattice(p, inner, 10 * u, s.ink, 1.2 * u);
      Medallion(p, c, 34 * u, 46 * u, s, true);
      break;
    case 2:
      p.setPen(QPen(s.ink, 1.3 * u));
      p.setBrush(Qt::NoBrush);
      for (double y = inner.top(); y < inner.bottom() + 16 * u; y += 16 * u)
        for (double x = inner.left(); x < inner.right() + 16 * u; x += 16 * u) {
          p.drawEllipse(QPointF(x, y), 9 * u, 9 * u);
          p.drawEllipse(QPointF(x + 8 * u, y + 8 * u), 4 * u, 4 * u);
        }
      break;
    case 3: {
      p.setPen(Qt::NoPen);
      p.setBrush(s.ink);
      int row = 0;
      // Odd rows are shifted half a step (6.5u), so the stars interlock.
      for (double y = inner.top() + 6 * u; y < inner.bottom(); y += 13 * u, ++row)
        for (double x = inner.left() + 6 * u + (row % 2) * 6.5 * u; x < inner.right();
             x += 13 * u) {
          QPainterPath star;
          // Eight vertices alternate between radius 5u and 1.6u, starting straight up. This gives
          // a four-pointed star.
          for (int k = 0; k < 8; ++k) {
            const double r = (k % 2 ? 1.6 : 5.0) * u, a = k * M_PI / 4;
            const QPointF pt(x + r * std::sin(a), y - r * std::cos(a));
            k == 0 ? star.moveTo(pt) : star.lineTo(pt);
          }
          star.closeSubpath();
          p.drawPath(star);
        }
      break;
    }
    case 4:
      p.setPen(QPen(s.ink, 1.5 * u));
      p.setBrush(Qt::NoBrush);
      for (double y = inner.top(); y < inner.bottom() + 8 * u; y += 8 * u) {
        QPainterPath wave;
        wave.moveTo(inner.left(), y);
        // Each 16u segment is one S curve, rising 4u and then falling 4u, so consecutive segments
        // join into a continuous wave.
        for (double x = inner.left(); x < inner.right(); x += 16 * u)
          wave.cubicTo(x + 4 * u, y - 4 * u, x + 12 * u, y + 4 * u, x + 16 * u, y);
        p.drawPath(wave);
      }
      break;
    case 5: {
      p.setPen(Qt::NoPen);
      const double q = 9 * u;
      int row = 0;
      for (double y = inner.top(); y < inner.bottom(); y += q, ++row) {
        int col = 0;
        for (double x = inner.left(); x < inner.right(); x += q, ++col)
          if ((row + col) % 2) p.fillRect(QRectF(x, y, q, q), s.frame);
      }
      p.setPen(QPen(s.ink, 1.2 * u));
      p.setBrush(Qt::NoBrush);
      for (double y = inner.top(); y < inner.bottom(); y += q)
        p.drawLine(QPointF(inner.left(), y), QPointF(inner.right(), y));
      for (double x = inner.left(); x < inner.right(); x += q)
        p.drawLine(QPointF(x, inner.top()), QPointF(x, inner.bottom()));
      Medallion(p, c, 30 * u, 30 * u, s, false);
      p.setPen(Qt::NoPen);
      p.setBrush(s.ink);
      // In this case n is 5, so n % 4 picks suit 1 and a diamond fills the plain medallion.
      p.drawPath(
          QTransform::fromTranslate(c.x(), c.y()).scale(34 * u, 34 * u).map(SuitPath(n % 4)));
      break;
    }
    default: {
      // A wide lattice in a lightened frame colour is drawn first, then a thin ink lattice over
      // the same lines, which gives each line a pale glow.
      Lattice(p, inner, 16 * u, s.frame.lighter(170), 3 * u);
      Lattice(p, inner, 16 * u, s.ink, 0.9 * u);
      Medallion(p, c, 44 * u, 60 * u, s, true);
      p.setPen(Qt::NoPen);
      p.setBrush(s.ink);
      p.drawEllipse(c, 5 * u, 5 * u);
      break;
    }
  }
  // Clipping is switched off so the two frame lines are drawn whole over the panel's edge. The
  // added 0.4 and 0.2 keep them visible when u is small.
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(s.frame, 1.6 * u + 0.4));
  p.drawRoundedRect(inner, 4 * u + 1, 4 * u + 1);
  p.setPen(QPen(s.ink, 0.9 * u + 0.2));
  p.drawRoundedRect(inner.adjusted(3 * u, 3 * u, -3 * u, -3 * u), 3 * u, 3 * u);
  p.end();
  return img;
}

// Back sets 3..12 of the back library.
namespace {

struct Palette {
  QColor base, ink, accent;
};

// Indexed by (back - 1 + set) % 10, so the same back number gets a different palette in each set.
// For example, back 1 uses palette 3 in set 3 and palette 4 in set 4.
const Palette kPalettes[10] = {
    {QColor(0x1d, 0x4f, 0x9c), QColor(0xa8, 0xc8, 0xf4), QColor(0xf0, 0xd0, 0x60)},
    {QColor(0xa8, 0x1a, 0x24), QColor(0xf6, 0xb0, 0xb0), QColor(0xf4, 0xd8, 0x70)},
    {QColor(0x1c, 0x6c, 0x3e), QColor(0xa6, 0xe0, 0xb6), QColor(0xf2, 0xe2, 0x8a)},
    {QColor(0x16, 0x22, 0x54), QColor(0xe8, 0xc0, 0x50), QColor(0xf4, 0xf0, 0xe0)},
    {QColor(0x5a, 0x28, 0x7c), QColor(0xd8, 0xb4, 0xf2), QColor(0xf6, 0xd6, 0x6a)},
    {QColor(0x70, 0x16, 0x20), QColor(0xe8, 0xb8, 0x60), QColor(0xfa, 0xec, 0xc8)},
    {QColor(0x3c, 0x28, 0x16), QColor(0xe6, 0xc0, 0x5c), QColor(0xf2, 0xe6, 0xc8)},
    {QColor(0x0e, 0x5e, 0x66), QColor(0x9c, 0xe2, 0xe0), QColor(0xf8, 0xd8, 0x8c)},
    {QColor(0xc0, 0x5a, 0x10), QColor(0xfc, 0xd8, 0xa0), QColor(0x5a, 0x20, 0x08)},
    {QColor(0x3a, 0x44, 0x50), QColor(0xc8, 0xd2, 0xdc), QColor(0xe8, 0x9c, 0x3c)},
};

// The card: white stock with a rounded edge, and the inner panel the painters fill.
struct Card {
  // The picture is painted at pixel size, while panel and u are in design units.
  QImage img;
  QRectF panel;
  double u;  // one unit: a hundredth of the card width
};

// u is a hundredth of the design width. A 71-wide design is small: a square white card with a
// 4-unit margin, giving a 63x88 panel. Wider designs get a rounded grey edge and a 7u margin.
Card NewCard(QSize design, QSize pixels) {
  const int w = design.width(), h = design.height();
  Card c{Blank(pixels), {}, w / 100.0};
  QPainter p(&c.img);
  p.setRenderHint(QPainter::Antialiasing);
  ScaleToPixels(p, design, pixels);
  const bool small = w < 100;
  if (small) {
    p.fillRect(QRect(0, 0, w, h), Qt::white);
  } else {
    p.setPen(QPen(QColor(0x70, 0x70, 0x70), 1.0));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 7 * c.u, 7 * c.u);
  }
  const double m = small ? 4 : 7 * c.u;
  c.panel = QRectF(m, m, w - 2 * m, h - 2 * m);
  return c;
}

// Turns clipping off and draws the frame 2.5u inside the panel edge, so it lies over the clipped
// pattern.
void Frame(QPainter& p, const Card& c, const QColor& ink) {
  p.setClipping(false);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(ink, 1.6 * c.u));
  p.drawRoundedRect(c.panel.adjusted(2.5 * c.u, 2.5 * c.u, -2.5 * c.u, -2.5 * c.u), 3 * c.u,
                    3 * c.u);
}

// Like DrawSuit but with an explicit colour and no flip, so these backs do not depend on the
// four-colour palette.
void Suit(QPainter& p, int suit, QPointF at, double size, const QColor& colour) {
  p.save();
  p.translate(at);
  p.scale(size, size);
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPath(SuitPath(suit));
  p.restore();
}

// A unit-sized crown: five spikes, a ball on each of the four outer and inner tips, and a band
// below. simplified() merges the balls and band into one outline for the stroke.
QPainterPath Crown() {
  QPainterPath c;
  c.moveTo(-0.5, 0.3);
  c.lineTo(-0.5, -0.2);
  c.lineTo(-0.28, 0.05);
  c.lineTo(-0.14, -0.35);
  c.lineTo(0, 0.0);
  c.lineTo(0.14, -0.35);
  c.lineTo(0.28, 0.05);
  c.lineTo(0.5, -0.2);
  c.lineTo(0.5, 0.3);
  c.closeSubpath();
  for (double x : {-0.5, -0.14, 0.14, 0.5})
    c.addEllipse(QPointF(x, x == -0.5 || x == 0.5 ? -0.24 : -0.39), 0.06, 0.06);
  c.addRect(QRectF(-0.5, 0.34, 1.0, 0.12));
  return c.simplified();
}

void Medallion(QPainter& p, QPointF c, double r, const Palette& pal) {
  p.setPen(QPen(pal.ink, r * 0.07));
  p.setBrush(pal.base.darker(130));
  p.drawEllipse(c, r, r * 1.25);
  p.setPen(QPen(pal.accent, r * 0.03));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(c, r * 0.82, r * 1.05);
}

void Glyph(QPainter& p, const QString& text, QPointF c, double size, const QColor& colour) {
  QFont f("DejaVu Sans");
  // The font is never smaller than 4 pixels. The text box is twice the size wide and is centred on
  // c.
  f.setPixelSize(std::max(4, int(size)));
  p.setFont(f);
  p.setPen(colour);
  p.drawText(QRectF(c.x() - size, c.y() - size * 0.62, 2 * size, 1.3 * size), Qt::AlignCenter,
             text);
}

// Animals in a unit box centred on 0,0.
void Animal(QPainter& p, int kind, const QColor& ink, const QColor& accent) {
  // Every animal fits a unit box around 0,0; the caller translates and scales it. Kinds 0..8 pick
  // an animal and any other value gives the paw. Callers pass back - 1, so backs 1..10 each get
  // one.
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  switch (kind) {
    case 0: {  // fish
      QPainterPath f;
      f.moveTo(-0.4, 0);
      f.cubicTo(-0.2, -0.3, 0.2, -0.3, 0.3, 0);
      f.cubicTo(0.2, 0.3, -0.2, 0.3, -0.4, 0);
      f.moveTo(0.25, 0);
      f.lineTo(0.5, -0.22);
      f.lineTo(0.5, 0.22);
      f.closeSubpath();
      p.drawPath(f);
      p.setBrush(accent);
      p.drawEllipse(QPointF(-0.25, -0.04), 0.04, 0.04);
      break;
    }
    case 1: {  // bird in flight
      QPainterPath b;
      b.moveTo(-0.5, -0.1);
      b.quadTo(-0.25, -0.35, 0, 0.05);
      b.quadTo(0.25, -0.35, 0.5, -0.1);
      b.quadTo(0.25, -0.15, 0, 0.2);
      b.quadTo(-0.25, -0.15, -0.5, -0.1);
      p.drawPath(b);
      break;
    }
    case 2:  // butterfly
      for (int s : {-1, 1}) {
        p.drawEllipse(QPointF(s * 0.2, -0.15), 0.2, 0.16);
        p.drawEllipse(QPointF(s * 0.15, 0.15), 0.13, 0.12);
      }
      p.setBrush(accent);
      p.drawEllipse(QPointF(0, 0), 0.04, 0.3);
      break;
    case 3: {  // cat's head
      QPainterPath c;
      c.addEllipse(QPointF(0, 0.05), 0.36, 0.3);
      QPainterPath ears;
      ears.moveTo(-0.34, -0.05);
      ears.lineTo(-0.3, -0.42);
      ears.lineTo(-0.08, -0.22);
      ears.moveTo(0.34, -0.05);
      ears.lineTo(0.3, -0.42);
      ears.lineTo(0.08, -0.22);
      p.drawPath(c.united(ears));
      p.setBrush(accent);
      p.drawEllipse(QPointF(-0.13, 0), 0.06, 0.04);
      p.drawEllipse(QPointF(0.13, 0), 0.06, 0.04);
      break;
    }
    case 4: {  // snail
      p.drawEllipse(QPointF(0.05, -0.02), 0.3, 0.28);
      p.drawRoundedRect(QRectF(-0.45, 0.18, 0.9, 0.12), 0.06, 0.06);
      p.setBrush(Qt::NoBrush);
      p.setPen(QPen(accent, 0.04));
      QPainterPath s;
      // Sixty points with t from 0 to 12 radians make about 1.9 turns. The radius shrinks from
      // 0.24 to 0.24/13 at t = 12, drawing the shell's spiral.
      for (double t = 0; t < 12; t += 0.2) {
        const double r = 0.24 * (1 - t / 13);
        const QPointF q(0.05 + r * std::cos(t), -0.02 + r * std::sin(t));
        t == 0 ? s.moveTo(q) : s.lineTo(q);
      }
      p.drawPath(s);
      break;
    }
    case 5:  // turtle
      p.drawEllipse(QPointF(0, 0), 0.32, 0.24);
      p.drawEllipse(QPointF(0.4, -0.02), 0.1, 0.08);
      for (int s : {-1, 1})
        for (int t : {-1, 1}) p.drawEllipse(QPointF(s * 0.22, t * 0.24), 0.08, 0.06);
      p.setBrush(accent);
      p.drawEllipse(QPointF(0, 0), 0.12, 0.09);
      break;
    case 6:  // ladybird
      p.setBrush(QColor(0xd0, 0x20, 0x20));
      p.drawEllipse(QPointF(0, 0.05), 0.32, 0.34);
      p.setBrush(QColor(0x18, 0x18, 0x18));
      p.drawEllipse(QPointF(0, -0.3), 0.16, 0.12);
      for (QPointF d :
           {QPointF(-0.15, -0.05), QPointF(0.15, -0.05), QPointF(-0.17, 0.2), QPointF(0.17, 0.2)})
        p.drawEllipse(d, 0.06, 0.06);
      p.setPen(QPen(QColor(0x18, 0x18, 0x18), 0.03));
      p.drawLine(QPointF(0, -0.2), QPointF(0, 0.38));
      break;
    case 7:  // bee
      p.setBrush(QColor(0xf0, 0xc0, 0x20));
      p.drawEllipse(QPointF(0, 0), 0.34, 0.22);
      p.setBrush(QColor(0x20, 0x18, 0x10));
      for (double x : {-0.12, 0.06}) p.drawRect(QRectF(x, -0.2, 0.07, 0.4));
      p.setBrush(QColor(255, 255, 255, 200));
      p.drawEllipse(QPointF(-0.05, -0.3), 0.12, 0.1);
      p.drawEllipse(QPointF(0.12, -0.28), 0.1, 0.09);
      break;
    case 8:  // owl
      p.drawEllipse(QPointF(0, 0.05), 0.3, 0.38);
      p.setBrush(accent);
      for (int s : {-1, 1}) p.drawEllipse(QPointF(s * 0.13, -0.1), 0.11, 0.11);
      p.setBrush(ink);
      for (int s : {-1, 1}) p.drawEllipse(QPointF(s * 0.13, -0.1), 0.05, 0.05);
      break;
    default:  // paw
      p.drawEllipse(QPointF(0, 0.14), 0.22, 0.18);
      for (int i = 0; i < 4; ++i) {
        // The toe angles run -140, -107, -74 and -41 degrees, which fans the four toes over the
        // top of the pad.
        const double a = (-140 + i * 33) * M_PI / 180;
        p.drawEllipse(QPointF(0.3 * std::cos(a) + 0.02, 0.3 * std::sin(a) + 0.04), 0.085, 0.11);
      }
      break;
  }
}

// Petals are ellipses centred 0.55r above the heart and rotated evenly around it. Above six petals
// they are narrower (0.2r instead of 0.28r), so they do not overlap too much.
void Flower(QPainter& p, int petals, QPointF c, double r, const QColor& petal,
            const QColor& heart) {
  p.save();
  p.translate(c);
  p.setPen(QPen(petal.darker(140), r * 0.04));
  p.setBrush(petal);
  for (int i = 0; i < petals; ++i) {
    p.save();
    p.rotate(360.0 * i / petals);
    p.drawEllipse(QPointF(0, -r * 0.55), r * (petals > 6 ? 0.2 : 0.28), r * 0.45);
    p.restore();
  }
  p.setBrush(heart);
  p.drawEllipse(QPointF(0, 0), r * 0.24, r * 0.24);
  p.restore();
}

}  // namespace

// set selects the pattern: 3..11 each have a case and any other value gets the folk ornament. back
// selects the palette and, in several sets, a variation such as the animal, the petal count or the
// figure. Everything is drawn in design units on a card from NewCard.
QImage PaintBackOfSet(int set, int back, QSize design, QSize pixels) {
  Card c = NewCard(design, pixels);
  const Palette& pal = kPalettes[(back - 1 + set) % 10];
  const double u = c.u;
  const QRectF r = c.panel;
  const QPointF mid = r.center();
  QPainter p(&c.img);
  p.setRenderHint(QPainter::Antialiasing);
  ScaleToPixels(p, design, pixels);
  QPainterPath clip;
  clip.addRoundedRect(r, 3 * u, 3 * u);
  p.setClipPath(clip);
  p.fillRect(r, pal.base);
  switch (set) {
    case 3: {  // suits in rows
      const double step = 14 * u;
      int n = 0;
      for (double y = r.top() + step / 2; y < r.bottom(); y += step, ++n)
        for (double x = r.left() + (n % 2 ? step : step / 2); x < r.right(); x += step)
          Suit(p, int((x / step) + n) % 4, {x, y}, 7 * u, pal.ink);
      Medallion(p, mid, 26 * u, pal);
      // Four suits surround the centre: hearts above, diamonds right, clubs below and spades left.
      // The red suits use a fixed red and the black ones the accent colour.
      for (int s = 0; s < 4; ++s)
        Suit(p, s,
             mid + QPointF(s == 1   ? 11 * u
                           : s == 3 ? -11 * u
                                    : 0,
                           s == 0   ? -13 * u
                           : s == 2 ? 13 * u
                                    : 0),
             10 * u, s < 2 ? QColor(0xe0, 0x30, 0x30) : pal.accent);
      break;
    }
    case 4: {  // crown over a lattice
      p.setPen(QPen(pal.ink, 0.8 * u));
      // Lines go both ways every 8u. The range of d runs from one panel height before the left
      // edge to one height past the right edge, so the diagonals cover the whole panel.
      for (double d = -r.height(); d < r.width() + r.height(); d += 8 * u) {
        p.drawLine(QPointF(r.left() + d, r.top()), QPointF(r.left() + d - r.height(), r.bottom()));
        p.drawLine(QPointF(r.left() + d - r.height(), r.top()), QPointF(r.left() + d, r.bottom()));
      }
      Medallion(p, mid, 30 * u, pal);
      p.save();
      p.translate(mid);
      p.scale(36 * u, 36 * u);
      p.setPen(QPen(pal.base.darker(200), 0.03));
      p.setBrush(pal.accent);
      p.drawPath(Crown());
      p.restore();
      break;
    }
    case 5: {  // checks
      // Seven cells fit across the panel. Column j = 7 and the extra row run past the edge and are
      // clipped, so the last partial cells are filled too.
      const double cell = r.width() / 7;
      for (int i = 0; i * cell < r.height() + cell; ++i)
        for (int j = 0; j < 8; ++j)
          if ((i + j) % 2)
            p.fillRect(QRectF(r.left() + j * cell, r.top() + i * cell, cell, cell), pal.ink);
      p.setPen(QPen(pal.base.darker(160), 1.0 * u));
      for (int j = 1; j < 8; ++j)
        p.drawLine(QPointF(r.left() + j * cell, r.top()), QPointF(r.left() + j * cell, r.bottom()));
      break;
    }
    case 6: {  // argyle
      const double dw = r.width() / 3, dh = r.height() / 4;
      for (int i = -1; i <= 5; ++i)
        for (int j = -1; j <= 4; ++j) {
          // Diamonds dw wide and dh high sit in rows dh/2 apart, and odd rows are shifted by dw/2,
          // so the diamonds tile the panel. The index range starts at -1 to cover the edges.
          const QPointF cc(r.left() + j * dw + (i % 2 ? dw / 2 : 0), r.top() + i * dh / 2 + dh / 2);
          QPolygonF d{{cc.x(), cc.y() - dh / 2},
                      {cc.x() + dw / 2, cc.y()},
                      {cc.x(), cc.y() + dh / 2},
                      {cc.x() - dw / 2, cc.y()}};
          p.setPen(Qt::NoPen);
          // Adding 8 keeps the remainder non-negative for i = -1, so the colours alternate by row.
          p.setBrush((i + 8) % 2 ? pal.ink : pal.base.lighter(130));
          p.drawPolygon(d);
        }
      p.setPen(QPen(pal.accent, 0.7 * u, Qt::DashLine));
      for (double d = -r.height(); d < r.width() + r.height(); d += dw) {
        p.drawLine(QPointF(r.left() + d, r.top()),
                   QPointF(r.left() + d + r.height() * dw / dh / 2, r.bottom()));
        p.drawLine(QPointF(r.left() + d, r.bottom()),
                   QPointF(r.left() + d + r.height() * dw / dh / 2, r.top()));
      }
      break;
    }
    case 7: {  // knights
      const double step = 16 * u;
      for (double y = r.top(); y < r.bottom() + step; y += step)
        for (double x = r.left(); x < r.right() + step; x += step)
          if (int((x - r.left()) / step + (y - r.top()) / step) % 2)
            p.fillRect(QRectF(x, y, step, step), pal.base.lighter(125));
      Medallion(p, mid, 30 * u, pal);
      // Odd backs use the filled chess knight symbol and even backs the outlined one.
      Glyph(p, back % 2 ? QString(QChar(0x265E)) : QString(QChar(0x2658)), mid, 46 * u, pal.accent);
      break;
    }
    case 8: {  // animals
      p.fillRect(r, pal.ink.lighter(115));
      const double step = 24 * u;
      // Animals are placed 24u apart in rows offset by half a step, and each is scaled to 18u. The
      // loop runs one step past the panel so the edges are covered.
      for (int i = 0; i * step < r.height() + step; ++i)
        for (int j = 0; j * step < r.width() + step; ++j) {
          p.save();
          p.translate(r.left() + j * step + (i % 2 ? step / 2 : 0), r.top() + i * step + step / 2);
          p.scale(18 * u, 18 * u);
          Animal(p, back - 1, pal.base, pal.accent);
          p.restore();
        }
      break;
    }
    case 9: {  // flowers
      p.fillRect(r, pal.ink.lighter(120));
      // Backs 1..4 give flowers of 5..8 petals, and the pattern repeats from back 5. The centre
      // flower gets one more petal.
      const int petals = 5 + (back - 1) % 4;
      for (int i = 0; i < 4; ++i)
        Flower(p, petals,
               QPointF(i % 2 ? r.right() - 14 * u : r.left() + 14 * u,
                       i < 2 ? r.top() + 16 * u : r.bottom() - 16 * u),
               11 * u, pal.base.lighter(120), pal.accent);
      p.setPen(QPen(pal.base.darker(120), 1.6 * u));
      p.setBrush(Qt::NoBrush);
      p.drawEllipse(mid, 30 * u, 38 * u);
      Flower(p, petals + 1, mid, 26 * u, pal.base, pal.accent);
      break;
    }
    case 10: {  // plaid
      const QColor a = pal.base, b = pal.ink, d = pal.accent;
      const double sw = r.width() / 6;
      // Pass 0 lays vertical bands and pass 1 horizontal ones, with lower alpha, so the crossings
      // mix into a plaid. Of every three bands, two are 0.55 of the stripe step wide and the
      // accent band is 0.2.
      for (int pass = 0; pass < 2; ++pass)
        for (int i = -1; i < 12; ++i) {
          const double o = i * sw;
          QColor band = i % 3 == 0 ? b : i % 3 == 1 ? a.darker(140) : d;
          band.setAlpha(pass == 0 ? 120 : 90);
          if (pass == 0)
            p.fillRect(QRectF(r.left() + o, r.top(), sw * (i % 3 == 2 ? 0.2 : 0.55), r.height()),
                       band);
          else
            p.fillRect(QRectF(r.left(), r.top() + o, r.width(), sw * (i % 3 == 2 ? 0.2 : 0.55)),
                       band);
        }
      break;
    }
    case 11: {  // geometric figures
      p.setPen(QPen(pal.ink, 1.4 * u));
      p.setBrush(Qt::NoBrush);
      // Kinds 0..3 repeat a figure 39 times with k growing by 5u: rings, wavy lines, rays every 9
      // degrees (reaching 351) and nested 1:1.3 rectangles. Kinds 4..9 use the triangular grid
      // below, and any other kind gets only the centre disc.
      const int kind = back - 1;
      const double span = std::hypot(r.width(), r.height());
      for (int i = 1; i < 40; ++i) {
        const double k = i * 5 * u;
        switch (kind) {
          case 0:
            p.drawEllipse(mid, k, k);
            break;
          case 1: {
            QPainterPath wv;
            for (double x = r.left(); x <= r.right(); x += u) {
              const QPointF q(x, r.top() + k + 2 * u * std::sin((x - r.left()) / (6 * u)));
              x == r.left() ? wv.moveTo(q) : wv.lineTo(q);
            }
            p.drawPath(wv);
            break;
          }
          case 2:
            p.drawLine(
                mid, mid + QPointF(span * std::cos(i * M_PI / 20), span * std::sin(i * M_PI / 20)));
            break;
          case 3:
            p.drawRect(QRectF(mid - QPointF(k, k * 1.3), QSizeF(2 * k, 2.6 * k)));
            break;
          default:
            break;
        }
      }
      if (kind == 4 || kind == 5 || kind == 6 || kind == 7 || kind == 8 || kind == 9) {
        const double s = 10 * u;
        // Rows are 0.87s apart, about s·sin 60°, and odd rows are shifted by s/2, which makes a
        // triangular grid for the hexagons, dots, stars, zigzags, rings and triangles.
        for (int i = -1; i * s * 0.87 < r.height() + s; ++i)
          for (int j = -1; j * s < r.width() + s; ++j) {
            const QPointF q(r.left() + j * s + (i % 2 ? s / 2 : 0), r.top() + i * s * 0.87);
            if (kind == 4) {
              QPolygonF hex;
              for (int v = 0; v < 6; ++v)
                hex << q + QPointF(s * 0.55 * std::cos(v * M_PI / 3 + M_PI / 6),
                                   s * 0.55 * std::sin(v * M_PI / 3 + M_PI / 6));
              p.drawPolygon(hex);
            } else if (kind == 5) {
              p.setBrush(pal.ink);
              p.drawEllipse(q, s * 0.18, s * 0.18);
            } else if (kind == 6) {
              QPolygonF star;
              for (int v = 0; v < 10; ++v) {
                // Ten vertices alternate between radius 0.42s and 0.18s, starting straight up at
                // -π/2, which makes a five-pointed star.
                const double rr = v % 2 ? s * 0.18 : s * 0.42, a = v * M_PI / 5 - M_PI / 2;
                star << q + QPointF(rr * std::cos(a), rr * std::sin(a));
              }
              p.setBrush(pal.ink);
              p.drawPolygon(star);
            } else if (kind == 7) {
              p.drawLine(q, q + QPointF(s / 2, s * 0.43));
              p.drawLine(q + QPointF(s / 2, s * 0.43), q + QPointF(s, 0));
            } else if (kind == 8) {
              p.drawEllipse(q, s * 0.4, s * 0.4);
            } else {
              p.setBrush((i + j) % 3 ? pal.ink : pal.accent);
              p.drawPolygon(QPolygonF{q, q + QPointF(s, 0), q + QPointF(s / 2, s * 0.87)});
            }
          }
      }
      // Every geometric back ends with a base-coloured disc ringed in accent at the centre.
      p.setBrush(pal.base);
      p.setPen(QPen(pal.accent, 1.5 * u));
      p.drawEllipse(mid, 12 * u, 12 * u);
      break;
    }
    default: {  // folk ornament
      const QColor grounds[7] = {QColor(0x14, 0x10, 0x10), QColor(0x9a, 0x12, 0x12),
                                 QColor(0x10, 0x2a, 0x6a), QColor(0x12, 0x4a, 0x26),
                                 QColor(0x4a, 0x0c, 0x22), QColor(0xf4, 0xea, 0xd0),
                                 QColor(0x3a, 0x1c, 0x0c)};
      // The ground cycles through seven colours by back. Back 6 replaces gold and back 2 replaces
      // red with other colours.
      const QColor ground = grounds[(back - 1) % 7];
      const QColor gold = back == 6 ? QColor(0x1c, 0x3c, 0x9c) : QColor(0xe8, 0xb8, 0x30);
      const QColor red = back == 2 ? QColor(0xf4, 0xe0, 0x9a) : QColor(0xd8, 0x24, 0x1c);
      const int petals = 6 + (back - 1) % 3;
      p.fillRect(r, ground);
      // Rows of 6u triangles run along the top and bottom edges of the panel, pointing inward.
      for (int side = 0; side < 2; ++side) {
        p.setPen(Qt::NoPen);
        p.setBrush(gold);
        for (double x = r.left(); x < r.right(); x += 6 * u) {
          const double y = side ? r.bottom() : r.top();
          const double dir = side ? -1 : 1;
          p.drawPolygon(QPolygonF{{x, y}, {x + 6 * u, y}, {x + 3 * u, y + dir * 5 * u}});
        }
      }
      // Three flowers are stacked 44u apart. The middle one is larger, has the back's petal count
      // and swaps red and gold. Each flower gets gold curls on both sides ending in a red dot.
      for (int i = 0; i < 3; ++i) {
        const QPointF q = mid + QPointF(0, (i - 1) * 44 * u);
        Flower(p, i == 1 ? petals : 5, q, i == 1 ? 24 * u : 14 * u, i == 1 ? red : gold,
               i == 1 ? gold : red);
        p.setPen(QPen(gold, 1.6 * u));
        p.setBrush(Qt::NoBrush);
        for (int s : {-1, 1}) {
          QPainterPath curl;
          curl.moveTo(q + QPointF(s * 12 * u, 0));
          curl.cubicTo(q + QPointF(s * 30 * u, -14 * u), q + QPointF(s * 40 * u, 10 * u),
                       q + QPointF(s * 30 * u, 16 * u));
          p.drawPath(curl);
          p.setBrush(red);
          p.drawEllipse(q + QPointF(s * 30 * u, 16 * u), 3 * u, 3 * u);
          p.setBrush(Qt::NoBrush);
        }
      }
      break;
    }
  }
  // Set 12 and any other set outside 3..11 get a fixed gold frame; the numbered sets use the
  // palette's accent.
  Frame(p, c, set == 12 ? QColor(0xe8, 0xb8, 0x30) : pal.accent);
  p.end();
  return c.img;
}

}  // namespace zarnet
