// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/kuv_button.h"

#include <QEnterEvent>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "resources/resources.h"
#include "table/card_art.h"
#include "table/mnemonics.h"
#include "table/shading.h"

namespace zarnet {

namespace {

// Moves a channel toward white by p percent of its distance from 255: x = 100 at p = 50 gives 100
// + 155 * 0.5 = 177.5 before MakeWhole turns it into an integer; p = 0 leaves x as it was.
int Lighten(int x, int p) {
  return MakeWhole(x + (255 - x) * p / 100.0);
}

// Rearranges one pixel's channels for a colour scheme, keeping alpha. DRed, and DOrang for a pixel
// whose red is not the strongest channel, fall through to the unchanged pixel at the end.
QRgb Exchange(int r, int g, int b, int a, TColorSB s) {
  switch (s) {
    case TColorSB::DRed:
      break;
    case TColorSB::DGreen:
      return qRgba(g, r, b, a);
    case TColorSB::DBlue:
      return qRgba(b, r, r, a);
    case TColorSB::DNavy:
      return qRgba(b, g, r, a);
    case TColorSB::DYellow:
      return qRgba(r, r, b, a);
    case TColorSB::DViolet:
      return qRgba(r, g, r, a);
    case TColorSB::DOrang:
      // Only red-dominant pixels turn orange: (200, 50, 100) gives nb = 70 and green 70 + 0.4 *
      // 130 = 122, so the pixel becomes (200, 122, 70).
      if (g < r && b < r) {
        const int nb = MakeWhole(0.7 * b);
        return qRgba(r, MakeWhole(nb + 0.4 * std::abs(r - nb)), nb, a);
      }
      break;
    case TColorSB::DCards:
      return qRgba(MakeWhole(0.7 * r), 0, r, a);
  }
  return qRgba(r, g, b, a);
}

// A percentage of zero or below returns the pixel untouched; the header's setter keeps the
// button's own value within 0 to 100.
QRgb LightenRgb(QRgb c, int p) {
  if (p <= 0) return c;
  return qRgba(Lighten(qRed(c), p), Lighten(qGreen(c), p), Lighten(qBlue(c), p), qAlpha(c));
}

// These three pick the skin set for a height: up to 30 pixels uses set "29", whose ends are 8
// pixels wide at a design height of 30; up to 45 uses "44" (13 at 45); anything taller uses "59"
// (17 at 60).
const char* SetName(int height) {
  return height <= 30 ? "29" : height <= 45 ? "44" : "59";
}
int NaturalEnd(int height) {
  return height <= 30 ? 8 : height <= 45 ? 13 : 17;
}
int BaseHeight(int height) {
  return height <= 30 ? 30 : height <= 45 ? 45 : 60;
}

}  // namespace

QRgb TransformSB(QRgb c, TColorSB s, int light, bool nata) {
  const int r = qRed(c), g = qGreen(c), b = qBlue(c), a = qAlpha(c);
  if (!nata) return LightenRgb(Exchange(r, g, b, a, s), light);
  // Near-red means within a Euclidean distance of 180 from pure red: (255, 0, 0) is at 0, while
  // grey (100, 100, 100) is at about 210 and does not count.
  const bool nearRed = std::sqrt(double((r - 255) * (r - 255) + g * g + b * b)) < 180;
  // In the alternative style the DCards scheme recolours and lightens only near-red pixels and
  // returns every other pixel unchanged; the other schemes swap channels everywhere but lighten
  // only the near-red pixels.
  if (s == TColorSB::DCards) {
    if (!nearRed) return c;
    return LightenRgb(qRgba(MakeWhole(0.6 * r), MakeWhole(0.7 * g), r, a), light);
  }
  const QRgb x = Exchange(r, g, b, a, s);
  return nearRed ? LightenRgb(x, light) : x;
}

TKuvCardsButton::TKuvCardsButton(QWidget* parent) : QAbstractButton(parent) {
  // The art resources are set up before any skin is read, and the starting height of 30 matches
  // the default height setting.
  InitArtResources();
  resize(100, 30);
  setAttribute(Qt::WA_Hover);
  // Strong focus lets both the Tab key and a click focus the button, which the focus mark in
  // Render depends on.
  setFocusPolicy(Qt::StrongFocus);
}

// Each setter goes through Set, which repaints only when the value really changes.
void TKuvCardsButton::SetColorSB(TColorSB v) {
  Set(FColorSB, v);
}
void TKuvCardsButton::SetColorMouse(QColor v) {
  Set(FColorMouse, v);
}
void TKuvCardsButton::SetLightFont(bool v) {
  Set(FLightFont, v);
}
void TKuvCardsButton::SetGrayDis(bool v) {
  Set(FGrayDis, v);
}
void TKuvCardsButton::SetKLightSB(int v) {
  // Out-of-range lightening is clamped, so 150 is stored as 100 and -5 as 0.
  Set(FKLightSB, std::clamp(v, 0, 100));
}
void TKuvCardsButton::SetKontur(bool v) {
  Set(FKontur, v);
}
void TKuvCardsButton::SetSmooth(bool v) {
  Set(FSmooth, v);
}
void TKuvCardsButton::SetNata(bool v) {
  Set(FNata, v);
}
void TKuvCardsButton::SetLayout(TButtonLayout v) {
  Set(FLayout, v);
}
void TKuvCardsButton::SetMargin(int v) {
  Set(FMargin, v);
}
void TKuvCardsButton::SetFontColor(QColor v) {
  Set(FFontColor, v);
}

// The field is stored directly and the height is applied with a resize, which repaints the button
// by itself.
void TKuvCardsButton::SetHeightSB(THeightSB v) {
  FHeightSB = v;
  const int h = v == THeightSB::D30 ? 30 : v == THeightSB::D45 ? 45 : 60;
  if (height() != h) resize(width(), h);
}

int TKuvCardsButton::SizeClass(int height) {
  // A button resized to any other height, say 40, falls into class 0 and is drawn with scaled skin
  // ends and without a shading table.
  return height == 30 ? 1 : height == 45 ? 2 : height == 60 ? 3 : 0;
}

int TKuvCardsButton::EndWidth(int height) {
  // Scales the end width of the chosen skin set to the real height: at 40 pixels the 44 set
  // applies, so 13 * 40 / 45 = 11.56 before MakeWhole; at exactly 30, 45 or 60 the natural width
  // (8, 13 or 17) comes back.
  return MakeWhole(double(NaturalEnd(height)) * height / BaseHeight(height));
}

QImage TKuvCardsButton::Skin(const QString& piece) const {
  // The resource name combines the style prefix, the set for the current height and the piece
  // name: a 45-pixel button in the usual style asks for ":/RCDATA/R44_L". The conversion to ARGB32
  // is required because the loop below reads each scan line as an array of QRgb.
  QImage img(QString(":/RCDATA/%1%2_%3").arg(FNata ? "Q" : "R", SetName(height()), piece));
  img = img.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x)
      line[x] = TransformSB(line[x], FColorSB, FKLightSB, FNata);
  }
  return img;
}

