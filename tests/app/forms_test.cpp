// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMovie>
#include <QSlider>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "app/form_count.h"
#include "app/form_end_game.h"
#include "app/form_history.h"
#include "app/form_password.h"
#include "app/form_speed.h"
#include "app/form_top_ten.h"
#include "base/codec.h"
#include "base/number_text.h"
#include "engine/series.h"
#include "records/history.h"
#include "records/player_list.h"
#include "table/kuv_button.h"
#include "tests/support/temp_dir.h"

// Readable failures.
inline void PrintTo(const QString& s, std::ostream* os) {
  *os << '"' << s.toStdString() << '"';
}

namespace zarnet {
namespace {

using testing::TempDir;
using testing::WriteText;

// Returns a readable placeholder such as "<no Label3>" when no label has that object name, so a
// missing label fails the comparison instead of dereferencing null.
QString LabelText(const QWidget& w, const QString& name) {
  const auto* l = w.findChild<QLabel*>(name);
  return l ? l->text() : QString("<no %1>").arg(name);
}

// Returns nullptr when no button has that object name; the tests call through the result directly.
QAbstractButton* Button(const QWidget& w, const char* name) {
  return w.findChild<QAbstractButton*>(name);
}

// --- Welcome dialog ------------------------------------------------------------

// A club list whose line 2 is "Anna" with the password "abc".
class PasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ListLines lines = *ParsePlayerList(InstallationList());
    lines[2] = BuildPlayerLine("Anna", 1.5, 120, 40, EncodePassword("abc"));
    WriteText(path(), FormatPlayerList(lines));
  }
  std::string path() const { return dir.File(kClubListName); }

  // Opens the dialog without blocking.
  std::unique_ptr<TFormPassword> Open(int slot, const std::string& lastName = "Mr.X") {
    // show() without exec() keeps the dialog non-modal, so the test can type and click and then
    // read its state; the caller owns it through the unique_ptr.
    auto form = std::make_unique<TFormPassword>(path(), slot, lastName, FormStyle{});
    form->show();
    return form;
  }
  // ASSERT_NE inside this void helper ends only the helper on failure; the calling test goes on
  // and fails later on its own checks.
  static void Type(TFormPassword& f, const char* box, const QString& text) {
    auto* e = f.findChild<QLineEdit*>(box);
    ASSERT_NE(e, nullptr) << box;
    e->clear();
    // Key by key, so that the box's own checks see every character.
    for (const QChar ch : text) {
      // Only a press carrying the character text is sent; QLineEdit inserts text on key press, so
      // no release is needed.
      QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
      QApplication::sendEvent(e, &press);
    }
  }

  TempDir dir;
};

// A case with a message must be refused with that text and focus on the offending box; a nullptr
// message means the player is admitted.
TEST_F(PasswordTest, NewPlayerChecksAndMessages) {
  const struct {
    QString name, pass, again;
    const char* message;  // nullptr: admitted
    const char* focusedBox;
  } cases[] = {
      {"", "ab", "ab", "Incorrect name!", "Edit1"},
      {"   ", "ab", "ab", "Incorrect name!", "Edit1"},
      {"Boris", "ab", "abc", "The passwords do not coincide!", "Edit3"},
      {"Boris", "ab", "", "The passwords do not coincide!", "Edit3"},
      {"Boris", "ab", "ab", nullptr, nullptr},
      {"Boris", "", "", nullptr, nullptr},
  };
  // Every case opens its own dialog, so a refusal in one case leaves no message or focus behind
  // for the next.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name.toStdString() + "/" + c.pass.toStdString() + "/" + c.again.toStdString());
    auto form = Open(kSlotNewPlayer);
    Type(*form, "Edit1", c.name);
    Type(*form, "Edit2", c.pass);
    Type(*form, "Edit3", c.again);
    Button(*form, "Button1")->click();
    if (c.message) {
      EXPECT_EQ(form->MessageLine(), c.message);
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(form->focusWidget()->objectName(), c.focusedBox);
      // The next keystroke in any box hides the message.
      Type(*form, "Edit2", "x");
      EXPECT_EQ(form->MessageLine(), "");
    } else {
      EXPECT_EQ(form->MessageLine(), "");
      EXPECT_EQ(form->result(), QDialog::Accepted);
      const AdmittedPlayer& a = form->Admitted();
      // The admitted name is padded with blanks to 20 characters ("Boris" plus 15), and a new
      // player starts with the three-wide and six-wide zero fields.
      EXPECT_EQ(a.Name, "Boris" + std::string(15, ' '));
      // The last case admits an empty password too, and the stored field is the encoding of the
      // empty string.
      EXPECT_EQ(a.PasswordField, EncodePassword(c.pass.toStdString()));
      EXPECT_EQ(a.KonText, "  0");
      EXPECT_EQ(a.ScoreText, "     0");
    }
  }
}

