// The test host as a separate process: JSON lines in, one answer line per
// request out, through the real command table and backend.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <set>

#include "base/json.h"
#include "commands/temp_folder.h"

// Starts the test host as a child process and talks to it over pipes. A test makes a temporary
// folder, starts a HostProcess on it, sends its requests and then calls finish, which closes the
// host's input, reads the answers until the output ends and collects the exit code. Nothing can be
// sent after that. The tests then compare the answers and look in the folder for what the commands
// wrote. POSIX leaves it to the program to declare environ, which the child's environment is
// copied from.
extern char** environ;

namespace quorin {
namespace {

using testing::TempFolder;

// The host with pipes on its standard input and output.
class HostProcess {
 public:
  HostProcess(const TempFolder& folder, const std::string& dialog_answer) {
    int to_host[2], from_host[2];
    EXPECT_EQ(pipe(to_host), 0);
    EXPECT_EQ(pipe(from_host), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child reads requests from the first pipe as its standard input and writes answers to the
    // second as its standard output.
    posix_spawn_file_actions_adddup2(&actions, to_host[0], 0);
    posix_spawn_file_actions_adddup2(&actions, from_host[1], 1);
    // If the child kept a copy of the write end of its own input pipe, it would not see the end of
    // input when finish closes the parent's copy, and both sides would wait for each other.
    posix_spawn_file_actions_addclose(&actions, to_host[1]);
    posix_spawn_file_actions_addclose(&actions, from_host[0]);

    std::vector<std::string> environment = {
        "QUORIN_DATA_DIR=" + folder.file("data"), "XDG_DATA_HOME=" + folder.file("user-data"),
        "QUORIN_HOST_WINDOW_LOG=" + folder.file("windows.log"), "QUORIN_HOST_DIALOG=" + dialog_answer};
    for (char** entry = environ; *entry; ++entry) {
      std::string text = *entry;
      // Inherited values of these variables are dropped, so settings from the shell that runs the
      // tests can't reach the host, and XDG_DATA_HOME does not appear twice.
      if (!text.starts_with("QUORIN_") && !text.starts_with("XDG_DATA_HOME=")) environment.push_back(text);
    }
    std::vector<char*> envp;
    // The pointers are taken in a second pass, once the list is complete: adding a string could
    // move the earlier ones and leave their pointers dangling.
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(QUORIN_TEST_HOST), nullptr};
    EXPECT_EQ(posix_spawn(&pid_, QUORIN_TEST_HOST, &actions, nullptr, argv, envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(to_host[0]);
    // The parent has to give up its copy of the answer pipe's write end, or the read loop in
    // finish would not see the end of output after the host exits.
    close(from_host[1]);
    in_ = fdopen(to_host[1], "w");
    out_ = fdopen(from_host[0], "r");
  }
  ~HostProcess() {
    // Input is closed before the wait, because its end is what tells the host to stop. After
    // finish, the input is null and the process id is -1, so just the output is left to close.
    if (in_) fclose(in_);
    if (out_) fclose(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }

  void send(const std::string& line) {
    fputs((line + "\n").c_str(), in_);
    // A pipe is fully buffered by stdio, so without the flush a request could sit in this process.
    fflush(in_);
  }

  // Closes standard input, reads every answer line and the exit code.
  std::map<Json, Json> finish(int& exit_code) {
    fclose(in_);
    // Cleared so that the destructor does not close the stream a second time.
    in_ = nullptr;
    std::map<Json, Json> answers;
    std::string line;
    // Kept as an int so that EOF stays distinct from every byte value.
    int c;
    while ((c = fgetc(out_)) != EOF) {
      if (c != '\n') {
        line.push_back(static_cast<char>(c));
        continue;
      }
      Json answer = Json::parse(line);
      // A later answer with the same id replaces the earlier one here; the list below keeps both,
      // which the test of hostile lines relies on.
      answers[answer["id"]] = answer;
      answer_lines_.push_back(answer);
      line.clear();
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    // The child has been waited for, so the destructor must not wait on that id again.
    pid_ = -1;
    // A host ended by a signal has no exit code and gives -1, which the tests' check for 0
    // catches.
    exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answers;
  }

  // Every answer line of `finish`, in the order written.
  const std::vector<Json>& answer_lines() const { return answer_lines_; }

 private:
  std::vector<Json> answer_lines_;
  pid_t pid_ = -1;
  FILE* in_ = nullptr;
  FILE* out_ = nullptr;
};

Json ok(Json value) { return {{"ok", true}, {"value", std::move(value)}}; }
Json error(const char* message) { return {{"ok", false}, {"error", message}}; }

TEST(TestHost, AnswersCommandsThroughTheRealTable) {
  TempFolder folder;
  std::string export_bytes;
  std::string export_array = "[";
  // 300,000 elements that run through the byte values 0 to 255 again and again make a line of
  // about a million characters, far more than one small read.
  for (int i = 0; i < 300000; ++i) {
    export_bytes.push_back(static_cast<char>(i % 256));
    export_array += (i ? "," : "") + std::to_string(i % 256);
  }
  export_array += "]";

  // This path answers dialogs of requests that have no dialog member, as request 7 shows. Requests
  // 3 and 4 name their own path, and the null in request 5 stands for a cancelled dialog.
  HostProcess host(folder, folder.file("default.json"));
  host.send(R"({"id":1,"cmd":"api_call","args":{"path":"workspace"}})");
  host.send(R"({"id":2,"cmd":"api_call","args":{"path":"no-such-route","body":null}})");
  host.send(R"({"id":3,"cmd":"save_json_file","args":{"filename":"quorin-backup.json","content":"{\"a\":1}"},)"
            R"("dialog":")" +
            folder.file("backup.json") + "\"}");
  host.send(R"({"id":4,"cmd":"save_export_file","args":{"filename":"pass.png","bytes":)" + export_array +
            R"(},"dialog":")" + folder.file("pass.png") + "\"}");
  host.send(
      R"({"id":5,"cmd":"save_quotation_pdf","args":{"filename":"Q.pdf","bytes":[37,80,68,70,45]},"dialog":null})");
  host.send(R"({"id":6,"cmd":"save_json_file","args":{"filename":"a/b.json","content":""}})");
  host.send(R"({"id":7,"cmd":"save_json_file","args":{"filename":"default.json","content":"x"}})");
  host.send(R"({"id":"eight","cmd":"window_toggle_maximize"})");
  host.send(R"({"id":9,"cmd":"window_minimize","args":{}})");
  host.send(R"({"id":10,"cmd":"save_registry","args":{"catalog":"{}"}})");
  host.send(R"({"id":11,"cmd":"api_call","args":{}})");
  host.send(R"({"id":12,"cmd":"generate_pdf","args":{"docType":"invoice","param":"x"}})");
  host.send(R"({"id":13,"cmd":"api_call","args":{"path":"auth/device-status","body":{}}})");
  int exit_code = -1;
  auto answers = host.finish(exit_code);
  EXPECT_EQ(exit_code, 0);

  // Ids come back as sent, whether number or text. An unknown path is refused as such even with
  // nobody signed in, and a missing argument is reported by name. Request 13 is left out because
  // its value is checked member by member, hence the one extra answer in the count below.
  const std::map<Json, Json> expected = {
      {1, error("Please sign in")},
      {2, error("Unknown endpoint: no-such-route")},
      {3, ok(folder.file("backup.json"))},
      {4, ok(folder.file("pass.png"))},
      {5, ok(nullptr)},
      {6, error("Invalid Backup Filename")},
      {7, ok(folder.file("default.json"))},
      {"eight", ok(true)},
      {9, ok(nullptr)},
      {10, error("Command save_registry: argument businessId is missing")},
      {11, error("Command api_call: argument path is missing")},
      {12, error("Please sign in")},
  };
  ASSERT_EQ(answers.size(), expected.size() + 1);
  EXPECT_EQ(answers[13]["ok"], true) << answers[13];
  EXPECT_EQ(answers[13]["value"]["hasMasterPassword"], false) << "nobody has signed up on a new data folder";
  for (const auto& [id, answer] : expected) {
    Json got = answers[id];
    // The expected answers hold no id, since the map is already keyed by it.
    got.erase("id");
    EXPECT_EQ(got, answer) << "request " << id;
  }
  EXPECT_EQ(testing::read_file(folder.file("backup.json")), "{\"a\":1}");
  EXPECT_TRUE(testing::read_file(folder.file("pass.png")) == export_bytes);
  EXPECT_EQ(testing::read_file(folder.file("default.json")), "x");
  EXPECT_FALSE(std::filesystem::exists(folder.file("Q.pdf")));
  EXPECT_EQ(testing::read_file(folder.file("windows.log")),
            "{\"request\":\"maximize\",\"window\":\"main\"}\n{\"request\":\"minimize\",\"window\":\"main\"}\n");
  EXPECT_TRUE(std::filesystem::exists(folder.path / "data" / "quorin.sqlite"));
}

TEST(TestHost, DialogsAnswerSuggestedNamesInAFolder) {
  TempFolder folder;
  // The folder has to exist before the host is asked: the dialog answer names a folder this time,
  // and the saves land inside it under their suggested names.
  std::filesystem::create_directories(folder.path / "saved");
  HostProcess host(folder, folder.file("saved"));
  host.send(R"({"id":1,"cmd":"save_json_file","args":{"filename":"quorin-backup-12:30+05:30.json","content":"{}"}})");
  host.send(R"({"id":2,"cmd":"save_quotation_pdf","args":{"filename":"QTN-0001.pdf","bytes":[37,80,68,70,45]}})");
  host.send(R"({"id":3,"cmd":"choose_backup_folder","args":null})");
  int exit_code = -1;
  auto answers = host.finish(exit_code);
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(answers[1]["value"], folder.file("saved/quorin-backup-12-30-05-30.json"));
  EXPECT_EQ(answers[2]["value"], folder.file("saved/QTN-0001.pdf"));
  EXPECT_EQ(answers[3]["value"], folder.file("saved"));
  EXPECT_EQ(testing::read_file(folder.file("saved/QTN-0001.pdf")), "%PDF-");
}

// Hostile lines are each answered with a message, and the host goes on
// answering: nesting far past any record in a body, the arguments or the id,
// a 100 MB text, invalid UTF-8.
TEST(TestHost, HostileLinesAreAnsweredAndTheHostGoesOn) {
  // Balanced brackets, so the text is valid JSON and its depth is the one thing wrong with it: a
  // depth of 3 gives [[[]]].
  auto deep = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The id is pasted in as raw JSON, which lets a case put the nesting there as well.
  auto call = [](const std::string& id, const std::string& args) {
    return R"({"id":)" + id + R"(,"cmd":"api_call","args":)" + args + "}";
  };
  struct Case {
    std::string name;
    std::string line;
    std::string message;
  };
  std::vector<Case> cases;
  for (size_t depth : {1'000, 100'000, 1'000'000}) {
    const std::string n = std::to_string(depth);
    cases.push_back({"body " + n, call("0", R"({"path":"workspace","body":)" + deep(depth) + "}"), "Invalid IPC message"});
    cases.push_back({"args " + n, call("0", deep(depth)), "Invalid IPC message"});
    cases.push_back({"id " + n, call(deep(depth), R"({"path":"auth/device-status"})"), "Invalid IPC message"});
  }
  // Size alone is no reason to refuse: this line is read whole and gets as far as the sign-in
  // check.
  cases.push_back({"100 MB text", call("0", R"({"path":"workspace","body":")" + std::string(100'000'000, 'a') + "\"}"),
                   "Please sign in"});
  cases.push_back({"invalid UTF-8", call("0", "{\"path\":\"\xff\xfe\"}"), "Invalid IPC message"});

