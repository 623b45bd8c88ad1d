#pragma once
// Large blocks of memory go back to the system when they are freed.
//
// glibc serves a block of 128 KiB or more from a mapping of its own, and
// raises that threshold each time such a block is freed, up to 32 MiB. After
// a few window-sized drawing buffers or megabyte answers have come and gone,
// the same blocks come from the heap instead, where anything still in use
// above them keeps the freed pages: the web process of a large workspace
// kept about 20 MB that way after a single save. A fixed threshold keeps
// every block of a mebibyte or more in a mapping that is returned when the
// block is freed.

#include <string>
#include <string_view>

namespace quorin {

inline constexpr int kLargeBlockBytes = 1024 * 1024;

// The glibc tunables for a child process: the ones given, with the fixed
// threshold added unless they already set one.
std::string tunables_with_large_block_threshold(std::string_view tunables);

// Fixes the threshold in this process and, through GLIBC_TUNABLES, in the
// web engine's processes started after the call. Called before GTK starts,
// and again by whoever builds web views.
void return_large_blocks_when_freed();

}  // namespace quorin
