// SPDX-License-Identifier: GPL-3.0-or-later
// Fetching an art or voice library from the site into the shared folder.
#pragma once

#include <string>

namespace zarnet {

// Fetches baseUrl + "/downloads/progr/cards/" + fileName into the parent folder.
// A library must arrive as a resource file; anything else is refused and nothing
// is written. False with a reason in *error on any failure.
bool DownloadLibrary(const std::string& baseUrl, const std::string& programFolder,
                     const std::string& fileName, std::string* error = nullptr);

// Where the libraries are downloaded from: the site (scheme and host, no
// trailing "/") that serves the service directory at `directoryUrl`.
std::string DownloadBaseUrl(const std::string& directoryUrl);

}  // namespace zarnet
