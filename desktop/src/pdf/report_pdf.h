#pragma once
// The service-report PDF: one JPEG page image filling each A4 page. The
// images are copied into the file as they are, never decoded or re-encoded.

#include <string>
#include <vector>

#include "base/result.h"

namespace quorin {

inline constexpr size_t kMaxReportPages = 100;
inline constexpr int kMaxReportImageSide = 5000;

// Each page is a "data:image/jpeg;base64," data URL. Fails, and writes
// nothing, with "Invalid report pages" for no pages or more than 100, and for
// the first bad page with "Report pages must be JPEG", "Invalid report image",
// "Invalid JPEG dimensions", "Unsupported JPEG format" or "Report page too
// large".
Result<std::string> render_report_pages_pdf(const std::vector<std::string>& pages);

}  // namespace quorin
