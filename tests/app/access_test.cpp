// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as a keyboard-only player and a screen reader meet it: key
// events only, the real message boxes, and the accessibility tree.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMovie>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <deque>
#include <filesystem>
#include <set>

#include "app/form_end_game.h"
#include "app/form_password.h"
#include "app/main_window.h"
#include "i18n/words.h"
#include "net/peer_game.h"
#include "records/player_list.h"
#include "table/accessible.h"
#include "table/form_options.h"
#include "table/mnemonics.h"
#include "tests/app/window_play.h"
#include "tests/support/addresses_at.h"
#include "tests/support/form_access.h"
#include "web/form_account.h"

namespace zarnet {
namespace {

QString W(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

// The list the welcome dialog reads, as the program gives it.
std::string ListOf(const Program& p) {
  return p.ProgramFolder + (p.settings.NetGame ? kNetListName : kClubListName);
}

// Presses keys in the modal windows as they come up, one key per window, and
// writes down what each said.
class ModalKeys : public QObject {
 public:
  explicit ModalKeys(std::deque<QKeySequence> keys) : keys_(std::move(keys)) {
    QObject::connect(&timer_, &QTimer::timeout, this, [this] {
      QWidget* w = QApplication::activeModalWidget();
      if (!w || w == last_ || keys_.empty()) return;
      last_ = w;
      if (auto* box = qobject_cast<QMessageBox*>(w))
        seen.push_back(box->text());
      else
        seen.push_back(w->metaObject()->className());
      const QKeyCombination k = keys_.front()[0];
      keys_.pop_front();
      QWidget* target = w->focusWidget() ? w->focusWidget() : w;
      QTest::keyClick(target, k.key(), k.keyboardModifiers());
    });
    timer_.start(20);
  }
  std::vector<QString> seen;
  bool Done() const { return keys_.empty(); }

 private:
  std::deque<QKeySequence> keys_;
  QPointer<QWidget> last_;
  QTimer timer_;
};

class AccessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = dir.path().toStdString();
    testing::InstallProgramFolder(folder, testing::QuietSettings("Mr.X"));
    SetLanguageIndex(0);
  }

  std::unique_ptr<TForm1> Open() {
    auto form = testing::OpenWindow(folder);
    form->Table().PauseScale = 0;
    // A missing art library is noticed, not waited for.
    form->Art().Notice = [this](const QStringList& lines) { notices += lines; };
    testing::WindowsOf(*form).welcome = [](int) { return WelcomeResult{true, "Tester"}; };
    testing::WindowsOf(*form).endOfGame = [form = form.get()](int place, int32_t score, int bonus) {
      EndGameData data;
      data.place = place;
      data.score = score;
      data.bonus = bonus;
      TFormEndGame window(data, FormStyle{}, form);
      window.exec();
    };
    form->show();
    form->RunStartUp();
    form->EndIntro();
    return form;
  }

  void PutPlayer(int slot, const std::string& name, int kon, int score) {
    auto lines = *ParsePlayerList(*ReadWholeFile(ListPath()));
    lines[slot] = BuildPlayerLine(name, 1.5, kon, score, EncodePassword(""));
    ReplaceFile(ListPath(), FormatPlayerList(lines));
  }
  std::string ListPath() const { return folder + "/" + kClubListName; }
  // The listed player of that name; nothing when the list lost them.
  std::optional<ListPlayer> Listed(const std::string& name) const {
    const auto lines = *ParsePlayerList(*ReadWholeFile(ListPath()));
    for (int k = 1; k <= 5; ++k) {
      ListPlayer p = ParsePlayerLine(lines[k]);
      if (!p.Free && p.Name.substr(0, name.size()) == name) return p;
    }
    return std::nullopt;
  }

  // The key goes where the player's keyboard sends it: the focused control.
  static void Key(TForm1& form, QKeySequence keys) {
    QApplication::processEvents();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &form;
    const QKeyCombination k = keys[0];
    QTest::keyClick(target, k.key(), k.keyboardModifiers());
  }

