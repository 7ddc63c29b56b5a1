// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <memory>

#include "i18n/words.h"
#include "table/card_art.h"
#include "table/form_common.h"
#include "table/form_options.h"
#include "table/kuv_button.h"
#include "table/mnemonics.h"
#include "table/settings.h"
#include "tests/support/loopback_http.h"
#include "web/library_download.h"

namespace zarnet {
namespace {

// Records every call; the loaders answer as told and may write a fallback.
class FakeHost : public OptionsHost {
 public:
  // The host holds a reference to the fixture's Settings so that ReloadFaces can write its
  // fallback into the same record the form edits. The fixture declares s before host, so the
  // record outlives this reference.
  explicit FakeHost(Settings& s) : s_(s) {}
  // Each callback appends its name here in call order. Tests compare the whole vector, which
  // checks both which notifications happened and that no others did.
  std::vector<std::string> calls;
  // These are the results the three loaders return. Only ReloadFaces also resets its own setting
  // on failure, so for backs and background any restored value must come from the form itself.
  bool facesOk = true, backsOk = true, backgroundOk = true;
  // An optional hook that runs inside ApplyWindowMode after the call is recorded. It lets a test
  // change the record in the middle of the callback, as a fallback would.
  std::function<void()> onWindowMode;

  void ApplyLanguage() override { calls.push_back("ApplyLanguage"); }
  void ApplyWindowMode() override {
    calls.push_back("ApplyWindowMode");
    if (onWindowMode) onWindowMode();
  }
  void SoundChanged() override { calls.push_back("SoundChanged"); }
  void MusicChanged() override { calls.push_back("MusicChanged"); }
  void GifAnimationChanged() override { calls.push_back("GifAnimationChanged"); }
  void FlyCardsChanged() override { calls.push_back("FlyCardsChanged"); }
  void CursorChanged() override { calls.push_back("CursorChanged"); }
  void ButtonsChanged() override { calls.push_back("ButtonsChanged"); }
  void NetGameChanged() override { calls.push_back("NetGameChanged"); }
  bool ReloadFaces() override {
    calls.push_back("ReloadFaces");
    // The record is reset to design 0 before false is returned. A form that kept the index it had
    // just set would then disagree with the record.
    if (!facesOk) s_.FaceDesign = 0;
    return facesOk;
  }
  bool ReloadBacks() override {
    calls.push_back("ReloadBacks");
    return backsOk;
  }
  void BackModeChanged() override { calls.push_back("BackModeChanged"); }
  bool ReloadBackground() override {
    calls.push_back("ReloadBackground");
    return backgroundOk;
  }
  void RulesChanged() override { calls.push_back("RulesChanged"); }
  void FontsChanged() override { calls.push_back("FontsChanged"); }
  void RecorderChanged() override { calls.push_back("RecorderChanged"); }
  void DesignChanged() override { calls.push_back("DesignChanged"); }
  void PlaySound(const std::string& name) override { calls.push_back("Sound " + name); }
  void ShowMissingFile(const std::string& f) override { calls.push_back("Missing " + f); }
  void TouchEffect() override { calls.push_back("TouchEffect"); }

  // A linear search that is true if the name occurs anywhere, so it checks neither order nor
  // count.
  bool Called(const std::string& c) const {
    return std::find(calls.begin(), calls.end(), c) != calls.end();
  }

 private:
  Settings& s_;
};

// A program folder "Zarnet" inside a temporary parent folder.
struct Folders {
  // QTemporaryDir removes the whole tree when Folders is destroyed, so each fixture starts with no
  // library files in either folder.
  QTemporaryDir dir;
  std::string program;
  // program is a subfolder of the temporary folder and Parent() is the temporary folder itself.
  // This lets tests put a file beside the program or one level above it.
  Folders() {
    QDir(dir.path()).mkdir("Zarnet");
    program = (dir.path() + "/Zarnet").toStdString();
  }
  std::string Parent() const { return dir.path().toStdString(); }
  // ASSERT_TRUE inside this void helper only returns from Touch on failure, and the calling test
  // carries on. The tests here rely only on the file existing.
  static void Touch(const std::string& folder, const char* name) {
    QFile f(QString::fromStdString(folder) + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("qres");
  }
};

class OptionsTest : public ::testing::Test {
 protected:
  // The language index is global state. It is reset before and after each test so that a switched
  // language never leaks into the next test.
  void SetUp() override { SetLanguageIndex(0); }
  void TearDown() override { SetLanguageIndex(0); }
  // A fresh window over the current settings on a large screen.
  TFormOptions& Open(QSize screen = QSize(1920, 1080)) {
    // The previous window is destroyed before a new one is built, so two forms never edit s and
    // host at the same time.
    form.reset();
    host.calls.clear();
    form = std::make_unique<TFormOptions>(s, host, folders.program);
    // ScreenSize must be replaced before FormShow, since the window-size list shown afterwards
    // depends on it. For example, 1024 x 768 leaves three items.
    form->ScreenSize = [screen] { return screen; };
    form->FormShow();
    // The second clear drops notifications caused by FormShow itself, so expectations see only
    // what the test's own clicks cause.
    host.calls.clear();
    return *form;
  }

