// A stand-in for a program this one starts (the update installer, the
// browser) that says what it was given: its own path, its arguments, each
// descriptor open in it, each signal it ignores or blocks and each variable
// of its environment, a line each, in the file that QUORIN_TEST_STARTED_REPORT
// names. The report appears whole, by a rename.
#include <dirent.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

extern char** environ;

int main(int argc, char** argv) {
  const char* report = std::getenv("QUORIN_TEST_STARTED_REPORT");
  if (!report) return 2;
  const std::string part = std::string(report) + ".part";
  std::string lines = std::string("program ") + argv[0] + "\n";
  for (int i = 1; i < argc; ++i) lines += std::string("argument ") + argv[i] + "\n";
  // Read before the report is opened, so that only what was given is listed.
  DIR* descriptors = opendir("/proc/self/fd");
  if (!descriptors) return 3;
  while (dirent* entry = readdir(descriptors)) {
    const std::string name = entry->d_name;
    if (name == "." || name == ".." || std::stoi(name) == dirfd(descriptors)) continue;
    lines += "descriptor " + name + "\n";
  }
  closedir(descriptors);
  sigset_t blocked;
  sigprocmask(SIG_BLOCK, nullptr, &blocked);
  for (int number = 1; number < NSIG; ++number) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) == 0 && action.sa_handler == SIG_IGN) {
      lines += "ignored " + std::to_string(number) + "\n";
    }
    if (sigismember(&blocked, number) == 1) lines += "blocked " + std::to_string(number) + "\n";
  }
  for (char** variable = environ; *variable; ++variable) lines += std::string("variable ") + *variable + "\n";
  std::ofstream(part) << lines;
  return std::rename(part.c_str(), report) == 0 ? 0 : 4;
}
