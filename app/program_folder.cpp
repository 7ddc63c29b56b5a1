// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/atomic_file.h"
#include "records/player_list.h"

namespace zarnet {

namespace {

// A shipped list is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxListBytes = 1 << 20;

// An existing target, even a dangling symlink, counts as success and is left untouched. This way a
// player's own list is never overwritten and no link is followed. ReplaceFile writes the whole
// content in one call; each failure returns a message naming the file.
QString CopyList(const QString& from, const QString& to) {
  if (QFileInfo::exists(to) || QFileInfo(to).isSymLink()) return {};
  QFile in(from);
  if (!in.open(QIODevice::ReadOnly)) return "cannot read " + from;
  if (in.size() > kMaxListBytes) return from + " is too large for a player list";
  const QByteArray bytes = in.readAll();
  if (!ReplaceFile(to.toStdString(), bytes.toStdString())) return "cannot write " + to;
  return {};
}

}  // namespace

QString InstalledDataFolder(const QString& programDir) {
  // For example, a programDir of "/usr/bin" gives "/usr/share/zarnet", but only when that folder
  // exists.
  const QString shared = QDir::cleanPath(QDir(programDir).filePath("../share/zarnet"));
  return QFileInfo(shared).isDir() ? shared : QString();
}

// Stops at the first failure, setting error and leaving folder empty. With no installation folder,
// programDir is used as it stands.
ProgramPlace FindProgramFolder(const QString& programDir, const QString& dataHome,
                               const QStringList& sharedFiles) {
  ProgramPlace place;
  place.installedLibraries = InstalledDataFolder(programDir);
  if (place.installedLibraries.isEmpty()) {
    place.folder = programDir;
    return place;
  }
  if (dataHome.isEmpty()) {
    place.error = "no folder for the player's files (HOME and XDG_DATA_HOME are unset)";
    return place;
  }
  const QString folder = QDir::cleanPath(QDir(dataHome).filePath("zarnet"));
  if (!QDir().mkpath(folder) || !QFileInfo(folder).isDir()) {
    place.error = "cannot make the folder " + folder;
    return place;
  }
  for (const char* name : {kClubListName, kNetListName}) {
    const QString error =
        CopyList(QDir(place.installedLibraries).filePath(name), QDir(folder).filePath(name));
    if (!error.isEmpty()) {
      place.error = error;
      return place;
    }
  }
  // A loose file is moved only when the folder lacks a file of that name; missing loose files are
  // skipped. A failed rename stops the search with an error.
  for (const QString& name : sharedFiles) {
    const QString loose = QDir(dataHome).filePath(name), inside = QDir(folder).filePath(name);
    if (!QFileInfo(loose).isFile() || QFileInfo::exists(inside)) continue;
    if (!QFile::rename(loose, inside)) {
      place.error = "cannot move " + loose + " into " + folder;
      return place;
    }
  }
  place.folder = folder;
  return place;
}

}  // namespace zarnet
