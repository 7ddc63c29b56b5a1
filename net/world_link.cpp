// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/world_link.h"

#include <QWidget>

#include "net/passport.h"
#include "net/world_top.h"
#include "records/player_list.h"
#include "table/desktop.h"
#include "table/form_options.h"

namespace zarnet {

// The link is a child of the window, so Qt deletes it with the window; a null tour makes the
// tournament board show its no-connect text.
TWorldLink::TWorldLink(QWidget* window, Settings& settings, std::string programFolder,
                       WebServices& web, TourService* tour)
    : QObject(window),
      window_(window),
      s_(settings),
      folder_(std::move(programFolder)),
      web_(web),
      tour_(tour) {
  // Only the interval is set here; polling begins once the owner starts ChatTimer.
  ChatTimer.setInterval(10000);
  connect(&ChatTimer, &QTimer::timeout, this, &TWorldLink::ChatTimerTick);
}

void TWorldLink::ShowPassport() {
  zarnet::ShowPassport(s_, Style(), window_);
}

void TWorldLink::ShowWorldTopTen(int category) {
  PlaySound("WOpenFo");
  WorldSources src;
  src.web = &web_;
  src.tour = tour_;
  src.clubListPath = folder_ + "/" + kClubListName;
  src.netListPath = folder_ + "/" + kNetListName;
  src.accountNick = AccountNick();
  src.accountCity = AccountCity();
  // The plain look, with three tabs, is chosen when LibraryPresent does not find KuvCGraph1.dll in
  // the program folder.
  src.plainLook = !LibraryPresent(folder_, "KuvCGraph1.dll");
  TFormServerRead w(s_, src, Style(), category, window_);
  w.OpenPassport = [this] { ShowPassport(); };
  w.exec();
}

void TWorldLink::SubmitResult(int32_t score) {
  TFormServerWrite w(s_, &web_, score, Style(), window_);
  w.OpenPassport = [this] { ShowPassport(); };
  w.exec();
}

void TWorldLink::OpenChatRoom() {
  PlaySound("WOpenFo");
  if (ChatClosed()) {
    TheDesktop().Tell(window_, window_->windowTitle(),
                      WordText(WordId::ChatIsTemporarilyUnavailable));
    return;
  }
  // The file holds the options and the last message seen; re-reading it
  // first keeps another copy's or an earlier run's choices.
  Chat.settings = ReadChatSettings(folder_);
  SaveChatSettings(folder_, Chat.settings);
  Chat.Unread = false;
  RedrawIndicators();
  // ChatOpen keeps ChatTimerTick from opening a second chat window while this one is shown.
  ChatOpen = true;
  {
    TFormChat w(s_, web_, Chat, folder_, Style(), window_);
    w.OpenPassport = [this] { ShowPassport(); };
    w.exec();
  }
  ChatOpen = false;
  Chat.Unread = false;
  RedrawIndicators();
}

bool TWorldLink::CheckChatNews() {
  Chat.Unread = zarnet::CheckChatNews(web_, folder_, &Chat);
  return Chat.Unread;
}

void TWorldLink::ChatTimerTick() {
  // Ticks count only while nothing is unread, so at 10 s a tick a check runs every 90 × 10 s = 15
  // minutes; once news is found polling stops until the chat room clears Unread.
  if (Chat.Unread || ++ChatTicks < 90) return;
  ChatTicks = 0;
  if (!CheckChatNews()) return;
  if (MenuShown()) RedrawIndicators();
  PlaySound("WToMenK");
  // The room opens by itself only during a deal, when the chat options ask for pop-ups and it is
  // not already open.
  if (DealActive() && Chat.settings.PopUp && !ChatOpen) OpenChatRoom();
}

}  // namespace zarnet
