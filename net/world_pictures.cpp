// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/world_pictures.h"

#include "web/form_account.h"

namespace zarnet {

QImage FaceFor(std::string_view sex) {
  // Only the exact text "M" gives a man's face; "m", "" or any other text gives a woman's.
  return SexFace(sex == "M" ? 'M' : 'W');
}

QImage FlagFor(std::string_view code) {
  return CountryFlag(std::string(code), 18, 12);
}

}  // namespace zarnet
