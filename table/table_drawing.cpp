// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/table_drawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <algorithm>

#include "table/kuv_button.h"

namespace zarnet {

void InstallFontSubstitutes() {
  // Comic Neue has no Cyrillic: Andika's rounded letters sit beside its digits
  // better than DejaVu's.
  QFont::insertSubstitutions("Comic Sans MS", {"Comic Neue", "Andika", "DejaVu Sans"});
  QFont::insertSubstitutions("Courier New", {"Liberation Mono", "DejaVu Sans Mono"});
  QFont::insertSubstitutions("FixedSys", {"DejaVu Sans Mono", "Liberation Mono"});
  QFont::insertSubstitutions("Arial", {"Liberation Sans", "DejaVu Sans"});
  QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "DejaVu Serif"});
}

// The role's enum value indexes the look's font array. The percentage is applied by FontHeight and
// the result is kept at 1 pixel or more.
QFont RoleFontPixels(const TableLook& look, FontRoleId role, int pixels, bool bold) {
  const FontRole& r = look.fonts[static_cast<int>(role)];
  QFont font(QString::fromStdString(r.name));
  font.setPixelSize(std::max(1, FontHeight(pixels, r.percentage)));
  font.setBold(bold);
  // Fixed pitch is set only for the Fixed and Conew roles.
  if (role == FontRoleId::Fixed || role == FontRoleId::Conew) font.setFixedPitch(true);
  return font;
}

// The design height is scaled to the window first, then handed on as pixels.
QFont RoleFont(const TableLook& look, FontRoleId role, double designHeight, bool bold) {
  return RoleFontPixels(look, role, look.len(designHeight), bold);
}

namespace {
// One list is shared by every caller for the program's life. It only grows, and each name appears
// at most once.
QStringList& Missed() {
  static QStringList missed;
  return missed;
}
}  // namespace

QImage ProgramPicture(const QString& name) {
  // The resource folders are tried in this order under ":/type/name", and the first picture that
  // loads wins. It always comes back premultiplied.
  for (const char* type : {"RCDATA", "BITMAP", "JPEG", "GIF"}) {
    QImage img(QString(":/%1/%2").arg(type, name));
    if (!img.isNull()) return img.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }
  if (!Missed().contains(name)) Missed() << name;
  return {};
}

const QStringList& MissedProgramPictures() {
  return Missed();
}

