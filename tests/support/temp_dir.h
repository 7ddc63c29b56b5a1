// SPDX-License-Identifier: GPL-3.0-or-later
// Folders of a test's own under the temporary folder, and whole-file text.
#pragma once

#include <string>

namespace zarnet::testing {

// A fresh folder "stem-XXXXXX"; empty when none could be made.
std::string MakeTempDir(const char* stem);
// Removes the folder and everything in it; an empty name is ignored.
void RemoveTree(const std::string& dir);

// A folder that lives as long as the object.
class TempDir {
 public:
  explicit TempDir(const char* stem = "zarnet-records") : path_(MakeTempDir(stem)) {}
  ~TempDir() { RemoveTree(path_); }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void WriteText(const std::string& path, const std::string& text);
std::string ReadText(const std::string& path);

}  // namespace zarnet::testing
