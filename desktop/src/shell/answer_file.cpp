/*
 * Writes a text as ASCII JSON into a sealed file that exists only in memory. Small parts collect
 * in a buffer and large ones go straight to the descriptor, always in the order of the text.
 * OwnedDescriptor closes the file on every early return.
 */
#include "shell/answer_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "shell/ascii_json.h"

namespace quorin {
namespace {

// Parts are gathered up to this size before they are written; a longer run
// of ASCII goes straight from the text.
constexpr size_t kGatheredBytes = 1 << 20;

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    // A signal before any byte was written is no failure; the same bytes are tried again.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

OwnedDescriptor& OwnedDescriptor::operator=(OwnedDescriptor&& other) noexcept {
  // Without this test a self-assignment would close the descriptor and then keep its number.
  if (this != &other) {
    if (fd >= 0) close(fd);
    fd = other.release();
  }
  return *this;
}

OwnedDescriptor::~OwnedDescriptor() {
  if (fd >= 0) close(fd);
}

int OwnedDescriptor::release() { return std::exchange(fd, -1); }

std::optional<OwnedDescriptor> ascii_answer_file(std::string_view text) {
  // Without MFD_ALLOW_SEALING the seals added below would be refused.
  OwnedDescriptor file(memfd_create("quorin-answer", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  if (file.fd < 0) return std::nullopt;
  std::string gathered;
  gathered.reserve(kGatheredBytes);
  auto flush = [&] {
    const bool written = write_all(file.fd, gathered);
    gathered.clear();
    return written;
  };
  const bool escaped = each_ascii_json_part(text, [&](std::string_view part) {
    if (gathered.size() + part.size() <= kGatheredBytes) {
      gathered.append(part);
      return true;
    }
    // What was gathered must go out first, or this part would land ahead of earlier text.
    if (!flush()) return false;
    if (part.size() >= kGatheredBytes) return write_all(file.fd, part);
    gathered.append(part);
    return true;
  });
  if (!escaped || !flush()) return std::nullopt;
  // Sealing has to follow the last flush, since F_SEAL_WRITE blocks further writes.
  if (fcntl(file.fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) return std::nullopt;
  // Writing left the offset at the end, where a reader of this descriptor would find nothing.
  if (lseek(file.fd, 0, SEEK_SET) != 0) return std::nullopt;
  return file;
}

}  // namespace quorin
