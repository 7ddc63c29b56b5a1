// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: the intro, the menu screen and the card table.
#pragma once

#include <QCursor>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

#include "app/calendar_panel.h"
#include "app/coach.h"
#include "app/game_windows.h"
#include "app/menu_screen.h"
#include "app/program.h"
#include "engine/game_state.h"
#include "engine/move_thinker.h"
#include "engine/recorder.h"
#include "records/player_list.h"
#include "records/series_files.h"
#include "table/card_art.h"
#include "table/form_options.h"
#include "table/image_area.h"
#include "table/kuv_button.h"
#include "table/settings.h"
#include "table/sound.h"
#include "table/table_screen.h"
#include "web/account_outlets.h"

namespace zarnet {

class TForm1;
class TPeerGame;

// The file steps of a series' close, each followed by the message of a
// write that failed.
class WindowSeriesFiles : public FolderSeriesFiles {
 public:
  WindowSeriesFiles(TForm1& form, ProgramFiles files)
      : FolderSeriesFiles(std::move(files)), form_(form) {}
  void WriteHistory(const HisStr& entry) override;
  int FileSeries(bool netList, int slot, const std::string& line, bool cycleEnded,
                 const HisStr& entry) override;

 private:
  TForm1& form_;
};

// The account's books, and the tournament's rating from the tournament binding.
class WindowAccountBooks : public AccountSeriesBooks {
 public:
  WindowAccountBooks(TForm1& form, AccountSession& account)
      : AccountSeriesBooks(account), form_(form) {}
  bool ReadTourRating(int32_t& score) override;

 private:
  TForm1& form_;
};

// The window's side of a series' close.
class WindowSeriesScreen : public SeriesScreen {
 public:
  explicit WindowSeriesScreen(TForm1& form) : form_(form) {}
  void RestoreRecorderScreen() override {}  // the return to the menu puts the background back
  void ShowWaitNotice(bool shown) override;
  void ClosePeerSocket(uint8_t netRole) override;
  void ShowEndOfGame(int place, int32_t score, int bonus) override;
  void OpenWorldTopTenEntry(int32_t score) override;
  bool AskRepeatSubmission() override;
  void ReturnToMenu() override;

 private:
  TForm1& form_;
};

// The engine's outlet beyond the table and the match: the recorder.
class WindowHooks : public EngineHooks {
 public:
  explicit WindowHooks(TForm1& form) : form_(form) {}
  void RecordFinalFrame() override;

 private:
  TForm1& form_;
};

// The game's own area inside the main window: the size of the window mode,
// centred when the window manager makes the window larger than that.
class TStage : public QWidget {
 public:
  explicit TStage(QWidget* parent) : QWidget(parent) {}
  std::function<void(QPainter&)> Paint;

 protected:
  void paintEvent(QPaintEvent*) override;
};

class TForm1 : public QWidget, public OptionsHost {
  // The window's side of the engine's outlets.
  friend class WindowSeriesFiles;
  friend class WindowAccountBooks;
  friend class WindowSeriesScreen;
  friend class WindowHooks;
  // The suites' reach past the controls they find by name.
  friend struct TForm1TestAccess;

 public:
  // The window shows and plays `program`, which outlives it.
  explicit TForm1(Program& program);
  ~TForm1() override;

  // The program this window shows.
  Program& ProgramShown() const { return program_; }
  // The card table, made with the window.
  TTableScreen& Table() const { return *table; }
  // The coach at the table: the last trick, hints, the deal's review.
  TCoach& Coach() const { return *coach_; }
  CardArt& Art() { return art; }
  // The menu screen is up and its controls answer.
  bool MenuShown() const { return menuShown_; }
  // The window mode's scale, which the windows it opens take.
  double Scale() const { return Factors.Scale; }
  // The chat indicator follows the world link's unread messages.
  void SetChatUnread(bool unread) { menu->SetChatUnread(unread); }

 private:
  // Every control of the menu and the table stands on it; created first.
  TStage* Stage;
  // The program's state, which this window shows and plays.
  Program& program_;
  NoWindows noWindows_;
  GameWindows* windows_ = &noWindows_;

  CardArt art;
  std::unique_ptr<TTableScreen> table;

  // The account's place on the menu: the account window, then the booking.
  bool BeginRatedSeries();
  void StartUpWeb();

  WindowSeriesFiles seriesFiles;
  WindowAccountBooks accountBooks;
  WindowSeriesScreen seriesScreen{*this};

  QTimer Timer1;
  QTimer Timer2;  // the tune's watch, every second
  WindowHooks hooks{*this};
  QTimer TimerGIF;
  void StartRecording();
  void FinishRecording();

  bool FirstPaint = true;
  bool IntroRunning = true;
  bool menuShown_ = false;
  bool StartUpFailed = false;

 public:
  // The windows this one opens; none until the program binds its own.
  void UseWindows(GameWindows& windows) { windows_ = &windows; }
  // A message on the desktop, titled with the game's name.
  void Inform(const QString& text);

  // --- Start-up and intro ---
  void RunStartUp();
  void IntroTick();
  void EndIntro();

  // --- Screens ---
  void ApplyWindowMode() override;
  void LayoutMenuScreen();
  void ShowPlayerListOnMenu();
  void PlaySound(const std::string& name) override { program_.game.Play(name, false); }
  void TouchEffect() override;
  // The size shown, which a screen too small for the chosen one makes smaller.
  bool SmallWindow() const { return shownMode_ == WindowMode::Small; }

