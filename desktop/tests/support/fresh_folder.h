#pragma once
// A fresh, empty folder for the running test, under the test program's build
// folder, named after the test so that what it leaves can be looked at.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace quorin::testing {

inline std::filesystem::path fresh_folder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  std::filesystem::path folder = std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "data" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace quorin::testing
