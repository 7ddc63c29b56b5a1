// SPDX-License-Identifier: GPL-3.0-or-later
// The files kept beside the program folder (the remembered login, the chat
// settings): in the folder above it, which a portable copy shares with the
// maker's other games, or inside it for an installed game, whose folder's
// parent is the user's whole data folder.
#pragma once

#include <string>

namespace zarnet {

// The folder above programFolder (a trailing separator is allowed), or
// programFolder itself once KeepSharedFilesInside(true) was called.
std::string SharedFilesFolder(const std::string& programFolder);
// For the whole process: the installed game calls it once at start.
void KeepSharedFilesInside(bool inside);

}  // namespace zarnet