TEST_F(PasswordTest, ListedPlayerMustTypeHisPassword) {
  const struct {
    QString pass;
    bool admitted;
  } cases[] = {{"abc", true}, {"abd", false}, {"ab", false}, {"", false}, {"abc  ", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pass.toStdString());
    auto form = Open(2);
    // The list's name stands in the box and cannot be changed here.
    auto* name = form->findChild<QLineEdit*>("Edit1");
    EXPECT_EQ(name->text(), "Anna");
    EXPECT_TRUE(name->isReadOnly());
    // A listed player gets no repeat box; focus starts in the password box because the name is
    // fixed.
    EXPECT_EQ(form->findChild<QLineEdit*>("Edit3"), nullptr);
    EXPECT_EQ(form->focusWidget()->objectName(), "Edit2");
    Type(*form, "Edit2", c.pass);
    Button(*form, "Button1")->click();
    if (c.admitted) {
      EXPECT_EQ(form->MessageLine(), "");
      EXPECT_EQ(form->result(), QDialog::Accepted);
      EXPECT_EQ(form->Admitted().PasswordField, EncodePassword("abc"));
    } else {
      EXPECT_EQ(form->MessageLine(), "The incorrect password!");
      EXPECT_TRUE(form->isVisible());
      EXPECT_EQ(form->focusWidget()->objectName(), "Edit2");
    }
  }
}

TEST_F(PasswordTest, UnreadableListLetsNoListedPlayerIn) {
  ListLines lines = *ParsePlayerList(InstallationList());
  lines[2] = BuildPlayerLine("Anna", 1.5, 120, 40, EncodePassword("abc"));
  std::string text = FormatPlayerList(lines);
  text[60] = 'X';  // the checksum no longer holds
  WriteText(path(), text);
  // With the checksum broken, even the right password is refused, and the message names the full
  // path of the list.
  for (const QString pass : {"abc", ""}) {
    auto form = Open(2);
    Type(*form, "Edit2", pass);
    Button(*form, "Button1")->click();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->MessageLine(),
              QString::fromStdString("The incorrect file \"" + path() + "\"!"));
  }
  // Neither a missing list nor a free line lets anyone in.
  for (int slot : {2, 4}) {
    if (slot == 4)
      WriteText(path(), InstallationList());
    else
      std::filesystem::remove(path());
    auto form = Open(slot);
    Type(*form, "Edit2", "");
    Button(*form, "Button1")->click();
    EXPECT_TRUE(form->isVisible()) << slot;
    EXPECT_TRUE(form->MessageLine().startsWith("The incorrect file")) << slot;
  }
}

TEST_F(PasswordTest, KeyboardAndTheNextStep) {
  auto form = Open(2);
  Type(*form, "Edit2", "abc");
  // Enter in the password box is Ok; the next step can keep the dialog open.
  int steps = 0;
  bool allow = false;
  // AfterAdmission runs after a correct password and decides whether the dialog closes; returning
  // false keeps it open for another try.
  form->AfterAdmission = [&] {
    ++steps;
    return allow;
  };
  // Both the main Return key and the keypad Enter act as Ok; the counter shows that each press
  // runs the next step once.
  QTest::keyClick(form->findChild<QLineEdit*>("Edit2"), Qt::Key_Return);
  EXPECT_EQ(steps, 1);
  EXPECT_TRUE(form->isVisible());
  allow = true;
  QTest::keyClick(form->findChild<QLineEdit*>("Edit2"), Qt::Key_Enter);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(form->result(), QDialog::Accepted);

  // Enter on the focused Cancel cancels; so does Escape anywhere.
  auto second = Open(2);
  // With focus on Cancel, Return must trigger Cancel rather than the default Ok, so the dialog is
  // rejected and closed.
  Button(*second, "Button2")->setFocus();
  QTest::keyClick(Button(*second, "Button2"), Qt::Key_Return);
  EXPECT_EQ(second->result(), QDialog::Rejected);
  EXPECT_FALSE(second->isVisible());
  auto third = Open(kSlotNewPlayer);
  QTest::keyClick(third->findChild<QLineEdit*>("Edit1"), Qt::Key_Escape);
  EXPECT_FALSE(third->isVisible());

  // The net game's place is there, empty and hidden.
  ASSERT_NE(form->NetworkBox(), nullptr);
  EXPECT_FALSE(form->NetworkBox()->isVisible());
}

