// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/card_art.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QResource>
#include <QSvgRenderer>
#include <QTimer>
#include <chrono>
#include <cmath>
#include <random>

#include "i18n/words.h"
#include "resources/resources.h"
#include "table/card_paint.h"
#include "table/form_link.h"

namespace zarnet {

namespace {

// Key colour of the small suit symbols: library symbols are flattened onto it.
QColor Silver() {
  return QColor(0xC0, 0xC0, 0xC0);
}

// Lines of the card outline: the closed segment from the first to the second point.
void OutlineLine(QImage& t, int x1, int y1, int x2, int y2) {
  // A cosmetic black pen of width 0 draws one pixel wide, both ends included.
  QPainter p(&t);
  p.setPen(QPen(Qt::black, 0));
  p.drawLine(x1, y1, x2, y2);
}

void SetBlack(QImage& t, int x, int y) {
  if (t.rect().contains(x, y)) {
    QPainter p(&t);
    p.setPen(QPen(Qt::black, 0));
    p.drawPoint(x, y);
  }
}

// A bitmap copy: alpha laid on white, the way a picture lands on a 24-bit bitmap.
QImage ToBitmap(const QImage& img, QSize size, QColor under = Qt::white) {
  // RGB32 has no alpha, so transparent parts take the colour under.
  QImage bmp(size, QImage::Format_RGB32);
  bmp.fill(under);
  QPainter p(&bmp);
  p.drawImage(0, 0, img);
  return bmp;
}

}  // namespace

bool ResizePng(QImage& picture, int width, int height, QString* error) {
  const int sw = picture.width(), sh = picture.height();
  // Pictures or targets of one pixel or less are left as they are, and the call reports success.
  if (sw <= 1 || sh <= 1 || width <= 1 || height <= 1) return true;
  // Palette images and anything not RGB are refused, with the message in *error when one is asked
  // for.
  if (picture.colorCount() > 0 || picture.pixelFormat().colorModel() != QPixelFormat::RGB) {
    if (error) *error = "Only COLOR_RGBALPHA and COLOR_RGB formats are supported";
    return false;
  }
  const bool alpha = picture.hasAlphaChannel();
  const QImage src = picture.convertToFormat(QImage::Format_ARGB32);
  QImage out(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int ty = 0; ty < height; ++ty) {
    // Bilinear sampling. With sh = 100 and height = 50, row 49 reads fy = 49*99/50 = 97.02: rows
    // 97 and 98, weighted 0.98 and 0.02.
    const double fy = double(ty) * (sh - 1) / height;
    const int y0 = int(fy), y1 = std::min(y0 + 1, sh - 1);
    const double wy = fy - y0;
    const QRgb* r0 = reinterpret_cast<const QRgb*>(src.constScanLine(y0));
    const QRgb* r1 = reinterpret_cast<const QRgb*>(src.constScanLine(y1));
    QRgb* o = reinterpret_cast<QRgb*>(out.scanLine(ty));
    for (int tx = 0; tx < width; ++tx) {
      const double fx = double(tx) * (sw - 1) / width;
      const int x0 = int(fx), x1 = std::min(x0 + 1, sw - 1);
      const double wx = fx - x0;
      auto mix = [&](int (*ch)(QRgb)) {
        const double top = ch(r0[x0]) * (1 - wx) + ch(r0[x1]) * wx;
        const double bottom = ch(r1[x0]) * (1 - wx) + ch(r1[x1]) * wx;
        return std::clamp(MakeWhole(top * (1 - wy) + bottom * wy), 0, 255);
      };
      // Alpha is sampled only when the source had it; otherwise every pixel is opaque.
      o[tx] = qRgba(mix(qRed), mix(qGreen), mix(qBlue), alpha ? mix(qAlpha) : 255);
    }
  }
  picture = out;
  return true;
}

// --- ResourceSource ---

namespace {
QString& InstalledLibraryFolder() {
  static QString folder;
  return folder;
}
}  // namespace

QStringList LibraryFolders(const QString& programFolder) {
  // Order is search order: the program folder, its parent, then the installed folder if one was
  // set.
  QStringList folders{programFolder, QDir::cleanPath(QDir(programFolder).filePath(".."))};
  if (!InstalledLibraryFolder().isEmpty()) folders << InstalledLibraryFolder();
  return folders;
}

void SetInstalledLibraryFolder(const QString& folder) {
  InstalledLibraryFolder() = folder;
}

bool ResourceSource::Open(const QString& library) {
  // Closing first keeps at most one library registered at a time.
  Close();
  // An empty name leaves root_ empty, so Read looks up ":/type/name" among the program's own
  // resources.
  if (library.isEmpty()) return true;
  for (const QString& folder : LibraryFolders(folder_)) {
    const QString path = QDir(folder).filePath(library);
    if (!QFileInfo(path).isFile()) continue;
    const QString root = "/" + library;
    // The library is mounted under "/" + its file name. If it will not register, the next folder
    // is tried.
    if (QResource::registerResource(path, root)) {
      file_ = path;
      root_ = root;
      return true;
    }
  }
  return false;
}

void ResourceSource::Close() {
  if (!file_.isEmpty()) QResource::unregisterResource(file_, root_);
  file_.clear();
  root_.clear();
}

QImage ResourceSource::Read(const QString& type, const QString& name) {
  // A missing resource gives a null image, which every caller tests for.
  return QImage(":" + root_ + "/" + type + "/" + name);
}

QByteArray ResourceSource::ReadData(const QString& type, const QString& name) const {
  QFile f(":" + root_ + "/" + type + "/" + name);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// --- CardArt ---

CardArt::CardArt(std::unique_ptr<PictureSource> source) : source_(std::move(source)) {
  InitArtResources();
  // The lambda reads LanguageIndex through this, so a notice uses the language in force when it is
  // shown. Notice may be replaced or cleared.
  Notice = [this](const QStringList& lines) { TFormLink::Show(lines, LanguageIndex); };
}

CardArt::~CardArt() = default;

void CardArt::MissingFile(const QString& name) {
  const QStringList lines{QString::fromStdString(WordUtf8(WordId::CantFindTheFile, LanguageIndex)) +
                          " " + name};
  // With no Notice set, the missing file is reported nowhere.
  if (Notice) Notice(lines);
}

bool CardArt::OpenLibrary(const QString& name) {
  if (source_->Open(name)) return true;
  MissingFile(name);
  return false;
}

void CardArt::UpdateCardSize() {
  WideDesign = IsWideDesign(FaceDesign);
  // Scale below 1.3 uses the fixed small bitmaps. Up to 2.0 the size follows Scale: at 1.5 a wide
  // card is MakeWhole(106.5) = 106, a narrow one MakeWhole(91.5) = 92, and both are 144 high. From
  // 2.0 on, the fixed large size is used.
  if (Scale < 1.3) {
    CardSizeClass = 1;
    CardWidth = 71;
    CardHeight = 96;
  } else if (Scale < 2.0) {
    CardSizeClass = 0;
    CardWidth = MakeWhole((WideDesign ? 71 : 61) * Scale);
    CardHeight = MakeWhole(96 * Scale);
  } else {
    CardSizeClass = 2;
    CardWidth = WideDesign ? 146 : 126;
    CardHeight = 198;
  }
  // Narrow designs are drawn 5 px further right, except in the small window.
  CardShiftX = (WideDesign || SmallWindow) ? 0 : 5;
}

bool CardArt::ReadFaces(int design, bool large) {
  // Only the built-in small faces are stored as BITMAP; every other picture is RCDATA.
  const bool builtInBitmaps = design == 0 && !large;
  const QString type = builtInBitmaps ? "BITMAP" : "RCDATA";
  bool complete = true;
  auto load = [&](int slot) {
    // A missing picture clears complete, but loading goes on so every slot is overwritten.
    QImage img = source_->Read(type, FaceResourceName(slot, design, large));
    if (img.isNull()) complete = false;
    if (large)
      LargeFace[slot] = img.convertToFormat(QImage::Format_ARGB32);
    else
      SmallFace[slot] = img.isNull() ? QImage() : ToBitmap(img, QSize(69, 94));
  };
  // Slots 37..40 are never read.
  for (int s = 41; s <= 56; ++s) load(s);
  for (int s = 1; s <= 36; ++s) load(s);
  for (int suit = 0; suit < 4; ++suit) {
    if (design == 0) {
      SmallSuit[suit] = source_->Read("BITMAP", SuitResourceName(suit, 0, false))
                            .convertToFormat(QImage::Format_RGB32);
    } else {
      const QImage png = source_->Read("RCDATA", SuitResourceName(suit, design, false));
      // Library symbols are PNGs flattened to 20×20 on silver.
      SmallSuit[suit] = png.isNull() ? QImage() : ToBitmap(png, QSize(20, 20), Silver());
      if (design == 26 && suit == 1 && !SmallSuit[1].isNull()) {
        // This design's diamond comes on a near-silver ground; make it the key colour.
        QImage& d = SmallSuit[1];
        const QRgb from = qRgb(0xC3, 0xC3, 0xC3);
        std::vector<QPoint> todo{{0, 0}};
        // Flood fill from the top-left corner, 4-connected, over the 0xC3 grey. It uses an
        // explicit stack instead of recursion. Each filled pixel turns silver, so it no longer
        // matches and is never pushed twice. Nothing happens if the corner is not that grey.
        if (d.pixel(0, 0) == from) {
          while (!todo.empty()) {
            const QPoint q = todo.back();
            todo.pop_back();
            if (!d.rect().contains(q) || d.pixel(q) != from) continue;
            d.setPixel(q, Silver().rgb());
            todo.insert(todo.end(),
                        {q + QPoint(1, 0), q - QPoint(1, 0), q + QPoint(0, 1), q - QPoint(0, 1)});
          }
        }
      }
    }
    if (SmallSuit[suit].isNull()) complete = false;
    // Large suit symbols are always RCDATA, for the built-in design too.
    LargeSuit[suit] = source_->Read("RCDATA", SuitResourceName(suit, design, true))
                          .convertToFormat(QImage::Format_ARGB32);
    if (LargeSuit[suit].isNull()) complete = false;
  }
  return complete;
}

void CardArt::FourColourFaces(int design, bool large) {
  // Zero-based suit of a slot; only suits 1 and 2 change ink.
  auto suitOf = [](int slot) { return (slot - 1) % 4; };
  for (int slot = 1; slot <= 56; ++slot) {
    const int suit = suitOf(slot);
    QImage& face = large ? LargeFace[slot] : SmallFace[slot];
    // Slots 37..40 have no base name and are skipped.
    if ((suit != 1 && suit != 2) || face.isNull() || FaceBaseName(slot).isEmpty()) continue;
    if (design == 0) {
      // The built-in faces are painted again in the other palette: only the suit ink changes.
      const int rank = slot >= 41 ? 2 + (slot - 41) / 4 : 6 + (slot - 1) / 4;
      const QSize size = large ? QSize(146, 198) : QSize(69, 94);
      const QImage painted = PaintBuiltInFace(suit, rank, size, size, true);
      face =
          large ? painted.convertToFormat(QImage::Format_ARGB32) : ToBitmap(painted, QSize(69, 94));
    } else {
      // FourColourInk works on the converted picture in place.
      face = face.convertToFormat(large ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      FourColourInk(face, suit);
    }
  }
  for (int suit = 1; suit <= 2; ++suit) {
    if (design == 0) {
      if (large)
        LargeSuit[suit] = PaintSuitSymbol(suit, 40, true).convertToFormat(QImage::Format_ARGB32);
      else
        SmallSuit[suit] = PaintSuitBitmap(suit, true).convertToFormat(QImage::Format_RGB32);
    } else {
      QImage& symbol = large ? LargeSuit[suit] : SmallSuit[suit];
      if (symbol.isNull()) continue;
      symbol = symbol.convertToFormat(large ? QImage::Format_ARGB32 : QImage::Format_RGB32);
      FourColourInk(symbol, suit);
    }
  }
}

bool CardArt::LoadFaceDesign() {
  // Kept to tell the caller whether the requested design survived or fell back to 0.
  const int requested = FaceDesign;
  // Run first so that large reflects the scale for the design as requested.
  UpdateCardSize();
  const bool large = CardSizeClass != 1;
  // The small size on a fine screen also takes the large faces, as sources.
  auto FineFaces = [&] { return !large && DevicePixelRatio > 1.0; };
  // Everything taken from the previous design goes: large faces, deck data, decks and cached fine
  // pictures.
  for (QImage& f : LargeFace) f = QImage();
  deckFaces_.clear();
  deckFiles_.clear();
  decks_.clear();
  fine_.clear();
  bool ok = true;
  if (FaceDesign != 0) {
    const QString lib = FaceLibrary(FaceDesign);
    if (!OpenLibrary(lib)) {
      ok = false;
    } else if (!ReadFaces(FaceDesign, large) || (FineFaces() && !ReadFaces(FaceDesign, true))) {
      // A library without this design's pictures is as good as none.
      source_->Close();
      MissingFile(lib);
      ok = false;
    } else {
      if (DevicePixelRatio > 1.0) ReadDeckFaces(FaceDesign);
      source_->Close();
    }
    // Any failure falls through to the built-in design below.
    if (!ok) FaceDesign = 0;
  }
  if (FaceDesign == 0) {
    source_->Open(QString());
    ReadFaces(0, large);
    if (FineFaces()) ReadFaces(0, true);
    source_->Close();
  }
  // The four-colour repaint runs before the ellipse inversion, so it sees the faces as they were
  // read.
  if (FourColourSuits && FourColourApplies(FaceDesign)) {
    FourColourFaces(FaceDesign, large);
    if (FineFaces()) FourColourFaces(FaceDesign, true);
  }
  if (FaceDesign != 0) {
    for (int s = 1; s <= 56; ++s) {
      // Slots 37..40 are skipped; they hold no library faces.
      if (s >= 37 && s <= 40) continue;
      InvertEllipse(large ? LargeFace[s] : SmallFace[s], FaceEllipse(large, WideDesign));
      if (FineFaces()) InvertEllipse(LargeFace[s], FaceEllipse(true, WideDesign));
    }
  }
  // Run again because FaceDesign may now be 0, which changes WideDesign and the card width.
  UpdateCardSize();
  // Backs are loaded after every face change, since their suffix depends on WideDesign. Their
  // result does not affect what this returns.
  const bool backs = LoadBackSet();
  (void)backs;
  return ok && FaceDesign == requested;
}

bool CardArt::ReadBacks(bool builtIn, const QString& suffix, bool small) {
  const int count = BackCount(BackSet);
  bool complete = true;
  // All ten slots of the chosen size are cleared, so a set of seven leaves no old backs in slots
  // 8..10.
  for (int i = 0; i < 10; ++i) {
    if (small)
      SmallBack[i] = SmallBackRotated[i] = QImage();
    else
      LargeBack[i] = LargeBack[i + 10] = QImage();
  }
  for (int b = 1; b <= count; ++b) {
    // Only the built-in small backs of set 0 are BITMAP.
    const QString type = builtIn && BackSet == 0 && small ? "BITMAP" : "RCDATA";
    QImage up = source_->Read(type, BackResourceName(b, BackSet, false, suffix));
    QImage turned = source_->Read(type, BackResourceName(b, BackSet, true, suffix));
    if (up.isNull() || turned.isNull()) complete = false;
    if (small) {
      SmallBack[b - 1] = up.isNull() ? up : ToBitmap(up, QSize(69, 94));
      // The turned small bitmap is 94×69, the upright size transposed.
      SmallBackRotated[b - 1] = turned.isNull() ? turned : ToBitmap(turned, QSize(94, 69));
    } else {
      LargeBack[b - 1] = up.convertToFormat(QImage::Format_ARGB32);
      // Large backs keep upright pictures in 0..9 and turned ones in 10..19.
      LargeBack[b + 9] = turned.convertToFormat(QImage::Format_ARGB32);
    }
  }
  return complete;
}

bool CardArt::LoadLargeBacksToo() {
  // Sources for a fine screen in the small size; without them the small backs serve.
  if (CardSizeClass != 1) return true;
  for (int i = 0; i < 20; ++i) LargeBack[i] = QImage();
  if (DevicePixelRatio <= 1.0) return true;
  const QString suffix = WideDesign ? "B" : "U";
  const bool builtIn = BackSet == 0 && WideDesign;
  // The built-in large backs exist only in the wide form; a narrow design reads them from the back
  // library.
  if (builtIn ? !source_->Open(QString()) : !OpenLibrary(kBackLibrary)) return false;
  const bool complete = ReadBacks(builtIn, suffix, false);
  source_->Close();
  return complete;
}

bool CardArt::LoadBackSet() {
  // Cached fine backs belong to the old set and are dropped; fine faces stay.
  for (auto it = fine_.begin(); it != fine_.end();)
    it = std::get<0>(it->first) == Fine::Face ? std::next(it) : fine_.erase(it);
  StartPaintingAhead();
  deckBacks_.clear();
  const bool small = CardSizeClass == 1;
  const QString suffix = small ? "" : (WideDesign ? "B" : "U");
  // Set 0 is built in for wide designs and the small size. Narrow large backs of set 0 come from
  // the library.
  const bool builtIn = BackSet == 0 && (WideDesign || small);
  if (builtIn) {
    source_->Open(QString());
    ReadBacks(true, suffix, small);
    source_->Close();
    LoadLargeBacksToo();
    return true;
  }
  if (OpenLibrary(kBackLibrary)) {
    const bool complete = ReadBacks(false, suffix, small);
    // Without them (an older library) the finer screen resamples the large backs.
    if (DevicePixelRatio > 1.0 && (BackSet == 1 || BackSet == 2)) {
      const auto listed = ReadDeckBacks(source_->ReadData(kDeckFacesType, kDeckBacksName));
      for (int b = 1; b <= BackCount(BackSet); ++b) {
        const auto it = listed.find(BackResourceName(b, BackSet, false, ""));
        if (it == listed.end()) continue;
        const QString& deck = it->second.deck;
        if (!deckFiles_.count(deck)) deckFiles_[deck] = source_->ReadData(kDeckType, deck);
        // A back is painted from its deck only when the deck's data was found.
        if (!deckFiles_[deck].isEmpty()) deckBacks_[b - 1] = it->second;
      }
    }
    source_->Close();
    if (complete) {
      LoadLargeBacksToo();
      return true;
    }
    MissingFile(kBackLibrary);
  }
  // Any failure falls back to the built-in set, and the call returns false.
  BackSet = 0;
  if (!WideDesign && !small) {
    // The built-in set has no narrow large backs of its own: go back to the built-in faces,
    // whose load brings the built-in backs with it.
    FaceDesign = 0;
    // The built-in design is wide, so the back load inside this call takes the other branch. The
    // recursion stops after one level.
    LoadFaceDesign();
  } else {
    source_->Open(QString());
    ReadBacks(true, suffix, small);
    source_->Close();
    LoadLargeBacksToo();
  }
  return false;
}

bool CardArt::LoadBackground(bool libraryBackground) {
  QImage img;
  bool ok = true;
  if (libraryBackground) {
    if (!OpenLibrary(kGraphLibrary)) return false;
    // A single fixed picture from the graph library. It skips the pattern and colour settings.
    img = source_->Read("JPEG", "BGLilu");
    source_->Close();
    if (img.isNull()) {
      MissingFile(kGraphLibrary);
      return false;
    }
  } else if (BgPattern == 0) {
    // Pattern 0 means no background picture at all.
    Background = QImage();
    return true;
  } else {
    // Pattern 2 in colour 0 is built in and never looked for in the library.
    if (!(BgPattern == 2 && BgColour == 0)) {
      if (OpenLibrary(kBackgroundLibrary)) {
        img = source_->Read("JPEG", BackgroundResourceName(BgPattern, BgColour,
                                                           SmallWindow && DevicePixelRatio <= 1.0));
        source_->Close();
        if (img.isNull()) MissingFile(kBackgroundLibrary);
      }
      if (img.isNull()) {
        ok = false;
        // A background that cannot be read resets the choice to the built-in one, and the call
        // reports false.
        BgPattern = 2;
        BgColour = 0;
      }
    }
    if (img.isNull()) {
      source_->Open(QString());
      img = source_->Read("JPEG",
                          BackgroundResourceName(2, 0, SmallWindow && DevicePixelRatio <= 1.0));
      source_->Close();
    }
  }
  // On a fine screen the background has the window's real pixel size.
  const QSize pixels(MakeWhole(ClientWidth * DevicePixelRatio),
                     MakeWhole(ClientHeight * DevicePixelRatio));
  // The picture is scaled to the window's real pixels, except for the small window on an ordinary
  // screen. A window of 800×600 at ratio 1.5 gets 1200×900.
  if ((!SmallWindow || DevicePixelRatio > 1.0) && !img.isNull() && img.size() != pixels)
    img = img.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // With the ratio set, a painter draws it at the window's logical size.
  if (!img.isNull() && DevicePixelRatio > 1.0) img.setDevicePixelRatio(DevicePixelRatio);
  Background = img;
  return ok;
}

void CardArt::ChooseBackOfDay() {
  BackOfDay = Today().dayOfWeek();  // Monday 1 ... Sunday 7
  // AlwaysOneBack pins the choice to back 7, whatever the weekday.
  if (AlwaysOneBack) BackOfDay = 7;
  // Sets 8..11 have ten backs and take a random one, overriding both choices above.
  if (BackSet >= 8 && BackSet <= 11) {
    std::mt19937 gen(
        static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()));
    BackOfDay = std::uniform_int_distribution<int>(1, 10)(gen);
  }
}

const QImage* CardArt::FaceSmall(CardCode code) const {
  const int s = FaceSlot(code);
  // A null return means no face slot or a picture that was not loaded.
  return s && !SmallFace[s].isNull() ? &SmallFace[s] : nullptr;
}

const QImage* CardArt::FaceLarge(CardCode code) const {
  const int s = FaceSlot(code);
  return s && !LargeFace[s].isNull() ? &LargeFace[s] : nullptr;
}

// --- Cards painted at the real pixels of a finer screen ---

void CardArt::ReadDeckFaces(int design) {
  // Faces the list or a deck is missing for stay resampled; a list without decks
  // (or no list: a library made before the decks went in) leaves all of them so.
  const std::map<QString, DeckFace> listed =
      zarnet::ReadDeckFaces(source_->ReadData(kDeckFacesType, kDeckFacesName));
  for (int slot = 1; slot <= 56; ++slot) {
    // Deck entries are listed under the small resource name of each slot.
    const auto it = listed.find(FaceResourceName(slot, design, false));
    if (it == listed.end()) continue;
    const QString& deck = it->second.deck;
    // Each deck file is read once and shared by all slots that use it; empty data means the deck
    // is missing.
    if (!deckFiles_.count(deck)) deckFiles_[deck] = source_->ReadData(kDeckType, deck);
    if (!deckFiles_[deck].isEmpty()) deckFaces_[slot] = it->second;
  }
}

QSvgRenderer* CardArt::Deck(const QString& name) const {
  auto it = decks_.find(name);
  if (it == decks_.end()) {
    const auto file = deckFiles_.find(name);
    // Missing or invalid decks are cached as null, so they are never tried again.
    auto deck = file == deckFiles_.end() ? nullptr : std::make_unique<QSvgRenderer>(file->second);
    if (deck && !deck->isValid()) deck.reset();
    it = decks_.emplace(name, std::move(deck)).first;
  }
  return it->second.get();
}

bool CardArt::FacesPaintFine() const {
  // Built-in faces are always painted. A library design needs its deck list.
  return PaintFinePictures && (FaceDesign == 0 || !deckFaces_.empty());
}

QImage CardArt::PaintFine(Fine kind, int index, QSize pixels) const {
  const bool small = CardSizeClass == 1;
  QImage img;
  if (kind == Fine::Face) {
    if (FaceBaseName(index).isEmpty()) return {};
    // The logical size the face was designed for; the pixel size can differ from it.
    const QSize design = small ? QSize(69, 94) : QSize(WideDesign ? 146 : 126, 198);
    if (FaceDesign == 0) {
      // Index 5 gives suit (5-1)%4 = 0 and rank 6 + 1 = 7.
      const int rank = index >= 41 ? 2 + (index - 41) / 4 : 6 + (index - 1) / 4;
      img = PaintBuiltInFace((index - 1) % 4, rank, design, pixels, FourColourSuits);
    } else if (const auto it = deckFaces_.find(index); it != deckFaces_.end()) {
      DeckFace face = it->second;
      // A copy of the deck entry gets the four-colour flag, so deckFaces_ keeps its own value.
      if (FourColourSuits && FourColourApplies(FaceDesign)) face.look.fx |= kFourColour;
      if (QSvgRenderer* deck = Deck(face.deck)) img = RenderDeckFace(*deck, face, design, pixels);
    }
  } else {
    // The built-in set and the library's painted sets are painted, the decks' own
    // backs (sets 1 and 2) rendered from their decks.
    if (index >= BackCount(BackSet)) return {};
    const bool turned = kind == Fine::BackTurned;
    const QSize design = small ? QSize(69, 94) : QSize(WideDesign ? 146 : 126, 198);
    // A turned back is painted upright at the transposed size, then rotated by 90 degrees.
    const QSize upright = turned ? pixels.transposed() : pixels;
    if (BackSet == 1 || BackSet == 2) {
      const auto it = deckBacks_.find(index);
      QSvgRenderer* deck = it == deckBacks_.end() ? nullptr : Deck(it->second.deck);
      if (!deck) return {};
      img = RenderDeckBack(*deck, it->second.hueTurn, upright, small);
    } else {
      img = BackSet == 0 ? PaintBuiltInBack(index, design, upright)
                         : PaintBackOfSet(BackSet, index + 1, design, upright);
    }
    if (turned) img = img.transformed(QTransform().rotate(90));
  }
  // The small size's pictures are bitmaps, on white to their edges.
  if (small && !img.isNull()) img = ToBitmap(img, pixels);
  return img;
}

const QImage* CardArt::FinePicture(Fine kind, int index, int w, int h, double dpr) const {
  if (!PaintFinePictures || dpr <= 1.0) return nullptr;
  if (kind == Fine::Face && !FacesPaintFine()) return nullptr;
  // The key is the pixel size. At w 69, h 94 and dpr 1.5 that is MakeWhole(103.5) = 104 by 141.
  const QSize pixels(MakeWhole(w * dpr), MakeWhole(h * dpr));
  const auto key = std::make_tuple(kind, index, pixels.width(), pixels.height());
  auto it = fine_.find(key);
  // Failed paints are cached too, as null images, so a face that cannot be painted is not tried
  // again.
  if (it == fine_.end()) it = fine_.emplace(key, PaintFine(kind, index, pixels)).first;
  return it->second.isNull() ? nullptr : &it->second;
}

bool CardArt::PaintAhead() {
  if (DevicePixelRatio <= 1.0) return false;
  const bool small = CardSizeClass == 1;
  // These sizes are the ones DrawCard and DrawBack ask for. Painting ahead at any other size would
  // fill cache keys that drawing never finds.
  const int w = small ? 69 : CardWidth, h = small ? 94 : CardHeight;
  auto missing = [&](Fine kind, int index, int cw, int ch) {
    const QSize pixels(MakeWhole(cw * DevicePixelRatio), MakeWhole(ch * DevicePixelRatio));
    return !fine_.count(std::make_tuple(kind, index, pixels.width(), pixels.height()));
  };
  // At most one picture is painted per call: first the upright back of the day, then the turned
  // one, then the faces of cards 1..40. True means one was painted and the timer keeps going.
  const int back = std::clamp(BackOfDay, 1, 10) - 1;
  if (missing(Fine::Back, back, w, h))
    return FinePicture(Fine::Back, back, w, h, DevicePixelRatio), true;
  const int tw = small ? 94 : CardHeight, th = small ? 69 : CardWidth;
  if (missing(Fine::BackTurned, back, tw, th))
    return FinePicture(Fine::BackTurned, back, tw, th, DevicePixelRatio), true;
  if (!FacesPaintFine()) return false;
  for (int n = 1; n <= 40; ++n) {
    const int slot = FaceSlot(CardFromNumber(n).code);
    if (missing(Fine::Face, slot, w, h))
      return FinePicture(Fine::Face, slot, w, h, DevicePixelRatio), true;
  }
  return false;
}

void CardArt::StartPaintingAhead() {
  // A QTimer needs the application object; without one, nothing is painted ahead.
  if (DevicePixelRatio <= 1.0 || !PaintFinePictures || !QCoreApplication::instance()) return;
  if (!ahead_) {
    ahead_ = std::make_unique<QTimer>();
    // A face of the heaviest deck takes a good part of a tenth of a second: one a
    // tick leaves the window its input in between.
    ahead_->setInterval(15);
    QObject::connect(ahead_.get(), &QTimer::timeout, [this] {
      // The timer stops once nothing is left to paint. Each call to this method starts it again.
      if (!PaintAhead()) ahead_->stop();
    });
  }
  ahead_->start();
}

void CardArt::DrawFineOutline(int x, int y, int w, int h, QImage& target) const {
  QPainter p(&target);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(Qt::black, 1));
  p.setBrush(Qt::NoBrush);
  // The half-pixel offset puts the 1 px pen on pixel centres, so the outline stays sharp.
  p.drawRoundedRect(QRectF(x + 0.5, y + 0.5, w - 1, h - 1), 2, 2);
}

void CardArt::DrawFine(int x, int y, const QImage& picture, bool rounded, int w, int h,
                       QImage& target) const {
  if (picture.isNull() || w <= 0 || h <= 0) return;
  const double dpr = target.devicePixelRatio();
  const QSize pixels(MakeWhole(w * dpr), MakeWhole(h * dpr));
  // Premultiplied ARGB is needed for the DestinationIn corner cut below.
  QImage fine = picture.size() == pixels
                    ? picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                    : picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (rounded) {
    // The corners cut as the card's own size cuts them, in finer pixels.
    QPainter m(&fine);
    m.setRenderHint(QPainter::Antialiasing);
    // DestinationIn keeps the picture only where the mask is opaque, cutting antialiased corners.
    m.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    QImage mask(pixels, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
      QPainter mp(&mask);
      mp.setRenderHint(QPainter::Antialiasing);
      mp.setPen(Qt::NoPen);
      mp.setBrush(Qt::black);
      // The corner radius, half the small size's 4 px or half of MakeWhole(8*Scale), is scaled to
      // device pixels. At Scale 1.5 and dpr 2 that gives 12 * 2 / 2 = 12.
      const double corner = (CardSizeClass == 1 ? 4 : MakeWhole(8 * Scale)) * dpr / 2;
      mp.drawRoundedRect(QRectF(0, 0, pixels.width(), pixels.height()), corner, corner);
    }
    m.drawImage(0, 0, mask);
  }
  // With the ratio set, the picture lands at logical w×h from (x, y).
  fine.setDevicePixelRatio(dpr);
  QPainter p(&target);
  p.drawImage(QPointF(x, y), fine);
}

void CardArt::DrawCard(int x, int y, CardCode code, QImage& target) const {
  if (const double dpr = target.devicePixelRatio(); dpr > 1.0) {
    if (code == EmptyCard) return;
    const bool small = CardSizeClass == 1;
    const int w = small ? 69 : CardWidth, h = small ? 94 : CardHeight;
    const QImage* face = FinePicture(Fine::Face, FaceSlot(code), w, h, dpr);
    // If no fine picture exists, the loaded large face is preferred as a source, then the small
    // one.
    if (!face) face = FaceLarge(code) ? FaceLarge(code) : FaceSmall(code);
    if (!small) {
      if (face) DrawFine(x, y, *face, true, w, h, target);
      return;
    }
    // The small size draws its outline and lays the face one pixel inside it.
    DrawFineOutline(x, y, 71, 96, target);
    // Card code {'N','o'} shows only its outline.
    if (face && code != CardCode{'N', 'o'}) DrawFine(x + 1, y + 1, *face, true, w, h, target);
    return;
  }
  if (CardSizeClass != 1) {
    if (const QImage* face = FaceLarge(code))
      DrawScaled(x, y, *face, true, CardWidth, CardHeight, target);
    return;
  }
  if (code == EmptyCard) return;
  // The straight edges stop 2 px from each corner, leaving the corners round.
  OutlineLine(target, x + 2, y, x + 68, y);
  OutlineLine(target, x + 2, y + 95, x + 68, y + 95);
  OutlineLine(target, x, y + 2, x, y + 93);
  OutlineLine(target, x + 70, y + 2, x + 70, y + 93);
  if (code == CardCode{'N', 'o'}) {
    // {'N','o'} marks the four inner corner pixels instead of drawing a face.
    SetBlack(target, x + 1, y + 1);
    SetBlack(target, x + 69, y + 1);
    SetBlack(target, x + 1, y + 94);
    SetBlack(target, x + 69, y + 94);
    return;
  }
  if (const QImage* face = FaceSmall(code)) {
    QPainter p(&target);
    p.drawImage(x + 1, y + 1, *face);
  }
}

void CardArt::DrawBack(int x, int y, QImage& target) const {
  // BackOfDay is clamped to 1..10 and made zero-based, so an unset or odd value still picks a
  // slot.
  const int i = std::clamp(BackOfDay, 1, 10) - 1;
  if (const double dpr = target.devicePixelRatio(); dpr > 1.0) {
    const bool small = CardSizeClass == 1;
    const int w = small ? 69 : CardWidth, h = small ? 94 : CardHeight;
    const QImage* fine = FinePicture(Fine::Back, i, w, h, dpr);
    // Without a fine picture, the large back is used if loaded, otherwise the small one.
    const QImage& back = fine ? *fine : LargeBack[i].isNull() ? SmallBack[i] : LargeBack[i];
    if (!small) return DrawFine(x, y, back, true, w, h, target);
    DrawFineOutline(x, y, 71, 96, target);
    return DrawFine(x + 1, y + 1, back, true, w, h, target);
  }
  if (CardSizeClass != 1) {
    if (!LargeBack[i].isNull()) DrawScaled(x, y, LargeBack[i], true, CardWidth, CardHeight, target);
    return;
  }
  OutlineLine(target, x + 2, y, x + 68, y);
  OutlineLine(target, x + 2, y + 95, x + 68, y + 95);
  OutlineLine(target, x, y + 2, x, y + 93);
  OutlineLine(target, x + 70, y + 2, x + 70, y + 93);
  if (!SmallBack[i].isNull()) {
    QPainter p(&target);
    p.drawImage(x + 1, y + 1, SmallBack[i]);
  }
}

void CardArt::DrawBackRotated(int x, int y, QImage& target) const {
  const int i = std::clamp(BackOfDay, 1, 10) - 1;
  if (const double dpr = target.devicePixelRatio(); dpr > 1.0) {
    const bool small = CardSizeClass == 1;
    const int w = small ? 94 : CardHeight, h = small ? 69 : CardWidth;
    const QImage* fine = FinePicture(Fine::BackTurned, i, w, h, dpr);
    // Turned backs use LargeBack slots 10..19, falling back to the small turned bitmaps.
    const QImage& back = fine                         ? *fine
                         : LargeBack[i + 10].isNull() ? SmallBackRotated[i]
                                                      : LargeBack[i + 10];
    if (!small) return DrawFine(x, y, back, true, w, h, target);
    DrawFineOutline(x, y, 96, 71, target);
    return DrawFine(x + 1, y + 1, back, true, w, h, target);
  }
  if (CardSizeClass != 1) {
    if (!LargeBack[i + 10].isNull())
      DrawScaled(x, y, LargeBack[i + 10], true, CardHeight, CardWidth, target);
    return;
  }
  OutlineLine(target, x + 2, y, x + 93, y);
  OutlineLine(target, x + 2, y + 70, x + 93, y + 70);
  OutlineLine(target, x, y + 2, x, y + 68);
  OutlineLine(target, x + 95, y + 2, x + 95, y + 68);
  if (!SmallBackRotated[i].isNull()) {
    QPainter p(&target);
    p.drawImage(x + 1, y + 1, SmallBackRotated[i]);
  }
}

void CardArt::DrawScaled(int x, int y, const QImage& picture, bool rounded, int w, int h,
                         QImage& target) const {
  if (picture.isNull() || w <= 0 || h <= 0) return;
  QPainter out(&target);
  // A picture already at the target size is drawn as it is, without cutting its corners.
  if (picture.width() == w && picture.height() == h) {
    out.drawImage(x, y, picture);
    return;
  }
  // Alpha is flattened onto black before scaling, so smooth scaling does not spread transparency.
  QImage flat(picture.size(), QImage::Format_RGB32);
  flat.fill(Qt::black);
  {
    QPainter p(&flat);
    p.drawImage(0, 0, picture);
  }
  QImage result = flat.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                      .convertToFormat(QImage::Format_ARGB32);
  if (rounded) {
    const QRgb keyFill = qRgb(0x01, 0x02, 0x03);  // $030201
    // The mask holds the key colour outside the rounded card and black inside it.
    QImage mask(w, h, QImage::Format_RGB32);
    mask.fill(keyFill);
    {
      QPainter p(&mask);
      p.setPen(QPen(Qt::black, 0));
      p.setBrush(Qt::black);
      const double corner = MakeWhole(8 * Scale);
      p.drawRoundedRect(QRect(0, 0, w - 1, h - 1), corner / 2, corner / 2);
    }
    for (int yy = 0; yy < h; ++yy) {
      const QRgb* m = reinterpret_cast<const QRgb*>(mask.constScanLine(yy));
      QRgb* r = reinterpret_cast<QRgb*>(result.scanLine(yy));
      for (int xx = 0; xx < w; ++xx)
        if (m[xx] != qRgb(0, 0, 0)) r[xx] = m[xx];
    }
    // The top-left pixel always lies outside the rounded corner, so it carries the key. Every
    // pixel of that colour is then made fully transparent.
    const QRgb key = result.pixel(0, 0);
    for (int yy = 0; yy < h; ++yy) {
      QRgb* r = reinterpret_cast<QRgb*>(result.scanLine(yy));
      for (int xx = 0; xx < w; ++xx)
        if (r[xx] == key) r[xx] = qRgba(0, 0, 0, 0);
    }
  }
  out.drawImage(x, y, result);
}

}  // namespace zarnet
