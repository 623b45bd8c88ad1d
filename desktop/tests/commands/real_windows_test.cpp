// Under a private X server: the real GTK save dialog opens on the suggested
// name and a cancel answers null; a download's save dialog is a save under way
// while it is open; the close guard holds the real main window
// open until the user agrees, and the main window's end, or an end signal,
// ends the loop with exit code 0 while the splash window's end does not,
// answering a dialog or question still shown.

#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <future>
#include <thread>

#include "commands/temp_folder.h"
#include "main/backend_state.h"
#include "main/command_table.h"
#include "main/download_saving.h"
#include "main/end_signals.h"
#include "main/window_events.h"
#include "platform/message_box.h"
#include "support/xvfb.h"

namespace quorin {
namespace {

// Drives real GTK windows and dialogs from inside the main loop. Apart from the one on the
// unsaved-request question, the tests build an Application with a main window, queue the work, and
// set a timer that looks every 50 ms for the expected dialog and then acts on it. All of this must
// be in place before run is called, since run holds the main thread until the loop ends. Results
// are collected in local variables and checked afterwards. This exit code marks a loop that had to
// be stopped, as opposed to the 0 of a normal end.
constexpr int kGaveUp = 2;

void exit_after_timeout(const std::shared_ptr<Application>& app) {
  // The waiting thread holds only a weak pointer, so it does not keep the application alive after
  // a test has finished; if the application is gone after 30 seconds, nothing happens.
  std::weak_ptr<Application> weak = app;
  std::thread([weak] {
    std::this_thread::sleep_for(std::chrono::seconds(30));
    if (auto shell = weak.lock()) shell->request_exit(kGaveUp);
  }).detach();
}

WindowSpec plain_window(const std::string& label) {
  WindowSpec spec;
  spec.label = label;
  spec.page = "index.html";
  spec.title = label;
  spec.width = 400;
  spec.height = 300;
  return spec;
}

// Gives the visible file chooser or null, which the timers take as a sign to keep waiting.
GtkWidget* open_file_chooser() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    auto* widget = static_cast<GtkWidget*>(item->data);
    if (GTK_IS_FILE_CHOOSER_DIALOG(widget) && gtk_widget_get_visible(widget)) found = widget;
  }
  // Frees the list alone; the windows in it belong to GTK.
  g_list_free(windows);
  return found;
}

// The call the interface makes to save a quotation's PDF.
IpcCall save_pdf_call() {
  IpcCall call;
  call.command = "save_quotation_pdf";
  call.window_label = "main";
  call.args = {{"filename", "QTN-0007.pdf"}};
  call.bytes = std::string("%PDF-1.4\n");
  return call;
}

// What the timer saw in the dialog, copied out because the dialog is gone by the time the test
// checks it.
struct SeenDialog {
  std::string title;
  std::string current_name;
  std::string filter;
  std::vector<std::string> shown;  // of the probe names, those the filter shows
};

// The last name has no dot, so it tells a filter on the ending .pdf from one that merely looks for
// those letters at the end.
constexpr const char* kProbeNames[] = {"a.pdf", "OLD.PDF", "Mixed.Pdf", "notes.txt", "pdf"};

