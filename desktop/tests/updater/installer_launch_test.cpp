// The started installer holds only the standard descriptors and none of the
// variables that let a program be driven or inspected from outside; the rest
// of the environment is its own.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>

#include "support/started_report.h"
#include "updater/installer_launch.h"

namespace quorin::testing {
namespace {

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
  setenv(kStartedReportVariable, report.c_str(), 1);

  Status started = start_installer(QUORIN_STARTED_REPORT_PROGRAM);
  for (const char* name : withheld) unsetenv(name);
  unsetenv("QUORIN_DATA_DIR");
  unsetenv(kStartedReportVariable);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  ::close(device);
  ASSERT_TRUE(started.ok()) << started.error();
  std::optional<StartedReport> given = wait_for_started_report(report);
  ASSERT_TRUE(given.has_value()) << "the installer never reported";
  std::filesystem::remove(report);

  EXPECT_EQ(given->descriptors, open_standard_descriptors());
  for (const char* name : withheld) EXPECT_EQ(given->variables.count(name), 0u) << name;
  EXPECT_EQ(given->variables.count("QUORIN_DATA_DIR"), 1u);
}

}  // namespace
}  // namespace quorin::testing
