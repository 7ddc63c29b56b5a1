// SPDX-License-Identifier: GPL-3.0-or-later
// The account, profile and statistics windows, offscreen, against
// zarnet-services on loopback or against nothing at all.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <cstdlib>
#include <filesystem>

#include "base/codec.h"
#include "table/kuv_button.h"
#include "table/table_drawing.h"
#include "tests/services/service_fixture.h"
#include "tests/support/addresses_at.h"
#include "tests/support/scripted_desktop.h"
#include "web/form_account.h"

namespace zarnet {
namespace {

// Showing the widget and running pending events lays it out and paints it before grab() takes the
// picture. The folder is made first because saving an image does not create it.
void Sheet(QWidget& w, const QString& name) {
  QDir().mkpath(ZARNET_SHEETS_DIR);
  w.show();
  QApplication::processEvents();
  w.grab().save(QString(ZARNET_SHEETS_DIR) + "/" + name + ".png");
}

// The desktop of the account windows, and the day they register on.
struct Desk : testing::ScriptedDesktop {
  Desk() { answer = false; }
  // photo is a reference to the inherited file member, so setting one sets the other.
  QString& photo = file;
  // A fixed day keeps the expected registration date independent of the clock.
  static std::string Today() { return "10.12.2026"; }
};

class Windows : public ::testing::Test {
 protected:
  // One service process serves the whole suite. The FTP port is 22000 plus the process id modulo
  // 2000, so it lies in 22000..23999 and parallel runs tend to differ. If starting with FTP fails,
  // ftpPort_ drops to 0, which the photo test reads to skip the upload.
  static void SetUpTestSuite() {
    service_ = new test::ServiceProcess;
    ftpPort_ = 22000 + int(getpid() % 2000);
    // The photo server joins when pure-ftpd is there.
    if (!service_->Start("sqlite", "", "--ftp " + std::to_string(ftpPort_))) {
      ftpPort_ = 0;
      ASSERT_TRUE(service_->Start("sqlite"));
    }
  }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  // Each test gets a fresh temporary folder with a Zarnet subfolder for the user file, plus
  // services and a session aimed at the running service's HTTP port.
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    std::filesystem::create_directory(tmp.path().toStdString() + "/Zarnet");
    const std::string base = "http://127.0.0.1:" + std::to_string(service_->httpPort()) + "/";
    addr = AddressesAt(base);
    addr.ftpPort = ftpPort_;
    web = std::make_unique<WebServices>(client, addr.scripts);
    session =
        std::make_unique<AccountSession>(*web, UserFilePath(tmp.path().toStdString() + "/Zarnet"));
  }

