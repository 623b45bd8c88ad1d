// Saving over an existing file: the old contents stay until the new ones are
// complete, a failed save leaves the chosen file as it was and no temporary
// file behind, a replaced file keeps its permissions, and a link at the
// target is followed or itself replaced, as the caller asks.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "commands/scripted_dialogs.h"
#include "commands/temp_folder.h"
#include "main/save_dialogs.h"
#include "platform/replace_file.h"

namespace quorin {
namespace {

using testing::read_file;
using testing::TempFolder;
using testing::write_file;

size_t entries(const std::filesystem::path& folder) {
  return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

TEST(ReplaceFile, ReplacesTheWholeFileAndKeepsItsPermissions) {
  TempFolder folder;
  std::string target = folder.file("report.csv");
  write_file(target, std::string(5000, 'o'));
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);

  ASSERT_TRUE(write_file_replacing(target, "new").ok());
  EXPECT_EQ(read_file(target), "new");
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  EXPECT_EQ(entries(folder.path), 1u);
}

TEST(ReplaceFile, NameAtTheLengthLimitIsReplaced) {
  TempFolder folder;
  std::string target = folder.file(std::string(251, 'n') + ".csv");
  write_file(target, "old");
  ASSERT_TRUE(write_file_replacing(target, "new").ok());
  EXPECT_EQ(read_file(target), "new");
  EXPECT_EQ(entries(folder.path), 1u);
}

TEST(ReplaceFile, ALinkIsFollowedOrReplacedAsAsked) {
  struct Case {
    const char* name;
    LinkAtTarget link;
    bool link_stays;
    const char* real_after;  // the file the link named
  };
  const Case cases[] = {
      {"followed, and kept", LinkAtTarget::Follow, true, "new"},
      {"replaced itself, the file it named left as it was", LinkAtTarget::Replace, false, "old"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    TempFolder folder;
    std::string real = folder.file("real.json");
    std::string link = folder.file("link.json");
    write_file(real, "old");
    std::filesystem::create_symlink(real, link);

    ASSERT_TRUE(write_file_replacing(link, "new", test.link).ok());
    EXPECT_EQ(std::filesystem::is_symlink(link), test.link_stays);
    EXPECT_EQ(read_file(link), "new");
    EXPECT_EQ(read_file(real), test.real_after);
    EXPECT_EQ(entries(folder.path), 2u);
  }
}

TEST(ReplaceFile, FailedSaveLeavesEverythingAsItWas) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path / "taken.pdf");
  write_file(folder.file("taken.pdf/inside"), "kept");

  struct Case {
    const char* name;
    std::string target;
  };
  const Case cases[] = {
      {"a folder of that name", folder.file("taken.pdf")},
      {"a missing folder", folder.file("missing/a.pdf")},
  };
  for (const auto& test : cases) {
    Status written = write_file_replacing(test.target, "%PDF-");
    ASSERT_FALSE(written.ok()) << test.name;
    EXPECT_FALSE(written.error().empty()) << test.name;
  }
  EXPECT_EQ(read_file(folder.file("taken.pdf/inside")), "kept");
  EXPECT_EQ(entries(folder.path), 1u) << "a temporary file was left behind";
}

TEST(ReplaceFile, DialogSaveOverAFolderReportsTheSystemsText) {
  TempFolder folder;
  std::filesystem::create_directories(folder.path / "x.pdf");
  testing::DialogScript script;
  script.answer = std::optional<std::string>(folder.file("x.pdf"));
  auto saved = save_quotation_pdf_dialog(script.dialogs(), "x.pdf", "%PDF-");
  ASSERT_FALSE(saved.ok());
  EXPECT_EQ(saved.error(), "Is a directory");
}

}  // namespace
}  // namespace quorin
