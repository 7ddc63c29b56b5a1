// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace zarnet::testing {

// mkdtemp replaces the six X's to make a new, unique folder. If it fails, the function returns an
// empty string.
std::string MakeTempDir(const char* stem) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / (std::string(stem) + "-XXXXXX")).string();
  // mkdtemp rewrites the pattern in place, so on success pattern holds the created folder's path.
  if (!mkdtemp(pattern.data())) return {};
  return pattern;
}

void RemoveTree(const std::string& dir) {
  std::error_code ec;
  // The error_code overload reports failure through ec, which is then ignored.
  if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

void WriteText(const std::string& path, const std::string& text) {
  // Binary mode writes the bytes with no line-ending translation.
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace zarnet::testing
