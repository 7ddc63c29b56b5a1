// SPDX-License-Identifier: GPL-3.0-or-later
// Face designs rendered from the free SVG card decks. There are fewer decks than
// designs, so most decks give several designs: the plain deck, four-colour suits,
// tinted card stock, a coloured rim, and court figures in sepia, grey or other robes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "table/art_names.h"
#include "table/deck_faces.h"
#include "tools/libgen/libgen.h"

namespace libgen {

namespace {

using zarnet::kCourtGrey;
using zarnet::kCourtPlain;
using zarnet::kCourtRobes;
using zarnet::kCourtSepia;
using zarnet::kFourColour;
using zarnet::kPaper;
using zarnet::kRim;

// One row of kLooks per design number: the deck folder to render from, the fx flags, the paper
// tint and rim colour that the kPaper and kRim flags use, and the court effect.
struct Look {
  int design;
  const char* deck;  // folder under the decks folder
  unsigned fx;
  QRgb paper;
  QRgb rim;
  zarnet::CourtFx court;
  int robeHue;  // hue turn of the court robes for kCourtRobes
};

// Opaque ARGB colours, with the alpha byte at ff.
constexpr QRgb kIvory = 0xfffff4dc, kCream = 0xfffbeccb, kMint = 0xffe4f6e8, kSky = 0xffdfeefc,
               kPink = 0xfffbe3ea, kGold = 0xffc89a1e, kRed = 0xffb01c26, kBlue = 0xff1d479c,
               kGreen = 0xff1f7442, kSea = 0xffd4eef2;

// Designs whose number cards or aces belong to another design's part (see art_names)
// only need their own courts (and aces) here; the table gives every part one look.
const Look kLooks[] = {
    {1, "svg-nicu-ornamental", 0, 0, 0, kCourtPlain, 0},
    {2, "svg-oxygen", 0, 0, 0, kCourtPlain, 0},
    {3, "svg-ancient-egyptians", 0, 0, 0, kCourtPlain, 0},
    {4, "svg-jolly-royal", 0, 0, 0, kCourtPlain, 0},
    {5, "svg-nicu-white", 0, 0, 0, kCourtPlain, 0},
    {6, "svg-oxygen-white", kRim, 0, kRed, kCourtPlain, 0},
    {7, "svg-jolly-royal", 0, 0, 0, kCourtRobes, 120},
    {8, "svg-standard", 0, 0, 0, kCourtPlain, 0},
    {9, "svg-oxygen-air", 0, 0, 0, kCourtPlain, 0},
    {10, "svg-standard", 0, 0, 0, kCourtSepia, 0},
    {11, "svg-penguins", 0, 0, 0, kCourtPlain, 0},
    {12, "svg-nicu-ornamental", kPaper, kCream, 0, kCourtSepia, 0},
    {13, "svg-nicu-white", 0, 0, 0, kCourtRobes, 200},
    {14, "svg-jolly-royal", kFourColour | kRim, 0, kGold, kCourtPlain, 0},
    {15, "svg-oxygen-white", 0, 0, 0, kCourtPlain, 0},
    {16, "svg-standard", kFourColour, 0, 0, kCourtPlain, 0},
    {17, "svg-oxygen", kFourColour | kPaper, kMint, 0, kCourtPlain, 0},
    {18, "svg-oxygen-air", kPaper | kRim, kSky, kBlue, kCourtPlain, 0},
    {19, "svg-standard", 0, 0, 0, kCourtGrey, 0},
    {20, "svg-jolly-royal", 0, 0, 0, kCourtSepia, 0},
    {21, "svg-nicu-white", kPaper, kSea, 0, kCourtPlain, 0},
    {22, "svg-ancient-egyptians", kFourColour, 0, 0, kCourtPlain, 0},
    {23, "svg-nicu-ornamental", kFourColour, 0, 0, kCourtPlain, 0},
    {24, "svg-penguins", kFourColour | kPaper, kPink, 0, kCourtPlain, 0},
    {25, "svg-penguins", 0, 0, 0, kCourtRobes, 90},
    {26, "svg-oxygen-white", kPaper | kRim, kIvory, kGold, kCourtPlain, 0},
    {27, "svg-oxygen", 0, 0, 0, kCourtRobes, 150},
    {28, "svg-xskat-french", kFourColour, 0, 0, kCourtPlain, 0},
    {29, "svg-xskat-german", 0, 0, 0, kCourtPlain, 0},
    {30, "svg-xskat-german", kPaper | kRim, kIvory, kGreen, kCourtPlain, 0},
    {31, "svg-xskat-french", 0, 0, 0, kCourtPlain, 0},
    {32, "svg-dondorf", 0, 0, 0, kCourtPlain, 0},
    {33, "svg-dondorf", kFourColour, 0, 0, kCourtPlain, 0},
    {34, "svg-dondorf", kPaper, kCream, 0, kCourtSepia, 0},
    {35, "svg-gm-paris", 0, 0, 0, kCourtPlain, 0},
    {36, "svg-gm-paris", kFourColour, 0, 0, kCourtPlain, 0},
    {37, "svg-gm-paris", kPaper | kRim, kIvory, kRed, kCourtPlain, 0},
    {38, "svg-tigullio-international", kPaper, kMint, 0, kCourtRobes, 120},
    {39, "svg-tigullio-international", kFourColour, 0, 0, kCourtPlain, 0},
    {40, "svg-oxygen-air", kFourColour | kPaper, kCream, 0, kCourtPlain, 0},
    {41, "svg-xskat-french", kRim, 0, kBlue, kCourtGrey, 0},
    {42, "svg-tigullio-international", kRim, 0, kGold, kCourtRobes, 240},
    {43, "svg-tigullio-international", kPaper | kRim, kPink, kBlue, kCourtPlain, 0},
    {44, "svg-gm-paris", kPaper, kCream, 0, kCourtSepia, 0},
    {45, "svg-jolly-royal", kPaper | kRim, kIvory, kRed, kCourtPlain, 0},
    {46, "svg-tigullio-international", 0, 0, 0, kCourtSepia, 0},
    {47, "svg-xskat-german", kPaper, kCream, 0, kCourtSepia, 0},
};

// Linear search of kLooks; returns nullptr for a design that has no row.
const Look* LookOf(int design) {
  for (const Look& l : kLooks)
    if (l.design == design) return &l;
  return nullptr;
}

// Maps a two-letter name prefix to suits 0..3 in the order Ch, Bu, Kr, Pi; any other prefix gives
// −1.
int SuitOfPrefix(const QString& prefix) {
  static const char* const p[4] = {"Ch", "Bu", "Kr", "Pi"};
  for (int i = 0; i < 4; ++i)
    if (prefix == p[i]) return i;
  return -1;
}

// Caches one SVG renderer per deck folder. A failed load is cached as null too, so its message is
// printed once and later calls return null without trying again.
class Decks {
 public:
  explicit Decks(QString folder) : folder_(std::move(folder)) {}

