// SPDX-License-Identifier: GPL-3.0-or-later
// Writes screenshots of the intro, the menu, a deal in progress and the end
// of a deal, in the small and the large window, into a folder; the built-in
// deck in four colours; and the menu
// and a finished deal in each of the ten languages in both windows. Every
// deal is the same fixed one, so two builds' pictures can be compared; the
// flights of a fixed deal with card flights on are listed in flights_*.txt.
// Usage: zarnet-screens OUTDIR [desk|fourcolour]; "desk" writes only the large
// table at fonts of 150 % in the graphics library's design, in two languages;
// "fourcolour" only the built-in deck in four colours.
//        zarnet-screens --metadata OUTDIR   (the desktop metadata's three shots only)
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/form_end_game.h"
#include "app/main_window.h"
#include "base/atomic_file.h"
#include "engine/engine.h"
#include "records/player_list.h"
#include "table/desktop.h"
#include "table/form_options.h"
#include "table/settings.h"

using namespace zarnet;

namespace {

void Save(QWidget& w, const QString& path) {
  if (!w.grab().save(path)) std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The shuffle's seed of every deal shown.
constexpr uint64_t kDealSeed = 3;

const char* const kLanguageTags[10] = {"en", "ru", "de", "fr", "es", "zh", "it", "cs", "ja", "ko"};

std::string MakeFolder(const QTemporaryDir& dir, int windowMode, int language, bool fly = false,
                       bool fourColour = false) {
  const std::string folder = dir.path().toStdString();
  ReplaceFile(folder + "/" + kClubListName, InstallationList());
  ReplaceFile(folder + "/" + kNetListName, InstallationList());
  Settings s = DefaultSettings("Mr.X");
  s.WindowMode = windowMode;
  s.OptFlyCards = fly;
  s.Language = language;
  s.FourColourSuits = fourColour;
  SaveSettings(folder, s);
  return folder;
}

// Windows that open nothing; the welcome dialog admits Anna.
class AnnaWindows : public NoWindows {
 public:
  WelcomeResult OpenWelcome(int) override { return {true, "Anna", {}}; }
};

// The real desktop, but every question answered Yes without a box.
class YesDesktop : public Desktop {
 public:
  void Tell(QWidget* parent, const QString& title, const QString& text, Tone tone) override {
    real_.Tell(parent, title, text, tone);
  }
  void Notice(QWidget* parent, const QStringList& lines) override { real_.Notice(parent, lines); }
  bool AskYesNo(QWidget*, const QString&, const QString&) override { return true; }
  QString AskLine(QWidget* parent, const QString& title, const QString& label, const QString& text,
                  bool* ok) override {
    return real_.AskLine(parent, title, label, text, ok);
  }
  QString ChooseFile(QWidget* parent, const QString& title, const QString& filter) override {
    return real_.ChooseFile(parent, title, filter);
  }
  void OpenLink(const QString& address) override { real_.OpenLink(address); }
  void CopyText(const QString& text) override { real_.CopyText(text); }

 private:
  Desktop& real_ = TheDesktop();
};

// Plays on until the deal is over: the computer on the timer, the player slot 1.
void PlayOut(TForm1& form) {
  for (int guard = 0; guard < 400 && !form.ProgramShown().game.gs.DealOver; ++guard) {
    form.Timer1Timer();
    if (form.ProgramShown().game.gs.Turn == 2) form.PlaySlot(1);
    if (form.ProgramShown().game.gs.Turn == kTurnTrickDone && !form.ProgramShown().game.gs.DealOver)
      form.Button7Click();
  }
}

// Plays up to `tricks` tricks of the deal under way, the player on slot 1,
// collecting each but the last when `collectLast` is false; `after` sees each.
void PlayTricks(TForm1& form, int tricks, bool collectLast = true,
                const std::function<void(int)>& after = {}) {
  const GameState& gs = form.ProgramShown().game.gs;
  for (int step = 0; step < tricks && !gs.DealOver; ++step) {
    form.Timer1Timer();
    if (gs.Turn == 2) form.PlaySlot(1);
    form.Timer1Timer();
    if (after) after(step);
    if (gs.Turn == kTurnTrickDone && !gs.DealOver && (collectLast || step < tricks - 1))
      form.Button7Click();
  }
}

// The game's window on a folder of its own, no pauses, Anna welcomed.
struct ShotWindow {
  // `prepare` may change the folder before the program reads it.
  explicit ShotWindow(int windowMode, int language = 0, bool fly = false, bool fourColour = false,
                      const std::function<void(const std::string&)>& prepare = {})
      : folder(MakeFolder(dir, windowMode, language, fly, fourColour)),
        program((prepare ? prepare(folder) : void(), folder)),
        form(program) {
    form.Table().PauseScale = 0;
    form.UseWindows(windows);
  }

  // Shown, past the intro, at the menu.
  void ToMenu() {
    form.show();
    form.RunStartUp();
    form.EndIntro();
    QTest::qWait(50);
  }

  // The fixed deal dealt and begun.
  void BeginFixedDeal() {
    form.ProgramShown().game.rng.Seed(kDealSeed);
    form.MenuLineClick(kSlotNewPlayer);
    form.Button7Click();
  }

  QTemporaryDir dir;
  std::string folder;
  Program program;
  TForm1 form;
  AnnaWindows windows;
};

// The menu and a finished deal in one language.
void LanguageShots(const QString& out, int windowMode, const QString& tag, int language) {
  ShotWindow w(windowMode, language);
  TForm1& form = w.form;
  w.ToMenu();
  const QString name = QString("%1_%2").arg(kLanguageTags[language], tag);
  Save(form, out + "/lang_menu_" + name + ".png");
  w.BeginFixedDeal();
  PlayOut(form);
  Save(form, out + "/lang_table_" + name + ".png");
}

void Shots(const QString& out, int windowMode, const QString& tag) {
  ShotWindow w(windowMode);
  TForm1& form = w.form;
  form.show();
  QTest::qWait(50);
  for (int i = 0; i < 40; ++i) form.IntroTick();
  Save(form, out + "/intro_" + tag + ".png");
  form.EndIntro();
  QTest::qWait(50);
  Save(form, out + "/menu_" + tag + ".png");
  // A day with two holidays beside the menu.
  form.findChild<TCalendar*>()->Now = [] { return QDateTime(QDate(2025, 2, 2), QTime(12, 0)); };
  form.LayoutMenuScreen();
  QTest::qWait(50);
  Save(form, out + "/menu_calendar_" + tag + ".png");
  form.ProgramShown().game.rng.Seed(kDealSeed);
  form.MenuLineClick(kSlotNewPlayer);
  Save(form, out + "/dealt_" + tag + ".png");
  form.Button7Click();
  PlayTricks(form, 12, true, [&](int step) {
    if (step == 4) Save(form, out + "/trick_" + tag + ".png");
  });
  Save(form, out + "/deal_" + tag + ".png");
  PlayOut(form);
  Save(form, out + "/dealover_" + tag + ".png");
  // The end of a game with a first place.
  FormStyle style;
  style.scale = form.Scale();
  EndGameData data;
  data.place = 1;
  data.score = 1234;
  data.animate = false;
  TFormEndGame end(data, style, &form);
  end.show();
  QTest::qWait(50);
  Save(end, out + "/endgame_" + tag + ".png");
  if (windowMode == 1) {
    // Every tab of the options window.
    TFormOptions options(form.ProgramShown().settings, form, form.ProgramShown().ProgramFolder,
                         &form.Art(), &form);
    options.show();
    if (auto* tabs = options.findChild<QTabWidget*>()) {
      for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QTest::qWait(20);
        Save(options, out + QString("/options_tab%1.png").arg(i + 1));
      }
    }
  }
}

// The built-in deck in four colours: a deal under way, and every card of the
// deck on one sheet.
void FourColourShots(const QString& out, int windowMode, const QString& tag) {
  ShotWindow w(windowMode, 0, false, true);
  TForm1& form = w.form;
  w.ToMenu();
  w.BeginFixedDeal();
  PlayTricks(form, 5);
  Save(form, out + "/fourcolour_table_" + tag + ".png");
  const CardArt& art = form.Art();
  QImage sheet(10 * (art.CardWidth + 4) + 4, 4 * (art.CardHeight + 4) + 4, QImage::Format_ARGB32);
  sheet.fill(QColor(0x20, 0x60, 0x30));
  for (int n = 1; n <= 40; ++n)
    art.DrawCard(4 + ((n - 1) % 10) * (art.CardWidth + 4),
                 4 + ((n - 1) / 10) * (art.CardHeight + 4), CardFromNumber(n).code, sheet);
  if (!sheet.save(out + "/fourcolour_deck_" + tag + ".png"))
    std::fprintf(stderr, "cannot write the sheet\n");
}

// A fixed deal played out with card flights on: each flight's start and
// target in window pixels, one line each, and the table at the end.
void Flights(const QString& out, int windowMode, const QString& tag) {
  ShotWindow w(windowMode, 0, true);
  TForm1& form = w.form;
  QFile log(out + "/flights_" + tag + ".txt");
  if (!log.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(log.fileName()));
    return;
  }
  form.Table().OnFlightBegins = [&log](QPoint from, QPoint to) {
    log.write(
        QString("%1 %2 %3 %4\n").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()).toUtf8());
  };
  w.ToMenu();
  w.BeginFixedDeal();
  PlayOut(form);
  Save(form, out + "/flights_" + tag + ".png");
}

