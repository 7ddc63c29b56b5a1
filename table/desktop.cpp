// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/desktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QUrl>

#include "i18n/words.h"
#include "table/form_link.h"
#include "table/message_box.h"

namespace zarnet {
namespace {

// Qt's message boxes, their buttons in the word tables' language.
class QtDesktop : public Desktop {
 public:
  // Tell maps the seam's three tones onto Qt's message box icons: Critical and Warning keep their
  // own icon, and any other tone shows Information. TellPlayer then shows the box.
  void Tell(QWidget* parent, const QString& title, const QString& text, Tone tone) override {
    const QMessageBox::Icon icon = tone == Tone::Critical  ? QMessageBox::Critical
                                   : tone == Tone::Warning ? QMessageBox::Warning
                                                           : QMessageBox::Information;
    TellPlayer(parent, title, text, icon);
  }
  void Notice(QWidget* parent, const QStringList& lines) override {
    // The Attention window gets the language index the word tables use now, so its title and Ok
    // follow the current language.
    TFormLink::Show(lines, LanguageIndex(), parent);
  }
  bool AskYesNo(QWidget* parent, const QString& title, const QString& text) override {
    return zarnet::AskYesNo(parent, title, text);
  }
  bool AskToLose(QWidget* parent, const QString& title, const QString& text) override {
    // This overrides the base AskToLose, which would ask an ordinary question. Here No is the
    // default answer.
    return zarnet::AskYesNo(parent, title, text, YesNoDefault::No);
  }
  QString AskLine(QWidget* parent, const QString& title, const QString& label, const QString& text,
                  bool* ok) override {
    return zarnet::AskLine(parent, title, label, text, ok);
  }
  QString ChooseFile(QWidget* parent, const QString& title, const QString& filter) override {
    return zarnet::ChooseFile(parent, title, filter);
  }
  void OpenLink(const QString& address) override {
    // fromUserInput builds the URL, so an address typed without a scheme can still be opened.
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
  }
  void CopyText(const QString& text) override { QApplication::clipboard()->setText(text); }
};

// The double put in place by UseDesktop; while it is null the real desktop answers. The pointer is
// not owned: whoever places a double must keep it alive until it is replaced or reset.
Desktop* placed = nullptr;

}  // namespace

Desktop& TheDesktop() {
  // The real desktop is a function-local static, built on the first call; a placed double takes
  // precedence over it.
  static QtDesktop real;
  return placed ? *placed : real;
}

void UseDesktop(Desktop* desktop) {
  // UseDesktop only stores the pointer. Passing nullptr gives the real desktop back.
  placed = desktop;
}

}  // namespace zarnet