  static test::ServiceProcess* service_;
  static int ftpPort_;
  // Members are destroyed in reverse order, so session goes before web and web before client, each
  // while what it refers to still exists; tmp, declared first, outlives them all.
  QTemporaryDir tmp;
  BuiltInAddresses addr;
  ServiceClient client;
  std::unique_ptr<WebServices> web;
  std::unique_ptr<AccountSession> session;
  AccountPictures pics;
  Desk desk;
  FormStyle style;
};
test::ServiceProcess* Windows::service_ = nullptr;
int Windows::ftpPort_ = 0;

TEST_F(Windows, RegistrationThroughTheBoxes) {
  // Passing true, unlike the windows built with false below, leaves rated play through CheckBox2
  // available, as the later checks need.
  TFAcc1 w(*session, addr, pics, true, style, Desk::Today);
  w.Refresh();
  EXPECT_EQ(w.EditCity->text(), "");
  EXPECT_EQ(w.EditCountry->text(), "Russia");
  w.EditNick->setText("Ni");
  w.EditPw->setText("pass1");
  w.EditEMail->setText("n@x.ru");
  w.EditCity->setText(QString::fromUtf8("Омск"));  // Cyrillic city: fine
  // Button1 turns on once nick, password, e-mail and city are all acceptable. A Cyrillic city is
  // allowed, while a Cyrillic nick is not.
  EXPECT_TRUE(w.Button1->isEnabled());
  w.EditNick->setText("Nikolay123456");           // thirteen
  EXPECT_EQ(w.EditNick->text(), "Nikolay12345");  // the box holds twelve
  w.EditNick->setText(QString::fromUtf8("Ник"));
  EXPECT_FALSE(w.Button1->isEnabled());  // a Cyrillic nick never
  // An address with nothing before '@' keeps the button off even after the nick is fixed, while
  // "n@x" without a dot is accepted.
  w.EditEMail->setText("@nx.ru");
  w.EditNick->setText("Nikolay");
  EXPECT_FALSE(w.Button1->isEnabled());
  w.EditEMail->setText("n@x");
  ASSERT_TRUE(w.Button1->isEnabled());

  // Another continent and country go into the code and the short name.
  w.ComboContinent->setCurrentIndex(1);
  // Continent index 1 and country index 21 give the code "2-021", and the short name follows the
  // chosen country.
  w.ComboCountry->setCurrentIndex(21);
  EXPECT_EQ(session->User.Country2, "2-021");
  EXPECT_EQ(session->User.Country1, "UAE");

  // A successful creation is reported through the desktop exactly once. The window then switches
  // to the logged-in layout, dated by Desk::Today.
  w.Button1->click();
  ASSERT_EQ(desk.told.size(), 1u);
  EXPECT_EQ(desk.told[0], WordText(WordId::YourAccountHasBeenSuccessfullyCreated));
  EXPECT_EQ(session->State, AccountState::LoggedIn);
  EXPECT_EQ(w.Button2->text(), WordText(WordId::SignOut));
  EXPECT_EQ(w.EditDateR->text(), "10.12.2026");
  EXPECT_EQ(w.ResultValue[2]->text(), "Nikolay");
  EXPECT_TRUE(w.LabelMembers->text().startsWith(WordText(WordId::ClubMembers)));

  // Save and Delete take turns.
  ASSERT_TRUE(w.Button3->isEnabled());
  w.Button3->click();
  EXPECT_FALSE(w.Button3->isEnabled());
  EXPECT_TRUE(w.Button4->isEnabled());
  w.Button4->click();
  EXPECT_TRUE(w.Button3->isEnabled());

  // Rated play only while logged in.
  w.CheckBox2->setChecked(true);
  EXPECT_EQ(session->State, AccountState::RatedPlay);
  w.CheckBox2->setChecked(false);
  EXPECT_EQ(session->State, AccountState::LoggedIn);
  Sheet(w, "account_my_account");
  w.PageControl1->setCurrentIndex(1);
  Sheet(w, "account_my_results");
  TKuvGame g;
  g.Kon = 2;
  g.Rating = 3.25;
  // Results saved straight through the services reach the top ten only after RefreshTopTenClick
  // reads it again.
  ASSERT_TRUE(web->SaveGameResults("Nikolay", "pass1", g));
  w.RefreshTopTenClick();
  w.PageControl1->setCurrentIndex(2);
  EXPECT_EQ(w.TopCell[1][1]->text().isEmpty(), false);
  Sheet(w, "account_top_ten");

  // Signing out clears the balance and greys the password-only buttons.
  session->User.R04 = 9;
  // Here Button2 signs out, so the balance returns to 0 and rated play is no longer offered.
  w.Button2->click();
  EXPECT_EQ(session->State, AccountState::Guest);
  EXPECT_EQ(session->User.R04, 0);
  EXPECT_FALSE(w.CheckBox2->isEnabled());
}

// ctest runs this once per system locale (C, en_US, de_DE, ko_KR): the date
// the services get and the reading of the account must not depend on it.
// Others may look at the screen: the password is hidden until the player
// clears "Hide password", which the keyboard reaches from the box and a
// screen reader names.
TEST_F(Windows, PasswordHiddenUntilAskedByKeyboard) {
  TFAcc1 w(*session, addr, pics, true, style, Desk::Today);
  w.Refresh();
  w.show();
  EXPECT_EQ(w.EditPw->echoMode(), QLineEdit::Password);
  w.EditPw->setFocus();
  // Tab from the password box must land on CheckBox1. The failure message names the widget that
  // got focus instead.
  QTest::keyClick(w.EditPw, Qt::Key_Tab);
  ASSERT_EQ(w.focusWidget(), w.CheckBox1) << w.focusWidget()->objectName().toStdString();
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(w.CheckBox1);
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->text(QAccessible::Name), WordText(WordId::HidePassword));
  // Space toggles the box: clearing it shows the password and checking it hides it again.
  QTest::keyClick(w.CheckBox1, Qt::Key_Space);
  EXPECT_EQ(w.EditPw->echoMode(), QLineEdit::Normal);
  QTest::keyClick(w.CheckBox1, Qt::Key_Space);
  EXPECT_EQ(w.EditPw->echoMode(), QLineEdit::Password);
}