// The table as a regular player sees it: the large window, fonts at 150 %,
// the graphics library's design on both screens, a net game's padded names
// on the plates, mid-deal with the panels filled; English and Russian.
void DeskShots(const QString& out) {
  for (int language : {0, 1}) {
    ShotWindow w(5, language, false, false, [](const std::string& folder) {
      // The libraries the build made, where the program looks for them.
      for (const QFileInfo& lib :
           QDir(QCoreApplication::applicationDirPath()).entryInfoList({"*.dll"}))
        QFile::link(lib.absoluteFilePath(),
                    QDir(QString::fromStdString(folder)).filePath(lib.fileName()));
      Settings s = LoadSettings(folder, "Mr.X");
      for (FontRole& f : s.Fonts) f.percentage = 150;
      s.MenuDesign = s.TableDesign = true;
      SaveSettings(folder, s);
    });
    TForm1& form = w.form;
    w.ToMenu();
    const QString tag = kLanguageTags[language];
    Save(form, out + "/desk_menu_" + tag + ".png");
    w.BeginFixedDeal();
    PlayTricks(form, 7, false);
    form.Table().DrawNamePlate(1, "Boris" + std::string(15, ' '), 'y');
    form.Table().DrawNamePlate(2, "Anna" + std::string(16, ' '), 'y');
    Save(form, out + "/desk_table_" + tag + ".png");
  }
}

