// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/deck_faces.h"

#include <QColor>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <QTransform>
#include <algorithm>

#include "table/art_names.h"

namespace zarnet {

namespace {

// Indexed by suit 0..3, giving the suit word that ends a deck element name, as in "jack_club".
const char* const kDeckSuits[4] = {"heart", "diamond", "club", "spade"};

// Only saturated, bright colours with a hue of 0..22 or 335..359 count as red, so pure red (hue 0,
// saturation 255, value 255) passes and greys, whose saturation is low, never do.
bool Reddish(const QColor& c) {
  const int h = c.hsvHue();
  return c.hsvSaturation() > 90 && c.value() > 80 && (h <= 22 || h >= 335);
}

// Each channel moves linearly from a (t = 0) to b (t = 1); the result is opaque, but EachPixel
// puts the pixel's own alpha back.
QColor Blend(const QColor& a, const QColor& b, double t) {
  return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t,
                          a.greenF() + (b.greenF() - a.greenF()) * t,
                          a.blueF() + (b.blueF() - a.blueF()) * t);
}

// Recolours the pixels of an ARGB32 picture in place, keeping alpha.
template <class F>
void EachPixel(QImage& img, F f) {
  for (int y = 0; y < img.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
    for (int x = 0; x < img.width(); ++x) {
      // Fully transparent pixels are left alone; the channels are read unpremultiplied, so callers
      // convert to Format_ARGB32 first.
      if (qAlpha(line[x]) == 0) continue;
      const QColor c = f(QColor(line[x]));
      line[x] = qRgba(c.red(), c.green(), c.blue(), qAlpha(line[x]));
    }
  }
}

// Multiplies each channel by the paper channel over 255, so white turns into the paper colour and
// black stays black; a channel of 200 under paper 230 gives 200*230/255 = 180.
void Paper(QImage& img, QRgb paper) {
  const int pr = qRed(paper), pg = qGreen(paper), pb = qBlue(paper);
  EachPixel(img, [&](QColor c) {
    return QColor(c.red() * pr / 255, c.green() * pg / 255, c.blue() * pb / 255);
  });
}

// Reddish pixels are kept. Robes turns the hue of pixels with saturation 50 or more, grey uses the
// 0.299/0.587/0.114 luma weights, and any other mode tints the luma: l = 0.5 gives 0.59, 0.49,
// 0.35.
void Court(QImage& img, int fx, int hueTurn) {
  if (fx == kCourtPlain) return;
  EachPixel(img, [&](QColor c) {
    if (Reddish(c)) return c;  // the suit colour stays readable
    if (fx == kCourtRobes) {
      if (c.hsvSaturation() < 50) return c;
      return QColor::fromHsv((c.hsvHue() + hueTurn) % 360, c.hsvSaturation(), c.value());
    }
    const double l = 0.299 * c.redF() + 0.587 * c.greenF() + 0.114 * c.blueF();
    if (fx == kCourtGrey) return QColor::fromRgbF(l, l, l);
    return QColor::fromRgbF(std::min(1.0, l * 1.08 + 0.05), std::min(1.0, l * 0.92 + 0.03),
                            l * 0.70);
  });
}

// SourceAtop paints the rim only where the card already has alpha. The painter is scaled so design
// coordinates land on the pixel size.
void Rim(QImage& img, QRgb colour, QSize design) {
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  p.setCompositionMode(QPainter::CompositionMode_SourceAtop);  // only on the card itself
  if (design != img.size())
    p.scale(double(img.width()) / design.width(), double(img.height()) / design.height());
  // A stroke of 2 below 100 design pixels wide, else 3.5, inset by half its width so it stays
  // inside the edge; the corner radius is 7% of the design width, 9.8 for a card 140 wide.
  const double w = design.width() < 100 ? 2.0 : 3.5;
  p.setPen(QPen(QColor(colour), w));
  p.setBrush(Qt::NoBrush);
  const double r = design.width() * 0.07;
  p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(design)).adjusted(w / 2, w / 2, -w / 2, -w / 2), r,
                    r);
}

}  // namespace

// Suit 1 turns red ink to hue 222 with its value lowered by 30 but kept at least 60. Suit 2 blends
// dark, near-grey pixels (channel spread at most 50, brightest at most 150) toward green, fully at
// 0 and half at 75. Other suits are unchanged.
void FourColourInk(QImage& img, int suit) {
  if (suit == 1) {
    EachPixel(img, [](QColor c) {
      if (!Reddish(c)) return c;
      return QColor::fromHsv(222, c.hsvSaturation(), std::max(60, c.value() - 30));
    });
  } else if (suit == 2) {
    const QColor green(0x0b, 0x6e, 0x2a);
    EachPixel(img, [&](QColor c) {
      const int mx = std::max({c.red(), c.green(), c.blue()}),
                mn = std::min({c.red(), c.green(), c.blue()});
      if (mx - mn > 50 || mx > 150) return c;
      return Blend(c, green, 1.0 - mx / 150.0);
    });
  }
}

bool FourColourApplies(int design) {
  // Hearts, bells, acorns and leaves have their own colours.
  return design >= 0 && design <= 47 && design != 29 && design != 30 && design != 47;
}

// The base name from its third character holds the rank code: 2J, 3Q, 4K and 5A map to jack,
// queen, king and 1, anything else to its number. Slot 6 gives suit (6-1)%4 = 1, diamond. A slot
// with no base name gives an empty string.
QString DeckElement(int slot) {
  const QString base = FaceBaseName(slot);
  if (base.isEmpty()) return {};
  const QString rank = base.mid(2);
  QString deckRank;
  if (rank == "2J")
    deckRank = "jack";
  else if (rank == "3Q")
    deckRank = "queen";
  else if (rank == "4K")
    deckRank = "king";
  else if (rank == "5A")
    deckRank = "1";
  else
    deckRank = QString::number(rank.toInt());
  const int suit = slot >= 41 ? (slot - 41) % 4 : (slot - 1) % 4;
  return deckRank + "_" + kDeckSuits[suit];
}

