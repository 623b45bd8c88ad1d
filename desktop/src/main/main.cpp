// QUORIN KVT. There is no command line: arguments are ignored.
//
// The program file puts the splash window on screen first and only then loads
// the program library: loading the web engine it links takes longer than the
// splash may keep the user waiting.
#include <dlfcn.h>
#include <gtk/gtk.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "main/launch.h"
#include "platform/message_box.h"
#include "shell/large_blocks.h"
#include "shell/software_drawing.h"
#include "shell/toplevel.h"

namespace {

// The library beside this program file, never one found on a search path;
// empty when the program file's own place cannot be read.
std::filesystem::path program_library_path() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !program.is_absolute()) return {};
  return program.parent_path() / quorin::kProgramLibraryName;
}

// The start-up failure dialog, with the splash window gone first.
int fail_to_start(const quorin::OpenedSplash& opened, const std::string& message) {
  if (opened.window) gtk_widget_destroy(GTK_WIDGET(opened.window));
  std::cerr << message << "\n" << std::flush;
  quorin::show_error_box(quorin::kStartupErrorCaption, message);
  return 1;
}

}  // namespace

int main(int, char** argv) {
  quorin::start_again_with_large_block_settings(argv);
  quorin::OpenedSplash opened;
  quorin::return_large_blocks_when_freed();
  quorin::use_software_drawing();
  if (gtk_init_check(nullptr, nullptr)) {
    // The splash may be destroyed by another program before the library
    // below is loaded.
    quorin::let_pass_x_errors_of_gone_windows();
    GtkWidget* window = quorin::new_window(quorin::splash_window_spec());
    opened.window = window;
    // A splash destroyed before the library takes it over is none to take.
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_widget_destroyed), &opened.window);
    quorin::show_now(window);
    opened.opened_at = std::chrono::steady_clock::now();
  }
  const std::filesystem::path library = program_library_path();
  if (library.empty()) return fail_to_start(opened, "Unable to find the program file's folder");
  void* program = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!program) return fail_to_start(opened, std::string("Unable to load the program library: ") + dlerror());
  auto run = reinterpret_cast<quorin::RunProgram>(dlsym(program, quorin::kRunProgramSymbol));
  if (!run) return fail_to_start(opened, "The program library " + library.string() + " has no entry");
  return run(&opened);
}