TEST_F(PasswordTest, BoxesTakeOnlyWhatTheListCanHold) {
  auto form = Open(kSlotNewPlayer, "Mr.X");
  auto* name = form->findChild<QLineEdit*>("Edit1");
  EXPECT_EQ(name->text(), "Mr.X");
  QAbstractButton* ok = Button(*form, "Button1");
  // Cyrillic is kept in cp1251; an accented Latin letter it lacks becomes
  // its base letter in the box, as typed or pasted.
  Type(*form, "Edit1", QString::fromUtf8("Jiří Novák"));
  // Folding runs while typing and after insert(), so no message appears and Ok stays enabled.
  EXPECT_EQ(name->text(), "Jiri Novak");
  EXPECT_TRUE(ok->isEnabled());
  name->clear();
  name->insert(QString::fromUtf8("Žluťoučký kůň"));
  EXPECT_EQ(name->text(), "Zlutoucky kun");
  EXPECT_EQ(form->MessageLine(), "");
  // A letter that does not fold stays in sight, named, and keeps Ok off
  // until it goes; never a question mark in the file, never a cut name.
  Type(*form, "Edit1", QString::fromUtf8("Иван李WAY-TOO-LONG-NAME-12345"));
  // The box keeps 20 characters: four Cyrillic letters, the refused letter and 15 Latin
  // characters; the rest is not taken.
  EXPECT_EQ(name->text(), QString::fromUtf8("Иван李WAY-TOO-LONG-NA"));
  EXPECT_EQ(form->MessageLine(), WordText(WordId::LettersNotAllowed) + QString::fromUtf8(" 李"));
  EXPECT_FALSE(ok->isEnabled());
  Type(*form, "Edit2", "12345");
  Type(*form, "Edit3", "12345");
  // Return while Ok is disabled must not accept the dialog.
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_NE(form->result(), QDialog::Accepted);
  // The replacement is again 20 characters, 4 plus 16, all of which fit cp1251, so Ok comes back
  // on.
  Type(*form, "Edit1", QString::fromUtf8("ИванWAY-TOO-LONG-NAM"));
  EXPECT_TRUE(ok->isEnabled());
  // The sixth digit is not kept, so both boxes hold "12345" and the dialog accepts; the stored
  // name is the cp1251 text with no padding, since it already fills 20 characters.
  Type(*form, "Edit2", "123456");
  Type(*form, "Edit3", "12345");
  Button(*form, "Button1")->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->Admitted().Name, Utf8ToCp1251("ИванWAY-TOO-LONG-NAM"));
  EXPECT_EQ(form->Admitted().PasswordField, EncodePassword("12345"));
}

TEST_F(PasswordTest, PasswordRefusalNamesNoLetter) {
  auto form = Open(kSlotNewPlayer, "Mr.X");
  // In the password box the letter is dropped rather than folded, leaving "12".
  Type(*form, "Edit2", QString::fromUtf8("1ö2"));
  EXPECT_EQ(form->findChild<QLineEdit*>("Edit2")->text(), "12");
  // The box hides what is typed; the refusal speaks of the password, not a name.
  EXPECT_EQ(form->MessageLine(), WordText(WordId::PasswordLettersNotAllowed));
  EXPECT_FALSE(form->MessageLine().contains(QString::fromUtf8("ö")));
}

