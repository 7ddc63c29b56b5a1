// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/recorder.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/temp_dir.h"

namespace zarnet {
namespace {

namespace fs = std::filesystem;

// A grabber whose picture the test changes between grabs.
struct Table {
  // Every pixel's red byte takes this shade, so changing it between grabs is what makes the next
  // frame differ from the last one.
  int shade = 0;
  bool Grab(RecordedFrame* f) const {
    f->width = 40;
    f->height = 30;
    f->rgb.assign(40 * 30 * 3, 0);
    // The green byte runs through i % 251 and blue stays at 90, so a frame is not a single flat
    // colour.
    for (size_t i = 0; i < f->rgb.size(); i += 3) {
      f->rgb[i] = static_cast<unsigned char>(shade);
      f->rgb[i + 1] = static_cast<unsigned char>(i % 251);
      f->rgb[i + 2] = 90;
    }
    return true;
  }
};

TEST(Recorder, DropsUnchangedFramesAndStopsAt250) {
  Table table;
  GameRecorder r;
  // Start grabs the first frame at once, which is why the count is already 1, and 300 is the delay
  // in milliseconds that the first frame keeps.
  r.Start([&](RecordedFrame* f) { return table.Grab(f); }, 300);
  EXPECT_EQ(r.FrameCount(), 1);
  r.GrabFrame();
  EXPECT_EQ(r.FrameCount(), 1);  // nothing moved
  // Shades 1..255, then 0, 1, and so on, so each of the 399 grabs differs from the one before it
  // and would be stored if there were no cap.
  for (int i = 1; i < 400; ++i) {
    table.shade = i % 256;
    r.GrabFrame();
  }
  EXPECT_EQ(r.FrameCount(), kMaxRecordedFrames);
  EXPECT_EQ(r.Frames()[0].delayMs, 300);
}

TEST(Recorder, WritesOneGifWithTheLastFrameHeld) {
  const testing::TempDir folder("zarnet-recorder");
  const fs::path dir = folder.path();
  Table table;
  GameRecorder r;
  r.Start([&](RecordedFrame* f) { return table.Grab(f); }, 200);
  for (int i = 1; i <= 4; ++i) {
    table.shade = 40 * i;
    r.GrabFrame();
  }
  // std::tm counts years from 1900 and months from 0, so 122 and 9 give the 2022.10 in the
  // expected file name.
  std::tm t{};
  t.tm_year = 122;
  t.tm_mon = 9;
  t.tm_mday = 18;
  t.tm_hour = 21;
  t.tm_min = 5;
  t.tm_sec = 33;
  const std::string path = r.Finish(dir.string(), t);
  EXPECT_EQ(path, (dir / "GIFGame" / "2022.10.18-21.05.33.gif").string());
  EXPECT_FALSE(r.Recording());

  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  ASSERT_NE(gif, nullptr);
  ASSERT_EQ(DGifSlurp(gif), GIF_OK);
  // One frame from Start plus four changed grabs gives five images.
  EXPECT_EQ(gif->ImageCount, 5);
  EXPECT_EQ(gif->SWidth, 40);
  GraphicsControlBlock first{}, last{};
  DGifSavedExtensionToGCB(gif, 0, &first);
  DGifSavedExtensionToGCB(gif, gif->ImageCount - 1, &last);
  // GIF delays are in hundredths of a second: the 200 ms from Start becomes 20, and the last frame
  // is held for 500, five seconds.
  EXPECT_EQ(first.DelayTime, 20);
  EXPECT_EQ(last.DelayTime, 500);
  DGifCloseFile(gif, &error);
}

TEST(Recorder, NothingRecordedWritesNothing) {
  GameRecorder r;
  // Finish before any Start returns an empty path and writes nothing; a grabber that returns false
  // leaves no frame, and Finish then writes nothing too.
  EXPECT_EQ(r.Finish("/nonexistent", std::tm{}), "");
  r.Start([](RecordedFrame*) { return false; }, 100);
  EXPECT_EQ(r.FrameCount(), 0);
  EXPECT_EQ(r.Finish(fs::temp_directory_path().string(), std::tm{}), "");
}

}  // namespace
}  // namespace zarnet
