// The loopback listener's request head: its target and the callback's query.
#include "fuzz_input.h"
#include "google_login/google_sign_in.h"
#include "google_login/loopback_listener.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto target = quorin::loopback_request_target(quorin::fuzz::text_of(data, size));
  if (target) (void)quorin::callback_parameters(*target);
  return 0;
}