// Renaming takes the new player's name box, driven here by key events to
// the focused control while the dialog runs modal, as the menu opens it.
TEST(RenameTest, FoldsInTheBoxAndHoldsOkWhileALetterCannotFold) {
  // Keys go where the running dialog has its focus.
  auto focused = [] { return QApplication::activeModalWidget()->focusWidget(); };
  // Keys go to whatever has focus in the running modal dialog, the way a user's typing would.
  auto type = [&](const QString& text) {
    for (const QChar ch : text)
      QTest::sendKeyEvent(QTest::Click, focused(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
  };
  auto press = [&](Qt::Key k) { QTest::keyClick(focused(), k); };
  struct Seen {
    QString focused, field, message;
    bool ok = false, open = false;
  };
  std::vector<Seen> seen;
  bool passwordBox = true;
  // A zero timer fires once AskNewName's modal loop is running; everything it checks is recorded
  // in seen and asserted after the dialog returns.
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<TFormPassword*>(QApplication::activeModalWidget());
    if (!dialog) {  // some other dialog: closed, so the checks below fail rather than wait
      if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) other->reject();
      return;
    }
    auto* field = dialog->findChild<QLineEdit*>("Edit1");
    QAbstractButton* ok = Button(*dialog, "Button1");
    // The rename dialog is expected to have no password box; this is checked after AskNewName
    // returns.
    passwordBox = dialog->findChild<QLineEdit*>("Edit2") != nullptr;
    auto look = [&] {
      seen.push_back({focused()->objectName(), field->text(), dialog->MessageLine(),
                      ok->isEnabled(), dialog->isVisible()});
    };
    type(QString::fromUtf8("Jiří Novák"));  // the old name is selected: typing replaces it
    look();
    type(QString::fromUtf8("李"));
    look();
    // The refused Return is recorded as seen[2], which must still show the dialog open with the
    // same message.
    press(Qt::Key_Return);  // refused while the letter is there
    look();
    // Backspace removes only the refused letter, which clears the message and enables Ok again.
    press(Qt::Key_Backspace);
    look();
    press(Qt::Key_Return);
    // If the second Return did not close the dialog, it is rejected here so the test fails instead
    // of hanging.
    if (dialog->isVisible()) dialog->reject();
  });
  // The old name is given padded with blanks; the result comes back without padding.
  const std::string name = AskNewName(nullptr, "Anna                ", FormStyle{});
  EXPECT_FALSE(passwordBox);
  ASSERT_EQ(seen.size(), 4u);
  const QString refused = WordText(WordId::LettersNotAllowed) + QString::fromUtf8(" 李");
  EXPECT_EQ(seen[0].focused, "Edit1");
  EXPECT_EQ(seen[0].field, "Jiri Novak");  // before Ok
  EXPECT_TRUE(seen[0].ok);
  EXPECT_EQ(seen[1].field, QString::fromUtf8("Jiri Novak李"));
  EXPECT_EQ(seen[1].message, refused);
  EXPECT_FALSE(seen[1].ok);
  EXPECT_TRUE(seen[2].open);
  EXPECT_EQ(seen[2].message, refused);
  EXPECT_EQ(seen[3].field, "Jiri Novak");
  EXPECT_TRUE(seen[3].ok);
  EXPECT_EQ(seen[3].message, "");
  EXPECT_EQ(name, "Jiri Novak");

  // Escape keeps the old name; a name of blanks is no name.
  QTimer::singleShot(0, [&] { press(Qt::Key_Escape); });
  EXPECT_EQ(AskNewName(nullptr, "Anna", FormStyle{}), "");
  // A name of blanks is refused with the name message, recorded before Escape closes the dialog.
  QTimer::singleShot(0, [&] {
    type("   ");
    press(Qt::Key_Return);
    auto* dialog = qobject_cast<TFormPassword*>(QApplication::activeModalWidget());
    seen.push_back({{}, {}, dialog ? dialog->MessageLine() : QString()});
    press(Qt::Key_Escape);
  });
  EXPECT_EQ(AskNewName(nullptr, "Anna", FormStyle{}), "");
  EXPECT_EQ(seen.back().message, WordText(WordId::IncorrectName));
}

// --- Running score -------------------------------------------------------------

