// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/card_art.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>
#include <map>
#include <set>

#include "base/codec.h"

using namespace zarnet;

namespace {

// Converts the UTF-8 literal to CP1251, which has one byte per letter, and takes the first two
// bytes as the card's two characters.
CardCode Code(const char* utf8) {
  const std::string bytes = Utf8ToCp1251(utf8);
  return {bytes[0], bytes[1]};
}

// A stand-in for the program's resources and the libraries: answers every name with a
// picture of the size its name asks for, and remembers what was asked.
class FakeSource : public PictureSource {
 public:
  // Starts with the empty name, so the program's own resources (library "") always open. A library
  // opens only after a test inserts its file name here.
  std::set<QString> present{""};
  // Records each successful Open in order; a failed Open records nothing.
  std::vector<QString> opened;
  // The library part is whatever was open when Read ran, and is empty for the built-in resources.
  std::vector<QString> reads;          // "library|type|name"
  std::map<QString, QByteArray> data;  // "type|name"
  QString current;
  // Every picture Read returns is filled with this colour. Tests use it to tell whether a pixel
  // was inverted: 10,20,30 becomes 245,235,225.
  QColor fill{10, 20, 30};

  bool Open(const QString& library) override {
    if (!present.count(library)) return false;
    current = library;
    opened.push_back(library);
    return true;
  }
  // After Close, reads are logged with an empty library part, the same as built-in reads.
  void Close() override { current.clear(); }
  QImage Read(const QString& type, const QString& name) override {
    reads.push_back(current + "|" + type + "|" + name);
    // The default is the small face size, 69 x 94.
    QSize size(69, 94);
    if (name.startsWith("Fon") || name == "BGLilu")
      size = name.endsWith("B") ? QSize(1920, 922) : QSize(760, 500);
    else if (name.startsWith("Cher") || name.startsWith("Bubi") || name.startsWith("Kres") ||
             name.startsWith("Piki"))
      size = name.endsWith("B") ? QSize(40, 40) : QSize(20, 20);
    else if (name.startsWith("Ob")) {
      // For backs, a trailing B or U means the large 146 x 198 form, and an 'R' as the seventh
      // character swaps width and height. So "Ob07SuR" answers 94 x 69 and "Ob01MoRB" answers 198
      // x 146, while "Ob03WeCheU" stays 146 x 198.
      const bool large = name.endsWith("B") || name.endsWith("U");
      size = large ? QSize(146, 198) : QSize(69, 94);
      if (name.mid(6, 1) == "R") size.transpose();
    } else if (name.endsWith("B"))
      size = QSize(146, 198);
    // ARGB32 gives the picture an alpha channel, and fill makes it fully opaque.
    QImage img(size, QImage::Format_ARGB32);
    img.fill(fill);
    return img;
  }
  QByteArray ReadData(const QString& type, const QString& name) const override {
    // An unknown "type|name" key gives an empty byte array.
    const auto it = data.find(type + "|" + name);
    return it == data.end() ? QByteArray() : it->second;
  }
  // Searches every read so far for one "library|type|name" string, for example "|BITMAP|Ch02" for
  // a built-in small face.
  bool Read(const QString& entry) const {
    return std::find(reads.begin(), reads.end(), entry) != reads.end();
  }
};

struct Store {
  // The raw pointer stays valid as long as the Store, because art owns the same object. source
  // must be declared before art, since art's initialiser uses it.
  FakeSource* source = new FakeSource;
  CardArt art{std::unique_ptr<PictureSource>(source)};
  QStringList notices;
  Store() {
    // Gathers every notice CardArt sends, so tests can compare the exact texts.
    art.Notice = [this](const QStringList& l) { notices += l; };
  }
};

}  // namespace

// Codes that name no card map to slot 0. These include "##", "No", "--" and a bad rank letter with
// a valid suit.
TEST(FaceNames, SlotsOfCodes) {
  const struct {
    const char* code;
    int slot;
  } cases[] = {{"6ч", 1},  {"6п", 4},  {"9к", 15}, {"Тп", 36}, {"Вб", 22}, {"2ч", 41}, {"5п", 56},
               {"j1", 37}, {"j3", 39}, {"##", 0},  {"No", 0},  {"--", 0},  {"Xч", 0}};
  for (const auto& c : cases) EXPECT_EQ(FaceSlot(Code(c.code)), c.slot) << c.code;
  EXPECT_EQ(FaceSlot(CardCode{'1', kHearts}), 17);  // the ten
}

