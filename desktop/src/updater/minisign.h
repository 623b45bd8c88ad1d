#pragma once
// The check of an update package against the program's minisign public key:
// Ed25519 over the package (legacy "Ed") or over its BLAKE2b-512 digest
// (prehashed "ED"), the key id, and the global signature over the trusted
// comment.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/result.h"

namespace quorin {

inline constexpr const char* kInvalidPublicKeyMessage = "The update public key is invalid.";
inline constexpr const char* kUnreadableSignatureMessage = "The update signature could not be read.";
inline constexpr const char* kWrongKeyMessage = "The update package was signed with another key.";
inline constexpr const char* kBadSignatureMessage = "The update package signature is invalid.";
inline constexpr const char* kBadTrustedCommentMessage = "The update signature's trusted comment is invalid.";

struct MinisignPublicKey {
  std::array<uint8_t, 8> key_id{};
  std::array<uint8_t, 32> key{};
};

// The key from the Base64 text of a minisign public key file (its two lines).
Result<MinisignPublicKey> parse_minisign_public_key(std::string_view base64_key_file);

// Checks the Base64 text of a minisign signature file for the package bytes:
// the key id must be the key's, the package signature and the signature of
// the trusted comment must both verify. Gives the trusted comment (the text
// after "trusted comment: "), which the key's holder signed.
Result<std::string> verify_minisign(const MinisignPublicKey& key, std::string_view base64_signature_file,
                                    std::string_view package);

}  // namespace quorin
