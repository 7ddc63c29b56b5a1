// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QThread>
#include <QTime>
#include <QToolTip>
#include <QWindow>
#include <cstring>
#include <ctime>

#include "base/atomic_file.h"
#include "base/codec.h"
#include "base/game_identity.h"
#include "engine/engine.h"
#include "engine/series.h"
#include "engine/strong_opponent.h"
#include "i18n/words.h"
#include "net/chat_room.h"
#include "net/peer_game.h"
#include "table/desktop.h"
#include "table/message_box.h"
#include "web/form_account.h"
#include "web/library_download.h"

namespace zarnet {

namespace {

QString W(WordId id) {
  return QString::fromStdString(WordUtf8(id));
}

// Colours of the title letters, $BBGGRR, in ring order.
constexpr uint32_t kIntroRing[10] = {0x800080, 0xFFFF00, 0x4080FF, 0x800000, 0x0000FF,
                                     0x008000, 0x00FFFF, 0xFF0000, 0x000080, 0x00FF00};

// The program folder as the files and libraries name it, without the separator.
std::string Bare(const std::string& folder) {
  // Drops the last character. "/home/u/zarnet/" becomes "/home/u/zarnet". On an empty string,
  // size()-1 wraps around and substr gives the empty string back.
  return folder.substr(0, folder.size() - 1);
}
QString BareQ(const std::string& folder) {
  return QString::fromStdString(Bare(folder));
}

// Grey fill with two raised edge pairs outside and two sunken pairs 5 and 6 pixels in. The result
// is a bevelled panel with a recessed inner rim.
void RaisedFrame(QPainter& p, QRect r) {
  p.fillRect(r, QColor(0xc0, 0xc0, 0xc0));
  auto edges = [&](QRect e, QColor light, QColor dark) {
    p.setPen(light);
    p.drawLine(e.topLeft(), e.topRight());
    p.drawLine(e.topLeft(), e.bottomLeft());
    p.setPen(dark);
    p.drawLine(e.bottomLeft(), e.bottomRight());
    p.drawLine(e.topRight(), e.bottomRight());
  };
  // The outer two edges are light on top and left and dark below and right, so the panel looks
  // raised.
  edges(r, Qt::white, Qt::black);
  edges(r.adjusted(1, 1, -1, -1), Qt::white, Qt::black);
  // The inner pair is sunken: dark above, light below.
  edges(r.adjusted(5, 5, -5, -5), Qt::black, Qt::white);
  edges(r.adjusted(6, 6, -6, -6), Qt::black, Qt::white);
}

}  // namespace

// --- Series outlets ---

void WindowSeriesScreen::ShowWaitNotice(bool shown) {
  // Only the true case does anything: the table is hidden while the notice is up. False leaves the
  // screen as it is.
  if (shown) form_.table->ShowTable(false);
}

void WindowSeriesScreen::ShowEndOfGame(int place, int32_t score, int bonus) {
  form_.windows_->OpenEndOfGame(place, score, bonus);
}

void WindowSeriesScreen::ReturnToMenu() {
  // The rated series is ended before the screen changes, so the account is settled even when the
  // series closes from the engine's side.
  form_.program_.account.EndRatedSeries();
  form_.ReturnToMenu();
}

void WindowSeriesScreen::ClosePeerSocket(uint8_t) {
  // The peer is checked because the destructor resets it.
  if (form_.program_.peer) form_.program_.peer->CloseLink();
}

void WindowSeriesScreen::OpenWorldTopTenEntry(int32_t score) {
  form_.windows_->OpenWorldTopTenEntry(score);
}

bool WindowSeriesScreen::AskRepeatSubmission() {
  return form_.Confirm(W(WordId::UnableToWriteTheResultOfTheGame) + " " + W(WordId::Repeat));
}

bool WindowAccountBooks::ReadTourRating(int32_t& score) {
  return form_.windows_->ReadTourScore(score);
}

void WindowSeriesFiles::WriteHistory(const HisStr& entry) {
  // The base writes first; then its recorded status is read. A failure is told to the player,
  // success tells the coach the new file's number, and any other status stays silent.
  FolderSeriesFiles::WriteHistory(entry);
  if (lastHistory.status == HistoryWrite::Failed) form_.Inform(W(WordId::CanntSaveHistory));
  if (lastHistory.status == HistoryWrite::Ok) form_.coach_->SeriesFiled(lastHistory.fileNumber);
}

int WindowSeriesFiles::FileSeries(bool netList, int slot, const std::string& line, bool cycleEnded,
                                  const HisStr& entry) {
  // Taken from the current player just before the base call files the series.
  listedName = form_.program_.game.player.ListedName;
  const int place = FolderSeriesFiles::FileSeries(netList, slot, line, cycleEnded, entry);
  // Reports the list's filing status and then treats the history status as WriteHistory does. The
  // place the base returns passes through unchanged.
  form_.TellListStatus(lastFiling.status, lastListPath);
  if (lastHistory.status == HistoryWrite::Failed) form_.Inform(W(WordId::CanntSaveHistory));
  if (lastHistory.status == HistoryWrite::Ok) form_.coach_->SeriesFiled(lastHistory.fileNumber);
  return place;
}

// --- Creation ---

void TStage::paintEvent(QPaintEvent*) {
  // Draws nothing when no Paint callback is set.
  QPainter p(this);
  if (Paint) Paint(p);
}

// Stage is created in the initializer list with the form as parent. Both art and seriesFiles take
// the program folder without its trailing separator.
TForm1::TForm1(Program& program)
    : Stage(new TStage(this)),
      program_(program),
      art(std::make_unique<ResourceSource>(BareQ(program.ProgramFolder))),
      seriesFiles(*this, ProgramFiles{Bare(program.ProgramFolder)}),
      accountBooks(*this, program.account) {
  // 3: caption.
  setWindowTitle(W(WordId::GameName));
  // 5: geometry.
  setMinimumSize(760, 500);
  // The starting size is the small window's. ApplyWindowMode resizes and centres it after the
  // intro.
  resize(760, 500);
  move(0, 0);
  Stage->setGeometry(0, 0, 760, 500);
  // While the intro runs, its frame covers the stage. After that, the current background is drawn,
  // if any.
  Stage->Paint = [this](QPainter& p) {
    if (IntroRunning && !IntroFrame.isNull()) {
      p.drawImage(0, 0, IntroFrame);
      return;
    }
    if (!art.Background.isNull()) p.drawImage(0, 0, art.Background);
  };
  // A single-shot 50 ms timer gathers bursts of resize, move and state events into one
  // ApplyWindowMode call.
  refit_.setSingleShot(true);
  refit_.setInterval(50);
  QObject::connect(&refit_, &QTimer::timeout, this, [this] {
    // During the intro the window keeps its size; EndIntro applies the mode itself.
    if (IntroRunning) return;
    const bool frameMoved = FrameMargins() != frameUsed_;
    // The expected size is the maximised size recorded last time when spread, and the chosen
    // mode's window size otherwise.
    const bool sizeMoved =
        size() != (Spread() ? spreadSize_ : QSize(Factors.WindowWidth, Factors.WindowHeight));
    // A screen of other pixels (the window moved, or the scale was changed) redraws everything.
    const bool pixelsMoved = devicePixelRatioF() != art.DevicePixelRatio;
    if (frameMoved || sizeMoved || pixelsMoved) ApplyWindowMode();
  });
  setFocusPolicy(Qt::StrongFocus);
  InstallFontSubstitutes();
  // The table is built before the menu, because CreateMenuScreen passes table->look.
  table = std::make_unique<TTableScreen>(Stage, program_.game, art, program_.settings);
  // The game points back at the table and the hooks. The destructor clears both pointers before
  // the form goes.
  program_.game.view = table.get();
  program_.game.hooks = &hooks;
  // 7: every table control hidden.
  Calendar = new TCalendar(Stage, std::make_unique<ResourceSource>(BareQ(program_.ProgramFolder)));
  Calendar->Background = [this] { return &art.Background; };
  Calendar->MenuShown = [this] { return menuShown_; };
  CreateMenuScreen();
  // The menu screen is up at start, with the table hidden.
  table->ShowTable(false);
  // 8: the pop-up menu.
  PopupMenu1 = new QMenu(this);
  GenCount = PopupMenu1->addAction(W(WordId::MenuGeneralCount), [this] { GenCountClick(); });
  Quit = PopupMenu1->addAction(W(WordId::MenuLeaveToMenu), [this] { QuitClick(); });
  ChangeName = PopupMenu1->addAction(W(WordId::MenuChangeName), [this] { ChangeNameClick(); });
  MSpeed = PopupMenu1->addAction(W(WordId::MenuSpeed), [this] { MSpeedClick(); });
  PopupMenu1->addSeparator();
  MHelp = PopupMenu1->addAction(W(WordId::MenuHelp), [this] { windows_->OpenHelp(); });
  MAbout = PopupMenu1->addAction(W(WordId::MenuAbout), [this] { windows_->OpenAbout(); });
  // This item has no handler and stays disabled.
  MRadio = PopupMenu1->addAction(W(WordId::MenuRadio));
  MChat = PopupMenu1->addAction(W(WordId::Chat), [this] { windows_->OpenChat(); });
  MWorldTop = PopupMenu1->addAction(W(WordId::WorldTopTen), [this] {
    if (!InSeries()) windows_->OpenWorldTopTen();
  });
  MTour = PopupMenu1->addAction(W(WordId::OnlineTournament), [this] {
    if (!busy_ && !table->TableShown()) windows_->OpenTournament();
  });
  // These items stay off until a series starts. OnSeriesMenu switches Quit, GenCount and
  // ChangeName, and EndIntro sets MChat.
  for (QAction* a : {Quit, GenCount, ChangeName, MRadio, MChat}) a->setEnabled(false);
  // Named, as the menu's buttons are, so that a tester finds them.
  const std::pair<QAction*, const char*> actionNames[] = {
      {Quit, "Quit"},     {GenCount, "GenCount"}, {ChangeName, "ChangeName"},
      {MRadio, "MRadio"}, {MChat, "MChat"},       {MWorldTop, "MWorldTop"}};
  for (const auto& [a, name] : actionNames) a->setObjectName(name);
  PopupMenu1->addSeparator();
  MAccount = PopupMenu1->addAction(W(WordId::MyAccount), [this] {
    if (!InSeries()) windows_->OpenAccount(false), ShowPlayerListOnMenu();
  });
  MStatistics =
      PopupMenu1->addAction(W(WordId::Statistics), [this] { windows_->OpenStatistics(); });
  // The help's key is shown beside its item; the window itself answers it.
  MHelp->setShortcut(QKeySequence(Qt::Key_F1));
  // WidgetShortcut keeps the menu's shortcut from firing on its own. F1 is handled in WindowKey,
  // so it works whatever has the focus.
  MHelp->setShortcutContext(Qt::WidgetShortcut);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, QColor(0xc0, 0xc0, 0xc0));
  setPalette(pal);
  setAutoFillBackground(true);
  // 10: cursors.
  LoadCursors();

