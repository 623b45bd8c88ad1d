#include "base/child_programs.h"

#include <gio/gdesktopappinfo.h>
#include <gio/gio.h>
#include <signal.h>

#include "base/child_environment.h"

namespace quorin {
namespace {

// Runs in the child between fork and exec, where only async-signal-safe calls
// may be made. A disposition the C library keeps for itself cannot be changed
// and is left alone.
void give_default_signals(gpointer) {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (int number = 1; number < NSIG; ++number) {
    if (number != SIGKILL && number != SIGSTOP) sigaction(number, &action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Texts as a NULL-ended array of C strings; `texts` outlives it.
std::vector<char*> c_strings(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

Status failure_of(GError* error) {
  Status failed = fail(error ? error->message : "Unknown error");
  if (error) g_error_free(error);
  return failed;
}

// A launch context whose environment is the child's, in place of this
// program's own.
GAppLaunchContext* child_launch_context() {
  GAppLaunchContext* context = g_app_launch_context_new();
  gchar** own = g_get_environ();
  for (gchar** entry = own; *entry; ++entry) {
    const std::string variable(*entry);
    g_app_launch_context_unsetenv(context, variable.substr(0, variable.find('=')).c_str());
  }
  g_strfreev(own);
  for (const std::string& variable : child_environment()) {
    const size_t equals = variable.find('=');
    g_app_launch_context_setenv(context, variable.substr(0, equals).c_str(), variable.substr(equals + 1).c_str());
  }
  return context;
}

}  // namespace

Status start_program(const std::filesystem::path& program, const std::vector<std::string>& arguments) {
  std::vector<std::string> argument_texts{program.string()};
  argument_texts.insert(argument_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = child_environment();
  std::vector<char*> argv = c_strings(argument_texts);
  std::vector<char*> envp = c_strings(environment);
  GError* error = nullptr;
  // Without G_SPAWN_LEAVE_DESCRIPTORS_OPEN every descriptor above the
  // standard three is closed; without G_SPAWN_DO_NOT_REAP_CHILD the child is
  // nobody's to wait for.
  if (!g_spawn_async(nullptr, argv.data(), envp.data(), G_SPAWN_DEFAULT, give_default_signals, nullptr, nullptr,
                     &error)) {
    return failure_of(error);
  }
  return {};
}

Status start_address_handler(const std::string& address) {
  gchar* scheme = g_uri_parse_scheme(address.c_str());
  const std::string scheme_text = scheme ? scheme : "";
  GAppInfo* handler = scheme ? g_app_info_get_default_for_uri_scheme(scheme) : nullptr;
  g_free(scheme);
  if (!handler || !G_IS_DESKTOP_APP_INFO(handler)) {
    if (handler) g_object_unref(handler);
    return fail("No program opens " + scheme_text + " addresses");
  }
  GAppLaunchContext* context = child_launch_context();
  GList addresses{const_cast<char*>(address.c_str()), nullptr, nullptr};
  GError* error = nullptr;
  const gboolean launched =
      g_desktop_app_info_launch_uris_as_manager(G_DESKTOP_APP_INFO(handler), &addresses, context, G_SPAWN_SEARCH_PATH,
                                                give_default_signals, nullptr, nullptr, nullptr, &error);
  g_object_unref(context);
  g_object_unref(handler);
  if (!launched) return failure_of(error);
  return {};
}

}  // namespace quorin