// A name is built from the slot, the design and the size. Design 0 small gives the bare "Ch02",
// design 19 adds "Sea", and a large face adds a trailing "B", as in "Ch5ASeaB". Some designs name
// court cards and aces apart from the rest: the jack is "Ch2JCl2", and in design 6 the ace is
// "Ch5ACor" while the two is "Ch02Mod".
TEST(FaceNames, DesignParts) {
  const int two = FaceSlot(Code("2ч")), jack = FaceSlot(Code("Вч")), ace = FaceSlot(Code("Тч"));
  const int queenSpades = FaceSlot(Code("Дп"));
  const struct {
    int slot, design;
    bool large;
    const char* name;
  } cases[] = {{two, 0, false, "Ch02"},
               {FaceSlot(Code("Вб")), 0, true, "Bu2JB"},
               {FaceSlot(Code("Тп")), 1, true, "Pi5AMedB"},
               {two, 19, false, "Ch02Sea"},
               {jack, 19, false, "Ch2JCl2"},
               {ace, 19, true, "Ch5ASeaB"},
               {two, 6, false, "Ch02Mod"},
               {ace, 6, false, "Ch5ACor"},
               {ace, 7, false, "Ch5AMod"},
               {two, 25, false, "Ch02Rhi"},
               {ace, 25, false, "Ch5ABoy"},
               {two, 27, true, "Ch02BigB"},
               {queenSpades, 27, true, "Pi3QUSRB"},
               {two, 11, false, "Ch02Nat"},
               {two, 40, false, "Ch02Fra"},
               {FaceSlot(CardCode{'1', kClubs}), 0, false, "Kr10"}};
  for (const auto& c : cases) EXPECT_EQ(FaceResourceName(c.slot, c.design, c.large), c.name);
  EXPECT_EQ(SuitResourceName(0, 11, false), "CherMod");
  EXPECT_EQ(SuitResourceName(3, 19, true), "PikiSeaB");
  EXPECT_EQ(SuitResourceName(1, 0, true), "BubiB");
  // Slot 40 has no picture in design 3, so its name is empty.
  EXPECT_EQ(FaceResourceName(40, 3, false), "");
  // Designs are spread over three libraries: design 31 is in A, 32 in B and 47 in C.
  EXPECT_EQ(FaceLibrary(31), "KuvCards06A.dll");
  EXPECT_EQ(FaceLibrary(32), "KuvCards06B.dll");
  EXPECT_EQ(FaceLibrary(47), "KuvCards06C.dll");
  for (int d : {0, 27, 40, 45}) EXPECT_TRUE(IsWideDesign(d)) << d;
  for (int d : {28, 39, 41, 44, 46, 47}) EXPECT_FALSE(IsWideDesign(d)) << d;
}

TEST(FaceNames, BacksAndBackgrounds) {
  // The arguments are back number, set, rotated and size suffix. The number is zero-padded,
  // rotation inserts "R" before the suffix, and some sets add their own parts: set 5 adds "Che",
  // and set 9 puts "XX" before the R and "Flo" after it.
  EXPECT_EQ(BackResourceName(1, 0, false, ""), "Ob01Mo");
  EXPECT_EQ(BackResourceName(1, 0, true, "B"), "Ob01MoRB");
  EXPECT_EQ(BackResourceName(3, 5, false, "U"), "Ob03WeCheU");
  EXPECT_EQ(BackResourceName(10, 9, true, ""), "Ob10XXRFlo");
  // Sets hold different numbers of backs: sets 8 and 11 hold 10, set 12 holds 7.
  EXPECT_EQ(BackCount(8), 10);
  EXPECT_EQ(BackCount(11), 10);
  EXPECT_EQ(BackCount(12), 7);
  // The third argument chooses the small window. true gives "FonG" and false adds "B"; other
  // patterns carry a two-digit number and a colour part.
  EXPECT_EQ(BackgroundResourceName(2, 0, true), "FonG");
  EXPECT_EQ(BackgroundResourceName(2, 0, false), "FonGB");
  EXPECT_EQ(BackgroundResourceName(5, 3, false), "Fon05YeB");
  EXPECT_EQ(BackgroundResourceName(10, 6, true), "Fon10Fi");
}

// Each row gives scale, design and small window, then the expected size class, width, height and
// horizontal shift. At scale 1 every design gives 71 x 96. Design 30 at scale 1.5 is 92 wide
// against 106 for design 0, and is shifted 5. At scale 2 or more, design 41 is 126 wide instead of
// 146.
TEST(CardSize, PerScaleAndDesign) {
  const struct {
    double scale;
    int design;
    bool small;
    int cls, w, h, shift;
  } cases[] = {{1.0, 0, true, 1, 71, 96, 0},    {1.0, 30, true, 1, 71, 96, 0},
               {1.5, 0, false, 0, 106, 144, 0}, {1.5, 30, false, 0, 92, 144, 5},
               {1.25, 30, false, 1, 71, 96, 5}, {2.0, 0, false, 2, 146, 198, 0},
               {2.4, 41, false, 2, 126, 198, 5}};
  for (const auto& c : cases) {
    // Each row gets a fresh Store, so no size is carried over from the previous row.
    Store s;
    s.art.Scale = c.scale;
    s.art.SmallWindow = c.small;
    s.art.FaceDesign = c.design;
    s.art.UpdateCardSize();
    EXPECT_EQ(s.art.CardSizeClass, c.cls) << c.scale << " " << c.design;
    EXPECT_EQ(s.art.CardWidth, c.w) << c.scale << " " << c.design;
    EXPECT_EQ(s.art.CardHeight, c.h) << c.scale << " " << c.design;
    EXPECT_EQ(s.art.CardShiftX, c.shift) << c.scale << " " << c.design;
  }
}

