// The bytes of a "data:" address as the program reads them for a download,
// and the name an attachment is offered under when its link gives none.

#include <gtest/gtest.h>

#include "shell/data_address.h"

namespace quorin {
namespace {

// Checks four functions without opening a window: reading a data address into a type and bytes,
// telling whether a suggested name was only cut from the address, naming an attachment by its
// type, and settling the name offered for saving. The expected offers tie the last three together.
// A name cut from the address gives way to the unnamed one, and a name that has no extension takes
// its type's, if the type has one.
TEST(DataAddress, ReadsTheTypeAndBytesOrRefusesDamagedData) {
  struct Case {
    const char* name;
    const char* address;
    const char* type;  // null: refused
    std::string bytes;
  };
  // Base64 letters carry six bits each. "JVBERi0" has seven, which give three bytes and then two,
  // so it reads as "%PDF-" even without padding. "iVBORw0KG" has nine, and the ninth alone cannot
  // fill a byte, so the address is refused. Plain text is more lenient: a broken escape such as
  // "%zz" stays as written.
  const Case cases[] = {
      {"base64", "data:image/png;base64,iVBORw0KGgo=", "image/png", "\x89PNG\r\n\x1a\n"},
      {"base64 without padding", "data:application/pdf;base64,JVBERi0", "application/pdf", "%PDF-"},
      {"base64 with spaces and escapes", "data:application/pdf;base64,%20JVBE Ri0%3D", "application/pdf", "%PDF-"},
      {"type's parameters and case", "data:Text/Plain;charset=utf-8;BASE64,aGk=", "text/plain", "hi"},
      {"percent-escaped text", "data:text/plain,hello%20there%zz%", "text/plain", "hello there%zz%"},
      {"no type", "data:,unnamed", "text/plain", "unnamed"},
      {"fragment left out", "data:text/plain,a#b", "text/plain", "a"},
      {"empty data", "data:application/pdf;base64,", "application/pdf", ""},
      {"a character outside the alphabet", "data:image/png;base64,iVBO*w0K", nullptr, ""},
      {"one letter too many", "data:image/png;base64,iVBORw0KG", nullptr, ""},
      {"padding inside", "data:image/png;base64,iV==Rw0K", nullptr, ""},
      {"no comma", "data:image/png;base64", nullptr, ""},
      {"another scheme", "https://example.invalid/a.png", nullptr, ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    Result<PageData> read = read_data_address(test.address);
    if (!test.type) {
      ASSERT_FALSE(read.ok());
      EXPECT_EQ(read.error(), kDamagedAttachmentMessage);
      // A refused address has no type or bytes to compare.
      continue;
    }
    ASSERT_TRUE(read.ok()) << read.error();
    // The type is expected in lower case and without its parameters, so "Text/Plain;charset=utf-8"
    // reads as "text/plain".
    EXPECT_EQ(read->type, test.type);
    EXPECT_EQ(read->bytes, test.bytes);
  }
}

TEST(DataAddress, TellsANameTheEngineCutFromTheAddressFromTheLinksOwn) {
  struct Case {
    const char* address;
    const char* name;
    bool from_address;
  };
  // The name is compared with the part of the address after its last slash, with escapes decoded
  // and any query or fragment dropped: "data:text/plain,a?b#c" gives "plain,a". The type's
  // extension may follow that part, but ".old.html" is more than that, so the name counts as the
  // link's own. An empty name counts as coming from the address.
  const Case cases[] = {
      {"data:text/plain,unnamed", "plain,unnamed", true},
      {"data:text/plain,two%20words", "plain,two words", true},
      {"data:image/png;base64,iVBO/w0K", "w0K", true},
      {"data:image/png;base64,iVBO/w0K/", "w0K", true},
      {"data:text/plain,a?b#c", "plain,a", true},
      {"data:text/html;base64,PGgx", "html;base64,PGgx.html", true},
      {"data:text/html;base64,PGgx", "html;base64,PGgx.old.html", false},
      {"data:image/png;base64,iVBO", "", true},
      {"data:image/png;base64,iVBO", "Site photo.png", false},
      {"data:text/plain,unnamed", "unnamed", false},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(named_after_address(test.address, test.name), test.from_address) << test.address << " " << test.name;
  }
}

TEST(DataAddress, AnUnnamedAttachmentTakesItsTypesExtension) {
  EXPECT_EQ(unnamed_attachment_name("image/jpeg"), "attachment.jpg");
  EXPECT_EQ(unnamed_attachment_name("text/plain"), "attachment.txt");
  EXPECT_EQ(unnamed_attachment_name("application/vnd.openxmlformats-officedocument.wordprocessingml.document"),
            "attachment.docx");
  // A type with no known extension gives the bare word, with no dot after it.
  EXPECT_EQ(unnamed_attachment_name("application/x-unheard-of"), "attachment");
}

TEST(DataAddress, OffersANameThatKeepsItsTypesExtensionAndFitsAFileName) {
  // The count is of pieces, not bytes: 200 times a two-byte character is 400 bytes.
  auto repeated = [](const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
  };
  const std::string pdf = "data:application/pdf;base64,JVBE";
  struct Case {
    const char* what;
    std::string address;
    std::string suggested;
    std::string type;
    std::string offered;
  };
  // The length limit is 255 bytes, extension included. With ".pdf" kept, 251 bytes are left for
  // the rest. Two-byte characters fill only 250 of them, since a 126th would need 252, so 125
  // remain. A 300-letter tail is not taken for an extension, so that name is simply cut: "a." and
  // 253 letters. Folders and outer dots go before the extension is judged, which is how
  // "../../.bashrc" becomes "bashrc.png".
  const Case cases[] = {
      {"the link's own name", pdf, "Quotation.pdf", "application/pdf", "Quotation.pdf"},
      {"named after the address", "data:text/plain,unnamed", "plain,unnamed", "text/plain", "attachment.txt"},
      {"cut at a NUL, its extension lost", "data:text/plain,a", "Notes", "text/plain", "Notes.txt"},
      {"cut at a NUL after its extension", pdf, "Quote.pdf", "application/pdf", "Quote.pdf"},
      {"another extension kept", pdf, "Report.final", "application/pdf", "Report.final"},
      {"no extension, a type without one", "data:application/x-unheard-of,a", "Blob", "application/x-unheard-of",
       "Blob"},
      {"a leading dot is no extension, and goes rather than hide the file", "data:text/plain,a", ".notes", "text/plain",
       "notes.txt"},
      {"the type's extension alone", "data:text/plain,a", ".txt", "text/plain", "attachment.txt"},
      {"the type's extension alone, in capitals", "data:text/plain,a", ".TXT.", "text/plain", "attachment.txt"},
      {"dots alone", "data:text/plain,a", "...", "text/plain", "attachment.txt"},
      {"a trailing dot", "data:text/plain,a", "Notes.", "text/plain", "Notes.txt"},
      {"trailing dots after an extension", pdf, "Quote.pdf..", "application/pdf", "Quote.pdf"},
      {"a trailing dot, a type without an extension", "data:application/x-unheard-of,a", "Blob.",
       "application/x-unheard-of", "Blob"},
      {"as long as a file name may be", pdf, repeated("x", 251) + ".pdf", "application/pdf",
       repeated("x", 251) + ".pdf"},
      {"too long, its extension kept", pdf, repeated("x", 300) + ".pdf", "application/pdf",
       repeated("x", 251) + ".pdf"},
      {"too long, cut at a character's start", pdf, repeated("\xC3\xA9", 200) + ".pdf", "application/pdf",
       repeated("\xC3\xA9", 125) + ".pdf"},
      {"too long, its extension lost and added", "data:text/plain,a", repeated("y", 260), "text/plain",
       repeated("y", 251) + ".txt"},
      {"a path climbing out of the folder keeps its last part", "data:image/png,a", "../../.bashrc", "image/png",
       "bashrc.png"},
      {"a path from the root keeps its last part", "data:image/png,a", "/etc/cron.d/x", "image/png", "x.png"},
      {"a path ending in a parent folder names nothing", "data:image/png,a", "a/..", "image/png", "attachment.png"},
      {"too long, a tail too long to be an extension", pdf, "a." + repeated("b", 300), "application/pdf",
       "a." + repeated("b", 253)},
  };
  for (const Case& test : cases) {
    const std::string offered = offered_download_name(test.address, test.suggested, test.type);
    EXPECT_EQ(offered, test.offered) << test.what;
    // The size is in bytes, as the usual Linux limit on a file name is, so a name of few but wide
    // characters can still be too long.
    EXPECT_LE(offered.size(), 255u) << test.what;
  }
}

}  // namespace
}  // namespace quorin
