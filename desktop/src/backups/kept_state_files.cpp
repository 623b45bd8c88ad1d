/*
 * Names the files that keep the bytes of replaced states and finds them again. The listing walks
 * the candidate folders and takes a file only when its name parses back into the form the naming
 * function writes; the time shown comes from that name, not from the file's timestamps. The naming
 * and the parsing rest on one layout and must change together.
 */
#include "backups/kept_state_files.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "backups/backup_folder.h"
#include "backups/workspace_id.h"

namespace quorin {
namespace {

constexpr std::string_view kKeptExtension = ".unreadable";
// "2027-01-02T03-04-05-678Z", the run time as a name writes it.
constexpr size_t kNamedTimeSize = 24;
// "-" and 8 hex digits.
constexpr size_t kNameRandomSize = 9;

std::string name_prefix(const std::string& business_id) { return "quorin-" + business_id + "-"; }

// Checks the form alone: a 0 in kForm stands for any digit and other characters must match
// exactly, so month 99 passes.
bool is_named_time(std::string_view time) {
  static constexpr std::string_view kForm = "0000-00-00T00-00-00-000Z";
  if (time.size() != kForm.size()) return false;
  for (size_t at = 0; at < kForm.size(); ++at) {
    const bool digit = std::isdigit(static_cast<unsigned char>(time[at])) != 0;
    if (kForm[at] == '0' ? !digit : time[at] != kForm[at]) return false;
  }
  return true;
}

// The time a kept file's name holds, as it was before the name wrote it; empty
// when the name is not one kept_state_name gives.
std::string time_in_name(const std::string& business_id, const std::string& name) {
  const std::string prefix = name_prefix(business_id);
  // The exact length keeps the fixed offsets below within the name and tells ids apart: for id
  // "a", a file of id "a-b" also begins with "quorin-a-" but is two characters longer.
  if (name.size() != prefix.size() + kNamedTimeSize + kNameRandomSize + kKeptExtension.size()) return "";
  if (name.compare(0, prefix.size(), prefix) != 0 || !name.ends_with(kKeptExtension)) return "";
  std::string time = name.substr(prefix.size(), kNamedTimeSize);
  const std::string_view random = std::string_view(name).substr(prefix.size() + kNamedTimeSize, kNameRandomSize);
  if (!is_named_time(time) || random[0] != '-' ||
      !std::all_of(random.begin() + 1, random.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); })) {
    return "";
  }
  // 2027-01-02T03-04-05-678Z becomes 2027-01-02T03:04:05.678Z; the dashes of the date stay.
  time[13] = ':';
  time[16] = ':';
  time[19] = '.';
  return time;
}

}  // namespace

std::vector<std::filesystem::path> kept_state_folders(const std::filesystem::path& data_folder,
                                                      const std::string& business_id,
                                                      const std::string& policy_folder) {
  std::vector<std::filesystem::path> folders;
  if (!policy_folder.empty()) folders.push_back(workspace_backup_dir(data_folder, business_id, policy_folder));
  // The default folder may equal the policy's; a repeat is dropped, or the listing would read it
  // twice and show its files twice.
  for (std::filesystem::path folder : {workspace_backup_dir(data_folder, business_id, ""), data_folder}) {
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(std::move(folder));
  }
  return folders;
}

std::string kept_state_name(const std::string& business_id, const std::string& run_time) {
  std::filesystem::path name = backup_copy_name(business_id, run_time);
  name.replace_extension(kKeptExtension);
  return name.string();
}

Json kept_state_file_json(const KeptStateFile& file) {
  return Json{{"folder", file.folder.string()},
              {"keptAt", file.kept_at},
              {"name", file.name},
              {"size", file.size}};
}

std::vector<KeptStateFile> list_kept_state_files(const std::filesystem::path& data_folder,
                                                 const std::string& business_id, const std::string& policy_folder) {
  std::vector<KeptStateFile> files;
  if (!check_workspace_id(business_id)) return files;
  for (const std::filesystem::path& folder : kept_state_folders(data_folder, business_id, policy_folder)) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) continue;
    while (struct dirent* entry = ::readdir(dir)) {
      const std::string name = entry->d_name;
      std::string kept_at = time_in_name(business_id, name);
      if (kept_at.empty()) continue;
      struct stat info;
      // lstat looks at the link itself, so a symbolic link with a matching name is left out, as is
      // a file gone since readdir.
      if (::lstat((folder / name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      files.push_back(KeptStateFile{name, folder, uint64_t(info.st_size), std::move(kept_at)});
    }
    ::closedir(dir);
  }
  // The names share one prefix and hold zero-padded times of fixed width, so descending text order
  // is descending time; equal times fall back to the hex digits.
  std::sort(files.begin(), files.end(), [](const KeptStateFile& a, const KeptStateFile& b) { return a.name > b.name; });
  return files;
}

}  // namespace quorin
