// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/form_help.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QMessageBox>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "base/game_identity.h"
#include "i18n/words.h"

// The pages live in a static library, so their resources are registered by hand.
static void InitHelpResources() {
  // HelpPageText calls this before every lookup, so the :/help paths resolve however the pages are
  // reached.
  Q_INIT_RESOURCE(help);
}

namespace zarnet {

QString HelpPageText(const QString& languageCode) {
  InitHelpResources();
  // Tries the first two letters of the code in lower case, then English: "de_AT" tries
  // rules_de.html and then rules_en.html. An English code is tried twice.
  for (const QString& code : {languageCode.left(2).toLower(), QString("en")}) {
    QFile f(":/help/rules_" + code + ".html");
    // Pages are read as UTF-8. When neither file opens, the empty string below leaves the browser
    // blank.
    if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll());
  }
  return {};
}

TFormHelp::TFormHelp(const QString& languageCode, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QString::fromStdString(WordUtf8(WordId::MenuHelp)));
  auto* layout = new QVBoxLayout(this);
  auto* text = new QTextBrowser(this);
  text->setHtml(HelpPageText(languageCode));
  layout->addWidget(text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close emits rejected, so the dialog ends with the Rejected result.
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  // The starting size is in plain pixels, not scaled through a FormStyle.
  resize(560, 520);
}

QString AboutText() {
  // kVersion fills the %1 in the heading. The rest is fixed English text, not taken from the word
  // list.
  return QStringLiteral("<h3>Zarnet V %1</h3>").arg(kVersion) +
         QStringLiteral(
             "<p>A two-player card game for the Linux desktop, written by the Zarnet team "
             "with Qt 6, SDL2_mixer, libcurl and giflib.</p>"
             "<p>Free software under the GNU General Public License, version 3 or later; "
             "it comes with no warranty.</p>"
             "<p>The build uses free data from Debian, which stays under its own licence:</p>"
             "<ul>"
             "<li>Fonts: Comic Neue and Andika (SIL Open Font License 1.1), DejaVu (Bitstream Vera "
             "licence "
             "and public domain), Liberation 2 (SIL Open Font License 1.1), WenQuanYi Zen Hei "
             "(GPL 2 with font exception).</li>"
             "<li>Card decks of the face libraries: the SVG card decks of the KDE games "
             "(kdegames-card-data-kf5; GPL 2 or later, LGPL and free art licences as each deck "
             "states).</li>"
             "<li>Tune: played through FluidSynth with the TimGM6mb sound font (GPL 2).</li>"
             "<li>Spoken card names: eSpeak NG voices (GPL 3 or later).</li>"
             "</ul>");
}

void ShowAbout(QWidget* parent) {
  // Shows a modal box whose title comes from the word list and whose rich-text body is AboutText.
  QMessageBox::about(parent, QString::fromStdString(WordUtf8(WordId::MenuAbout)), AboutText());
}

}  // namespace zarnet