  // Declaration order matters: s precedes host, which refers to it, and folders precedes form,
  // which uses folders.program. Destruction runs in reverse, so form goes first.
  Settings s = DefaultSettings("Mr.X");
  FakeHost host{s};
  Folders folders;
  std::unique_ptr<TFormOptions> form;
};

TEST_F(OptionsTest, EachSwitchWritesTheRecordAndTellsTheHostAtOnce) {
  Folders::Touch(folders.program, kGraphLibrary);  // the touch effect needs it
  TFormOptions& f = Open();
  // A pointer to a bool member lets one loop read and compare any switch of Settings through
  // s.*field.
  const struct {
    QCheckBox* box;
    bool Settings::*field;
    const char* call;
  } cases[] = {
      {f.CheckBox1, &Settings::SoundOn, "SoundChanged"},
      {f.CheckBox2, &Settings::MusicOn, "MusicChanged"},
      {f.CheckBox3, &Settings::GifAnimation, "GifAnimationChanged"},
      {f.CheckBox4, &Settings::OptFlyCards, "FlyCardsChanged"},
      {f.CheckBoxCur, &Settings::OwnCursor, "CursorChanged"},
      {f.CheckBoxBut, &Settings::NewButtons, "ButtonsChanged"},
      {f.CheckBoxNet, &Settings::NetGame, "NetGameChanged"},
      {f.CheckBox5, &Settings::OptBlackHand, "RulesChanged"},
      {f.CheckBox6, &Settings::OptReplaceDeuce, "RulesChanged"},
      {f.CheckBoxSG1, &Settings::RecordGames, "RecorderChanged"},
      {f.CheckBoxD1, &Settings::SaluteButtons, "DesignChanged"},
      {f.CheckBoxD2, &Settings::SaluteCards, "DesignChanged"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.call);
    const bool before = s.*c.field;
    // The box must start in sync with the record before it is clicked.
    EXPECT_EQ(c.box->isChecked(), before);
    host.calls.clear();
    c.box->click();
    EXPECT_EQ(s.*c.field, !before);
    // Exactly one call is expected per click. For example, CheckBox5 and CheckBox6 both report
    // only RulesChanged.
    EXPECT_EQ(host.calls, std::vector<std::string>{c.call});
    // The second click restores the starting value, so the cases do not disturb each other.
    c.box->click();
    EXPECT_EQ(s.*c.field, before);
  }
}

// Turning NewButtons on is expected to set Nata on both the window's own buttons and the library
// buttons. Turning it off clears Nata again.
TEST_F(OptionsTest, NewButtonsRestyleTheWindowsOwnButtons) {
  TFormOptions& f = Open();
  f.CheckBoxBut->click();
  EXPECT_TRUE(f.Button1->Nata());
  EXPECT_TRUE(f.LibraryButtons[0]->Nata());
  f.CheckBoxBut->click();
  EXPECT_FALSE(f.Button3->Nata());
}

TEST_F(OptionsTest, LanguageRelocalizesTheWindowAndTheMainWindow) {
  TFormOptions& f = Open();
  EXPECT_EQ(f.windowTitle(), "Options");
  EXPECT_EQ(f.PageControl1->count(), 9);
  EXPECT_EQ(f.ComboBoxLan->count(), 10);
  // Index 1 selects the language whose strings are compared below. The 10 list entries match the
  // 10 languages.
  f.ComboBoxLan->setCurrentIndex(1);
  EXPECT_EQ(s.Language, 1);
  // The record and the global language index change together, and the only host call is
  // ApplyLanguage.
  EXPECT_EQ(LanguageIndex(), 1);
  EXPECT_EQ(host.calls, std::vector<std::string>{"ApplyLanguage"});
  EXPECT_EQ(f.windowTitle(), QString::fromUtf8("Опции"));
  EXPECT_EQ(WithoutMnemonic(f.PageControl1->tabText(0)), QString::fromUtf8("Общие"));
  EXPECT_EQ(WithoutMnemonic(f.CheckBox1->text()), QString::fromUtf8("Звук"));
  // Button3's label carries the fly speed, which is 4 in the default record.
  EXPECT_EQ(WithoutMnemonic(f.Button3->text()), QString::fromUtf8("Скорость=4"));
  // The language list names each language in its own tongue, whatever the current one.
  EXPECT_EQ(f.ComboBoxLan->itemText(2), "Deutsch");
  EXPECT_FALSE(f.ComboBoxLan->itemIcon(1).isNull());  // its flag
  // Relocalizing kept every other setting and selection.
  EXPECT_EQ(f.ComboBoxWSize->currentIndex(), 0);
  EXPECT_EQ(f.ComboBoxWSize->count(), 5);
}

// Nine tabs in 500 pixels: in every language all of them stay in sight, only
// names too long for their share are shortened, and the hint keeps the whole name.
TEST_F(OptionsTest, AllNineTabsFitInEveryLanguage) {
  // Each pass sets s.Language and opens a fresh form, because Open rebuilds the whole window from
  // the record.
  for (int language = 0; language < kLanguageCount; ++language) {
    SCOPED_TRACE(language);
    s.Language = language;
    TFormOptions& f = Open();
    // The window is shown so that the layout gives the tab bar its real width before the tab
    // rectangles are measured.
    f.show();
    auto* bar = f.PageControl1->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // If the last tab (index 8) ends inside the tab widget, all nine are in sight.
    EXPECT_LE(bar->tabRect(8).right(), f.PageControl1->width());
    // The bar's own font is used for measuring, so the advance matches how the tab text is drawn.
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < 9; ++i) {
      // Whole names only (a key appended in some languages), each within its tab.
      EXPECT_TRUE(
          WithoutMnemonic(f.PageControl1->tabText(i)).startsWith(f.PageControl1->tabToolTip(i)))
          << f.PageControl1->tabText(i).toStdString();
      EXPECT_LE(fm.horizontalAdvance(WithoutMnemonic(f.PageControl1->tabText(i))),
                bar->tabRect(i).width())
          << f.PageControl1->tabText(i).toStdString();
    }
    EXPECT_LE(f.PageControl1->geometry().right(), f.width());
  }
}

TEST_F(OptionsTest, WindowSizeAppliesTheModeAndStopsRecordingInLargerWindows) {
  s.RecordGames = true;
  TFormOptions& f = Open();
  EXPECT_TRUE(f.CheckBoxSG1->isEnabled());
  // Mode numbers are the combo index plus one: index 4 gives WindowMode 5 and index 2 gives 3.
  f.ComboBoxWSize->setCurrentIndex(4);
  EXPECT_EQ(s.WindowMode, 5);
  // The larger size clears RecordGames in the record, then disables and unchecks its box.
  EXPECT_FALSE(s.RecordGames);
  EXPECT_TRUE(host.Called("ApplyWindowMode"));
  EXPECT_FALSE(f.CheckBoxSG1->isEnabled());
  EXPECT_FALSE(f.CheckBoxSG1->isChecked());
  // The tooltip states the pixel size of the chosen mode.
  EXPECT_EQ(f.ComboBoxWSize->toolTip(), "1520 x 1000");
  // A fallback the mode change made (the design reset) shows at once.
  host.onWindowMode = [&] { s.FaceDesign = 0; };
  s.FaceDesign = 33;
  f.ComboBoxWSize->setCurrentIndex(2);
  EXPECT_EQ(s.WindowMode, 3);
  // After ApplyWindowMode the form re-reads FaceDesign, so the combo shows 0 rather than the 33
  // set just before.
  EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
}

// The cases imply these thresholds: five sizes need at least 1520 x 1020, four need 1290 x 870,
// three need 990 x 670, and anything smaller gets two. For example, 1519 x 1080 misses the width
// for five, and 1024 x 669 misses the height for three.
TEST_F(OptionsTest, SizeListLosesWhatTheScreenCannotHold) {
  const struct {
    QSize screen;
    int items;
  } cases[] = {{{1920, 1080}, 5}, {{1520, 1020}, 5}, {{1519, 1080}, 4},
               {{1600, 1019}, 4}, {{1290, 870}, 4},  {{1289, 900}, 3},
               {{990, 670}, 3},   {{1024, 669}, 2},  {{800, 600}, 2}};
  for (const auto& c : cases) {
    // The count is checked both through the free function and through the combo the form builds.
    EXPECT_EQ(WindowSizeItemsFor(c.screen), c.items)
        << c.screen.width() << "x" << c.screen.height();
    TFormOptions& f = Open(c.screen);
    EXPECT_EQ(f.ComboBoxWSize->count(), c.items);
  }
  // The remaining items keep their numbers; a mode the screen cannot hold is left
  // alone in the record and shown as no choice.
  s.WindowMode = 5;
  TFormOptions& f = Open(QSize(1024, 768));
  // At 1024 x 768 indexes 0..2 remain, standing for modes 1..3. Mode 5 is not among them, so
  // nothing is selected until the user picks, and picking index 1 writes mode 2.
  EXPECT_EQ(f.ComboBoxWSize->count(), 3);
  EXPECT_EQ(f.ComboBoxWSize->currentIndex(), -1);
  EXPECT_EQ(s.WindowMode, 5);
  f.ComboBoxWSize->setCurrentIndex(1);
  EXPECT_EQ(s.WindowMode, 2);
  EXPECT_EQ(f.ComboBoxWSize->toolTip(), "1024 x 768");
}

TEST_F(OptionsTest, SpeedAndPassportButtons) {
  TFormOptions& f = Open();
  EXPECT_EQ(WithoutMnemonic(f.Button3->text()), "Speed=4");
  // The speed window is replaced by a lambda that writes FlySpeed, and the label is expected to be
  // re-read once it returns.
  f.OpenSpeedWindow = [&] { s.FlySpeed = 6; };
  f.Button3->click();
  EXPECT_EQ(WithoutMnemonic(f.Button3->text()), "Speed=6");
  bool passport = false;
  // The lambda inspects host.calls at the moment it runs, which proves the sound was requested
  // before the passport opened.
  f.OpenPassport = [&] {
    EXPECT_EQ(host.calls, std::vector<std::string>{"Sound WOpenFo"});  // the sound comes first
    passport = true;
  };
  f.Button4->click();
  EXPECT_TRUE(passport);
}

TEST_F(OptionsTest, FaceDesignLoadsAndFallsBackToTheBuiltInOne) {
  TFormOptions& f = Open();
  // The combo index is the design number itself, so index 12 gives FaceDesign 12.
  f.ComboBox1->setCurrentIndex(12);
  EXPECT_EQ(s.FaceDesign, 12);
  EXPECT_EQ(host.calls, std::vector<std::string>{"ReloadFaces"});
  host.facesOk = false;
  f.ComboBox1->setCurrentIndex(40);
  // A failed reload resets the record, and the combo follows it back to 0.
  EXPECT_EQ(s.FaceDesign, 0);
  EXPECT_EQ(f.ComboBox1->currentIndex(), 0);
}

// The preview always shows the four cards at the small size and leaves the
// store's sizes as they were.
TEST_F(OptionsTest, PreviewShowsFourSmallCardsInEveryWindowSize) {
  // Both scales are run: 1.0 counts as a small window and 2.0 does not, since the cut-off is 1.3.
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    CardArt art(std::make_unique<ResourceSource>(QString::fromStdString(folders.program)));
    art.Notice = [](const QStringList&) {};
    art.Scale = scale;
    art.SmallWindow = scale < 1.3;
    ASSERT_TRUE(art.LoadFaceDesign());
    // The store's sizes are taken before the form exists, so the loop can prove that building the
    // preview restored them.
    const int width = art.CardWidth, height = art.CardHeight;
    // This form is built directly with the art store and without FormShow, unlike the ones from
    // Open.
    TFormOptions f(s, host, folders.program, &art);
    const QImage& p = f.Preview();
    ASSERT_EQ(p.size(), QSize(260, 96));
    // The four cards start 63 pixels apart in the 260 x 96 image. Each one is probed 35 pixels in,
    // at the middle row and at row 94, two rows above the bottom edge.
    for (int x : {0, 63, 126, 189}) {
      EXPECT_GT(qAlpha(p.pixel(x + 35, 48)), 0) << x;  // a card lies there
      EXPECT_GT(qAlpha(p.pixel(x + 35, 94)), 0) << x;  // reaching the small height
    }
    EXPECT_EQ(art.CardWidth, width);
    EXPECT_EQ(art.CardHeight, height);
    EXPECT_EQ(art.Scale, scale);
    EXPECT_FALSE(f.Image1->pixmap().isNull());
  }
}

TEST_F(OptionsTest, BackSetKeepsTheChangeModeConsistent) {
  TFormOptions& f = Open();
  auto& item = f.RadioGroup2Items;
  // At first the change mode is item 0 and item 2 is disabled.
  EXPECT_TRUE(item[0]->isChecked());
  EXPECT_FALSE(item[2]->isEnabled());
  item[1]->click();
  EXPECT_TRUE(s.BackAlwaysOne);
  EXPECT_EQ(host.calls, std::vector<std::string>{"BackModeChanged"});

  // Sets 8..11 have ten backs and only change at random.
  for (int set : {8, 11}) {
    f.ComboBox2->setCurrentIndex(set);
    EXPECT_EQ(s.BackSet, set);
    EXPECT_TRUE(item[2]->isChecked());
    EXPECT_TRUE(item[2]->isEnabled());
    EXPECT_FALSE(item[0]->isEnabled());
    EXPECT_FALSE(item[1]->isEnabled());
    EXPECT_FALSE(s.BackAlwaysOne);
  }
  EXPECT_TRUE(host.Called("ReloadBacks"));
  // Set 12 lies outside 8..11, so item 2 is disabled again and the selection returns to item 0.
  f.ComboBox2->setCurrentIndex(12);
  EXPECT_TRUE(item[0]->isChecked());  // random is gone: back to by weekday
  EXPECT_FALSE(item[2]->isEnabled());
  EXPECT_TRUE(item[1]->isEnabled());

  host.backsOk = false;
  // FakeHost leaves BackSet alone on failure, so the reset to 0 seen here must come from the form.
  f.ComboBox2->setCurrentIndex(5);
  EXPECT_EQ(s.BackSet, 0);
  EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
}

TEST_F(OptionsTest, OpponentChoiceRoundTripsThroughTheSettingsFile) {
  TFormOptions& f = Open();
  EXPECT_TRUE(f.RadioOpponentStandard->isChecked());
  f.RadioOpponentStrong->click();
  EXPECT_EQ(s.Opponent, OpponentLevel::Strong);
  EXPECT_EQ(host.calls, std::vector<std::string>{"RulesChanged"});
  // After reloading, OptReplaceDeuce reads false, so this single click changed it from a default
  // of true.
  f.CheckBox6->click();  // the other rules keep their places beside it
  ASSERT_TRUE(SaveSettings(folders.program, s));
  QFile file(QString::fromStdString(folders.program) + "/Zarnet.ini");
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // The Expert save below checks the same CRLF-bounded line with one character changed, so the
  // Opponent level sits inside this rules line.
  EXPECT_TRUE(file.readAll().contains("\r\n10S###\r\n"));
  file.close();

  // Assigning into s keeps the same object, so the host's reference stays valid for the next Open.
  s = LoadSettings(folders.program, "Mr.X");
  EXPECT_EQ(s.Opponent, OpponentLevel::Strong);
  EXPECT_FALSE(s.OptReplaceDeuce);
  TFormOptions& again = Open();
  EXPECT_TRUE(again.RadioOpponentStrong->isChecked());
  again.RadioOpponentExpert->click();
  EXPECT_EQ(s.Opponent, OpponentLevel::Expert);
  EXPECT_FALSE(again.RadioOpponentStrong->isChecked());
  ASSERT_TRUE(SaveSettings(folders.program, s));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("\r\n10E###\r\n"));
  file.close();
  EXPECT_EQ(LoadSettings(folders.program, "Mr.X").Opponent, OpponentLevel::Expert);
  EXPECT_TRUE(Open().RadioOpponentExpert->isChecked());
  s.Opponent = OpponentLevel::Expert;
  Open().RadioOpponentStandard->click();
  EXPECT_EQ(s.Opponent, OpponentLevel::Standard);
  ASSERT_TRUE(SaveSettings(folders.program, s));
  EXPECT_EQ(LoadSettings(folders.program, "Mr.X").Opponent, OpponentLevel::Standard);
}

