// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/form_common.h"

#include <QAbstractButton>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QStringList>
#include <algorithm>
#include <string>

#include "base/codec.h"
#include "table/kuv_button.h"
#include "table/layout.h"
#include "table/mnemonics.h"

namespace zarnet {

int FormStyle::Len(double designLength) const {
  // Len scales a design length by the window scale and turns it into whole pixels through Whole;
  // at scale 1.5 a design length of 16 gives 24.
  return Whole(designLength * scale);
}

namespace {

QFontDatabase::WritingSystem ScriptOf(int language) {
  // ScriptOf maps a language index to the writing system a font must cover. Every index not listed
  // here falls back to Latin.
  switch (language) {
    case 1:
      return QFontDatabase::Cyrillic;
    case 5:
      return QFontDatabase::SimplifiedChinese;
    case 8:
      return QFontDatabase::Japanese;
    case 9:
      return QFontDatabase::Korean;
    default:
      return QFontDatabase::Latin;
  }
}

}  // namespace

// Font starts from the serif family as requested. If the family the system actually resolves for
// it lacks the language's script, the first proportional family that has that script replaces it.
// When no family has the script, the serif family stays.
QFont FormStyle::Font(double designHeight, bool bold) const {
  QFont f(serifFamily);
  // A face without the language's letters would leave only its punctuation
  // among the substitute's letters: take one face that has them all.
  const QFontDatabase::WritingSystem script = ScriptOf(LanguageIndex());
  if (!QFontDatabase::writingSystems(QFontInfo(f).family()).contains(script)) {
    for (const QString& family : QFontDatabase::families(script)) {
      if (!QFontDatabase::isFixedPitch(family)) {
        f.setFamily(family);
        break;
      }
    }
  }
  // The height is scaled, then adjusted by the role's percentage through FontHeight, and never
  // goes below 6 pixels.
  f.setPixelSize(std::max(6, FontHeight(Len(designHeight), serifPercentage)));
  f.setBold(bold);
  return f;
}

QString WordText(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

QString FromFile(std::string_view bytes) {
  return QString::fromStdString(Cp1251ToUtf8(bytes));
}

QString LettersOutsideCp1251(const QString& text) {
  // Any letter that UnicodeToCp1251 rejects with a negative result is collected once, in the order
  // it first appears. Text that the code page can hold whole gives an empty string.
  QString out;
  for (const char32_t c : text.toUcs4()) {
    if (UnicodeToCp1251(c) >= 0) continue;
    const QString letter = QString::fromUcs4(&c, 1);
    if (!out.contains(letter)) out += letter;
  }
  return out;
}

QString FoldToCp1251(const QString& text) {
  QString out;
  for (const char32_t c : text.toUcs4()) {
    QString letter = QString::fromUcs4(&c, 1);
    if (UnicodeToCp1251(c) < 0) {
      // A base letter and accents only: the base letter stands for it.
      const std::u32string parts = letter.normalized(QString::NormalizationForm_D).toStdU32String();
      const bool onlyMarks =
          parts.size() > 1 &&
          std::all_of(parts.begin() + 1, parts.end(), [](char32_t m) { return QChar::isMark(m); });
      if (onlyMarks && UnicodeToCp1251(parts[0]) >= 0) letter = QString::fromUcs4(&parts[0], 1);
    }
    out += letter;
  }
  return out;
}

QString RefusedLettersMessage(const QString& letters) {
  QStringList each;
  for (const char32_t c : letters.toUcs4()) each << QString::fromUcs4(&c, 1);
  // The refused letters follow the message word, each separated by one space.
  return WordText(WordId::LettersNotAllowed) + " " + each.join(' ');
}

QLabel* MakeLabel(const QString& objectName, const QString& text, const QFont& font,
                  QWidget* parent) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(objectName);
  l->setFont(font);
  return l;
}

TKuvCardsButton* MakeButton(const QString& objectName, const QString& text, int designWidth,
                            const FormStyle& style, QWidget* parent) {
  auto* b = new TKuvCardsButton(parent);
  b->setObjectName(objectName);
  b->setText(text);
  b->setFont(style.Font(16, true));
  // The skins come in 30, 45 and 60 pixel heights; keep the nearest class.
  const int h = style.scale < 1.25 ? 30 : style.scale < 1.75 ? 45 : 60;
  b->SetHeightSB(h == 30 ? THeightSB::D30 : h == 45 ? THeightSB::D45 : THeightSB::D60);
  b->setFixedSize(style.Len(designWidth), h);
  // A button that cannot be pressed now must look so.
  b->SetGrayDis(true);
  return b;
}

void LabelFieldsOfGrid(QGridLayout* grid) {
  // For each row whose first column holds a label without a buddy, the first focusable widget to
  // its right that is not a label becomes the label's buddy. Rows whose label is already wired are
  // left alone.
  for (int row = 0; row < grid->rowCount(); ++row) {
    QLayoutItem* first = grid->itemAtPosition(row, 0);
    auto* label = first ? qobject_cast<QLabel*>(first->widget()) : nullptr;
    if (!label || label->buddy()) continue;
    for (int column = 1; column < grid->columnCount(); ++column) {
      QLayoutItem* item = grid->itemAtPosition(row, column);
      QWidget* field = item ? item->widget() : nullptr;
      if (field && !qobject_cast<QLabel*>(field) && field->focusPolicy() != Qt::NoFocus) {
        label->setBuddy(field);
        break;
      }
    }
  }
}

TRecordDialog::TRecordDialog(QWidget* parent) : QDialog(parent) {
  setModal(true);
}

void TRecordDialog::showEvent(QShowEvent* e) {
  // Mnemonics are assigned when the window is shown, so they are drawn from texts set after
  // construction.
  AssignMnemonics(this);
  QDialog::showEvent(e);
}

QVBoxLayout* TRecordDialog::MakeFrame(const FormStyle& style) {
  auto* all = new QVBoxLayout(this);
  all->setContentsMargins(style.Len(16), style.Len(12), style.Len(16), style.Len(12));
  all->setSpacing(style.Len(10));
  // SetFixedSize makes the dialog take exactly the size its contents ask for.
  all->setSizeConstraint(QLayout::SetFixedSize);
  return all;
}

TKuvCardsButton* TRecordDialog::AddOkButton(QVBoxLayout* frame, const FormStyle& style,
                                            std::function<void()> onClick) {
  auto* ok = MakeButton("Button1", WordText(WordId::Ok), 100, style, this);
  // Without onClick, Ok accepts the dialog. With onClick, only the callback runs, and closing the
  // window is then up to it.
  if (onClick)
    connect(ok, &QAbstractButton::clicked, this, std::move(onClick));
  else
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
  SetDefaultButton(ok);
  frame->addWidget(ok, 0, Qt::AlignHCenter);
  ok->setFocus();
  return ok;
}

void TRecordDialog::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
    // The owner-drawn buttons are not push buttons, so the dialog's own
    // default-button handling never sees them.
    auto* focused = qobject_cast<QAbstractButton*>(focusWidget());
    // Enter prefers the focused button if it is enabled, and otherwise the default one. When
    // neither can be pressed, the key falls through to QDialog, as every other key, Escape
    // included, does.
    QAbstractButton* target = focused && focused->isEnabled() ? focused : default_;
    if (target && target->isEnabled()) {
      target->click();
      e->accept();
      return;
    }
  }
  QDialog::keyPressEvent(e);
}

}  // namespace zarnet
