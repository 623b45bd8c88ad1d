// The save dialog a download opens: on the file's own name, offering files of
// its own kind.

#include <gtest/gtest.h>

#include "main/download_saving.h"

namespace quorin {
namespace {

TEST(DownloadSaving, TheDialogOffersTheFilesOwnNameAndKind) {
  struct Case {
    const char* name;
    const char* filter_name;
    const char* extension;
  };
  const Case cases[] = {
      {"Site photo (1) é.png", "PNG Files (*.png)", "png"},
      {"Service-photo-2.jpeg", "JPEG Files (*.jpeg)", "jpeg"},
      {"Warranty card.PDF", "PDF Files (*.PDF)", "PDF"},
      {"Terms.v2.docx", "DOCX Files (*.docx)", "docx"},
      {"README", "", ""},  // no kind to offer: every file, and the name as typed
      {".hidden", "", ""},
      {"Notes.", "", ""},
  };
  for (const auto& test : cases) {
    SaveDialogSpec spec = download_save_dialog(test.name);
    EXPECT_EQ(spec.title, "Save QUORIN Attachment");
    EXPECT_EQ(spec.suggested_name, test.name);
    EXPECT_EQ(spec.filter_name, test.filter_name) << test.name;
    EXPECT_EQ(spec.extension, test.extension) << test.name;
  }
}

}  // namespace
}  // namespace quorin
