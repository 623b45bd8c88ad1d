// The browser started for an address: the desktop's https handler, here a
// stand-in that reports what it was given, gets the address, only the
// standard descriptors and none of the variables that let a program be
// driven or inspected from outside; the rest of the environment is its own.

#include <gtest/gtest.h>

#include "platform/browser.h"
#include "support/files.h"
#include "support/fresh_folder.h"
#include "support/started_report.h"

namespace quorin::testing {
namespace {

constexpr const char* kDesktopEntry = "quorin-test-browser.desktop";

// A desktop of the test's own whose https handler is the stand-in; set
// before anything asks the desktop, which reads these folders once.
void use_stand_in_browser(const std::filesystem::path& folder) {
  const std::filesystem::path applications = folder / "data" / "applications";
  std::filesystem::create_directories(applications);
  write_file(applications / kDesktopEntry, std::string("[Desktop Entry]\nType=Application\nName=Browser\n") +
                                               "Exec=\"" + QUORIN_STARTED_REPORT_PROGRAM + "\" %u\n" +
                                               "MimeType=x-scheme-handler/https;\nNoDisplay=true\n");
  std::filesystem::create_directories(folder / "config");
  write_file(folder / "config" / "mimeapps.list",
             std::string("[Default Applications]\nx-scheme-handler/https=") + kDesktopEntry + "\n");
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  unsetenv("GTK_USE_PORTAL");
}

TEST(SystemBrowser, GetsTheAddressWithOnlyTheStandardDescriptorsAndNoAutomationOrInspectorVariables) {
  const std::filesystem::path folder = fresh_folder();
  use_stand_in_browser(folder);
  const std::string address = "https://accounts.google.com/o/oauth2/v2/auth?client_id=c&state=s%20t";
  StartedAmidExtras started = start_amid_extras(folder / "report", [&] {
    Status opened = open_in_browser(address);
    return opened.ok() ? std::string() : opened.error();
  });
  ASSERT_EQ(started.error, "");

  EXPECT_EQ(started.report.arguments, std::vector<std::string>{address});
  EXPECT_EQ(started.report.descriptors, open_standard_descriptors());
  for (const char* name : kWithheldVariables) EXPECT_EQ(started.report.variables.count(name), 0u) << name;
  EXPECT_EQ(started.report.variables.count(kKeptVariable), 1u);
}

}  // namespace
}  // namespace quorin::testing