  // Takes the first .svgz or .svg file the listing returns. The map owns each renderer, so the
  // pointers it hands out stay valid as long as the Decks object lives.
  QSvgRenderer* Get(const QString& name) {
    auto it = open_.find(name);
    if (it != open_.end()) return it->second.get();
    const QDir dir(folder_ + "/" + name);
    const QStringList files = dir.entryList({"*.svgz", "*.svg"}, QDir::Files);
    std::unique_ptr<QSvgRenderer> r;
    if (!files.isEmpty()) r = std::make_unique<QSvgRenderer>(dir.filePath(files.first()));
    if (!r || !r->isValid()) {
      std::fprintf(stderr, "zarnet-libgen: no card deck in %s (package kdegames-card-data-kf5)\n",
                   qPrintable(dir.path()));
      r.reset();
    }
    return (open_[name] = std::move(r)).get();
  }

 private:
  QString folder_;
  std::map<QString, std::unique_ptr<QSvgRenderer>> open_;
};

// Describes what to draw for one slot: the deck element, the suit from the first two letters of
// the slot's base name (−1 when the name has no suit prefix), whether the slot is a court card,
// and the design's look.
zarnet::DeckFace FaceOf(const Look& look, int slot) {
  zarnet::DeckFace face;
  face.deck = look.deck;
  face.element = zarnet::DeckElement(slot);
  face.suit = SuitOfPrefix(zarnet::FaceBaseName(slot).left(2));
  face.court = zarnet::IsCourtSlot(slot);
  face.look = {look.fx, look.paper, look.rim, look.court, look.robeHue};
  return face;
}

// The German-suited deck shows bells, acorns and leaves; its symbols follow it.
void GermanSymbol(QPainter& p, int suit) {
  // The pen width is in the symbol's unit space, since the painter is scaled to 92% of the side.
  p.setPen(QPen(QColor(0x30, 0x20, 0x10), 0.035));
  switch (suit) {
    // Hearts keep the usual heart shape in red, without an outline.
    case 0:
      p.setPen(Qt::NoPen);
      p.setBrush(QColor(0xd0, 0x14, 0x1e));
      p.drawPath(artgen::SuitPath(0));
      break;
    case 1: {  // bell
      p.setBrush(QColor(0xe8, 0xb0, 0x20));
      p.drawEllipse(QPointF(0, 0.02), 0.4, 0.4);
      p.setBrush(QColor(0xb0, 0x30, 0x20));
      p.drawRect(QRectF(-0.4, -0.1, 0.8, 0.12));
      p.setBrush(QColor(0x30, 0x20, 0x10));
      p.drawEllipse(QPointF(0, 0.24), 0.07, 0.07);
      p.drawLine(QPointF(0, 0.24), QPointF(0, 0.42));
      p.setBrush(QColor(0xe8, 0xb0, 0x20));
      p.drawEllipse(QPointF(0, -0.43), 0.06, 0.06);
      break;
    }
    case 2: {  // acorn
      p.setBrush(QColor(0xb8, 0x78, 0x30));
      p.drawEllipse(QPointF(0, 0.1), 0.26, 0.34);
      p.setBrush(QColor(0x5a, 0x3a, 0x18));
      QPainterPath cap;
      cap.moveTo(-0.32, -0.06);
      cap.quadTo(0, -0.46, 0.32, -0.06);
      cap.closeSubpath();
      p.drawPath(cap);
      p.drawLine(QPointF(0, -0.3), QPointF(0.05, -0.48));
      break;
    }
    default: {  // leaf
      p.setBrush(QColor(0x2a, 0x8a, 0x2a));
      QPainterPath leaf;
      leaf.moveTo(0, -0.48);
      leaf.cubicTo(0.5, -0.2, 0.38, 0.22, 0, 0.3);
      leaf.cubicTo(-0.38, 0.22, -0.5, -0.2, 0, -0.48);
      p.drawPath(leaf);
      p.drawLine(QPointF(0, -0.36), QPointF(0, 0.48));
      break;
    }
  }
}

// Draws one suit symbol on a side × side image. The origin is moved to the centre and one unit is
// scaled to 92% of the side, so shapes drawn within ±0.5 fill the square. With kFourColour, suit 1
// becomes blue and suit 2 green. The German deck returns early with its own symbols, so neither
// ink colour nor rim applies to it.
QImage Symbol(const Look& look, int suit, int side) {
  QImage img = artgen::Blank(side, side);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  QColor ink = artgen::SuitColor(suit);
  if (look.fx & kFourColour) {
    if (suit == 1) ink = QColor(0x1d, 0x47, 0xb8);
    if (suit == 2) ink = QColor(0x0b, 0x6e, 0x2a);
  }
  p.translate(side / 2.0, side / 2.0);
  p.scale(side * 0.92, side * 0.92);
  if (QString(look.deck) == "svg-xskat-german") {
    GermanSymbol(p, suit);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
  }
  // kRim outlines the symbol in the look's rim colour, 0.06 units wide.
  if (look.fx & kRim)
    p.setPen(QPen(QColor(look.rim), 0.06));
  else
    p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPath(artgen::SuitPath(suit));
  p.end();
  return img.convertToFormat(QImage::Format_ARGB32);
}

// Small faces are bitmaps in the store: lay them on white as the loader will.
QImage Flatten(const QImage& img) {
  QImage flat(img.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  QPainter p(&flat);
  p.drawImage(0, 0, img);
  return flat;
}

}  // namespace

// Raw bytes of the deck's first .svgz or .svg file; an empty array when there is no such file or
// it cannot be opened.
QByteArray DeckFile(const QString& folder, const QString& deck) {
  const QDir dir(folder + "/" + deck);
  const QStringList files = dir.entryList({"*.svgz", "*.svg"}, QDir::Files);
  if (files.isEmpty()) return {};
  QFile f(dir.filePath(files.first()));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Paints every face and suit symbol for the designs of one library. It returns false before
// writing anything if a deck is missing; otherwise it returns false after writing whatever it
// could, when a face or symbol failed. Resources that several designs share are painted once, with
// the look of the design that owns them.
bool PaintFaceLibrary(artgen::Sink& sink, const QString& library, const QString& folder,
                      QStringList* used) {
  Decks decks(folder);
  // Every deck first, so a missing package is said once, not per picture.
  for (const Look& look : kLooks)
    if (zarnet::FaceLibrary(look.design) == library && !decks.Get(look.deck)) return false;
  std::map<QString, bool> done;
  // The list of faces, for screens of finer pixels.
  std::map<QString, zarnet::DeckFace> vectors;
  bool ok = true;
  for (int design = 1; design <= 47; ++design) {
    if (zarnet::FaceLibrary(design) != library) continue;
    const bool wide = zarnet::IsWideDesign(design);
    // The owner of a shared part is the design of this library that carries it as its own.
    auto owner = [&](const QString& name) -> const Look* {
      // Characters 4 to 6 of a resource name give its part code. The owner is the first design of
      // this library whose DesignPart matches, so a design that borrows another design's numbers
      // or aces gets them in the lender's look.
      const QString part = name.mid(4, 3);
      for (int d = 1; d <= 47; ++d)
        if (zarnet::FaceLibrary(d) == library && zarnet::DesignPart(d) == part) return LookOf(d);
      return nullptr;
    };
    for (const bool large : {false, true}) {
      for (int slot = 1; slot <= 56; ++slot) {
        const QString name = zarnet::FaceResourceName(slot, design, large);
        // An empty name means this design has no picture for the slot; done skips a name another
        // design, or the other size, has already written.
        if (name.isEmpty() || done.count(name)) continue;
        done[name] = true;
        const Look* look = owner(name);
        // used gathers the deck folder of every face painted, with repeats.
        if (look) *used << look->deck;
        // Large faces are 146 × 198 for wide designs and 126 × 198 otherwise; small ones are 69 ×
        // 94.
        const QSize size = large ? QSize(wide ? 146 : 126, 198) : QSize(69, 94);
        QImage img;
        if (look) {
          const zarnet::DeckFace face = FaceOf(*look, slot);
          img = zarnet::RenderDeckFace(*decks.Get(look->deck), face, size, size);
          // Only small faces are listed in the vector list written at the end.
          if (!large) vectors[name] = face;
        }
        if (img.isNull()) {
          std::fprintf(stderr, "zarnet-libgen: cannot paint %s\n", qPrintable(name));
          ok = false;
          continue;
        }
        // Small faces are flattened before the ellipse is inverted, so the inversion acts on the
        // same white-backed pixels the loader will have.
        if (!large) img = Flatten(img);
        // The store inverts this ellipse of every library face once it is loaded.
        zarnet::InvertEllipse(img, zarnet::FaceEllipse(large, wide));
        sink.Raw("RCDATA", name, PalettePng(img));
      }
      for (int suit = 0; suit < 4; ++suit) {
        const QString name = zarnet::SuitResourceName(suit, design, large);
        if (done.count(name)) continue;
        done[name] = true;
        const Look* look = owner(name);
        // A suit symbol whose part has no owner marks the library as failed without printing a
        // message.
        if (!look) {
          ok = false;
          continue;
        }
        sink.Png(name, Symbol(*look, suit, large ? 40 : 20));
      }
    }
  }
  // The face list is written even when some pictures failed.
  sink.Raw(zarnet::kDeckFacesType, zarnet::kDeckFacesName, zarnet::WriteDeckFaces(vectors));
  return ok;
}

}  // namespace libgen
