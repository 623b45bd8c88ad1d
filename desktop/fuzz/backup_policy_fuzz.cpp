// The backup policy file reader.
#include "backups/backup_policy.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)quorin::parse_backup_policy(quorin::fuzz::text_of(data, size));
  return 0;
}
