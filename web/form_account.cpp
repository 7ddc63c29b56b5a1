// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/form_account.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDate>
#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>
#include <QValidator>
#include <algorithm>

#include "base/codec.h"
#include "resources/resources.h"
#include "table/desktop.h"
#include "table/kuv_button.h"
#include "table/table_drawing.h"
#include "web/service_client.h"

namespace zarnet {
namespace {

// Converts edited text to the CP1251 bytes the session keeps by going through UTF-8 first. Shown
// is its counterpart for display.
std::string Cp(const QString& s) {
  return Utf8ToCp1251(s.toStdString());
}
// Turns a stored CP1251 string back into display text through FromFile. Every value read from the
// session passes through here before it reaches a widget.
QString Shown(const std::string& cp1251) {
  return FromFile(cp1251);
}

// Drops a typed character the account boxes refuse, as the key filter does.
class AccountCharValidator : public QValidator {
 public:
  using QValidator::QValidator;
  // Each character is converted on its own. The whole input is refused if any character does not
  // become exactly one CP1251 byte, or if CheckAccountField for kind 0 returns 1 for it. Only
  // Invalid or Acceptable is returned, never Intermediate, so QLineEdit rejects the edit or paste
  // outright rather than keeping part of it.
  State validate(QString& input, int&) const override {
    for (const QChar ch : input) {
      const std::string c = Utf8ToCp1251(QString(ch).toStdString());
      if (c.size() != 1 || CheckAccountField(c, 0) == 1) return Invalid;
    }
    return Acceptable;
  }
};

// A label that reports its clicks.
class ClickLabel : public QLabel {
 public:
  using QLabel::QLabel;
  // May be left empty. It is called only for a left-button release, so other buttons do nothing.
  std::function<void()> clicked;

 protected:
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && clicked) clicked();
  }
};

QPixmap Pix(const QImage& i) {
  return QPixmap::fromImage(i);
}

// Indexed together with kProfileLimits and Fields(): entry k is the label, the length limit and
// the TInfo14 member of one row. Reordering one array without the others mislabels rows and
// changes which lines PresidentLineClick copies or opens.
const WordId kProfileWords[14] = {WordId::FirstName, WordId::LastName,      WordId::AboutMyself,
                                  WordId::Telephone, WordId::PublicEMail,   WordId::Skype,
                                  WordId::WebSite,   WordId::Odnoklassniki, WordId::Vk,
                                  WordId::Telegram,  WordId::Facebook,      WordId::Twitter,
                                  WordId::Instagram, WordId::YouTube};
// Per-row maximum lengths for the profile editor's boxes. For example, row 10 (Facebook) allows 60
// characters and rows 0 and 1 (names) allow 20.
const int kProfileLimits[14] = {20, 20, 50, 20, 50, 50, 50, 50, 50, 50, 60, 50, 50, 50};

// The profile in the editor's order (Skype before WebSite).
std::array<std::string*, 14> Fields(TInfo14& i) {
  // Returns pointers into the TInfo14 passed in, so they are valid only while that object lives.
  // Callers copy the session's profile into a local first, or fill a fresh TInfo14 through them.
  return {&i.Name1, &i.Name2, &i.About,    &i.Telephone, &i.EMailO,  &i.Skype,      &i.WebSite,
          &i.OK,    &i.VK,    &i.Telegram, &i.FaceBook,  &i.Twitter, &i.Instagramm, &i.YouTube};
}

}  // namespace

// Day and month always have two digits and the year four, separated by dots. An invalid QDate
// gives an empty string.
std::string ServiceDate(const QDate& date) {
  // The services take one form whatever the player's locale writes.
  return date.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
}

// Uses the local clock's date. TFAcc1 can be handed this as its today_ source for new accounts.
std::string ServiceToday() {
  return ServiceDate(QDate::currentDate());
}

namespace {

// The account windows' messages, over the window that opened them.
void TellFrom(QWidget* window, const QString& text) {
  // The message box is titled with the game's name.
  TheDesktop().Tell(window->parentWidget(), WordText(WordId::GameName), text);
}

}  // namespace

// Requests folder + nick + ".jpg" with the given timeout and decodes it only as JPEG. On any
// failure the slot is left untouched, so callers that must not keep an older picture clear the
// slot first, as LoadOwn and LoginOrLogoutClick do.
bool DownloadAvatar(const std::string& folder, const std::string& nick, QImage* slot) {
  const HttpReply r = HttpGet(folder + nick + ".jpg", 3000);
  if (!r.ok) return false;
  QImage img;
  if (!img.loadFromData(reinterpret_cast<const uchar*>(r.body.data()),
                        static_cast<int>(r.body.size()), "JPEG"))
    return false;
  *slot = img;
  return true;
}

// The format is judged from the file's bytes, not its extension. The size is read from the header
// and must be exactly 200x250, the size FramedPhoto draws. The full read then confirms the file
// actually decodes.
bool AcceptablePhoto(const QString& path) {
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  if (reader.format() != "jpeg") return false;
  return reader.size() == QSize(200, 250) && !reader.read().isNull();
}

// Always three decimals with a comma separator, whatever the locale. For example, 1234.5 becomes
// "1234,500".
QString RatingText3(double r) {
  return QString::number(r, 'f', 3).replace('.', ',');
}

// --- Pictures ---

QImage SexFace(char sex) {
  // Only 'M' gives the man's face; 'W' and any other value give the woman's.
  InitArtResources();
  return ProgramPicture(sex == 'M' ? "FaceMan16" : "FaceWoman16");
}

// As with SexFace, any value but 'M' picks the female placeholder.
QImage NoPhoto(char sex) {
  InitArtResources();
  return ProgramPicture(sex == 'M' ? "GAcNoM" : "GAcNoF");
}

// The picture is stretched to exactly 200x250 without keeping its aspect ratio. It is converted to
// RGB32 so QPainter can draw on it, and the frame picture is then laid over it at the origin.
QImage FramedPhoto(const QImage& photo, char sex) {
  QImage img = (photo.isNull() ? NoPhoto(sex) : photo)
                   .scaled(200, 250)
                   .convertToFormat(QImage::Format_RGB32);
  QPainter p(&img);
  p.drawImage(0, 0, ProgramPicture("GAcFrame"));
  return img;
}

