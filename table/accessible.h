// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told of the owner-drawn controls and of the cards,
// in the player's language.
#pragma once

#include <QString>

#include "engine/cards.h"

class QWidget;

namespace zarnet {

// Gives the picture areas their roles, names and click action; once per program.
void InstallAccessibleAreas();

// "Ace of hearts" in the current language; empty for a free slot.
QString SpokenCard(CardCode card);

// Tells a screen reader that `w`'s name changed (it reads the new one out
// when it follows the control).
void TellNameChanged(QWidget* w);
// A line for a screen reader to read out now: the message area is named by it.
void Announce(QWidget* messageArea, const QString& text);

}  // namespace zarnet
