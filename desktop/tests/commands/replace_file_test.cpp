// Saving over an existing file: the old contents stay until the new ones are
// complete, a failed save leaves the chosen file as it was and no temporary
// file behind, a replaced file keeps its permissions; a link at the chosen
// name is replaced itself on every road, and what is not the owner's own
// file is refused.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <functional>
#include <vector>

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

// Every road that saves a file for the owner, each given the folder to save
// in and answering what the save gave.
struct SaveRoad {
  const char* name;
  const char* extension;
  std::function<Status(const std::string& path)> save;
};

Status saved_through_dialog(const std::string& path, const std::function<ChosenPath(const FileDialogs&)>& save) {
  testing::DialogScript script;
  script.answer = std::optional<std::string>(path);
  ChosenPath saved = save(script.dialogs());
  if (!saved.ok()) return saved.failure();
  return {};
}

std::vector<SaveRoad> save_roads() {
  return {
      {"PDF", "pdf",
       [](const std::string& path) {
         return saved_through_dialog(path, [](const FileDialogs& d) { return save_quotation_pdf_dialog(d, "q.pdf", "new"); });
       }},
      {"CSV export", "csv",
       [](const std::string& path) {
         return saved_through_dialog(
             path, [](const FileDialogs& d) { return save_export_file_dialog(d, "e.csv", ExportKind::Csv, "new"); });
       }},
      {"PNG export", "png",
       [](const std::string& path) {
         return saved_through_dialog(
             path, [](const FileDialogs& d) { return save_export_file_dialog(d, "e.png", ExportKind::Png, "new"); });
       }},
      {"backup download", "json",
       [](const std::string& path) {
         return saved_through_dialog(path, [](const FileDialogs& d) { return save_json_file_dialog(d, "b.json", "new"); });
       }},
      // An attachment's chosen path goes to the writer as it is.
      {"attachment", "txt", [](const std::string& path) { return write_file_replacing(path, "new"); }},
  };
}

bool running_as_root() { return ::geteuid() == 0; }

// What lies at the chosen name before the save, made in `folder`; empty when
// this user cannot make it.
struct SaveTarget {
  const char* name;
  std::function<std::string(const std::filesystem::path& folder, const std::string& name)> make;
  const char* refusal;  // the save's message, or none when the save replaces the entry
};

std::vector<SaveTarget> save_targets() {
  return {
      {"a link to the owner's file",
       [](const std::filesystem::path& folder, const std::string& name) {
         write_file(folder / "secret.txt", "old");
         std::filesystem::create_symlink(folder / "secret.txt", folder / name);
         return "secret.txt";
       },
       nullptr},
      // Root makes a device of its own; another user's writes to the system's
      // null device would fail before ever reaching it.
      {"a link to a device",
       [](const std::filesystem::path& folder, const std::string& name) {
         std::filesystem::path device = "/dev/null";
         if (running_as_root()) {
           device = folder / "null-device";
           if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) return std::string();
         }
         std::filesystem::create_symlink(device, folder / name);
         return device.string();
       },
       nullptr},
      // As /tmp is: the link belongs to another user, the folder to the saver.
      {"another user's link in a sticky folder",
       [](const std::filesystem::path& folder, const std::string& name) {
         if (!running_as_root()) return std::string();
         std::filesystem::permissions(folder, std::filesystem::perms(01777));
         write_file(folder / "secret.txt", "old");
         std::filesystem::create_symlink(folder / "secret.txt", folder / name);
         if (::lchown((folder / name).c_str(), 65534, 65534) != 0) return std::string();
         return std::string("secret.txt");
       },
       kOtherUsersFileMessage},
      {"a FIFO",
       [](const std::filesystem::path& folder, const std::string& name) {
         return ::mkfifo((folder / name).c_str(), 0600) == 0 ? name : std::string();
       },
       kNotARegularFileMessage},
      {"a folder",
       [](const std::filesystem::path& folder, const std::string& name) {
         std::filesystem::create_directory(folder / name);
         write_file(folder / name / "inside", "kept");
         return name;
       },
       "Is a directory"},
  };
}

// The entry's kind and contents, as far as a save could change them.
std::string entry_state(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "missing";
  if (S_ISLNK(info.st_mode)) return "link to " + std::filesystem::read_symlink(path).string();
  if (S_ISREG(info.st_mode)) return "file: " + read_file(path);
  if (S_ISDIR(info.st_mode)) return "folder of " + std::to_string(entries(path));
  if (S_ISCHR(info.st_mode)) return "device " + std::to_string(info.st_rdev);
  if (S_ISFIFO(info.st_mode)) return "FIFO";
  return "other";
}

TEST(ReplaceFile, NoSaveWritesThroughALinkOrOverWhatIsNotItsOwnFile) {
  for (const SaveRoad& road : save_roads()) {
    for (const SaveTarget& target : save_targets()) {
      SCOPED_TRACE(std::string(road.name) + " over " + target.name);
      TempFolder folder;
      const std::string name = std::string("chosen.") + road.extension;
      const std::string named = target.make(folder.path, name);
      if (named.empty()) continue;  // this user cannot make the entry
      const std::filesystem::path chosen = folder.path / name;
      const std::filesystem::path linked = folder.path / named;  // an absolute name stays as it is
      const std::string chosen_before = entry_state(chosen);
      const std::string linked_before = entry_state(linked);
      const size_t entries_before = entries(folder.path);

      Status saved = road.save(chosen.string());
      if (target.refusal) {
        ASSERT_FALSE(saved.ok());
        EXPECT_EQ(saved.error(), target.refusal);
        EXPECT_EQ(entry_state(chosen), chosen_before);
      } else {
        ASSERT_TRUE(saved.ok()) << saved.error();
        EXPECT_EQ(entry_state(chosen), "file: new");
      }
      if (linked != chosen) {
        EXPECT_EQ(entry_state(linked), linked_before) << "written through the link";
      }
      EXPECT_EQ(entries(folder.path), entries_before) << "a temporary file was left behind";
    }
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
