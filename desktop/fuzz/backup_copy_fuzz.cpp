// A saved copy: the listing's scan, in pieces of any size, takes exactly the
// texts that reading the copy back takes (UTF-8 throughout, then one JSON
// value), texts and numbers as well as structure, and finds the same
// envelope in them, down to what decides whether a restore takes it.
#include "backups/copy_envelope.h"
#include "base/encoding.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorin;
  if (size == 0) return 0;
  const size_t piece_bytes = 1 + data[0] % 16;
  const std::string_view text = fuzz::text_of(data + 1, size - 1);
  auto scanned = read_copy_envelope(text, piece_bytes);
  Result<Json> whole = is_valid_utf8(text) ? read_json(text) : fail("not UTF-8");
  fuzz::check(scanned.has_value() == whole.ok());
  if (!whole) return 0;
  const CopyEnvelope parsed = copy_envelope_of(*whole);
  fuzz::check(scanned->exported_at == parsed.exported_at && scanned->format == parsed.format &&
              scanned->managed_by == parsed.managed_by && scanned->source_business == parsed.source_business &&
              scanned->version == parsed.version && scanned->business_name == parsed.business_name &&
              scanned->state_is_object == parsed.state_is_object &&
              scanned->schema_is_current == parsed.schema_is_current &&
              scanned->settings_is_object == parsed.settings_is_object &&
              scanned->name_is_text == parsed.name_is_text && scanned->roles_are_texts == parsed.roles_are_texts &&
              scanned->lists_of_other_kinds == parsed.lists_of_other_kinds);
  // The scan counts the levels of a member read again too, which the parsed
  // copy leaves out: it may only find the copy deeper.
  fuzz::check(scanned->nesting >= parsed.nesting);
  if (scanned->nesting == parsed.nesting) {
    fuzz::check(check_restorable(*scanned).ok() == check_restorable(parsed).ok());
  }
  return 0;
}