  TempFolder folder;
  HostProcess host(folder, "");
  for (size_t i = 0; i < cases.size(); ++i) {
    host.send(cases[i].line);
    // Each hostile line is followed by an ordinary request that must succeed, which shows that the
    // host survived that very line. Nine nested cases and two others make 11, so 22 answers are
    // expected.
    host.send(call(std::to_string(i + 1), R"({"path":"auth/device-status","body":{}})"));
  }
  int exit_code = -1;
  host.finish(exit_code);
  EXPECT_EQ(exit_code, 0);
  ASSERT_EQ(host.answer_lines().size(), cases.size() * 2);
  size_t probes = 0;
  std::vector<std::string> refusals;
  for (const Json& answer : host.answer_lines()) {
    if (answer["ok"] == true) {
      ++probes;
      EXPECT_EQ(answer["value"]["hasMasterPassword"], false);
    } else {
      refusals.push_back(answer["error"].get<std::string>());
    }
  }
  EXPECT_EQ(probes, cases.size());
  ASSERT_EQ(refusals.size(), cases.size());
  // Refusals are compared as a multiset, so the check depends neither on the order of the answers
  // nor on their ids, which several of the hostile lines share.
  std::multiset<std::string> expected, got(refusals.begin(), refusals.end());
  for (const auto& test : cases) expected.insert(test.message);
  EXPECT_TRUE(expected == got) << "refusal messages differ";
}

}  // namespace
}  // namespace quorin