TEST_F(OptionsTest, FontRolesNamesPercentagesAndDefaults) {
  TFormOptions& f = Open();
  // Percentages are held to the range 50..150.
  EXPECT_EQ(f.SpinEdit1->minimum(), 50);
  EXPECT_EQ(f.SpinEdit1->maximum(), 150);
  // The font combo chooses which of the four Fonts entries the spin box and the font box edit.
  f.ComboBoxFont->setCurrentIndex(2);
  EXPECT_TRUE(host.calls.empty());  // choosing a role changes nothing
  f.SpinEdit1->setValue(120);
  // Only the chosen role changes; role 0 keeps 100.
  EXPECT_EQ(s.Fonts[2].percentage, 120);
  EXPECT_EQ(s.Fonts[0].percentage, 100);
  // The last family in the list is taken so that it is most likely to differ from the role's
  // default name.
  const QString family = f.FontComboBox1->itemText(f.FontComboBox1->count() - 1);
  f.FontComboBox1->setCurrentFont(QFont(family));
  EXPECT_EQ(s.Fonts[2].name, f.FontComboBox1->currentText().toStdString());
  EXPECT_EQ(s.Fonts[1].name, "Comic Sans MS");
  EXPECT_TRUE(host.Called("FontsChanged"));
  // Another role shows its own values; the defaults button resets all four.
  f.ComboBoxFont->setCurrentIndex(0);
  EXPECT_EQ(f.SpinEdit1->value(), 100);
  // Role 0 is set to 60, and switching back to role 2 still shows 120, so each role keeps its own
  // value.
  f.SpinEdit1->setValue(60);
  f.ComboBoxFont->setCurrentIndex(2);
  EXPECT_EQ(f.SpinEdit1->value(), 120);
  f.Button2->click();
  // The defaults are compared with a record made for an empty name, so the fonts must not depend
  // on the player name.
  EXPECT_EQ(s.Fonts, DefaultSettings("").Fonts);
  EXPECT_EQ(f.SpinEdit1->value(), 100);
}