  program_.sound.CantCreateMusicFile = [this] { Inform(W(WordId::CantCreateMusicFile)); };
  table->OnPlayEffect = [this](std::string_view name, bool wait, bool enabled) {
    program_.sound.PlayEffect(name, wait, enabled);
  };
  table->OnSayCard = [this](CardCode card, bool wait) {
    return program_.sound.SayCard(card, wait);
  };
  // Timer2 is started at one-second ticks in RunStartUp. The music tick is told whether the menu
  // is shown.
  QObject::connect(&Timer2, &QTimer::timeout, this, [this] {
    program_.sound.MusicTimerTick(program_.settings.MusicOn, menuShown_);
  });
  table->OnLayoutMenu = [this] { LayoutMenuScreen(); };
  table->OnTableLaidOut = [this] {
    // Each deal is recorded from its first picture, once the deal is on the table.
    if (program_.game.opt.Recording) QTimer::singleShot(0, this, [this] { StartRecording(); });
  };
  TimerGIF.setInterval(100);
  // One frame every 100 ms while recording runs.
  QObject::connect(&TimerGIF, &QTimer::timeout, this, [this] { program_.recorder.GrabFrame(); });
  table->OnSeriesMenu = [this](bool on) {
    Quit->setEnabled(on);
    GenCount->setEnabled(on);
    // Renaming is offered only for list slots 1..5, and never for the account's series.
    ChangeName->setEnabled(on && program_.game.opt.PlayerSlot >= 1 &&
                           program_.game.opt.PlayerSlot <= 5);
  };
  // The hand's keys go to HandKey; its return value tells whether the key was used.
  table->ImageCards[2]->KeyPress = [this](QKeyEvent* e) { return HandKey(e); };
  // The table and the deck take the focus too, for a screen reader; S says their cards.
  table->ImageStol->setFocusPolicy(Qt::TabFocus);
  table->ImageKoloda->setFocusPolicy(Qt::TabFocus);
  table->ImageStol->KeyPress = [this](QKeyEvent* e) {
    if (e->key() != Qt::Key_S || e->modifiers() != Qt::NoModifier) return false;
    // Speaks the cards on the table's two places, skipping any place without a face card.
    for (int place = 1; place <= 2; ++place)
      if (FaceSlot(program_.game.gs.Table[place]) > 0)
        table->SayCard(program_.game.gs.Table[place], true);
    return true;
  };
  table->ImageKoloda->KeyPress = [this](QKeyEvent* e) {
    if (e->key() != Qt::Key_S || e->modifiers() != Qt::NoModifier) return false;
    // Deck[40] is the trump card. It is spoken only while a deal runs and DeckNext is 40 or less.
    if (program_.game.gs.DealActive && program_.game.gs.DeckNext <= 40)
      table->SayCard(program_.game.gs.Deck[40], false);
    return true;
  };
  QObject::connect(table->Button7, &QAbstractButton::clicked, this, [this] { Button7Click(); });
  QObject::connect(table->Button8, &QAbstractButton::clicked, this, [this] { Button8Click(); });
  table->ImageCards[2]->MouseUp = [this](QMouseEvent* e) { ImageCards2MouseUp(e); };
  table->ImageCards[2]->MouseMove = [this](QMouseEvent* e) { ImageCards2MouseMove(e); };
  table->ImageCards[1]->MouseUp = [this](QMouseEvent* e) { ImageCards1MouseUp(e); };
  table->ImageStol->MouseUp = [this](QMouseEvent* e) { ImageStolMouseUp(e); };
  table->ImageKoloda->MouseUp = [this](QMouseEvent* e) { ImageKolodaMouseUp(e); };

  // The account asks this before retrying after a failed connection; a yes means try again.
  program_.account.ask.repeatAfterNoConnection = [this] {
    return Confirm(W(WordId::CouldNotConnectToServer) + "\n" + W(WordId::Repeat));
  };

  QObject::connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
  // 20 ms is the menu and intro pace; SyncTimer switches to 200 ms at the table.
  Timer1.setInterval(20);
  // A thought-out move is played at once, not a tick later.
  thinker_.OnReady([this] {
    QMetaObject::invokeMethod(
        this,
        [this] {
          if (thinker_.Ready()) Timer1Timer();
        },
        Qt::QueuedConnection);
  });

  // The peer needs the table. BackToMenu also restarts the music, since ReturnToMenu only resumes
  // it.
  program_.peer = std::make_unique<TPeerGame>(program_.game, *table, this);
  program_.peer->BackToMenu = [this] {
    ReturnToMenu();
    if (program_.settings.MusicOn) MusicChanged();
  };

  // F11 enters and leaves the window manager's full screen, wherever the game is.
  auto* fullScreen = new QAction(W(WordId::FullScreen), this);
  fullScreen->setObjectName("FullScreenKey");
  fullScreen->setShortcut(Qt::Key_F11);
  fullScreen->setShortcutContext(Qt::WindowShortcut);
  // XOR flips only the full-screen bit and keeps maximised or minimised as they are.
  connect(fullScreen, &QAction::triggered, this,
          [this] { setWindowState(windowState() ^ Qt::WindowFullScreen); });
  addAction(fullScreen);
  // SetUpCoach appends to PopupMenu1, so it must come after the menu is built.
  SetUpCoach();
}

// Stops the timer and the search before the peer goes, so no tick or ready callback reaches a
// half-destroyed form. The game outlives the form, so its pointers to view and hooks are cleared.
TForm1::~TForm1() {
  Timer1.stop();
  thinker_.Cancel();
  program_.peer.reset();
  program_.game.view = nullptr;
  program_.game.hooks = nullptr;
}

void TForm1::CreateMenuScreen() {
  // The menu needs the table's look and the calendar, so both must already exist.
  menu = new TMenuScreen(Stage, program_, art, table->look, *Calendar);
  menu->OnLineClick = [this](int slot) { MenuLineClick(slot); };
  menu->OnTopTen = [this] { windows_->OpenTopTen(); };
  menu->OnOptions = [this] { Button10Click(); };
  menu->OnHistory = [this] { windows_->OpenHistory(); };
  menu->OnExit = [this] { close(); };
  menu->OnChat = [this] { windows_->OpenChat(); };
  // The four icons, in order, open the account (then refresh the player list), the statistics, the
  // tournament and the world top ten.
  menu->OnIcon = {[this] { windows_->OpenAccount(false), ShowPlayerListOnMenu(); },
                  [this] { windows_->OpenStatistics(); }, [this] { windows_->OpenTournament(); },
                  [this] { windows_->OpenWorldTopTen(); }};
  // The menu acts only while no engine step is running.
  menu->Idle = [this] { return !busy_; };
  menu->CheckChatNews = [this] { return windows_->CheckChatNews(); };
  ImTitle = menu->ImTitle;
  ImCaption = menu->ImCaption;
  // Clicking the title or the caption ends the intro; once the intro is over they do nothing.
  ImTitle->Click = ImCaption->Click = [this] {
    if (IntroRunning) EndIntro();
  };
}

