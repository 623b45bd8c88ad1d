#pragma once
// A fresh folder under the build tree for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "base/random.h"
#include "support/files.h"

namespace quorin::testing {

struct TempFolder {
  std::filesystem::path path;
  TempFolder() {
    path = std::filesystem::path(QUORIN_TEST_BINARY_DIR) / ("tmp-" + random_token_hex().substr(0, 12));
    std::filesystem::create_directories(path);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
  std::string file(const std::string& name) const { return (path / name).string(); }
};

}  // namespace quorin::testing
