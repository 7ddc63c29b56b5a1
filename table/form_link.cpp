// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/form_link.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QVBoxLayout>

#include "i18n/words.h"
#include "resources/resources.h"
#include "table/card_art.h"
#include "table/kuv_button.h"
#include "table/mnemonics.h"

namespace zarnet {

TFormLink::TFormLink(const QStringList& lines, int language, QWidget* parent) : QDialog(parent) {
  // The art resources are registered before the icon is loaded from its resource path.
  InitArtResources();
  // The title and Ok come from the language passed in, which need not be the one the word tables
  // use now.
  setWindowTitle(QString::fromStdString(WordUtf8(WordId::Attention, language)));
  auto* row = new QHBoxLayout;
  auto* picture = new QLabel;
  picture->setPixmap(QPixmap(":/RCDATA/GIcon48"));
  row->addWidget(picture, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  // Only the first three lines become labels, named Label1 to Label3; any further lines are
  // dropped.
  for (int i = 0; i < lines.size() && i < 3; ++i) {
    auto* label = new QLabel(lines[i]);
    label->setObjectName(QString("Label%1").arg(i + 1));
    texts->addWidget(label);
  }
  row->addLayout(texts, 1);
  auto* ok = new TKuvCardsButton;
  ok->setText(QString::fromStdString(WordUtf8(WordId::Ok, language)));
  ok->setFixedSize(100, 30);
  connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
  auto* all = new QVBoxLayout(this);
  all->addLayout(row);
  all->addWidget(ok, 0, Qt::AlignHCenter);
  setModal(true);
  // Ok is the only answer: Enter gives it as Escape does.
  ok->setFocus();
  // These shortcuts accept on Return or Enter whatever widget has focus.
  for (int key : {int(Qt::Key_Return), int(Qt::Key_Enter)})
    new QShortcut(QKeySequence(key), this, this, &QDialog::accept);
  AssignMnemonics(this);
}

void TFormLink::Show(const QStringList& lines, int language, QWidget* parent) {
  // The window lives on the stack: exec blocks until it is closed, and the window is destroyed
  // when Show returns.
  TFormLink form(lines, language, parent);
  form.exec();
}

}  // namespace zarnet
