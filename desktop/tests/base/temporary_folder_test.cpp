// The temporary folder is TMPDIR, else /tmp, and one that is no folder is
// named in a message of its own rather than thrown about.
#include "base/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "support/fresh_folder.h"

namespace quorin {
namespace {

TEST(TemporaryFolder, IsTmpdirElseTmpAndOneThatIsNoFolderIsNamed) {
  const std::filesystem::path folder = testing::fresh_folder();
  std::ofstream(folder / "a-file") << "x";
  const char* given = std::getenv("TMPDIR");
  const std::string kept = given ? given : "";
  struct Case {
    const char* name;
    std::optional<std::string> tmpdir;
    std::string folder;   // empty: refused
    std::string refusal;  // the message when refused
  };
  const std::string missing = (folder / "missing").string();
  const std::string file = (folder / "a-file").string();
  const Case cases[] = {
      {"unset", std::nullopt, "/tmp", ""},
      {"empty", "", "/tmp", ""},
      {"a folder", folder.string(), folder.string(), ""},
      {"a folder that does not exist", missing, "",
       "Unable to use the temporary folder " + missing + ": No such file or directory"},
      {"a file", file, "", "Unable to use the temporary folder " + file + ": Not a directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.tmpdir) {
      setenv("TMPDIR", c.tmpdir->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    Result<std::filesystem::path> found = temporary_folder();
    if (c.folder.empty()) {
      ASSERT_FALSE(found.ok());
      EXPECT_EQ(found.error(), c.refusal);
    } else {
      ASSERT_TRUE(found.ok()) << found.error();
      EXPECT_EQ(found->string(), c.folder);
    }
  }
  if (given) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace quorin
