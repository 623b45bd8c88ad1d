// The minisign readers: a public key file, and a signature file checked
// against a fixed key and package.
#include "fuzz_input.h"
#include "updater/minisign.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = quorin::fuzz::text_of(data, size);
  (void)quorin::parse_minisign_public_key(text);
  const quorin::MinisignPublicKey key{};
  (void)quorin::verify_minisign(key, text, "package");
  return 0;
}
