/*
 * Seals and opens small byte strings with AES-256-GCM through OpenSSL. Sealing takes the key from
 * read_or_create_key, while opening goes straight to read_key and so never creates a key file. The
 * key file is checked and read anew on each call. Every failure carries the same message, so a
 * caller cannot tell a bad key file from altered bytes.
 */
#include "platform/data_protection.h"

#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "base/random.h"
#include "base/regular_file.h"
#include "platform/new_file.h"

namespace quorin {
namespace {

constexpr size_t kKeyBytes = 32;
constexpr size_t kNonceBytes = 12;
constexpr size_t kTagBytes = 16;
constexpr mode_t kKeyFileMode = 0600;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

Failure storage_unavailable() { return fail(kProtectedStorageUnavailableMessage); }

// The key, when the file is this user's alone and holds exactly one key. A
// key file that others may read is closed to them first, as the store's own
// files are; one that is not this user's own file is never used.
Result<std::string> read_key(const std::filesystem::path& key_file) {
  Result<OpenFile> file = open_regular_file(key_file, LinkAtPath::Refuse);
  if (!file || file->info.st_uid != ::geteuid()) return storage_unavailable();
  // For mode 0640, 0640 & 077 is 040, so the file is narrowed to 0600 before the key is read; 0400
  // passes as it is.
  if ((file->info.st_mode & 077) != 0 && ::fchmod(file->fd, kKeyFileMode) != 0) return storage_unavailable();
  Result<std::string> key = read_open_file(*file, kKeyBytes);
  if (!key || key->size() != kKeyBytes) return storage_unavailable();
  return key;
}

Result<std::string> read_or_create_key(const std::filesystem::path& key_file) {
  struct stat info {};
  if (::stat(key_file.c_str(), &info) != 0) {
    PlacedFile placed = place_new_file(key_file, random_bytes(kKeyBytes), kKeyFileMode);
    // AlreadyExists is no failure: another process placed its key after the stat above, and that
    // key is the one to use.
    if (placed.outcome != PlacedFile::Outcome::Created && placed.outcome != PlacedFile::Outcome::AlreadyExists) {
      return storage_unavailable();
    }
  }
  // Read back even after creating, so that racing callers all use the bytes in the file and a new
  // file passes the same checks.
  return read_key(key_file);
}

CipherContext new_context() { return CipherContext(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free); }

const unsigned char* bytes_of(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* bytes_of(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

}  // namespace

Result<std::string> protect_data(std::string_view plain, const std::filesystem::path& key_file) {
  Result<std::string> key = read_or_create_key(key_file);
  if (!key) return key.failure();
  // A fresh nonce for each call: GCM loses its protection when one repeats under the same key.
  const std::string nonce = random_bytes(kNonceBytes);
  // GCM gives as many bytes as it takes: 10 plain bytes seal to 12 + 10 + 16 = 38.
  std::string cipher(plain.size(), '\0');
  std::string tag(kTagBytes, '\0');
  CipherContext context = new_context();
  int length = 0;
  if (!context || EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes_of(*key), bytes_of(nonce)) != 1 ||
      EVP_EncryptUpdate(context.get(), bytes_of(cipher), &length, bytes_of(plain), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(context.get(), bytes_of(cipher) + length, &length) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1) {
    return storage_unavailable();
  }
  return nonce + cipher + tag;
}

Result<std::string> unprotect_data(std::string_view sealed, const std::filesystem::path& key_file) {
  // An empty text seals to 28 bytes; for anything shorter the subtraction below would wrap around.
  if (sealed.size() < kNonceBytes + kTagBytes) return storage_unavailable();
  Result<std::string> key = read_key(key_file);
  if (!key) return key.failure();
  const std::string_view nonce = sealed.substr(0, kNonceBytes);
  const std::string_view cipher = sealed.substr(kNonceBytes, sealed.size() - kNonceBytes - kTagBytes);
  std::string tag(sealed.substr(sealed.size() - kTagBytes));
  std::string plain(cipher.size(), '\0');
  CipherContext context = new_context();
  int length = 0;
  // The tag must be set before the final step, which compares it; plain is already filled by then
  // but returned only on a match.
  if (!context || EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, bytes_of(*key), bytes_of(nonce)) != 1 ||
      EVP_DecryptUpdate(context.get(), bytes_of(plain), &length, bytes_of(cipher), static_cast<int>(cipher.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(context.get(), bytes_of(plain) + length, &length) != 1) {
    return storage_unavailable();
  }
  return plain;
}

}  // namespace quorin
