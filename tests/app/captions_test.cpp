// SPDX-License-Identifier: GPL-3.0-or-later
// Every window and control in the ten languages, in the small and the large
// window (both card sizes), offscreen: no caption is wider than its control.
// Qt's own file chooser is held to the same, and must not stay English. Each
// of the game's dialogs gives every labelled control an Alt+letter key of its
// own and a label to every field.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "app/form_count.h"
#include "app/form_end_game.h"
#include "app/form_history.h"
#include "app/form_password.h"
#include "app/form_speed.h"
#include "app/form_top_ten.h"
#include "app/main_window.h"
#include "engine/series.h"
#include "table/caption_fit.h"
#include "table/message_box.h"
#include "table/mnemonics.h"
#include "table/table_drawing.h"
#include "table/table_screen.h"
#include "tests/app/window_play.h"
#include "tests/support/addresses_at.h"
#include "tests/support/scripted_desktop.h"
#include "web/form_account.h"

namespace zarnet {
namespace {

// What keeps a keyboard player from a dialog's controls, as seen now: a
// control in sight that Tab never reaches, a labelled control in sight
// without an Alt+letter key or with one another control in sight has too, a
// field (line, drop-down, spin box, slider, text) no label names.
QStringList KeyFaults(QWidget* window) {
  QStringList out;
  QApplication::setActiveWindow(window);
  QList<QWidget*> tabStops;
  for (QWidget* w : window->findChildren<QWidget*>())
    if (w->isVisible() && w->isEnabled() && w->window() == window &&
        (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
      tabStops << w;
  QSet<QWidget*> reached;
  for (int k = 0; k < 2 * tabStops.size() + 2; ++k) {
    QWidget* at = QApplication::focusWidget() && QApplication::focusWidget()->window() == window
                      ? QApplication::focusWidget()
                      : window;
    QTest::keyClick(at, Qt::Key_Tab);
    reached.insert(QApplication::focusWidget());
  }
  auto reachedOrItsGroup = [&](QWidget* w) {
    if (reached.contains(w)) return true;
    // Tab stops once in a group of radio buttons; the arrows move within it.
    auto* radio = qobject_cast<QRadioButton*>(w);
    if (!radio || !radio->autoExclusive()) return false;
    for (QRadioButton* other :
         w->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
      if (reached.contains(other)) return true;
    return false;
  };
  for (QWidget* w : tabStops)
    if (!reachedOrItsGroup(w))
      out << QString("Tab never reaches %1 %2").arg(w->metaObject()->className(), w->objectName());
  auto name = [](QWidget* w, const QString& text) {
    return QString("%1 %2 \"%3\"")
        .arg(w->metaObject()->className(), w->objectName(), WithoutMnemonic(text));
  };
  QMap<QChar, QString> seen;
  for (const LabelledControl& c : VisibleLabelledControls(window)) {
    const QChar key = MnemonicOf(c.text);
    if (key.isNull()) {
      out << "no key: " + name(c.control, c.text);
    } else if (seen.contains(key)) {
      out << QString("key %1 twice: %2, %3").arg(key).arg(seen[key], name(c.control, c.text));
    } else {
      seen[key] = name(c.control, c.text);
    }
  }
  QSet<QWidget*> labelled;
  for (QLabel* l : window->findChildren<QLabel*>())
    if (l->buddy()) labelled.insert(l->buddy());
  for (QWidget* w : window->findChildren<QWidget*>()) {
    if (!w->isVisible() || w->window() != window || !w->isEnabled()) continue;
    QWidget* up = w->parentWidget();
    if (qobject_cast<QComboBox*>(up) || qobject_cast<QAbstractSpinBox*>(up))
      continue;  // their own line
    auto* text = qobject_cast<QTextEdit*>(w);
    auto* line = qobject_cast<QLineEdit*>(w);
    const bool field = (line && !line->isReadOnly()) || qobject_cast<QComboBox*>(w) ||
                       qobject_cast<QAbstractSpinBox*>(w) || qobject_cast<QPlainTextEdit*>(w) ||
                       (qobject_cast<QAbstractSlider*>(w) && !qobject_cast<QScrollBar*>(w)) ||
                       (text && !text->isReadOnly());
    if (field && !labelled.contains(w)) out << "no label: " + name(w, QString());
  }
  return out;
}

class Captions : public ::testing::TestWithParam<int> {
 protected:
  void Check(const QWidget& w, const QString& where) {
    for (const QString& c : ClippedCaptions(&w)) failures << where + ": " + c;
    // The keys do not depend on the window size: the small one is enough.
    auto* dialog = const_cast<QDialog*>(qobject_cast<const QDialog*>(&w));
    if (GetParam() == 1 && dialog && !qobject_cast<QFileDialog*>(dialog))
      for (const QString& k : KeyFaults(dialog)) keyFaults << where + ": " + k;
  }
  void Show(QWidget& w, const QString& where) {
    w.show();
    QApplication::processEvents();
    Check(w, where);
  }
  QStringList failures;
  QStringList keyFaults;
};

TEST_P(Captions, FitInEveryLanguage) {
  const int mode = GetParam();
  testing::ScriptedDesktop desk;  // a box would wait for a click offscreen
  for (int language = 0; language < kLanguageCount; ++language) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    Settings s = testing::QuietSettings("Mr.X");
    s.Language = language;
    s.WindowMode = mode;
    testing::InstallProgramFolder(folder, s);
    auto formWindow = testing::OpenWindow(folder);
    TForm1& form = *formWindow;
    form.Table().PauseScale = 0;
    testing::WindowsOf(form).welcome = [](int) { return WelcomeResult{true, "Tester"}; };
    form.show();
    form.RunStartUp();
    form.EndIntro();
    const QString tag = QString("language %1, mode %2, ").arg(language).arg(mode);
    Check(form, tag + "menu");
    for (int listMode : {1, 2}) {
      form.ProgramShown().settings.PlayerListMode = listMode;
      form.ShowPlayerListOnMenu();
      Check(form, tag + "menu list " + QString::number(listMode));
    }

    form.MenuLineClick(kSlotNewPlayer);
    for (ButtonText t : {ButtonText::ToBegin, ButtonText::Ok, ButtonText::NextGame,
                         ButtonText::ExitToMenu, ButtonText::ReplaceDeuce}) {
      form.Table().SetButtonText(GameButton::Upper, t);
      form.Table().SetButtonText(GameButton::Lower, t);
      Check(form, tag + "table");
    }

    TFormOptions options(form.ProgramShown().settings, form, form.ProgramShown().ProgramFolder,
                         &form.Art(), &form);
    options.show();
    auto* tabs = options.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    for (int i = 0; i < tabs->count(); ++i) {
      tabs->setCurrentIndex(i);
      QApplication::processEvents();
      Check(options, tag + "options tab " + QString::number(i + 1));
    }
    options.close();

    FormStyle style;
    style.scale = form.Scale();
    int speed = 3;
    TFormSpeed speedWindow(&speed, style, &form);
    Show(speedWindow, tag + "speed");
    TFormPassword welcome(folder + "/" + kClubListName, kSlotNewPlayer, "Mr.X", style, &form);
    Show(welcome, tag + "welcome");
    EndGameData end;
    end.place = 1;
    end.score = 1234;
    end.animate = false;
    TFormEndGame endGame(end, style, &form);
    Show(endGame, tag + "end of game");
    TFormCount count(ShowGeneralCount(form.ProgramShown().game, form.ProgramShown().books),
                     "Tester", style, &form);
    Show(count, tag + "running score");
    TFormTopTen top(folder, false, style, &form);
    Show(top, tag + "top ten");
    TFHistory history(folder, style, &form);
    Show(history, tag + "history");

    // The account windows, against services that answer nothing at once.
    ServiceClient client;
    const BuiltInAddresses addr = AddressesAt("http://127.0.0.1:9/");
    WebServices web(client, addr.scripts);
    AccountSession session(web, folder + "/" + kUserFileName);
    AccountPictures pictures;
    TFAcc1 account(
        session, addr, pictures, true, style, [] { return std::string("11.12.2026"); }, &form);
    account.Refresh();
    account.show();
    for (int i = 0; i < account.PageControl1->count(); ++i) {
      account.PageControl1->setCurrentIndex(i);
      QApplication::processEvents();
      Check(account, tag + "account tab " + QString::number(i + 1));
    }
    account.close();
    TFAcc2 profile(session, addr, pictures, style, &form);
    Show(profile, tag + "profile");
    TFStat statistics(web, form.ProgramShown().settings, {}, style, &form);
    Show(statistics, tag + "statistics");

    // Qt's own file chooser speaks the game's language too.
    const std::unique_ptr<QFileDialog> chooser =
        MakeFileDialog(&form, WordText(WordId::ChoosePhoto), "JPEG (*.jpg)");
    auto* buttons = chooser->findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->button(QDialogButtonBox::Cancel), nullptr);
    const QString cancel = buttons->button(QDialogButtonBox::Cancel)->text().remove('&');
    if (language == 0)
      EXPECT_EQ(cancel, "Cancel");
    else
      EXPECT_NE(cancel, "Cancel") << tag.toStdString() << "file chooser";
    Show(*chooser, tag + "file chooser");
    chooser->close();
  }
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " clipped:\n"
                                  << failures.join("\n").toStdString();
  EXPECT_TRUE(keyFaults.isEmpty()) << keyFaults.size() << " keyboard faults:\n"
                                   << keyFaults.join("\n").toStdString();
  // Every picture name these windows built, in every language, is in the catalogue.
  EXPECT_TRUE(MissedProgramPictures().isEmpty()) << MissedProgramPictures().join(" ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(SmallAndLarge, Captions, ::testing::Values(1, 5),
                         [](const auto& info) { return info.param == 1 ? "Small" : "Large"; });

// The table at every font percentage the options offer, in the small, a
// middle and the largest window: the game buttons' captions and every text
// drawn into a panel (score panels with their labels, deal counter, name
// plates, message lines) stay inside their control, frame or cell.
class TableAtFontScale : public Captions {};

TEST_P(TableAtFontScale, TextsStayInside) {
  const int percentage = GetParam();
  testing::ScriptedDesktop desk;
  for (int mode : {1, 3, 5}) {
    for (int language = 0; language < kLanguageCount; ++language) {
      QTemporaryDir dir;
      const std::string folder = dir.path().toStdString();
      Settings s = testing::QuietSettings("Mr.X");
      s.Language = language;
      s.WindowMode = mode;
      for (FontRole& role : s.Fonts) role.percentage = percentage;
      testing::InstallProgramFolder(folder, s);
      auto form = testing::OpenWindow(folder);
      form->Table().PauseScale = 0;
      testing::WindowsOf(*form).welcome = [](int) {
        return WelcomeResult{true, "Maximilian Tester"};
      };
      form->show();
      form->RunStartUp();
      form->EndIntro();
      form->MenuLineClick(kSlotNewPlayer);
      const QString tag =
          QString("%1 %, mode %2, language %3: ").arg(percentage).arg(mode).arg(language);
      SpilledTexts().clear();
      TTableScreen& t = form->Table();
      t.DrawScorePanel(
          1,
          {.marked = true, .seriesScore = -130, .dealPoints = 120, .trickGain = 22, .full = true});
      t.DrawScorePanel(
          2,
          {.marked = false, .seriesScore = 130, .dealPoints = -88, .trickGain = 11, .full = true});
      GameState& gs = form->ProgramShown().game.gs;
      gs.KonNo = gs.KonAtStart + 49;
      t.DrawDealCounter();
      t.AddMessageLine(2, " " + WordUtf8(WordId::ToBegin));
      for (ButtonText b : {ButtonText::ToBegin, ButtonText::Ok, ButtonText::NextGame,
                           ButtonText::ExitToMenu, ButtonText::ReplaceDeuce}) {
        t.SetButtonText(GameButton::Upper, b);
        t.SetButtonText(GameButton::Lower, b);
        Check(*form, tag + "table buttons");
      }
      for (const QString& spilled : SpilledTexts()) failures << tag + spilled;
      if (language <= 1 && mode != 3) {
        // Pictures to look at: the labelled panels in English and Russian.
        t.SetButtonText(GameButton::Upper, ButtonText::ToBegin);
        t.SetButtonText(GameButton::Lower, ButtonText::ExitToMenu);
        QDir().mkpath(ZARNET_SHEETS_DIR);
        form->grab().save(QString(ZARNET_SHEETS_DIR "/table_%1_mode%2_%3.png")
                              .arg(percentage)
                              .arg(mode)
                              .arg(QString::fromStdString(LanguageCode())));
      }
    }
  }
  EXPECT_TRUE(failures.isEmpty()) << failures.size() << " outside:\n"
                                  << failures.join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(FiftyToOneHundredFifty, TableAtFontScale, ::testing::Values(50, 100, 150),
                         [](const auto& info) { return std::to_string(info.param); });

}  // namespace
}  // namespace zarnet