// Builds the face from a left end, a right end and a middle between them; the bottom row is never
// painted and stays transparent.
QImage TKuvCardsButton::PaintFace() const {
  const int w = width(), h = height();
  const int cls = SizeClass(h);
  const int e = EndWidth(h);
  QImage face(w, h, QImage::Format_ARGB32);
  face.fill(Qt::transparent);
  QPainter p(&face);
  auto drawEnd = [&](QImage skin, int x) {
    const QRect target(x, 0, e, h - 1);
    // At an odd height with smoothing on, the end is resized by ResizePng and then drawn at its
    // own size; otherwise the painter stretches it into the target.
    if (cls == 0 && FSmooth) {
      ResizePng(skin, target.width(), target.height());
      p.drawImage(target.topLeft(), skin);
    } else {
      p.drawImage(target, skin);
    }
  };
  drawEnd(Skin("L"), 0);
  drawEnd(Skin("R"), w - e - 1);
  // The stretched middle skin is used for odd heights, the DCards scheme and the alternative
  // style; every other face gets one row per pixel from the shading table of its size class.
  if (cls == 0 || FColorSB == TColorSB::DCards || FNata) {
    p.drawImage(QRect(e, 0, w - 2 * e, h - 1), Skin("2"));
  } else {
    const std::vector<uint32_t> table = ShadingTable(cls - 1);
    for (int i = 1; i <= h - 1; ++i) {
      // The table entries are stored as BGR values, and each row goes through the same scheme and
      // lightening as the skin pixels, with the alternative-style rule turned off.
      const QRgb c = TransformSB(FromBgr(table[i - 1]).rgb(), FColorSB, FKLightSB, false);
      // The row is skipped when the ends leave no space between them.
      if (w - 2 * e - 1 > 0) p.fillRect(QRect(e, i - 1, w - 2 * e - 1, 1), QColor::fromRgba(c));
    }
  }
  return face;
}

