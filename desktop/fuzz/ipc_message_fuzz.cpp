// The bridge's message reader: any text is a call or "Invalid IPC message".
#include "fuzz_input.h"
#include "shell/ipc_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto call = quorin::read_ipc_message(quorin::fuzz::text_of(data, size));
  if (!call.ok() && call.error() != "Invalid IPC message") __builtin_trap();
  return 0;
}
