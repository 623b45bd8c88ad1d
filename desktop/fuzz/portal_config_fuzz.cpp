// "portal-config.json": what the reader takes is one JSON object whose "base"
// and "googleClientId", when given, are texts, and the configuration holds
// them; written back, it reads the same.
#include "base/json.h"
#include "fuzz_input.h"
#include "portal/portal_state.h"

namespace {

std::string text_or_empty(const quorin::Json& object, const char* name) {
  auto member = object.find(name);
  return member == object.end() ? std::string() : member->get<std::string>();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorin;
  const std::string_view text = fuzz::text_of(data, size);
  Result<PortalConfig> config = deserialize_portal_config(text);
  if (!config) {
    fuzz::check(!config.error().empty());
    return 0;
  }
  Result<Json> parsed = read_json(text);
  fuzz::check(parsed && parsed->is_object());
  fuzz::check(config->base == text_or_empty(*parsed, "base"));
  fuzz::check(config->google_client_id == text_or_empty(*parsed, "googleClientId"));
  Result<PortalConfig> again =
      deserialize_portal_config(write_json(Json{{"base", config->base}, {"googleClientId", config->google_client_id}}));
  fuzz::check(again && again->base == config->base && again->google_client_id == config->google_client_id);
  return 0;
}
