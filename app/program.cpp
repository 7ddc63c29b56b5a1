// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program.h"

#include <QDir>

#include "net/peer_game.h"

namespace zarnet {

// Adds '/' only when it is missing, so an empty string becomes "/". For example, "/opt/z" becomes
// "/opt/z/", while "/opt/z/" stays unchanged.
std::string WithTrailingSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Members are built in declaration order: web needs webClient and webAddresses, and account needs
// web. account and listPlayers receive programFolder as passed, not ProgramFolder.
Program::Program(const std::string& programFolder)
    : ProgramFolder(WithTrailingSeparator(programFolder)),
      TempFolder(WithTrailingSeparator(QDir::tempPath().toStdString())),
      webAddresses(DefaultAddresses()),
      web(webClient, webAddresses.scripts),
      account(web, UserFilePath(programFolder)),
      listPlayers(ProgramFiles{programFolder}),
      accountPlayer(account),
      sound(QString::fromStdString(ProgramFolder), QString::fromStdString(TempFolder)) {
  // The third slot stays null here; BindTournament fills it with its player.
  game.records = {&listPlayers, &accountPlayer, nullptr};
}

Program::~Program() = default;

}  // namespace zarnet