QImage Stretched(const QImage& picture, int w, int h) {
  // A null picture, or one already at the size, is returned as it stands without a format change.
  if (picture.isNull() || (picture.width() == w && picture.height() == h)) return picture;
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  // ResizePng works on straight ARGB32. When it reports failure, Qt's smooth scaling is used
  // instead.
  if (!ResizePng(out, w, h))
    out = picture.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return out.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage StretchedFine(const QImage& picture, int w, int h, double dpr) {
  if (dpr <= 1.0) return Stretched(picture, w, h);
  // For w 100 at ratio 1.5, the picture becomes 150 device pixels wide, and with its ratio set it
  // paints over 100 window pixels.
  QImage out = Stretched(picture, Whole(w * dpr), Whole(h * dpr));
  out.setDevicePixelRatio(dpr);
  return out;
}

void PaintBackground(const TableLook& look, QImage& area, const Rect& r) {
  QPainter p(&area);
  // Source mode replaces whatever the area held. The grey shows wherever there is no background
  // picture.
  p.setCompositionMode(QPainter::CompositionMode_Source);
  p.fillRect(QRect(0, 0, r.width, r.height), QColor(0xc0, 0xc0, 0xc0));
  if (look.art && !look.art->Background.isNull())
    p.drawImage(-r.left, -r.top, look.art->Background);
}

QImage AreaWithBackground(const TableLook& look, const Rect& r) {
  // The picture is sized in device pixels and kept at least 1×1, so an empty rect still gives a
  // usable image.
  QImage area(std::max(1, Whole(r.width * look.dpr)), std::max(1, Whole(r.height * look.dpr)),
              QImage::Format_ARGB32_Premultiplied);
  area.setDevicePixelRatio(look.dpr);
  PaintBackground(look, area, r);
  return area;
}

void DrawCentred(QPainter& p, int x0, int x1, int y, const QString& text) {
  const QFontMetrics m(p.font());
  const int w = m.horizontalAdvance(text);
  // The baseline is y plus the ascent. Half the spare width may be negative, and then the text
  // reaches past both x0 and x1.
  p.drawText(x0 + Whole((x1 - x0 - w) / 2.0), y + m.ascent(), text);
}

QStringList& SpilledTexts() {
  static QStringList spilled;
  return spilled;
}

void DrawCentredWithin(QPainter& p, const QRect& box, int y, const QString& text) {
  QFont f = p.font();
  for (;;) {
    const QFontMetrics m(f);
    const QRect ink = m.boundingRect(text);  // from the baseline, as drawn
    int baseline = y + m.ascent();
    // Too low or too high at its place: moved into the box while it is short enough.
    if (ink.height() <= box.height()) {
      // The baseline is first raised so the ink's bottom meets the box's bottom, then lowered so
      // its top meets the box's top. For a box from 20 to 40, ink from −14 to +4 and a baseline of
      // 45, this gives min 36, then max 34, so the baseline is 36.
      baseline = std::min(baseline, box.bottom() - ink.bottom());
      baseline = std::max(baseline, box.top() - ink.top());
    }
    const bool fits = m.horizontalAdvance(text) <= box.width() &&
                      baseline + ink.top() >= box.top() && baseline + ink.bottom() <= box.bottom();
    // Six pixels is the floor. A text still too large there is drawn anyway and recorded for the
    // tests.
    if (fits || f.pixelSize() <= 6) {
      if (!fits)
        SpilledTexts() << QString("%1 (%2 px in %3x%4)")
                              .arg(text)
                              .arg(f.pixelSize())
                              .arg(box.width())
                              .arg(box.height());
      p.setFont(f);
      const int w = m.horizontalAdvance(text);
      p.drawText(box.left() + Whole((box.width() - w) / 2.0), baseline, text);
      return;
    }
    // The baseline is worked out again from y on each pass, so the shift into the box is redone at
    // every size.
    f.setPixelSize(f.pixelSize() - 1);
  }
}

namespace {

QString Signed(int v) {
  // Positive values get a plus sign: 5 becomes "+5", while 0 and −3 stay "0" and "-3".
  return v > 0 ? "+" + QString::number(v) : QString::number(v);
}

// A picture drawn at its size in the small window, stretched to the rect otherwise.
void DrawPanelPicture(const TableLook& look, QPainter& p, const QString& smallName,
                      const QString& largeName, int x, int y, int w, int h) {
  // In the small window the picture keeps its own size and w and h go unused. Otherwise it is
  // stretched to w × h.
  if (look.smallWindow) {
    const QImage img = ProgramPicture(smallName);
    if (!img.isNull()) p.drawImage(x, y, StretchedFine(img, img.width(), img.height(), look.dpr));
  } else {
    const QImage img = ProgramPicture(largeName);
    if (!img.isNull()) p.drawImage(x, y, StretchedFine(img, w, h, look.dpr));
  }
}

}  // namespace

// Hand slots run from 1 to n, while LayoutHand's positions start at 0. An empty slot keeps its
// place in the layout but draws nothing. Seat 1 shows backs unless reveal is set.
void DrawHandArea(const TableLook& look, QImage& area, const Rect& r, const GameState& gs, int seat,
                  bool reveal) {
  PaintBackground(look, area, r);
  const CardArt& art = *look.art;
  const int n = gs.HandCount[seat];
  if (n <= 0) return;
  const std::vector<int> x = LayoutHand(r.width, n, art.CardWidth);
  for (int i = 1; i <= n; ++i) {
    const CardCode c = gs.Hand[seat][i];
    if (c == EmptyCard) continue;
    if (seat == 1 && !reveal) {
      art.DrawBack(x[i - 1], 0, area);
    } else {
      art.DrawCard(x[i - 1], 0, c, area);
    }
  }
}

void DrawDeckPanelArea(const TableLook& look, QImage& area, const Rect& r, CardCode trumpCard,
                       char trumpSuit, int deckNext) {
  PaintBackground(look, area, r);
  // Trump suit '#' together with deckNext 100 leaves only the background.
  if (trumpSuit == '#' && deckNext == 100) return;
  const CardArt& art = *look.art;
  // The count of cards left: deckNext 13 gives 28.
  const int left = 41 - deckNext;
  QPainter p(&area);
  if (left > 0) {
    DrawPanelPicture(look, p, "GKolodaSmall", "GKolodaSmallB", look.smallWindow ? 20 : look.len(20),
                     look.smallWindow ? 1 : look.len(1), look.len(58), look.len(25));
    // The painter is ended while the card art draws into the same image, and is begun again for
    // the count text.
    p.end();
    art.DrawCard(look.len(12) + look.len(art.CardShiftX), look.len(70), trumpCard, area);
    // DeckBackRows gives the rows of the rotated backs stacked for this many cards.
    for (int y : DeckBackRows(left)) art.DrawBackRotated(0, look.len(y), area);
    p.begin(&area);
    QFont font("Comic Sans MS");
    font.setPixelSize(std::max(1, look.len(20)));
    font.setBold(true);
    p.setFont(font);
    p.setPen(FromBgr(0xFF0000));
    const QFontMetrics m(font);
    const int y =
        look.smallWindow ? look.len(4) : look.len(1) + Whole((look.len(25) - m.height()) / 2.0);
    DrawCentred(p, look.len(20), look.len(79), y, QString::number(left));
  } else {
    DrawPanelPicture(look, p, "GKolodaLarge", "GKolodaLargeB", look.smallWindow ? 20 : look.len(20),
                     look.smallWindow ? 54 : look.len(54), look.len(60), look.len(60));
    // SuitIndexOf counts from 1, so an unknown suit gives −1 here and no symbol is drawn.
    const int suit = SuitIndexOf(trumpSuit) - 1;
    if (suit >= 0) {
      const QImage& sym = look.smallWindow ? art.SmallSuit[suit] : art.LargeSuit[suit];
      if (!sym.isNull()) {
        if (look.smallWindow && look.dpr > 1.0 && !art.LargeSuit[suit].isNull()) {
          // The large symbol in the small one's place, for the finer pixels.
          p.setRenderHint(QPainter::SmoothPixmapTransform);
          // This is the same 20 × 20 window rect that the small symbol fills, and
          // SmoothPixmapTransform lets the larger picture shrink smoothly.
          p.drawImage(QRect(40, 74, 20, 20), art.LargeSuit[suit]);
        } else if (look.smallWindow) {
          p.drawImage(40, 74, sym);
        } else {
          // The symbol's corner is set 20 pixels up and left of the centre of the 60-unit square.
          p.drawImage(look.len(20) + Whole(look.len(60) / 2.0) - 20,
                      look.len(54) + Whole(look.len(60) / 2.0) - 20, sym);
        }
      }
    }
  }
}

// The clean panel is rebuilt on each call. Each cell that is redrawn is first restored from it, so
// an old number never shows under a new one.
void DrawScorePanelArea(const TableLook& look, QImage& area, const Rect& r, const ScorePanel& panel,
                        const ScorePanelLabels& labels) {
  // The clean panel: background, panel picture and labels, the source of every cell restore.
  QImage clean = AreaWithBackground(look, r);
  {
    QPainter p(&clean);
    DrawPanelPicture(look, p, "TabloSm", "TabloBg", 0, 0, r.width, r.height);
    // The labels sit in the margins the cells leave: above cell A, below C and D.
    p.setPen(QColor(0x40, 0x40, 0x40));
    auto label = [&](const QString& text, double left, double right, double top) {
      // An empty label draws nothing, and its margin keeps the panel picture.
      if (text.isEmpty()) return;
      // A long word in a small window gets a smaller font, never a cut.
      p.setFont(RoleFont(look, FontRoleId::Serif, 11));
      DrawCentredWithin(p,
                        QRect(look.len(left), look.len(top), look.len(right - left), look.len(13)),
                        look.len(top), text);
    };
    label(labels.dealPoints, 15, 140, 1);
    label(labels.seriesScore, 50, 105, 81);
    label(labels.trickGain, 100, 147, 81);
  }
  // On a first draw or after a resize, the area becomes the clean panel, even when panel.full is
  // not set.
  if (area.size() != clean.size()) area = clean;
  QPainter p(&area);
  if (panel.full) p.drawImage(0, 0, clean);
  auto cell = [&](double x, double y, double w, double h) {
    return QRect(look.len(x), look.len(y), look.len(w), look.len(h));
  };
  // The cell's window rect is mapped to the clean panel's device pixels by its ratio. Source mode
  // replaces the cell, and source-over comes back for the text.
  auto restore = [&](const QRect& c) {
    p.setCompositionMode(QPainter::CompositionMode_Source);
    const double k = clean.devicePixelRatio();
    p.drawImage(QRectF(c), clean, QRectF(c.x() * k, c.y() * k, c.width() * k, c.height() * k));
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  };
  const QRect a = cell(15, 15, 125, 31), b = cell(15, 50, 35, 31), c = cell(55, 50, 45, 31),
              d = cell(105, 50, 35, 31);
  // A present but false mark still restores cell b, which clears the hand.
  if (panel.marked) {
    restore(b);
    const QImage hand = ProgramPicture("Hand_Right");
    if (*panel.marked && !hand.isNull())
      p.drawImage(look.len(18), look.len(54),
                  StretchedFine(hand, look.len(30), look.len(20), look.dpr));
  }
  if (panel.dealPoints) {
    restore(a);
    p.setFont(RoleFont(look, FontRoleId::Decor, 30));
    p.setPen(FromBgr(0xFF00FF));
    DrawCentredWithin(p, a, look.len(16), Signed(*panel.dealPoints));
  }
  // Cell d is restored on every call, so a missing trick gain leaves it blank.
  restore(d);
  if (panel.trickGain) {
    p.setFont(RoleFont(look, FontRoleId::Decor, 20));
    p.setPen(FromBgr(0xFF0000));
    DrawCentredWithin(p, d, look.len(54), QString::number(*panel.trickGain));
  }
  if (panel.seriesScore) {
    restore(c);
    p.setFont(RoleFont(look, FontRoleId::Decor, 20, true));
    p.setPen(FromBgr(0x0000FF));
    DrawCentredWithin(p, c, look.len(55), Signed(*panel.seriesScore));
  }
}

int NamePlateFontPixels(const TableLook& look, const QString& name) {
  // The trailing blanks are removed before measuring, because they would widen the name.
  const QString trimmed = QString(name).remove(QRegularExpression(" +$"));
  // Bold serif at 18, then 16, is taken if the name fits 150 units. Otherwise 14 is used whatever
  // the width.
  for (int h : {18, 16}) {
    const QFont f = RoleFont(look, FontRoleId::Serif, h, true);
    if (QFontMetrics(f).horizontalAdvance(trimmed) <= look.len(150)) return f.pixelSize();
  }
  return RoleFont(look, FontRoleId::Serif, 14, true).pixelSize();
}

void DrawNamePlateArea(const TableLook& look, QImage& area, const Rect& r, const QString& name,
                       char colour) {
  PaintBackground(look, area, r);
  if (name.isEmpty()) return;
  QString plate;
  // Any letter other than these four gives the yellow plate.
  switch (colour) {
    case 'b':
      plate = "SPBlue";
      break;
    case 'g':
      plate = "SPGreen";
      break;
    case 'r':
      plate = "SPRed";
      break;
    case 'o':
      plate = "SPFiolet";
      break;
    default:
      plate = "SPYellow";
      break;
  }
  QPainter p(&area);
  // The large window's plate has the same name with "B" appended.
  QImage img = ProgramPicture(look.smallWindow ? plate : plate + "B");
  img = look.smallWindow ? StretchedFine(img, img.width(), img.height(), look.dpr)
                         : StretchedFine(img, r.width, r.height, look.dpr);
  if (!img.isNull()) p.drawImage(0, 0, img);
  QFont font = RoleFont(look, FontRoleId::Serif, 18, true);
  // Only the height changes: family, role percentage and bold stay those of the 18-unit font.
  font.setPixelSize(NamePlateFontPixels(look, name));
  p.setFont(font);
  p.setPen(Qt::white);
  const QFontMetrics m(font);
  // Net games carry names padded to 20 characters: the blanks would push
  // the name off the plate's centre.
  const QString shown = QString(name).remove(QRegularExpression(" +$"));
  // The box is 160 units wide, and the text is centred vertically by the font's full height.
  DrawCentredWithin(p, QRect(0, 0, look.len(160), r.height), Whole((r.height - m.height()) / 2.0),
                    shown);
}

void DrawTurnTimerArea(const TableLook& look, QImage& area, const Rect& r, int seconds) {
  PaintBackground(look, area, r);
  // −1 leaves only the background. Under 8 seconds the red picture and the other pen colour are
  // used.
  if (seconds == -1) return;
  QPainter p(&area);
  const bool hurry = seconds < 8;
  const QImage img =
      StretchedFine(ProgramPicture(hurry ? "GTimerR" : "GTimerY"), r.width, r.height, look.dpr);
  if (!img.isNull()) p.drawImage(0, 0, img);
  const QFont font = RoleFont(look, FontRoleId::Serif, 18, true);
  p.setFont(font);
  p.setPen(FromBgr(hurry ? 0x00FFFF : 0x0000FF));
  DrawCentredWithin(p, QRect(0, 0, r.width, r.height),
                    Whole((r.height - QFontMetrics(font).height()) / 2.0),
                    QString::number(seconds));
}

void DrawDealCounterArea(const TableLook& look, QImage& area, const Rect& r, const QString& word,
                         int deal) {
  PaintBackground(look, area, r);
  QPainter p(&area);
  DrawPanelPicture(look, p, "RamkaFBSm", "RamkaFBBg", 0, 0, r.width, r.height);
  p.setFont(RoleFont(look, FontRoleId::Decor, 30));
  p.setPen(FromBgr(0xFF0000));
  // Inside the frame's border, whatever the font's percentage.
  const int edge = look.len(8);
  DrawCentredWithin(p, QRect(edge, look.len(4), r.width - 2 * edge, r.height - look.len(8)),
                    look.len(14), word + ": " + QString::number(deal));
}

QFont MessageFont(const TableLook& look) {
  QFont f = RoleFont(look, FontRoleId::Serif, 14);
  // Lines are 14 units apart: a larger percentage would lay them over each other.
  f.setPixelSize(std::min(f.pixelSize(), std::max(1, look.len(14))));
  return f;
}

QString FitMessage(const TableLook& look, const QString& text) {
  QString s = text.mid(1);
  const QFontMetrics m(MessageFont(look));
  int cut = 0;
  // At most 12 characters are cut, so a very long message can stay wider than 85 units. A text cut
  // 3 characters keeps the rest plus "...".
  while (!s.isEmpty() && m.horizontalAdvance(s) > look.len(85) && cut < 12) {
    s.chop(1);
    ++cut;
  }
  if (cut > 0) s += "...";
  return s;
}

void MessagePanel::Add(const TableLook& look, int source, const QString& text) {
  static constexpr uint32_t kColours[5] = {0x000000, 0x000080, 0x800000, 0x008000, 0x008080};
  const QString s = FitMessage(look, text);
  int slot = 0;
  for (int j = 1; j <= 4 && !slot; ++j)
    if (line[j].isNull()) slot = j;
  if (!slot) {
    for (int j = 1; j < 4; ++j) {
      line[j] = line[j + 1];
      colour[j] = colour[j + 1];
    }
    slot = 4;
  }
  line[slot] = s;
  // The source is clamped to 1..4, so the colour at index 0 is never picked.
  colour[slot] = FromBgr(kColours[std::clamp(source, 1, 4)]).rgb();
}

void MessagePanel::Draw(const TableLook& look, QImage& area, const Rect& r) const {
  PaintBackground(look, area, r);
  QPainter p(&area);
  const QImage small = look.smallWindow ? ProgramPicture("RamkaERSm") : QImage();
  const QImage frame =
      look.smallWindow ? StretchedFine(small, small.width(), small.height(), look.dpr)
                       : StretchedFine(ProgramPicture("RamkaERBg"), r.width, r.height, look.dpr);
  if (!frame.isNull()) p.drawImage(0, 0, frame);
  const QFont font = MessageFont(look);
  p.setFont(font);
  for (int j = 1; j <= 4; ++j) {
    // A slot never filled stays null and draws nothing.
    if (line[j].isNull()) continue;
    p.setPen(QColor::fromRgb(colour[j]));
    // Line j's baseline is at 14j + 3 − 12 units plus the ascent, so lines stand 14 units apart.
    p.drawText(look.len(20), look.len(14 * j + 3) + QFontMetrics(font).ascent() - look.len(12),
               line[j]);
  }
}

QImage RecolourCaption(const QImage& picture, int variant) {
  // Variant 1, out-of-range variants and null pictures come back unchanged.
  if (variant <= 1 || variant > 8 || picture.isNull()) return picture;
  // Straight ARGB32 gives raw colour channels, and alpha is written back as it was read.
  QImage out = picture.convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < out.height(); ++y) {
    QRgb* row = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int x = 0; x < out.width(); ++x) {
      int r = qRed(row[x]), g = qGreen(row[x]), b = qBlue(row[x]);
      const int a = qAlpha(row[x]);
      switch (variant) {
        case 2:
          // Only pixels whose red is above both green and blue change.
          if (g < r && b < r) {
            b = static_cast<int>(std::min(b, g) * 0.7);
            g = std::clamp(b + Whole(std::abs(r - b) * 0.4), 0, 255);
          }
          break;
        case 3:
          g = r;
          break;
        case 4:
          std::swap(r, g);
          break;
        // (10, 20, 30) becomes (30, 10, 10).
        case 5: {
          const int oldR = r;
          r = b;
          g = oldR;
          b = oldR;
          break;
        }
        case 6:
          std::swap(r, b);
          break;
        case 7:
          b = r;
          break;
        case 8:
          // Grey by luminance weights: (200, 100, 0) gives 60 + 59 + 0 = 119 in every channel.
          r = g = b = std::clamp(Whole(0.3 * r + 0.59 * g + 0.11 * b), 0, 255);
          break;
      }
      row[x] = qRgba(r, g, b, a);
    }
  }
  return out;
}

}  // namespace zarnet