TEST_F(Windows, RegistrationAndLoginUnderTheSystemLocale) {
  const char* lc = std::getenv("LC_ALL");
  // A locale named in LC_ALL but missing on the host makes setlocale fail, and the test is then
  // skipped.
  if (lc && *lc && !std::setlocale(LC_ALL, "")) GTEST_SKIP() << lc << " is not installed here";
  // ServiceToday replaces Desk::Today, so the date comes from the real clock and must match Qt's
  // current date as dd.MM.yyyy under any locale.
  TFAcc1 w(*session, addr, pics, true, style, ServiceToday);
  w.Refresh();
  w.EditNick->setText("Lebanese");
  w.EditPw->setText("pass1");
  // The e-mail and the city contain "no", which must not be read as a refusal when the account is
  // read back at login.
  w.EditEMail->setText("anon@no.ru");
  w.EditCity->setText("Lebanon");
  ASSERT_TRUE(w.Button1->isEnabled());
  w.Button1->click();
  ASSERT_EQ(desk.told.size(), 1u);
  EXPECT_EQ(desk.told[0], WordText(WordId::YourAccountHasBeenSuccessfullyCreated))
      << session->User.DateR;
  EXPECT_EQ(session->User.DateR, QDate::currentDate().toString("dd.MM.yyyy").toStdString());

  TInfo14 info;
  info.About = "I know no rules";
  ASSERT_TRUE(web->SaveProfile("Lebanese", "pass1", info));
  // The same holds for "no" inside About when the profile is read back.
  EXPECT_EQ(web->ReadProfile("Lebanese").About, info.About);

  w.Button2->click();
  ASSERT_EQ(session->State, AccountState::Guest);
  w.EditNick->setText("Lebanese");
  w.EditPw->setText("pass1");
  // After signing out, Button2 logs back in with the typed nick and password and loads the stored
  // city and e-mail.
  w.Button2->click();
  EXPECT_EQ(session->State, AccountState::LoggedIn);
  EXPECT_EQ(session->User.City, "Lebanon");
  EXPECT_EQ(session->User.EMail, "anon@no.ru");
}

