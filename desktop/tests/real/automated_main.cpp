// quorin-kvt-automated: the real program that WebKitWebDriver may drive, for
// the end-to-end journey through its own window. It refuses to start unless
// the runner asks for it (QUORIN_AUTOMATION=webdriver) and WebKitWebDriver
// launched it (WEBKIT_INSPECTOR_SERVER names the driver's address). Its test
// configuration:
// - QUORIN_AUTOMATION_PORTAL_AUTHORITY, a file: the portal's certificate, and
//   the update feed's and its packages', are checked against that authority
//   alone (the fake portal's);
// - QUORIN_AUTOMATION_UPDATE_KEY, a minisign public key file: updates are
//   installed only when signed with that key (the test release key), in place
//   of the built-in one.
//
// The program users run, quorin-kvt, has no such switch: it never allows
// automation, so WebKit refuses every session another process asks for.

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>

#include "base/encoding.h"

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
  if (const char* key_file = std::getenv("QUORIN_AUTOMATION_UPDATE_KEY"); key_file && *key_file) {
    std::ifstream key(key_file, std::ios::binary);
    std::ostringstream text;
    if (!key.is_open() || !(text << key.rdbuf())) {
      std::cerr << "quorin-kvt-automated cannot read the update key " << key_file << "\n";
      return 2;
    }
    switches.update_public_key = quorin::to_base64(text.str());
  }
  return quorin::run_app(switches);
}
