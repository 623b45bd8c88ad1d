#pragma once
// The downloads that the pages of a web context start. Only the page's own
// bytes ("data:" links) are downloaded, and only for a window the shell
// knows. The program reads the bytes from the link itself; each download
// waits, on the main thread, for the path the program chooses, and is
// dropped when none is chosen. Nothing is written before a path is chosen,
// and then the bytes replace the file there whole or not at all.

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "base/result.h"

namespace quorin {

struct DownloadHandling {
  // The label of the window showing `view`, or null when it is none of the shell's.
  std::function<const std::string*(WebKitWebView* view)> window_of;
  // Asked where the download named `suggested_name` is saved: the name the
  // link gives, or "attachment" with its type's extension, as
  // offered_download_name makes it. `choose` is to be called on the main
  // thread, once. Empty: every download is dropped.
  std::function<void(const std::string& label, const std::string& suggested_name,
                     std::function<void(std::optional<std::string> path)> choose)>
      choose_path;
  // Told how a download ended: its path once the file is in place, none when
  // none was chosen, or the failure's message (a link whose data cannot be
  // read fails before anything is asked). May be empty.
  std::function<void(const std::string& label, Result<std::optional<std::string>> ended)> ended;
};

// Handles the downloads of `context` as above; `handling` outlives the context.
void handle_downloads(WebKitWebContext* context, const DownloadHandling* handling);

}  // namespace quorin