TEST_F(Windows, ProfilePresidentAndPhoto) {
  // The account is made through the session without any window, and 0 is the success result.
  session->PutRegistrationDefaults();
  session->User.Nick = "Pres";
  session->SetPassword("pass1");
  session->User.City = "Riga";
  session->User.EMail = "p@x.lv";
  ASSERT_EQ(session->CreateAccount("01.01.2026"), 0);
  // The only account with results is the top ten's first player.
  TKuvGame g;
  g.Kon = 2;
  g.Rating = 12.5;
  ASSERT_TRUE(web->SaveGameResults("Pres", "pass1", g));

  TFAcc1 w(*session, addr, pics, false, style, Desk::Today);

  w.Refresh();
  EXPECT_FALSE(w.CheckBox2->isEnabled());  // not from the menu's account place
  TFAcc2 editor(*session, addr, pics, style);
  EXPECT_FALSE(editor.ButtonUpdate->isEnabled());
  editor.Edit[2]->setText("Plays $ daily ~ and more");
  editor.Edit[6]->setText("https://example.org/pres");
  editor.Edit[5]->setText("pres.skype");
  // The update button starts off. It is switched on by hand before UpdateInfoClick, which turns it
  // off again after saving.
  editor.ButtonUpdate->setEnabled(true);
  editor.UpdateInfoClick();
  EXPECT_FALSE(editor.ButtonUpdate->isEnabled());
  EXPECT_EQ(session->User.Info.About, "Plays   daily   and more");  // the markers become blanks

  // Photos: a PNG and a wrong size are refused, a 200 x 250 JPEG is taken.
  const QString png = tmp.path() + "/p.png", small = tmp.path() + "/s.jpg",
                good = tmp.path() + "/g.jpg";
  // One 200 x 250 image is saved three ways: as PNG, as a 100 x 100 JPEG and as a full-size JPEG.
  QImage img(200, 250, QImage::Format_RGB32);
  img.fill(QColor(0x30, 0x80, 0xc0));
  img.save(png, "PNG");
  img.scaled(100, 100).save(small, "JPEG");
  img.save(good, "JPEG");
  // Each refused file must bring exactly one message and leave the photo button off.
  for (const QString& bad : {png, small}) {
    desk.photo = bad;
    desk.told.clear();
    editor.PhotoClick();
    ASSERT_EQ(desk.told.size(), 1u);
    EXPECT_EQ(desk.told[0], WordText(WordId::ThePhotoMustBeInJpgFormat200x250PixelsInSize));
    EXPECT_FALSE(editor.ButtonPhoto->isEnabled());
  }
  desk.photo = good;
  desk.told.clear();
  editor.PhotoClick();
  EXPECT_TRUE(desk.told.empty());
  EXPECT_TRUE(editor.ButtonPhoto->isEnabled());
  Sheet(editor, "account_profile_editor");
  // The upload runs only when the suite started the service with FTP. No message and a disabled
  // button are what the test expects after it.
  if (ftpPort_) {
    editor.RefreshPhotoClick();
    EXPECT_TRUE(desk.told.empty());
    EXPECT_FALSE(editor.ButtonPhoto->isEnabled());
    EXPECT_EQ(pics.photo[1].size(), QSize(200, 250));  // downloaded again
  } else {
    std::printf("no photo server here: the upload is not tried\n");
  }
}

// The lamp beside each box and the state's star are the pictures of their
// check; every picture name the window builds is in the catalogue.
TEST_F(Windows, LampsAndStarShowEachCheck) {
  // same() converts the shown pixmap to the catalogue picture's format before comparing, and a
  // missing catalogue picture never matches.
  auto same = [](const QLabel* label, const char* name) {
    const QImage want = ProgramPicture(name);
    const QImage shown = label->pixmap().toImage().convertToFormat(want.format());
    return !want.isNull() && shown == want;
  };
  TFAcc1 w(*session, addr, pics, true, style, Desk::Today);
  w.Refresh();
  w.show();
  // A fresh session shows the StarR0 star.
  EXPECT_TRUE(same(w.ImageState, "StarR0"));
  EXPECT_EQ(w.EditPw->echoMode(), QLineEdit::Password);  // hidden until asked
  // A red lamp marks a refused box, green an accepted one and yellow an accepted Cyrillic entry.
  EXPECT_TRUE(same(w.LampNick, "LampR24"));              // empty: refused
  EXPECT_TRUE(same(w.LampCity, "LampR24"));
  w.EditNick->setFocus();
  // keyClicks sends real key events, so the lamp must follow keyboard edits, not only setText.
  QTest::keyClicks(w.EditNick, "Nina");
  EXPECT_TRUE(same(w.LampNick, "LampG24"));
  w.EditCity->setText(QString::fromUtf8("Омск"));  // Cyrillic: accepted, yellow
  EXPECT_TRUE(same(w.LampCity, "LampY24"));
  // Visiting every page lets each one build its pictures. MissedProgramPictures can then list any
  // name the window asked for that the catalogue lacks.
  for (int i = 0; i < w.PageControl1->count(); ++i) {
    w.PageControl1->setCurrentIndex(i);
    QApplication::processEvents();
  }
  EXPECT_TRUE(MissedProgramPictures().isEmpty()) << MissedProgramPictures().join(" ").toStdString();
  w.PageControl1->setCurrentIndex(0);
  Sheet(w, "account_lamps");
}

