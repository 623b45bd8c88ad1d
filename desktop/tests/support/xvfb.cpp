#include "support/xvfb.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace quorin::testing {
namespace {

pid_t server = -1;

void stop_server() {
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    server = -1;
  }
}

}  // namespace

bool ensure_display() {
  if (server > 0) return true;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return false;
  server = fork();
  if (server == 0) {
    // The server ends with the test, a crashed one too, rather than hold
    // its output open for whoever reads it.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    close(pipe_fds[0]);
    std::string fd = std::to_string(pipe_fds[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1920x1080x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  std::string number;
  char c;
  while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
  close(pipe_fds[0]);
  if (number.empty()) {
    stop_server();
    return false;
  }
  setenv("DISPLAY", (":" + number).c_str(), 1);
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  std::atexit(stop_server);
  return true;
}

}  // namespace quorin::testing