// The shots the desktop metadata names, from the fixed deal so every build takes the
// same: the menu and a deal under way in the large window, the end of the deal in
// the small one. False when a shot has not its window's size or two are alike.
bool MetadataShots(const QString& out) {
  struct Shot {
    QString name;
    QImage image;
    QSize size;
  };
  std::vector<Shot> shots;
  for (const int windowMode : {5, 1}) {
    ShotWindow w(windowMode);
    TForm1& form = w.form;
    w.ToMenu();
    const QSize size = windowMode == 5 ? QSize(1520, 1000) : QSize(760, 500);
    if (windowMode == 5) shots.push_back({"menu_large", form.grab().toImage(), size});
    w.BeginFixedDeal();
    if (windowMode == 5) {
      PlayTricks(form, 5);
      if (form.ProgramShown().game.gs.DealOver) {
        std::fprintf(stderr, "zarnet-screens: the fixed deal ended before its picture\n");
        return false;
      }
      shots.push_back({"deal_large", form.grab().toImage(), size});
    } else {
      PlayOut(form);
      shots.push_back({"dealover_small", form.grab().toImage(), size});
    }
  }
  bool ok = true;
  for (size_t i = 0; i < shots.size(); ++i) {
    const Shot& shot = shots[i];
    if (shot.image.size() != shot.size) {
      std::fprintf(stderr, "zarnet-screens: %s is %dx%d, not %dx%d (is the screen large enough?)\n",
                   qPrintable(shot.name), shot.image.width(), shot.image.height(),
                   shot.size.width(), shot.size.height());
      ok = false;
    }
    for (size_t j = 0; j < i; ++j) {
      if (shots[j].image == shot.image) {
        std::fprintf(stderr, "zarnet-screens: %s and %s are alike\n", qPrintable(shots[j].name),
                     qPrintable(shot.name));
        ok = false;
      }
    }
    if (!shot.image.save(out + "/" + shot.name + ".png")) {
      std::fprintf(stderr, "zarnet-screens: cannot write %s\n",
                   qPrintable(out + "/" + shot.name + ".png"));
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: zarnet-screens OUTDIR [desk|fourcolour] | --metadata OUTDIR\n");
    return 2;
  }
  const bool metadata = argc == 3 && QByteArray(argv[1]) == "--metadata";
  const QString out = argv[metadata ? 2 : 1];
  QDir().mkpath(out);
  YesDesktop desktop;
  UseDesktop(&desktop);
  if (metadata) return MetadataShots(out) ? 0 : 1;
  if (argc > 2 && QString(argv[2]) == "fourcolour") {
    FourColourShots(out, 1, "small");
    FourColourShots(out, 5, "large");
    return 0;
  }
  if (argc > 2 && QString(argv[2]) == "desk") {
    DeskShots(out);
    return 0;
  }
  Shots(out, 1, "small");
  Shots(out, 5, "large");
  FourColourShots(out, 1, "small");
  FourColourShots(out, 5, "large");
  Flights(out, 1, "small");
  Flights(out, 5, "large");
  for (int language = 0; language < 10; ++language) {
    LanguageShots(out, 1, "small", language);
    LanguageShots(out, 5, "large", language);
  }
  return 0;
}
