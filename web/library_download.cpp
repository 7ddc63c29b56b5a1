// SPDX-License-Identifier: GPL-3.0-or-later
#include "web/library_download.h"

#include <QDir>
#include <QString>

#include "base/atomic_file.h"
#include "web/service_client.h"

namespace zarnet {

namespace {

// cleanPath resolves ".." as text, so "/opt/game/bin" becomes "/opt/game". The libraries land
// beside the program folder, not inside it.
QString ParentFolder(const std::string& programFolder) {
  return QDir::cleanPath(QString::fromStdString(programFolder) + "/..");
}

}  // namespace

bool DownloadLibrary(const std::string& baseUrl, const std::string& programFolder,
                     const std::string& fileName, std::string* error) {
  // Every failure passes through here. It sets *error only when the caller passed a pointer, and
  // it always returns false.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (baseUrl.empty()) return fail("no download address");
  // The 30000 is a read time-out. The request gives up only after 30 s in which no byte arrives,
  // not after 30 s in total.
  const HttpReply reply = HttpGet(baseUrl + "/downloads/progr/cards/" + fileName, 30000);
  if (!reply.ok) return fail("HTTP status " + std::to_string(reply.status));
  if (reply.body.empty()) return fail("empty reply");
  // An error page served with a good status must not be stored as a library.
  const bool isLibrary =
      fileName.size() > 4 && fileName.compare(fileName.size() - 4, 4, ".dll") == 0;
  // Only names that end in ".dll" are checked. Such a body must begin with the four bytes "qres";
  // other files are stored as they arrive.
  if (isLibrary && reply.body.compare(0, 4, "qres") != 0) return fail("not a resource library");
  const QString target =
      QDir(ParentFolder(programFolder)).filePath(QString::fromStdString(fileName));
  if (!ReplaceFile(target.toStdString(), reply.body))
    return fail("cannot write " + target.toStdString());
  return true;
}

std::string DownloadBaseUrl(const std::string& directoryUrl) {
  const size_t cut = directoryUrl.rfind('/');
  return cut != std::string::npos && cut > directoryUrl.find("//") + 1 ? directoryUrl.substr(0, cut)
                                                                       : directoryUrl;
}

}  // namespace zarnet