TEST(RealWindows, SaveDialogCancelledAnswersNull) {
  ASSERT_TRUE(testing::ensure_display());
  auto built = Application::build(ShellOptions{});
  ASSERT_TRUE(built.ok()) << built.error();
  std::shared_ptr<Application> app = *built;
  ASSERT_TRUE(app->create_window(plain_window("main")).ok());

  auto services = std::make_shared<CommandServices>();
  use_program_services(*services, app);
  std::optional<Result<Json>> answer;
  IpcResponder responder([&, app](Result<Json> result) {
    // The answer is stored and the exit requested on the main thread, whichever thread the
    // responder is called on, so the test can read the answer after run without a lock.
    app->post_to_main([&answer, app, result] {
      answer = result;
      app->request_exit(0);
    });
  });
  ASSERT_TRUE(invoke_command(services, save_pdf_call(), responder));

  // Press Cancel once the dialog is up.
  SeenDialog seen;
  // GTK takes a plain function pointer here, so the callback can't capture anything and gets its
  // state through this struct, which has to live until the loop ends.
  struct Poll {
    SeenDialog* seen;
  } poll{&seen};
  g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        GtkWidget* dialog = open_file_chooser();
        // With no dialog up yet, the timer stays and tries again in 50 ms.
        if (!dialog) return G_SOURCE_CONTINUE;
        auto* poll = static_cast<Poll*>(data);
        poll->seen->title = gtk_window_get_title(GTK_WINDOW(dialog));
        char* name = gtk_file_chooser_get_current_name(GTK_FILE_CHOOSER(dialog));
        poll->seen->current_name = name ? name : "";
        // The chooser returns a new copy of the name, which the caller has to free.
        g_free(name);
        GtkFileFilter* filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(dialog));
        poll->seen->filter = filter ? gtk_file_filter_get_name(filter) : "";
        // The filter is asked about each name directly, without any files on disk. Only the
        // display name is filled in, and the contains flag says so.
        for (const char* probe : kProbeNames) {
          GtkFileFilterInfo info{};
          info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
          info.display_name = probe;
          if (filter && gtk_file_filter_filter(filter, &info)) poll->seen->shown.push_back(probe);
        }
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
      },
      &poll);
  exit_after_timeout(app);
  ASSERT_EQ(app->run(), 0) << "the dialog was never answered";
  ASSERT_TRUE(answer.has_value());
  ASSERT_TRUE(answer->ok()) << answer->error();
  EXPECT_EQ(answer->value(), Json(nullptr));
  EXPECT_EQ(seen.title, "Save QUORIN PDF");
  EXPECT_EQ(seen.current_name, "QTN-0007.pdf");
  EXPECT_EQ(seen.filter, "PDF Documents (*.pdf)");
  EXPECT_EQ(seen.shown, (std::vector<std::string>{"a.pdf", "OLD.PDF", "Mixed.Pdf"}));
}

// An update's last step runs on the main thread while a download's save
// dialog may stand open there: the dialog counts as a save under way until it
// has closed and the file chosen has been written.
TEST(RealWindows, ADownloadsSaveDialogIsASaveUnderWayUntilItsFileIsWritten) {
  ASSERT_TRUE(testing::ensure_display());
  testing::TempFolder folder;
  auto backend = make_backend_state("1.0.0", nullptr, nullptr, folder.path);
  register_backend_state(backend);
  ShellOptions options;
  save_downloads_with_dialog(options);
  // Copied out before the options are moved into the application, so that the test can call the
  // same function the shell would call.
  const auto choose_download_path = options.choose_download_path;
  auto built = Application::build(std::move(options));
  ASSERT_TRUE(built.ok()) << built.error();
  std::shared_ptr<Application> app = *built;
  ASSERT_TRUE(app->create_window(plain_window("main")).ok());

  struct Seen {
    std::shared_ptr<BackendState> backend;
    std::optional<bool> while_open;
    std::optional<bool> while_written;
  } seen{backend, std::nullopt, std::nullopt};
  app->post_to_main([&seen, app, choose_download_path] {
    choose_download_path(*app, "main", "Notes.txt", [&seen, app](std::optional<std::string>) {
      // Here the shell writes the file chosen.
      seen.while_written = holds_unsaved_work(*seen.backend);
      // The exit is posted rather than requested on the spot, so this callback can return first
      // and the save can end before the loop does.
      app->post_to_main([app] { app->request_exit(0); });
    });
  });
  g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        GtkWidget* dialog = open_file_chooser();
        if (!dialog) return G_SOURCE_CONTINUE;
        auto* seen = static_cast<Seen*>(data);
        // Stands for an update's check on the main thread while the dialog is open.
        seen->while_open = holds_unsaved_work(*seen->backend);
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
      },
      &seen);
  exit_after_timeout(app);
  ASSERT_EQ(app->run(), 0) << "the dialog was never answered";
  // The registered state is global to the process, so it is cleared for the tests that follow. The
  // local pointer keeps the object alive for the last check below.
  register_backend_state(nullptr);
  EXPECT_EQ(seen.while_open, std::optional<bool>(true));
  EXPECT_EQ(seen.while_written, std::optional<bool>(true));
  EXPECT_FALSE(holds_unsaved_work(*backend)) << "the save was still counted once the dialog had closed";
}