TEST_F(Windows, PresidentLinesCopyOrOpen) {
  session->TopInfo.About = "about";
  session->TopInfo.WebSite = "https://example.org";
  // The fields are set again after Refresh, so the clicks below act on known values.
  session->TopRead = true;
  TFAcc1 w(*session, addr, pics, false, style, Desk::Today);
  w.Refresh();
  session->TopInfo.About = "about";
  session->TopInfo.WebSite = "https://example.org";
  w.PresidentLineClick(2);
  EXPECT_EQ(desk.copied, "about");
  EXPECT_EQ(desk.told.back(), WordText(WordId::CopiedToClipboard));
  w.PresidentLineClick(6);
  EXPECT_EQ(desk.opened, "https://example.org");
  w.RedrawPresident();
  EXPECT_EQ(w.PresidentLine[6]->text(), "https://example.org");
  w.PageControl1->setCurrentIndex(4);
  Sheet(w, "account_president");
  w.PageControl1->setCurrentIndex(3);
  Sheet(w, "account_about_me");
}

TEST_F(Windows, StatisticsAndTheLike) {
  Settings settings;
  // The callback counts how often the window asks for the settings to be saved.
  settings.LikeSent = false;
  settings.PassportNick = "Incognito";
  int saves = 0;
  TFStat w(
      *web, settings, [&] { ++saves; }, style);
  EXPECT_NE(w.Value[1]->text(), WordText(WordId::NoConnect));
  EXPECT_TRUE(w.ButtonLike->isEnabled());
  const QString likesBefore = w.Value[3]->text();
  desk.SetNextLine("L");  // one letter is asked again
  desk.SetNextLine("Lena");
  // SendLikeAction asks for a nick and rejects the one-letter answer. Both queued lines are used,
  // so the second becomes the passport nick and the like is sent once.
  w.SendLikeAction();
  EXPECT_FALSE(desk.LinesLeft());
  EXPECT_EQ(settings.PassportNick, "Lena");
  EXPECT_TRUE(settings.LikeSent);
  EXPECT_FALSE(w.ButtonLike->isEnabled());
  // The like count shown grows by one.
  EXPECT_EQ(w.Value[3]->text().toInt(), likesBefore.toInt() + 1);
  EXPECT_EQ(w.Value[4]->text(), "Lena");
  EXPECT_GE(saves, 1);
  Sheet(w, "statistics");

  // The launch report: unique until one got through.
  settings.LaunchReported = false;
  // Against the running service the report goes through and is marked as sent.
  EXPECT_TRUE(ReportLaunch(*web, settings, false));
  EXPECT_TRUE(settings.LaunchReported);
}

TEST_F(Windows, InformationDialReadsAndDraws) {
  const DialLabels words = DialWords();
  // An empty Windows board: no score and "No" in the hint.
  DialReading d = ReadDial(3, *session, words);
  EXPECT_FALSE(d.failed);
  EXPECT_EQ(d.figure, "0");
  EXPECT_EQ(d.hint, words.bestWindows + words.no);
  TKuvRecord r;
  r.Nick = "Dial";
  r.City = "Riga";
  r.Country = "1-031";
  r.Score = 740;
  r.R10 = "#";
  ASSERT_GT(web->SubmitRecord(808, r), 0);
  d = ReadDial(3, *session, words);
  EXPECT_EQ(d.figure, "740");
  EXPECT_EQ(d.hint, words.bestWindows + "Dial");
  EXPECT_EQ(d.flagCode, "1-031");
  // A guest sees the member count in the balance's minute.
  d = ReadDial(6, *session, words);
  EXPECT_EQ(d.hint, words.members);
  EXPECT_GE(std::stoi(d.figure), 0);

  auto picture = [](const QString&) { return QImage(); };  // no library: drawn plainly
  // With a picture source that returns only null images, the dial is still drawn at 115 x 64.
  const QImage dial = DrawInfoDial(d, 7, picture);
  EXPECT_EQ(dial.size(), QSize(115, 64));
  DialReading big;
  big.figure = DialCount(1234567);
  // The drawing of a seven-digit count made by DialCount must differ from that of "00".
  const QImage a = DrawInfoDial(big, 2, picture), b = DrawInfoDial(DialReading{"00"}, 2, picture);
  EXPECT_NE(a, b);
}

