#pragma once
// A fresh, empty folder for the running test, named after the test so that
// what it leaves can be looked at: under the test program's build folder, or
// under QUORIN_TEST_DATA_DIR when it is set (a run as another user, who may
// not write the build folder).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace quorin::testing {

inline std::filesystem::path fresh_folder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(test->test_suite_name()) + "." + test->name();
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  const char* elsewhere = std::getenv("QUORIN_TEST_DATA_DIR");
  const std::filesystem::path under = elsewhere != nullptr && *elsewhere != '\0'
                                          ? std::filesystem::path(elsewhere)
                                          : std::filesystem::path(QUORIN_TEST_BINARY_DIR);
  std::filesystem::path folder = under / "data" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

}  // namespace quorin::testing
