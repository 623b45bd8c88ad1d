#include "main/download_saving.h"

#include <glib.h>

#include "main/save_dialogs.h"
#include "platform/message_box.h"

namespace quorin {
namespace {

constexpr const char* kMainLabel = "main";

}  // namespace

SaveDialogSpec download_save_dialog(const std::string& suggested_name) {
  SaveDialogSpec spec{"Save QUORIN Attachment", suggested_name, "", ""};
  if (auto extension = path_extension(suggested_name)) {
    gchar* upper = g_ascii_strup(extension->c_str(), -1);
    spec.filter_name = std::string(upper) + " Files (*." + *extension + ")";
    g_free(upper);
    spec.extension = *extension;
  }
  return spec;
}

void save_downloads_with_dialog(ShellOptions& options) {
  options.choose_download_path = [](Application& app, const std::string& label, const std::string& suggested_name,
                                    std::function<void(std::optional<std::string>)> choose) {
    if (label != kMainLabel) return choose(std::nullopt);
    show_save_dialog(app.native_window(label), download_save_dialog(suggested_name),
                     [choose = std::move(choose)](DialogAnswer answer) {
                       choose(answer.ok() ? answer.value() : std::nullopt);
                     });
  };
  options.on_download_ended = [](Application& app, const std::string&, Result<std::optional<std::string>> ended) {
    if (ended.ok()) return;
    // Shown from the loop itself rather than from inside WebKit's signal.
    app.post_to_main([text = kDownloadFailedText + ended.error()] { show_error_box(kDownloadFailedCaption, text); });
  };
}

}  // namespace quorin