// --- Start-up ---

void TForm1::paintEvent(QPaintEvent*) {
  // Start-up is queued behind this first paint, so the window is on screen before the files are
  // read.
  if (FirstPaint) {
    // Start-up runs from the first paint, once the window is on the screen.
    QTimer::singleShot(0, this, [this] { RunStartUp(); });
    FirstPaint = false;
  }
  // Maximised or on the whole screen the game keeps its size: the margin
  // around it goes on with the game's own background, mirrored at each edge
  // so that the colours meet without a seam.
  if (!Spread() || IntroRunning || art.Background.isNull()) return;
  // The cache key changes when the background is replaced, so the four mirrored tiles are built
  // once per background.
  if (spreadKey_ != art.Background.cacheKey()) {
    spreadKey_ = art.Background.cacheKey();
    spreadTiles_[0] = art.Background;
    spreadTiles_[1] = art.Background.mirrored(true, false);
    spreadTiles_[2] = art.Background.mirrored(false, true);
    spreadTiles_[3] = art.Background.mirrored(true, true);
  }
  QPainter p(this);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  const QRect game = Stage->geometry();
  if (game.isEmpty()) return;
  // first gives the index of the leftmost or topmost tile that still reaches 0. With a left of 100
  // and a width of 760, it is -((100+759)/760) = -1, a tile at -660 that covers 0..100.
  auto first = [](int from, int size) { return from > 0 ? -((from + size - 1) / size) : 0; };
  for (int j = first(game.top(), game.height()); game.top() + j * game.height() < height(); ++j)
    for (int i = first(game.left(), game.width()); game.left() + i * game.width() < width(); ++i) {
      if (i == 0 && j == 0) continue;  // the game paints its own
      const QRect tile(game.left() + i * game.width(), game.top() + j * game.height(), game.width(),
                       game.height());
      // Odd columns are mirrored left to right and odd rows top to bottom, so neighbouring tiles
      // meet edge to edge. For i = -1, i & 1 is 1, as for any odd index.
      p.drawImage(tile, spreadTiles_[(i & 1) + 2 * (j & 1)]);
    }
}

void TForm1::RunStartUp() {
  FirstPaint = false;
  // Whatever a write killed half-way left behind: its temporary files, and a
  // series' close to be completed before the lists are read.
  const std::string folder = program_.ProgramFolder.substr(0, program_.ProgramFolder.size() - 1);
  RemoveStrayTemporaries(folder);
  RemoveStrayTemporaries(ProgramFiles{folder}.History().Folder());
  // The folder above is shared: only our own files' leftovers go.
  RemoveStrayTemporaryOf(UserFilePath(folder));
  RemoveStrayTemporaryOf(ChatSettingsPath(folder));
  // A half-finished series close is completed before the lists are checked and shown.
  CompletePendingSeries(ProgramFiles{folder});
  // 2: settings.
  program_.settings = LoadSettings(program_.ProgramFolder, Utf8ToCp1251(WordUtf8(WordId::MrX)));
  SetLanguageIndex(program_.settings.Language);
  art.LanguageIndex = LanguageIndex();
  TakeGameOptions();
  // The service directory can replace the built-in addresses; the web client takes the scripts
  // from the result.
  program_.directoryFlags = ApplyDirectory(&program_.webAddresses);
  program_.web.Addresses() = program_.webAddresses.scripts;
  // 3: the intro's first frame.
  art.FaceDesign = program_.settings.FaceDesign;
  art.FourColourSuits = program_.settings.FourColourSuits;
  art.BackSet = program_.settings.BackSet;
  art.AlwaysOneBack = program_.settings.BackAlwaysOne;
  art.LoadFaceDesign();
  art.LoadBackSet();
  BuildIntro();
  // The first frame is drawn at once; Timer1 ticks the rest.
  IntroTick();
  // 4: both player lists.
  for (bool net : {false, true}) {
    const std::string path = program_.ProgramFolder + (net ? kNetListName : kClubListName);
    const ListCheck c = CheckPlayerList(path);
    if (c.status != ListStatus::Ok) {
      const QString label = c.status == ListStatus::Missing ? W(WordId::CantFindTheFile)
                                                            : W(WordId::TheIncorrectFile);
      StartUpFailed = true;
      Inform(QString::fromStdString(FileMessage(label.toStdString(), path)));
      close();
      return;
    }
    if (c.badAttributes) {
      Inform(W(WordId::TheFile) + " \"" + QString::fromStdString(path) + "\"" +
             W(WordId::HasIncorrectAttributes) + "\n" +
             W(WordId::TheWorkOfTheProgramWillBeIncorrect));
    }
    // A Russian list switches the language to index 1 and stores that choice in the settings.
    if (c.russian) {
      SetLanguageIndex(1);
      program_.settings.Language = 1;
    }
  }
  // 5: colours, background, hints.
  art.BgPattern = program_.settings.BgPattern;
  art.BgColour = program_.settings.BgColour;
  art.ClientWidth = Stage->width();
  art.ClientHeight = Stage->height();
  // Small until ApplyWindowMode picks the real mode at the end of the intro.
  art.SmallWindow = true;
  art.LoadBackground(false);
  // 6: the language's texts.
  ApplyLanguage();
  ApplyCursors();
  StartUpWeb();
  // 9: the tune.
  program_.sound.PrepareMusic();
  program_.sound.PlayMusic(program_.settings.MusicOn);
  // Music ticks every second; Timer1 drives the intro at 20 ms.
  Timer2.start(1000);
  Timer1.setInterval(20);
  Timer1.start();
}

void TForm1::BuildIntro() {
  const double dpr = devicePixelRatioF();
  // The picture is built at the device pixel ratio, so text stays sharp on scaled screens while
  // the painter works in 760 by 500 units.
  IntroPicture = QImage(QSize(760, 500) * dpr, QImage::Format_RGB32);
  IntroPicture.setDevicePixelRatio(dpr);
  IntroPicture.fill(Qt::black);
  QPainter p(&IntroPicture);
  RaisedFrame(p, QRect(QPoint(130, 50), QPoint(630, 450)));
  RaisedFrame(p, QRect(QPoint(230, 150), QPoint(530, 350)));
  QFont f("Comic Sans MS");
  f.setPixelSize(24);
  p.setFont(f);
  p.setPen(FromBgr(0x0000FF));
  DrawCentred(p, 230, 530, 240, W(WordId::ReleaseDate));
  p.setPen(FromBgr(0xFF0000));
  DrawCentred(p, 230, 530, 265, W(WordId::MakerCredit));
  p.setPen(FromBgr(0x646400));
  DrawCentred(p, 230, 530, 315, QString("V ") + kVersion);
  // Nothing else tells a newcomer what ends the intro.
  f.setPixelSize(20);
  p.setFont(f);
  p.setPen(QColor(0xc0, 0xc0, 0xc0));
  DrawCentred(p, 0, 760, 462, W(WordId::PressAnyKey));
  const QImage logo = ProgramPicture("Logo");
  if (!logo.isNull()) {
    p.drawImage(QRect(250, 270, 64, 64), logo);
    p.drawImage(QRect(445, 270, 64, 64), logo);
  }
  // Letter k starts with ring colour k-1; IntroTick rotates these indices.
  for (int k = 1; k <= 10; ++k) IntroColour[k] = k - 1;
  // The four suits start at the corners of the path that IntroTick walks.
  SuitPos = {QPoint(155, 68), QPoint(550, 68), QPoint(155, 362), QPoint(550, 362)};
  IntroTicks = 0;
}

