/*
 * Names, recognises and lists the backup copies of a business. A listing walks the folder, filters
 * by name and file type, and takes each envelope from a process-wide cache, which reads the file
 * again when its stat data no longer match. It then drops cache entries of files that are gone and
 * sorts what is left. The cache has its own mutex, which is not held while a file is read.
 */
#include "backups/backup_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "backups/backup_file.h"
#include "backups/private_files.h"
#include "backups/workspace_id.h"
#include "base/encoding.h"
#include "base/file_names.h"
#include "base/random.h"
#include "base/regular_file.h"

namespace quorin {
namespace {

constexpr const char* kCopyPrefix = "quorin-";
constexpr const char* kCopyExtension = ".json";
constexpr size_t kCopyRandomBytes = 4;

// A file is the same file while these stay the same: copies are never
// rewritten in place, a new copy is always a new inode renamed into place.
struct FileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  int64_t modified_nanos = 0;
  // The change time also moves when a file's modification time is set back by hand, so such an
  // edit still counts as a different file.
  int64_t changed_nanos = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity identity_of(const struct stat& info) {
  return FileIdentity{info.st_dev, info.st_ino, info.st_size,
                      int64_t(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                      int64_t(info.st_ctim.tv_sec) * 1'000'000'000 + info.st_ctim.tv_nsec};
}

// A failed read is cached too, so a broken file is not opened again on each listing while its
// identity stays the same.
struct CachedEnvelope {
  FileIdentity identity;
  std::optional<CopyEnvelope> envelope;  // none: not a readable JSON value
};

// Envelopes by file path, for every folder listed in this process.
struct EnvelopeCache {
  std::mutex lock;
  std::map<std::string, CachedEnvelope> entries;
};

EnvelopeCache& envelope_cache() {
  static EnvelopeCache cache;
  return cache;
}

// The entry was a regular file when listed; opened the way every outside file
// is, a FIFO put in its place since then cannot hold the listing.
std::optional<CopyEnvelope> read_envelope_file(const std::filesystem::path& path) {
  Result<OpenFile> file = open_regular_file(path, LinkAtPath::Refuse);
  if (!file) return std::nullopt;
  return read_copy_envelope(file->fd);
}

std::optional<CopyEnvelope> cached_envelope(const std::filesystem::path& path, const FileIdentity& identity) {
  EnvelopeCache& cache = envelope_cache();
  {
    std::lock_guard guard(cache.lock);
    auto it = cache.entries.find(path.string());
    if (it != cache.entries.end() && it->second.identity == identity) return it->second.envelope;
  }
  // Read without the lock, so a slow file does not hold up other listings; two threads may read
  // the same file, and the later result replaces the earlier. The identity was taken before this
  // read: if the file is replaced in between, the next listing sees a mismatch and reads it again.
  std::optional<CopyEnvelope> envelope = read_envelope_file(path);
  std::lock_guard guard(cache.lock);
  cache.entries[path.string()] = CachedEnvelope{identity, envelope};
  return envelope;
}

// Drops the cached entries of a folder's files that are gone.
void forget_missing(const std::filesystem::path& folder, const std::set<std::string>& present) {
  EnvelopeCache& cache = envelope_cache();
  // Joining with an empty name ends the prefix in a slash, so the folder "/b/shop1/" does not
  // match files of "/b/shop10/". Keys with the same prefix lie next to each other in the sorted
  // map, so the loop can stop at the first other key.
  std::string prefix = (folder / "").string();
  std::lock_guard guard(cache.lock);
  for (auto it = cache.entries.lower_bound(prefix); it != cache.entries.end() && it->first.starts_with(prefix);) {
    // A further slash marks a file in a subfolder, about which this listing knows nothing, so its
    // entry stays.
    if (present.count(it->first) == 0 && it->first.find('/', prefix.size()) == std::string::npos) {
      it = cache.entries.erase(it);
    } else {
      ++it;
    }
  }
}

bool is_copy_of(const CopyEnvelope& envelope, const std::string& business_id) {
  // The type is tested before get, which would throw on a value that is not a text.
  return envelope.managed_by == kBackupFormat && envelope.source_business.is_string() &&
         envelope.source_business.get<std::string>() == business_id && envelope.format == kBackupFormat;
}

}  // namespace

std::string created_at_text(const Json& created_at) {
  return created_at.is_string() ? created_at.get<std::string>() : std::string();
}

Json backup_copy_json(const BackupCopy& copy) {
  return Json{{"businessName", copy.business_name}, {"createdAt", copy.created_at}, {"name", copy.name},
              {"restorable", copy.restorable},      {"size", copy.size}};
}

std::filesystem::path workspace_backup_dir(const std::filesystem::path& data_folder, const std::string& business_id,
                                           const std::string& policy_folder) {
  if (!policy_folder.empty()) return std::filesystem::path(policy_folder) / business_id;
  return data_folder / "backups" / business_id;
}

std::string backup_copy_name(const std::string& business_id, const std::string& run_time) {
  std::string time = run_time;
  // A time 10:20:30.123 becomes 10-20-30-123. The random part, 4 bytes as 8 hex digits, keeps two
  // copies with the same run time apart.
  std::replace_if(time.begin(), time.end(), [](char c) { return c == '.' || c == ':'; }, '-');
  return kCopyPrefix + business_id + "-" + time + "-" + to_hex(random_bytes(kCopyRandomBytes)) + kCopyExtension;
}

bool is_workspace_backup_name(const std::string& business_id, const std::string& name) {
  std::string prefix = kCopyPrefix + business_id + "-";
  std::string_view extension = kCopyExtension;
  // Tested first so that the subtraction below cannot wrap and the prefix and extension cannot
  // share characters. For the id "a" the prefix has 9 characters and the extension 5, so a name
  // under 14 is refused.
  if (name.size() < prefix.size() + extension.size()) return false;
  if (!equal_ignoring_ascii_case(std::string_view(name).substr(0, prefix.size()), prefix)) return false;
  if (!equal_ignoring_ascii_case(std::string_view(name).substr(name.size() - extension.size()), extension)) {
    return false;
  }
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos;
}

std::vector<BackupCopy> list_saved_backups(const std::filesystem::path& data_folder, const std::string& business_id,
                                           const std::string& policy_folder) {
  std::vector<BackupCopy> copies;
  if (!check_workspace_id(business_id)) return copies;
  std::filesystem::path folder = workspace_backup_dir(data_folder, business_id, policy_folder);
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return copies;
  std::set<std::string> present;
  while (struct dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    // Only what every action on a copy takes: its download takes its name.
    if (!is_workspace_backup_name(business_id, name) || !is_backup_file_name(name)) continue;
    std::filesystem::path path = folder / name;
    struct stat info;
    // lstat does not follow a symbolic link, so a link is skipped even when it points to a regular
    // file.
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // Recorded before the envelope is judged, so a rejected file keeps its cache entry and is not
    // read again next time.
    present.insert(path.string());
    std::optional<CopyEnvelope> envelope = cached_envelope(path, identity_of(info));
    if (!envelope || !is_copy_of(*envelope, business_id)) continue;
    copies.push_back(BackupCopy{name, envelope->exported_at, uint64_t(info.st_size), envelope->business_name,
                                check_restorable(*envelope).ok()});
  }
  ::closedir(dir);
  forget_missing(folder, present);

  std::sort(copies.begin(), copies.end(), [](const BackupCopy& a, const BackupCopy& b) {
    // Times are compared as text, so they sort by time when written in one form and one zone;
    // equal times fall back to the name, which keeps the order fixed.
    std::string a_time = created_at_text(a.created_at), b_time = created_at_text(b.created_at);
    if (a_time != b_time) return a_time > b_time;
    return a.name > b.name;
  });
  return copies;
}

}  // namespace quorin
