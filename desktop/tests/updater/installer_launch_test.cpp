// The started installer holds only the standard descriptors, ignores and
// blocks no signal, and has none of the variables that let a program be
// driven or inspected from outside; the rest of the environment is the one
// this program was given.

#include <gtest/gtest.h>

#include "support/fresh_folder.h"
#include "support/started_report.h"
#include "updater/installer_launch.h"

namespace quorin::testing {
namespace {

TEST(InstallerLaunch, TheInstallerStartsAfreshWithOnlyTheStandardDescriptorsAndTheGivenEnvironment) {
  StartedAmidExtras started = start_amid_extras(fresh_folder() / "report", [] {
    Status launched = start_installer(QUORIN_STARTED_REPORT_PROGRAM);
    return launched.ok() ? std::string() : launched.error();
  });
  ASSERT_EQ(started.error, "");

  EXPECT_EQ(started.report.descriptors, open_standard_descriptors());
  for (const char* name : kWithheldVariables) EXPECT_EQ(started.report.variables.count(name), 0u) << name;
  EXPECT_EQ(started.report.variables.count(kKeptVariable), 1u);
  EXPECT_EQ(started.report.ignored_signals, std::set<int>{});
  EXPECT_EQ(started.report.blocked_signals, std::set<int>{});
  EXPECT_EQ(started.report.variables["GLIBC_TUNABLES"], kGivenTunables);
}

}  // namespace
}  // namespace quorin::testing