  // Plays the deal to its end by keys: Enter for the upper button, the digit of
  // the first card on the player's move; the move driver ticks in between.
  void PlayDealByKeys(TForm1& form) {
    GameState& gs = form.ProgramShown().game.gs;
    for (int guard = 0; guard < 400 && !gs.DealOver; ++guard) {
      TKuvCardsButton* upper = form.Table().Button7;
      if (upper->isVisible() && upper->isEnabled()) {
        Key(form, Qt::Key_Return);
      } else if (gs.DealPhase == 2 && gs.Turn == 2) {
        Key(form, Qt::Key_1);
      } else {
        form.Timer1Timer();
      }
    }
    ASSERT_TRUE(gs.DealOver);
  }

  // Starts the series of menu line `line` by arrows and Enter from the first line.
  void StartByKeys(TForm1& form, int line) {
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form.findChild<QWidget*>("Button1"));
    for (int k = 1; k < line; ++k) Key(form, Qt::Key_Down);
    ASSERT_EQ(QApplication::focusWidget(), form.findChild<QWidget*>(QString("Button%1").arg(line)));
    Key(form, Qt::Key_Return);
    ASSERT_TRUE(form.Table().TableShown());
  }

  QTemporaryDir dir;
  std::string folder;
  QStringList notices;
};

TEST_F(AccessTest, KeysAloneCreateAPlayerPlayADealAndFileIt) {
  auto form = Open();
  QApplication::setActiveWindow(form.get());
  StartByKeys(*form, kSlotNewPlayer);
  GameState& gs = form->ProgramShown().game.gs;
  PlayDealByKeys(*form);
  EXPECT_TRUE(gs.DealSettled);
  // The lower button's key files the series.
  Key(*form, QKeySequence(Qt::SHIFT | Qt::Key_Return));
  EXPECT_TRUE(form->MenuShown());
  const auto filed = Listed("Tester");
  ASSERT_TRUE(filed);
  EXPECT_EQ(filed->KonNo, 1);
  // Back at the menu the keys start at the first line again, and Tab walks
  // every menu control before it comes round.
  EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget*>("Button1"));
  std::set<QString> reached;
  for (int k = 0; k < 20; ++k) {
    Key(*form, Qt::Key_Tab);
    reached.insert(QApplication::focusWidget()->objectName());
  }
  for (const char* name :
       {"Button1", "Button5", "Button6", "Button9", "Button10", "Button11", "BHistory", "BMode"})
    EXPECT_TRUE(reached.count(name)) << name;
  // The pop-up menu opens on the Menu key and on Shift+F10.
  for (QKeySequence key : {QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)}) {
    Key(*form, key);
    auto* popup = form->findChild<QMenu*>();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->isVisible()) << key.toString().toStdString();
    popup->hide();
  }
  // F1 opens the help; Ctrl+Q leaves the program.
  int helps = 0;
  testing::WindowsOf(*form).help = [&] { ++helps; };
  Key(*form, Qt::Key_F1);
  EXPECT_EQ(helps, 1);
  Key(*form, QKeySequence(Qt::CTRL | Qt::Key_Q));
  EXPECT_FALSE(form->isVisible());
}

TEST_F(AccessTest, TheHandShowsItsKeysAndTheArrowsChooseTheCard) {
  auto form = Open();
  QApplication::setActiveWindow(form.get());
  StartByKeys(*form, kSlotNewPlayer);
  GameState& gs = form->ProgramShown().game.gs;
  TImageArea* hand = form->Table().ImageCards[2];
  EXPECT_EQ(QApplication::focusWidget(), hand);
  EXPECT_FALSE(hand->toolTip().isEmpty());
  Key(*form, Qt::Key_Return);  // To Begin
  ASSERT_EQ(gs.DealPhase, 2);
  ASSERT_EQ(gs.Turn, 2);
  // The name begins with the chosen card; Right moves on to the next one.
  EXPECT_TRUE(hand->accessibleName().startsWith(SpokenCard(gs.Hand[2][1])))
      << hand->accessibleName().toStdString();
  Key(*form, Qt::Key_Right);
  EXPECT_EQ(form->Table().ChosenSlot(), 2);
  const CardCode chosen = gs.Hand[2][2];
  EXPECT_TRUE(hand->accessibleName().startsWith(SpokenCard(chosen)));
  Key(*form, Qt::Key_Space);
  EXPECT_EQ(gs.Table[1], chosen);
}