TEST(RealWindows, CloseGuardAndExitCode) {
  ASSERT_TRUE(testing::ensure_display());
  testing::TempFolder folder;
  auto backend = make_backend_state("1.0.0", nullptr, nullptr, folder.path);
  // Marks the service request as having an unsaved draft, which is what makes the guard ask before
  // the main window closes.
  backend->request_draft->store(true);
  register_backend_state(backend);

  // The user says no the first time and yes the second. A third question would go past the end,
  // and at would throw.
  std::vector<bool> answers{false, true};
  int asked = 0;
  std::vector<std::string> events;
  ShellOptions options;
  auto guard = close_request_handler([&] { return answers.at(asked++); });
  // Wraps the real guard to note each decision with its window, and passes the decision on
  // unchanged.
  options.on_close_requested = [&, guard](Application& shell, const std::string& label) {
    bool closes = guard(shell, label);
    events.push_back((closes ? "closes " : "stays ") + label);
    return closes;
  };
  options.on_destroyed = [&](Application& shell, const std::string& label) {
    events.push_back("destroyed " + label);
    // The program's own handler still has to run, because it ends the loop when the main window is
    // gone.
    on_window_destroyed(shell, label);
  };
  auto built = Application::build(std::move(options));
  ASSERT_TRUE(built.ok()) << built.error();
  std::shared_ptr<Application> app = *built;
  ASSERT_TRUE(app->create_window(plain_window("splash")).ok());
  ASSERT_TRUE(app->create_window(plain_window("main")).ok());

  // The user closes the splash window, then the main window twice.
  std::thread([app] {
    for (const char* label : {"splash", "main", "main"}) {
      // The pause gives the loop time to deal with one close before the next is asked for.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      std::string target = label;
      app->post_to_main([app, target] { EXPECT_TRUE(app->close(target).ok()); });
    }
  }).detach();
  exit_after_timeout(app);
  int code = app->run();
  register_backend_state(nullptr);

  EXPECT_EQ(code, 0);
  // Three closes but two questions: the splash window closes without one.
  EXPECT_EQ(asked, 2);
  // The first close of the main window is refused and destroys nothing; the second goes through.
  // The loop is still running after the splash window's end, or the later events would be missing.
  EXPECT_EQ(events, (std::vector<std::string>{"closes splash", "destroyed splash", "stays main", "closes main",
                                              "destroyed main"}));
}

struct SeenQuestion {
  std::string caption;
  std::string text;
  GtkMessageType kind = GTK_MESSAGE_OTHER;
  bool no_is_default = false;
};

GtkWidget* open_message_dialog() {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* item = windows; item; item = item->next) {
    auto* widget = static_cast<GtkWidget*>(item->data);
    if (GTK_IS_MESSAGE_DIALOG(widget) && gtk_widget_get_visible(widget)) found = widget;
  }
  g_list_free(windows);
  return found;
}

TEST(RealWindows, UnsavedRequestQuestionDefaultsToNo) {
  ASSERT_TRUE(testing::ensure_display());
  // No Application is built in this test, so GTK has to be initialised here.
  ASSERT_TRUE(gtk_init_check(nullptr, nullptr));
  struct Case {
    GtkResponseType response;
    bool closes;
  };
  // GTK sends the delete event when a dialog is closed without a button, and that has to count as
  // No.
  for (const Case& test : {Case{GTK_RESPONSE_NO, false}, Case{GTK_RESPONSE_DELETE_EVENT, false},
                           Case{GTK_RESPONSE_YES, true}}) {
    SeenQuestion seen;
    struct Poll {
      SeenQuestion* seen;
      GtkResponseType response;
    } poll{&seen, test.response};
    g_timeout_add(
        50,
        [](gpointer data) -> gboolean {
          GtkWidget* dialog = open_message_dialog();
          if (!dialog) return G_SOURCE_CONTINUE;
          auto* poll = static_cast<Poll*>(data);
          poll->seen->caption = gtk_window_get_title(GTK_WINDOW(dialog));
          gchar* text = nullptr;
          GtkMessageType kind = GTK_MESSAGE_OTHER;
          // The property read returns a new copy of the text, freed below; the message type is a
          // plain value.
          g_object_get(dialog, "text", &text, "message-type", &kind, nullptr);
          poll->seen->text = text ? text : "";
          g_free(text);
          poll->seen->kind = kind;
          GtkWidget* no = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), GTK_RESPONSE_NO);
          poll->seen->no_is_default = no && gtk_widget_has_default(no);
          gtk_dialog_response(GTK_DIALOG(dialog), poll->response);
          return G_SOURCE_REMOVE;
        },
        &poll);
    // The call blocks until the question is answered and runs the main loop meanwhile, which is
    // when the timer set above fires. The timer therefore has to be set first.
    EXPECT_EQ(confirm_close_unsaved_request(), test.closes);
    EXPECT_EQ(seen.caption, "QUORIN KVT — Unsaved service request");
    EXPECT_EQ(seen.text,
              "This service request has unsaved changes. Discard the draft and close QUORIN? Saved customer and "
              "catalog records will be kept.");
    EXPECT_EQ(seen.kind, GTK_MESSAGE_WARNING);
    // With No as the default, pressing Enter at once keeps the draft.
    EXPECT_TRUE(seen.no_is_default);
  }
}

