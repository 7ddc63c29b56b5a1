// SPDX-License-Identifier: GPL-3.0-or-later
// Back sets: the decks' own backs, and painted sets of suits, crowns, checks, argyle,
// knights, animals, flowers, plaids, geometric figures and folk ornament.
#include <QDir>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <map>

#include "table/art_names.h"
#include "table/card_paint.h"
#include "table/deck_faces.h"
#include "tools/libgen/libgen.h"

namespace libgen {

namespace {

// The decks' own backs; a deck whose back is a logo is left out, and one back is
// shown a second time in other colours to fill the week.
struct DeckBackChoice {
  const char* deck;
  int hueTurn;
};

const DeckBackChoice kDeckBacks[2][7] = {{{"svg-ancient-egyptians", 0},
                                          {"svg-jolly-royal", 0},
                                          {"svg-nicu-ornamental", 0},
                                          {"svg-oxygen", 0},
                                          {"svg-oxygen-air", 0},
                                          {"svg-oxygen-white", 0},
                                          {"svg-standard", 0}},
                                         {{"svg-dondorf", 0},
                                          {"svg-gm-paris", 0},
                                          {"svg-future", 0},
                                          {"svg-xskat-french", 0},
                                          {"svg-penguins", 0},
                                          {"svg-oxygen", 200},
                                          {"svg-nicu-white", 0}}};

QImage DeckBack(const QString& folder, const DeckBackChoice& choice, int w, int h) {
  const QDir dir(folder + "/" + choice.deck);
  const QStringList files = dir.entryList({"*.svgz", "*.svg"}, QDir::Files);
  if (files.isEmpty()) return {};
  QSvgRenderer r(dir.filePath(files.first()));
  return zarnet::RenderDeckBack(r, choice.hueTurn, QSize(w, h), w < 100);
}

}  // namespace

bool PaintBackSets(artgen::Sink& sink, const QString& decks, QStringList* used) {
  QTransform quarter;
  quarter.rotate(90);
  bool ok = true;
  const struct {
    const char* suffix;
    int w, h;
  } sizes[] = {{"", 69, 94}, {"B", 146, 198}, {"U", 126, 198}};
  for (const auto& s : sizes) {
    for (int set = 0; set <= 12; ++set) {
      if (set == 0 && QString(s.suffix) != "U") continue;  // the program carries the rest of set 0
      for (int back = 1; back <= zarnet::BackCount(set); ++back) {
        QImage img;
        if (set == 0)
          img = artgen::PaintBack(back - 1, s.w, s.h);
        else if (set <= 2) {
          img = DeckBack(decks, kDeckBacks[set - 1][back - 1], s.w, s.h);
          *used << kDeckBacks[set - 1][back - 1].deck;
        } else
          img = zarnet::PaintBackOfSet(set, back, QSize(s.w, s.h), QSize(s.w, s.h));
        if (img.isNull()) {
          std::fprintf(stderr, "zarnet-libgen: no back %d of set %d\n", back, set);
          ok = false;
          continue;
        }
        if (s.w < 100) img = img.convertToFormat(QImage::Format_RGB32);  // small backs are opaque
        sink.Raw("RCDATA", zarnet::BackResourceName(back, set, false, s.suffix), PalettePng(img));
        sink.Raw("RCDATA", zarnet::BackResourceName(back, set, true, s.suffix),
                 PalettePng(img.transformed(quarter)));
      }
    }
  }
  // Which deck each of the decks' own backs comes from, for screens of finer pixels.
  std::map<QString, zarnet::DeckBack> list;
  for (int set = 1; set <= 2; ++set)
    for (int back = 1; back <= zarnet::BackCount(set); ++back)
      list[zarnet::BackResourceName(back, set, false, "")] = {
          kDeckBacks[set - 1][back - 1].deck, kDeckBacks[set - 1][back - 1].hueTurn};
  sink.Raw(zarnet::kDeckFacesType, zarnet::kDeckBacksName, zarnet::WriteDeckBacks(list));
  return ok;
}

}  // namespace libgen
