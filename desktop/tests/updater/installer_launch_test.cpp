// The started installer holds only the standard descriptors and none of the
// variables that let a program be driven or inspected from outside; the rest
// of the environment is its own.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

#include "updater/installer_launch.h"

namespace quorin::testing {
namespace {

struct Report {
  std::filesystem::path program;
  std::set<int> descriptors;
  std::set<std::string> variables;  // by name
};

Report read_report(const std::filesystem::path& path) {
  Report report;
  std::ifstream lines(path);
  for (std::string line; std::getline(lines, line);) {
    const size_t space = line.find(' ');
    const std::string kind = line.substr(0, space);
    const std::string value = line.substr(space + 1);
    if (kind == "program") report.program = value;
    if (kind == "descriptor") report.descriptors.insert(std::stoi(value));
    if (kind == "variable") report.variables.insert(value.substr(0, value.find('=')));
  }
  return report;
}

bool wait_for(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(path) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return std::filesystem::exists(path);
}

TEST(InstallerLaunch, TheInstallerHoldsOnlyTheStandardDescriptorsAndNoAutomationOrInspectorVariables) {
  const std::filesystem::path report =
      std::filesystem::temp_directory_path() / ("quorin-installer-report-" + std::to_string(getpid()));
  std::filesystem::remove(report);
  // What a program may hold open without closing it on exec.
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  const int device = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(device, 0);
  const char* withheld[] = {"QUORIN_AUTOMATION", "QUORIN_AUTOMATION_PORTAL_AUTHORITY", "WEBKIT_INSPECTOR_SERVER",
                            "WEBKIT_INSPECTOR_HTTP_SERVER"};
  for (const char* name : withheld) setenv(name, "127.0.0.1:9", 1);
  setenv("QUORIN_DATA_DIR", "/data/kept", 1);
  setenv("QUORIN_TEST_INSTALLER_REPORT", report.c_str(), 1);

  Status started = start_installer(QUORIN_INSTALLER_REPORT_PROGRAM);
  for (const char* name : withheld) unsetenv(name);
  unsetenv("QUORIN_DATA_DIR");
  unsetenv("QUORIN_TEST_INSTALLER_REPORT");
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  ::close(device);
  ASSERT_TRUE(started.ok()) << started.error();
  ASSERT_TRUE(wait_for(report)) << "the installer never reported";

  Report given = read_report(report);
  std::filesystem::remove(report);
  std::set<int> standard;
  for (int fd : {0, 1, 2}) {
    if (::fcntl(fd, F_GETFD) != -1) standard.insert(fd);
  }
  EXPECT_EQ(given.descriptors, standard);
  for (const char* name : withheld) EXPECT_EQ(given.variables.count(name), 0u) << name;
  EXPECT_EQ(given.variables.count("QUORIN_DATA_DIR"), 1u);
}

}  // namespace
}  // namespace quorin::testing
