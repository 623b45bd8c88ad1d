#include "shell/downloads.h"

#include "shell/navigation.h"

namespace quorin {
namespace {

// Signal user data of one download: the window whose page started it, the
// path chosen for it and how writing it failed.
struct DownloadLink {
  const DownloadHandling* handling;
  std::string label;
  std::optional<std::string> path;
  std::optional<std::string> failure;
};

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer data) {
  auto* link = static_cast<DownloadLink*>(data);
  g_object_ref(download);
  auto choose = [download, link](std::optional<std::string> path) {
    gchar* uri = path ? g_filename_to_uri(path->c_str(), nullptr, nullptr) : nullptr;
    if (uri) {
      link->path = std::move(path);
      // The save dialog has already asked before replacing a file.
      webkit_download_set_allow_overwrite(download, TRUE);
      webkit_download_set_destination(download, uri);
      g_free(uri);
    } else {
      webkit_download_cancel(download);
    }
    g_object_unref(download);
  };
  link->handling->choose_path(link->label, suggested_name ? suggested_name : "", std::move(choose));
  // WebKit waits for the destination, or the cancel, that `choose` gives.
  return TRUE;
}

void on_download_failed(WebKitDownload*, GError* error, gpointer data) {
  if (g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) return;
  static_cast<DownloadLink*>(data)->failure = error->message;
}

// Emitted last, after a failure too.
void on_download_finished(WebKitDownload*, gpointer data) {
  auto* link = static_cast<DownloadLink*>(data);
  const auto& ended = link->handling->ended;
  if (!ended) return;
  if (link->failure) {
    ended(link->label, fail(*link->failure));
  } else {
    ended(link->label, link->path);
  }
}

void free_download_link(gpointer data, GClosure*) { delete static_cast<DownloadLink*>(data); }

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  const auto* handling = static_cast<const DownloadHandling*>(data);
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  const std::string* label = handling->window_of(webkit_download_get_web_view(download));
  if (!uri || !may_download(uri) || !label || !handling->choose_path) {
    webkit_download_cancel(download);
    return;
  }
  auto* link = new DownloadLink{handling, *label, std::nullopt, std::nullopt};
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), link);
  g_signal_connect(download, "failed", G_CALLBACK(on_download_failed), link);
  g_signal_connect_data(download, "finished", G_CALLBACK(on_download_finished), link, free_download_link,
                        GConnectFlags(0));
}

}  // namespace

void handle_downloads(WebKitWebContext* context, const DownloadHandling* handling) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), const_cast<DownloadHandling*>(handling));
}

}  // namespace quorin
