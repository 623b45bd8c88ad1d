// The update feed's answer: its JSON, the release read from it and its version.
#include "base/json.h"
#include "fuzz_input.h"
#include "updater/release.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text = quorin::fuzz::text_of(data, size);
  (void)quorin::parse_release_version(std::string(text));
  auto document = quorin::read_json(text);
  if (document.ok()) (void)quorin::parse_release(*document);
  return 0;
}
