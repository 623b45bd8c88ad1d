/*
 * Derives a stable text that names one user on one machine. The machine's id keys a digest over
 * the application key and the user's number; when no machine id can be read, a random id kept in a
 * file is used, and when that fails too, a digest of the user's number alone. Changing a key, a
 * message or the order of these sources would give existing installations a new id.
 */
#include "portal/installation_id.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <unistd.h>

#include <optional>

#include "base/encoding.h"
#include "base/random.h"
#include "base/regular_file.h"
#include "platform/new_file.h"

namespace quorin {
namespace {

constexpr const char* kMachineIdFiles[] = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
constexpr const char* kInstallationIdFileName = "installation-id";
constexpr const char* kApplicationKey = "com.quorinsolutions.kvt";
// Written in hexadecimal this is 64 digits, the same length as a SHA-256 digest.
constexpr size_t kInstallationIdBytes = 32;

std::string trimmed(std::string text) {
  const size_t end = text.find_last_not_of(" \t\r\n");
  // Text of nothing but blanks has no last character to keep, so it is erased from 0 and comes out
  // empty, which callers treat as no id.
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

std::optional<std::string> machine_id() {
  for (const char* file : kMachineIdFiles) {
    Result<std::string> content = read_regular_file(file, LinkAtPath::Follow);
    // An unreadable or blank file is not an error; the next path gets its turn.
    if (!content) continue;
    std::string id = trimmed(std::move(*content));
    if (!id.empty()) return id;
  }
  return std::nullopt;
}

std::string keyed_digest(const std::string& key, const std::string& message) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(message.data()),
       message.size(), digest, &length);
  // Only the `length` bytes that HMAC wrote are converted, as the buffer has room for larger
  // digests.
  return to_hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

// A random id kept beside the device-owner record; the first writer's id wins.
std::optional<std::string> stored_random_id(const std::filesystem::path& vendor_dir) {
  const std::filesystem::path file = vendor_dir / kInstallationIdFileName;
  (void)place_new_file(file, to_hex(random_bytes(kInstallationIdBytes)), 0600);
  // The file is read back whatever became of the write, so the id returned is the one on disk and
  // not the one just generated.
  Result<std::string> content = read_regular_file(file, LinkAtPath::Refuse);
  if (!content) return std::nullopt;
  std::string id = trimmed(std::move(*content));
  if (id.empty()) return std::nullopt;
  return id;
}

}  // namespace

std::string installation_id(const std::filesystem::path& vendor_dir) {
  const std::string user = std::string(kApplicationKey) + ":" + std::to_string(::getuid());
  if (std::optional<std::string> machine = machine_id()) return keyed_digest(*machine, user);
  if (std::optional<std::string> stored = stored_random_id(vendor_dir)) return *stored;
  // Nothing on this computer can be read or written: the user's id alone
  // still names the installation the same way at every start.
  return keyed_digest(kApplicationKey, user);
}

}  // namespace quorin