// Guest maps to R, LoggedIn to Y and every other state to G. UpdateButtons reuses this for the
// field lamps, passing check result 1 as Guest, 2 as LoggedIn and anything else as RatedPlay.
QImage StatePicture(AccountState s, bool lamp) {
  InitArtResources();
  const char* colour = s == AccountState::Guest ? "R" : s == AccountState::LoggedIn ? "Y" : "G";
  // Built by joining: "%124" would read as a placeholder numbered 12.
  return ProgramPicture(lamp ? QString("Lamp") + colour + "24" : QString("Star") + colour + "0");
}

// --- Information dial ---

QImage DrawInfoDial(const DialReading& d, int mode,
                    const std::function<QImage(const QString&)>& picture) {
  // The background comes from the caller's picture lookup. If it is missing, a dark 115x64 plate
  // takes its place so the figures still have somewhere to go.
  QImage dial = picture("GClockBG");
  if (dial.isNull()) {
    dial = QImage(115, 64, QImage::Format_ARGB32);
    dial.fill(QColor(0x20, 0x20, 0x20));
  }
  // Converted so that glyphs with transparency blend onto the dial.
  dial = dial.convertToFormat(QImage::Format_ARGB32);
  // The letter picks the digit set. The mode is clamped to 1..7, so the leading '?' is never
  // chosen and mode 0 falls back to 'R'.
  static const char kLetters[] = "?RAGYVLN";
  // For example, mode 3 gives the prefix "GAClock". Digit 5 then loads "GAClock5", and a minus
  // sign loads "GAClockM".
  const QString base = QString("G%1Clock").arg(QChar(kLetters[std::clamp(mode, 1, 7)]));
  QPainter p(&dial);
  std::vector<QImage> glyphs;
  int width = 0;
  // Only digits and '-' are looked up. Any other character, or a digit whose picture is missing,
  // gets an 18x40 glyph drawn in text instead.
  for (char ch : d.figure) {
    QImage g;
    if (ch >= '0' && ch <= '9') g = picture(base + QChar(ch));
    if (ch == '-') g = picture(base + "M");
    if (g.isNull()) {  // the thousands letters have no pictures of their own
      g = QImage(18, 40, QImage::Format_ARGB32);
      g.fill(Qt::transparent);
      QPainter q(&g);
      QFont f("DejaVu Sans");
      f.setPixelSize(30);
      f.setBold(true);
      q.setFont(f);
      q.setPen(QColor(0xf0, 0xf0, 0xf0));
      q.drawText(g.rect(), Qt::AlignCenter, QString(QChar(ch)));
    }
    // The total width of all glyphs is summed so the whole figure can be centred as one block.
    width += g.width();
    glyphs.push_back(g);
  }
  // If the figure is wider than the dial, x goes negative and both ends are clipped evenly.
  int x = (dial.width() - width) / 2;
  for (const QImage& g : glyphs) {
    // Each glyph is centred vertically on its own, so glyphs of different heights share a middle
    // line.
    p.drawImage(x, (dial.height() - g.height()) / 2, g);
    x += g.width();
  }
  // Drawn last, so an 18x12 flag at the top-left corner sits above any figure that reaches it.
  if (!d.flagCode.empty()) p.drawImage(4, 4, CountryFlag(d.flagCode, 18, 12));
  return dial;
}

// Gathers the translated captions the dial's caller needs into one DialLabels value.
DialLabels DialWords() {
  auto w = [](WordId id) { return Word(id); };
  DialLabels l;
  l.iq = w(WordId::DynamicIqForWindowsPercent);
  l.gamesPc = w(WordId::GamesPlayedWithPc);
  l.bestWindows = w(WordId::BestWindowsPlayer);
  l.bestAndroid = w(WordId::BestAndroidPlayer);
  l.bestAccount = w(WordId::TheBestPlayerOfGamesFromUnderTheAccount);
  l.currency = w(WordId::Currency);
  l.members = w(WordId::ClubMembers);
  l.noConnect = w(WordId::NoConnectUpper);
  l.no = w(WordId::No);
  return l;
}

// --- TFAcc1 ---

TFAcc1::TFAcc1(AccountSession& session, const BuiltInAddresses& addresses,
               AccountPictures& pictures, bool ratedSwitchable, const FormStyle& style,
               std::function<std::string()> today, QWidget* parent)
    : TRecordDialog(parent),
      s_(session),
      addr_(addresses),
      pics_(pictures),
      ratedSwitchable_(ratedSwitchable),
      style_(style),
      today_(std::move(today)) {
  // Tab order matters: RedrawPresident renames the tab at index 4, which is the President tab
  // added last here. The widgets stay empty until Refresh fills them.
  setObjectName("FAcc1");
  setWindowTitle(WordText(WordId::MyAccount));
  PageControl1 = new QTabWidget(this);
  PageControl1->setAccessibleName(WordText(WordId::MyAccount));
  PageControl1->setObjectName("PageControl1");
  PageControl1->setFont(style_.Font(15, true));
  PageControl1->addTab(BuildAccountTab(), WordText(WordId::MyAccount));
  PageControl1->addTab(BuildResultsTab(), WordText(WordId::MyResults));
  PageControl1->addTab(BuildTopTenTab(), WordText(WordId::Top10));
  // The About-me page is built non-clickable; only the President page's lines react to clicks.
  auto* tab4 = BuildProfileTab(&PhotoMe, AboutLine, "About", false);
  ButtonAva1 = MakeButton("ButtonAva1", WordText(WordId::Refresh), 120, style_, tab4);
  // The cast relies on BuildProfileTab giving the page a QHBoxLayout. Index 1 puts the refresh
  // button between the photo and the field grid.
  static_cast<QHBoxLayout*>(tab4->layout())->insertWidget(1, ButtonAva1, 0, Qt::AlignBottom);
  connect(ButtonAva1, &QAbstractButton::clicked, this, [this] { OpenProfileEditor(); });
  PageControl1->addTab(tab4, WordText(WordId::AboutMe));
  PageControl1->addTab(BuildProfileTab(&PhotoPresident, PresidentLine, "President", true),
                       WordText(WordId::President));

  QVBoxLayout* all = MakeFrame(style_);
  all->addWidget(PageControl1);
  AddOkButton(all, style_);
}

