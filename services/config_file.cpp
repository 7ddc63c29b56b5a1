// SPDX-License-Identifier: GPL-3.0-or-later
#include "services/config_file.h"

#include <cctype>
#include <fstream>
#include <map>

namespace zarnet::services {

namespace {

// The cast to unsigned char keeps cp1251 and other high bytes from reaching isspace as negative
// values.
std::string Trimmed(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return s.substr(b, e - b);
}

// Expects a key that starts with "ZARNET_" and is longer than it, which ReadConfigFile checks
// first. Example: ZARNET_TABLES_BASE gives TABLES_BASE and then "--tables-base".
std::string OptionOf(const std::string& key) {
  static const std::map<std::string, std::string> kOlderNames = {{"HTTP_PORT", "--http"},
                                                                 {"FTP_PORT", "--ftp"}};
  const std::string name = key.substr(7);  // after "ZARNET_"
  if (const auto it = kOlderNames.find(name); it != kOlderNames.end()) return it->second;
  std::string option = "--";
  for (char c : name) option += c == '_' ? '-' : char(std::tolower(static_cast<unsigned char>(c)));
  return option;
}

}  // namespace

bool ReadConfigFile(const std::string& path, const std::set<std::string>& known,
                    std::vector<std::string>* words, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = "cannot read the configuration file " + path;
    return false;
  }
  std::string line;
  // Skipped lines are counted too, so the number in an error is the line's place in the file.
  for (int number = 1; std::getline(in, line); ++number) {
    const std::string where = path + ":" + std::to_string(number) + ": ";
    line = Trimmed(line);
    if (line.empty() || line[0] == '#') continue;
    const size_t eq = line.find('=');
    const std::string key = eq == std::string::npos ? line : Trimmed(line.substr(0, eq));
    // One bad line stops the whole read, but words pushed for earlier lines stay in *words. The
    // bare "ZARNET_" is refused before OptionOf would produce an option of just "--".
    if (eq == std::string::npos || key.rfind("ZARNET_", 0) != 0 || key.size() == 7 ||
        !known.count(OptionOf(key))) {
      *error = where + "not a setting: " + key;
      return false;
    }
    std::string value = Trimmed(line.substr(eq + 1));
    // Only a matching pair of quotes is stripped: 'abc' gives abc, while "abc' stays as written.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
      value = value.substr(1, value.size() - 2);
    // This also covers a quoted empty value such as "".
    if (value.empty()) continue;
    words->push_back(OptionOf(key));
    words->push_back(value);
  }
  // Reaching the end of the file sets only eof and fail; bad() means an actual read error.
  if (in.bad()) {
    *error = "cannot read the configuration file " + path;
    return false;
  }
  return true;
}

}  // namespace zarnet::services
