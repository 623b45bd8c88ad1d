#pragma once
// Room for texts of many megabytes, such as a whole workspace state.

#include <string>

namespace quorin {

// Reserves room for a text of the given size. A large one is asked to live in
// huge pages where the system offers them: filling tens of megabytes of fresh
// small pages costs several times the copy itself, one page fault per 4 KiB.
void reserve_large_text(std::string& text, size_t size);

}  // namespace quorin