TEST_F(OptionsTest, BackgroundChoicesAndTheirRules) {
  TFormOptions& f = Open();
  // The first background combo shows pattern minus one: index 1 is pattern 2 and index 9 is
  // pattern 10. The colour combo index is the colour itself.
  EXPECT_EQ(f.ComboBoxBG1->currentIndex(), 1);  // pattern 2
  f.ComboBoxBG1->setCurrentIndex(9);
  EXPECT_EQ(s.BgPattern, 10);
  f.ComboBoxBG2->setCurrentIndex(6);
  EXPECT_EQ(s.BgColour, 6);
  EXPECT_EQ(std::count(host.calls.begin(), host.calls.end(), "ReloadBackground"), 2);
  // A missing background library goes back to the built-in one.
  host.backgroundOk = false;
  f.ComboBoxBG1->setCurrentIndex(4);
  // On failure both values fall back to pattern 2 and colour 0, and the combos move to indexes 1
  // and 0.
  EXPECT_EQ(s.BgPattern, 2);
  EXPECT_EQ(s.BgColour, 0);
  EXPECT_EQ(f.ComboBoxBG1->currentIndex(), 1);
  EXPECT_EQ(f.ComboBoxBG2->currentIndex(), 0);

  // Per these rows, the pattern combo is disabled only when both designs are on. The colour combo
  // is also disabled when the pattern is 0, and the menu design alone leaves both enabled.
  const struct {
    bool menu, table;
    int pattern;
    bool bg1, bg2;
  } rules[] = {{false, false, 2, true, true},
               {true, false, 2, true, true},
               {true, true, 2, false, false},
               {false, false, 0, true, false}};
  for (const auto& r : rules) {
    s.MenuDesign = r.menu;
    s.TableDesign = r.table;
    s.BgPattern = r.pattern;
    TFormOptions& g = Open();
    EXPECT_EQ(g.ComboBoxBG1->isEnabled(), r.bg1);
    EXPECT_EQ(g.ComboBoxBG2->isEnabled(), r.bg2);
  }
}

