/*
 * Starts a program from a process that holds extra descriptors, variables and signal settings,
 * then reads back what that program says it received. The extras go in before the start callback
 * runs and come out right after it, whether or not it failed; only then is the report awaited and
 * parsed. The environment and the SIGPIPE action belong to the whole process, so other threads see
 * them change meanwhile.
 */
#include "support/started_report.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "base/child_environment.h"

namespace quorin::testing {

std::optional<StartedReport> wait_for_started_report(const std::filesystem::path& path) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  StartedReport report;
  std::ifstream lines(path);
  for (std::string line; std::getline(lines, line);) {
    // Only the first space splits the line: "argument a b" gives the kind "argument" and the value
    // "a b".
    const size_t space = line.find(' ');
    const std::string kind = line.substr(0, space);
    const std::string value = line.substr(space + 1);
    if (kind == "program") report.program = value;
    if (kind == "argument") report.arguments.push_back(value);
    if (kind == "descriptor") report.descriptors.insert(std::stoi(value));
    if (kind == "ignored") report.ignored_signals.insert(std::stoi(value));
    if (kind == "blocked") report.blocked_signals.insert(std::stoi(value));
    if (kind == "variable") {
      // Cut at the first equals sign, so "A=b=c" is stored as A with the value "b=c".
      const size_t equals = value.find('=');
      report.variables[value.substr(0, equals)] = equals == std::string::npos ? "" : value.substr(equals + 1);
    }
  }
  return report;
}

std::set<int> open_standard_descriptors() {
  std::set<int> standard;
  for (int fd : {0, 1, 2}) {
    // F_GETFD fails on a closed descriptor and changes nothing on an open one.
    if (::fcntl(fd, F_GETFD) != -1) standard.insert(fd);
  }
  return standard;
}

StartedAmidExtras start_amid_extras(const std::filesystem::path& path, const std::function<std::string()>& start,
                                    const std::optional<std::string>& given_tunables) {
  // A report left from an earlier start would otherwise end the wait at once.
  std::filesystem::remove(path);
  int pipe_ends[2];
  // Plain pipe and open set no close-on-exec flag, so a child inherits these descriptors unless
  // the start closes them.
  if (::pipe(pipe_ends) != 0) return {"cannot make a pipe", {}};
  const int device = ::open("/dev/null", O_RDONLY);
  for (const char* name : kWithheldVariables) setenv(name, "127.0.0.1:9", 1);
  setenv(kKeptVariable, "/data/kept", 1);
  setenv(kStartedReportVariable, path.c_str(), 1);
  if (given_tunables) setenv("GLIBC_TUNABLES", given_tunables->c_str(), 1);
  // Must come between the two settings: the given value is recorded before this process's own
  // replaces it.
  remember_given_variable("GLIBC_TUNABLES");
  setenv("GLIBC_TUNABLES", kOwnTunables, 1);
  // Ignored signals and the blocked mask both survive an exec, so a child has them unless they are
  // reset.
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &before);
  sigset_t blocked, mask_before;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGUSR1);
  sigaddset(&blocked, SIGTERM);
  ::pthread_sigmask(SIG_BLOCK, &blocked, &mask_before);

  const std::string failure = start();

  ::pthread_sigmask(SIG_SETMASK, &mask_before, nullptr);
  ::sigaction(SIGPIPE, &before, nullptr);
  unsetenv("GLIBC_TUNABLES");
  unsetenv("QUORIN_GIVEN_GLIBC_TUNABLES");
  for (const char* name : kWithheldVariables) unsetenv(name);
  unsetenv(kKeptVariable);
  unsetenv(kStartedReportVariable);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  if (device >= 0) ::close(device);
  // Reported only now, so that the early return leaves nothing set.
  if (device < 0) return {"cannot open /dev/null", {}};
  if (!failure.empty()) return {failure, {}};
  std::optional<StartedReport> report = wait_for_started_report(path);
  std::filesystem::remove(path);
  if (!report) return {"the started program never reported", {}};
  return {"", std::move(*report)};
}

}  // namespace quorin::testing