void TForm1::IntroTick() {
  if (!IntroRunning || IntroPicture.isNull()) return;
  QImage frame = IntroPicture;
  QPainter p(&frame);
  // At most ten letters, one for each colour in the ring.
  QString title = W(WordId::GameNameUpper).left(10);
  const int n = static_cast<int>(title.size());
  QFont f("Arial");
  f.setPixelSize(44);
  f.setBold(true);
  p.setFont(f);
  // Letters advance 26 pixels around a centre near 381. Seven letters start at 381 - 91 = 290;
  // certain wide and narrow letters move x0 and all later letters.
  int x0 = 381 - 13 * n;
  int shift = 0;  // accumulated correction of later letters
  std::vector<int> xs(n);
  for (int k = 0; k < n; ++k) {
    const QChar c = title[k];
    int own = 0;
    if (c == 'I' || c == QChar(0xCD) || c == '-') own = 3;
    xs[k] = 26 * k + shift + own;
    if (c == 'W' || c == 'M' || c == QChar(0x41C) || c == QChar(0x42E))
      shift += 8, x0 -= 5;
    else if (c == 'Q')
      shift += 6, x0 -= 4;
    else if (c == 'I' || c == QChar(0xCD))
      shift -= 12, x0 += 6;
    else if (c == '-')
      shift -= 10, x0 += 6;
  }
  const QFontMetrics m(f);
  for (int k = 0; k < n; ++k) {
    // IntroColour holds indices 1..10; the modulo keeps any index within the ring.
    p.setPen(FromBgr(kIntroRing[IntroColour[k + 1] % 10]));
    p.drawText(x0 + xs[k], 175 + m.ascent(), QString(title[k]));
  }
  // The suit symbols run round the rectangle (155, 68)-(550, 362).
  for (int s = 0; s < 4; ++s) {
    // Each suit moves one pixel per tick, clockwise: right along the top, down the right side,
    // left along the bottom, then up the left side.
    QPoint& q = SuitPos[s];
    if (q.y() == 68 && q.x() < 550)
      q.rx()++;
    else if (q.x() == 550 && q.y() < 362)
      q.ry()++;
    else if (q.y() == 362 && q.x() > 155)
      q.rx()--;
    else
      q.ry()--;
    if (!art.SmallSuit[s].isNull()) p.drawImage(q, art.SmallSuit[s]);
  }
  p.end();
  // Every tenth tick the colours move left by one place, so each letter takes its right
  // neighbour's colour and the first one wraps to the end.
  if (++IntroTicks % 10 == 0) {
    const int first = IntroColour[1];
    for (int k = 1; k < 10; ++k) IntroColour[k] = IntroColour[k + 1];
    IntroColour[10] = first;
  }
  IntroFrame = std::move(frame);
  // repaint draws at once rather than waiting for the event loop.
  repaint();
}

void TForm1::EndIntro() {
  // Ending twice does nothing. The images are freed once the intro is over.
  if (!IntroRunning) return;
  IntroRunning = false;
  IntroPicture = IntroFrame = QImage();
  Timer1.stop();
  ApplyWindowMode();
  MRadio->setEnabled(false);
  // The chat is there once the program has bound its windows.
  MChat->setEnabled(windows_ != &noWindows_);
  LayoutMenuScreen();
  Timer1.setInterval(20);
  Timer1.start();
}

void TForm1::keyReleaseEvent(QKeyEvent* e) {
  // Keys during start-up are ignored until the first paint has run; after that, any key release
  // ends the intro.
  if (IntroRunning && !FirstPaint) {
    EndIntro();
    return;
  }
  QWidget::keyReleaseEvent(e);
}

void TForm1::mouseReleaseEvent(QMouseEvent* e) {
  if (IntroRunning && !FirstPaint && e->button() == Qt::LeftButton) EndIntro();
}

// --- Window mode and screens ---

void TForm1::ApplyWindowMode() {
  // Stored modes outside 1..5 are clamped to the nearest end.
  const WindowMode chosen = static_cast<WindowMode>(std::clamp(program_.settings.WindowMode, 1, 5));
  // "Full screen" is the window manager's, without a title bar: entered when
  // it is chosen, left when another size is; F11 toggles it in between. The
  // state change fits the game again.
  if (int(chosen) != lastChosenMode_) {
    const bool enter = chosen == WindowMode::FullScreen;
    const bool left = lastChosenMode_ == int(WindowMode::FullScreen);
    lastChosenMode_ = int(chosen);
    if (enter && !isFullScreen()) setWindowState(windowState() | Qt::WindowFullScreen);
    if (left && isFullScreen()) setWindowState(windowState() & ~Qt::WindowFullScreen);
  }
  QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
  // Without a screen, a 1920 by 1080 area is assumed.
  const QRect avail = s ? s->availableGeometry() : QRect(0, 0, 1920, 1080);
  // The title bar and the frame come off the screen's free area.
  frameUsed_ = FrameMargins();
  const QSize free = avail.size().shrunkBy(frameUsed_);
  const bool spread = Spread();
  // Maximised, the whole-screen size spreads over the window; any other takes
  // the largest fixed size that fits, centred.
  const WindowMode mode = !spread ? FittingMode(chosen, free.width(), free.height())
                          : chosen == WindowMode::FullScreen
                              ? WindowMode::FullScreen
                              : FittingMode(WindowMode::Large, width(), height());
  const QSize client = spread ? size() : free;
  Factors = FactorsForMode(mode, client.width(), client.height());
  if (!spread) resize(Factors.WindowWidth, Factors.WindowHeight);
  spreadSize_ = spread ? size() : QSize();
  const QSize stage(Factors.WindowWidth, Factors.WindowHeight);
  // When spread, the stage is centred in the window, never at a negative position; otherwise it
  // sits at the corner.
  Stage->setGeometry(spread ? std::max(0, (width() - stage.width()) / 2) : 0,
                     spread ? std::max(0, (height() - stage.height()) / 2) : 0, stage.width(),
                     stage.height());
  art.Scale = Factors.Scale;
  art.SmallWindow = mode == WindowMode::Small;
  art.DevicePixelRatio = devicePixelRatioF();
  shownMode_ = mode;
  art.ClientWidth = Factors.WindowWidth;
  art.ClientHeight = Factors.WindowHeight;
  art.LoadBackground(program_.settings.MenuDesign);
  art.UpdateCardSize();
  // A design that fails to load falls back to 0, in both art and the settings, so the settings
  // then save 0.
  if (!art.LoadFaceDesign()) program_.settings.FaceDesign = art.FaceDesign = 0;
  if (!art.LoadBackSet()) program_.settings.BackSet = art.BackSet = 0;
  art.CardShiftX = (art.WideDesign || SmallWindow()) ? 0 : 5;
  // Recording is kept only in the small window. It is switched off here, and the notice is queued
  // so that the modal box opens after this layout finishes.
  if (!SmallWindow() && program_.settings.RecordGames) {
    program_.settings.RecordGames = false;
    // Recording exists in the small window only: the player hears it went.
    QTimer::singleShot(0, this, [this] { Inform(W(WordId::RecordingSwitchedOff)); });
  }
  table->SetFactors(Factors, SmallWindow());
  if (!spread) {
    // move() places the frame's corner: centre the frame, not the client.
    const int outerW = width() + frameUsed_.left() + frameUsed_.right();
    const int outerH = height() + frameUsed_.top() + frameUsed_.bottom();
    // Centres the outer frame. On a screen 1920 wide with an outer width of 1000, the frame's left
    // is at 460.
    move(avail.left() + std::max(0, Whole((avail.width() - outerW) / 2.0)),
         avail.top() + std::max(0, Whole((avail.height() - outerH) / 2.0)));
  }
  if (table->TableShown()) {
    table->RedrawAll();
  } else if (menuShown_) {
    LayoutMenuScreen();
  }
  update();
}

QMargins TForm1::FrameMargins() const {
  // Zero until the window is visible with a native handle.
  return windowHandle() && isVisible() ? windowHandle()->frameMargins() : QMargins();
}

bool TForm1::Spread() const {
  // True when either the maximised or the full-screen bit is set.
  return windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
}

void TForm1::RefitLater() {
  // Not restarted while running, so the first event of a burst sets when the refit happens.
  if (!refit_.isActive()) refit_.start();
}

void TForm1::resizeEvent(QResizeEvent* e) {
  QWidget::resizeEvent(e);
  RefitLater();
}

void TForm1::moveEvent(QMoveEvent* e) {
  QWidget::moveEvent(e);
  // The window manager's frame arrives with the first move after showing.
  if (FrameMargins() != frameUsed_ || devicePixelRatioF() != art.DevicePixelRatio) RefitLater();
}

void TForm1::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (e->type() == QEvent::WindowStateChange) RefitLater();
}

void TForm1::ApplyLanguage() {
  // Qt's own translation follows the game's language, then every visible text is renewed.
  UseQtTranslation(LanguageIndex());
  setWindowTitle(W(WordId::GameName));
  HintGameKeys();
  art.LanguageIndex = LanguageIndex();
  menu->ApplyLanguage();
  GenCount->setText(W(WordId::MenuGeneralCount));
  Quit->setText(W(WordId::MenuLeaveToMenu));
  ChangeName->setText(W(WordId::MenuChangeName));
  MSpeed->setText(W(WordId::MenuSpeed));
  MHelp->setText(W(WordId::MenuHelp));
  MAbout->setText(W(WordId::MenuAbout));
  MRadio->setText(W(WordId::MenuRadio));
  MChat->setText(W(WordId::Chat));
  MWorldTop->setText(W(WordId::WorldTopTen));
  MTour->setText(W(WordId::OnlineTournament));
  MAccount->setText(W(WordId::MyAccount));
  MStatistics->setText(W(WordId::Statistics));
  // The menu is laid out again only when it is on screen.
  if (menuShown_) LayoutMenuScreen();
}

