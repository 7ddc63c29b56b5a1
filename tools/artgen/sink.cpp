// SPDX-License-Identifier: GPL-3.0-or-later
#include <gif_lib.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "tools/artgen/art.h"

namespace artgen {

// Writes img to root_/type/name, creating the type directory first. A failed write is reported and
// clears ok_ but does not stop the run, and the relative path is added to entries_ whether or not
// the write succeeded.
void Sink::Save(const QString& type, const QString& name, const QImage& img, const char* fmt,
                int quality) {
  const QString rel = type + "/" + name;
  QDir().mkpath(root_ + "/" + type);
  if (!img.save(root_ + "/" + rel, fmt, quality)) {
    std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(rel));
    ok_ = false;
  }
  entries_ << rel;
}

// BMP output here carries no alpha, so the image is painted over an opaque RGB888 canvas filled
// with ground; translucent pixels end up blended against that colour.
void Sink::Bitmap(const QString& name, const QImage& img, QColor ground) {
  // White by default, so the cut corners of cards stay white.
  QImage flat(img.size(), QImage::Format_RGB888);
  flat.fill(ground);
  QPainter p(&flat);
  p.drawImage(0, 0, img);
  p.end();
  Save("BITMAP", name, flat, "BMP");
}

// Uses the same path scheme and bookkeeping as Save, for bytes that are already encoded. A short
// write counts as a failure just as a failed open does.
void Sink::Raw(const QString& type, const QString& name, const QByteArray& data) {
  const QString rel = type + "/" + name;
  QDir().mkpath(root_ + "/" + type);
  QFile f(root_ + "/" + rel);
  if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
    std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(rel));
    ok_ = false;
  }
  entries_ << rel;
}

// Lays the frames left to right in one strip sized from the first frame, e.g. four 32x32 frames
// give a 128x32 PNG with frame i at x = i*32.
void Sink::AniCursor(const QString& name, const std::vector<QImage>& frames) {
  const int w = frames.front().width(), h = frames.front().height();
  QImage strip = Blank(w * int(frames.size()), h);
  QPainter p(&strip);
  for (size_t i = 0; i < frames.size(); ++i) p.drawImage(int(i) * w, 0, frames[i]);
  p.end();
  Save("ANICURSOR", name, strip, "PNG");
}

// Entries are sorted before writing, so the resource list does not depend on the order in which
// pictures were saved. Only a failed open returns false.
bool Sink::WriteQrc(const QString& path) const {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream out(&f);
  out << "<RCC>\n  <qresource prefix=\"/\">\n";
  QStringList sorted = entries_;
  sorted.sort();
  for (const QString& e : sorted) out << "    <file>" << e << "</file>\n";
  out << "  </qresource>\n</RCC>\n";
  return true;
}

namespace {

// Median-cut palette over the opaque pixels of all frames; index 0 is transparent.
struct Box {
  // The pixels that fall into this box of colour space; splitting a box moves the upper half of
  // this vector into a new box.
  std::vector<QRgb> px;
};

// Repeatedly picks the box and channel with the widest value range and splits that box at its
// median, until there are `colours` boxes or no box can be split. Each box's mean colour becomes
// one palette entry, so the result can be shorter than `colours`: a sample of one repeated colour
// yields one entry.
std::vector<QRgb> MedianCut(std::vector<QRgb> px, int colours) {
  std::vector<Box> boxes{{std::move(px)}};
  auto range = [](const Box& b, int ch) {
    int lo = 255, hi = 0;
    for (QRgb c : b.px) {
      const int v = ch == 0 ? qRed(c) : ch == 1 ? qGreen(c) : qBlue(c);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
    }
    return hi - lo;
  };
  while (int(boxes.size()) < colours) {
    int best = -1, bestRange = 0, bestCh = 0;
    for (int i = 0; i < int(boxes.size()); ++i) {
      // A box of one pixel cannot be split.
      if (boxes[i].px.size() < 2) continue;
      for (int ch = 0; ch < 3; ++ch) {
        const int r = range(boxes[i], ch);
        // The strict comparison means a box whose range is 0 is never chosen, so best stays -1
        // once every box is uniform, which ends the loop.
        if (r > bestRange) best = i, bestRange = r, bestCh = ch;
      }
    }
    if (best < 0) break;
    auto& v = boxes[best].px;
    auto key = [bestCh](QRgb c) {
      return bestCh == 0 ? qRed(c) : bestCh == 1 ? qGreen(c) : qBlue(c);
    };
    // Puts the median at index size/2. The upper half, median included, moves to the new box; with
    // 5 pixels, 2 stay and 3 move.
    std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end(),
                     [&](QRgb a, QRgb b) { return key(a) < key(b); });
    Box other{std::vector<QRgb>(v.begin() + v.size() / 2, v.end())};
    v.resize(v.size() / 2);
    boxes.push_back(std::move(other));
  }
  std::vector<QRgb> pal;
  for (const Box& b : boxes) {
    // Guards an empty input; splits always leave at least one pixel on each side.
    if (b.px.empty()) continue;
    // Sums are held in long so a box of many bright pixels cannot overflow; the division truncates
    // each mean.
    long r = 0, g = 0, bl = 0;
    for (QRgb c : b.px) r += qRed(c), g += qGreen(c), bl += qBlue(c);
    const long n = long(b.px.size());
    pal.push_back(qRgb(int(r / n), int(g / n), int(bl / n)));
  }
  return pal;
}

