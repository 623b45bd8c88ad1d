#pragma once
// The input of a fuzz target as text.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorin::fuzz {

inline std::string_view text_of(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

}  // namespace quorin::fuzz

// Each target defines the entry point libFuzzer calls with one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