// A new CardArt uses design 0 in a small window. Small faces and backs come from BITMAP resources,
// but the large suit symbol "CherB" still comes from RCDATA.
TEST(LoadFaceDesign, BuiltInSmallUsesBitmaps) {
  Store s;
  ASSERT_TRUE(s.art.LoadFaceDesign());
  EXPECT_TRUE(s.source->Read("|BITMAP|Ch02"));
  EXPECT_TRUE(s.source->Read("|BITMAP|Pi5A"));
  EXPECT_TRUE(s.source->Read("|BITMAP|Cher"));
  EXPECT_TRUE(s.source->Read("|RCDATA|CherB"));
  EXPECT_TRUE(s.source->Read("|BITMAP|Ob01Mo"));
  EXPECT_TRUE(s.source->Read("|BITMAP|Ob07SuR"));
  // The built-in resources were opened twice, and no library was opened.
  EXPECT_TRUE(s.source->opened == std::vector<QString>({"", ""}));
  EXPECT_TRUE(s.notices.isEmpty());
  // The built-in design is never inverted.
  EXPECT_EQ(s.art.SmallFace[1].pixel(34, 47), qRgb(10, 20, 30));
}

// With scale 2 and a large window, only large PNG names are read, including the rotated back
// "Ob01MoRB", and no small bitmap is read.
TEST(LoadFaceDesign, BuiltInLargeUsesPngs) {
  Store s;
  s.art.Scale = 2.0;
  s.art.SmallWindow = false;
  ASSERT_TRUE(s.art.LoadFaceDesign());
  EXPECT_TRUE(s.source->Read("|RCDATA|Ch02B"));
  EXPECT_TRUE(s.source->Read("|RCDATA|Ob01MoB"));
  EXPECT_TRUE(s.source->Read("|RCDATA|Ob01MoRB"));
  EXPECT_FALSE(s.source->Read("|BITMAP|Ch02"));
  EXPECT_EQ(s.art.LargeFace[41].size(), QSize(146, 198));
}

// Design 19 is in library A. Its small faces are read from RCDATA under the design's names without
// "B", and its suit symbols are read in both sizes.
TEST(LoadFaceDesign, LibraryDesignUsesPngNamesAndInverts) {
  Store s;
  s.source->present.insert("KuvCards06A.dll");
  s.art.FaceDesign = 19;
  ASSERT_TRUE(s.art.LoadFaceDesign());
  EXPECT_TRUE(s.source->Read("KuvCards06A.dll|RCDATA|Ch02Sea"));
  EXPECT_TRUE(s.source->Read("KuvCards06A.dll|RCDATA|Ch2JCl2"));
  EXPECT_TRUE(s.source->Read("KuvCards06A.dll|RCDATA|Ch5ASea"));
  EXPECT_TRUE(s.source->Read("KuvCards06A.dll|RCDATA|KresSea"));
  EXPECT_TRUE(s.source->Read("KuvCards06A.dll|RCDATA|KresSeaB"));
  // Inside the ellipse the colours are complemented, the corners are not.
  EXPECT_EQ(s.art.SmallFace[1].pixel(34, 47), qRgb(245, 235, 225));
  // Corner 2,2 lies outside the ellipse, so it keeps the fill.
  EXPECT_EQ(s.art.SmallFace[1].pixel(2, 2), qRgb(10, 20, 30));
  // The last slot, 56, is inverted just like the first.
  EXPECT_EQ(s.art.SmallFace[56].pixel(34, 47), qRgb(245, 235, 225));
}

// Design 33 needs library B, which is missing. The load fails, one notice names the file, the
// design resets to 0 and the built-in bitmaps load instead, so the card is wide again.
TEST(LoadFaceDesign, MissingLibraryFallsBackToBuiltIn) {
  Store s;
  s.art.FaceDesign = 33;
  EXPECT_FALSE(s.art.LoadFaceDesign());
  EXPECT_EQ(s.art.FaceDesign, 0);
  EXPECT_EQ(s.notices, QStringList{"Can`t find the file KuvCards06B.dll"});
  EXPECT_TRUE(s.source->Read("|BITMAP|Ch02"));
  EXPECT_TRUE(s.art.WideDesign);
}

// Both libraries are present. The first load uses design 0 at 146 wide. Design 29 then narrows the
// large card to 126, shifts it by 5, and reads its backs from library B with a "U" suffix instead
// of "B".
TEST(LoadFaceDesign, NarrowDesignLargeUsesNarrowBacks) {
  Store s;
  s.source->present.insert({"KuvCards06A.dll", "KuvCards06B.dll"});
  s.art.Scale = 2.0;
  s.art.SmallWindow = false;
  ASSERT_TRUE(s.art.LoadFaceDesign());
  EXPECT_EQ(s.art.CardWidth, 146);
  s.art.FaceDesign = 29;
  ASSERT_TRUE(s.art.LoadFaceDesign());
  EXPECT_EQ(s.art.CardWidth, 126);
  EXPECT_EQ(s.art.CardShiftX, 5);
  EXPECT_TRUE(s.source->Read("KuvCards06B.dll|RCDATA|Ob01MoU"));
  EXPECT_TRUE(s.source->Read("KuvCards06B.dll|RCDATA|Ob07SuRU"));
  // The ellipse of a narrow large face is 106 wide: x 120 is outside it.
  EXPECT_EQ(s.art.LargeFace[5].pixel(63, 99), qRgba(245, 235, 225, 255));
  EXPECT_EQ(s.art.LargeFace[5].pixel(120, 99), qRgba(10, 20, 30, 255));
}