// Escape then Enter, and Escape twice, at every point of a series: no list
// line goes; after a settled deal the series is filed.
TEST_F(AccessTest, EscapeThenEnterNeverLosesAPlayer) {
  struct Case {
    const char* name;
    int kon;         // the player's deals before the series
    bool settle;     // play the deal to its end first
    Qt::Key answer;  // the key in the question, if one comes
    bool close;      // close the window instead of Escape
    int filedKon;    // the player's deals afterwards
  };
  const Case cases[] = {
      {"mid-deal, Enter", 3, false, Qt::Key_Return, false, 3},
      {"mid-deal, Escape", 3, false, Qt::Key_Escape, false, 3},
      {"settled deal", 3, true, Qt::Key_Return, false, 4},
      {"end of the game window", 49, true, Qt::Key_Return, false, 50},
      {"closing mid-deal, Enter", 3, false, Qt::Key_Return, true, 3},
      {"closing after a settled deal", 3, true, Qt::Key_Return, true, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PutPlayer(1, "Anna", c.kon, 120);
    auto form = Open();
    QApplication::setActiveWindow(form.get());
    StartByKeys(*form, 1);
    GameState& gs = form->ProgramShown().game.gs;
    Key(*form, Qt::Key_Return);  // To Begin
    if (c.settle) PlayDealByKeys(*form);
    ModalKeys keys({c.answer, Qt::Key_Return});
    if (c.close) {
      form->close();
    } else {
      Key(*form, Qt::Key_Escape);
    }
    QApplication::processEvents();
    const auto anna = Listed("Anna");
    ASSERT_TRUE(anna);
    EXPECT_EQ(anna->KonNo, c.filedKon);
    // A question was asked only where Yes would have lost the player.
    if (!c.settle) {
      ASSERT_FALSE(keys.seen.empty());
      EXPECT_TRUE(keys.seen[0].contains(W(WordId::AllDatasForWantOfItWillBeLost)));
      EXPECT_TRUE(form->Table().TableShown());
      EXPECT_TRUE(gs.DealActive);
    } else {
      EXPECT_FALSE(form->Table().TableShown());
      for (const QString& text : keys.seen)
        EXPECT_FALSE(text.contains(W(WordId::AllDatasForWantOfItWillBeLost)));
    }
    form->ProgramShown().game.gs.DealActive = false;  // let the window go without a question
    form.reset();
  }
}

// The nodes of the tree that a screen reader reaches and that have no name:
// focusable controls, and the table's areas that show cards or scores.
void Unnamed(QAccessibleInterface* node, QStringList& out, const QString& path) {
  if (!node || node->state().invisible) return;
  const QString here = path + "/" + QString::number(int(node->role()), 16) + ":" +
                       (node->object() ? node->object()->objectName() : QString());
  // The picture areas (plain QWidgets to Qt) that show cards, scores and messages.
  const bool area =
      node->object() && QByteArray(node->object()->metaObject()->className()) == "QWidget";
  const bool cardOrScore =
      area && (node->role() == QAccessible::List || node->role() == QAccessible::StaticText);
  if ((node->state().focusable || cardOrScore) && node->text(QAccessible::Name).trimmed().isEmpty())
    out << here + " (" + (node->object() ? node->object()->metaObject()->className() : "") +
               " at " + QString::number(node->rect().x()) + "," +
               QString::number(node->rect().y()) + ")";
  for (int i = 0; i < node->childCount(); ++i) Unnamed(node->child(i), out, here);
}

std::string Unnamed(QWidget* window) {
  QStringList out;
  Unnamed(QAccessible::queryAccessibleInterface(window), out, "");
  return out.join("\n").toStdString();
}

// The menu and the table during a deal, as the tree reads them, in English and
// in Russian: every focusable control and every card area has a name, and the
// names say the list's lines, the cards, the trump and the deal's result.
class AccessTreeTest : public AccessTest, public ::testing::WithParamInterface<int> {};

TEST_P(AccessTreeTest, EveryControlAndCardIsNamed) {
  Settings s = testing::QuietSettings("Mr.X");
  s.Language = GetParam();
  SaveSettings(folder, s);
  PutPlayer(1, "Anna", 34, 1250);
  auto form = Open();
  ASSERT_EQ(LanguageIndex(), GetParam());
  QApplication::setActiveWindow(form.get());
  EXPECT_EQ(Unnamed(form.get()), "");
  auto* line1 = form->findChild<QWidget*>("Button1");
  EXPECT_EQ(line1->accessibleName(),
            QString("Anna, %1 34, %2 1250").arg(W(WordId::Games), W(WordId::Score)));
  EXPECT_EQ(form->findChild<QWidget*>("Button2")->accessibleName(), W(WordId::Free));

  StartByKeys(*form, 1);
  GameState& gs = form->ProgramShown().game.gs;
  Key(*form, Qt::Key_Return);  // To Begin
  TTableScreen& t = form->Table();
  EXPECT_EQ(Unnamed(form.get()), "");
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_TRUE(t.ImageCards[2]->accessibleName().contains(SpokenCard(gs.Hand[2][slot])));
  EXPECT_TRUE(t.ImageKoloda->accessibleName().contains(SpokenCard(gs.Deck[40])));
  EXPECT_FALSE(t.ImageCards[1]->accessibleName().contains(SpokenCard(gs.Hand[1][1])));  // face down
  // The computer's card is told by the table's name as it lands.
  for (int guard = 0; guard < 50 && FaceSlot(gs.Table[gs.Leader == 1 ? 1 : 2]) == 0; ++guard) {
    if (gs.Turn == 2)
      Key(*form, Qt::Key_1);
    else
      form->Timer1Timer();
  }
  const CardCode computers = gs.Table[gs.Leader == 1 ? 1 : 2];
  EXPECT_TRUE(t.ImageStol->accessibleName().contains(SpokenCard(computers)))
      << t.ImageStol->accessibleName().toStdString();
  PlayDealByKeys(*form);
  EXPECT_TRUE(t.ImageMemo->accessibleName().contains(
      W(gs.TrickPoints[1] == gs.TrickPoints[2] ? WordId::DealDrawn : WordId::DealWinner)));
  EXPECT_EQ(Unnamed(form.get()), "");
  gs.DealActive = false;
}

// The options window: every control it lets the focus reach has a name.
TEST_P(AccessTreeTest, TheOptionsWindowNamesItsControls) {
  Settings s = testing::QuietSettings("Mr.X");
  s.Language = GetParam();
  SaveSettings(folder, s);
  auto form = Open();
  TFormOptions options(form->ProgramShown().settings, *form, folder + "/", &form->Art(),
                       form.get());
  options.show();
  QApplication::processEvents();
  EXPECT_EQ(Unnamed(&options), "");
  // A drop-down is labelled by its label (a screen reader says the label,
  // then the value the drop-down shows).
  for (const char* name : {"LabelLan", "LabelWSize"}) {
    auto* label = options.findChild<QLabel*>(name);
    ASSERT_TRUE(label && label->buddy()) << name;
    bool labelled = false;
    for (const auto& [other, relation] :
         QAccessible::queryAccessibleInterface(label->buddy())->relations(QAccessible::Label))
      labelled = labelled || other->object() == label;
    EXPECT_TRUE(labelled) << name;
  }
  options.close();
}

// The welcome dialog and every tab of the account window: every control the
// focus reaches is named, the text fields by their labels.
TEST_P(AccessTreeTest, TheWelcomeAndAccountWindowsNameTheirControls) {
  SetLanguageIndex(GetParam());
  TFormPassword welcome(ListPath(), kSlotNewPlayer, "Mr.X", FormStyle{});
  welcome.show();
  QApplication::processEvents();
  EXPECT_EQ(Unnamed(&welcome), "");
  welcome.close();
  ServiceClient client;
  const BuiltInAddresses addr = AddressesAt("http://127.0.0.1:9/");
  WebServices web(client, addr.scripts);
  AccountSession session(web, folder + "/" + kUserFileName);
  AccountPictures pictures;
  TFAcc1 account(session, addr, pictures, true, FormStyle{},
                 [] { return std::string("11.12.2026"); });
  account.Refresh();
  account.show();
  for (int i = 0; i < account.PageControl1->count(); ++i) {
    account.PageControl1->setCurrentIndex(i);
    QApplication::processEvents();
    EXPECT_EQ(Unnamed(&account), "") << "tab " << i + 1;
  }
  account.close();
  SetLanguageIndex(0);
}

INSTANTIATE_TEST_SUITE_P(EnglishAndRussian, AccessTreeTest, ::testing::Values(0, 1));

// The focus ring of the owner-drawn buttons and of the hand, on the menu and
// the table in both designs: the focused control's pixels differ from the
// unfocused ones. The pictures go to the sheets folder to be looked at.
TEST_F(AccessTest, FocusRingsShowInBothDesigns) {
  const QString sheets = ZARNET_SHEETS_DIR;
  QDir().mkpath(sheets);
  for (bool design : {false, true}) {
    Settings s = testing::QuietSettings("Mr.X");
    s.MenuDesign = s.TableDesign = design;
    SaveSettings(folder, s);
    auto form = Open();
    QApplication::setActiveWindow(form.get());
    QApplication::processEvents();
    auto* line1 = form->findChild<TKuvCardsButton*>("Button1");
    auto* options = form->findChild<TKuvCardsButton*>("Button10");
    ASSERT_TRUE(line1->hasFocus());
    const QImage unfocused = options->grab().toImage();
    options->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_NE(options->grab().toImage(), unfocused);
    const QString suffix = design ? "library" : "plain";
    form->grab().save(sheets + "/focus_menu_" + suffix + ".png");
    line1->setFocus(Qt::TabFocusReason);
    StartByKeys(*form, kSlotNewPlayer);
    TImageArea* hand = form->Table().ImageCards[2];
    TKuvCardsButton* upper = form->Table().Button7;
    const QImage plainUpper = upper->grab().toImage();
    upper->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_NE(upper->grab().toImage(), plainUpper);
    form->grab().save(sheets + "/focus_table_button_" + suffix + ".png");
    hand->setFocus(Qt::TabFocusReason);
    Key(*form, Qt::Key_Return);  // To Begin: the hand keeps the focus
    Key(*form, Qt::Key_Right);
    ASSERT_TRUE(hand->hasFocus());
    const QImage chosen = hand->grab().toImage();
    form->grab().save(sheets + "/focus_table_" + suffix + ".png");
    form->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_NE(hand->grab().toImage(), chosen);  // the chosen card's frame goes with the focus
    form->ProgramShown().game.gs.DealActive = false;
  }
}

// Card flights off holds every other motion still: the intro's first frame
// stays, the menu's animations and the wait window's stand, the touch effect
// does not play; switched on in the options, the menu's animations run again.
TEST_F(AccessTest, FlightsOffHoldsEveryMotionStill) {
  Settings s = testing::QuietSettings("Mr.X");
  ASSERT_FALSE(s.OptFlyCards);
  s.GifAnimation = true;
  SaveSettings(folder, s);
  auto form = testing::OpenWindow(folder);
  form->show();
  form->RunStartUp();
  ASSERT_TRUE(TForm1TestAccess::IntroRunning(*form));
  const QImage first = TForm1TestAccess::IntroFrame(*form);
  for (int k = 0; k < 30; ++k) form->Timer1Timer();
  EXPECT_EQ(TForm1TestAccess::IntroFrame(*form), first);
  form->EndIntro();
  QApplication::processEvents();
  auto running = [&] {
    int n = 0;
    for (QMovie* m : form->findChildren<QMovie*>()) n += m->state() == QMovie::Running;
    return n;
  };
  ASSERT_GE(form->findChildren<QMovie*>().size(), 2);
  EXPECT_EQ(running(), 0);
  TFormOptions options(form->ProgramShown().settings, *form, folder + "/", &form->Art(),
                       form.get());
  options.show();
  EXPECT_FALSE(options.CheckBox3->isEnabled());  // the animations wait for the flights
  options.CheckBox4->click();
  EXPECT_TRUE(form->ProgramShown().settings.OptFlyCards);
  EXPECT_TRUE(options.CheckBox3->isEnabled());
  EXPECT_EQ(running(), 2);
  options.CheckBox4->click();
  EXPECT_EQ(running(), 0);
  options.close();
  for (const bool motion : {false, true}) {
    FormStyle style;
    style.motion = motion;
    TFormWait wait(style);
    wait.Prepare("", false);
    QMovie* movie = wait.findChild<QMovie*>();
    ASSERT_TRUE(movie);
    EXPECT_EQ(movie->state() == QMovie::Running, motion);
  }
}

// Key presses from outside, as the X server gets them from a keyboard; the
// chain runs on its own, so that it can answer the windows it opens.
void XKeys(const QStringList& chain, bool wait = true) {
  if (wait) {
    QProcess::execute("xdotool", QStringList{"key", "--clearmodifiers"} + chain);
  } else {
    QProcess::startDetached("xdotool",
                            QStringList{"key", "--clearmodifiers", "--delay", "150"} + chain);
  }
}

// The whole way by keys through the X server under a window manager: the
// intro, a new player in the real welcome dialog, a deal, the series filed,
// the options window opened and closed, and Ctrl+Q. Runs only on an X screen.
TEST_F(AccessTest, KeyboardOnlyUnderAWindowManager) {
  if (QGuiApplication::platformName() != "xcb" ||
      QStandardPaths::findExecutable("xdotool").isEmpty())
    GTEST_SKIP() << "needs an X screen and xdotool";
  auto* program = new Program(folder);
  testing::ScriptedWindows windows;
  auto form = std::make_unique<TForm1>(*program);
  QObject::connect(form.get(), &QObject::destroyed, [program] { delete program; });
  form->UseWindows(windows);
  form->Table().PauseScale = 0;
  windows.welcome = [&form, program](int slot) {
    TFormPassword dialog(ListOf(*program), slot, program->settings.LastPlayerName, FormStyle{},
                         form.get());
    WelcomeResult result;
    if (dialog.exec() != QDialog::Accepted) return result;
    result.start = true;
    result.name = dialog.Admitted().Name;
    result.passwordField = dialog.Admitted().PasswordField;
    return result;
  };
  form->show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 10000));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        return TForm1TestAccess::IntroRunning(*form) &&
               !TForm1TestAccess::IntroFrame(*form).isNull();
      },
      10000));
  XKeys({"space"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->MenuShown(); }, 10000));
  // Down to "New player"; its dialog takes a name and Enter.
  XKeys({"Down", "Down", "Down", "Down", "Down"});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return QApplication::focusWidget() == form->findChild<QWidget*>("Button6"); }, 5000));
  XKeys({"Return", "ctrl+a", "K", "i", "m", "Return"}, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->Table().TableShown(); }, 15000));
  GameState& gs = form->ProgramShown().game.gs;
  for (int guard = 0; guard < 300 && !gs.DealOver; ++guard) {
    QApplication::processEvents();
    TKuvCardsButton* upper = form->Table().Button7;
    // A key reaches the window some time after xdotool is done with it: the
    // next key waits until this one has moved the game on.
    auto state = [&] {
      return std::make_tuple(gs.Turn, gs.HandCount[2], gs.DealPhase, gs.DealOver,
                             upper->isVisible() && upper->isEnabled());
    };
    const auto before = state();
    if (upper->isVisible() && upper->isEnabled()) {
      XKeys({"Return"});
    } else if (gs.DealPhase == 2 && gs.Turn == 2) {
      XKeys({"1"});
    } else {
      QTest::qWait(60);
      continue;
    }
    (void)QTest::qWaitFor([&] { return state() != before; }, 3000);
  }
  ASSERT_TRUE(gs.DealOver);
  XKeys({"shift+Return"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return form->MenuShown(); }, 10000));
  const auto kim = Listed("Kim");
  ASSERT_TRUE(kim);
  EXPECT_EQ(kim->KonNo, 1);
  // To "Options" by the arrows (first line, six down the list, then Top
  // Ten, History, Options), open it with Enter; the language label's
  // Alt+letter reaches the languages, Down switches to Russian and Up back;
  // Escape closes the window.
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return QApplication::focusWidget() == form->findChild<QWidget*>("Button1"); }, 5000));
  XKeys({"Down", "Down", "Down", "Down", "Down", "Down", "Down", "Down"});
  ASSERT_TRUE(QTest::qWaitFor(
      [&] { return QApplication::focusWidget() == form->findChild<QWidget*>("Button10"); }, 5000));
  // The options window runs its own event loop: a timer inside it sends each
  // next key once the one before has shown its effect, and notes what it saw.
  int step = 0;
  QString russianTitle, russianButton, englishTitle, failure;
  QTimer driver;
  driver.setInterval(50);
  QObject::connect(&driver, &QTimer::timeout, [&] {
    auto* options = qobject_cast<TFormOptions*>(QApplication::activeModalWidget());
    if (!options) return;
    if (step == 0 && options->isActiveWindow()) {
      const QChar key = MnemonicOf(options->findChild<QLabel*>("LabelLan")->text());
      if (key.isNull()) {
        failure = "the language label has no Alt+letter key";
        XKeys({"Escape"}, false);
        step = 4;
        return;
      }
      XKeys({QString("alt+") + key}, false);
      step = 1;
    } else if (step == 1 && QApplication::focusWidget() == options->ComboBoxLan) {
      XKeys({"Down"}, false);
      step = 2;
    } else if (step == 2 && form->ProgramShown().settings.Language == 1) {
      russianTitle = options->windowTitle();
      russianButton = WithoutMnemonic(form->findChild<TKuvCardsButton*>("Button10")->text());
      XKeys({"Up"}, false);
      step = 3;
    } else if (step == 3 && form->ProgramShown().settings.Language == 0) {
      englishTitle = options->windowTitle();
      XKeys({"Escape"}, false);
      step = 4;
    }
  });
  driver.start();
  XKeys({"Return"}, false);
  ASSERT_TRUE(
      QTest::qWaitFor([&] { return step == 4 && !QApplication::activeModalWidget(); }, 30000))
      << "stopped at step " << step;
  driver.stop();
  EXPECT_EQ(failure, QString());
  EXPECT_EQ(russianTitle, QString::fromStdString(WordUtf8(WordId::Options, 1)));
  EXPECT_EQ(russianButton, QString::fromStdString(WordUtf8(WordId::Options, 1)));
  EXPECT_EQ(englishTitle, "Options");
  XKeys({"ctrl+q"});
  ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isVisible(); }, 10000));
  ASSERT_TRUE(Listed("Kim"));
}

