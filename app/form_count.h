// SPDX-License-Identifier: GPL-3.0-or-later
// The running-score window: the seven texts of the general count.
#pragma once

#include <string>

#include "engine/series.h"
#include "table/form_common.h"

namespace zarnet {

class TFormCount : public TRecordDialog {
  Q_OBJECT

 public:
  // `playerName` as the lists hold it (cp1251, blank-padded).
  TFormCount(const TCount& count, const std::string& playerName, const FormStyle& style,
             QWidget* parent = nullptr);
};

}  // namespace zarnet