// How the program's end comes while a box stands open: another program
// destroys the main window (a window manager's kill), or one of the end
// signals comes.
struct ProgramEnd {
  std::string label;
  std::function<void(Application&)> come;
};

std::vector<ProgramEnd> program_ends() {
  std::vector<ProgramEnd> ends{{"the main window destroyed", [](Application& app) {
                                  // Destroys the window outright, without the close request that
                                  // the guard could refuse.
                                  gtk_widget_destroy(GTK_WIDGET(app.native_window("main")));
                                }}};
  // The signal is raised from the timer on the main thread while the dialog is open. The number is
  // captured by value because the function runs long after this loop is over.
  for (int signal : kEndSignals) ends.push_back({std::string("SIG") + sigabbrev_np(signal), [signal](Application&) { raise(signal); }});
  return ends;
}

// Each end while a save dialog, the unsaved-request question or an error box
// stands open for the main window: the dialog is answered as cancelled, the
// question No and the error box dismissed, at once, and the loop ends with
// exit code 0.
TEST(RealWindows, AnOpenDialogIsAnsweredWhenTheProgramEnds) {
  ASSERT_TRUE(testing::ensure_display());
  // One kind of dialog: how to find it, how to show it, and the text its answer must come to. With
  // no show function the save dialog is opened by a real command, and its cancelled answer is the
  // JSON text null.
  struct Case {
    const char* label;
    GtkWidget* (*shown)();
    // What the main thread shows, and what it gives once answered; none: the save dialog a command shows.
    std::string (*show)();
    const char* answer;
  };
  const Case cases[] = {
      {"a save dialog", open_file_chooser, nullptr, "null"},
      {"the question", open_message_dialog,
       [] { return std::string(confirm_close_unsaved_request() ? "yes" : "no"); }, "no"},
      {"an error box", open_message_dialog,
       [] {
         show_error_box("QUORIN KVT — Download", "The download could not be saved.");
         return std::string("dismissed");
       },
       "dismissed"},
  };
  for (const ProgramEnd& end : program_ends()) {
    for (const Case& test : cases) {
      SCOPED_TRACE(end.label + ", " + test.label);
      ShellOptions options;
      options.on_destroyed = on_window_destroyed;
      auto built = Application::build(std::move(options));
      ASSERT_TRUE(built.ok()) << built.error();
      std::shared_ptr<Application> app = *built;
      ASSERT_TRUE(app->create_window(plain_window("main")).ok());
      // Has to be in place before the timer raises a signal, which would otherwise meet the
      // default handling. Declared after the application, it is also destroyed before it.
      EndSignals end_signals(*app);

      // A promise takes one value and throws on a second, so this also checks that a dialog is not
      // answered twice.
      std::promise<std::string> answer;
      std::future<std::string> answered = answer.get_future();
      auto services = std::make_shared<CommandServices>();
      use_program_services(*services, app);
      IpcResponder responder(
          [&answer](Result<Json> result) { answer.set_value(result.ok() ? result->dump() : result.error()); });
      if (test.show) {
        // Posted rather than called, because show blocks until its box is answered and the timer
        // below is not set yet.
        app->post_to_main([&answer, show = test.show] { answer.set_value(show()); });
      } else {
        ASSERT_TRUE(invoke_command(services, save_pdf_call(), responder));
      }
      struct Poll {
        GtkWidget* (*shown)();
        const ProgramEnd* end;
        std::shared_ptr<Application> app;
      } poll{test.shown, &end, app};
      g_timeout_add(
          50,
          [](gpointer data) -> gboolean {
            auto* poll = static_cast<Poll*>(data);
            if (!poll->shown()) return G_SOURCE_CONTINUE;
            // From here nobody presses a button: the dialog has to be answered by the end of the
            // program itself.
            poll->end->come(*poll->app);
            return G_SOURCE_REMOVE;
          },
          &poll);
      exit_after_timeout(app);
      EXPECT_EQ(app->run(), 0) << "the end did not end the loop";
      // The wait has a limit, so an answer that never comes fails the test instead of hanging it.
      ASSERT_EQ(answered.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "never answered";
      EXPECT_EQ(answered.get(), test.answer);
      // Once answered, the dialog must also be off the screen, or the next round's timer would
      // find this one.
      EXPECT_EQ(test.shown(), nullptr) << "the dialog is still shown";
    }
  }
}

}  // namespace
}  // namespace quorin