TEST_F(OptionsTest, RecorderControlsFollowTheSwitch) {
  TFormOptions& f = Open();
  EXPECT_FALSE(f.ComboBoxSG1->isEnabled());
  EXPECT_FALSE(f.SpinEditSG1->isEnabled());
  f.CheckBoxSG1->click();
  EXPECT_TRUE(f.ComboBoxSG1->isEnabled());
  EXPECT_TRUE(f.SpinEditSG1->isEnabled());
  f.ComboBoxSG1->setCurrentIndex(1);
  // The mode is the combo index plus one.
  EXPECT_EQ(s.RecordMode, 2);
  f.SpinEditSG1->setValue(99999);  // held to 10..5000
  EXPECT_EQ(s.FrameDelay, 5000);
  f.SpinEditSG1->setValue(250);
  EXPECT_EQ(s.FrameDelay, 250);
  EXPECT_TRUE(host.Called("RecorderChanged"));
  // What recording changes is said on its tab; a larger size switches it
  // off and says so beside the size.
  auto* note = f.findChild<QLabel*>("LabelRecorderNote");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text(), WordText(WordId::RecorderNote));
  auto* off = f.findChild<QLabel*>("LabelRecordingOff");
  ASSERT_NE(off, nullptr);
  EXPECT_FALSE(off->isVisibleTo(&f));
  // Window size index 2 is mode 3, which is enough to switch recording off and show the label
  // beside the size.
  f.ComboBoxWSize->setCurrentIndex(2);
  EXPECT_FALSE(s.RecordGames);
  EXPECT_TRUE(off->isVisibleTo(&f));
  EXPECT_EQ(off->text(), WordText(WordId::RecordingSwitchedOff));
}

