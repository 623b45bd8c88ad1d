// The command table: exact names, synchronous commands answered inside the
// handler, asynchronous ones answered later from the pool and overlapping.

#include "main/command_table.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <thread>

#include "commands/temp_folder.h"
#include "main/backend_state.h"
#include "main/command_permissions.h"

namespace quorin {
namespace {

// One call's answer and the thread that gave it.
struct Answer {
  std::promise<Result<Json>> promise;
  // Must stay below the promise: members are initialised in the order they are declared, and
  // get_future may be called only once.
  std::future<Result<Json>> future = promise.get_future();
  std::thread::id thread;

  // The responder keeps this object's address, so an Answer must stay in place until its answer
  // has come or can no longer come.
  IpcResponder responder() {
    return IpcResponder([this](Result<Json> result) {
      // Written before the promise is set, so whoever has waited on the future can read it without
      // a lock.
      thread = std::this_thread::get_id();
      promise.set_value(std::move(result));
    });
  }
  // A wait of zero only looks: it neither blocks nor takes the result out.
  bool answered() { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
  // Call it once, since future.get() moves the result out. An answer that never comes turns into
  // an error after twenty seconds instead of hanging the test.
  Result<Json> get() {
    if (future.wait_for(std::chrono::seconds(20)) != std::future_status::ready) return fail("no answer");
    return future.get();
  }
};

// The label given here is the one the window services receive, so a recorded request reads "drag
// main".
IpcCall call_of(std::string command, Json args = Json::object()) {
  IpcCall call;
  call.command = std::move(command);
  call.args = std::move(args);
  call.window_label = "main";
  return call;
}

// The services write into the caller's vector by reference, so it must outlive them.
std::shared_ptr<CommandServices> recorded_window_services(std::vector<std::string>& requests) {
  auto services = std::make_shared<CommandServices>();
  auto record = [&requests](const char* name) {
    return [&requests, name](const std::string& label) -> Status {
      requests.push_back(std::string(name) + " " + label);
      return {};
    };
  };
  services->windows.start_drag = record("drag");
  services->windows.minimize = record("minimize");
  services->windows.close = record("close");
  services->windows.maximize = record("maximize");
  services->windows.unmaximize = record("unmaximize");
  // Always not maximized, so a toggle asks for maximize and never for unmaximize. This question is
  // not recorded among the requests.
  services->windows.is_maximized = [](const std::string&) -> Result<bool> { return false; };
  return services;
}

TEST(CommandTable, NamesMatchExactly) {
  auto services = std::make_shared<CommandServices>();
  // Wrong case, a stray space before or after, an unknown name and an empty one: each gives false
  // and leaves the responder unused.
  for (const char* name : {"Window_close", "window_close ", " api_call", "API_CALL", "unknown", ""}) {
    Answer answer;
    EXPECT_FALSE(invoke_command(services, call_of(name), answer.responder())) << name;
    EXPECT_FALSE(answer.answered()) << name;
  }
}

TEST(CommandTable, HandlesEveryPermittedCommand) {
  std::vector<std::string> requests;
  auto services = recorded_window_services(requests);
  // An empty optional stands for a dialog closed without a choice, so the file commands end
  // without writing.
  services->dialogs.choose_save_path = [](const SaveDialogSpec&) -> DialogAnswer {
    return std::optional<std::string>();
  };
  services->dialogs.choose_folder = [](const FolderDialogSpec&) -> DialogAnswer {
    return std::optional<std::string>();
  };
  ASSERT_EQ(command_names().size(), 14u);
  for (const auto& name : command_names()) {
    Answer answer;
    // Only that the name is taken counts here; with no arguments given, the answer itself may be
    // an error.
    EXPECT_TRUE(invoke_command(services, call_of(name), answer.responder())) << name;
    // Waits for commands on the pool, whose responders point at this Answer, before the turn of
    // the loop destroys it.
    auto ignored = answer.get();
  }
}

TEST(CommandTable, CatalogArgumentsAreReadBeforeTheSaverRuns) {
  auto services = std::make_shared<CommandServices>();
  struct Case {
    const char* command;
    Json args;
    const char* message;
  };
  // No backend state is registered here. The faulty calls still get their argument's message,
  // which shows that arguments are read first; only the two complete calls get as far as the
  // missing state.
  const Case cases[] = {
      {"save_registry", {{"catalog", "{}"}}, "Command save_registry: argument businessId is missing"},
      {"save_people_catalog",
       {{"businessId", 7}, {"catalog", "{}"}},
       "Command save_people_catalog: argument businessId must be a string"},
      {"save_service_catalog", {{"businessId", "x"}}, "Command save_service_catalog: argument catalog is missing"},
      {"save_product_catalog",
       {{"businessId", "x"}, {"catalog", {{"products", Json::array()}}}},
       "Command save_product_catalog: argument catalog must be a string"},
      {"save_registry", {{"businessId", "x"}, {"catalog", "{}"}}, "Backend state unavailable"},
      {"generate_pdf", {{"docType", "invoice"}, {"param", "x"}}, "Backend state unavailable"},
  };
  for (const auto& test : cases) {
    Answer answer;
    ASSERT_TRUE(invoke_command(services, call_of(test.command, test.args), answer.responder())) << test.command;
    auto result = answer.get();
    ASSERT_FALSE(result.ok()) << test.command;
    EXPECT_EQ(result.error(), test.message) << test.command;
    // The catalog saves must answer from another thread; generate_pdf is left out of this check.
    if (std::string_view(test.command).starts_with("save_")) {
      EXPECT_NE(answer.thread, std::this_thread::get_id()) << test.command << " held up the window's thread";
    }
  }
}

TEST(CommandTable, WindowCommandsAnswerInsideTheHandler) {
  std::vector<std::string> requests;
  auto services = recorded_window_services(requests);
  struct Case {
    const char* command;
    Json answer;
  };
  // The toggle answers with the new state: the window was not maximized, so it is true. The others
  // answer null.
  const Case cases[] = {{"window_start_drag", nullptr},
                        {"window_minimize", nullptr},
                        {"window_toggle_maximize", true},
                        {"window_close", nullptr}};
  for (const auto& test : cases) {
    Answer answer;
    IpcCall call = call_of(test.command);
    call.args = Json::object();
    ASSERT_TRUE(invoke_command(services, call, answer.responder())) << test.command;
    // Looked at before get(), which would wait up to twenty seconds and so hide a late answer.
    ASSERT_TRUE(answer.answered()) << test.command << " was not answered inside the handler";
    EXPECT_EQ(answer.thread, std::this_thread::get_id());
    auto result = answer.get();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(*result, test.answer) << test.command;
  }
  // One request for each command, in the order of the calls, each with the calling window's label.
  EXPECT_EQ(requests, (std::vector<std::string>{"drag main", "minimize main", "maximize main", "close main"}));
}

TEST(CommandTable, AFailingBodyIsAnsweredNotThrown) {
  auto services = std::make_shared<CommandServices>();
  services->windows.minimize = [](const std::string&) -> Status { throw std::runtime_error("display gone"); };
  services->dialogs.choose_folder = [](const FolderDialogSpec&) -> DialogAnswer {
    throw std::runtime_error("no loop");
  };
  struct Case {
    const char* command;
    const char* message;
  };
  // One body throws inside the handler and the other in a task on the pool; the wording, "command
  // failed" or "task failed", tells the two paths apart.
  const Case cases[] = {{"window_minimize", "The window_minimize command failed: display gone"},
                        {"choose_backup_folder", "The choose_backup_folder task failed: no loop"}};
  for (const auto& test : cases) {
    Answer answer;
    ASSERT_TRUE(invoke_command(services, call_of(test.command), answer.responder()));
    auto result = answer.get();
    ASSERT_FALSE(result.ok()) << test.command;
    EXPECT_EQ(result.error(), test.message);
  }
}

TEST(CommandTable, FileCommandsRunOnThePoolAndOverlap) {
  // Each dialog waits until both are open: the calls must run at once.
  std::mutex lock;
  std::condition_variable changed;
  int open = 0;
  auto services = std::make_shared<CommandServices>();
  services->dialogs.choose_save_path = [&](const SaveDialogSpec&) -> DialogAnswer {
    std::unique_lock guard(lock);
    ++open;
    changed.notify_all();
    // The first dialog gives up the mutex while it waits, so the second can raise open to 2 and
    // wake it. Were the calls run one after the other, the first would wait out its twenty seconds
    // and fail with "alone".
    if (!changed.wait_for(guard, std::chrono::seconds(20), [&] { return open == 2; })) return fail("alone");
    return std::optional<std::string>();
  };
  services->dialogs.choose_folder = [&](const FolderDialogSpec&) -> DialogAnswer {
    return std::optional<std::string>("/srv/backups");
  };

  // All three calls are made before any answer is awaited; waiting on the first at once would keep
  // the second dialog from opening.
  Answer first, second, folder;
  ASSERT_TRUE(invoke_command(services, call_of("save_json_file", {{"filename", "a.json"}, {"content", "{}"}}),
                             first.responder()));
  ASSERT_TRUE(invoke_command(services, call_of("save_json_file", {{"filename", "b.json"}, {"content", "{}"}}),
                             second.responder()));
  ASSERT_TRUE(invoke_command(services, call_of("choose_backup_folder"), folder.responder()));
  for (Answer* answer : {&first, &second}) {
    auto result = answer->get();
    ASSERT_TRUE(result.ok()) << result.error();
    // No path was chosen, which is answered as null and not as an error.
    EXPECT_EQ(*result, Json(nullptr));
    EXPECT_NE(answer->thread, std::this_thread::get_id());
  }
  EXPECT_EQ(*folder.get(), Json("/srv/backups"));
}

// An update's last step must not end the program under an open dialog or a
// file being written: each file command counts as a save under way from
// before its dialog opens until its file is in place.
TEST(CommandTable, FileCommandsAreSavesUnderWayUntilTheirFileIsWritten) {
  testing::TempFolder folder;
  auto backend = make_backend_state("1.0.0", nullptr, nullptr, folder.path);
  // Commands find the state through this registration, not through the services, so it is shared
  // by the whole test program.
  register_backend_state(backend);
  struct Case {
    const char* command;
    Json args;
    std::optional<std::string> bytes;
    const char* chosen;  // in the folder; the folder itself for a folder dialog
  };
  const Case cases[] = {
      {"save_json_file", {{"filename", "a.json"}, {"content", "{}"}}, std::nullopt, "a.json"},
      {"save_export_file", {{"filename", "a.csv"}}, "x,y\n", "a.csv"},
      {"save_quotation_pdf", {{"filename", "a.pdf"}}, "%PDF-1.4\n", "a.pdf"},
      {"choose_backup_folder", Json::object(), std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // An empty name stands for the folder itself, which is what the folder dialog returns.
    const std::string chosen = c.chosen[0] ? folder.file(c.chosen) : folder.path.string();
    // Stays empty if no dialog opens, so a command that skips its dialog fails differently from
    // one that opens it without counting as a save.
    std::optional<bool> held_while_open;
    auto services = std::make_shared<CommandServices>();
    services->dialogs.choose_save_path = [&](const SaveDialogSpec&) -> DialogAnswer {
      // Sampled inside the dialog, on the thread that runs the command, when nothing has been
      // written yet.
      held_while_open = holds_unsaved_work(*backend);
      return std::optional<std::string>(chosen);
    };
    services->dialogs.choose_folder = [&](const FolderDialogSpec&) -> DialogAnswer {
      held_while_open = holds_unsaved_work(*backend);
      return std::optional<std::string>(chosen);
    };
    IpcCall call = call_of(c.command, c.args);
    call.bytes = c.bytes;
    Answer answer;
    ASSERT_TRUE(invoke_command(services, call, answer.responder()));
    Result<Json> result = answer.get();
    ASSERT_TRUE(result.ok()) << result.error();
    EXPECT_EQ(*result, Json(chosen));
    EXPECT_EQ(held_while_open, std::optional<bool>(true));
    // Looked at as soon as the answer arrives, so a command must stop counting as a save before it
    // answers, not just after.
    EXPECT_FALSE(holds_unsaved_work(*backend)) << "the save was still counted once answered";
    EXPECT_TRUE(std::filesystem::exists(chosen));
  }
  // Other tests expect "Backend state unavailable", so the registration must not outlast this one.
  register_backend_state(nullptr);
}

TEST(CommandTable, AsynchronousArgumentFaultsAreAnswered) {
  auto services = std::make_shared<CommandServices>();
  Answer answer;
  // The filename is there but call_of leaves the call's bytes unset. The command is still taken,
  // so invoke_command gives true and the fault arrives through the responder.
  ASSERT_TRUE(invoke_command(services, call_of("save_export_file", {{"filename", "a.csv"}}), answer.responder()));
  auto result = answer.get();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Command save_export_file: argument bytes is missing");
}

TEST(CommandTable, ApiCallNeedsTheBackendStateAndAPath) {
  auto services = std::make_shared<CommandServices>();
  Answer answer;
  // The path is given, so the missing backend state is all that can be answered.
  ASSERT_TRUE(invoke_command(services, call_of("api_call", {{"path", "workspace"}}), answer.responder()));
  auto result = answer.get();
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error(), "Backend state unavailable");
}

}  // namespace
}  // namespace quorin
