#include "shell/downloads.h"

#include <memory>

#include "platform/replace_file.h"
#include "shell/data_address.h"
#include "shell/navigation.h"

namespace quorin {
namespace {

// One download the owner asked for: the bytes of its link, read by the
// program, wait for the path chosen for them. The web engine's own download
// only tells the name the link gives; it is cancelled before it is given a
// destination, so it never writes anything.
struct PendingDownload {
  const DownloadHandling* handling;
  std::string label;
  std::string address;
  PageData data;
  bool named = false;  // the name is known and the engine's download cancelled
};

using Pending = std::shared_ptr<PendingDownload>;

void tell_ended(const PendingDownload& pending, Result<std::optional<std::string>> ended) {
  if (pending.handling->ended) pending.handling->ended(pending.label, std::move(ended));
}

// A failure leaves the chosen file as it was.
void write_chosen(const PendingDownload& pending, std::optional<std::string> path) {
  if (!path) return tell_ended(pending, std::optional<std::string>());
  Status written = write_file_replacing(*path, pending.data.bytes);
  if (!written.ok()) return tell_ended(pending, written.failure());
  tell_ended(pending, std::move(path));
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_name, gpointer data) {
  Pending pending = *static_cast<Pending*>(data);
  pending->named = true;
  webkit_download_cancel(download);
  const std::string name = offered_download_name(pending->address, suggested_name ? suggested_name : "", pending->data.type);
  pending->handling->choose_path(pending->label, name,
                                 [pending](std::optional<std::string> path) { write_chosen(*pending, std::move(path)); });
  // The engine waits for a destination that it is never given.
  return TRUE;
}

void on_download_failed(WebKitDownload*, GError* error, gpointer data) {
  const Pending& pending = *static_cast<Pending*>(data);
  if (pending->named || g_error_matches(error, WEBKIT_DOWNLOAD_ERROR, WEBKIT_DOWNLOAD_ERROR_CANCELLED_BY_USER)) return;
  tell_ended(*pending, fail(error->message));
}

void free_pending(gpointer data, GClosure*) { delete static_cast<Pending*>(data); }

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer data) {
  const auto* handling = static_cast<const DownloadHandling*>(data);
  const char* uri = webkit_uri_request_get_uri(webkit_download_get_request(download));
  const std::string* label = handling->window_of(webkit_download_get_web_view(download));
  if (!uri || !may_download(uri) || !label || !handling->choose_path) {
    webkit_download_cancel(download);
    return;
  }
  Result<PageData> read = read_data_address(uri);
  if (!read.ok()) {
    webkit_download_cancel(download);
    if (handling->ended) handling->ended(*label, read.failure());
    return;
  }
  auto pending = std::make_shared<PendingDownload>(PendingDownload{handling, *label, uri, std::move(*read)});
  auto connect = [&](const char* signal, GCallback callback) {
    g_signal_connect_data(download, signal, callback, new Pending(pending), free_pending, GConnectFlags(0));
  };
  connect("decide-destination", G_CALLBACK(on_decide_destination));
  connect("failed", G_CALLBACK(on_download_failed));
}

}  // namespace

void handle_downloads(WebKitWebContext* context, const DownloadHandling* handling) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), const_cast<DownloadHandling*>(handling));
}

}  // namespace quorin
