#pragma once
// The input of a fuzz target as text, and what its checks share.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorin::fuzz {

inline std::string_view text_of(const uint8_t* data, size_t size) {
  return std::string_view(reinterpret_cast<const char*>(data), size);
}

// Fails the run at a broken promise of the code under test.
inline void check(bool holds) {
  if (!holds) __builtin_trap();
}

// A server's answer written as its status (one to three digits), a line
// break and its body; none for an input not so written.
struct StatusAndBody {
  long status = 0;
  std::string_view body;
};

inline std::optional<StatusAndBody> status_and_body(std::string_view text) {
  const size_t line_break = text.find('\n');
  if (line_break == 0 || line_break > 3 || line_break == std::string_view::npos) return std::nullopt;
  StatusAndBody answer;
  for (char digit : text.substr(0, line_break)) {
    if (digit < '0' || digit > '9') return std::nullopt;
    answer.status = answer.status * 10 + (digit - '0');
  }
  answer.body = text.substr(line_break + 1);
  return answer;
}

}  // namespace quorin::fuzz

// Each target defines the entry point libFuzzer calls with one input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
