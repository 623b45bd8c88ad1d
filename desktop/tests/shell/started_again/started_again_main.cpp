// A program that counts its own starts, for the large-block settings' tests.
// Each start adds a line to the report file named first on its command line:
// whether it runs in secure mode, then the tunables it was given. A fourth
// start ends at once with exit code 4, so that a program starting itself
// again and again ends. With "drop" second, a start after the first loses
// GLIBC_TUNABLES, as under a loader that does not pass them on.
#include <sys/auxv.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "shell/large_blocks.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  int starts = 0;
  {
    std::ifstream report(argv[1]);
    for (std::string line; std::getline(report, line);) ++starts;
  }
  if (starts >= 3) return 4;
  const char* tunables = std::getenv("GLIBC_TUNABLES");
  std::ofstream(argv[1], std::ios::app) << (getauxval(AT_SECURE) ? "secure" : "plain") << " "
                                        << (tunables ? tunables : "") << "\n";
  if (starts >= 1 && argc > 2 && std::strcmp(argv[2], "drop") == 0) unsetenv("GLIBC_TUNABLES");
  quorin::start_again_with_large_block_settings(argv);
  return 0;
}
