#include "base/large_text.h"

#include <sys/mman.h>

#include <cstdint>

namespace quorin {
namespace {

constexpr uintptr_t kHugePage = uintptr_t{2} << 20;

}  // namespace

void reserve_large_text(std::string& text, size_t size) {
  text.reserve(size);
  if (text.capacity() < 2 * kHugePage) return;
  // Only whole huge pages inside the text's own buffer are advised.
  const auto begin = reinterpret_cast<uintptr_t>(text.data());
  const uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t last = (begin + text.capacity()) & ~(kHugePage - 1);
  if (last > first) (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

}  // namespace quorin