void TForm1::LayoutMenuScreen() {
  // Showing the menu always hides the table and gives the menu the focus.
  table->ShowTable(false);
  menuShown_ = true;
  menu->Layout(Factors, shownMode_, CurHand);
  menu->TakeFocus();
  update();
}

void TForm1::ShowPlayerListOnMenu() {
  menu->ShowPlayerList();
}

// --- Flow ---

void TForm1::TakeGameOptions() {
  // Only these options are copied; the slot, the match and recording are set by StartSeries.
  program_.game.opt.SoundOn = program_.settings.SoundOn;
  program_.game.opt.OptFlyCards = program_.settings.OptFlyCards;
  program_.game.opt.OptBlackHand = program_.settings.OptBlackHand;
  program_.game.opt.OptReplaceDeuce = program_.settings.OptReplaceDeuce;
  program_.game.opt.Opponent = program_.settings.Opponent;
}

void TForm1::SyncTimer() {
  if (!table->TableShown()) {
    // Away from the table, Timer1 runs at 20 ms for the menu and the peer.
    if (Timer1.interval() != 20) Timer1.setInterval(20);
    if (!Timer1.isActive()) Timer1.start();
    return;
  }
  // At the table the move driver ticks every 200 ms while the game runs it.
  if (Timer1.interval() != 200) Timer1.setInterval(200);
  // At the table, Timer1 runs only while the move driver does.
  if (table->moveDriverRunning && !Timer1.isActive()) Timer1.start();
  if (!table->moveDriverRunning && Timer1.isActive()) Timer1.stop();
  // A searching opponent starts thinking as soon as it is to move.
  if (program_.game.opt.Opponent != OpponentLevel::Standard && ComputerToMove(program_.game) &&
      !thinker_.Ready())
    thinker_.Start(program_.game, 1, SettingsForLevel(program_.game.opt.Opponent));
}

namespace {
// Long enough to see the trick's two cards and who took them.
constexpr int kAutoCollectPauseMs = 800;
}  // namespace

void TForm1::Timer1Timer() {
  // busy_ keeps ticks from re-entering while a click or move is in progress.
  if (busy_) return;
  if (IntroRunning) {
    // With motion off, the first frame stays up until the intro ends.
    if (MotionOn(program_.settings)) IntroTick();  // else the first frame stays
    return;
  }
  // The window manager frames the window some time after it shows, without
  // a move of the client area: the size follows once the frame is known.
  if (FrameMargins() != frameUsed_) RefitLater();
  // The peer ticks on every pass after the intro, told whether the menu is shown.
  program_.peer->Tick(!table->TableShown());
  if (!table->TableShown()) {
    menu->Tick();
    return;
  }
  busy_ = true;
  if (program_.game.opt.Opponent != OpponentLevel::Standard && ComputerToMove(program_.game)) {
    // A ready search result is played. Otherwise the search is started and the move waits for a
    // later tick.
    if (const auto move = thinker_.Take(program_.game)) {
      MoveDriverTick(program_.game, &*move);
    } else {
      thinker_.Start(program_.game, 1, SettingsForLevel(program_.game.opt.Opponent));
    }
  } else {
    // A standard opponent or the player's own turn drops any search in progress.
    thinker_.Cancel();
    MoveDriverTick(program_.game);
  }
  table->ShowTurn();
  busy_ = false;
  SyncTimer();
  // With the option on, a finished trick of a local game is collected after
  // a short pause, as "Ok" would; a deal never starts by itself.
  const GameState& gs = program_.game.gs;
  // The counter grows only over consecutive waiting ticks. At 200 ms, four ticks reach 800 ms and
  // press the upper button; any other tick resets it.
  const bool waiting = program_.settings.AutoCollect && program_.game.match->ComputerMoves() &&
                       gs.Turn == kTurnTrickDone && !gs.DealOver && table->Button7->isEnabled();
  collectTicks_ = waiting ? collectTicks_ + 1 : 0;
  if (collectTicks_ * Timer1.interval() >= kAutoCollectPauseMs) {
    collectTicks_ = 0;
    Button7Click();
  }
}

void TForm1::MenuLineClick(int slot) {
  if (busy_ || table->TableShown()) return;
  // While logged in the fifth place is the account's, whatever the list holds.
  if (slot == 5 && program_.account.LoggedIn() && !program_.settings.NetGame) {
    program_.game.Play("WOpenFo", false);
    if (BeginRatedSeries()) StartSeries(kSlotAccount, WelcomeResult{true});
    return;
  }
  // A line of only '#' and spaces is ignored without a sound.
  if (slot <= 5 && menu->Texts().players[slot].find_first_not_of("# ") == std::string::npos) return;
  program_.game.Play("WOpenFo", false);
  // An empty list line opens nothing.
  if (slot <= 5) {
    const std::string path =
        program_.ProgramFolder + (program_.settings.NetGame ? kNetListName : kClubListName);
    // A line that cannot be read, or that is free, opens no dialog.
    const auto player = LoadPlayer(path, slot);
    if (!player || player->Free) return;
  }
  const WelcomeResult a = windows_->OpenWelcome(slot);
  if (a.start) StartSeries(slot, a);
}

void TForm1::StartSeries(int slot, const WelcomeResult& a) {
  program_.game.opt.PlayerSlot = static_cast<uint8_t>(slot);
  // A game against the computer, unless the peer link binds its own match.
  program_.game.match = &LocalMatch::ForSlot(program_.game.opt.PlayerSlot);
  TakeGameOptions();
  // Recording needs both the setting and the small window.
  program_.game.opt.Recording = program_.settings.RecordGames && SmallWindow();
  if (program_.game.opt.Recording) {
    // Recorded deals are played on the plain recording background.
    art.Background = Stretched(ProgramPicture("GIFBackGr"), width(), height());
  }
  if (slot == kSlotNewPlayer) {
    // A new name is cut or padded to exactly 20 characters, the lists' field width.
    std::string name = a.name.substr(0, 20);
    name.resize(20, ' ');
    program_.game.player.Name = name;
    program_.game.player.PasswordField = a.passwordField;
  }
  LeaveMenuScreen();
  // busy_ covers the whole opening, so no tick or click interleaves with the first deal.
  busy_ = true;
  BeginSeries(program_.game);
  program_.peer->BindSeries();
  StartDeal(program_.game, false);
  busy_ = false;
  // The keys start at the hand: Enter begins the deal, the digits play.
  table->ImageCards[2]->setFocus(Qt::OtherFocusReason);
  SyncTimer();
}

void TForm1::LeaveMenuScreen() {
  menuShown_ = false;
  menu->Hide();
  // Clears the message panel so that nothing from an earlier series stays.
  table->memo = MessagePanel{};
  if (program_.settings.MusicOn) program_.sound.PlayMusic(false);
  Timer1.stop();
}

void TForm1::Button7Click() {
  // Refused while busy or while the button is disabled, so keys and auto-collect cannot press it
  // out of turn.
  if (busy_ || !table->Button7->isEnabled()) return;
  busy_ = true;
  UpperButtonClick(program_.game);
  busy_ = false;
  SyncTimer();
}

void TForm1::Button8Click() {
  if (busy_ || !table->Button8->isEnabled()) return;
  busy_ = true;
  // The engine files through three outlets: the series files, the account books and the series
  // screen.
  LowerButtonClick(program_.game, program_.books, {seriesFiles, accountBooks, seriesScreen});
  busy_ = false;
  SyncTimer();
}

bool TForm1::PlaySlot(int slot) {
  if (busy_) return false;
  const GameState& gs = program_.game.gs;
  // Refuses a slot outside the hand's count or an empty place before the engine is asked.
  if (slot < 1 || slot > gs.HandCount[2] || gs.Hand[2][slot] == EmptyCard) return false;
  busy_ = true;
  const bool played = PlayerPlayCard(program_.game, slot);
  busy_ = false;
  SyncTimer();
  return played;
}

void TForm1::ImageCards2MouseUp(QMouseEvent* e) {
  // Slot 0 means the pointer is not over a card.
  const int slot = table->HandSlotAt(2, e->position().toPoint().x());
  if (slot == 0) return;
  if (e->button() == Qt::RightButton) {
    table->SayCard(program_.game.gs.Hand[2][slot], false);
    return;
  }
  if (e->button() == Qt::LeftButton) {
    if (program_.settings.SaluteCards && program_.game.gs.DealPhase == 2 &&
        program_.game.gs.Turn == 2)
      TouchEffect();
    // Out of turn, the upper button is hinted, but PlaySlot still runs and the engine decides.
    if (program_.game.gs.DealPhase != 2 || program_.game.gs.Turn != 2) table->HintUpperButton();
    PlaySlot(slot);
  }
}

