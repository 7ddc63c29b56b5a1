// SPDX-License-Identifier: GPL-3.0-or-later
// Request bodies as the game writes them, for raw HTTP.
#pragma once

#include <cctype>
#include <string>
#include <utility>
#include <vector>

#include "base/codec.h"

namespace zarnet::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// The game's text form: cp1251 bytes, nothing escaped.
inline std::string TextForm(const Pairs& pairs) {
  std::string out;
  for (const auto& [k, v] : pairs) out += (out.empty() ? "" : "&") + k + "=" + Utf8ToCp1251(v);
  return out;
}

// The game's list form: UTF-8 percent escapes, '+' for a blank.
inline std::string Escape(const std::string& utf8) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : utf8) {
    if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_')
      out += char(c);
    else if (c == ' ')
      out += '+';
    else
      out += {'%', hex[c >> 4], hex[c & 15]};
  }
  return out;
}
inline std::string ListForm(const Pairs& pairs) {
  std::string out;
  for (const auto& [k, v] : pairs) out += (out.empty() ? "" : "&") + Escape(k) + "=" + Escape(v);
  return out;
}

}  // namespace zarnet::test