// Searches from index 1, so the reserved transparent entry 0 is never returned. Squared channel
// differences are weighted 3:4:2 for R:G:B, so a difference of 10 in red alone scores 300. On a
// tie, the lower index wins.
int Nearest(const std::vector<QRgb>& pal, QRgb c) {
  int best = 1, bestD = 1 << 30;
  for (int i = 1; i < int(pal.size()); ++i) {
    const int dr = qRed(pal[i]) - qRed(c), dg = qGreen(pal[i]) - qGreen(c),
              db = qBlue(pal[i]) - qBlue(c);
    const int d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    if (d < bestD) bestD = d, best = i;
  }
  return best;
}

// giflib output callback. UserData is the QByteArray given to EGifOpen, and returning len reports
// that every byte was taken.
int WriteToBuffer(GifFileType* gif, const GifByteType* data, int len) {
  static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), len);
  return len;
}

}  // namespace

// Builds one 256-entry palette for all frames, then encodes every frame over the full canvas. The
// result is passed to Raw only if every giflib call succeeded.
void Sink::Gif(const QString& name, const std::vector<QImage>& frames, int delayCs, bool loop) {
  const int w = frames.front().width(), h = frames.front().height();
  std::vector<QImage> argb;
  std::vector<QRgb> sample;
  for (const QImage& f : frames) {
    QImage a = f.convertToFormat(QImage::Format_ARGB32);
    // Samples every second row, shifting the start column by one on alternate sampled rows (y=0
    // from x=0, y=2 from x=1, y=4 from x=0). This gives a quarter of the pixels in a diagonal
    // lattice.
    for (int y = 0; y < h; y += 2)
      for (int x = (y / 2) % 2; x < w; x += 2) {
        const QRgb c = a.pixel(x, y);
        // Uses the same alpha threshold of 128 that decides transparency during encoding.
        if (qAlpha(c) >= 128) sample.push_back(c);
      }
    argb.push_back(std::move(a));
  }
  // Gives MedianCut one colour to work with when every frame is fully transparent.
  if (sample.empty()) sample.push_back(qRgb(0, 0, 0));
  // Entry 0 is the transparent index set in each frame's control block; its colour is never
  // matched by Nearest.
  std::vector<QRgb> pal{qRgb(255, 0, 255)};
  // MedianCut returns at most 255 colours, so the padding that follows brings the palette to
  // exactly the 256 entries the colour map loop reads.
  for (QRgb c : MedianCut(sample, 255)) pal.push_back(c);
  while (pal.size() < 256) pal.push_back(qRgb(0, 0, 0));

  QByteArray bytes;
  int err = 0;
  GifFileType* gif = EGifOpen(&bytes, WriteToBuffer, &err);
  ColorMapObject* map = GifMakeMapObject(256, nullptr);
  for (int i = 0; i < 256; ++i)
    map->Colors[i] = {GifByteType(qRed(pal[i])), GifByteType(qGreen(pal[i])),
                      GifByteType(qBlue(pal[i]))};
  // Requests GIF89, which the extension blocks below require.
  EGifSetGifVersion(gif, true);
  bool good = EGifPutScreenDesc(gif, w, h, 8, 0, map) == GIF_OK;
  if (loop) {
    // The NETSCAPE2.0 application extension. Sub-block 1 with a loop count of 0 asks viewers to
    // repeat the animation forever.
    const unsigned char app[] = "NETSCAPE2.0";
    const unsigned char sub[] = {1, 0, 0};
    // Chaining on good skips each later call once one has failed.
    good = good && EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, 11, app) == GIF_OK &&
           EGifPutExtensionBlock(gif, 3, sub) == GIF_OK && EGifPutExtensionTrailer(gif) == GIF_OK;
  }
  std::vector<GifByteType> line(w);
  // Frames repeat their colours; remembering each lookup keeps encoding quick.
  std::unordered_map<QRgb, GifByteType> nearest;
  for (const QImage& a : argb) {
    GraphicsControlBlock gcb{};
    // Restoring to background before the next frame keeps its transparent pixels from showing the
    // previous frame.
    gcb.DisposalMode = DISPOSE_BACKGROUND;
    // GIF delays are in hundredths of a second.
    gcb.DelayTime = delayCs;
    gcb.TransparentColor = 0;
    GifByteType ext[4];
    EGifGCBToExtension(&gcb, ext);
    good = good && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
    good = good && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    // Row output stops after the first failed line.
    for (int y = 0; y < h && good; ++y) {
      for (int x = 0; x < w; ++x) {
        const QRgb c = a.pixel(x, y);
        if (qAlpha(c) < 128) {
          line[x] = 0;
          continue;
        }
        // Forcing full alpha makes pixels that differ only in alpha (all at least 128) share one
        // cache entry, since Nearest compares RGB only.
        const QRgb key = c | 0xff000000u;
        auto it = nearest.find(key);
        if (it == nearest.end()) it = nearest.emplace(key, GifByteType(Nearest(pal, key))).first;
        line[x] = it->second;
      }
      good = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
  }
  GifFreeMapObject(map);
  // The file is closed even after a failure so giflib can release it; putting the close first
  // keeps it from being skipped by short-circuiting.
  good = EGifCloseFile(gif, &err) == GIF_OK && good;
  if (!good) {
    std::fprintf(stderr, "artgen: GIF encoding failed for %s\n", qPrintable(name));
    ok_ = false;
    return;
  }
  Raw("GIF", name, bytes);
}