// Design 29's faces load from library A, but its narrow large backs need library B. Without B the
// whole design falls back: design, back set and width all return to built-in values, and the
// built-in large back is read.
TEST(LoadBackSet, MissingBackLibraryForNarrowBuiltInSetResetsDesign) {
  Store s;
  s.source->present.insert("KuvCards06A.dll");
  s.art.Scale = 2.0;
  s.art.SmallWindow = false;
  s.art.FaceDesign = 29;
  EXPECT_FALSE(s.art.LoadFaceDesign());
  EXPECT_EQ(s.art.FaceDesign, 0);
  EXPECT_EQ(s.art.BackSet, 0);
  EXPECT_EQ(s.art.CardWidth, 146);
  EXPECT_EQ(s.notices, QStringList{"Can`t find the file KuvCards06B.dll"});
  EXPECT_TRUE(s.source->Read("|RCDATA|Ob01MoB"));
  EXPECT_FALSE(s.art.LargeBack[0].isNull());
}

// Back set 9 needs library B. Without it, LoadBackSet fails with one notice and returns to set 0.
// With it, the rotated back "Ob10XXRFlo" is read and SmallBack[9] is filled.
TEST(LoadBackSet, MissingLibraryForOtherSetFallsBackToBuiltIn) {
  Store s;
  s.art.BackSet = 9;
  EXPECT_FALSE(s.art.LoadBackSet());
  EXPECT_EQ(s.art.BackSet, 0);
  EXPECT_EQ(s.notices.size(), 1);
  EXPECT_TRUE(s.source->Read("|BITMAP|Ob01Mo"));

  Store t;
  t.source->present.insert("KuvCards06B.dll");
  t.art.BackSet = 9;
  EXPECT_TRUE(t.art.LoadBackSet());
  EXPECT_TRUE(t.source->Read("KuvCards06B.dll|RCDATA|Ob10XXRFlo"));
  EXPECT_FALSE(t.art.SmallBack[9].isNull());
}

// false selects the table background; true selects the "BGLilu" picture from KuvCGraph1.dll. The
// small window takes "FonG" at its own 760 x 500.
TEST(LoadBackground, BuiltInLibraryAndFallBack) {
  Store s;
  EXPECT_TRUE(s.art.LoadBackground(false));
  EXPECT_TRUE(s.source->Read("|JPEG|FonG"));
  EXPECT_EQ(s.art.Background.size(), QSize(760, 500));

  // A large window with pattern 4 needs KuvBackG03.dll. Without it the load fails and pattern and
  // colour reset to 2 and 0. The built-in "FonGB" (1920 x 922 here) is then scaled to the 1140 x
  // 750 client area.
  s.art.SmallWindow = false;
  s.art.ClientWidth = 1140;
  s.art.ClientHeight = 750;
  s.art.BgPattern = 4;
  s.art.BgColour = 5;
  EXPECT_FALSE(s.art.LoadBackground(false));
  EXPECT_EQ(s.art.BgPattern, 2);
  EXPECT_EQ(s.art.BgColour, 0);
  EXPECT_EQ(s.notices, QStringList{"Can`t find the file KuvBackG03.dll"});
  EXPECT_TRUE(s.source->Read("|JPEG|FonGB"));
  EXPECT_EQ(s.art.Background.size(), QSize(1140, 750));

  s.source->present.insert("KuvBackG03.dll");
  s.art.BgPattern = 4;
  s.art.BgColour = 5;
  EXPECT_TRUE(s.art.LoadBackground(false));
  // With the library present, pattern 4 and colour 5 read "Fon04B2B".
  EXPECT_TRUE(s.source->Read("KuvBackG03.dll|JPEG|Fon04B2B"));

  // Pattern 0 counts as a success but leaves no picture.
  s.art.BgPattern = 0;
  EXPECT_TRUE(s.art.LoadBackground(false));
  EXPECT_TRUE(s.art.Background.isNull());
}

TEST(LoadBackground, LibraryBackgroundMissing) {
  Store s;
  ASSERT_TRUE(s.art.LoadBackground(false));
  EXPECT_FALSE(s.art.LoadBackground(true));
  EXPECT_EQ(s.notices, QStringList{"Can`t find the file KuvCGraph1.dll"});
  EXPECT_FALSE(s.art.Background.isNull());  // the picture shown stays
  s.source->present.insert("KuvCGraph1.dll");
  EXPECT_TRUE(s.art.LoadBackground(true));
  EXPECT_TRUE(s.source->Read("KuvCGraph1.dll|JPEG|BGLilu"));
}

