// The started installer holds only the standard descriptors and none of the
// variables that let a program be driven or inspected from outside; the rest
// of the environment is its own.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/started_report.h"
#include "updater/installer_launch.h"

namespace quorin::testing {
namespace {

TEST(InstallerLaunch, TheInstallerHoldsOnlyTheStandardDescriptorsAndNoAutomationOrInspectorVariables) {
  const std::filesystem::path report =
      std::filesystem::temp_directory_path() / ("quorin-installer-report-" + std::to_string(getpid()));
  StartedAmidExtras started = start_amid_extras(report, [] {
    Status launched = start_installer(QUORIN_STARTED_REPORT_PROGRAM);
    return launched.ok() ? std::string() : launched.error();
  });
  ASSERT_EQ(started.error, "");

  EXPECT_EQ(started.report.descriptors, open_standard_descriptors());
  for (const char* name : kWithheldVariables) EXPECT_EQ(started.report.variables.count(name), 0u) << name;
  EXPECT_EQ(started.report.variables.count(kKeptVariable), 1u);
}

}  // namespace
}  // namespace quorin::testing
