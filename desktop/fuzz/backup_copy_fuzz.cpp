// A saved backup copy: the streaming envelope reader agrees with the whole-file
// reader on which texts are one JSON value.
#include <cstdio>

#include "backups/copy_envelope.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "r");
  if (!file) return 0;
  auto envelope = quorin::read_copy_envelope(file);
  std::fclose(file);
  auto whole = quorin::read_json(quorin::fuzz::text_of(data, size));
  if (envelope.has_value() != whole.ok()) __builtin_trap();
  return 0;
}
