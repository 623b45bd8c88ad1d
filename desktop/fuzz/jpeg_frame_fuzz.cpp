// The JPEG frame reader over any bytes after a start-of-image marker.
#include <string>

#include "fuzz_input.h"
#include "pdf/jpeg_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes = "\xFF\xD8";
  bytes.append(quorin::fuzz::text_of(data, size));
  auto frame = quorin::read_jpeg_frame(bytes);
  if (frame.ok() && (frame->width <= 0 || frame->height <= 0)) __builtin_trap();
  return 0;
}
