// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam through which every window asks the desktop for something:
// messages and notices, Yes/No questions, a line of text, a file, a link
// opened, text copied. Tests put a double of their own in its place.
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace zarnet {

class Desktop {
 public:
  enum class Tone { Information, Warning, Critical };

  virtual ~Desktop() = default;
  // A message with the word table's "Ok".
  virtual void Tell(QWidget* parent, const QString& title, const QString& text,
                    Tone tone = Tone::Information) = 0;
  // The Attention window with its lines.
  virtual void Notice(QWidget* parent, const QStringList& lines) = 0;
  // Yes/No question; true for Yes.
  virtual bool AskYesNo(QWidget* parent, const QString& title, const QString& text) = 0;
  // Yes/No question whose Yes loses the player's data: No is the default
  // button and Escape's answer. True for Yes.
  virtual bool AskToLose(QWidget* parent, const QString& title, const QString& text) {
    return AskYesNo(parent, title, text);
  }
  // One line of text; `ok` tells whether it was given or cancelled.
  virtual QString AskLine(QWidget* parent, const QString& title, const QString& label,
                          const QString& text, bool* ok) = 0;
  // The chosen file; empty when the player cancels.
  virtual QString ChooseFile(QWidget* parent, const QString& title, const QString& filter) = 0;
  virtual void OpenLink(const QString& address) = 0;
  virtual void CopyText(const QString& text) = 0;
};

// The desktop the windows ask: the real one unless another was put in place.
Desktop& TheDesktop();
// Puts `desktop` in place of the real one; nullptr gives the real one back.
void UseDesktop(Desktop* desktop);

}  // namespace zarnet
