#pragma once
// The one way this program starts another, the update installer or the
// browser: the child begins as a program started afresh would, every signal
// at its default disposition and none blocked (this program ignores SIGPIPE,
// and its threads block signals of their own), with only the standard input,
// output and error open, and with the environment of base/child_environment.h.
// No shell is involved, and this program does not wait for the child.

#include <filesystem>
#include <string>
#include <vector>

#include "base/result.h"

namespace quorin {

// Starts the program file with the arguments. Fails with the system's text of
// what went wrong.
Status start_program(const std::filesystem::path& program, const std::vector<std::string>& arguments);

// Starts the desktop's default handler for the address's scheme with the
// address. Fails with the system's text of what went wrong, or "No program
// opens <scheme> addresses".
Status start_address_handler(const std::string& address);

}  // namespace quorin