// With a negative margin the caption is centred, so only one end width is held back. Otherwise the
// caption starts after the glyph plus a per-class inset and stops half an end before the right
// edge: a 100 x 30 button without an icon has e = 8, starts at 25 and gets 100 - 25 - 4 = 71
// pixels. The inset has to match the one Render uses.
int TKuvCardsButton::CaptionRoom() const {
  const int h = height(), cls = SizeClass(h), e = EndWidth(h);
  const int glyph = icon().isNull() ? 0 : iconSize().width();
  if (FMargin < 0) return width() - e;
  const int start = glyph + (cls == 0   ? MakeWhole(e * 1.6) + 10
                             : cls == 1 ? 25
                             : cls == 2 ? 28
                                        : 30);
  return width() - start - e / 2;
}

QFont TKuvCardsButton::CaptionFont() const {
  QFont f = font();
  if (text().isEmpty()) return f;
  const int room = CaptionRoom();
  const bool pixels = f.pixelSize() > 0;
  // The font shrinks from its own unit: one pixel per step for pixel-sized fonts and half a point
  // per step otherwise.
  const double base = pixels ? f.pixelSize() : f.pointSizeF();
  // A large font percentage must not fill the face from edge to edge either.
  const int tall = height() * 17 / 20;
  auto spills = [&] {
    const QFontMetrics m(f);
    return m.horizontalAdvance(WithoutMnemonic(text())) > room || (tall > 0 && m.height() > tall);
  };
  // Shrinks until the caption fits both the width and the height limit, but never below half the
  // starting size: a 10-point font can go no lower than 5 points, so the loop runs at most ten
  // steps.
  for (double size = base; spills() && size > base * 0.5;) {
    size = std::max(base * 0.5, size - (pixels ? 1.0 : 0.5));
    if (pixels)
      f.setPixelSize(std::max(1, int(size)));
    else
      f.setPointSizeF(size);
  }
  return f;
}

// Reports what is still over after shrinking, as the larger of the width excess and the excess of
// the line height over the full button height. A caption 80 pixels wide with 71 pixels of room
// gives 9.
int TKuvCardsButton::CaptionShortfall() const {
  if (text().isEmpty()) return 0;
  const QFontMetrics m(CaptionFont());
  return std::max(
      {0, m.horizontalAdvance(WithoutMnemonic(text())) - CaptionRoom(), m.height() - height()});
}

