// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/form_link.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>

#include "table/mnemonics.h"

namespace zarnet {
namespace {

// Shown collects what a form puts on screen: its window title, the button caption without its
// mnemonic marker, and the texts of the labels found by name.
struct Shown {
  QString title, button;
  QStringList lines;
};

// Open builds the form from the given lines and language number, then reads back what it shows;
// labels are looked up as Label1 to Label3 and any that are absent are skipped, so lines holds at
// most three texts.
Shown Open(const QStringList& lines, int language) {
  TFormLink form(lines, language);
  Shown s{form.windowTitle(), {}, {}};
  // findChild takes the first button it finds; if there is none, button stays empty.
  if (auto* ok = form.findChild<QAbstractButton*>()) s.button = WithoutMnemonic(ok->text());
  for (int i = 1; i <= 3; ++i)
    if (auto* l = form.findChild<QLabel*>(QString("Label%1").arg(i))) s.lines << l->text();
  return s;
}

TEST(FormLink, CaptionAndButtonInTheGivenLanguage) {
  const Shown ru = Open({"x"}, 1);
  EXPECT_EQ(ru.title, QString::fromUtf8("Внимание"));
  EXPECT_EQ(ru.button, QString::fromUtf8("ОК"));
  const Shown ja = Open({"x"}, 8);
  EXPECT_EQ(ja.title, QString::fromUtf8("注意"));
  // A damaged language byte falls back to English rather than failing.
  const Shown bad = Open({"x"}, 42);
  EXPECT_EQ(bad.title, "Attention");
  EXPECT_EQ(bad.button, "Ok");
}

TEST(FormLink, ShowsAtMostThreeLines) {
  // Four lines go in and only the first three come out; the fourth is dropped.
  EXPECT_EQ(Open({"one", "two", "three", "four"}, 0).lines, (QStringList{"one", "two", "three"}));
}

}  // namespace
}  // namespace zarnet
