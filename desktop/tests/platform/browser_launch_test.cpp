// The browser started for an address: the desktop's https handler, here a
// stand-in that reports what it was given, gets the address, only the
// standard descriptors and none of the variables that let a program be
// driven or inspected from outside; the rest of the environment is its own.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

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
  const std::filesystem::path report = folder / "report";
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

  const std::string address = "https://accounts.google.com/o/oauth2/v2/auth?client_id=c&state=s%20t";
  Status opened = open_in_browser(address);
  for (const char* name : withheld) unsetenv(name);
  unsetenv("QUORIN_DATA_DIR");
  unsetenv(kStartedReportVariable);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  ::close(device);
  ASSERT_TRUE(opened.ok()) << opened.error();
  std::optional<StartedReport> given = wait_for_started_report(report);
  ASSERT_TRUE(given.has_value()) << "the browser never reported";

  EXPECT_EQ(given->arguments, std::vector<std::string>{address});
  EXPECT_EQ(given->descriptors, open_standard_descriptors());
  for (const char* name : withheld) EXPECT_EQ(given->variables.count(name), 0u) << name;
  EXPECT_EQ(given->variables.count("QUORIN_DATA_DIR"), 1u);
}

}  // namespace
}  // namespace quorin::testing
