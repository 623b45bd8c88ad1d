// The update feed's answer on the check road: whatever the feed answers, the
// check fails with a message or answers what the interface reads, whether an
// update is available, its version and its notes, all as the feed gave them.
// The input is the status, a line break and the body.
#include "base/json.h"
#include "fuzz_input.h"
#include "updater/update_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorin;
  std::optional<fuzz::StatusAndBody> input = fuzz::status_and_body(fuzz::text_of(data, size));
  if (!input) return 0;
  const std::string running = "1.0.0";
  Result<Json> info = read_update_check_answer(input->status, input->body, running);
  if (!info) {
    fuzz::check(!info.error().empty());
    return 0;
  }
  fuzz::check(input->status < 400 && info->is_object() && info->size() == 3);
  const Json& available = info->at("available");
  const Json& version = info->at("version");
  fuzz::check(available.is_boolean() && version.is_string() && info->at("notes").is_string());
  if (!available.get<bool>()) {
    fuzz::check(version == running);
    return 0;
  }
  Result<Json> document = read_json(input->body);
  fuzz::check(document && document->is_object() && document->at("version") == version);
  return 0;
}