// Reads tab-separated rows, skipping blank lines, '#' comments, the header starting with "id" and
// a tab, and rows with fewer than 11 columns. Each column is unescaped; column 0 becomes the key
// and columns 1 to 10 the value. Extra columns are dropped, and a repeated id overwrites the
// earlier row. Returns false only if the file cannot be opened.
bool ReadWords(const QString& path, Words* out) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QStringList lines = QString::fromUtf8(f.readAll()).split('\n');
  for (QString line : lines) {
    // Accepts CRLF line endings.
    if (line.endsWith('\r')) line.chop(1);
    if (line.isEmpty() || line.startsWith('#') || line.startsWith("id\t")) continue;
    QStringList cols = line.split('\t');
    if (cols.size() < 11) continue;
    for (QString& c : cols) {
      QString u;
      for (int i = 0; i < c.size(); ++i) {
        // \n, \r and \t become control characters, and any other escaped character stands for
        // itself, so a doubled backslash becomes one. A backslash at the very end of a column is
        // kept as is.
        if (c[i] == '\\' && i + 1 < c.size()) {
          const QChar n = c[++i];
          u += n == 'n' ? QChar('\n') : n == 'r' ? QChar('\r') : n == 't' ? QChar('\t') : n;
        } else {
          u += c[i];
        }
      }
      c = u;
    }
    (*out)[cols[0]] = cols.mid(1, 10);
  }
  return true;
}

}  // namespace artgen
