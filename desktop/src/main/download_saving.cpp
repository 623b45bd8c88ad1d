/*
 * Sets two callbacks in the shell's options: one answers where a download goes, the other reports
 * a download that failed. Both run after save_downloads_with_dialog has returned, so they capture
 * nothing from it and work from the Application they are given.
 */
#include "main/download_saving.h"

#include <glib.h>

#include "base/file_names.h"
#include "main/backend_state.h"
#include "main/launch.h"
#include "platform/message_box.h"

namespace quorin {

SaveDialogSpec download_save_dialog(const std::string& suggested_name) {
  SaveDialogSpec spec{"Save QUORIN Attachment", suggested_name, "", ""};
  // An extension "pdf" gives the filter "PDF Files (*.pdf)"; without one, both fields stay empty.
  if (std::optional<std::string_view> extension = file_extension(suggested_name)) {
    spec.extension = *extension;
    // g_ascii_strup allocates a new string, which is copied into the filter name before it is
    // freed.
    gchar* upper = g_ascii_strup(spec.extension.c_str(), -1);
    spec.filter_name = std::string(upper) + " Files (*." + spec.extension + ")";
    g_free(upper);
  }
  return spec;
}

void save_downloads_with_dialog(ShellOptions& options) {
  options.choose_download_path = [](Application& app, const std::string& label, const std::string& suggested_name,
                                    std::function<void(std::optional<std::string>)> choose) {
    if (label != kMainLabel) return choose(std::nullopt);
    // Under way until the file chosen is written: `choose` writes it.
    auto save = std::make_shared<SaveUnderWay>(registered_backend_state());
    show_save_dialog(app.native_window(label), download_save_dialog(suggested_name),
                     [choose = std::move(choose), save](DialogAnswer answer) {
                       // A dialog that failed is passed on like a cancelled one, as no path.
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