// Today is pinned to fixed dates. 3 June 2024 is a Monday and gives back 1; the Wednesday gives 3,
// the Saturday 6 and the Sunday 7.
TEST(ChooseBackOfDay, WeekdayAlwaysOneAndRandomSets) {
  Store s;
  const struct {
    QDate day;
    int back;
  } cases[] = {{QDate(2024, 6, 3), 1},
               {QDate(2024, 6, 5), 3},
               {QDate(2024, 6, 8), 6},
               {QDate(2024, 6, 9), 7}};
  for (const auto& c : cases) {
    // c is captured by reference, and ChooseBackOfDay is called while c is still in scope.
    s.art.Today = [&] { return c.day; };
    s.art.ChooseBackOfDay();
    EXPECT_EQ(s.art.BackOfDay, c.back) << c.day.toString().toStdString();
  }
  s.art.Today = [] { return QDate(2024, 6, 3); };
  // With AlwaysOneBack set, the Monday gives 7 instead of 1.
  s.art.AlwaysOneBack = true;
  s.art.ChooseBackOfDay();
  EXPECT_EQ(s.art.BackOfDay, 7);
  // For set 10 the back is random. All 200 draws must fall in 1 to 10 and show more than three
  // distinct values, which a fixed choice could not.
  s.art.BackSet = 10;
  std::set<int> seen;
  for (int i = 0; i < 200; ++i) {
    s.art.ChooseBackOfDay();
    ASSERT_GE(s.art.BackOfDay, 1);
    ASSERT_LE(s.art.BackOfDay, 10);
    seen.insert(s.art.BackOfDay);
  }
  EXPECT_GT(seen.size(), 3u);
}

namespace {
// The canvas is big enough for a 71 x 96 card at 5,6 (ending at 75,101) and for a rotated 96 x 71
// card at 0,0.
QImage Canvas() {
  QImage img(100, 110, QImage::Format_RGB32);
  img.fill(Qt::white);
  return img;
}
bool Black(const QImage& img, int x, int y) {
  return img.pixel(x, y) == qRgb(0, 0, 0);
}
}  // namespace

// EmptyCard leaves the canvas unchanged. The code "No" draws only the 71 x 96 outline, with no
// face.
TEST(DrawCard, EmptyNoAndRealCards) {
  Store s;
  ASSERT_TRUE(s.art.LoadFaceDesign());
  QImage img = Canvas();
  s.art.DrawCard(5, 6, EmptyCard, img);
  EXPECT_EQ(img, Canvas());

  s.art.DrawCard(5, 6, CardCode{'N', 'o'}, img);
  const int x = 5, y = 6;
  // The outline: cut corners, each line with both end pixels.
  for (auto [px, py] : {std::pair{x + 2, y},
                        {x + 68, y},
                        {x + 2, y + 95},
                        {x + 68, y + 95},
                        {x, y + 2},
                        {x, y + 93},
                        {x + 70, y + 2},
                        {x + 70, y + 93}})
    EXPECT_TRUE(Black(img, px, py)) << px - x << "," << py - y;
  // The cut corners and the pixels just past the outline stay white.
  for (auto [px, py] :
       {std::pair{x, y}, {x + 1, y}, {x + 69, y}, {x, y + 1}, {x + 70, y + 95}, {x + 71, y + 50}})
    EXPECT_FALSE(Black(img, px, py)) << px - x << "," << py - y;
  // The corners are cut on the diagonal: the black line passes through 1,1 instead of 0,0.
  for (auto [px, py] :
       {std::pair{x + 1, y + 1}, {x + 69, y + 1}, {x + 1, y + 94}, {x + 69, y + 94}})
    EXPECT_TRUE(Black(img, px, py)) << px - x << "," << py - y;
  EXPECT_EQ(img.pixel(x + 35, y + 48), qRgb(255, 255, 255));  // no face

  QImage card = Canvas();
  // A real card's 69 x 94 face fills 1,1 to 69,94 inside the outline. Corner 70,95 stays white,
  // and the right edge at x+70 is black.
  s.art.DrawCard(x, y, Code("Дк"), card);
  EXPECT_EQ(card.pixel(x + 1, y + 1), qRgb(10, 20, 30));
  EXPECT_EQ(card.pixel(x + 69, y + 94), qRgb(10, 20, 30));
  EXPECT_EQ(card.pixel(x + 70, y + 95), qRgb(255, 255, 255));
  EXPECT_TRUE(Black(card, x + 70, y + 50));
}

TEST(DrawCard, BacksUprightAndRotated) {
  Store s;
  ASSERT_TRUE(s.art.LoadFaceDesign());
  // BackOfDay counts from 1, so back 3 comes from index 2 of both arrays.
  s.art.BackOfDay = 3;
  s.art.SmallBack[2].fill(qRgb(1, 100, 1));
  s.art.SmallBackRotated[2].fill(qRgb(100, 1, 1));
  QImage img = Canvas();
  s.art.DrawBack(0, 0, img);
  EXPECT_EQ(img.pixel(1, 1), qRgb(1, 100, 1));
  EXPECT_TRUE(Black(img, 70, 93));
  QImage r = Canvas();
  // The rotated back covers 96 x 71. Its face reaches 94,69, its outline runs along x 95 and y 70,
  // and corner 95,70 is cut.
  s.art.DrawBackRotated(0, 0, r);
  EXPECT_EQ(r.pixel(94, 69), qRgb(100, 1, 1));
  EXPECT_TRUE(Black(r, 95, 68));
  EXPECT_TRUE(Black(r, 93, 70));
  EXPECT_FALSE(Black(r, 95, 70));
}

