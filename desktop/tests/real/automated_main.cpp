// quorin-kvt-automated: the real program that WebKitWebDriver may drive, for
// the end-to-end journey through its own window. It refuses to start unless
// the runner asks for it (QUORIN_AUTOMATION=webdriver) and WebKitWebDriver
// launched it (WEBKIT_INSPECTOR_SERVER names the driver's address). When
// QUORIN_AUTOMATION_PORTAL_AUTHORITY names a file, the portal's certificate
// is checked against that authority alone: the fake portal's.
//
// The program users run, quorin-kvt, has no such switch: it never allows
// automation, so WebKit refuses every session another process asks for.

#include <cstdlib>
#include <iostream>
#include <string_view>

#include "main/startup.h"
#include "shell/large_blocks.h"

int main(int, char** argv) {
  quorin::start_again_with_large_block_settings(argv);
  const char* mode = std::getenv("QUORIN_AUTOMATION");
  const char* driver = std::getenv("WEBKIT_INSPECTOR_SERVER");
  if (!mode || std::string_view(mode) != "webdriver" || !driver || !*driver) {
    std::cerr << "quorin-kvt-automated runs only under WebKitWebDriver with QUORIN_AUTOMATION=webdriver\n";
    return 2;
  }
  quorin::TestBuildSwitches switches;
  switches.automation = true;
  if (const char* authority = std::getenv("QUORIN_AUTOMATION_PORTAL_AUTHORITY"); authority && *authority) {
    switches.portal_authority = authority;
  }
  return quorin::run_app(switches);
}
