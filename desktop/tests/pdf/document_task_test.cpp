/*
 * Checks generate_document_from_state by document type, and then the JSON text that carries a
 * finished document across the bridge. The fixture workspace supplies the business documents,
 * while with_stored_reports swaps in its own orders so that each report outcome has a matching
 * record. Every case expects either a file name with bytes or one exact message, so rewording a
 * message or renaming a file breaks a test. The last test parses the JSON back and compares it
 * byte for byte.
 */
#include "pdf/document_task.h"

#include <gtest/gtest.h>

#include "base/encoding.h"
#include "pdf_tools.h"

namespace quorin {
namespace {

using pdf_test::fixture_workspace;

// Replaces the fixture's whole order list, so ids such as o-1 do not exist in this state. w-1 to
// w-3 hold decodable reports and differ in their number; w-4 is w-1's text without its == padding,
// w-5 is empty, w-6 has no report and w-7 is not Base64.
Json with_stored_reports() {
  Json state = fixture_workspace();
  state["orders"] = Json::parse(R"([
    {"id": "w-1", "number": "WO-0012", "report": "bm90IGEgUERGIGF0IGFsbA==", "reportAt": "2026-03-12T10:00:00+00:00"},
    {"id": "w-2", "report": "JVBERi0xLjQK"},
    {"id": "w-3", "number": "", "report": "JVBERi0xLjQK"},
    {"id": "w-4", "number": "WO-0015", "report": "bm90IGEgUERGIGF0IGFsbA"},
    {"id": "w-5", "number": "WO-0016", "report": ""},
    {"id": "w-6", "number": "WO-0017"},
    {"id": "w-7", "number": "WO-0018", "report": "not base64!"}
  ])");
  return state;
}

TEST(DocumentTask, ProducesEachDocumentType) {
  struct Case {
    std::string type, param, file_name;
  };
  Json state = fixture_workspace();
  for (const Case& c : std::vector<Case>{{"quotation", "r-1", "QTN-0042.pdf"},
                                         {"invoice", "o-1", "INV-0012.pdf"},
                                         {"run-sheet", "2026-03-12", "Daily-Run-Sheet-2026-03-12.pdf"}}) {
    auto document = generate_document_from_state(state, c.type, c.param);
    // ASSERT rather than EXPECT, because the lines below dereference the result, which holds no
    // document after a failure.
    ASSERT_TRUE(document.ok()) << c.type << ": " << document.error();
    EXPECT_EQ(document->file_name, c.file_name);
    EXPECT_TRUE(document->bytes.starts_with("%PDF-1.4\n")) << c.type;
  }
}

// The bytes come back exactly as stored, without a check that they are a PDF: w-1 yields plain
// text. A missing number gives the fallback name Service-Report.pdf, but an empty one is used as
// it is and gives just ".pdf".
TEST(DocumentTask, HandsBackTheStoredServiceReport) {
  struct Case {
    std::string id, file_name, bytes;
  };
  Json state = with_stored_reports();
  for (const Case& c : std::vector<Case>{{"w-1", "WO-0012.pdf", "not a PDF at all"},
                                         {"w-2", "Service-Report.pdf", "%PDF-1.4\n"},
                                         {"w-3", ".pdf", "%PDF-1.4\n"}}) {
    auto document = generate_document_from_state(state, "report", c.id);
    ASSERT_TRUE(document.ok()) << c.id << ": " << document.error();
    EXPECT_EQ(document->file_name, c.file_name);
    EXPECT_EQ(document->bytes, c.bytes);
  }
}

// Types must match exactly, so a capital letter or a trailing space makes them unknown.
// Undecodable Base64 has its own message, whereas an empty report, a missing report, an unknown
// order and an orders member that is not a list share another.
TEST(DocumentTask, RefusesWithTheTaskAndBuilderMessages) {
  struct Case {
    Json state;
    std::string type, param, message;
  };
  Json reports = with_stored_reports();
  Json fixture = fixture_workspace();
  for (const Case& c : std::vector<Case>{
           {fixture, "Quotation", "r-1", "Unknown document type"},
           {fixture, "", "r-1", "Unknown document type"},
           {fixture, "run-sheet ", "2026-03-12", "Unknown document type"},
           {fixture, "pdf", "r-1", "Unknown document type"},
           {reports, "report", "w-4", "Invalid service report data"},
           {reports, "report", "w-7", "Invalid service report data"},
           {reports, "report", "w-5", "Generate the service report first"},
           {reports, "report", "w-6", "Generate the service report first"},
           {reports, "report", "missing", "Generate the service report first"},
           {Json::parse(R"({"orders": {"w-1": {"report": "JVBERi0xLjQK"}}})"), "report", "w-1",
            "Generate the service report first"},
           {fixture, "quotation", "r-3", "Complete And Save A Priced Request First."},
           {fixture, "quotation", "missing", "Quotation Not Found."},
           {fixture, "invoice", "o-3", "Generate The Invoice First."},
           {fixture, "run-sheet", "2026-02-30", "Choose A Valid Run Sheet Date."},
       }) {
    auto document = generate_document_from_state(c.state, c.type, c.param);
    ASSERT_FALSE(document.ok()) << c.type << " " << c.param;
    EXPECT_EQ(document.error(), c.message) << c.type << " " << c.param;
  }
}

TEST(DocumentTask, CrossesTheBridgeAsNameAndByteArray) {
  std::string bytes;
  // All 256 byte values, so that zero, control characters and bytes above 127 each have to survive
  // the trip.
  for (int value = 0; value < 256; ++value) bytes.push_back(static_cast<char>(value));
  // The explicit length 6 keeps the zero byte; built from the bare literal, the string would end
  // after "%P".
  for (const GeneratedDocument& document : {GeneratedDocument{"WO-1.pdf", std::string("%P\x00\xFF\x0A\x63", 6)},
                                            GeneratedDocument{"Odd \"name\"\\.pdf", ""},
                                            GeneratedDocument{"All.pdf", bytes}}) {
    std::string text = generated_document_json_text(document);
    Json parsed = Json::parse(text);
    // Writing the parsed value again must give the same text, which ties the hand-built JSON to
    // write_json's own spacing and escaping.
    EXPECT_EQ(write_json(parsed), text);
    ASSERT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed[0], document.file_name);
    std::string round_trip;
    // The numbers are unsigned, 0 to 255; the cast turns 255 back into the byte 0xFF even where
    // char is signed.
    for (const Json& value : parsed[1]) round_trip.push_back(static_cast<char>(value.get<int>()));
    EXPECT_EQ(round_trip, document.bytes);
  }
  EXPECT_EQ(generated_document_json_text({"WO-1.pdf", std::string("%P\x00\xFF\x0A\x63", 6)}),
            R"(["WO-1.pdf",[37,80,0,255,10,99]])");
}

}  // namespace
}  // namespace quorin