// A library that carries its decks paints its faces at the real pixels of a
// finer target; one made before the decks went in gives its large pictures
// resampled, as it always did.
TEST(DrawCard, FineTargetPaintsLibraryFacesFromTheirDecks) {
  // A deck of one face: its left half red, its right half blue.
  const QByteArray deck =
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><g id="6_heart">)"
      R"(<rect width="50" height="100" fill="#ff0000"/><rect x="50" width="50" height="100" fill="#0000ff"/></g></svg>)";
  // Both cases use design 1 from library A at scale 2, on a target with device pixel ratio 2. The
  // 146 x 198 card therefore covers 292 x 396 real pixels.
  for (const bool withDecks : {true, false}) {
    SCOPED_TRACE(withDecks ? "with the decks" : "without");
    Store s;
    s.source->present.insert("KuvCards06A.dll");
    if (withDecks) {
      // The DeckFaces text links the face "Ch06Med" to the element "6_heart" of the SVG stored as
      // "halves".
      s.source->data["TEXT|DeckFaces"] = "Ch06Med halves 6_heart 0 0 0 0 0 0 0\n";
      s.source->data["SVG|halves"] = deck;
    }
    s.art.FaceDesign = 1;
    s.art.Scale = 2.0;
    s.art.SmallWindow = false;
    s.art.DevicePixelRatio = 2.0;
    ASSERT_TRUE(s.art.LoadFaceDesign());
    EXPECT_EQ(s.art.FacesPaintFine(), withDecks);
    QImage target(QSize(146, 198) * 2, QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(2.0);
    target.fill(Qt::white);
    s.art.DrawCard(0, 0, Code("6ч"), target);
    // Painted from the SVG at device resolution, red ends at real pixel 145 and blue starts at
    // 146, the middle of the 292-pixel card.
    if (withDecks) {
      // The halves meet between two real pixels, with nothing in between.
      EXPECT_EQ(target.pixel(145, 198), qRgb(255, 0, 0));
      EXPECT_EQ(target.pixel(146, 198), qRgb(0, 0, 255));
    } else {
      // Without decks, the 146 x 198 picture is scaled up, so the middle shows the inverted fill.
      EXPECT_EQ(target.pixel(146, 198),
                qRgb(245, 235, 225));  // the held face, its ellipse turned back
    }
  }
}

// The arguments are position, picture, whether to round corners, and target width and height.
// Squeezing a 146 x 198 picture to 126 x 198 at 2,3 leaves the first and last corner pixels white.
// It paints the middle and the top edge, and nothing at x 128 or beyond.
TEST(DrawScaled, RoundedCornersStayUnpainted) {
  Store s;
  s.art.Scale = 2.0;
  QImage pic(146, 198, QImage::Format_ARGB32);
  pic.fill(QColor(200, 10, 10));
  QImage img(150, 210, QImage::Format_RGB32);
  img.fill(Qt::white);
  s.art.DrawScaled(2, 3, pic, true, 126, 198, img);
  EXPECT_EQ(img.pixel(2, 3), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(2 + 125, 3 + 197), qRgb(255, 255, 255));
  EXPECT_EQ(img.pixel(2 + 63, 3 + 99), qRgb(200, 10, 10));
  EXPECT_EQ(img.pixel(2 + 63, 3), qRgb(200, 10, 10));
  EXPECT_EQ(img.pixel(2 + 126, 3 + 99), qRgb(255, 255, 255));
  // The same picture unrounded covers its corners; at its own size it is drawn as it is.
  s.art.DrawScaled(2, 3, pic, false, 126, 198, img);
  EXPECT_EQ(img.pixel(2, 3), qRgb(200, 10, 10));
  QImage own(150, 210, QImage::Format_RGB32);
  own.fill(Qt::white);
  // At its own 146 x 198 size the picture is drawn unchanged, so its corner is painted even though
  // rounding was requested.
  s.art.DrawScaled(0, 0, pic, true, 146, 198, own);
  EXPECT_EQ(own.pixel(0, 0), qRgb(200, 10, 10));
}

// Each output step moves a quarter of a source pixel. Pixel 3,1 sits 0.75 across and 0.25 down:
// the top row gives 0.75*100 = 75, the bottom row gives 0.25*200 + 0.75*50 = 87.5, and 0.75*75 +
// 0.25*87.5 = 78.125. Red is interpolated without weighting by alpha, so pixel 1,0 gets 25.
TEST(ResizePng, BilinearValues) {
  QImage img(2, 2, QImage::Format_ARGB32);
  img.setPixel(0, 0, qRgba(0, 0, 0, 0));
  img.setPixel(1, 0, qRgba(100, 0, 0, 255));
  img.setPixel(0, 1, qRgba(200, 0, 0, 255));
  img.setPixel(1, 1, qRgba(50, 0, 0, 255));
  QString err;
  ASSERT_TRUE(ResizePng(img, 4, 4, &err));
  ASSERT_EQ(img.size(), QSize(4, 4));
  EXPECT_EQ(qRed(img.pixel(0, 0)), 0);
  EXPECT_EQ(qRed(img.pixel(1, 0)), 25);
  EXPECT_EQ(qRed(img.pixel(0, 2)), 100);
  EXPECT_EQ(qRed(img.pixel(2, 2)), 88);     // 87.5, ties to even
  EXPECT_EQ(qRed(img.pixel(3, 1)), 78);     // 78.125
  EXPECT_EQ(qAlpha(img.pixel(1, 0)), 64);   // 63.75
  EXPECT_EQ(qAlpha(img.pixel(3, 3)), 239);  // 239.06
}

