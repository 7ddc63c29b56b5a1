// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/kuv_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QFont>

#include "table/shading.h"

using namespace zarnet;

TEST(TransformSB, SchemesAndLightening) {
  const QRgb px = qRgb(200, 50, 100);
  const struct {
    TColorSB s;
    int light;
    QRgb want;
  } cases[] = {
      {TColorSB::DRed, 0, qRgb(200, 50, 100)},    {TColorSB::DRed, 50, qRgb(228, 152, 178)},
      {TColorSB::DGreen, 0, qRgb(50, 200, 100)},  {TColorSB::DBlue, 0, qRgb(100, 200, 200)},
      {TColorSB::DNavy, 0, qRgb(100, 50, 200)},   {TColorSB::DYellow, 0, qRgb(200, 200, 100)},
      {TColorSB::DViolet, 0, qRgb(200, 50, 200)}, {TColorSB::DOrang, 0, qRgb(200, 122, 70)},
      {TColorSB::DCards, 0, qRgb(140, 0, 200)},   {TColorSB::DCards, 100, qRgb(255, 255, 255)}};
  // The streamed scheme number and percentage name the failing row, since all rows share one
  // EXPECT.
  for (const auto& c : cases)
    EXPECT_EQ(TransformSB(px, c.s, c.light, false), c.want) << int(c.s) << " " << c.light;
  // Half-way to white, made whole with ties to even: 0 -> 127.5 -> 128, 1 -> 128.
  EXPECT_EQ(TransformSB(qRgb(0, 1, 255), TColorSB::DRed, 50, false), qRgb(128, 128, 255));
  // Orange leaves pixels that are not red-dominant alone.
  EXPECT_EQ(TransformSB(qRgb(100, 150, 20), TColorSB::DOrang, 0, false), qRgb(100, 150, 20));
  // The alpha channel passes through the scheme and the lightening unchanged.
  EXPECT_EQ(qAlpha(TransformSB(qRgba(200, 0, 0, 77), TColorSB::DBlue, 30, false)), 77);
}

// The last argument, true here, limits the DCards change to near-red pixels: (250, 0, 0) becomes
// (150, 0, 250) and grey stays grey, while with false the same grey turns into (140, 0, 200).
TEST(TransformSB, AlternativeStyleTouchesOnlyNearRed) {
  EXPECT_EQ(TransformSB(qRgb(250, 0, 0), TColorSB::DCards, 0, true), qRgb(150, 0, 250));
  EXPECT_EQ(TransformSB(qRgb(200, 200, 200), TColorSB::DCards, 0, true), qRgb(200, 200, 200));
  EXPECT_EQ(TransformSB(qRgb(250, 0, 0), TColorSB::DCards, 0, false), qRgb(175, 0, 250));
  EXPECT_EQ(TransformSB(qRgb(200, 200, 200), TColorSB::DCards, 0, false), qRgb(140, 0, 200));
  // Exchanges apply everywhere; lightening only near red.
  EXPECT_EQ(TransformSB(qRgb(200, 200, 100), TColorSB::DGreen, 50, true), qRgb(200, 200, 100));
  // Green first exchanges red and green, giving (0, 250, 0); lightening 50 then gives 127.5 and
  // 252.5, which round to even as 128 and 252.
  EXPECT_EQ(TransformSB(qRgb(250, 0, 0), TColorSB::DGreen, 50, true), qRgb(128, 252, 128));
}

// The two-pixel middle pictures of the three heights must equal ShadingTable(0), (1) and (2) row
// by row, with the table entries read as BGR through FromBgr.
TEST(Skins, NormalMiddlePiecesEqualShadingTables) {
  TKuvCardsButton b;  // loads the compiled-in pictures
  const struct {
    const char* name;
    int k;
  } sets[] = {{":/RCDATA/R29_2", 0}, {":/RCDATA/R44_2", 1}, {":/RCDATA/R59_2", 2}};
  for (const auto& s : sets) {
    const QImage img = QImage(s.name).convertToFormat(QImage::Format_ARGB32);
    const std::vector<uint32_t> table = ShadingTable(s.k);
    // The size is asserted first so the row loop never indexes past the end of the table.
    ASSERT_EQ(img.size(), QSize(2, int(table.size()))) << s.name;
    for (int y = 0; y < img.height(); ++y)
      for (int x = 0; x < 2; ++x)
        ASSERT_EQ(img.pixel(x, y), FromBgr(table[y]).rgb()) << s.name << " row " << y;
  }
  // End pieces grow with height: 8 wide at 29, 13 at 44 and 17 at 59.
  const struct {
    const char* name;
    QSize size;
  } ends[] = {{":/RCDATA/R29_L", {8, 29}},
              {":/RCDATA/Q44_R", {13, 44}},
              {":/RCDATA/R59_R", {17, 59}},
              {":/RCDATA/Q59_2", {2, 59}}};
  for (const auto& e : ends) EXPECT_EQ(QImage(e.name).size(), e.size) << e.name;
}