TEST(FormCount, ShowsTheSevenTextsUnderTheirLabels) {
  // Seven texts in label order; leading blanks such as those in "  1,50" are expected not to
  // appear in the shown values.
  TCount c{"120", "20", "-45", "32", "-13", "  1,50", "  1,77"};
  // The name is padded with 16 blanks, and the title must show it without them.
  TFormCount form(c, Utf8ToCp1251("Вера") + "                ", FormStyle{});
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Player:  Вера"));
  EXPECT_EQ(LabelText(form, "Label0"), "Information about game");
  const struct {
    const char* label;
    const char* value;
  } rows[] = {{"General number of game:", "120"}, {"Number of round in a current cycle:", "20"},
              {"The initial score:", "-45"},      {"The current score:", "32"},
              {"The general score:", "-13"},      {"The initial rating:", "1,50"},
              {"The current rating:", "1,77"}};
  // LabelN and ValueN pair up for N from 1 to 7, matching rows[N - 1].
  for (int r = 1; r <= 7; ++r) {
    EXPECT_EQ(LabelText(form, QString("Label%1").arg(r)), rows[r - 1].label);
    EXPECT_EQ(LabelText(form, QString("Value%1").arg(r)), rows[r - 1].value);
  }
  form.show();
  QTest::keyClick(&form, Qt::Key_Return);
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

// --- Top ten -------------------------------------------------------------------

TEST(FormTopTen, ListsPlacesNamesScoresInTwoColours) {
  TempDir dir;
  ListLines lines = *ParsePlayerList(InstallationList());
  for (int k = 1; k <= 10; ++k) {
    std::string name = k == 2 ? Utf8ToCp1251("Пётр") : "Player" + std::to_string(k);
    name.resize(20, ' ');
    lines[5 + k] = name + RightAligned(1000 - k * 37, 6);
  }
  WriteText(dir.File(kClubListName), FormatPlayerList(lines));
  // The net list differs only in place one, so the net window proves it reads the other file,
  // including a negative score.
  lines[6] = "Netter              " + RightAligned(-5, 6);
  WriteText(dir.File(kNetListName), FormatPlayerList(lines));

  TFormTopTen club(dir.path(), false, FormStyle{});
  EXPECT_EQ(club.windowTitle(), "Top Ten");
  EXPECT_EQ(LabelText(club, "Label0"), "WINDOWS. LOCAL GAMES WITH PC");
  for (int k = 1; k <= 10; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(LabelText(club, QString("Place%1").arg(k)), QString("%1.").arg(k));
    EXPECT_EQ(LabelText(club, QString("Name%1").arg(k)),
              k == 2 ? QString::fromUtf8("Пётр") : QString("Player%1").arg(k));
    EXPECT_EQ(LabelText(club, QString("Score%1").arg(k)), QString::number(1000 - k * 37));
    // Places 1 to 3 use the prize colour on all three labels, and the rest use the place colour.
    const QColor want = k <= 3 ? TFormTopTen::PrizeColour() : TFormTopTen::PlaceColour();
    for (const char* col : {"Place", "Name", "Score"})
      EXPECT_EQ(club.findChild<QLabel*>(QString("%1%2").arg(col).arg(k))
                    ->palette()
                    .color(QPalette::WindowText),
                want);
  }
  EXPECT_NE(TFormTopTen::PrizeColour(), TFormTopTen::PlaceColour());

  TFormTopTen net(dir.path(), true, FormStyle{});
  EXPECT_EQ(LabelText(net, "Label0"), "WINDOWS. NET GAMES");
  EXPECT_EQ(LabelText(net, "Name1"), "Netter");
  EXPECT_EQ(LabelText(net, "Score1"), "-5");
}

TEST(FormTopTen, ShortOrMissingListShowsBlankPlaces) {
  TempDir dir;
  // With no list, every name is blank, but the place numbers 1. to 10. are still shown.
  TFormTopTen missing(dir.path(), false, FormStyle{});
  EXPECT_EQ(LabelText(missing, "Name1"), "");
  EXPECT_EQ(LabelText(missing, "Place10"), "10.");
  // The sixth line of the file is place one; the first 20 characters are the name and the next 6
  // are the score, so the second line splits mid-word and a short line has an empty score.
  WriteText(dir.File(kClubListName), "a\nb\nc\nd\ne\nOnly\nTwo lines here, no score at all\n");
  TFormTopTen shortList(dir.path(), false, FormStyle{});
  EXPECT_EQ(LabelText(shortList, "Name1"), "Only");
  EXPECT_EQ(LabelText(shortList, "Score1"), "");
  EXPECT_EQ(LabelText(shortList, "Name2"), "Two lines here, no s");
  EXPECT_EQ(LabelText(shortList, "Score2"), "core a");
  EXPECT_EQ(LabelText(shortList, "Name3"), "");
}

// --- History -------------------------------------------------------------------

class HistoryWindowTest : public ::testing::Test {
 protected:
  HistoryPlace place() const { return {dir.path(), kClubListName}; }
  // Every entry is written at 9:05 on one date, so only the other columns differ between rows.
  void MakeFile(int n, const std::vector<HisStr>& entries) {
    std::filesystem::create_directories(place().Folder());
    std::vector<std::string> lines;
    for (const HisStr& e : entries) lines.push_back(HistoryEntryLine(e, {9, 5, "24.12.2024"}));
    WriteText(place().FilePath(n), FormatHistoryFile(lines));
  }
  // Reads every cell; it relies on every cell of the grid having an item.
  static std::vector<QStringList> Rows(const TFHistory& h) {
    const auto* grid = h.findChild<QTableWidget*>("StringGrid1");
    std::vector<QStringList> rows;
    for (int r = 0; r < grid->rowCount(); ++r) {
      QStringList row;
      for (int c = 0; c < grid->columnCount(); ++c) row << grid->item(r, c)->text();
      rows.push_back(row);
    }
    return rows;
  }
  TempDir dir;
};

TEST_F(HistoryWindowTest, ListsValidFilesShowsTheLastAndReloads) {
  MakeFile(1, {{"Anna", 12, -30, 1.0, kHistoryLocal},
               {Utf8ToCp1251("Вера"), 2, 7, -0.5, kHistoryAccount}});
  MakeFile(2, {{"Boris/Anna", 4, 88, 0.0, kHistoryNet}, {"Olga", 2, -9, 3.25, kHistoryOnline}});
  TFHistory h(dir.path(), FormStyle{});
  EXPECT_EQ(h.windowTitle(), "History of games");
  auto* list = h.findChild<QComboBox*>("ComboBox1");
  ASSERT_EQ(list->count(), 2);
  EXPECT_TRUE(list->isEnabled());
  EXPECT_TRUE(list->itemText(0).startsWith("File I0001 "));
  EXPECT_TRUE(list->itemText(1).startsWith("File I0002 "));
  // The last file in the list is selected and shown first; changing the selection reloads the grid
  // from that file.
  EXPECT_EQ(list->currentIndex(), 1);
  auto* grid = h.findChild<QTableWidget*>("StringGrid1");
  QStringList titles;
  for (int c = 0; c < 7; ++c) titles << grid->horizontalHeaderItem(c)->text();
  EXPECT_EQ(titles, (QStringList{"Time", "Date", "Player", "Games", "Result", "Rating", "Type"}));
  EXPECT_EQ(grid->columnWidth(2), 210);
  // Ratings show two decimals with a comma, and the online kind is shown as Tourney.
  std::vector<QStringList> want = {{"9:05", "24.12.2024", "Boris/Anna", "4", "88", "0,00", "Net"},
                                   {"9:05", "24.12.2024", "Olga", "2", "-9", "3,25", "Tourney"}};
  EXPECT_EQ(Rows(h), want);

  list->setCurrentIndex(0);
  want = {{"9:05", "24.12.2024", "Anna", "12", "-30", "1,00", "Local"},
          {"9:05", "24.12.2024", QString::fromUtf8("Вера"), "2", "7", "-0,50", "Account"}};
  EXPECT_EQ(Rows(h), want);
}

TEST_F(HistoryWindowTest, ListingStopsAtAnAlteredFile) {
  MakeFile(1, {{"Anna", 12, -30, 1.0, kHistoryLocal}});
  MakeFile(2, {{"Boris", 4, 88, 0.0, kHistoryLocal}});
  MakeFile(3, {{"Olga", 2, -9, 3.25, kHistoryLocal}});
  std::string text = testing::ReadText(place().FilePath(2));
  // File 2 no longer matches its checksums, so listing stops there and the valid file 3 is not
  // listed either.
  text[17] = 'o';  // "Boris" -> "Boois" without new checksums
  WriteText(place().FilePath(2), text);
  TFHistory h(dir.path(), FormStyle{});
  auto* list = h.findChild<QComboBox*>("ComboBox1");
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(Rows(h).at(0).at(2), "Anna");
}

TEST_F(HistoryWindowTest, NoFilesShowsTheNoticeDisabled) {
  TFHistory h(dir.path(), FormStyle{});
  auto* list = h.findChild<QComboBox*>("ComboBox1");
  // With no files, the list holds a single disabled notice and the grid has no rows.
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->itemText(0), "No History Files");
  EXPECT_FALSE(list->isEnabled());
  EXPECT_TRUE(Rows(h).empty());
}

