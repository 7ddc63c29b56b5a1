// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of the record windows with sample data, for looking at them:
// forms_sheets <folder> [language] writes forms_*.png there.
#include <QApplication>
#include <QDir>
#include <filesystem>

#include "app/form_count.h"
#include "app/form_end_game.h"
#include "app/form_history.h"
#include "app/form_password.h"
#include "app/form_speed.h"
#include "app/form_top_ten.h"
#include "base/codec.h"
#include "base/number_text.h"
#include "records/history.h"
#include "records/player_list.h"
#include "tests/support/temp_dir.h"

using namespace zarnet;

namespace {

// Shows the widget and lets pending show, layout and paint events run before grab() renders it,
// then hides it so the next picture is taken alone; the file name is forms_<name>.png inside the
// folder.
void Save(QWidget& w, const QString& folder, const QString& name) {
  w.show();
  QApplication::processEvents();
  w.grab().save(folder + "/forms_" + name + ".png");
  w.hide();
}

}  // namespace

int main(int argc, char** argv) {
  // The offscreen platform is chosen only when the caller set none, so the run needs no display
  // but an explicit choice still stands; it must come before QApplication, which reads the
  // variable when it starts.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // The folder defaults to the current one; mkpath also creates missing parent folders.
  const QString folder = argc > 1 ? argv[1] : ".";
  QDir().mkpath(folder);
  // atoi and atof give 0 for text that is not a number, so a bad argument picks language index 0
  // or a scale of 0.
  if (argc > 2) SetLanguageIndex(std::atoi(argv[2]));
  FormStyle style;
  if (argc > 3) style.scale = std::atof(argv[3]);

  testing::TempDir dir;
  ListLines lines = *ParsePlayerList(InstallationList());
  lines[1] = BuildPlayerLine("Anna", 1.5, 120, 40, EncodePassword("abc"));
  testing::WriteText(dir.File(kClubListName), FormatPlayerList(lines));
  testing::WriteText(dir.File(kNetListName), FormatPlayerList(lines));

  TFormPassword listed(dir.File(kClubListName), 1, "", style);
  listed.Button1Click();  // no password typed: the message line shows
  Save(listed, folder, "password_listed");
  TFormPassword fresh(dir.File(kClubListName), kSlotNewPlayer, "Mr.X", style);
  Save(fresh, folder, "password_new");

  TFormCount count({"120", "20", "-45", "32", "-13", "  1,50", "  1,77"}, "Anna", style);
  Save(count, folder, "count");
  TFormTopTen top(dir.path(), false, style);
  Save(top, folder, "top_ten");

  // Twenty-four entries cycle through the four samples with hours 9 to 20 (9 + i % 12) at minute
  // 5, enough rows to fill and scroll the grid.
  const HistoryPlace place{dir.path(), kClubListName};
  std::filesystem::create_directories(place.Folder());
  std::vector<std::string> entries;
  const HisStr samples[] = {{"Anna", 12, -30, 1.0, kHistoryLocal},
                            {"Boris/Anna", 4, 88, 0.0, kHistoryNet},
                            {Utf8ToCp1251("Вера"), 2, 7, -0.5, kHistoryAccount},
                            {"Olga", 2, -9, 3.25, kHistoryOnline}};
  for (int i = 0; i < 24; ++i)
    entries.push_back(HistoryEntryLine(samples[i % 4], {9 + i % 12, 5, "24.12.2024"}));
  testing::WriteText(place.FilePath(1), FormatHistoryFile(entries));
  TFHistory history(dir.path(), style);
  Save(history, folder, "history");

  // One end-of-game case per picture: place 1 best, place 4 with a bonus of 10, and place 17
  // outside the ten.
  const struct {
    EndGameData d;
    const char* name;
  } ends[] = {{{1, 1234, 0, EndGameKind::Local, false}, "end_best"},
              {{4, 512, 10, EndGameKind::Account, false}, "end_good_bonus"},
              {{17, -40, 0, EndGameKind::Account, false}, "end_bad"}};
  for (const auto& e : ends) {
    TFormEndGame form(e.d, style);
    Save(form, folder, e.name);
  }
  // The speed form receives a pointer, so the setting lives here and must outlive the form.
  int speed = 3;
  TFormSpeed sp(&speed, style);
  Save(sp, folder, "speed");
  return 0;
}