// The top ten is read first because Top[1] names the president, whose avatar is fetched further
// down. Results and the player's own profile are read only when logged in, and guests get
// registration defaults instead. Every tab is redrawn at the end from the updated session.
void TFAcc1::Refresh() {
  s_.RefreshTopTen();
  if (s_.LoggedIn()) s_.RefreshMyResults();
  s_.ReadMembers();
  if (s_.LoggedIn()) LoadOwn();
  s_.ReadTopProfile();
  if (!s_.Top[1].Nick.empty()) DownloadAvatar(addr_.avatars, s_.Top[1].Nick, &pics_.photo[2]);
  if (!s_.LoggedIn()) s_.PutRegistrationDefaults();
  RedrawMyAccount();
  RedrawMyResults();
  RedrawTopTen();
  RedrawAboutMe();
  RedrawPresident();
}

// A default-constructed QFont stands for no font given and becomes the style's size-15 font. A
// caller that really passes QFont() gets that replacement too.
QLabel* TFAcc1::Label(const QString& name, const QString& text, const QFont& font) {
  return MakeLabel(name, text, font == QFont() ? style_.Font(15) : font, this);
}

// Builds the grid in this row order: nick, password, hide toggle, city, e-mail, continent, country
// list, country name, sex, registration date, then the button row and the state row. Every handler
// here checks filling_ so that redraws do not write back into the session.
QWidget* TFAcc1::BuildAccountTab() {
  const FormStyle& style = style_;
  const QFont font = style.Font(15);
  const QFont bold = style.Font(15, true);
  auto lamp = [&](const QString& name) {
    auto* l = Label(name, "");
    l->setFixedSize(24, 24);
    return l;
  };
  auto* tab1 = new QWidget;
  auto* g1 = new QGridLayout(tab1);
  // Only boxes built with filtered set get AccountCharValidator. The country and date boxes are
  // read-only and written by code alone.
  auto edit = [&](const QString& name, int maxLen, bool filtered) {
    auto* e = new QLineEdit(tab1);
    e->setObjectName(name);
    e->setFont(font);
    e->setMaxLength(maxLen);
    if (filtered) e->setValidator(new AccountCharValidator(e));
    return e;
  };
  EditNick = edit("EditNick", 12, true);
  EditPw = edit("EditPw", 12, true);
  EditCity = edit("EditCity", 15, true);
  EditEMail = edit("EditEMail", 30, true);
  EditCountry = edit("EditCountry", 40, false);
  EditCountry->setReadOnly(true);
  // Below the country list, without a label of its own: the country's name.
  EditCountry->setAccessibleName(WordText(WordId::Country));
  EditDateR = edit("EditDateR", 20, false);
  EditDateR->setReadOnly(true);
  LampNick = lamp("LampNick");
  LampPw = lamp("LampPw");
  LampCity = lamp("LampCity");
  LampEMail = lamp("LampEMail");
  ComboContinent = new QComboBox(tab1);
  ComboContinent->setObjectName("ComboContinent");
  for (WordId w : {WordId::Europe, WordId::Asia, WordId::NorthAmerica, WordId::SouthAmerica,
                   WordId::Oceania, WordId::Africa})
    ComboContinent->addItem(WordText(w));
  ComboCountry = new QComboBox(tab1);
  ComboCountry->setObjectName("ComboCountry");
  ComboCountry->setMaxVisibleItems(15);
  ComboSex = new QComboBox(tab1);
  ComboSex->setObjectName("ComboSex");
  ComboSex->addItem(Pix(SexFace('M')), WordText(WordId::Male));
  ComboSex->addItem(Pix(SexFace('W')), WordText(WordId::Female));
  int row = 0;
  // Places a caption in column 0, the box in column 1 and an optional lamp in column 2, then moves
  // to the next row.
  auto put = [&](WordId w, QWidget* box, QLabel* l) {
    g1->addWidget(Label("", WordText(w), bold), row, 0);
    g1->addWidget(box, row, 1);
    if (l) g1->addWidget(l, row, 2);
    ++row;
  };
  put(WordId::Nick, EditNick, LampNick);
  put(WordId::Password, EditPw, LampPw);
  CheckBox1 = new QCheckBox(WordText(WordId::HidePassword), tab1);
  CheckBox1->setObjectName("CheckBox1");
  g1->addWidget(CheckBox1, row++, 1);
  // The toggle follows its box by Tab, not after every other control.
  QWidget::setTabOrder(EditPw, CheckBox1);
  QWidget::setTabOrder(CheckBox1, EditCity);
  put(WordId::City, EditCity, LampCity);
  put(WordId::EMail, EditEMail, LampEMail);
  put(WordId::Continent, ComboContinent, nullptr);
  put(WordId::Country, ComboCountry, nullptr);
  g1->addWidget(EditCountry, row++, 1);
  put(WordId::Sex, ComboSex, nullptr);
  put(WordId::RegistrationDate, EditDateR, nullptr);
  LabelFieldsOfGrid(g1);
  Button1 = MakeButton("Button1", WordText(WordId::CreateAnAccount), 200, style, tab1);
  Button2 = MakeButton("Button2", WordText(WordId::LoginToAccount), 200, style, tab1);
  Button3 = MakeButton("Button3", WordText(WordId::Save), 95, style, tab1);
  Button4 = MakeButton("Button4", WordText(WordId::Delete), 95, style, tab1);
  auto* buttons = new QHBoxLayout;
  for (QWidget* b : {static_cast<QWidget*>(Button1), static_cast<QWidget*>(Button2),
                     static_cast<QWidget*>(Button3), static_cast<QWidget*>(Button4)})
    buttons->addWidget(b);
  g1->addLayout(buttons, row++, 0, 1, 3);
  CheckBox2 = new QCheckBox(WordText(WordId::PlayGlobalRating), tab1);
  CheckBox2->setObjectName("CheckBox2");
  CheckBox2->setFont(bold);
  ImageState = Label("ImageState", "");
  auto* stateRow = new QHBoxLayout;
  stateRow->addWidget(ImageState);
  stateRow->addWidget(CheckBox2);
  stateRow->addStretch();
  LabelMembers = Label("LabelMembers", "", bold);
  stateRow->addWidget(LabelMembers);
  g1->addLayout(stateRow, row++, 0, 1, 3);
  // textChanged also fires on setText during RedrawMyAccount. The filling_ test stops those from
  // writing back. The comma expression runs both the store and UpdateButtons only when the change
  // came from the player.
  connect(EditNick, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!filling_) s_.User.Nick = Cp(t), UpdateButtons();
  });
  connect(EditPw, &QLineEdit::textChanged, this, [this](const QString& t) {
    // The password goes through SetPassword rather than being written into the field directly.
    if (!filling_) s_.SetPassword(Cp(t)), UpdateButtons();
  });
  connect(EditCity, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!filling_) s_.User.City = Cp(t), UpdateButtons();
  });
  connect(EditEMail, &QLineEdit::textChanged, this, [this](const QString& t) {
    if (!filling_) s_.User.EMail = Cp(t), UpdateButtons();
  });
  // Connected before the setChecked below so that the first check switches the box to password
  // echo.
  connect(CheckBox1, &QCheckBox::toggled, this,
          [this](bool on) { EditPw->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal); });
  // Hidden unless the player asks to see it: others may look at the screen.
  CheckBox1->setChecked(true);
  // After the session decides, RedrawMyAccount re-reads CheckBox2 from s_.State. If SetRatedPlay
  // leaves the state unchanged, the box snaps back, and filling_ keeps that reset from re-entering
  // here.
  connect(CheckBox2, &QCheckBox::toggled, this, [this](bool on) {
    if (filling_) return;
    s_.SetRatedPlay(on);
    RedrawMyAccount();
  });
  // Stores the continent as a digit in the code's first character, so index 2 (North America)
  // writes '3'. The list is then rebuilt for continent i+1. FillCountries holds filling_ while it
  // does so, which silences the country handler, so no country is written by this change.
  connect(ComboContinent, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (filling_) return;
    s_.User.Country2[0] = static_cast<char>('1' + i);
    FillCountries(i + 1);
  });
  // i is -1 while the list is cleared. The code and short name are taken from the chosen continent
  // and index, and the short name is shown in EditCountry.
  connect(ComboCountry, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (filling_ || i < 0) return;
    const int c = ComboContinent->currentIndex() + 1;
    s_.User.Country2 = CountryCode(c, i);
    s_.User.Country1 = CountryAt(c, i).shortName;
    EditCountry->setText(Shown(s_.User.Country1));
  });
  // Index 0 is the male item added first, and any other index stores 'W'.
  connect(ComboSex, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!filling_) s_.User.Sex = i == 0 ? 'M' : 'W';
  });
  connect(Button1, &QAbstractButton::clicked, this, [this] { CreateAccountClick(); });
  connect(Button2, &QAbstractButton::clicked, this, [this] { LoginOrLogoutClick(); });
  connect(Button3, &QAbstractButton::clicked, this, [this] { RememberLoginClick(); });
  connect(Button4, &QAbstractButton::clicked, this, [this] { ForgetLoginClick(); });
  return tab1;
}