// --- End of game ---------------------------------------------------------------

TEST(FormEndGame, ThreeCasesTheirSoundsAndTexts) {
  const struct {
    EndGameData data;
    TFormEndGame::Case c;
    const char* sound;
    QStringList texts;
    bool medal;
  } cases[] = {
      {{1, 1234, 0, EndGameKind::Local, false},
       TFormEndGame::Case::Best,
       "WFiBest",
       {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 1234",
        "You become a Master of the Order!"},
       true},
      {{1, 900, 25, EndGameKind::Account, false},
       TFormEndGame::Case::Best,
       "WFiBest",
       {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 900",
        "You become the Vice-President of the order!", "You get 25 Kuv!!!"},
       true},
      {{1, 700, 0, EndGameKind::Net, false},
       TFormEndGame::Case::Best,
       "WFiBest",
       {"CONGRATULATIONS!!!", "Your result - the best!", "Result: 700",
        "You become a Bachelor of the Order!"},
       true},
      {{10, -3, 0, EndGameKind::Local, false},
       TFormEndGame::Case::Good,
       "WFiGood",
       {"CONGRATULATIONS!!!", "Good result!", "Result: -3", "You have hitted in top ten players!"},
       true},
      {{2, 50, 10, EndGameKind::Account, false},
       TFormEndGame::Case::Good,
       "WFiGood",
       {"CONGRATULATIONS!!!", "Good result!", "Result: 50", "You have hitted in top ten players!",
        "You get 10 Kuv!!!"},
       true},
      {{0, -250, 0, EndGameKind::Local, false},
       TFormEndGame::Case::Bad,
       "WFiBads",
       {"Our regrets...", "Your result keeps to wish best", "Result: -250",
        "You have not hitted in ten best players..."},
       false},
      {{17, 40, 0, EndGameKind::Account, false},
       TFormEndGame::Case::Bad,
       "WFiBads",
       {"Our regrets...", "Your result keeps to wish best", "Result: 40 ; Place: 17",
        "You have not hitted in ten best players..."},
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.data.place);
    TFormEndGame form(c.data, FormStyle{});
    std::vector<std::string> sounds;
    form.PlaySound = [&](const std::string& s) { sounds.push_back(s); };
    EXPECT_EQ(form.windowTitle(), "The completion of game");
    EXPECT_EQ(form.WhichCase(), c.c);
    QStringList texts;
    // Labels are collected from Label1 upward until one is missing, so extra or missing lines
    // change the list.
    for (int i = 1; form.findChild<QLabel*>(QString("Label%1").arg(i)); ++i)
      texts << LabelText(form, QString("Label%1").arg(i));
    EXPECT_EQ(texts, c.texts);
    const auto* medal = form.findChild<QLabel*>("ImageMedal");
    EXPECT_EQ(medal != nullptr, c.medal);
    if (medal) {
      EXPECT_FALSE(medal->pixmap().isNull());
    }
    // The form is shown twice, but the sound must play only once.
    form.show();
    form.hide();
    form.show();
    EXPECT_EQ(sounds, std::vector<std::string>{c.sound});
    EXPECT_TRUE(form.Animation()->isValid());
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
  }
}