// Palette and grey images are refused with a message and left unchanged. An RGB image asked for
// width 1 stays 4 x 4 but still reports success, while 6 x 2 really resizes and keeps the uniform
// colour.
TEST(ResizePng, RefusesPaletteAndGreyAndIgnoresTinySizes) {
  QImage pal(4, 4, QImage::Format_Indexed8);
  pal.setColorTable({qRgb(0, 0, 0), qRgb(255, 0, 0)});
  pal.fill(1);
  QString err;
  EXPECT_FALSE(ResizePng(pal, 8, 8, &err));
  EXPECT_EQ(err, "Only COLOR_RGBALPHA and COLOR_RGB formats are supported");
  EXPECT_EQ(pal.size(), QSize(4, 4));
  QImage grey(4, 4, QImage::Format_Grayscale8);
  grey.fill(0);
  err.clear();
  EXPECT_FALSE(ResizePng(grey, 8, 8, &err));
  EXPECT_FALSE(err.isEmpty());

  QImage rgb(4, 4, QImage::Format_RGB32);
  rgb.fill(qRgb(9, 9, 9));
  EXPECT_TRUE(ResizePng(rgb, 1, 8));
  EXPECT_EQ(rgb.size(), QSize(4, 4));
  EXPECT_TRUE(ResizePng(rgb, 6, 2));
  EXPECT_EQ(rgb.size(), QSize(6, 2));
  EXPECT_EQ(rgb.pixel(5, 1), qRgb(9, 9, 9));
}

// The real pictures compiled into the program, through the real library lookup.
TEST(BuiltInArt, AllPicturesAnswerAtTheirSizes) {
  // ResourceSource looks in an empty "Zarnet" folder. The compiled-in pictures are available
  // there, but no library is.
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("Zarnet");
  CardArt art(std::make_unique<ResourceSource>(dir.path() + "/Zarnet"));
  QStringList notices;
  art.Notice = [&](const QStringList& l) { notices += l; };
  ASSERT_TRUE(art.LoadFaceDesign());
  for (int s = 1; s <= 56; ++s) {
    // Slots 37 to 40 are skipped; the remaining 52 are the ordinary faces.
    if (s >= 37 && s <= 40) continue;
    EXPECT_EQ(art.SmallFace[s].size(), QSize(69, 94)) << s;
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(art.SmallSuit[i].size(), QSize(20, 20));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(art.LargeSuit[i].size(), QSize(40, 40));
  // Small symbols are keyed on silver.
  EXPECT_EQ(art.SmallSuit[0].pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));
  // The built-in set has seven backs, each with a rotated copy whose size is swapped.
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(art.SmallBack[i].size(), QSize(69, 94));
    EXPECT_EQ(art.SmallBackRotated[i].size(), QSize(94, 69));
  }
  art.Scale = 2.0;
  art.SmallWindow = false;
  ASSERT_TRUE(art.LoadFaceDesign());
  EXPECT_EQ(art.LargeFace[36].size(), QSize(146, 198));
  EXPECT_EQ(art.LargeBack[0].size(), QSize(146, 198));
  // Index 16 of LargeBack holds a rotated back.
  EXPECT_EQ(art.LargeBack[16].size(), QSize(198, 146));
  art.ClientWidth = 1520;
  art.ClientHeight = 1000;
  // The background is scaled to whatever client size was set before loading.
  ASSERT_TRUE(art.LoadBackground(false));
  EXPECT_EQ(art.Background.size(), QSize(1520, 1000));
  EXPECT_TRUE(notices.isEmpty());

  // No library beside the program nor above it.
  art.FaceDesign = 5;
  // Neither the folder nor its parent holds KuvCards06A.dll, so design 5 fails and resets.
  EXPECT_FALSE(art.LoadFaceDesign());
  EXPECT_EQ(notices, QStringList{"Can`t find the file KuvCards06A.dll"});
  EXPECT_EQ(art.FaceDesign, 0);
}

namespace {

// Pixels of the picture by the hue of their ink: red, blue, green.
struct Inks {
  int red = 0, blue = 0, green = 0;
};
// Skips pixels that are translucent (alpha under 200), greyish (saturation under 120) or dark
// (value under 60). The rest are sorted by HSV hue: 0 to 15 and 340 up are red, 200 to 250 blue,
// 100 to 160 green. Other hues, such as orange at 30, are not counted.
Inks InksOf(const QImage& img) {
  Inks n;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.alpha() < 200 || c.hsvSaturation() < 120 || c.value() < 60) continue;
      const int h = c.hsvHue();
      if (h <= 15 || h >= 340)
        ++n.red;
      else if (h >= 200 && h <= 250)
        ++n.blue;
      else if (h >= 100 && h <= 160)
        ++n.green;
    }
  return n;
}

}  // namespace

