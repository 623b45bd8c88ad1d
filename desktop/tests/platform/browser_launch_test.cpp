// The browser started for an address: the desktop's https handler, here a
// stand-in that reports what it was given, gets the address, and starts as
// every program this one starts does (child_programs_test.cpp).

#include <gtest/gtest.h>

#include "platform/browser.h"
#include "support/fresh_folder.h"
#include "support/stand_in_browser.h"
#include "support/started_report.h"

namespace quorin::testing {
namespace {

TEST(SystemBrowser, GetsTheAddressAndStartsAfreshWithOnlyTheStandardDescriptorsAndTheGivenEnvironment) {
  use_stand_in_browser();
  const std::string address = "https://accounts.google.com/o/oauth2/v2/auth?client_id=c&state=s%20t";
  StartedAmidExtras started = start_amid_extras(fresh_folder() / "report", [&] {
    Status opened = open_in_browser(address);
    return opened.ok() ? std::string() : opened.error();
  });
  ASSERT_EQ(started.error, "");

  EXPECT_EQ(started.report.arguments, std::vector<std::string>{address});
  EXPECT_EQ(started.report.descriptors, open_standard_descriptors());
  for (const char* name : kWithheldVariables) EXPECT_EQ(started.report.variables.count(name), 0u) << name;
  EXPECT_EQ(started.report.variables.count(kKeptVariable), 1u);
  EXPECT_EQ(started.report.ignored_signals, std::set<int>{});
  EXPECT_EQ(started.report.blocked_signals, std::set<int>{});
  EXPECT_EQ(started.report.variables["GLIBC_TUNABLES"], kGivenTunables);
}

}  // namespace
}  // namespace quorin::testing