// Rows 1..9 pair a caption with ResultValue[k]. Entry 0 of resultWords is never used, which keeps
// its indices equal to the grid rows and to RedrawMyResults' values array.
QWidget* TFAcc1::BuildResultsTab() {
  const FormStyle& style = style_;
  const QFont bold = style.Font(15, true);
  const QFont title = style.Font(18, true);
  auto* tab2 = new QWidget;
  auto* g2 = new QGridLayout(tab2);
  g2->addWidget(Label("LabelResults", WordText(WordId::InformationAboutYourGames), title), 0, 0, 1,
                2, Qt::AlignHCenter);
  const WordId resultWords[10] = {WordId::Game,        WordId::Game,         WordId::Player,
                                  WordId::Rating,      WordId::Place,        WordId::PlayedGames,
                                  WordId::MyBestScore, WordId::PlayedCycles, WordId::CurrentDeal,
                                  WordId::CurrentScore};
  // Row 0 holds the title and row 10 the refresh button.
  for (int k = 1; k <= 9; ++k) {
    g2->addWidget(Label("", WordText(resultWords[k]), bold), k, 0);
    ResultValue[k] = Label(QString("ResultValue%1").arg(k), "");
    g2->addWidget(ResultValue[k], k, 1);
  }
  ButtonRef2 = MakeButton("ButtonRef2", WordText(WordId::Refresh), 120, style, tab2);
  g2->addWidget(ButtonRef2, 10, 0, 1, 2, Qt::AlignHCenter);
  connect(ButtonRef2, &QAbstractButton::clicked, this, [this] { RefreshMyResultsClick(); });
  return tab2;
}

// The header sits on grid row 1, and rank k on row k+1. TopNoConnect spans rows 2..11 over the
// cells, and RedrawTopTen shows either it or the cells.
QWidget* TFAcc1::BuildTopTenTab() {
  const FormStyle& style = style_;
  const QFont bold = style.Font(15, true);
  const QFont title = style.Font(18, true);
  auto* tab3 = new QWidget;
  auto* g3 = new QGridLayout(tab3);
  g3->addWidget(Label("LabelTop", WordText(WordId::Top10BestRatedPlayers), title), 0, 0, 1, 6,
                Qt::AlignHCenter);
  const WordId heads[6] = {WordId::NumberSign, WordId::Nick, WordId::CountryLetter,
                           WordId::Sex,        WordId::City, WordId::Rating};
  for (int c = 0; c < 6; ++c) g3->addWidget(Label("", WordText(heads[c]), bold), 1, c);
  for (int k = 1; k <= 10; ++k)
    for (int c = 0; c < 6; ++c) {
      TopCell[k][c] = Label(QString("Top%1_%2").arg(k).arg(c), "");
      g3->addWidget(TopCell[k][c], k + 1, c);
    }
  TopNoConnect = Label("TopNoConnect", WordText(WordId::NoConnect), title);
  g3->addWidget(TopNoConnect, 2, 0, 10, 6, Qt::AlignCenter);
  ButtonRef3 = MakeButton("ButtonRef3", WordText(WordId::Refresh), 120, style, tab3);
  g3->addWidget(ButtonRef3, 12, 0, 1, 6, Qt::AlignHCenter);
  connect(ButtonRef3, &QAbstractButton::clicked, this, [this] { RefreshTopTenClick(); });
  return tab3;
}

