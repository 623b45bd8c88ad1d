#pragma once
// Large blocks of memory go back to the system when they are freed, and are
// filled in large pages.
//
// glibc serves a block of 128 KiB or more from a mapping of its own, and
// raises that threshold each time such a block is freed, up to 32 MiB. After
// a few window-sized drawing buffers or megabyte answers have come and gone,
// the same blocks come from the heap instead, where anything still in use
// above them keeps the freed pages: the web process of a large workspace
// kept about 20 MB that way after a single save. A fixed threshold keeps
// every block of a mebibyte or more in a mapping that is returned when the
// block is freed.
//
// A fresh mapping costs a fault for each page written into it; on a virtual
// machine that is most of the time it takes to copy a workspace's text (about
// 0.16 s for 44 MB, against 0.01 s in pages of 2 MiB). glibc asks the kernel
// for such pages where the system leaves that to programs.

#include <string>
#include <string_view>

namespace quorin {

inline constexpr int kLargeBlockBytes = 1024 * 1024;

// The glibc tunables for a process: the ones given, with the fixed threshold
// and the large pages added unless they already set them.
std::string tunables_with_large_block_settings(std::string_view tunables);

// Fixes the threshold in this process and, through GLIBC_TUNABLES, in the
// web engine's processes started after the call; the other programs this one
// starts get the tunables it was given (base/child_environment.h). Called
// before GTK starts, and again by whoever builds web views.
void return_large_blocks_when_freed();

// glibc reads its tunables only as a program starts: when this one started
// without them, it starts again in their place, with the same arguments and
// everything else it was given. It starts again once at most, and never in
// secure mode (set-user-ID or file capabilities), where glibc ignores them.
// Returns only when there is no need, or when starting again failed or was
// not done (the program then runs without large pages).
void start_again_with_large_block_settings(char** argv);

}  // namespace quorin
