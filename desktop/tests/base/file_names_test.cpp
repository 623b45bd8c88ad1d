// One reading of a file name's extension for the names the program offers and
// the names the owner types: a name is given its kind's extension once, a
// trailing dot is no extension, a leading one begins no extension and goes
// when one is added, and what holds no letter or holds a space is no extension.
#include "base/file_names.h"

#include <gtest/gtest.h>

namespace quorin {
namespace {

TEST(FileNames, ANameIsGivenItsKindsExtensionOnce) {
  struct Case {
    const char* name;
    const char* extension;  // of the name's own, "" for none
    const char* with_txt;   // with_extension(name, "txt")
    bool bare;              // is_bare_extension(name, "txt")
  };
  const Case cases[] = {
      {"Notes", "", "Notes.txt", false},
      {"Notes.txt", "txt", "Notes.txt", false},
      {"Notes.TXT", "TXT", "Notes.TXT", false},
      {"Notes.md", "md", "Notes.md", false},
      {"Notes.", "", "Notes.txt", false},
      {"Notes...", "", "Notes.txt", false},
      {"Notes.txt.", "", "Notes.txt", false},
      {".txt", "", ".txt", true},
      {".TXT.", "", ".TXT", true},
      {".notes", "", "notes.txt", false},
      {".pdf", "", "pdf.txt", false},
      {"Invoice 17.12.2026", "", "Invoice 17.12.2026.txt", false},
      {"Plan v2. Final", "", "Plan v2. Final.txt", false},
      {"Backup.2026-12-17", "", "Backup.2026-12-17.txt", false},
      {"Scan.mp4", "mp4", "Scan.mp4", false},
      {"/srv/.notes", "", "/srv/notes.txt", false},
      {"..txt", "txt", "..txt", false},
      {"/srv/a.b/Notes", "", "/srv/a.b/Notes.txt", false},
      {"/srv/a.b/Notes.", "", "/srv/a.b/Notes.txt", false},
      {"/srv/.txt", "", "/srv/.txt", true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(std::string(file_extension(test.name).value_or("")), test.extension);
    EXPECT_EQ(has_extension(test.name, "txt"), std::string_view(test.extension) == "txt" ||
                                                     std::string_view(test.extension) == "TXT");
    EXPECT_EQ(with_extension(test.name, "txt"), test.with_txt);
    EXPECT_EQ(is_bare_extension(test.name, "txt"), test.bare);
  }
  EXPECT_EQ(with_extension("Notes.", ""), "Notes.") << "no extension offered: the name as it is";
  EXPECT_FALSE(is_bare_extension(".", ""));
}

}  // namespace
}  // namespace quorin