TEST(FormEndGame, AnimationStopsOrStandsStill) {
  // Without the animation setting each case shows its still frame.
  const struct {
    int place;
    int frame;
  } still[] = {{1, 25}, {5, 24}, {0, 3}};
  // Without the animation flag each case stops on its own still frame, counted from 1: 25, 24 and
  // 3.
  for (const auto& s : still) {
    TFormEndGame form({s.place, 10, 0, EndGameKind::Local, false}, FormStyle{});
    form.show();
    EXPECT_EQ(form.Animation()->currentFrameNumber() + 1, s.frame) << s.place;
    EXPECT_NE(form.Animation()->state(), QMovie::Running);
  }
  // With it, the best result's animation runs once and stops at frame 25.
  TFormEndGame best({1, 10, 0, EndGameKind::Local, true}, FormStyle{});
  best.show();
  EXPECT_EQ(best.Animation()->state(), QMovie::Running);
  // This waits up to ten seconds for the single run to finish; it must end on frame 25.
  ASSERT_TRUE(QTest::qWaitFor([&] { return best.Animation()->state() != QMovie::Running; }, 10000));
  EXPECT_EQ(best.Animation()->currentFrameNumber() + 1, 25);
  // The regrets loop.
  TFormEndGame bad({0, 10, 0, EndGameKind::Local, true}, FormStyle{});
  bad.show();
  // After 200 ms the regrets animation must still be running.
  QTest::qWait(200);
  EXPECT_EQ(bad.Animation()->state(), QMovie::Running);
}