// An unknown slot has an empty base name and so is no court card.
bool IsCourtSlot(int slot) {
  const QString rank = FaceBaseName(slot).mid(2);
  return rank == "2J" || rank == "3Q" || rank == "4K";
}

QImage RenderDeckFace(QSvgRenderer& deck, const DeckFace& face, QSize design, QSize pixels) {
  if (!deck.isValid() || !deck.elementExists(face.element)) return {};
  QImage img(pixels, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  {
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    deck.render(&p, face.element, QRectF(QPointF(0, 0), QSizeF(pixels)));
  }
  // EachPixel needs unpremultiplied channels.
  img = img.convertToFormat(QImage::Format_ARGB32);
  const DeckLook& look = face.look;
  // Court leaves red ink untouched, so FourColourInk still finds it afterwards; paper tints
  // everything before the rim is drawn, so the rim keeps its own colour.
  if (face.court) Court(img, look.court, look.robeHue);
  if (look.fx & kFourColour) FourColourInk(img, face.suit);
  if (look.fx & kPaper) Paper(img, look.paper);
  if (look.fx & kRim) Rim(img, look.rim, design);
  return img;
}

QImage RenderDeckBack(QSvgRenderer& deck, int hueTurn, QSize pixels, bool small) {
  if (!deck.isValid() || !deck.elementExists("back")) return {};
  const QRectF bounds = deck.boundsOnElement("back");
  // A back drawn landscape is rendered at the transposed size and turned 90 degrees, so the result
  // is always `pixels` in size.
  const bool landscape = bounds.width() > bounds.height();
  QImage img(landscape ? pixels.transposed() : pixels, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  // Small backs get a white ground so no transparency shows through.
  if (small) p.fillRect(img.rect(), Qt::white);
  deck.render(&p, "back", QRectF(QPointF(0, 0), img.size()));
  p.end();
  if (landscape) img = img.transformed(QTransform().rotate(90));
  if (hueTurn) {
    img = img.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
      QRgb* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < img.width(); ++x) {
        QColor c(line[x]);
        // Pixels below saturation 30, including fully transparent ones, keep their colour.
        if (c.hsvSaturation() < 30) continue;
        c = QColor::fromHsv((c.hsvHue() + hueTurn) % 360, c.hsvSaturation(), c.value());
        line[x] = qRgba(c.red(), c.green(), c.blue(), qAlpha(line[x]));
      }
    }
  }
  return img;
}

QByteArray WriteDeckFaces(const std::map<QString, DeckFace>& faces) {
  QByteArray out;
  QTextStream s(&out);
  for (const auto& [name, f] : faces) {
    // One line per face with ten space-separated fields; paper and rim are in hex without a
    // prefix, the rest in decimal.
    s << name << ' ' << f.deck << ' ' << f.element << ' ' << f.suit << ' ' << int(f.court) << ' '
      << f.look.fx << ' ' << Qt::hex << f.look.paper << ' ' << f.look.rim << Qt::dec << ' '
      << f.look.court << ' ' << f.look.robeHue << '\n';
  }
  s.flush();
  return out;
}

std::map<QString, DeckFace> ReadDeckFaces(const QByteArray& text) {
  std::map<QString, DeckFace> faces;
  // simplified() collapses runs of whitespace. Blank or malformed lines fail the ten-field test. A
  // line is dropped unless all seven numbers parse and the suit is 0..3. A later line with the
  // same name replaces an earlier one.
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    if (f.size() != 10) continue;
    bool ok[7];
    DeckFace face;
    face.deck = QString::fromLatin1(f[1]);
    face.element = QString::fromLatin1(f[2]);
    face.suit = f[3].toInt(&ok[0]);
    face.court = f[4].toInt(&ok[1]) != 0;
    face.look.fx = f[5].toUInt(&ok[2]);
    face.look.paper = f[6].toUInt(&ok[3], 16);
    face.look.rim = f[7].toUInt(&ok[4], 16);
    face.look.court = f[8].toInt(&ok[5]);
    face.look.robeHue = f[9].toInt(&ok[6]);
    if (std::all_of(ok, ok + 7, [](bool b) { return b; }) && face.suit >= 0 && face.suit < 4)
      faces[QString::fromLatin1(f[0])] = face;
  }
  return faces;
}

QByteArray WriteDeckBacks(const std::map<QString, DeckBack>& backs) {
  QByteArray out;
  for (const auto& [name, b] : backs)
    out += name.toLatin1() + ' ' + b.deck.toLatin1() + ' ' + QByteArray::number(b.hueTurn) + '\n';
  return out;
}

std::map<QString, DeckBack> ReadDeckBacks(const QByteArray& text) {
  std::map<QString, DeckBack> backs;
  // A line needs exactly three fields and an integer hue; as with faces, a repeated name keeps the
  // last line.
  for (const QByteArray& line : text.split('\n')) {
    const QList<QByteArray> f = line.simplified().split(' ');
    bool ok = false;
    if (f.size() == 3) {
      const int hue = f[2].toInt(&ok);
      if (ok) backs[QString::fromLatin1(f[0])] = {QString::fromLatin1(f[1]), hue};
    }
  }
  return backs;
}

}  // namespace zarnet