// SetHeightSB resizes to the fixed heights 45 and 60, while SizeClass and EndWidth are static and
// work on any height: 30 gives class 1, 35 class 0, 45 class 2.
TEST(TKuvCardsButton, DefaultsAndHeightClasses) {
  TKuvCardsButton b;
  EXPECT_EQ(b.size(), QSize(100, 30));
  EXPECT_EQ(b.KLightSB(), 0);
  EXPECT_TRUE(b.Kontur());
  EXPECT_TRUE(b.Smooth());
  EXPECT_FALSE(b.Nata());
  b.SetHeightSB(THeightSB::D45);
  EXPECT_EQ(b.height(), 45);
  EXPECT_EQ(TKuvCardsButton::SizeClass(45), 2);
  EXPECT_EQ(TKuvCardsButton::EndWidth(45), 13);
  b.SetHeightSB(THeightSB::D60);
  EXPECT_EQ(b.height(), 60);
  EXPECT_EQ(TKuvCardsButton::EndWidth(35), 10);
  EXPECT_EQ(TKuvCardsButton::SizeClass(35), 0);
  EXPECT_EQ(TKuvCardsButton::SizeClass(30), 1);
  EXPECT_EQ(TKuvCardsButton::EndWidth(20), 5);  // 8 * 20 / 30 = 5.33
}

// With D45 the left 13 columns must reproduce R44_L and the middle rows must come from kShading44,
// so the 45-high face is built from the 44-high pictures.
TEST(TKuvCardsButton, D45FaceUsesR44EndsAndTableRows) {
  TKuvCardsButton b;
  b.SetHeightSB(THeightSB::D45);
  const QImage face = b.PaintFace();
  const QImage left = QImage(":/RCDATA/R44_L").convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(left.size(), QSize(13, 44));
  for (int y = 0; y < 44; ++y)
    for (int x = 0; x < 13; ++x) {
      const QRgb want = left.pixel(x, y), got = face.pixel(x, y);
      ASSERT_NEAR(qAlpha(got), qAlpha(want), 1) << x << "," << y;
      // Partly transparent pixels are checked only on alpha, within 1; fully opaque ones must
      // match exactly.
      if (qAlpha(want) == 255) {
        ASSERT_EQ(got, want) << x << "," << y;
      }
    }
  for (int y = 0; y < 44; ++y) {
    ASSERT_EQ(face.pixel(13, y), FromBgr(kShading44[y]).rgb()) << y;
    // 100 - 13 - 2 = 85 is a middle column two pixels short of where the right end starts.
    ASSERT_EQ(face.pixel(100 - 13 - 2, y), FromBgr(kShading44[y]).rgb()) << y;
  }
  EXPECT_EQ(qAlpha(face.pixel(50, 44)), 0);  // the last row is left to the background
  b.SetColorSB(TColorSB::DGreen);
  b.SetKLightSB(50);
  const QImage green = b.PaintFace();
  // The recoloured middle pixel equals TransformSB applied with false to the unchanged shading
  // value, so colour and lightening are applied after the face is built.
  EXPECT_EQ(green.pixel(50, 20),
            TransformSB(FromBgr(kShading44[20]).rgb(), TColorSB::DGreen, 50, false));
}

// A height of 35 matches no fixed class, so the ends are EndWidth(35) = 10 wide and the middle
// from 10 to 109 is stretched.
TEST(TKuvCardsButton, FreeHeightStretchesTheMiddle) {
  TKuvCardsButton b;
  b.resize(120, 35);
  const QImage face = b.PaintFace();
  // The middle is one stretched column: every x of a row has the same colour.
  for (int y = 0; y < 34; ++y)
    for (int x = 10; x < 120 - 10; ++x)
      ASSERT_EQ(face.pixel(x, y), face.pixel(60, y)) << x << "," << y;
  // The ends are 10 wide and keep the rounded, partly transparent corner.
  EXPECT_LT(qAlpha(face.pixel(0, 0)), 255);
  // 118 lies in the right end's top row, which is partly transparent like the left corner.
  EXPECT_LT(qAlpha(face.pixel(119 - 1, 0)), 255);
  EXPECT_EQ(qAlpha(face.pixel(60, 34)), 0);
}