TEST_F(OptionsTest, DesignChoicesNeedTheGraphicsLibrary) {
  s.SaluteButtons = s.SaluteCards = true;
  // FormShow clears both touch flags in the record when the library is absent, before the test
  // reads them.
  TFormOptions& f = Open();
  // Without the library the touch effects are cleared and cannot be chosen.
  EXPECT_FALSE(s.SaluteButtons);
  EXPECT_FALSE(s.SaluteCards);
  EXPECT_FALSE(f.CheckBoxD1->isEnabled());
  EXPECT_FALSE(f.CheckBoxD2->isChecked());

  // Window styles without the library are fine.
  const struct { int item, style; } styles[] = {{1, 1}, {2, 3}, {0, 2}};
  for (const auto& c : styles) {
    f.ComboBoxD3->setCurrentIndex(c.item);
    EXPECT_EQ(s.WindowStyle, c.style);
    EXPECT_FALSE(s.LibraryWindows);
  }
  // Choosing index 2 sets style 3. After the fallback the style reads 2, because the reset returns
  // the window combo to item 0, which is style 2.
  f.ComboBoxD3->setCurrentIndex(2);
  for (QComboBox* box : {f.ComboBoxD1, f.ComboBoxD2, f.ComboBoxD3}) {
    host.calls.clear();
    // The last item in each design combo needs the library. Choosing it names the missing file
    // first, then clears all three design choices.
    box->setCurrentIndex(box->count() - 1);
    EXPECT_EQ(host.calls.front(), "Missing KuvCGraph1.dll");
    EXPECT_FALSE(s.MenuDesign);
    EXPECT_FALSE(s.TableDesign);
    EXPECT_FALSE(s.LibraryWindows);
    EXPECT_EQ(s.WindowStyle, 2);
    EXPECT_EQ(f.ComboBoxD1->currentIndex(), 0);
    EXPECT_EQ(f.ComboBoxD2->currentIndex(), 0);
    EXPECT_EQ(f.ComboBoxD3->currentIndex(), 0);
  }

  // With the library in the parent folder everything is open.
  Folders::Touch(folders.Parent(), kGraphLibrary);
  TFormOptions& g = Open();
  EXPECT_TRUE(g.CheckBoxD1->isEnabled());
  g.ComboBoxD1->setCurrentIndex(1);
  EXPECT_TRUE(s.MenuDesign);
  // The background is reloaded before the host is told about the design.
  EXPECT_EQ(host.calls, (std::vector<std::string>{"ReloadBackground", "DesignChanged"}));
  g.ComboBoxD2->setCurrentIndex(1);
  EXPECT_TRUE(s.TableDesign);
  EXPECT_FALSE(g.ComboBoxBG1->isEnabled());  // the library background is used everywhere
  g.ComboBoxD3->setCurrentIndex(3);
  EXPECT_TRUE(s.LibraryWindows);
  EXPECT_FALSE(host.Called("Missing KuvCGraph1.dll"));
}

