#pragma once
// A large answer written to a sealed file in memory, for the page's process
// to read (see page_answers.h).

#include <optional>
#include <string_view>

namespace quorin {

// An open descriptor, closed with the struct unless released.
struct OwnedDescriptor {
  int fd = -1;

  OwnedDescriptor() = default;
  explicit OwnedDescriptor(int descriptor) : fd(descriptor) {}
  OwnedDescriptor(OwnedDescriptor&& other) noexcept : fd(other.release()) {}
  OwnedDescriptor& operator=(OwnedDescriptor&& other) noexcept;
  OwnedDescriptor(const OwnedDescriptor&) = delete;
  OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
  ~OwnedDescriptor();

  int release();
};

// A file in memory holding the text written in ASCII (ascii_json.h), sealed
// against any change, read from its start. None when the text holds bytes
// that are not UTF-8 or the file could not be made or written.
std::optional<OwnedDescriptor> ascii_answer_file(std::string_view text);

}  // namespace quorin