namespace {
// Masking both sides with 0xffffff compares RGB only; the alpha test then counts fully opaque
// pixels alone.
int CountColour(const QImage& img, QRgb c) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      n += (img.pixel(x, y) & 0xffffff) == (c & 0xffffff) && qAlpha(img.pixel(x, y)) == 255;
  return n;
}
}  // namespace

// A large bold WWW gives the caption enough pixels that a count above 20 can only come from the
// text.
TEST(TKuvCardsButton, CaptionColoursByState) {
  TKuvCardsButton b;
  b.resize(160, 45);
  QFont f("DejaVu Sans");
  f.setPixelSize(28);
  f.setBold(true);
  b.setFont(f);
  b.setText("WWW");
  const QRgb green = qRgb(0, 255, 0), silver = qRgb(0xC0, 0xC0, 0xC0), blue = qRgb(0, 0, 255);
  b.SetFontColor(QColor::fromRgb(green));
  EXPECT_GT(CountColour(b.Render(), green), 20);

  b.setEnabled(false);
  EXPECT_GT(CountColour(b.Render(), green), 20);  // GrayDis off keeps the colour
  EXPECT_EQ(CountColour(b.Render(), silver), 0);
  b.SetGrayDis(true);
  // With GrayDis on, a disabled caption is drawn in silver and none of the green font colour is
  // left.
  EXPECT_GT(CountColour(b.Render(), silver), 20);
  EXPECT_EQ(CountColour(b.Render(), green), 0);
  b.setEnabled(true);

  b.SetColorMouse(QColor::fromRgb(blue));
  b.SetLightFont(true);
  // ColorMouse with LightFont shows nothing until the pointer is inside the button.
  EXPECT_EQ(CountColour(b.Render(), blue), 0);
  // All three positions are (5, 5), inside the 160 x 45 button, so the event marks the mouse as
  // in.
  QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&b, &enter);
  EXPECT_TRUE(b.MouseInPos());
  EXPECT_GT(CountColour(b.Render(), blue), 20);
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&b, &leave);
  EXPECT_FALSE(b.MouseInPos());
  EXPECT_EQ(CountColour(b.Render(), blue), 0);
}

// On the default 100 x 30 button a pressed face is the raised one moved one pixel right and down;
// checking 98 x 28 pixels keeps x + 1 and y + 1 inside the image.
TEST(TKuvCardsButton, PressedMovesTheFaceOnePixel) {
  TKuvCardsButton b;
  const QImage up = b.Render();
  b.setDown(true);
  const QImage down = b.Render();
  for (int y = 0; y < 28; ++y)
    for (int x = 0; x < 98; ++x)
      ASSERT_EQ(down.pixel(x + 1, y + 1), up.pixel(x, y)) << x << "," << y;
}

// The button needs a shown parent window before it can take focus, and processEvents lets the
// focus change arrive before hasFocus is checked.
TEST(TKuvCardsButton, FocusMarkByStyleAndScheme) {
  QWidget top;
  auto* b = new TKuvCardsButton(&top);
  top.show();
  b->setFocus();
  QApplication::processEvents();
  ASSERT_TRUE(b->hasFocus());
  const QImage normal = b->Render();
  // Outline inset 7,4 for a 30-pixel button, in $C8C8FF for red.
  EXPECT_EQ(normal.pixel(50, 4), FromBgr(0xC8C8FF).rgb());
  // Row 25 is the bottom line of the outline, 4 pixels up from the bottom edge of the 30-pixel
  // button.
  EXPECT_EQ(normal.pixel(50, 25), FromBgr(0xC8C8FF).rgb());
  b->SetKontur(false);
  // With Kontur off no outline is drawn at that spot.
  EXPECT_NE(b->Render().pixel(50, 4), FromBgr(0xC8C8FF).rgb());
  b->SetKontur(true);
  b->SetNata(true);
  b->SetColorSB(TColorSB::DNavy);
  const QImage dots = b->Render();
  // Two 4-pixel dots 10 in from the edges, in pure green for navy.
  EXPECT_EQ(dots.pixel(11, 14) & 0xffffff, 0x00ff00u);
  // 100 - 12 = 88 mirrors column 11, so the two dots sit symmetrically.
  EXPECT_EQ(dots.pixel(100 - 12, 14) & 0xffffff, 0x00ff00u);
}
