#pragma once
// Memory the allocator holds free, given back to the system.

namespace quorin {

// Hands the free pages of every heap back to the system. A workspace command
// may read and write tens of megabytes at once; without this the freed pages
// stay counted against the program until the allocator happens to reuse them.
void return_free_memory();

}  // namespace quorin
