// SPDX-License-Identifier: GPL-3.0-or-later
// The program's state apart from its windows: the settings, the game, the
// web services and the account, the records and books, the sound, the
// recorder and the peer link. main() builds it and hands it to the windows.
#pragma once

#include <memory>
#include <string>

#include "engine/game_state.h"
#include "engine/recorder.h"
#include "engine/series.h"
#include "records/series_files.h"
#include "table/settings.h"
#include "table/sound.h"
#include "web/account.h"
#include "web/account_outlets.h"
#include "web/service_client.h"
#include "web/service_directory.h"

namespace zarnet {

class TPeerGame;

// The folder with exactly one trailing separator.
std::string WithTrailingSeparator(std::string folder);

class Program {
 public:
  // programFolder: where the lists, settings and history live.
  explicit Program(const std::string& programFolder);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const std::string ProgramFolder;
  const std::string TempFolder;
  Settings settings;
  Game game;
  // The web services and the account.
  ServiceClient webClient;
  BuiltInAddresses webAddresses;
  WebServices web;
  AccountSession account;
  ServiceDirectory directoryFlags;
  // Where a series' player comes from, and what it books beside the game.
  FilePlayerRecords listPlayers;
  AccountPlayerRecords accountPlayer;
  SeriesBooks books;
  Sound sound;
  GameRecorder recorder;
  // The peer game; the main window makes it over its table.
  std::unique_ptr<TPeerGame> peer;
};

}  // namespace zarnet
