// The main window's close guard asks while the request-draft flag is set and
// lets every other close through; the window commands answer what the window
// system did.

#include <gtest/gtest.h>

#include "main/window_commands.h"
#include "main/window_events.h"

namespace quorin {
namespace {

// Each row gives the label, the flag and the owner's answer, then whether the question is asked
// and whether the window closes. The rows for other labels have the flag set, so the label alone
// must let them through, and it is compared exactly, case included.
TEST(CloseGuard, AsksOnlyForTheMainWindowWithUnsavedChanges) {
  struct Case {
    const char* name;
    std::string label;
    std::optional<bool> flag;  // none: no backend state registered
    bool answer_yes;
    bool asked;
    bool closes;
  };
  const Case cases[] = {
      {"flag clear", "main", false, false, false, true},
      {"no backend state", "main", std::nullopt, false, false, true},
      {"flag set, answered No", "main", true, false, true, false},
      {"flag set, answered Yes", "main", true, true, true, true},
      {"splash window", "splash", true, false, false, true},
      {"label differing in case", "Main", true, false, false, true},
  };
  for (const auto& test : cases) {
    std::atomic<bool> flag{test.flag.value_or(false)};
    int asked = 0;
    // With no flag in the row a null pointer is passed, which must count as nothing to lose. The
    // callback plays the question and counts how often it is put.
    bool closes = allow_window_close(test.label, test.flag ? &flag : nullptr, [&] {
      ++asked;
      return test.answer_yes;
    });
    EXPECT_EQ(closes, test.closes) << test.name;
    EXPECT_EQ(asked, test.asked ? 1 : 0) << test.name;
  }
}

// A refusal must not clear the flag or be remembered: two closes ask twice. Once the flag is
// cleared the close goes through and the count stays at 2.
TEST(CloseGuard, AsksAgainAtEveryCloseWhileTheFlagStaysSet) {
  std::atomic<bool> flag{true};
  int asked = 0;
  auto refuse = [&] {
    ++asked;
    return false;
  };
  EXPECT_FALSE(allow_window_close("main", &flag, refuse));
  EXPECT_FALSE(allow_window_close("main", &flag, refuse));
  EXPECT_EQ(asked, 2);
  flag = false;
  EXPECT_TRUE(allow_window_close("main", &flag, refuse));
  EXPECT_EQ(asked, 2);
}

// A window that records requests and keeps its maximized state.
struct RecordedWindow {
  std::vector<std::string> requests;
  bool maximized = false;
  // When set, drag, minimize, close and the maximized query fail with this text and record
  // nothing. The maximize and unmaximize callbacks ignore it, so a toggle that went on after a
  // failed query would show up in requests.
  std::optional<std::string> failure;

  // The callbacks capture this, so the window must outlive the control made from it.
  WindowControl control() {
    auto request = [this](const char* name) {
      return [this, name](const std::string& label) -> Status {
        if (failure) return fail(*failure);
        requests.push_back(std::string(name) + " " + label);
        return {};
      };
    };
    WindowControl windows;
    windows.start_drag = request("drag");
    windows.minimize = request("minimize");
    windows.close = request("close");
    // The query is not recorded, so the expected request lists hold only actions.
    windows.is_maximized = [this](const std::string&) -> Result<bool> {
      if (failure) return fail(*failure);
      return maximized;
    };
    // Updates the state as well, so that the next toggle reads it and goes the other way.
    windows.maximize = [this](const std::string& label) -> Status {
      requests.push_back("maximize " + label);
      maximized = true;
      return {};
    };
    windows.unmaximize = [this](const std::string& label) -> Status {
      requests.push_back("unmaximize " + label);
      maximized = false;
      return {};
    };
    return windows;
  }
};

TEST(WindowCommands, ActOnTheCallingWindowAndAnswer) {
  RecordedWindow window;
  auto windows = window.control();
  EXPECT_EQ(*window_start_drag(windows, "main"), Json(nullptr));
  EXPECT_EQ(*window_minimize(windows, "main"), Json(nullptr));
  // The toggle answers the state it has brought about: false becomes true on the first call and
  // true becomes false on the second.
  EXPECT_EQ(*window_toggle_maximize(windows, "main"), Json(true));
  EXPECT_EQ(*window_toggle_maximize(windows, "main"), Json(false));
  EXPECT_EQ(*window_close(windows, "main"), Json(nullptr));
  EXPECT_EQ(window.requests,
            (std::vector<std::string>{"drag main", "minimize main", "maximize main", "unmaximize main", "close main"}));
}

TEST(WindowCommands, PassOnTheWindowSystemsFailure) {
  RecordedWindow window;
  window.failure = "No window labelled main";
  auto windows = window.control();
  // The list compiles only because the four commands share one signature, so a command that takes
  // other arguments needs its own test.
  for (auto command : {window_start_drag, window_minimize, window_close, window_toggle_maximize}) {
    auto answer = command(windows, "main");
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error(), "No window labelled main");
  }
  EXPECT_TRUE(window.requests.empty()) << "the toggle changed a window whose state it could not read";
}

}  // namespace
}  // namespace quorin
