// The device-owner record. Bytes written in its place never open as a record
// (only what is sealed under the key beside it does), and a text sealed as
// the record reads back as its e-mail exactly when it is a JSON object naming
// this installation and a non-empty e-mail, both as texts.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "base/json.h"
#include "fuzz_input.h"
#include "owner/device_owner_record.h"

namespace quorin::fuzz {
namespace {

constexpr const char* kInstallation = "7d1f6a52-3c1e-4b8e-9a44-0f2d7c9b1e60";

// The record's place, in a folder of this run's own, with its key.
const std::filesystem::path& record() {
  static const std::filesystem::path place = [] {
    char folder[] = "/tmp/quorin-owner-fuzz-XXXXXX";
    check(mkdtemp(folder) != nullptr);
    static const std::filesystem::path made = folder;
    std::atexit([] { std::filesystem::remove_all(made); });
    return made / kDeviceOwnerFileName;
  }();
  return place;
}

// A new file each time: one cut short and written again is flushed to disk as
// it is closed.
void write_record(std::string_view bytes) {
  std::filesystem::remove(record());
  std::FILE* file = std::fopen(record().c_str(), "wb");
  check(file != nullptr);
  check(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
  check(std::fclose(file) == 0);
}

std::optional<std::string> text_member(const Json& object, const char* name) {
  auto member = object.find(name);
  if (member == object.end() || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

// The e-mail a sound record of `plain` names for this installation.
std::optional<std::string> expected_owner(std::string_view plain) {
  Result<Json> binding = read_json(plain);
  if (!binding || !binding->is_object()) return std::nullopt;
  std::optional<std::string> installation = text_member(*binding, "installation_id");
  std::optional<std::string> email = text_member(*binding, "email");
  if (!installation || !email || *installation != kInstallation || email->empty()) return std::nullopt;
  return email;
}

}  // namespace
}  // namespace quorin::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorin;
  const std::string_view text = fuzz::text_of(data, size);
  Result<std::string> sealed = dpapi_protect(text, fuzz::record());
  fuzz::check(sealed.ok());

  fuzz::write_record(text);
  Result<std::optional<std::string>> forged = read_device_owner(fuzz::record(), fuzz::kInstallation);
  fuzz::check(!forged && !forged.error().empty());

  fuzz::write_record(*sealed);
  Result<std::optional<std::string>> owner = read_device_owner(fuzz::record(), fuzz::kInstallation);
  const std::optional<std::string> expected = fuzz::expected_owner(text);
  fuzz::check(owner.ok() == expected.has_value());
  if (owner) fuzz::check(**owner == *expected);
  return 0;
}
