#pragma once
// A modal Yes/No question without an owner window, kept above the other
// windows, with the warning icon and No as the default answer. Without a
// display the question is written to standard error and answered No.

#include <string>

namespace quorin {

// True only when the user answered Yes.
bool ask_yes_no(const std::string& caption, const std::string& text);

// Answers every question shown now No, as the program's end does: a question
// never keeps the process after the window it was asked for. Main thread only.
void answer_open_questions_no();

}  // namespace quorin