void TForm1::ImageCards2MouseMove(QMouseEvent* e) {
  const GameState& gs = program_.game.gs;
  const bool mayPlay = gs.DealActive && gs.DealPhase == 2 && gs.Turn == 2;
  const bool overCard = table->HandSlotAt(2, e->position().toPoint().x()) != 0;
  table->ImageCards[2]->setCursor(mayPlay && overCard ? CurHand : CurArrow);
}

void TForm1::ImageCards1MouseUp(QMouseEvent* e) {
  // The opponent's cards are spoken only once the deal is over.
  if (e->button() != Qt::RightButton || !program_.game.gs.DealOver) return;
  const int slot = table->HandSlotAt(1, e->position().toPoint().x());
  if (slot) table->SayCard(program_.game.gs.Hand[1][slot], false);
}

void TForm1::ImageStolMouseUp(QMouseEvent* e) {
  if (e->button() != Qt::RightButton) return;
  // The upper 100 scaled pixels belong to seat 1. The leader's card is in place 1, the follower's
  // in place 2.
  const int seat = e->position().y() < ScaleLen(Factors, 100) ? 1 : 2;
  const CardCode c = program_.game.gs.Table[seat == program_.game.gs.Leader ? 1 : 2];
  if (FaceSlot(c) > 0) table->SayCard(c, false);
}

void TForm1::ImageKolodaMouseUp(QMouseEvent* e) {
  if (e->button() != Qt::RightButton) return;
  const QPoint p = e->position().toPoint();
  // Only the part of the trump card the stack of backs leaves open speaks.
  if (OverVisibleTrump(Factors, p.x(), p.y(), art.CardShiftX, art.CardWidth, art.CardHeight,
                       program_.game.gs.DeckNext))
    table->SayCard(program_.game.gs.Deck[40], false);
}

void TForm1::contextMenuEvent(QContextMenuEvent* e) {
  if (IntroRunning) return;
  // Over the hands, the table and the deck the right button speaks cards instead.
  if (table->TableShown()) {
    const QPoint p = e->pos();
    // Over these four, the right button is kept for speaking cards.
    for (QWidget* w : std::initializer_list<QWidget*>{table->ImageCards[1], table->ImageCards[2],
                                                      table->ImageStol, table->ImageKoloda})
      if (w->geometry().contains(p)) return;
  }
  PopupMenu1->popup(e->globalPos());
}

bool TForm1::QuitClick() {
  if (busy_ || !table->TableShown()) return false;
  program_.game.Play("WOpenFo", false);
  const QString text =
      W(WordId::YouWantToLeaveInTheMainMenu) + "\n" + W(WordId::AllDatasForWantOfItWillBeLost);
  // Confirmed before anything is removed; a no leaves the series as it was.
  if (!ConfirmLoss(text)) return false;
  const uint8_t slot = program_.game.opt.PlayerSlot;
  // The list is chosen by the match's kind. A network series also closes the link.
  RemoveAbandonedLine(slot);
  if (program_.game.match->SeriesKind() == kHistoryNet) program_.peer->CloseLink();
  if (slot == kSlotAccount) program_.account.EndRatedSeries();  // the charge stays booked
  ReturnToMenu();
  return true;
}

void TForm1::ReturnToMenu() {
  thinker_.Cancel();
  // Any recording is written before the series ends and the recording background is dropped.
  FinishRecording();
  if (program_.game.opt.Recording) {
    program_.game.opt.Recording = false;
    art.LoadBackground(program_.settings.MenuDesign);
  }
  EndSeries(program_.game);
  table->RunMoveDriver(false);
  table->SetButtonsVisible(false);
  table->ShowTable(false);
  // The series items go off again until the next series.
  for (QAction* a : {Quit, GenCount, ChangeName}) a->setEnabled(false);
  if (program_.settings.MusicOn) program_.sound.PlayMusic(true);
  LayoutMenuScreen();
  Timer1.setInterval(20);
  Timer1.start();
}

void TForm1::GenCountClick() {
  if (!table->TableShown()) return;
  windows_->OpenCount();
}

void TForm1::ChangeNameClick() {
  if (busy_ || !table->TableShown()) return;
  const uint8_t slot = program_.game.opt.PlayerSlot;
  if (slot < 1 || slot > 5) return;
  const std::string name = windows_->AskName(program_.game.player.Name);
  // An empty or all-space answer keeps the current name.
  if (name.find_first_not_of(' ') == std::string::npos) return;
  // The new name is filed with the series; the old line goes then.
  std::string padded = name.substr(0, 20);
  padded.resize(20, ' ');
  program_.game.player.Name = padded;
  // The seat shows the name without padding; "Ann" followed by 17 spaces shows as "Ann".
  program_.game.SeatName[2] = padded.substr(0, padded.find_last_not_of(' ') + 1);
  table->DrawNamePlate(2, program_.game.SeatName[2], 'y');
}

void TForm1::MSpeedClick() {
  windows_->OpenSpeed();
}

void TForm1::keyPressEvent(QKeyEvent* e) {
  // Window keys are skipped during the intro, so any key ends it instead.
  if (!IntroRunning && WindowKey(e)) return;
  if (IntroRunning || !table->TableShown()) {
    QWidget::keyPressEvent(e);
    return;
  }
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
      // Keys 1 to 3 map to slots 1 to 3 through their offset from Key_0.
      PlaySlot(e->key() - Qt::Key_0);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // Shift takes the lower button; a focused button is pressed itself.
      if (shift || focusWidget() == table->Button8) {
        if (table->Button8->isVisible() && table->Button8->isEnabled()) Button8Click();
      } else if (table->Button7->isVisible() && table->Button7->isEnabled()) {
        Button7Click();
      }
      return;
    case Qt::Key_Escape:
      // After a settled deal Escape files the series, as the lower button does.
      if (SeriesMayBeFiled()) {
        Button8Click();
      } else {
        QuitClick();
      }
      return;
    case Qt::Key_L:
      if (!busy_) coach_->ShowLastTrick();
      return;
    case Qt::Key_H:
      if (!busy_) coach_->ShowHint();
      return;
    case Qt::Key_R:
      if (!busy_) coach_->OpenReview();
      return;
    default:
      QWidget::keyPressEvent(e);
  }
}

bool TForm1::WindowKey(QKeyEvent* e) {
  // The keypad modifier is dropped, so keypad keys count as plain ones.
  const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
  if (e->key() == Qt::Key_F1 && mods == Qt::NoModifier) {
    windows_->OpenHelp();
    return true;
  }
  if ((e->key() == Qt::Key_F10 && mods == Qt::ShiftModifier) || e->key() == Qt::Key_Menu) {
    OpenPopupAtFocus();
    return true;
  }
  if (e->key() == Qt::Key_Q && mods == Qt::ControlModifier) {
    close();  // through the same confirmations as the window's close button
    return true;
  }
  if (e->key() == Qt::Key_N && mods == Qt::ControlModifier) {
    // Ctrl+N opens a new player on the menu, or starts the next game at the table when the upper
    // button offers it.
    if (menuShown_) {
      MenuLineClick(kSlotNewPlayer);
    } else if (table->TableShown() && table->upperText == ButtonText::NextGame &&
               table->Button7->isVisible() && table->Button7->isEnabled()) {
      Button7Click();
    }
    return true;
  }
  return false;
}

void TForm1::OpenPopupAtFocus() {
  // The menu opens at the centre of the focused widget, or of the stage when none is visible.
  QWidget* at = focusWidget() && focusWidget()->isVisible() ? focusWidget() : Stage;
  PopupMenu1->popup(at->mapToGlobal(at->rect().center()));
}

bool TForm1::HandKey(QKeyEvent* e) {
  // Any modifier leaves the key to others.
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier)) return false;
  const GameState& gs = program_.game.gs;
  const int n = gs.HandCount[2];
  const int chosen = table->ChosenSlot();
  switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
      // Choosing wraps around. With three cards, Left from slot 1 goes to slot 3.
      if (n > 0) table->ChooseSlot(chosen > 1 ? chosen - 1 : n);
      return true;
    case Qt::Key_Right:
    case Qt::Key_Down:
      if (n > 0) table->ChooseSlot(chosen < n ? chosen + 1 : 1);
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
      // The hand's own press plays the chosen card when it is the player's move.
      if (gs.DealActive && gs.DealPhase == 2 && gs.Turn == 2) {
        PlaySlot(chosen);
        return true;
      }
      return false;
    case Qt::Key_S:
      if (n > 0) table->SayCard(gs.Hand[2][chosen], false);
      return true;
    default:
      return false;
  }
}