// Writes the photo label through the photo pointer and fills lines with 14 labels. The page layout
// holds the photo at index 0 and the grid after it. Clickable lines pass their row index to
// PresidentLineClick.
QWidget* TFAcc1::BuildProfileTab(QLabel** photo, std::array<QLabel*, 14>& lines,
                                 const QString& prefix, bool clickable) {
  const QFont font = style_.Font(15);
  const QFont bold = style_.Font(15, true);
  auto* tab = new QWidget;
  auto* h = new QHBoxLayout(tab);
  *photo = Label(prefix + "Photo", "");
  h->addWidget(*photo, 0, Qt::AlignTop);
  auto* g = new QGridLayout;
  for (int k = 0; k < 14; ++k) {
    g->addWidget(Label("", WordText(kProfileWords[k]), bold), k, 0);
    auto* l = new ClickLabel(tab);
    l->setObjectName(QString("%1Line%2").arg(prefix).arg(k));
    l->setFont(font);
    if (clickable) {
      l->setCursor(Qt::PointingHandCursor);
      l->clicked = [this, k] { PresidentLineClick(k); };
    }
    lines[k] = l;
    g->addWidget(l, k, 1);
  }
  h->addLayout(g, 1);
  return tab;
}

// The old picture is dropped before downloading, so a failed download does not leave another
// account's photo. The profile read replaces User.Info outright.
void TFAcc1::LoadOwn() {
  pics_.photo[1] = QImage();
  DownloadAvatar(addr_.avatars, s_.User.Nick, &pics_.photo[1]);
  s_.User.Info = s_.Web().ReadProfile(s_.User.Nick);
}

// The previous filling_ value is restored rather than cleared, because RedrawMyAccount calls this
// while it already holds filling_ and must keep it until its own end.
void TFAcc1::FillCountries(int continent) {
  const bool was = filling_;
  filling_ = true;
  ComboCountry->clear();
  for (int i = 0; i < CountryCount(continent); ++i) {
    const Country& k = CountryAt(continent, i);
    // Each item shows the country's flag and its Russian name when LanguageIndex() is 1, otherwise
    // its English name.
    ComboCountry->addItem(Pix(CountryFlag(CountryCode(continent, i))),
                          QString::fromUtf8(LanguageIndex() == 1 ? k.russian : k.english));
  }
  filling_ = was;
}

// CheckAccountField kinds are 1 for nick, 2 for city, 3 for password and 4 for e-mail. Creating
// needs a guest with nick and city at 2 or more and password and e-mail at exactly 3. While
// RatedRunning is set, every action and entry box is disabled.
void TFAcc1::UpdateButtons() {
  const TKuvUser& u = s_.User;
  const int nick = CheckAccountField(u.Nick, 1), pw = CheckAccountField(u.Pw, 3),
            city = CheckAccountField(u.City, 2), mail = CheckAccountField(u.EMail, 4);
  const bool guest = s_.State == AccountState::Guest;
  const bool locked = s_.RatedRunning;
  Button1->setEnabled(!locked && guest && nick >= 2 && city >= 2 && pw == 3 && mail == 3);
  // A logged-in player can always sign out. A guest can log in once nick and password pass.
  Button2->setEnabled(!locked && (!guest || (nick >= 2 && pw == 3)));
  Button2->setText(WordText(guest ? WordId::LoginToAccount : WordId::SignOut));
  const bool saved = s_.UserFileExists();
  // Exactly one of Save and Delete is enabled, chosen by whether the user file exists. Both are
  // off while a rated game runs.
  Button3->setEnabled(!locked && !saved);
  Button4->setEnabled(!locked && saved);
  CheckBox2->setEnabled(ratedSwitchable_ && s_.RatedPlayAllowed());
  for (QWidget* w : std::initializer_list<QWidget*>{EditNick, EditPw, EditCity, EditEMail,
                                                    ComboContinent, ComboCountry, ComboSex})
    w->setEnabled(!locked && guest);
  auto lampOf = [](QLabel* l, int check) {
    l->setPixmap(Pix(StatePicture(check == 1   ? AccountState::Guest
                                  : check == 2 ? AccountState::LoggedIn
                                               : AccountState::RatedPlay,
                                  true)));
  };
  lampOf(LampNick, nick);
  lampOf(LampPw, pw);
  lampOf(LampCity, city);
  lampOf(LampEMail, mail);
}

// filling_ stays set for the whole refill so the handlers ignore every setText and
// setCurrentIndex. UpdateButtons runs last so the lamps and buttons match the new texts.
void TFAcc1::RedrawMyAccount() {
  filling_ = true;
  const TKuvUser& u = s_.User;
  EditNick->setText(Shown(u.Nick));
  EditPw->setText(Shown(u.Pw));
  // A stored "#" is shown as an empty box.
  EditCity->setText(u.City == "#" ? QString() : Shown(u.City));
  EditEMail->setText(u.EMail == "#" ? QString() : Shown(u.EMail));
  EditDateR->setText(Shown(u.DateR));
  int c = 1, n = 1;
  // A code that fails to parse falls back to continent 1, country 0. A code parsing to continent
  // 3, country 5 selects continent index 2 and country index 5.
  if (!ParseCountryCode(u.Country2, &c, &n)) c = 1, n = 0;
  ComboContinent->setCurrentIndex(c - 1);
  // Called directly because the continent handler is muted while filling.
  FillCountries(c);
  ComboCountry->setCurrentIndex(n);
  EditCountry->setText(Shown(u.Country1));
  ComboSex->setCurrentIndex(u.Sex == 'M' ? 0 : 1);
  CheckBox2->setChecked(s_.State == AccountState::RatedPlay);
  ImageState->setPixmap(Pix(StatePicture(s_.State, false)));
  // A negative member count hides the label.
  LabelMembers->setText(
      s_.Members >= 0 ? WordText(WordId::ClubMembers) + QString::number(s_.Members) : QString());
  filling_ = false;
  UpdateButtons();
}

