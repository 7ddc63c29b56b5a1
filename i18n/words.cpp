// SPDX-License-Identifier: GPL-3.0-or-later
#include "i18n/words.h"

#include "i18n/words_data.h"

namespace zarnet {
namespace {
// The current language index shared by Word, WordUtf8(id) and LanguageCode; it starts at English
// (0), and SetLanguageIndex keeps it within 0..kLanguageCount-1.
int gLanguage = 0;
}  // namespace

const std::string& Word(WordId id) {
  return detail::kWordsCp1251[gLanguage][static_cast<int>(id)];
}

const std::string& WordUtf8(WordId id) {
  return detail::kWordsUtf8[gLanguage][static_cast<int>(id)];
}

const std::string& WordUtf8(WordId id, int language) {
  if (language < 0 || language >= kLanguageCount) language = 0;
  return detail::kWordsUtf8[language][static_cast<int>(id)];
}

int LanguageIndex() {
  return gLanguage;
}

void SetLanguageIndex(int index) {
  gLanguage = (index >= 0 && index < kLanguageCount) ? index : 0;
}

// Read from the cp1251 table in the current language, so the picture suffix changes whenever
// SetLanguageIndex does.
std::string LanguageCode() {
  return Word(WordId::PictureCode);
}

const char* WordIdName(WordId id) {
  return detail::kWordIdNames[static_cast<int>(id)];
}

}  // namespace zarnet