void TForm1::HintGameKeys() {
  auto keys = [](std::initializer_list<QKeySequence> list) {
    QStringList names;
    for (const QKeySequence& k : list) names << k.toString(QKeySequence::NativeText);
    return names.join(", ");
  };
  // Tooltips name the keys in the platform's own spelling, and the accessible descriptions copy
  // them.
  table->Button7->setToolTip(keys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Space)}));
  table->Button8->setToolTip(
      keys({QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::Key_Escape)}));
  table->Button7->setAccessibleDescription(table->Button7->toolTip());
  table->Button8->setAccessibleDescription(table->Button8->toolTip());
}

void TForm1::closeEvent(QCloseEvent* e) {
  // A close during an engine step is refused outright.
  if (busy_) {
    e->ignore();
    return;
  }
  // After a settled deal closing files the series, as the lower button does.
  if (!StartUpFailed && SeriesMayBeFiled()) {
    Button8Click();
  }
  // An active deal needs confirmation. A no keeps the window open; a yes drops the player's list
  // line.
  if (!StartUpFailed && table->TableShown() && program_.game.gs.DealActive) {
    program_.game.Play("WOpenFo", false);
    const QString text =
        W(WordId::YouWantToLeaveFromGame) + " " + W(WordId::AllDatasForWantOfItWillBeLost);
    if (!ConfirmLoss(text)) {
      e->ignore();
      return;
    }
    RemoveAbandonedLine(program_.game.opt.PlayerSlot);
  }
  Timer1.stop();
  Timer2.stop();
  thinker_.Cancel();
  program_.peer->CloseLink();
  FinishRecording();
  // Settings are loaded in RunStartUp, so before it, or after a failed one, nothing is saved over
  // the file.
  if (!StartUpFailed && !FirstPaint) {
    SaveSettingsOrTell();
    program_.sound.DeleteMusicFile();
  }
  e->accept();
}

// --- Options ---

void TForm1::Button10Click() {
  program_.game.Play("WOpenFo", false);
  TFormOptions options(program_.settings, *this, program_.ProgramFolder, &art, this);
  options.OpenSpeedWindow = [this] { MSpeedClick(); };
  options.OpenPassport = [this] { windows_->OpenPassport(); };
  // The libraries are fetched from the site that serves the service directory.
  options.DownloadLibraryFile = [base = DownloadBaseUrl(program_.webAddresses.directory),
                                 folder = program_.ProgramFolder](const std::string& fileName,
                                                                  std::string* error) {
    return DownloadLibrary(base, folder, fileName, error);
  };
  options.exec();
  // Saved after the dialog closes, whatever was changed; a failure is told to the player.
  SaveSettingsOrTell();
}

bool TForm1::SaveSettingsOrTell() {
  if (SaveSettings(program_.ProgramFolder, program_.settings)) return true;
  Inform(W(WordId::CantSaveOptions));
  return false;
}

void TForm1::RemoveAbandonedLine(uint8_t slot) {
  if (slot < 1 || slot > 5) return;
  // The list follows the match's kind, not the current NetGame setting, which may have changed
  // since the series began.
  const std::string path =
      program_.ProgramFolder +
      (program_.game.match->SeriesKind() == kHistoryNet ? kNetListName : kClubListName);
  TellListStatus(RemovePlayerLine(path, slot), path);
}

bool TForm1::Confirm(const QString& text) {
  return TheDesktop().AskYesNo(this, W(WordId::GameName), text);
}

bool TForm1::ConfirmLoss(const QString& text) {
  return TheDesktop().AskToLose(this, W(WordId::GameName), text);
}

bool TForm1::SeriesMayBeFiled() const {
  // Filing is allowed only on a settled deal whose lower button reads Exit to menu and can be
  // pressed.
  return table->TableShown() && program_.game.gs.DealSettled &&
         table->lowerText == ButtonText::ExitToMenu && table->Button8->isVisible() &&
         table->Button8->isEnabled();
}

void TForm1::Inform(const QString& text) {
  TheDesktop().Tell(this, W(WordId::GameName), text);
}

// Ok stays silent. Every other status becomes a message, those for files naming the path.
void TForm1::TellListStatus(ListStatus status, const std::string& path) {
  switch (status) {
    case ListStatus::Ok:
      return;
    case ListStatus::WriteError:
      Inform(W(WordId::ErrorOfDiskWriting));
      return;
    case ListStatus::Missing:
      Inform(QString::fromStdString(FileMessage(WordUtf8(WordId::CantFindTheFile), path)));
      return;
    case ListStatus::Incorrect:
      Inform(QString::fromStdString(FileMessage(WordUtf8(WordId::TheIncorrectFile), path)));
      return;
  }
}

void TForm1::SoundChanged() {
  program_.game.opt.SoundOn = program_.settings.SoundOn;
}

void TForm1::MusicChanged() {
  program_.sound.PlayMusic(program_.settings.MusicOn);
}

void TForm1::GifAnimationChanged() {
  menu->AnimationChanged();
}

void TForm1::FlyCardsChanged() {
  program_.game.opt.OptFlyCards = program_.settings.OptFlyCards;
  menu->AnimationChanged();
  // The peer's style follows the motion setting only when a peer exists.
  if (program_.peer) program_.peer->style.motion = MotionOn(program_.settings);
}

void TForm1::ButtonsChanged() {
  if (menuShown_) LayoutMenuScreen();
}

void TForm1::NetGameChanged() {
  if (menuShown_) LayoutMenuScreen();
}

bool TForm1::ReloadFaces() {
  art.FaceDesign = program_.settings.FaceDesign;
  art.FourColourSuits = program_.settings.FourColourSuits;
  art.UpdateCardSize();
  const bool ok = art.LoadFaceDesign();
  // On failure the face design falls back to 0 in both art and the settings. The return value
  // tells the caller that the choice did not load.
  if (!ok) program_.settings.FaceDesign = art.FaceDesign = 0;
  art.CardShiftX = (art.WideDesign || SmallWindow()) ? 0 : 5;
  if (table->TableShown()) {
    table->SetFactors(Factors, SmallWindow());
    table->RedrawAll();
  }
  return ok;
}

bool TForm1::ReloadBacks() {
  art.BackSet = program_.settings.BackSet;
  art.AlwaysOneBack = program_.settings.BackAlwaysOne;
  const bool ok = art.LoadBackSet();
  if (!ok) program_.settings.BackSet = art.BackSet = 0;
  art.ChooseBackOfDay();
  if (table->TableShown()) table->RedrawAll();
  return ok;
}

void TForm1::BackModeChanged() {
  art.AlwaysOneBack = program_.settings.BackAlwaysOne;
  art.ChooseBackOfDay();
  if (table->TableShown()) table->RedrawAll();
}

bool TForm1::ReloadBackground() {
  art.BgPattern = program_.settings.BgPattern;
  art.BgColour = program_.settings.BgColour;
  const bool library =
      table->TableShown() ? program_.settings.TableDesign : program_.settings.MenuDesign;
  // The table's or the menu's library setting is used, depending on which screen is shown.
  const bool ok = art.LoadBackground(library);
  // Writes back what art settled on, so that the saved settings match what is drawn.
  program_.settings.BgPattern = art.BgPattern;
  program_.settings.BgColour = art.BgColour;
  if (table->TableShown()) {
    table->RedrawAll();
  } else if (menuShown_) {
    LayoutMenuScreen();
  }
  update();
  return ok;
}

void TForm1::RulesChanged() {
  // A running deal keeps its rules; the next one takes the new ones.
  if (!program_.game.gs.DealActive) {
    program_.game.opt.OptBlackHand = program_.settings.OptBlackHand;
    program_.game.opt.OptReplaceDeuce = program_.settings.OptReplaceDeuce;
  }
  program_.game.opt.Opponent = program_.settings.Opponent;
}

void TForm1::FontsChanged() {
  table->SetFactors(Factors, SmallWindow());
  if (table->TableShown()) {
    table->RedrawAll();
  } else if (menuShown_) {
    LayoutMenuScreen();
  }
}

void TForm1::DesignChanged() {
  ReloadBackground();
}

void TForm1::ShowMissingFile(const std::string& fileName) {
  // Nothing is shown when no Notice callback is set.
  if (art.Notice) art.Notice({W(WordId::CantFindTheFile) + " " + QString::fromStdString(fileName)});
}

// --- The game recorder ---

void WindowHooks::RecordFinalFrame() {
  // The final picture is grabbed before the recording is closed.
  form_.program_.recorder.GrabFrame();
  form_.FinishRecording();
}