// --- Speed ---------------------------------------------------------------------

TEST(FormSpeed, BarWritesTheSettingAtOnceAndPacesTheIcon) {
  int speed = 2;
  TFormSpeed form(&speed, FormStyle{});
  EXPECT_EQ(form.windowTitle(), "Choice of speed");
  EXPECT_EQ(LabelText(form, "Label0"), "Select a flight speed of cards:");
  auto* bar = form.findChild<QSlider*>("TrackBar1");
  auto* timer = form.findChild<QTimer*>("Timer48");
  EXPECT_EQ(bar->value(), 2);
  EXPECT_EQ(bar->minimum(), 1);
  EXPECT_EQ(bar->maximum(), 6);
  EXPECT_EQ(timer->interval(), 95);
  // Interval per bar value 1 to 6; index 0 is not used since the bar's minimum is 1.
  const int intervals[7] = {0, 110, 95, 80, 65, 40, 25};
  for (int v : {6, 1, 3, 5, 4}) {
    // Each move writes the setting at once and sets the timer interval, before any Ok.
    bar->setValue(v);
    EXPECT_EQ(speed, v);
    EXPECT_EQ(timer->interval(), intervals[v]);
  }
  form.show();
  bar->setFocus();
  // The last value set was 4, so one Right key step gives 5.
  QTest::keyClick(bar, Qt::Key_Right);
  EXPECT_EQ(speed, 5);
  // Ok runs the touch effect before closing; cancelling keeps what was set.
  int touches = 0;
  // The effect must run while the form is still visible, before Ok closes it.
  form.TouchEffect = [&] {
    EXPECT_TRUE(form.isVisible());
    ++touches;
  };
  Button(form, "Button1")->click();
  EXPECT_EQ(touches, 1);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(speed, 5);
}

TEST(FormSpeed, DamagedSettingShowsTheDefaultUntilChanged) {
  // Out-of-range settings show 4 on the bar but are left unchanged until the bar moves.
  for (int bad : {0, 7, -3}) {
    int speed = bad;
    TFormSpeed form(&speed, FormStyle{});
    EXPECT_EQ(form.findChild<QSlider*>("TrackBar1")->value(), 4);
    EXPECT_EQ(speed, bad);
    form.findChild<QSlider*>("TrackBar1")->setValue(6);
    EXPECT_EQ(speed, 6);
  }
}

// --- Common ----------------------------------------------------------------------

TEST(FormStyle, FontHasTheLettersOfTheLanguage) {
  const struct {
    int language;
    QFontDatabase::WritingSystem script;
  } cases[] = {
      {0, QFontDatabase::Latin}, {1, QFontDatabase::Cyrillic}, {8, QFontDatabase::Japanese}};
  for (const auto& c : cases) {
    SetLanguageIndex(c.language);
    // A scale of 1.5 on size 20 must give a pixel size of 30.
    const QFont f = FormStyle{1.5}.Font(20, true);
    EXPECT_TRUE(QFontDatabase::writingSystems(QFontInfo(f).family()).contains(c.script))
        << c.language << " " << QFontInfo(f).family().toStdString();
    EXPECT_EQ(f.pixelSize(), 30);
    EXPECT_TRUE(f.bold());
  }
  // Back to language 0, so tests that compare English texts still see them.
  SetLanguageIndex(0);
}

}  // namespace
}  // namespace zarnet