// Values appear only when logged in and the results were read. Otherwise row 1 shows NoConnect and
// rows 2..9 are blank. values[0] is a placeholder so indices match the rows.
void TFAcc1::RedrawMyResults() {
  const bool shown = s_.LoggedIn() && s_.ResultsRead;
  const TKuvGame& g = s_.Game;
  const QString values[10] = {QString(),
                              WordText(WordId::GameName),
                              Shown(s_.User.Nick),
                              RatingText3(g.Rating),
                              QString::number(g.Place),
                              QString::number(g.Kon),
                              QString::number(g.Best),
                              QString::number(g.Sessions),
                              QString::number(g.KonL),
                              QString::number(g.Score)};
  for (int k = 1; k <= 9; ++k)
    ResultValue[k]->setText(shown ? values[k] : (k == 1 ? WordText(WordId::NoConnect) : QString()));
}

// Every cell is cleared on each pass so no stale text or pixmap survives. Rank rows without a nick
// stay visible but blank whenever the list was read.
void TFAcc1::RedrawTopTen() {
  TopNoConnect->setVisible(!s_.TopRead);
  for (int k = 1; k <= 10; ++k) {
    const TKuvTop10& t = s_.Top[k];
    const bool shown = s_.TopRead && !t.Nick.empty();
    for (int c = 0; c < 6; ++c) {
      TopCell[k][c]->clear();
      TopCell[k][c]->setVisible(s_.TopRead);
    }
    if (!shown) continue;
    TopCell[k][0]->setText(QString::number(k));
    TopCell[k][1]->setText(Shown(t.Nick));
    TopCell[k][2]->setPixmap(Pix(CountryFlag(t.Country)));
    TopCell[k][3]->setPixmap(Pix(SexFace(t.Sex)));
    TopCell[k][4]->setText(Shown(t.City));
    TopCell[k][5]->setText(RatingText3(t.Rating));
  }
}

// The profile is copied because Fields needs a modifiable TInfo14. Guests see blank lines and the
// no-photo frame for their sex.
void TFAcc1::RedrawAboutMe() {
  TInfo14 info = s_.User.Info;
  const auto f = Fields(info);
  for (int k = 0; k < 14; ++k) AboutLine[k]->setText(s_.LoggedIn() ? Shown(*f[k]) : QString());
  PhotoMe->setPixmap(Pix(FramedPhoto(s_.LoggedIn() ? pics_.photo[1] : QImage(), s_.User.Sex)));
  ButtonAva1->setEnabled(s_.LoggedIn() && !s_.RatedRunning);
}

// Index 4 is the President tab, named as the president of the order followed by the quoted game
// name.
void TFAcc1::RedrawPresident() {
  PageControl1->setTabText(
      4, WordText(WordId::PresidentOfTheOrder) + " \"" + WordText(WordId::GameName) + "\"");
  // Shown whatever the login state. The president's photo is used only when the top list has a
  // first-place nick.
  TInfo14 info = s_.TopInfo;
  const auto f = Fields(info);
  for (int k = 0; k < 14; ++k) PresidentLine[k]->setText(Shown(*f[k]));
  PhotoPresident->setPixmap(
      Pix(FramedPhoto(s_.Top[1].Nick.empty() ? QImage() : pics_.photo[2], s_.Top[1].Sex)));
}

// Ignores the call while the button is disabled, whatever its source. Without a today_ source, the
// date sent is "00.00.0000".
void TFAcc1::CreateAccountClick() {
  if (!Button1->isEnabled()) return;
  const int r = s_.CreateAccount(today_ ? today_() : std::string("00.00.0000"));
  // 0 means created and 1 means the nick is taken; any other result is reported as a general
  // failure.
  const WordId w = r == 0   ? WordId::YourAccountHasBeenSuccessfullyCreated
                   : r == 1 ? WordId::TheClubAlreadyHasAPlayerWithTheSameNick
                            : WordId::CouldNotCreateAccount;
  TellFrom(this, WordText(w));
  if (r == 0) pics_.photo[1] = QImage();  // a new account has no photo yet
  RedrawMyAccount();
  RedrawMyResults();
  RedrawAboutMe();
}

void TFAcc1::LoginOrLogoutClick() {
  if (!Button2->isEnabled()) return;
  // Read before the call, since LoginOrLogout flips the state and this decides which branch
  // follows.
  const bool wasIn = s_.LoggedIn();
  if (!s_.LoginOrLogout()) {
    TellFrom(this, WordText(WordId::LoginFailed));
  } else if (wasIn) {
    // Signing out drops the player's photo so the next guest view shows the placeholder.
    pics_.photo[1] = QImage();
  } else {
    // After logging in, the player's avatar is cleared and fetched anew, and the president's
    // avatar is fetched again.
    pics_.photo[1] = QImage();
    DownloadAvatar(addr_.avatars, s_.User.Nick, &pics_.photo[1]);
    if (!s_.Top[1].Nick.empty()) DownloadAvatar(addr_.avatars, s_.Top[1].Nick, &pics_.photo[2]);
  }
  RedrawMyAccount();
  RedrawMyResults();
  RedrawAboutMe();
  RedrawPresident();
}

void TFAcc1::RememberLoginClick() {
  // Creates the user file, so the UpdateButtons call that follows swaps Save off and Delete on.
  s_.RememberLogin();
  UpdateButtons();
}

void TFAcc1::ForgetLoginClick() {
  s_.ForgetLogin();
  UpdateButtons();
}

void TFAcc1::RefreshMyResultsClick() {
  s_.RefreshMyResults();
  RedrawMyResults();
}

void TFAcc1::RefreshTopTenClick() {
  s_.RefreshTopTen();
  RedrawTopTen();
}

// The editor runs modally and may change the player's own photo in pics_. Afterwards the top
// profile is read again, because the player may be the president, and both profile pages are
// redrawn.
void TFAcc1::OpenProfileEditor() {
  if (!s_.LoggedIn()) return;
  TFAcc2 editor(s_, addr_, pics_, style_, this);
  editor.exec();
  s_.ReadTopProfile();
  if (!s_.Top[1].Nick.empty()) DownloadAvatar(addr_.avatars, s_.Top[1].Nick, &pics_.photo[2]);
  RedrawAboutMe();
  RedrawPresident();
}

