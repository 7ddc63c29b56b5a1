// SPDX-License-Identifier: GPL-3.0-or-later
#include "table/accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

#include "i18n/words.h"
#include "table/image_area.h"

namespace zarnet {

namespace {

QString W(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

// A picture area as a screen reader sees it: its role, its name, and a press
// action when a click does something.
class AreaAccessible : public QAccessibleWidget {
 public:
  explicit AreaAccessible(TImageArea* area) : QAccessibleWidget(area, area->AccessibleRole) {}

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (Area()->Click) names << pressAction();
    return names;
  }
  void doAction(const QString& name) override {
    if (name == pressAction() && Area()->Click) {
      Area()->Click();
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  TImageArea* Area() const { return static_cast<TImageArea*>(widget()); }
};

QAccessibleInterface* AreaFactory(const QString& className, QObject* object) {
  // TImageArea has no meta-object of its own: it is asked for as a QWidget.
  if (className != QLatin1String("QWidget")) return nullptr;
  if (auto* area = dynamic_cast<TImageArea*>(object)) return new AreaAccessible(area);
  return nullptr;
}

}  // namespace

void InstallAccessibleAreas() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(AreaFactory);
}

QString SpokenCard(CardCode card) {
  const int rank = RankOrderOf(card.rank);
  const int suit = SuitIndexOf(card.suit);
  if (rank < 1 || rank > 10 || suit < 1 || suit > 4) return {};
  static const WordId kRanks[11] = {WordId::CardTwo,   WordId::CardTwo,   WordId::CardFour,
                                    WordId::CardFive,  WordId::CardSix,   WordId::CardSeven,
                                    WordId::CardJack,  WordId::CardQueen, WordId::CardKing,
                                    WordId::CardThree, WordId::CardAce};
  static const WordId kSuits[5] = {WordId::SuitHearts, WordId::SuitHearts, WordId::SuitDiamonds,
                                   WordId::SuitClubs, WordId::SuitSpades};
  QString name = W(WordId::CardNamePattern);
  name.replace("{r}", W(kRanks[rank]));
  name.replace("{s}", W(kSuits[suit]));
  // A name that begins the sentence begins with a capital.
  if (!name.isEmpty()) name[0] = name[0].toUpper();
  return name;
}

void TellNameChanged(QWidget* w) {
  if (!w || !QAccessible::isActive()) return;
  QAccessibleEvent e(w, QAccessible::NameChanged);
  QAccessible::updateAccessibility(&e);
}

void Announce(QWidget* messageArea, const QString& text) {
  if (!messageArea || text.isEmpty()) return;
  messageArea->setAccessibleName(text);
  TellNameChanged(messageArea);
  if (!QAccessible::isActive()) return;
  // Read out at once, even while another control has the focus.
  QAccessibleEvent alert(messageArea, QAccessible::Alert);
  QAccessible::updateAccessibility(&alert);
}

}  // namespace zarnet