  // --- Flow ---
  void Timer1Timer();
  // A searching opponent is thinking out its move right now, off this thread.
  bool ComputerSearching() const { return thinker_.Thinking() && !thinker_.Ready(); }
  void MenuLineClick(int slot);
  // Hides the menu screen for the table.
  void LeaveMenuScreen();
  void Button7Click();
  void Button8Click();
  bool QuitClick();
  // Plays the card of a hand slot as a click on it would; false when nothing is played.
  bool PlaySlot(int slot);
  void ReturnToMenu();
  bool InSeries() const { return table && table->TableShown(); }
  // Writes the settings; a failure is told with "Can`t save options!".
  bool SaveSettingsOrTell();

 protected:
  void paintEvent(QPaintEvent*) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void contextMenuEvent(QContextMenuEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void moveEvent(QMoveEvent* e) override;
  void changeEvent(QEvent* e) override;

 private:
  // A Yes/No question on the desktop, titled with the game's name.
  bool Confirm(const QString& text);
  // The same for a Yes that loses the player's data: No is the default.
  bool ConfirmLoss(const QString& text);
  // After a settled deal the lower button files the series: what Escape and
  // closing the window do then instead of abandoning it.
  bool SeriesMayBeFiled() const;
  // The keys of the player's hand while it has the focus; true when used.
  bool HandKey(QKeyEvent* e);
  // Keys that work on both screens: help, the pop-up menu, leaving, a new game.
  bool WindowKey(QKeyEvent* e);
  void OpenPopupAtFocus();
  // The game buttons' hints name their keys.
  void HintGameKeys();

  // --- Start-up and intro ---
  void BuildIntro();
  QImage IntroFrame;                  // what the window shows
  QImage IntroPicture;                // the still part
  std::array<int, 11> IntroColour{};  // colour of each title letter, 1..10
  int IntroTicks = 0;
  std::array<QPoint, 4> SuitPos{};

  // --- Screens ---
  ScaleFactors Factors;
  TCalendar* Calendar = nullptr;
  void LayoutTableScreen();
  void ApplyLanguage() override;

  // --- What the options window changes, at once ---
  void SoundChanged() override;
  void MusicChanged() override;
  void GifAnimationChanged() override;
  void FlyCardsChanged() override;
  void CursorChanged() override;
  void ButtonsChanged() override;
  void NetGameChanged() override;
  bool ReloadFaces() override;
  bool ReloadBacks() override;
  void BackModeChanged() override;
  bool ReloadBackground() override;
  void RulesChanged() override;
  void FontsChanged() override;
  void RecorderChanged() override {}
  void DesignChanged() override;
  void ShowMissingFile(const std::string& fileName) override;
  void Button10Click();
  WindowMode shownMode_ = WindowMode::Small;

  // --- Flow ---
  void StartSeries(int slot, const WelcomeResult& a);
  void ImageCards2MouseUp(QMouseEvent* e);
  void ImageCards1MouseUp(QMouseEvent* e);
  void ImageStolMouseUp(QMouseEvent* e);
  void ImageKolodaMouseUp(QMouseEvent* e);
  void ImageCards2MouseMove(QMouseEvent* e);
  void GenCountClick();
  void ChangeNameClick();
  void MSpeedClick();
  void SyncTimer();
  // The settings a series plays with: sound, flights, the two rules, the opponent.
  void TakeGameOptions();
  // Takes the abandoned player's line out of the list in use, telling a failure.
  void RemoveAbandonedLine(uint8_t slot);
  // The message of a list that could not be rewritten; nothing when it was.
  void TellListStatus(ListStatus status, const std::string& path);

  // --- Cursors: the arrow, and the first frames of the animated ones ---
  QCursor CurArrow, CurHand, CurWait, CurEdit;
  void LoadCursors();
  void ApplyCursors();

  // The menu screen, on the stage beside the table.
  TMenuScreen* menu = nullptr;
  void CreateMenuScreen();
  // The intro ends on a click on the title pictures.
  TImageArea *ImTitle, *ImCaption;
  QAction *Quit, *GenCount, *ChangeName, *MRadio, *MChat, *MWorldTop;
  QMenu* PopupMenu1;
  QAction *MSpeed, *MHelp, *MAbout, *MTour, *MAccount, *MStatistics;

  // The window manager's frame around the client area; none before it shows.
  QMargins FrameMargins() const;
  // Maximised or full screen: the window has the size the window manager gave it.
  bool Spread() const;
  // The background and its mirror images that fill the margin of a spread window.
  QImage spreadTiles_[4];
  qint64 spreadKey_ = 0;
  QSize spreadSize_;        // the window's size when the mode was last applied spread
  int lastChosenMode_ = 0;  // the window mode of the settings when last applied
  // Re-applies the window mode once the frame, the state or the size moved
  // away from what the last application assumed.
  void RefitLater();
  QMargins frameUsed_;
  QTimer refit_;
  bool busy_ = false;     // an engine call is running
  int collectTicks_ = 0;  // Timer1's ticks a finished trick has waited to be collected
  // The searching players think off this thread; their moves land on Timer1.
  MoveThinker thinker_;
  bool closing_ = false;
  std::unique_ptr<TCoach> coach_;
  QAction *MLastTrick = nullptr, *MHint = nullptr, *MReview = nullptr;
  void SetUpCoach();
};

}  // namespace zarnet
