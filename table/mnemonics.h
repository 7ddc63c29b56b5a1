// SPDX-License-Identifier: GPL-3.0-or-later
// Alt+letter keys for the windows' labelled controls, chosen from their texts
// in the current language so that no two controls in sight share one.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

class QWidget;

namespace zarnet {

// The text as it is shown: "&&" is an ampersand, a single "&" marks the key.
QString WithoutMnemonic(const QString& text);
// The marked letter, lower case; a null QChar when there is none.
QChar MnemonicOf(const QString& text);

// Buttons, check boxes, radio buttons, the labels of other controls (their
// buddies) and tab names under `window`. Controls of one tab page share the
// letters left over by the window's own controls and the tab names; pages
// may reuse each other's. A text without a letter that has a key of its own
// (Chinese, Japanese, Korean) gets " (&X)" with a free Latin letter. Run it
// again whenever the texts change: earlier marks are taken out first.
void AssignMnemonics(QWidget* window);

// The controls AssignMnemonics gives a key, visible ones only, with the
// text that would carry the key: what a check of a window walks.
struct LabelledControl {
  QWidget* control = nullptr;
  QString text;
};
QList<LabelledControl> VisibleLabelledControls(QWidget* window);

}  // namespace zarnet