// The table during a deal, held open for atspi_tree.sh, which reads it through
// AT-SPI and writes the file named by ZARNET_ATSPI_DONE when it is done.
TEST_F(AccessTest, HoldsTheTableForAScreenReader) {
  const QString done = qEnvironmentVariable("ZARNET_ATSPI_DONE");
  if (done.isEmpty()) GTEST_SKIP() << "run by atspi_tree.sh";
  auto form = Open();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get(), 10000));
  StartByKeys(*form, kSlotNewPlayer);
  Key(*form, Qt::Key_Return);  // To Begin
  EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(done); }, 60000)) << done.toStdString();
  form->ProgramShown().game.gs.DealActive = false;
}

TEST(SpokenCards, NamesInTheLanguageOfTheWords) {
  SetLanguageIndex(0);
  EXPECT_EQ(SpokenCard(CardCode{kAce, kHearts}), "Ace of hearts");
  EXPECT_EQ(SpokenCard(CardCode{'3', kSpades}), "Three of spades");
  EXPECT_EQ(SpokenCard(EmptyCard), "");
  SetLanguageIndex(1);
  EXPECT_EQ(SpokenCard(CardCode{kQueen, kHearts}), QString::fromUtf8("Дама червей"));
  SetLanguageIndex(2);
  EXPECT_EQ(SpokenCard(CardCode{kKing, kClubs}), QString::fromUtf8("Kreuz König"));
  SetLanguageIndex(0);
}

}  // namespace
}  // namespace zarnet
