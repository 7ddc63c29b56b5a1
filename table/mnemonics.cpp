// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/mnemonics.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <functional>

namespace zarnet {
namespace {

// A key for the letter: Latin, Cyrillic and Greek letters and ASCII digits are
// on the keyboards of the ten languages; ideographs, kana and hangul are not.
bool Keyable(QChar c) {
  if (c.unicode() < 128) return c.isLetterOrNumber();
  if (!c.isLetter()) return false;
  const QChar::Script s = c.script();
  return s == QChar::Script_Latin || s == QChar::Script_Cyrillic || s == QChar::Script_Greek;
}

const QRegularExpression& AppendedKey() {
  static const QRegularExpression re(QStringLiteral("\\(&[A-Z0-9]\\)$"));
  return re;
}

// The shown text without a key appended by an earlier run.
QString Plain(QString text) {
  text.remove(AppendedKey());
  return WithoutMnemonic(text);
}

QString Escaped(const QString& plain) {
  QString out = plain;
  return out.replace('&', "&&");
}

// `plain` with the first letter not in `used` marked, preferring the first
// letters of words; `used` takes the letter.
QString Mark(const QString& plain, QSet<QChar>& used) {
  if (plain.trimmed().isEmpty()) return Escaped(plain);
  auto take = [&](int at) {
    used.insert(plain[at].toLower());
    QString out;
    for (int i = 0; i < plain.size(); ++i) {
      if (i == at) out += '&';
      out += plain[i] == '&' ? QStringLiteral("&&") : QString(plain[i]);
    }
    return out;
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < plain.size(); ++i) {
      const bool wordStart = i == 0 || !plain[i - 1].isLetterOrNumber();
      if ((pass == 1 || wordStart) && Keyable(plain[i]) && !used.contains(plain[i].toLower()))
        return take(i);
    }
  }
  for (QChar c : QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
    if (used.contains(c.toLower())) continue;
    used.insert(c.toLower());
    return Escaped(plain) + "(&" + c + ")";
  }
  return Escaped(plain);
}

// One labelled thing: how to read and write its text, and whether it shows.
struct Item {
  QWidget* control;
  std::function<QString()> get;
  std::function<void(const QString&)> set;
};

// The items of one scope under `root` in the order of the tree, and the pages
// of the tab widgets met, which are scopes of their own.
void Collect(QWidget* root, std::vector<Item>& items, std::vector<QWidget*>& pages) {
  for (QObject* o : root->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || w->isWindow()) continue;
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
      for (int i = 0; i < tabs->count(); ++i) {
        items.push_back({tabs->tabBar(), [tabs, i] { return tabs->tabText(i); },
                         [tabs, i](const QString& t) { tabs->setTabText(i, t); }});
        pages.push_back(tabs->widget(i));
      }
      continue;
    }
    if (qobject_cast<QTabBar*>(w)) continue;
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
      if (!b->text().isEmpty())
        items.push_back({b, [b] { return b->text(); }, [b](const QString& t) { b->setText(t); }});
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
      if (l->buddy() && !l->text().isEmpty() && l->textFormat() != Qt::RichText &&
          !Qt::mightBeRichText(l->text()))
        items.push_back({l, [l] { return l->text(); }, [l](const QString& t) { l->setText(t); }});
    } else if (auto* g = qobject_cast<QGroupBox*>(w);
               g && g->isCheckable() && !g->title().isEmpty()) {
      items.push_back({g, [g] { return g->title(); }, [g](const QString& t) { g->setTitle(t); }});
    }
    Collect(w, items, pages);
  }
}

void AssignScope(QWidget* root, QSet<QChar> used) {
  std::vector<Item> items;
  std::vector<QWidget*> pages;
  Collect(root, items, pages);
  // Visible controls choose first, so that a hidden one never takes the
  // letter of one in sight.
  std::stable_partition(items.begin(), items.end(),
                        [root](const Item& i) { return i.control->isVisibleTo(root->window()); });
  for (const Item& item : items) {
    const QString marked = Mark(Plain(item.get()), used);
    if (marked != item.get()) item.set(marked);
  }
  for (QWidget* page : pages) AssignScope(page, used);
}

void CollectVisible(QWidget* root, QList<LabelledControl>& out) {
  std::vector<Item> items;
  std::vector<QWidget*> pages;
  Collect(root, items, pages);
  for (const Item& item : items)
    if (item.control->isVisible()) out.push_back({item.control, item.get()});
  for (QWidget* page : pages)
    if (page->isVisible()) CollectVisible(page, out);
}

}  // namespace

QString WithoutMnemonic(const QString& text) {
  QString out;
  for (int i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    out += text[i];
  }
  return out;
}

QChar MnemonicOf(const QString& text) {
  for (int i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] != '&') return text[i + 1].toLower();
    ++i;
  }
  return {};
}

void AssignMnemonics(QWidget* window) {
  if (window) AssignScope(window, {});
}

QList<LabelledControl> VisibleLabelledControls(QWidget* window) {
  QList<LabelledControl> out;
  if (window) CollectVisible(window, out);
  return out;
}

}  // namespace zarnet
