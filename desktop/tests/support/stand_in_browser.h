#pragma once
// A desktop of the test program's own whose https handler is the stand-in
// that reports what it was given (support/started_report.h).

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

namespace quorin::testing {

// Makes the stand-in the desktop's https handler, once for the whole test
// program: the desktop reads these folders once, before anything asks it.
inline void use_stand_in_browser() {
  static const bool done = [] {
    const std::filesystem::path folder = std::filesystem::path(QUORIN_TEST_BINARY_DIR) / "data" / "stand-in-desktop";
    const std::string entry = "quorin-test-browser.desktop";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data" / "applications");
    std::filesystem::create_directories(folder / "config");
    write_file(folder / "data" / "applications" / entry,
               std::string("[Desktop Entry]\nType=Application\nName=Browser\n") + "Exec=\"" +
                   QUORIN_STARTED_REPORT_PROGRAM + "\" %u\n" + "MimeType=x-scheme-handler/https;\nNoDisplay=true\n");
    write_file(folder / "config" / "mimeapps.list", "[Default Applications]\nx-scheme-handler/https=" + entry + "\n");
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    unsetenv("GTK_USE_PORTAL");
    return true;
  }();
  (void)done;
}

}  // namespace quorin::testing