TEST_F(OptionsTest, DownloadButtonsAreEnabledOnlyWhileTheFileIsAbsent) {
  // The two files sit in different folders, and both are expected to count as present.
  Folders::Touch(folders.program, "KuvCards06B.dll");
  Folders::Touch(folders.Parent(), "KuvBackG03.dll");
  TFormOptions& f = Open();
  for (const char* file : kDownloadLibraries) {
    SCOPED_TRACE(file);
    const bool present =
        std::string(file) == "KuvCards06B.dll" || std::string(file) == "KuvBackG03.dll";
    const auto buttons = f.DownloadButtons(file);
    ASSERT_FALSE(buttons.empty());
    for (TKuvCardsButton* b : buttons) {
      EXPECT_EQ(b->isEnabled(), !present);
      // KLightSB is expected to be 50 on buttons whose file is present and 0 on the others.
      EXPECT_EQ(b->KLightSB(), present ? 50 : 0);
      EXPECT_EQ(b->toolTip(), QString("Download ") + file);
    }
  }
  // A file can have several buttons; this one has three.
  EXPECT_EQ(f.DownloadButtons("KuvCards06B.dll").size(), 3u);  // cards, decks, libraries tabs
  EXPECT_FALSE(f.ButtonDLLCardsB_2->isEnabled());
  EXPECT_FALSE(f.ButtonDLLBackG_1->isEnabled());
  EXPECT_TRUE(f.ButtonDLLCardsA_1->isEnabled());
}

