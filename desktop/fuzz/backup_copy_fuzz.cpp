// A saved copy: whatever the whole-file reader takes for one JSON value, the
// listing's scan takes too, in pieces of any size, with the same envelope.
#include "backups/copy_envelope.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece_bytes = 1 + data[0] % 16;
  const std::string_view text = quorin::fuzz::text_of(data + 1, size - 1);
  auto scanned = quorin::read_copy_envelope(text, piece_bytes);
  auto whole = quorin::read_json(text);
  if (!whole) return 0;
  if (!scanned) __builtin_trap();
  const quorin::CopyEnvelope parsed = quorin::copy_envelope_of(*whole);
  if (scanned->exported_at != parsed.exported_at || scanned->format != parsed.format ||
      scanned->managed_by != parsed.managed_by || scanned->source_business != parsed.source_business ||
      scanned->business_name != parsed.business_name) {
    __builtin_trap();
  }
  return 0;
}
