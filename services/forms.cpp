// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/forms.h"

#include "base/codec.h"

namespace zarnet::services {
namespace {

// Returns -1 for any byte that is not a hex digit; callers test for that before using the value.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// True for well-formed UTF-8 that holds at least one non-ASCII character.
bool IsNonAsciiUtf8(std::string_view s) {
  bool nonAscii = false;
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = s[i];
    int extra;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
      extra = 1;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2;
    } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    // A sequence cut short by the end of the text fails. Example: a lone "\xD0" has i=0 and
    // extra=1, and 1 >= 1 gives false.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    nonAscii = true;
    i += extra + 1;
  }
  return nonAscii;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> SplitForm(std::string_view body) {
  std::vector<std::pair<std::string, std::string>> pairs;
  size_t pos = 0;
  // Using <= lets the part after the last '&' be read. Example: for an empty body, pos is 0, amp
  // becomes 0, the part is empty, pos becomes 1 and the loop ends.
  while (pos <= body.size()) {
    size_t amp = body.find('&', pos);
    if (amp == std::string_view::npos) amp = body.size();
    std::string_view part = body.substr(pos, amp - pos);
    // A line end may follow the last pair.
    while (!part.empty() && (part.back() == '\r' || part.back() == '\n')) part.remove_suffix(1);
    if (!part.empty()) {
      const size_t eq = part.find('=');
      // A key without '=' gets an empty value. A part that starts with '=' has no key and is
      // dropped.
      if (eq == std::string_view::npos)
        pairs.emplace_back(std::string(part), std::string());
      else if (eq > 0)
        pairs.emplace_back(std::string(part.substr(0, eq)), std::string(part.substr(eq + 1)));
    }
    pos = amp + 1;
  }
  return pairs;
}

std::string DecodeValue(std::string_view raw, bool listForm) {
  // The text form is sent without escaping anything: "100%41" means just that.
  if (!listForm) return std::string(raw);
  std::string bytes;
  bytes.reserve(raw.size());
  bool rawHigh = false;
  for (size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    // An incomplete or non-hex escape such as "%4" at the end or "%G1" is copied byte for byte.
    if (c == '%' && i + 2 < raw.size() && HexValue(raw[i + 1]) >= 0 && HexValue(raw[i + 2]) >= 0) {
      bytes += static_cast<char>(HexValue(raw[i + 1]) * 16 + HexValue(raw[i + 2]));
      i += 2;
    } else if (c == '+' && listForm) {
      bytes += ' ';
    } else {
      if (static_cast<unsigned char>(c) >= 0x80) rawHigh = true;
      bytes += c;
    }
  }
  // Raw high bytes are the text form's cp1251; escaped UTF-8 is the list form's.
  if (!rawHigh && IsNonAsciiUtf8(bytes)) return Utf8ToCp1251(bytes);
  return bytes;
}

// A raw blank or high byte rules out the list form whatever the caller expects; otherwise the
// caller's expectation decides.
bool IsListForm(std::string_view body, bool expected) {
  for (const unsigned char c : body)
    if (c == ' ' || c >= 0x80) return false;
  return expected;
}

// The raw body is copied so that Decode can still inspect its bytes after the pairs have been
// split.
Form::Form(std::string_view body) : pairs_(SplitForm(body)), body_(body) {}

// Decodes the pairs in place. Calling it a second time would decode the already decoded text
// again, so each Form is decoded once.
void Form::Decode(bool expectedList) {
  const bool listForm = IsListForm(body_, expectedList);
  for (auto& [key, value] : pairs_) {
    key = DecodeValue(key, listForm);
    value = DecodeValue(value, listForm);
  }
}

bool Form::Has(std::string_view key) const {
  return Get(key) != nullptr;
}

// A linear search that returns the first match; later pairs with the same key are never seen.
const std::string* Form::Get(std::string_view key) const {
  for (const auto& [k, v] : pairs_)
    if (k == key) return &v;
  return nullptr;
}

}  // namespace zarnet::services
