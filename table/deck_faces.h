// SPDX-License-Identifier: GPL-3.0-or-later
// Faces and backs of the free SVG card decks in the treatment a design gives them
// (four-colour suits, tinted stock, a rim, recoloured court figures), at any pixel
// size. The libraries carry their decks and the lists below, so a finer screen
// renders every such card at its real pixel size.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <map>

class QSvgRenderer;

namespace zarnet {

enum DeckFx : unsigned {
  kFourColour = 1,  // diamonds blue, clubs green
  kPaper = 2,       // card stock tinted (multiplied) with the paper colour
  kRim = 4,         // a coloured rim along the card's edge
};
enum CourtFx { kCourtPlain, kCourtSepia, kCourtGrey, kCourtRobes };

struct DeckLook {
  unsigned fx = 0;
  QRgb paper = 0;
  QRgb rim = 0;
  int court = kCourtPlain;
  int robeHue = 0;  // hue turn of the court robes for kCourtRobes
};

// One face of a design: the deck (its folder name), the deck's element, and the look.
struct DeckFace {
  QString deck;
  QString element;
  int suit = 0;  // 0..3 hearts, diamonds, clubs, spades
  bool court = false;
  DeckLook look;
};

// The decks' element of a face slot ("queen_heart", "1_spade"); empty for none.
QString DeckElement(int slot);
bool IsCourtSlot(int slot);

// Diamonds' red ink turned blue, clubs' black turned green, in a 32-bit picture
// (a face or a suit symbol) of that suit; other suits stay as they are.
void FourColourInk(QImage& img, int suit);
// Whether a design's suits can be recoloured so: not the German-suited decks.
bool FourColourApplies(int design);

// The face in its treatment, stretched onto `pixels`; the rim keeps its width in units
// of the design size. A null picture when the deck has no such element.
QImage RenderDeckFace(QSvgRenderer& deck, const DeckFace& face, QSize design, QSize pixels);

// A deck's back: the deck (its folder name) and the hue turn of every coloured pixel
// (a back shown a second time in other colours).
struct DeckBack {
  QString deck;
  int hueTurn = 0;
};

// The deck's "back" element stretched onto `pixels` (a landscape back turned upright),
// laid on white for the small size, in its hue turn. Null when the deck has no back.
QImage RenderDeckBack(QSvgRenderer& deck, int hueTurn, QSize pixels, bool small);

// The list a face library carries, keyed by the small face's resource name.
QByteArray WriteDeckFaces(const std::map<QString, DeckFace>& faces);
std::map<QString, DeckFace> ReadDeckFaces(const QByteArray& text);
// The list the back library carries, keyed by the upright back's name without size suffix.
QByteArray WriteDeckBacks(const std::map<QString, DeckBack>& backs);
std::map<QString, DeckBack> ReadDeckBacks(const QByteArray& text);
// Where a library keeps the list and each deck's SVG file.
inline constexpr const char* kDeckFacesType = "TEXT";
inline constexpr const char* kDeckFacesName = "DeckFaces";
inline constexpr const char* kDeckBacksName = "DeckBacks";
inline constexpr const char* kDeckType = "SVG";

}  // namespace zarnet
