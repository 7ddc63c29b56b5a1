// SPDX-License-Identifier: GPL-3.0-or-later
// The services' configuration file: settings read from a file only root and the
// services can read, so that no secret stands on the command line.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace zarnet::services {

// Reads KEY=VALUE lines ('#' comments and blank lines skipped, a value may be
// quoted) and gives them as command-line words in file order: ZARNET_NAME is
// the option --name with '_' as '-' (ZARNET_DB is --db, ZARNET_TABLES_BASE
// --tables-base), and the older names ZARNET_HTTP_PORT and ZARNET_FTP_PORT are
// --http and --ftp. An empty value keeps the default. False, with the file and
// line in *error, for a file that cannot be read or a line that names no option
// of `known`.
bool ReadConfigFile(const std::string& path, const std::set<std::string>& known,
                    std::vector<std::string>* words, std::string* error);

}  // namespace zarnet::services