void TForm1::StartRecording() {
  if (!program_.game.opt.Recording || !table->TableShown()) return;
  program_.recorder.Start(
      [this](RecordedFrame* frame) {
        QImage img;
        // Mode 2 grabs the screen where the stage is, so anything in front shows too. Other modes
        // render the stage itself.
        if (program_.settings.RecordMode == 2) {
          const QPoint at = Stage->mapToGlobal(QPoint(0, 0));
          if (QScreen* s = screen())
            img = s->grabWindow(0, at.x(), at.y(), Stage->width(), Stage->height()).toImage();
        } else {
          img = Stage->grab().toImage();
        }
        // The animation has the window's size in window pixels on any screen.
        if (!img.isNull() && img.size() != Stage->size())
          img = img.scaled(Stage->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (img.isNull()) return false;
        img = img.convertToFormat(QImage::Format_RGB888);
        frame->width = img.width();
        frame->height = img.height();
        frame->rgb.resize(size_t(img.width()) * img.height() * 3);
        // Copied row by row, since a scan line may be padded. A width of 761 gives 2283 bytes of
        // pixels in a 2284-byte line.
        for (int y = 0; y < img.height(); ++y)
          std::memcpy(frame->rgb.data() + size_t(y) * img.width() * 3, img.constScanLine(y),
                      size_t(img.width()) * 3);
        return true;
      },
      program_.settings.FrameDelay);
  // The first frame is taken at once; the timer takes the rest.
  program_.recorder.GrabFrame();
  TimerGIF.start();
}

void TForm1::FinishRecording() {
  TimerGIF.stop();
  if (!program_.recorder.Recording()) return;
  // The notice stands while the animation is written.
  QLabel notice(Stage);
  notice.setGeometry((Stage->width() - 175) / 2, (Stage->height() - 40) / 2, 175, 40);
  notice.setAlignment(Qt::AlignCenter);
  notice.setText(W(WordId::CreatingAGif));
  notice.setStyleSheet(
      "color: red; font-weight: bold; background: #f4ecd0; border: 2px solid #806020;");
  notice.show();
  notice.repaint();
  const std::time_t t = std::time(nullptr);
  std::tm now{};
  // Finish receives the local time of the moment recording stops.
  localtime_r(&t, &now);
  program_.recorder.Finish(program_.ProgramFolder, now);
}

// --- Cursors ---

void TForm1::LoadCursors() {
  auto frame = [](const QString& path, QPoint hot, Qt::CursorShape fallback) {
    QImage img(path);
    if (img.isNull()) return QCursor(fallback);
    // Animated cursors are strips of square frames.
    if (img.width() > img.height()) img = img.copy(0, 0, img.height(), img.height());
    return QCursor(QPixmap::fromImage(img), hot.x(), hot.y());
  };
  CurArrow = frame(":/CURSOR/CURARROW", {1, 1}, Qt::ArrowCursor);
  CurHand = frame(":/ANICURSOR/CURHAND", {10, 1}, Qt::PointingHandCursor);
  CurWait = frame(":/ANICURSOR/CURWAIT", {16, 16}, Qt::WaitCursor);
  CurEdit = frame(":/ANICURSOR/CUREDIT", {16, 16}, Qt::IBeamCursor);
}

void TForm1::ApplyCursors() {
  // With the game's own cursors off, the system shapes replace them; otherwise they are loaded
  // again.
  if (!program_.settings.OwnCursor) {
    CurArrow = QCursor(Qt::ArrowCursor);
    CurHand = QCursor(Qt::PointingHandCursor);
    CurWait = QCursor(Qt::WaitCursor);
    CurEdit = QCursor(Qt::IBeamCursor);
  } else {
    LoadCursors();
  }
  setCursor(CurArrow);
  table->Edit1->setCursor(CurEdit);
}

void TForm1::CursorChanged() {
  ApplyCursors();
}

// --- The touch effect: a burst drawn at the mouse ---

void TForm1::TouchEffect() {
  if (!MotionOn(program_.settings)) return;
  ResourceSource graph(QString::fromStdString(program_.ProgramFolder));
  if (!graph.Open(kGraphLibrary)) return;
  const QImage strip = graph.Read("RCDATA", "GTouch");
  graph.Close();
  // At least one 100 by 100 frame is needed, otherwise nothing is drawn.
  if (strip.width() < 100 || strip.height() < 100) return;
  // A see-through window over the pointer stands in for drawing on the desktop.
  QWidget burst(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  burst.setAttribute(Qt::WA_TranslucentBackground);
  burst.setAttribute(Qt::WA_TransparentForMouseEvents);
  burst.setGeometry(QRect(QCursor::pos() - QPoint(50, 50), QSize(100, 100)));
  QLabel frame(&burst);
  frame.setGeometry(0, 0, 100, 100);
  burst.show();
  // At most 30 frames of 12 ms each, so the event loop is held for up to about 360 ms.
  const int frames = std::min(30, strip.width() / 100);
  for (int k = 0; k < frames; ++k) {
    frame.setPixmap(QPixmap::fromImage(strip.copy(100 * k, 0, 100, 100)));
    frame.repaint();
    QThread::msleep(12);
  }
}

// --- The web account ---

void TForm1::StartUpWeb() {
  // 7: the launch report; 8: the remembered login.
  if (ReportLaunch(program_.web, program_.settings, false)) SaveSettingsOrTell();
  // The remembered login is tried after the launch report, whose saved settings it may need.
  program_.account.StartUpLogin();
}

bool TForm1::BeginRatedSeries() {
  const AccountState before = program_.account.State;
  const std::string nick = program_.account.User.Nick;
  // The account window may log in, log out or choose rated play; the state afterwards decides what
  // happens next.
  windows_->OpenAccount(true);
  if (program_.account.State == AccountState::RatedPlay) {
    // Only a successful booking opens the rated series and points the books at the account's game.
    if (program_.account.BookRatedStart()) {
      program_.books.Account = program_.account.Game;
      program_.books.LoggedIn = true;
      return true;
    }
    Inform(W(WordId::CouldNotConnectToServer));
    // A failed booking falls back to a guest, so the list shows the ordinary fifth line again.
    program_.account.State = AccountState::Guest;
    ShowPlayerListOnMenu();
    return false;
  }
  // The list is redrawn only when the login state or the nick changed.
  if (program_.account.State != before || program_.account.User.Nick != nick)
    ShowPlayerListOnMenu();
  return false;
}

// --- The coach ---

void TForm1::SetUpCoach() {
  // The coach draws on the stage and reads the game live through the callbacks set below.
  coach_ = std::make_unique<TCoach>(Stage, program_.game, art, program_.ProgramFolder);
  coach_->Style = [this] {
    return FormStyle{Scale(), QString::fromStdString(program_.settings.Fonts[1].name),
                     program_.settings.Fonts[1].percentage};
  };
  coach_->TableShown = [this] { return table->TableShown() && !IntroRunning; };
  coach_->ButtonArea = [this] { return table->ImageTab[2]->geometry(); };
  coach_->LibraryLook = [this] { return program_.settings.TableDesign; };
  coach_->SeatName = [this](int seat) { return FromFile(program_.game.SeatName[seat]); };
  coach_->HandSlotRect = [this](int slot) {
    const GameState& gs = program_.game.gs;
    const std::vector<int> xs =
        LayoutHand(table->layout.hand[2].width, gs.HandCount[2], art.CardWidth);
    // An out-of-range slot gives an empty rectangle. Slots count from 1 into the hand's layout
    // positions.
    if (slot < 1 || slot > int(xs.size())) return QRect();
    const QRect hand = table->ImageCards[2]->geometry();
    return QRect(hand.left() + xs[slot - 1], hand.top(), art.CardWidth, art.CardHeight);
  };
  PopupMenu1->addSeparator();
  MLastTrick = PopupMenu1->addAction(W(WordId::LastTrick), [this] { coach_->ShowLastTrick(); });
  MHint = PopupMenu1->addAction(W(WordId::Hint), [this] { coach_->ShowHint(); });
  MReview = PopupMenu1->addAction(W(WordId::Review), [this] { coach_->OpenReview(); });
  MLastTrick->setShortcut(QKeySequence(Qt::Key_L));
  MHint->setShortcut(QKeySequence(Qt::Key_H));
  MReview->setShortcut(QKeySequence(Qt::Key_R));
  // As with F1, these keys are only shown here; keyPressEvent handles them at the table.
  for (QAction* a : {MLastTrick, MHint, MReview}) a->setShortcutContext(Qt::WidgetShortcut);
  MLastTrick->setObjectName("MLastTrick");
  MHint->setObjectName("MHint");
  MReview->setObjectName("MReview");
  // Texts and states are renewed each time the menu opens, so language and game changes show
  // without extra upkeep.
  QObject::connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
    MLastTrick->setText(W(WordId::LastTrick));
    MHint->setText(W(WordId::Hint));
    MReview->setText(W(WordId::Review));
    MLastTrick->setEnabled(InSeries());
    MHint->setEnabled(coach_->HintAllowed());
    MReview->setEnabled(coach_->ReviewAllowed());
  });
}

}  // namespace zarnet
