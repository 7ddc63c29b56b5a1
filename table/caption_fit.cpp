// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/caption_fit.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextBoundaryFinder>

#include "table/kuv_button.h"
#include "table/mnemonics.h"

namespace zarnet {
namespace {

// True only when the parent's layout manages w. Such controls get their size from the layout, so
// FitCaptions leaves them alone.
bool InLayout(const QWidget* w) {
  const QWidget* parent = w->parentWidget();
  return parent && parent->layout() && parent->layout()->indexOf(const_cast<QWidget*>(w)) >= 0;
}

QString Caption(const QWidget* w) {
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) return b->text();
  if (auto* l = qobject_cast<const QLabel*>(w)) return l->text();
  if (auto* g = qobject_cast<const QGroupBox*>(w)) return g->title();
  return {};
}

// A pixel-sized font is scaled and truncated, never going below 6 px: 13 px × 0.9 = 11.7 becomes
// 11. A point-sized font is scaled without rounding.
void SetFontScaled(QWidget* w, double factor) {
  QFont f = w->font();
  if (f.pixelSize() > 0)
    f.setPixelSize(std::max(6, int(f.pixelSize() * factor)));
  else
    f.setPointSizeF(f.pointSizeF() * factor);
  w->setFont(f);
}

}  // namespace

int CaptionShortfall(const QWidget* w) {
  // A control that is hidden within its window counts as fitting. The window itself is always
  // measured.
  if (!w->isVisibleTo(w->window()) && w != w->window()) return 0;
  // The program's own card buttons measure their caption themselves.
  if (auto* k = qobject_cast<const TKuvCardsButton*>(w)) return k->CaptionShortfall();
  if (auto* bar = qobject_cast<const QTabBar*>(w)) {
    int worst = 0;
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
      const QString t = WithoutMnemonic(bar->tabText(i));
      // A name ending in an ellipsis was already shortened by the bar. It counts as at least 1 px
      // short even when the advance fits.
      if (t.endsWith(QChar(0x2026))) worst = std::max(worst, 1);
      worst = std::max(worst, fm.horizontalAdvance(t) - bar->tabRect(i).width());
    }
    return worst;
  }
  if (auto* g = qobject_cast<const QGroupBox*>(w)) {
    if (g->title().isEmpty()) return 0;
    // The title needs its text width plus 16 px inside the box.
    return std::max(0, QFontMetrics(g->font()).horizontalAdvance(g->title()) + 16 - g->width());
  }
  if (auto* l = qobject_cast<const QLabel*>(w)) {
    // Rich text is not measured, because its shown width differs from its source text.
    if (l->text().isEmpty() || l->textFormat() == Qt::RichText || Qt::mightBeRichText(l->text()))
      return 0;
    if (l->wordWrap()) {
      // A wrapped label needs the height of its lines; a word wider than the
      // label is cut all the same.
      // The pieces between the places a line may break, as the label breaks
      // them: at blanks, and between most letters of Chinese and Japanese.
      int widest = 0;
      const QFontMetrics fm(l->font());
      const QString text = l->text();
      QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, text);
      // toNextBoundary returns -1 after the last break, which ends the loop. Each piece is
      // trimmed, so trailing blanks do not count toward its width.
      for (qsizetype from = 0, to = breaks.toNextBoundary(); to > 0;
           from = to, to = breaks.toNextBoundary())
        widest = std::max(widest, fm.horizontalAdvance(text.mid(from, to - from).trimmed()));
      // Any missing height counts as 1 px. A label whose lines do not all fit therefore reports a
      // shortfall even when every word fits.
      const int lack = l->heightForWidth(l->width()) - l->height();
      return std::max({0, widest - l->contentsRect().width(), lack > 0 ? 1 : 0});
    }
    // A label with a buddy shows its "&" as an underline under the next letter.
    QString shown = l->text();
    // The capture keeps the letter, so "&Name" is measured as "Name".
    if (l->buddy()) shown.replace(QRegularExpression("&(.)"), "\\1");
    // The margin counts on both sides; a negative indent counts as none.
    const int need = QFontMetrics(l->font()).horizontalAdvance(shown) + l->margin() * 2 +
                     std::max(0, l->indent());
    return std::max(0, need - l->contentsRect().width());
  }
  if (auto* b = qobject_cast<const QAbstractButton*>(w)) {
    if (b->text().isEmpty()) return 0;
    // sizeHint already includes the button's own frame and padding.
    return std::max(0, b->sizeHint().width() - b->width());
  }
  return 0;
}

QStringList ClippedCaptions(const QWidget* root) {
  QStringList out;
  QList<const QWidget*> all{root};
  // The root is measured first, then every descendant.
  for (const QWidget* w : root->findChildren<QWidget*>()) all << w;
  for (const QWidget* w : all) {
    if (!w->isVisible()) continue;
    const int lack = CaptionShortfall(w);
    if (lack <= 0) continue;
    QString text = Caption(w);
    if (auto* bar = qobject_cast<const QTabBar*>(w)) {
      QStringList tabs;
      for (int i = 0; i < bar->count(); ++i) tabs << bar->tabText(i);
      // A tab bar reports all its tab names instead of a single caption.
      text = tabs.join(" | ");
    }
    // A line reads, for example, QLabel nameLabel: "Score" (4 px short).
    out << QString("%1 %2: \"%3\" (%4 px short)")
               .arg(w->metaObject()->className(), w->objectName(), text)
               .arg(lack);
  }
  return out;
}

void FitCaptions(QWidget* root) {
  for (QWidget* w : root->findChildren<QWidget*>()) {
    // Own buttons, tab bars and controls in layouts are never resized here.
    if (qobject_cast<TKuvCardsButton*>(w) || qobject_cast<QTabBar*>(w) || InLayout(w)) continue;
    if (Caption(w).isEmpty() || CaptionShortfall(w) <= 0) continue;
    // Each step shrinks the font by 10 %, so two steps leave 81 %. The loop stops as soon as the
    // caption fits.
    for (int step = 0; step < 2 && CaptionShortfall(w) > 0; ++step) SetFontScaled(w, 0.9);
    const int lack = CaptionShortfall(w);
    if (lack <= 0 || !w->parentWidget()) continue;
    // This is the free width to the control's right inside its parent. A parent 300 wide with the
    // control at x 200 and width 80 has right() 279, so room is 20. The widening never passes the
    // parent's edge.
    const int room = w->parentWidget()->width() - w->geometry().right() - 1;
    w->resize(w->width() + std::min(lack, std::max(0, room)), w->height());
  }
}

}  // namespace zarnet
