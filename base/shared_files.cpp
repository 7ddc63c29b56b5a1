// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/shared_files.h"

#include <atomic>
#include <filesystem>

namespace zarnet {

namespace {
std::atomic<bool> inside{false};
}

// Example: "/g/zar/" loses its trailing separator to "/g/zar", then gives "/g", or "/g/zar" once
// kept inside.
std::string SharedFilesFolder(const std::string& programFolder) {
  std::filesystem::path p(programFolder);
  if (!p.has_filename()) p = p.parent_path();  // a trailing separator
  return (inside ? p : p.parent_path()).string();
}

void KeepSharedFilesInside(bool keep) {
  inside = keep;
}

}  // namespace zarnet
