// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tour_binding.h"

#include <QDir>
#include <QFile>
#include <QTimer>
#include <memory>

#include "app/main_window.h"
#include "engine/engine.h"
#include "i18n/words.h"
#include "net/form_tour.h"
#include "table/card_art.h"
#include "table/form_link.h"
#include "table/table_drawing.h"
#include "web/service_client.h"

namespace zarnet {
namespace {

// The tournament's player for online series.
class TourPlayer : public TablePlayer {
 public:
  explicit TourPlayer(const TKuvClient& me) : me_(me) {}
  TKuvClient OnlineClient() override { return me_; }

 private:
  const TKuvClient& me_;
};

struct Tournament : TournamentDoor {
  Tournament(Program& p, TForm1& f, TournamentBinding b, std::function<FormStyle()> s)
      : program(p),
        form(f),
        binding(std::move(b)),
        style(std::move(s)),
        service(client, binding.address),
        table(p.game, &f),
        player(p.books.MyClient) {}
  void OpenLobby() override;
  bool ReadScore(int32_t& score) override {
    int32_t kon = 0, rating = 0;
    bool ok = false;
    score = service.ReadTourRating(program.books.MyClient.Nick, &kon, &rating, &ok);
    return ok;
  }
  Program& program;
  TForm1& form;
  TournamentBinding binding;
  std::function<FormStyle()> style;
  ServiceClient client;
  TourService service;
  OnlineTable table;
  TourPlayer player;
};

// The own-address script sits beside the tournament script.
std::string ExternalAddress(const std::string& url) {
  return LookUpExternalAddress(url.substr(0, url.rfind('/') + 1) + "get_ip.php");
}

// The seats' pictures for the balloons over the name plates, saved as
// bitmaps under "History"; the stock face when there is no photo.
void SaveSeatPictures(const std::string& programFolder, const std::string& tourAddress,
                      const TKuvClient* players) {
  const QString folder = QDir(QString::fromStdString(programFolder)).filePath("History");
  QDir().mkpath(folder);
  const std::string base = tourAddress.substr(0, tourAddress.rfind('/') + 1) + "avatars/";
  for (int s : {1, 2}) {
    const TKuvClient& c = players[s];
    if (!NickFitsFileName(c.Nick)) continue;  // never a path out of the folder
    const HttpReply r = HttpGet(base + c.Nick + ".jpg", 3000);
    QImage picture;
    if (r.ok)
      picture.loadFromData(reinterpret_cast<const uchar*>(r.body.data()), int(r.body.size()));
    if (picture.isNull()) picture = ProgramPicture(c.Sex == 'M' ? "GAcNoM" : "GAcNoF");
    if (picture.isNull()) continue;
    // Write beside, then rename: a half-written picture never replaces a whole one.
    const QString path = folder + "/" + FromFile(c.Nick) + ".bmp";
    const QString temp = path + ".tmp";
    if (picture.save(temp, "BMP")) {
      QFile::remove(path);
      QFile::rename(temp, path);
    }
  }
}

QImage GraphicLookBackground(const std::string& programFolder) {
  ResourceSource source(QString::fromStdString(programFolder));
  if (!source.Open(kGraphLibrary)) return {};
  QImage picture = source.Read("RCDATA", "GFormTour");
  if (picture.isNull()) picture = source.Read("JPEG", "GFormTour");
  return picture;
}

}  // namespace

TournamentDoor& BindTournament(Program& program, TForm1& form, std::function<FormStyle()> style,
                               TournamentBinding binding) {
  auto* t = new Tournament(program, form, std::move(binding), std::move(style));
  QObject::connect(&form, &QObject::destroyed, [t] { delete t; });
  program.game.records.table = &t->player;
  t->table.inMenu = [&form] { return !form.InSeries(); };
  t->table.onDealStarted = [t](int table, int playSeat) {
    TKuvClient players[3];
    ReadSeatsForDeal(t->program.game, t->service, table, playSeat, players);
    SaveSeatPictures(t->program.ProgramFolder, t->binding.address, players);
  };
  t->form.Table().PlatePicture = [t](int seat) {
    const std::string& nick = t->program.game.SeatName[seat];
    if (!NickFitsFileName(nick)) return QString();
    const QString file = QDir::cleanPath(QString::fromStdString(t->program.ProgramFolder) +
                                         "/History/" + FromFile(nick) + ".bmp");
    return QFile::exists(file) ? file : QString();
  };
  t->table.onChat = [t](const std::string& text, int seat) {
    t->form.Table().AddMessageLine(seat, "s" + text);  // the panel drops the first character
  };
  t->table.onMatchEnded = [t](MatchEnd why) {
    QStringList lines;
    for (const std::string& l : MatchEndLines(why, t->program.game.SeatName[1]))
      lines << QString::fromStdString(l);
    TFormLink::Show(lines, LanguageIndex(), &t->form);
  };
  // Leaving the table of a finished match opens the lobby again.
  t->table.onMatchLeft = [t] {
    t->form.Table().TimeLimits = false;
    QTimer::singleShot(0, &t->form, [t] { t->OpenLobby(); });
  };
  return *t;
}

void Tournament::OpenLobby() {
  Tournament* t = this;
  TForm1& f = form;
  Program& p = program;
  if (!(t->binding.loggedIn ? t->binding.loggedIn() : p.books.LoggedIn)) {
    TFormLink::Show({QString::fromStdString(WordUtf8(WordId::LogInToYourAccount))}, LanguageIndex(),
                    &f);
    return;
  }
  p.game.Play("WOpenFo", false);
  TourAccount account;
  if (t->binding.account) {
    account = t->binding.account();
  } else {
    account.Nick = p.game.records.account->AccountNick();
    account.Country = account.City = "X";
  }
  TourSeams seams;
  seams.play = [&p](const std::string& name) { p.game.Play(name, false); };
  seams.notice = [&f](const QStringList& lines) { TFormLink::Show(lines, LanguageIndex(), &f); };
  seams.externalAddress = [t] { return ExternalAddress(t->binding.address); };
  // A net game's match ends at the lobby; a table's stays until the player leaves it.
  if (p.game.match != t->table.link.match) p.game.match = &LocalMatch::Plain();
  // The match is played with the table's own rules and the move clocks.
  p.game.opt.SoundOn = p.settings.SoundOn;
  p.game.opt.OptFlyCards = p.settings.OptFlyCards;
  TFTour lobby(t->service, t->table, p.books.MyClient, account, seams,
               style ? style() : FormStyle{}, GraphicLookBackground(p.ProgramFolder), &f);
  // The first deck leaves the menu for the table before the deal is laid out.
  lobby.Refresh();
  auto closeLobby = t->table.onCloseLobby;
  t->table.onCloseLobby = [t, closeLobby] {
    if (closeLobby) closeLobby();
    t->form.LeaveMenuScreen();
    t->form.Table().TimeLimits = true;
    BeginSeries(t->program.game);
  };
  lobby.exec();
  t->table.onCloseLobby = nullptr;
}

}  // namespace zarnet