TEST(Flags, EveryCountryHasItsPaintedFlag) {
  // The sheet holds 56 cells of 40 x 30 per row and six rows: one row per continent, one cell per
  // country.
  QImage sheet(40 * 56, 30 * 6, QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter p(&sheet);
  const QColor unknown(0xd8, 0xd8, 0xd8);
  for (int c = 1; c <= kContinents; ++c) {
    // Country index 0 is skipped. Its code has no flag name and, like an unknown code such as
    // "9-999", draws the plain grey flag.
    for (int n = 1; n < CountryCount(c); ++n) {
      const std::string code = CountryCode(c, n);
      EXPECT_FALSE(ProgramPicture(CountryFlagName(code)).isNull()) << CountryAt(c, n).english;
      const QImage flag = CountryFlag(code, 36, 24);
      EXPECT_EQ(flag.size(), QSize(36, 24));
      // Pixel (3, 3) near the corner is compared with the grey of an unknown flag, so each painted
      // flag must cover it.
      EXPECT_NE(flag.pixelColor(3, 3), unknown) << CountryAt(c, n).english;
      p.drawImage(40 * (n - 1) + 2, 30 * (c - 1) + 3, flag);
    }
  }
  EXPECT_EQ(CountryFlagName(CountryCode(1, 0)), "");
  EXPECT_EQ(CountryFlag("9-999").pixelColor(3, 3), unknown);
  EXPECT_EQ(CountryFlag(CountryCode(2, 0)).pixelColor(3, 3), unknown);
  // Two neighbours in the table do not share a picture.
  EXPECT_NE(CountryFlag(CountryCode(1, 1)), CountryFlag(CountryCode(1, 2)));
  p.end();
  QDir().mkpath(ZARNET_SHEETS_DIR);
  sheet.save(QString(ZARNET_SHEETS_DIR) + "/country_flags.png");
}

TEST(WindowsOffline, EveryFigureSaysNoConnect) {
  ServiceClient client;
  // No service answers at this address, so every request below fails.
  const BuiltInAddresses addr = AddressesAt("http://127.0.0.1:9/");
  WebServices web(client, addr.scripts);
  QTemporaryDir tmp;
  // The user file lives in a fresh temporary folder, so nothing from earlier runs is read.
  AccountSession s(web, tmp.path().toStdString() + "/" + kUserFileName);
  AccountPictures pics;
  Desk desk;
  FormStyle style;
  TFAcc1 w(s, addr, pics, false, style, Desk::Today);
  w.Refresh();
  // Results, top ten and member count all show the no-connect state instead of figures.
  EXPECT_EQ(w.ResultValue[1]->text(), WordText(WordId::NoConnect));
  EXPECT_FALSE(w.TopNoConnect->isHidden());
  EXPECT_EQ(w.LabelMembers->text(), "");
  Settings settings;
  settings.LikeSent = false;
  settings.LaunchReported = false;
  TFStat st(web, settings, {}, style);
  EXPECT_EQ(st.Value[1]->text(), WordText(WordId::NoConnect));
  EXPECT_EQ(st.Value[2]->text(), "");
  st.SendLikeAction();  // Incognito and no answer: nothing sent
  EXPECT_TRUE(st.ButtonLike->isEnabled());
  // A failed report leaves LaunchReported false, so each of the two starts tries again.
  for (int start = 0; start < 2; ++start) {
    EXPECT_FALSE(ReportLaunch(web, settings, false));
    EXPECT_FALSE(settings.LaunchReported);
  }
  EXPECT_FALSE(ReportLaunch(web, settings, true));  // the tagged installation sends nothing
  w.PageControl1->setCurrentIndex(2);
  Sheet(w, "account_offline_top_ten");
  Sheet(st, "statistics_offline");
}

}  // namespace
}  // namespace zarnet
