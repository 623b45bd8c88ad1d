/*
 * Turns the Base64 text of minisign key and signature files into fixed-size fields and checks a
 * package against them. Both parsers undo the outer Base64, split the text into lines and cut the
 * decoded binary line by offset. The check then compares key ids, verifies the package signature
 * and last the global signature, and gives out the trusted comment once all three have passed. No
 * state is kept between calls.
 */
#include "updater/minisign.h"

#include <openssl/evp.h>

#include <memory>
#include <optional>
#include <vector>

#include "base/encoding.h"

namespace quorin {
namespace {

constexpr size_t kKeyIdBytes = 8;
constexpr size_t kEd25519KeyBytes = 32;
constexpr size_t kEd25519SignatureBytes = 64;
constexpr std::string_view kUntrustedPrefix = "untrusted comment: ";
constexpr std::string_view kTrustedPrefix = "trusted comment: ";
constexpr std::string_view kKeyAlgorithm = "Ed";
// The algorithm marks differ in the case of their second letter alone, so they must be compared
// exactly.
constexpr std::string_view kLegacyAlgorithm = "Ed";
constexpr std::string_view kPrehashedAlgorithm = "ED";

struct Signature {
  bool prehashed = false;
  std::string key_id;
  std::string signature;
  std::string trusted_comment;
  std::string global_signature;
};

// The file's lines without their line ends ("\n" or "\r\n").
std::vector<std::string_view> lines_of(std::string_view text) {
  // The views point into the caller's text, which must outlive them.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    // Text that ends in a line end yields no extra empty line: "a\nb\n" and "a\nb" both give two
    // lines.
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// Line breaks and spaces are dropped first, so a wrapped Base64 text decodes like an unwrapped
// one.
std::optional<std::string> decoded_file(std::string_view base64_file) {
  std::string compact;
  for (char c : base64_file) {
    if (c != '\n' && c != '\r' && c != ' ') compact += c;
  }
  return from_base64(compact);
}

// There are two layers of Base64: the whole file, and inside it the second and fourth lines. The
// result holds copies, because the line views end with the decoded file.
std::optional<Signature> parse_signature(std::string_view base64_file) {
  auto file = decoded_file(base64_file);
  if (!file) return std::nullopt;
  std::vector<std::string_view> lines = lines_of(*file);
  // Lines past the fourth are ignored, and the text of the untrusted comment is not kept.
  if (lines.size() < 4 || !lines[0].starts_with(kUntrustedPrefix) || !lines[2].starts_with(kTrustedPrefix)) {
    return std::nullopt;
  }
  auto signature = from_base64(lines[1]);
  auto global = from_base64(lines[3]);
  // The signature line must decode to 2 + 8 + 64 = 74 bytes. The cuts below rely on this: mark at
  // 0, key id at 2, signature at 10.
  if (!signature || signature->size() != 2 + kKeyIdBytes + kEd25519SignatureBytes || !global ||
      global->size() != kEd25519SignatureBytes) {
    return std::nullopt;
  }
  std::string_view algorithm = std::string_view(*signature).substr(0, 2);
  if (algorithm != kLegacyAlgorithm && algorithm != kPrehashedAlgorithm) return std::nullopt;
  return Signature{algorithm == kPrehashedAlgorithm, signature->substr(2, kKeyIdBytes),
                   signature->substr(2 + kKeyIdBytes), std::string(lines[2].substr(kTrustedPrefix.size())), *global};
}

bool ed25519_verifies(const MinisignPublicKey& key, std::string_view signature, std::string_view message) {
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> public_key(
      EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr, key.key.data(), key.key.size()), EVP_PKEY_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The digest argument is null because Ed25519 does its own hashing; OpenSSL offers it as a
  // one-shot call over the whole message.
  if (!public_key || !context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, public_key.get()) != 1) {
    return false;
  }
  // OpenSSL gives 1 for a match and 0 or a negative value otherwise, so comparing with 1 keeps
  // errors from counting as success.
  return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::optional<std::string> blake2b512(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_blake2b512(), nullptr) != 1) return std::nullopt;
  return std::string(reinterpret_cast<char*>(digest), length);
}

}  // namespace

Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_key_file) {
  auto file = decoded_file(base64_key_file);
  if (!file) return fail(kInvalidPublicKeyMessage);
  std::vector<std::string_view> lines = lines_of(*file);
  if (lines.size() < 2 || !lines[0].starts_with(kUntrustedPrefix)) return fail(kInvalidPublicKeyMessage);
  auto raw = from_base64(lines[1]);
  // The key line must decode to 2 + 8 + 32 = 42 bytes, which makes the two copies below fill their
  // arrays exactly.
  if (!raw || raw->size() != 2 + kKeyIdBytes + kEd25519KeyBytes || raw->substr(0, 2) != kKeyAlgorithm) {
    return fail(kInvalidPublicKeyMessage);
  }
  MinisignPublicKey key;
  std::copy(raw->begin() + 2, raw->begin() + 2 + kKeyIdBytes, key.key_id.begin());
  std::copy(raw->begin() + 2 + kKeyIdBytes, raw->end(), key.key.begin());
  return key;
}

Result<std::string> verify_minisign(const MinisignPublicKey& key, std::string_view base64_signature_file,
                                    std::string_view package) {
  std::optional<Signature> signature = parse_signature(base64_signature_file);
  if (!signature) return fail(kUnreadableSignatureMessage);
  // The key id tells a package signed with another key from a damaged one. A match proves nothing
  // yet; the signatures below do.
  if (signature->key_id != std::string_view(reinterpret_cast<const char*>(key.key_id.data()), kKeyIdBytes)) {
    return fail(kWrongKeyMessage);
  }
  // Declared outside the branch because the view passed to the verification points into it.
  std::optional<std::string> digest;
  if (signature->prehashed) {
    digest = blake2b512(package);
    if (!digest) return fail(kBadSignatureMessage);
  }
  if (!ed25519_verifies(key, signature->signature, digest ? std::string_view(*digest) : package)) {
    return fail(kBadSignatureMessage);
  }
  // The signed message is the 64 raw signature bytes followed by the comment without its prefix.
  // This ties the comment to this package signature, so one copied from another signature file
  // fails here.
  if (!ed25519_verifies(key, signature->global_signature, signature->signature + signature->trusted_comment)) {
    return fail(kBadTrustedCommentMessage);
  }
  return signature->trusted_comment;
}

}  // namespace quorin
