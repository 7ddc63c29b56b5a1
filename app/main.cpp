// SPDX-License-Identifier: GPL-3.0-or-later
// Zarnet: the program entry.
#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QStandardPaths>
#include <QUrl>
#include <cstdio>
#include <string>

#include "app/form_count.h"
#include "app/form_end_game.h"
#include "app/form_help.h"
#include "app/form_history.h"
#include "app/form_password.h"
#include "app/form_speed.h"
#include "app/form_top_ten.h"
#include "app/main_window.h"
#include "app/network_section.h"
#include "app/program_folder.h"
#include "app/single_copy.h"
#include "app/tour_binding.h"
#include "base/codec.h"
#include "base/game_identity.h"
#include "base/shared_files.h"
#include "engine/series.h"
#include "i18n/words.h"
#include "net/chat_room.h"
#include "net/peer_game.h"
#include "net/world_link.h"
#include "resources/resources.h"
#include "table/card_art.h"
#include "table/desktop.h"
#include "table/table_drawing.h"
#include "web/account.h"
#include "web/form_account.h"
#include "web/service_client.h"

using namespace zarnet;

namespace {

QString W(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

// The style is rebuilt on every call from the form's current scale and the second font slot of the
// settings. A window therefore picks up scale or font changes made since the last one opened.
FormStyle StyleOf(const Program& program, const TForm1& form) {
  FormStyle style;
  style.scale = form.Scale();
  style.serifFamily = QString::fromStdString(program.settings.Fonts[1].name);
  style.serifPercentage = program.settings.Fonts[1].percentage;
  style.motion = MotionOn(program.settings);
  return style;
}

// ProgramFolder is joined directly to the list's file name, so it must carry its trailing
// separator.
std::string ListPath(const Program& program) {
  return program.ProgramFolder + (program.settings.NetGame ? kNetListName : kClubListName);
}

// The windows the main window opens, over the program's state, the world
// boards and the tournament.
class ProgramWindows : public GameWindows {
 public:
  // Only references are kept. In main, program, form and world are locals declared before this
  // object, so they outlive it.
  ProgramWindows(Program& program, TForm1& form, TWorldLink& world)
      : program_(program), form_(form), world_(world) {}
  // Stays null until main binds the tournament. Until then OpenTournament does nothing and
  // ReadTourScore answers false.
  TournamentDoor* tournament = nullptr;

  WelcomeResult OpenWelcome(int slot) override {
    WelcomeResult result;
    // The dialog gets the list in use, the menu line and the last new player's name as its
    // suggestion.
    TFormPassword dialog(ListPath(program_), slot, program_.settings.LastPlayerName, Style(),
                         &form_);
    // A network game adds the peer section to the same dialog. The peer's style is refreshed
    // first, so the section draws at the current scale.
    if (program_.settings.NetGame) {
      program_.peer->style = Style();
      TNetworkSection* section =
          AttachNetworkSection(dialog, *program_.peer, program_.settings, Style());
      const std::string script = program_.webAddresses.ownAddress;
      // The script address is captured by value, so the lookup uses the address as it stood when
      // the dialog opened.
      section->ExternalAddress = [script] {
        return QString::fromStdString(LookUpExternalAddress(script));
      };
      section->ExternalHint = QUrl(QString::fromStdString(script)).host();
    }
    // Any close other than Accept returns the default result, whose start is false, and no series
    // begins.
    if (dialog.exec() != QDialog::Accepted) return result;
    const AdmittedPlayer& p = dialog.Admitted();
    result.start = true;
    result.name = p.Name;
    result.passwordField = p.PasswordField;
    // Only a new player's name is remembered, with its trailing spaces cut. "Ann" padded to 20
    // characters is stored as "Ann", and an all-space name is stored as empty.
    if (slot == kSlotNewPlayer) {
      const auto end = p.Name.find_last_not_of(' ');
      program_.settings.LastPlayerName =
          end == std::string::npos ? std::string() : p.Name.substr(0, end + 1);
    }
    return result;
  }
  std::string AskName(const std::string& current) override {
    return AskNewName(&form_, current, Style());
  }
  void OpenEndOfGame(int place, int32_t score, int bonus) override {
    EndGameData data;
    data.place = place;
    data.score = score;
    data.bonus = bonus;
    // Reads the kind from the current match, so this needs program_.game.match to be set, as
    // StartSeries does.
    data.kind = KindOfSeries(program_.game.match->SeriesKind());
    data.animate = AnimationsRun(program_.settings);
    TFormEndGame window(data, Style(), &form_);
    // The sound callback captures this. The window is local and runs modally, so the callback does
    // not outlive the call.
    window.PlaySound = [this](const std::string& name) { program_.game.Play(name, false); };
    window.exec();
  }
  void OpenTopTen() override {
    program_.game.Play("WOpenFo", false);
    TFormTopTen window(program_.ProgramFolder, program_.settings.NetGame, Style(), &form_);
    window.exec();
  }
  void OpenHistory() override {
    program_.game.Play("WOpenFo", false);
    TFHistory window(program_.ProgramFolder, Style(), &form_, &form_.Art());
    window.exec();
  }
  void OpenCount() override {
    // The count is computed once, before the window opens, and the window shows that snapshot.
    const TCount count = ShowGeneralCount(program_.game, program_.books);
    TFormCount window(count, program_.game.player.Name, Style(), &form_);
    window.exec();
  }
  void OpenHelp() override {
    TFormHelp window(QString::fromStdString(LanguageCode()), &form_);
    window.exec();
  }
  void OpenAbout() override { ShowAbout(&form_); }
  // The web account and the world statistics.
  void OpenAccount(bool ratedSwitchable) override {
    // The static pictures are built on the first opening and reused by every later one.
    static AccountPictures pictures;
    program_.game.Play("WOpenFo", false);
    TFAcc1 window(program_.account, program_.webAddresses, pictures, ratedSwitchable, Style(),
                  ServiceToday, &form_);
    // Refresh runs before exec so that the window opens with the account's current state.
    window.Refresh();
    window.exec();
  }
  void OpenStatistics() override {
    program_.game.Play("WOpenFo", false);
    // The window saves settings through the form, which tells the player when the save fails.
    TFStat window(
        program_.web, program_.settings, [this] { form_.SaveSettingsOrTell(); }, Style(), &form_);
    window.exec();
  }
  void OpenSpeed() override {
    // The window edits settings.FlySpeed in place through the pointer.
    TFormSpeed window(&program_.settings.FlySpeed, Style(), &form_);
    window.exec();
  }
  // The world boards and the chat room.
  void OpenWorldTopTenEntry(int32_t score) override { world_.SubmitResult(score); }
  void OpenChat() override { world_.OpenChatRoom(); }
  void OpenPassport() override { world_.ShowPassport(); }
  void OpenWorldTopTen() override { world_.ShowWorldTopTen(3); }
  bool CheckChatNews() override { return world_.CheckChatNews(); }
  // The online tournament.
  void OpenTournament() override {
    if (tournament) tournament->OpenLobby();
  }
  // With no tournament bound, this answers false and leaves score untouched.
  bool ReadTourScore(int32_t& score) override { return tournament && tournament->ReadScore(score); }

 private:
  // Built anew on each call, like StyleOf, so that scale changes are followed.
  FormStyle Style() const { return StyleOf(program_, form_); }
  Program& program_;
  TForm1& form_;
  TWorldLink& world_;
};

// The world boards and the chat room.
void BindWorld(Program& program, TForm1& form, TWorldLink& world) {
  // Every callback captures by reference, so program, form and world must stay alive while world
  // can call them; in main all three do.
  world.Style = [&program, &form] { return StyleOf(program, form); };
  world.PlaySound = [&program](const std::string& name) { program.game.Play(name, false); };
  world.MenuShown = [&form] { return form.MenuShown(); };
  // A deal only counts as active while the form is in a series.
  world.DealActive = [&program, &form] { return form.InSeries() && program.game.gs.DealActive; };
  // The redraw reads world.Chat.Unread at call time and passes it to the menu's indicator.
  world.RedrawIndicators = [&form, &world] { form.SetChatUnread(world.Chat.Unread); };
  // The timer starts only after every callback above is set, so its first tick finds them.
  world.ChatTimer.start();
}

}  // namespace

int main(int argc, char** argv) {
  // The game itself takes no options; these two answer without a screen.
  if (argc == 2 && std::string(argv[1]) == "--version") {
    std::printf("zarnet %s\n", kVersion);
    return 0;
  }
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf(
        "usage: zarnet [--help | --version]\n\n"
        "Zarnet, a two-player trick-taking card game. It takes no options besides these two\n"
        "and Qt's own (such as -platform); everything else is chosen in its windows.\n");
    return 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zarnet");
  QApplication::setApplicationVersion(kVersion);
  // The compositor matches the window to the desktop entry by this name.
  QGuiApplication::setDesktopFileName(kAppId);
  InitArtResources();
  // The theme's icon wins when present, and the built-in picture is the fallback.
  QApplication::setWindowIcon(
      QIcon::fromTheme(kAppId, QIcon(QPixmap::fromImage(ProgramPicture("ZarnetIcon")))));
  // The candidates are the executable's folder and the user data location. The two file names are
  // the ones the search is told to look for.
  const ProgramPlace place =
      FindProgramFolder(QCoreApplication::applicationDirPath(),
                        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                        {kUserFileName, kChatSettingsFile});
  // With no folder, the error goes both to stderr and to a dialog, and the program exits with 1.
  if (place.folder.isEmpty()) {
    std::fprintf(stderr, "zarnet: %s\n", qPrintable(place.error));
    TheDesktop().Tell(nullptr, "Zarnet", place.error, Desktop::Tone::Critical);
    return 1;
  }
  // Two copies on one folder would write over each other's lists.
  SingleCopy single(place.folder);
  // When another copy holds the folder, this one asks it to come forward. It warns only if that
  // request fails, and exits with 0 either way.
  if (!single.Acquire()) {
    if (!single.AskRunningToShow())
      TheDesktop().Tell(nullptr, "Zarnet", W(WordId::AnotherCopyRuns), Desktop::Tone::Warning);
    return 0;
  }
  SetInstalledLibraryFolder(place.installedLibraries);
  KeepSharedFilesInside(!place.installedLibraries.isEmpty());
  // Program takes the folder as found. Settings and lists are read later, in the form's start-up
  // from its first paint.
  Program program(place.folder.toStdString());
  TForm1 form(program);
  // Restores a minimised window before raising it, since raise alone leaves it minimised.
  single.onShowAsked = [&form] {
    if (form.isMinimized()) form.showNormal();
    form.raise();
    form.activateWindow();
  };
  // The boards and the chat use the window's own services, whose addresses the
  // start-up sets from the built-in table and the service directory.
  TWorldLink world(&form, program.settings, program.ProgramFolder, program.web);
  world.ChatClosed = [&program] { return program.directoryFlags.chatPaused; };
  const auto loggedIn = [&program] { return program.account.State != AccountState::Guest; };
  // A guest has no nick or city, so the boards get empty strings.
  world.AccountNick = [&program, loggedIn] {
    return loggedIn() ? program.account.User.Nick : std::string();
  };
  world.AccountCity = [&program, loggedIn] {
    return loggedIn() ? program.account.User.City : std::string();
  };
  BindWorld(program, form, world);
  ProgramWindows windows(program, form, world);
  // Bound before show, so EndIntro finds real windows and enables the chat item.
  form.UseWindows(windows);
  TournamentBinding tour;
  tour.loggedIn = [&program] { return program.account.State != AccountState::Guest; };
  tour.account = [&program] {
    const TKuvUser& u = program.account.User;
    return TourAccount{u.Nick, u.Country1, u.City, u.Sex};  // the first country
  };
  // BindTournament returns a reference that is kept for the windows. Before this line,
  // OpenTournament does nothing.
  windows.tournament = &BindTournament(
      program, form, [&program, &form] { return StyleOf(program, form); }, tour);
  // Showing leads to the first paint, which starts the form's start-up run.
  form.show();
  return app.exec();
}