// Row indices follow kProfileWords. Empty values do nothing, and neither do rows 0 and 1 (the
// names), which are neither copied nor opened.
void TFAcc1::PresidentLineClick(int field) {
  TInfo14 info = s_.TopInfo;
  const QString text = Shown(*Fields(info)[field]);
  if (text.isEmpty()) return;
  // About, Telephone, public e-mail, Skype and Telegram are copied; the rest are addresses.
  const bool copied = field == 2 || field == 3 || field == 4 || field == 5 || field == 9;
  if (copied) {
    TheDesktop().CopyText(text);
    TellFrom(this, WordText(WordId::CopiedToClipboard));
  } else if (field >= 6) {
    TheDesktop().OpenLink(text);
  }
}

// --- TFAcc2 ---

TFAcc2::TFAcc2(AccountSession& session, const BuiltInAddresses& addresses,
               AccountPictures& pictures, const FormStyle& style, QWidget* parent)
    : TRecordDialog(parent), s_(session), addr_(addresses), pics_(pictures) {
  // Each box starts with the player's stored value. textEdited fires only for the player's typing,
  // so filling the boxes leaves Update disabled. Edit object names count from 1.
  setObjectName("FAcc2");
  setWindowTitle(WordText(WordId::MyAccount));
  const QFont font = style.Font(15);
  const QFont bold = style.Font(15, true);
  auto* note = MakeLabel(
      "LabelNote", WordText(WordId::ThisInformationMayBeVisibleToOtherClubMembers), bold, this);
  auto* g = new QGridLayout;
  TInfo14 info = s_.User.Info;
  const auto f = Fields(info);
  for (int k = 0; k < 14; ++k) {
    g->addWidget(MakeLabel("", WordText(kProfileWords[k]), bold, this), k, 0);
    Edit[k] = new QLineEdit(Shown(*f[k]), this);
    Edit[k]->setObjectName(QString("Edit%1").arg(k + 1));
    Edit[k]->setFont(font);
    Edit[k]->setMaxLength(kProfileLimits[k]);
    Edit[k]->setMinimumWidth(style.Len(320));
    g->addWidget(Edit[k], k, 1);
    connect(Edit[k], &QLineEdit::textEdited, this, [this] { ButtonUpdate->setEnabled(true); });
  }
  LabelFieldsOfGrid(g);
  // Clicking the photo opens the file chooser. The preview starts from the player's current
  // avatar.
  auto* photo = new ClickLabel(this);
  photo->setObjectName("ImagePhoto");
  photo->setCursor(Qt::PointingHandCursor);
  photo->setPixmap(Pix(FramedPhoto(pics_.photo[1], s_.User.Sex)));
  photo->clicked = [this] { PhotoClick(); };
  Photo = photo;
  ButtonUpdate = MakeButton("ButtonUpdate", WordText(WordId::UpdateInfo), 160, style, this);
  ButtonPhoto = MakeButton("ButtonPhoto", WordText(WordId::RefreshPhoto), 160, style, this);
  // Both actions start disabled. Update waits for a typed change and Photo waits for an accepted
  // file.
  ButtonUpdate->setEnabled(false);
  ButtonPhoto->setEnabled(false);
  connect(ButtonUpdate, &QAbstractButton::clicked, this, [this] { UpdateInfoClick(); });
  connect(ButtonPhoto, &QAbstractButton::clicked, this, [this] { RefreshPhotoClick(); });

  QVBoxLayout* all = MakeFrame(style);
  all->addWidget(note);
  auto* h = new QHBoxLayout;
  auto* left = new QVBoxLayout;
  left->addWidget(Photo);
  left->addWidget(ButtonPhoto, 0, Qt::AlignHCenter);
  left->addStretch();
  h->addLayout(left);
  auto* right = new QVBoxLayout;
  right->addLayout(g);
  right->addWidget(ButtonUpdate, 0, Qt::AlignHCenter);
  h->addLayout(right);
  all->addLayout(h);
  AddOkButton(all, style);
}

// Builds a fresh profile from all 14 boxes. On failure the button stays enabled so the player can
// retry. On success the profile is read back so User.Info holds what the service stored.
void TFAcc2::UpdateInfoClick() {
  TInfo14 info;
  const auto f = Fields(info);
  for (int k = 0; k < 14; ++k) *f[k] = Cp(Edit[k]->text());
  if (!s_.Web().SaveProfile(s_.User.Nick, s_.User.Pw, info)) return;  // stays enabled
  ButtonUpdate->setEnabled(false);
  s_.User.Info = s_.Web().ReadProfile(s_.User.Nick);
}

// Only a file that passes AcceptablePhoto is kept in chosen_ for RefreshPhotoClick, and only then
// is the preview replaced and the upload button enabled.
void TFAcc2::PhotoClick() {
  const QString path =
      TheDesktop().ChooseFile(parentWidget(), WordText(WordId::ChoosePhoto), "JPEG (*.jpg *.jpeg)");
  if (path.isEmpty()) return;
  if (!AcceptablePhoto(path)) {
    TellFrom(this, WordText(WordId::ThePhotoMustBeInJpgFormat200x250PixelsInSize));
    return;
  }
  chosen_ = path;
  Photo->setPixmap(Pix(FramedPhoto(QImage(path), s_.User.Sex)));
  ButtonPhoto->setEnabled(true);
}

// Uploads the chosen file under nick + ".jpg", the name DownloadAvatar requests, and then
// refetches it into photo[1]. A failed read or upload keeps the button enabled. The refetch's
// result is not checked, so photo[1] keeps its old picture if it fails.
void TFAcc2::RefreshPhotoClick() {
  QFile f(chosen_);
  bool ok = f.open(QIODevice::ReadOnly);
  const QByteArray bytes = ok ? f.readAll() : QByteArray();
  if (ok) {
    FtpTarget t{addr_.ftpHost, addr_.ftpPort, addr_.ftpUser, addr_.ftpPassword, addr_.ftpFolder};
    ok = FtpUpload(t, s_.User.Nick + ".jpg", bytes.toStdString());
  }
  if (!ok) {
    TellFrom(this, WordText(WordId::FailedToUploadPhotoToServer));
    return;
  }
  DownloadAvatar(addr_.avatars, s_.User.Nick, &pics_.photo[1]);
  ButtonPhoto->setEnabled(false);
}

