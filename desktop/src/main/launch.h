#pragma once
// What the program file and the program library share: the program file puts
// the splash window on screen, then loads the library (the web engine and
// everything else) and hands the window over to it.

#include <chrono>

#include "shell/app.h"

namespace quorin {

// The splash window the program file opened, and when; window is null when
// the program file could not open it.
struct OpenedSplash {
  void* window = nullptr;  // a GtkWindow
  std::chrono::steady_clock::time_point opened_at;
};

// The entry the program library exports under kRunProgramSymbol.
using RunProgram = int (*)(const OpenedSplash*);
inline constexpr const char* kRunProgramSymbol = "quorin_run_program";
inline constexpr const char* kProgramLibraryName = "libquorin-kvt-program.so";

inline constexpr const char* kSplashLabel = "splash";
inline constexpr const char* kMainLabel = "main";
inline constexpr const char* kStartupErrorCaption = "QUORIN KVT — Unable to start";

// The splash window's label, title, size and look; the web view and its data
// folder are set by the setup step.
WindowSpec splash_window_spec();

}  // namespace quorin