// Four-colour suits on the built-in faces, small and large: diamonds and their
// symbol lose every red pixel to blue, clubs gain green, hearts and spades stay
// as the program carries them.
TEST(BuiltInArt, FourColourSuits) {
  QTemporaryDir dir;
  QDir(dir.path()).mkdir("Zarnet");
  for (const bool large : {false, true}) {
    SCOPED_TRACE(large ? "large" : "small");
    // Two CardArt objects read the same folder, one with FourColourSuits set, so every picture can
    // be compared with its unchanged form.
    CardArt plain(std::make_unique<ResourceSource>(dir.path() + "/Zarnet"));
    CardArt four(std::make_unique<ResourceSource>(dir.path() + "/Zarnet"));
    four.FourColourSuits = true;
    for (CardArt* art : {&plain, &four}) {
      art->Scale = large ? 2.0 : 1.0;
      art->SmallWindow = !large;
      ASSERT_TRUE(art->LoadFaceDesign());
    }
    auto face = [&](CardArt& art, const char* card) {
      // FaceLarge and FaceSmall return pointers; dereferencing copies the picture.
      return large ? *art.FaceLarge(Code(card)) : *art.FaceSmall(Code(card));
    };
    // These cards must lose every red pixel and gain more than 20 blue ones.
    for (const char* card : {"2б", "6б", "Тб", "3б"}) {
      SCOPED_TRACE(card);
      EXPECT_GT(InksOf(face(plain, card)).red, 20);
      EXPECT_EQ(InksOf(face(four, card)).red, 0);
      EXPECT_GT(InksOf(face(four, card)).blue, 20);
    }
    // The court figures keep their red robes; the frame, index and symbols turn blue.
    EXPECT_LT(InksOf(face(four, "Дб")).red, InksOf(face(plain, "Дб")).red);
    EXPECT_GT(InksOf(face(four, "Дб")).blue, InksOf(face(plain, "Дб")).blue);
    for (const char* card : {"Вк", "7к", "Тк"}) {
      SCOPED_TRACE(card);
      EXPECT_EQ(InksOf(face(plain, card)).green, 0);
      EXPECT_GT(InksOf(face(four, card)).green, 20);
    }
    // These faces must match pixel for pixel in both objects.
    for (const char* card : {"Дч", "7ч", "Кп", "4п"})
      EXPECT_EQ(face(four, card), face(plain, card)) << card;
    const QImage& diamond = large ? four.LargeSuit[1] : four.SmallSuit[1];
    EXPECT_EQ(InksOf(diamond).red, 0);
    EXPECT_GT(InksOf(diamond).blue, 10);
    EXPECT_GT(InksOf(large ? four.LargeSuit[2] : four.SmallSuit[2]).green, 10);
    // Symbol 0 is not recoloured.
    EXPECT_EQ(four.SmallSuit[0], plain.SmallSuit[0]);
    if (!large) {
      EXPECT_EQ(four.SmallSuit[1].pixel(0, 0), qRgb(0xC0, 0xC0, 0xC0));  // still keyed on silver
    }
  }
}

// A library's faces are recoloured where the design's suits allow it; the
// German-suited designs keep their colours.
TEST(LoadFaceDesign, FourColourSuitsOfLibraryDesigns) {
  const struct {
    int design;
    bool recoloured;
  } cases[] = {{19, true}, {33, true}, {29, false}, {47, false}};
  // Designs 19 and 33 are recoloured; designs 29 and 47 keep their colours.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.design);
    Store s;
    s.source->present = {"", "KuvCards06A.dll", "KuvCards06B.dll", "KuvCards06C.dll"};
    // A reddish fill becomes blue at the corner when a design is recoloured.
    s.source->fill = QColor(200, 20, 30);
    s.art.FaceDesign = c.design;
    s.art.FourColourSuits = true;
    ASSERT_TRUE(s.art.LoadFaceDesign());
    // The corner stays out of the inverted ellipse.
    const QColor diamonds = s.art.FaceSmall(Code("Дб"))->pixelColor(2, 2);
    const QColor hearts = s.art.FaceSmall(Code("Дч"))->pixelColor(2, 2);
    EXPECT_EQ(hearts, QColor(200, 20, 30));
    EXPECT_EQ(diamonds.hsvHue() > 200 && diamonds.hsvHue() < 250, c.recoloured)
        << diamonds.name().toStdString();
    // Symbol 1 differs from the fill only in recoloured designs.
    EXPECT_EQ(s.art.SmallSuit[1].pixelColor(5, 5) != QColor(200, 20, 30), c.recoloured);
  }
}

// The folder does not exist, and LanguageIndex 1 selects the second language. The notice about the
// missing background library therefore comes in that language, not in the English form checked
// above.
TEST(BuiltInArt, NoticeInTheUsersLanguage) {
  CardArt art(std::make_unique<ResourceSource>(QDir::tempPath() + "/no-such-zarnet-folder"));
  QStringList notices;
  art.Notice = [&](const QStringList& l) { notices += l; };
  art.LanguageIndex = 1;
  art.BgPattern = 3;
  EXPECT_FALSE(art.LoadBackground(false));
  EXPECT_EQ(notices, QStringList{QString::fromUtf8("Не найден файл KuvBackG03.dll")});
}