// The download folder on a loopback server.
class DownloadServer {
 public:
  DownloadServer() {
    // The path after the cards folder is captured as the file name. Each request is logged before
    // the lookup, so misses that get a 404 are recorded too.
    http_.server.Get(R"(/downloads/progr/cards/(.+))",
                     [this](const httplib::Request& req, httplib::Response& res) {
                       requested.push_back(req.matches[1].str());
                       const auto it = files.find(req.matches[1].str());
                       if (it == files.end()) {
                         res.status = 404;
                         return;
                       }
                       res.set_content(it->second, "application/octet-stream");
                     });
    // The server is started only after the handler is registered.
    http_.Start();
  }
  std::string Base() const { return http_.Base(); }
  std::map<std::string, std::string> files;
  std::vector<std::string> requested;

 private:
  // The server is declared after files and requested, so it is destroyed first and the handler
  // never outlives the maps it reads.
  testing::LoopbackHttp http_;
};

TEST_F(OptionsTest, DownloadPutsTheLibraryIntoTheParentFolder) {
  DownloadServer server;
  // The length constructor keeps the embedded NUL bytes, which the const char* constructor would
  // stop at.
  const std::string library = std::string("qres\0\0\0\3", 8) + std::string(5000, 'x');
  server.files["KuvCGraph1.dll"] = library;
  // The download is expected to reject this body even though the status is 200, as the failure
  // checks below show.
  server.files["KuvCards06A.dll"] = "<html>moved</html>";  // an error page with a good status
  TFormOptions& f = Open();
  // The download is redirected to the loopback server, while the parent folder still comes from
  // folders.program.
  f.DownloadLibraryFile = [&](const std::string& file, std::string* error) {
    return DownloadLibrary(server.Base(), folders.program, file, error);
  };
  EXPECT_FALSE(f.CheckBoxD1->isEnabled());

  // Library button 8 is the one that requests the graphics library, as the request log confirms.
  f.LibraryButtons[8]->click();
  EXPECT_EQ(server.requested, std::vector<std::string>{"KuvCGraph1.dll"});
  QFile got(QString::fromStdString(folders.Parent()) + "/KuvCGraph1.dll");
  ASSERT_TRUE(got.open(QIODevice::ReadOnly));
  EXPECT_EQ(got.readAll().toStdString(), library);
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folders.program) + "/KuvCGraph1.dll"));
  EXPECT_EQ(host.calls, std::vector<std::string>{"Sound WToMenK"});
  EXPECT_FALSE(f.LibraryButtons[8]->isEnabled());
  EXPECT_TRUE(f.CheckBoxD1->isEnabled());  // the touch effects can now be chosen
  EXPECT_TRUE(f.findChild<QLabel*>("LabelDownload")->text().contains("downloaded"));

  // Failures leave nothing behind and the button ready for another try.
  for (TKuvCardsButton* b : {f.ButtonDLLCardsA_1, f.ButtonDLLCardsC_1}) {
    host.calls.clear();
    b->click();
    EXPECT_EQ(host.calls, std::vector<std::string>{"Sound WWrongs"});
    EXPECT_TRUE(b->isEnabled());
  }
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folders.Parent()) + "/KuvCards06A.dll"));
  EXPECT_FALSE(QFile::exists(QString::fromStdString(folders.Parent()) + "/KuvCards06C.dll"));
  EXPECT_TRUE(f.findChild<QLabel*>("LabelDownload")->text().contains("failed"));

  // No server at all.
  std::string error;
  // Nothing is expected to listen on loopback port 1, so the connection fails and the error text
  // is filled.
  EXPECT_FALSE(DownloadLibrary("http://127.0.0.1:1", folders.program, "KuvCVoice3.dll", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(OptionsTest, OkAndEscapeCloseWithTheTouchEffectWhenItIsOn) {
  TFormOptions& f = Open();
  f.show();
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  // Escape closes the window with Accepted and, with the touch effect off, sends nothing to the
  // host.
  QApplication::sendEvent(&f, &esc);
  EXPECT_FALSE(f.isVisible());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_TRUE(host.calls.empty());

  s.SaluteButtons = true;
  // The library is needed here, since without it FormShow would clear SaluteButtons before OK is
  // clicked.
  Folders::Touch(folders.program, kGraphLibrary);
  TFormOptions& g = Open();
  g.show();
  g.Button1->click();
  EXPECT_FALSE(g.isVisible());
  EXPECT_EQ(host.calls, std::vector<std::string>{"TouchEffect"});
}

}  // namespace
}  // namespace zarnet
