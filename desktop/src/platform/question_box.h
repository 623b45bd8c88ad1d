#pragma once
// A modal Yes/No question without an owner window, kept above the other
// windows, with the warning icon and No as the default answer. Without a
// display the question is written to standard error and answered No.

#include <string>

namespace quorin {

// True only when the user answered Yes.
bool ask_yes_no(const std::string& caption, const std::string& text);

}  // namespace quorin
