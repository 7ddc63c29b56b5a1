// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/message_box.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTranslator>

#include "i18n/words.h"
#include "table/mnemonics.h"

namespace zarnet {
namespace {

// Turns a word-table entry from UTF-8 into a QString.
QString Utf(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

}  // namespace

bool AskYesNo(QWidget* parent, const QString& title, const QString& text, YesNoDefault byDefault) {
  // The buttons carry the game's own words instead of the standard ones. Escape and closing the
  // box count as No, so the result is true only when Yes was clicked.
  QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
  QPushButton* yes = box.addButton(Utf(WordId::Yes), QMessageBox::YesRole);
  QPushButton* no = box.addButton(Utf(WordId::No), QMessageBox::NoRole);
  box.setDefaultButton(byDefault == YesNoDefault::Yes ? yes : no);
  box.setEscapeButton(no);
  AssignMnemonics(&box);
  box.exec();
  return box.clickedButton() == yes;
}

void TellPlayer(QWidget* parent, const QString& title, const QString& text,
                QMessageBox::Icon icon) {
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  // The single Ok button is also the default, so Enter closes the box.
  box.setDefaultButton(box.addButton(Utf(WordId::Ok), QMessageBox::AcceptRole));
  AssignMnemonics(&box);
  box.exec();
}

// A cancelled dialog returns an empty string, so a caller can tell a cancel from an empty answer
// only through ok, which may be null.
QString AskLine(QWidget* parent, const QString& title, const QString& label, const QString& text,
                bool* ok) {
  QInputDialog box(parent);
  box.setWindowTitle(title);
  box.setLabelText(label);
  box.setTextValue(text);
  box.setOkButtonText(Utf(WordId::Ok));
  box.setCancelButtonText(Utf(WordId::Cancel));
  AssignMnemonics(&box);
  const bool accepted = box.exec() == QDialog::Accepted;
  if (ok) *ok = accepted;
  return accepted ? box.textValue() : QString();
}

// The translator installed by the previous call is always removed first, so an index that is out
// of range or fails to load leaves Qt's own texts. Index 0 installs nothing, and the static
// pointer owns whatever translator is installed until the next call.
bool UseQtTranslation(int languageIndex) {
  // The word tables' columns in order; Chinese is written in the simplified script.
  static const char* const kLocales[] = {"en",    "ru", "de", "fr", "es",
                                         "zh_CN", "it", "cs", "ja", "ko"};
  static QTranslator* installed = nullptr;
  if (installed) {
    QCoreApplication::removeTranslator(installed);
    delete installed;
    installed = nullptr;
  }
  if (languageIndex < 0 || languageIndex >= int(std::size(kLocales))) return false;
  if (languageIndex == 0) return true;  // Qt's own language
  const QString locale = kLocales[languageIndex];
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load("qtbase_" + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return false;
  installed = translator.release();
  QCoreApplication::installTranslator(installed);
  return true;
}

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const QString& title,
                                            const QString& filter) {
  auto dialog = std::make_unique<QFileDialog>(parent, title, QString(), filter);
  // A desktop's own chooser would speak the system's language, not the game's.
  dialog->setOption(QFileDialog::DontUseNativeDialog);
  // Only a single file that already exists can be chosen.
  dialog->setFileMode(QFileDialog::ExistingFile);
  return dialog;
}

QString ChooseFile(QWidget* parent, const QString& title, const QString& filter) {
  const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(parent, title, filter);
  // An empty string means the dialog was cancelled or returned no file.
  if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty()) return {};
  return dialog->selectedFiles().first();
}

}  // namespace zarnet
