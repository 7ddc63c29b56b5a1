// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/codec.h"

#include <array>

namespace zarnet {
namespace {

// 0x80..0xBF; 0xC0..0xFF are U+0410..U+044F in order.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Writes code point c in 1 to 4 UTF-8 bytes by range; for U+0410 that is 0xC0 | 0x10 = 0xD0, then
// 0x80 | 0x10 = 0x90.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

char32_t Cp1251ToUnicode(unsigned char byte) {
  if (byte < 0x80) return byte;
  // 0xC0..0xFF run in order, so 0xC5 maps to 0x0410 + 5 = U+0415; only 0x80..0xBF need the table.
  if (byte >= 0xC0) return 0x0410 + (byte - 0xC0);
  return kHigh[byte - 0x80];
}

int UnicodeToCp1251(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  if (ch >= 0x0410 && ch <= 0x044F) return static_cast<int>(0xC0 + (ch - 0x0410));
  // Characters outside ASCII and the 0x0410..0x044F block are found by a linear search of the 64
  // table entries; the first match gives the byte.
  for (size_t i = 0; i < kHigh.size(); ++i) {
    if (kHigh[i] == ch) return static_cast<int>(0x80 + i);
  }
  return -1;
}

std::string Cp1251ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (char b : bytes) AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(b)));
  return out;
}

std::string Utf8ToCp1251(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    auto b = static_cast<unsigned char>(utf8[i]);
    // Length from the lead byte's high bits: 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx give 1 to
    // 4; a continuation byte or any higher lead gives 0, counted as broken.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    char32_t c = 0;
    bool ok = len > 0 && i + len <= utf8.size();
    if (ok) {
      // 0x7F >> len keeps the lead's payload bits: 5 for two bytes, 4 for three, 3 for four.
      c = len == 1 ? b : b & (0x7F >> len);
      for (int k = 1; k < len; ++k) {
        auto cont = static_cast<unsigned char>(utf8[i + k]);
        if ((cont & 0xC0) != 0x80) {
          ok = false;
          break;
        }
        c = (c << 6) | (cont & 0x3F);
      }
    }
    // A broken sequence costs one '?' and one byte, so the next byte is read again as a possible
    // lead; a three-byte sequence cut to two bytes gives two '?'.
    if (!ok) {
      out += '?';
      ++i;
      continue;
    }
    int mapped = UnicodeToCp1251(c);
    out += mapped < 0 ? '?' : static_cast<char>(mapped);
    i += len;
  }
  return out;
}

}  // namespace zarnet