QImage TKuvCardsButton::Render() const {
  const int w = width(), h = height();
  const int cls = SizeClass(h);
  const int e = EndWidth(h);
  const bool pressed = isDown();
  // A pressed button draws its face, caption and focus mark one pixel further right and down.
  const int shift = pressed ? 1 : 0;
  QImage face = PaintFace();

  // Glyph.
  QSize glyph(0, 0);
  if (!icon().isNull()) {
    // The disabled icon mode gives a greyed glyph; the glyph is painted into the face before the
    // face is scaled to the screen.
    const QPixmap pm = icon().pixmap(iconSize(), isEnabled() ? QIcon::Normal : QIcon::Disabled);
    glyph = pm.size();
    const int inset = cls == 0 ? MakeWhole(e * 1.6) : (cls == 1 ? 15 : cls == 2 ? 18 : 20);
    int gx = inset;
    if (FLayout == TButtonLayout::GlyphRight) gx = w - inset - glyph.width();
    // GlyphTop only centres the glyph horizontally; in every layout the glyph is centred
    // vertically over the painted h - 1 rows.
    if (FLayout == TButtonLayout::GlyphTop) gx = (w - glyph.width()) / 2;
    QPainter gp(&face);
    gp.drawPixmap(gx, (h - glyph.height() - 1) / 2, pm);
  }

  // The caption is drawn in the screen's real pixels; the skin is a bitmap and is stretched.
  const double dpr = std::max(1.0, devicePixelRatioF());
  // The output image uses device pixels, so at a ratio of 2 a 100 x 30 button becomes 200 x 60,
  // and the face is stretched into it with smoothing.
  QImage out(MakeWhole(w * dpr), MakeWhole(h * dpr), QImage::Format_ARGB32_Premultiplied);
  out.setDevicePixelRatio(dpr);
  out.fill(Qt::transparent);
  QPainter p(&out);
  p.setRenderHint(QPainter::SmoothPixmapTransform, dpr > 1.0);
  p.drawImage(shift, shift, face);

  // Caption.
  QColor colour = FFontColor;
  if (FLightFont && FMouseInPos) colour = FColorMouse;
  // The grey used for a disabled button takes precedence over the hover colour.
  if (!isEnabled() && FGrayDis) colour = QColor(0xC0, 0xC0, 0xC0);
  // In the alternative style the caption is raised by one pixel.
  QRect text(shift, shift - (FNata ? 1 : 0), w, h);
  p.setFont(CaptionFont());
  p.setPen(colour);
  if (FMargin < 0) {
    p.drawText(text, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, this->text());
  } else {
    // Uses the same offset as CaptionRoom. With GlyphRight the offset is kept free at the right
    // edge and the caption is aligned against it.
    const int start = glyph.width() + (cls == 0   ? MakeWhole(e * 1.6) + 10
                                       : cls == 1 ? 25
                                       : cls == 2 ? 28
                                                  : 30);
    if (FLayout == TButtonLayout::GlyphRight)
      p.drawText(text.adjusted(0, 0, -start, 0),
                 Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                 this->text());
    else
      p.drawText(text.adjusted(start, 0, 0, 0),
                 Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                 this->text());
  }

  // Focus mark.
  if (hasFocus() && FKontur) {
    // There is one entry per colour scheme, in the order of the eight TColorSB values, and they
    // are read with FromBgr.
    static const uint32_t kOutline[8] = {0xC8C8FF, 0xFFC8C8, 0xC8FFC8, 0xC8FFC8,
                                         0xC8C8FF, 0xC8FFFF, 0x4080FF, 0x32AFC8};
    static const uint32_t kDots[8] = {0x00FFFF, 0xFF0000, 0xFF0000, 0x00FF00,
                                      0x0000FF, 0xFFFFFF, 0xFFFFFF, 0xFFB4DC};
    const int s = int(FColorSB);
    if (!FNata) {
      int ix, iy, corner;
      // Odd heights place the outline from the end width and the height: a 40-pixel button has b =
      // 5, so it is inset 5 pixels from the top and has a corner of 10. The fixed classes use set
      // insets: at 100 x 30 this gives the rectangle (7, 4, 85, 21) with a radius of 3.5.
      if (cls == 0) {
        const int b = h <= 20 ? 3 : h <= 30 ? 4 : h <= 60 ? 5 : 6;
        ix = MakeWhole(0.8 * e);
        iy = b;
        corner = 2 * b;
      } else {
        ix = cls == 1 ? 7 : cls == 2 ? 9 : 11;
        iy = cls == 1 ? 4 : cls == 2 ? 5 : 6;
        corner = ix;
      }
      p.setPen(QPen(FromBgr(kOutline[s]), 1));
      p.setBrush(Qt::NoBrush);
      p.drawRoundedRect(QRect(ix + shift, iy + shift, w - 2 * ix - 1, h - 2 * iy - 1), corner / 2.0,
                        corner / 2.0);
      // A second line inside the first: one pixel is too faint to find the focus by.
      p.drawRoundedRect(QRect(ix + 1 + shift, iy + 1 + shift, w - 2 * ix - 3, h - 2 * iy - 3),
                        corner / 2.0, corner / 2.0);
    } else {
      // The alternative style marks focus with a vertically centred dot near each end instead of
      // an outline: 5 pixels across on a 45-pixel button, inset 13 from each side.
      const int g = h <= 20 ? 3 : h <= 30 ? 4 : h <= 45 ? 5 : h <= 60 ? 6 : 7;
      const int inset = cls == 0 ? MakeWhole(0.8 * e) : (cls == 1 ? 10 : cls == 2 ? 13 : 15);
      p.setRenderHint(QPainter::Antialiasing);
      p.setPen(Qt::NoPen);
      p.setBrush(FromBgr(kDots[s]));
      const int top = (h - g) / 2 + shift;
      p.drawEllipse(QRect(inset + shift, top, g, g));
      p.drawEllipse(QRect(w - inset - g + shift, top, g, g));
    }
  }
  return out;
}

void TKuvCardsButton::paintEvent(QPaintEvent*) {
  const QImage img = Render();
  QPainter p(this);
  p.drawImage(0, 0, img);
  // The signal is sent after the picture is on the widget, on every paint, and carries the state
  // that was drawn.
  emit OnDrawButton(rect(), isDown(), isEnabled(), hasFocus());
}

void TKuvCardsButton::enterEvent(QEnterEvent* e) {
  // The hover flag is set before the repaint so that the caption picks up the hover colour; the
  // signal is sent last.
  FMouseInPos = true;
  update();
  QAbstractButton::enterEvent(e);
  emit OnMouseEnter();
}

void TKuvCardsButton::leaveEvent(QEvent* e) {
  FMouseInPos = false;
  update();
  QAbstractButton::leaveEvent(e);
  emit OnMouseLeave();
}

void TKuvCardsButton::changeEvent(QEvent* e) {
  // The enabled state changes the glyph mode and the caption colour, and the font changes
  // CaptionFont, so both need a repaint.
  if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) update();
  QAbstractButton::changeEvent(e);
}

void TKuvCardsButton::mouseDoubleClickEvent(QMouseEvent* e) {
  // A double click counts as a second press.
  mousePressEvent(e);
}

}  // namespace zarnet
