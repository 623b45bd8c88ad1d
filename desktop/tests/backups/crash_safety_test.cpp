// Interrupted and failing writes: the target of every write is either the
// previous file or the new one, whole. The writer runs in a child process so
// that it can be killed midway or given a file-size limit (which stops writes
// even for root, unlike permissions).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "backup_fixture.h"
#include "backups/backup_policy.h"
#include "backups/backup_run.h"
#include "backups/private_files.h"

namespace quorin::testing {
namespace {

using CrashSafetyTest = BackupTest;

// Runs the body in a child process; answers the child's exit code.
int in_child(const std::function<int()>& body, rlim_t file_size_limit = RLIM_INFINITY) {
  pid_t child = ::fork();
  // By default SIGXFSZ kills a process that writes past its limit. Ignored, it lets the write fail
  // with EFBIG, the "File too large" that the tests look for. Leaving by _exit keeps the child
  // from running the exit handlers and flushing the buffers it inherited from the test.
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {file_size_limit, file_size_limit};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // A child ended by a signal gives -1, which cannot be mistaken for the 0, 1 or 2 of the bodies
  // below.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CrashSafetyTest, AWriterKilledMidwayLeavesThePreviousCopyWhole) {
  const std::filesystem::path target = default_folder() / (std::string("quorin-") + kBusinessId + "-copy.json");
  const Json previous = {{"generation", "previous"}};
  // Eight MiB make each write long enough for a kill to land inside it.
  const Json next = {{"generation", "next"}, {"payload", std::string(8 << 20, 'x')}};
  ASSERT_TRUE(write_json_atomically(target, previous).ok());

  int saw_previous = 0;
  for (int round = 0; round < 8; ++round) {
    // Put back before each round, so that finding the previous copy afterwards means this round's
    // writer had not yet replaced it.
    ASSERT_TRUE(write_json_atomically(target, previous).ok());
    pid_t child = ::fork();
    if (child == 0) {
      while (true) (void)write_json_atomically(target, next);
    }
    // The delays run from 5 to 54 ms, to spread the kills over different moments of the write.
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + round * 7));
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);

    auto text = read_text_file(target);
    ASSERT_TRUE(text.ok()) << text.error();
    auto copy = read_json(*text);
    ASSERT_TRUE(copy.ok()) << "round " << round << ": " << copy.error();
    // A mix of the two or a cut-off file would fail here or in the parse above.
    EXPECT_TRUE(*copy == previous || *copy == next) << "round " << round;
    if (*copy == previous) ++saw_previous;
  }
  EXPECT_GT(saw_previous, 0) << "no writer was killed before its rename";
}

TEST_F(CrashSafetyTest, AFailedCopyWriteKeepsThePreviousCopyAndIsRecorded) {
  // The failure names the copy the run was writing.
  const auto is_failed_write = [&](const std::string& error) {
    return error.starts_with("Unable to write " + (default_folder() / "quorin-").string()) &&
           error.ends_with(".json: File too large");
  };
  const Json small = {{"schema", 1}, {"settings", {{"name", "Cool Air"}}}};
  auto previous = run_backup(folder_, kBusinessId, small, "manual", clock());
  ASSERT_TRUE(previous.ok());
  const std::string previous_text = read_file(default_folder() / *previous);

  now_ += kHourMillis;
  // The notes alone take 1 MiB, far over the child's 64 KiB limit, while the small policy file
  // stays under it. The child can therefore still record the failure that the parent reads below.
  const Json large = {{"schema", 1}, {"settings", {{"name", "Cool Air"}}}, {"notes", std::string(1 << 20, 'n')}};
  int code = in_child(
      [&] {
        auto name = run_backup(folder_, kBusinessId, large, "manual", clock());
        // 0 is the expected failure, 1 a run that succeeded after all, 2 a failure for another
        // reason.
        return name.ok() ? 1 : is_failed_write(name.error()) ? 0 : 2;
      },
      64 * 1024);
  EXPECT_EQ(code, 0);

  EXPECT_EQ(copy_names(), std::vector<std::string>{*previous}) << "no partial copy is left behind";
  EXPECT_EQ(read_file(default_folder() / *previous), previous_text);
  auto policy = load_backup_policy(folder_, kBusinessId);
  ASSERT_TRUE(policy.ok()) << policy.error();
  EXPECT_TRUE(is_failed_write(policy->last_error)) << policy->last_error;
  // The failed run moves only the time of the attempt, by the hour added above; the time saved
  // stays that of the first run.
  EXPECT_EQ(policy->last_saved_at, "2026-03-01T08:05:09.120Z");
  EXPECT_EQ(policy->last_attempt_at, "2026-03-01T09:05:09.120Z");
}

TEST_F(CrashSafetyTest, AFailedPolicyWriteKeepsThePreviousPolicy) {
  Json body = {{"enabled", true}, {"frequencyHours", 24}, {"keep", 5}};
  ASSERT_TRUE(update_backup_policy(folder_, kBusinessId, body).ok());
  const std::string previous_text = read_file(policy_file());

  // The long folder name pushes the policy's JSON past the 1024 bytes the child may write.
  body["folder"] = "/" + std::string(1500, 'f');
  int code = in_child(
      [&] {
        auto policy = update_backup_policy(folder_, kBusinessId, body);
        const std::string refusal = "Unable to write " + policy_file().string() + ": File too large";
        return policy.ok() ? 1 : policy.error() == refusal ? 0 : 2;
      },
      1024);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read_file(policy_file()), previous_text);
  // No backup is run in this test, so the policy is the one entry expected here.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    EXPECT_EQ(entry.path(), policy_file()) << "temporary file left behind";
  }
}

}  // namespace
}  // namespace quorin::testing