// --- TFStat ---

TFStat::TFStat(WebServices& web, Settings& settings, std::function<void()> saveSettings,
               const FormStyle& style, QWidget* parent)
    : TRecordDialog(parent), web_(web), settings_(settings), save_(std::move(saveSettings)) {
  // Rows 1..10 pair a caption with Value[k], and entry 0 of rows is never used. ReadNow runs at
  // the end because it needs the labels and the like button.
  setObjectName("FStat");
  setWindowTitle(WordText(WordId::Statistics));
  const QFont bold = style.Font(15, true);
  auto* head = MakeLabel("LabelHead", WordText(WordId::WorldStats), style.Font(20, true), this);
  head->setAlignment(Qt::AlignCenter);
  const WordId rows[11] = {WordId::Statistics,
                           WordId::NumberOfStarts,
                           WordId::NumberOfUniqueStarts,
                           WordId::Likes,
                           WordId::LastLike,
                           WordId::GamesPlayedWithPc,
                           WordId::CyclesPlayedWithPc,
                           WordId::WinningPeopleGameWithPc,
                           WordId::LossOfPeopleGameWithPc,
                           WordId::GamesPlayedNet,
                           WordId::GamesPlayedOnline};
  auto* g = new QGridLayout;
  for (int k = 1; k <= 10; ++k) {
    g->addWidget(MakeLabel("", WordText(rows[k]), bold, this), k, 0);
    Value[k] = MakeLabel(QString("Value%1").arg(k), "", bold, this);
    Value[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Value[k]->setMinimumWidth(style.Len(110));
    g->addWidget(Value[k], k, 1);
  }
  QString since = WordText(WordId::ThisStatisticIsMaintainedSinceVersion52);
  // Drops the translated sentence's last four characters and appends a space and a different
  // number. Text shorter than four characters leaves only the appended part.
  since = since.left(std::max<qsizetype>(0, since.size() - 4)) + " 5.6";
  auto* note = MakeLabel("LabelNote", since, style.Font(13), this);
  ButtonLike = MakeButton("ButtonLike", WordText(WordId::ILikeThisGame), 220, style, this);
  connect(ButtonLike, &QAbstractButton::clicked, this, [this] { SendLikeAction(); });
  QVBoxLayout* all = MakeFrame(style);
  all->addWidget(head);
  all->addLayout(g);
  all->addWidget(note);
  all->addWidget(ButtonLike, 0, Qt::AlignHCenter);
  AddOkButton(all, style);
  ReadNow();
}

// All values are cleared first. On failure only row 1 shows NoConnect. The like button stays
// disabled once a like was recorded in the settings.
void TFStat::ReadNow() {
  const bool ok = web_.ReadStatistics(kServiceGame, &stat_);
  for (int k = 1; k <= 10; ++k) Value[k]->clear();
  if (!ok) {
    Value[1]->setText(WordText(WordId::NoConnect));
  } else {
    // Row 4 is the last liker's name, not a number, so it has a 0 placeholder here and is
    // overwritten just after.
    const long long v[11] = {0,
                             stat_.Stat1,
                             stat_.Stat2,
                             stat_.Stat3,
                             0,
                             stat_.StatX[1],
                             stat_.StatX[2],
                             stat_.StatX[3],
                             stat_.StatX[4],
                             stat_.StatX[5],
                             stat_.StatX[6]};
    for (int k = 1; k <= 10; ++k) Value[k]->setText(QString::number(v[k]));
    // A "#" from the service stands for no liker and is shown blank.
    Value[4]->setText(stat_.Stat4 == "#" ? QString() : Shown(stat_.Stat4));
  }
  ButtonLike->setEnabled(!settings_.LikeSent);
}

// Returns at once if a like was already sent.
void TFStat::SendLikeAction() {
  if (settings_.LikeSent) return;
  std::string nick = settings_.PassportNick;
  // A passport nick of "Incognito" makes the player supply a nick first. The dialog repeats until
  // the name passes CheckNameField for kind 1. A cancel or an empty answer returns without sending
  // anything.
  if (nick == "Incognito") {
    for (;;) {
      bool ok = false;
      QString answer = TheDesktop().AskLine(parentWidget(), WordText(WordId::Nick),
                                            WordText(WordId::Nick), QString(), &ok);
      if (!ok) answer.clear();
      if (answer.isEmpty()) return;
      nick = Cp(answer.trimmed());
      if (CheckNameField(nick, 1) != 1) break;
    }
    // Kept to at most 12 bytes and saved before sending, so the chosen nick persists even if the
    // send fails.
    settings_.PassportNick = nick.substr(0, 12);
    if (save_) save_();
  }
  if (!web_.SendLike(1, settings_.PassportNick)) return;
  ButtonLike->setEnabled(false);
  stat_.Stat3 += 1;
  stat_.Stat4 = settings_.PassportNick;
  // The count is bumped only where a number was showing, not over a blank or NoConnect row.
  if (!Value[3]->text().isEmpty() && Value[3]->text() != WordText(WordId::NoConnect))
    Value[3]->setText(QString::number(stat_.Stat3));
  Value[4]->setText(Shown(stat_.Stat4));
  // Saving LikeSent keeps the button disabled on later openings, through ReadNow.
  settings_.LikeSent = true;
  if (save_) save_();
}

// With distributionTag set, nothing is sent and false is returned.
bool ReportLaunch(WebServices& web, Settings& settings, bool distributionTag) {
  if (distributionTag) return false;
  // The launch counts as unique until the first report succeeds. A failed send keeps it unique for
  // the next launch. This function only sets the flag, so persisting it is left to the caller.
  const int unique = settings.LaunchReported ? 0 : 1;
  const bool ok = web.SendLaunchReport(1, unique);
  if (ok && unique == 1) settings.LaunchReported = true;
  return ok;
}

}  // namespace zarnet
