/*
 * Follows documents along the routes that request them: a request body becomes a report PDF, the
 * PDF is stored on its work order, and the document task hands the stored bytes out again. The
 * client pass tests cover the barcode and QR images made from a client's pass identifier. Refusals
 * are compared by their exact message, and failed stores must leave the state as it was.
 */
#include <gtest/gtest.h>

#include "base/encoding.h"
#include "pdf/client_pass.h"
#include "pdf/code128.h"
#include "pdf/document_task.h"
#include "pdf/qr_code.h"
#include "pdf/report_request.h"
#include "jpeg_samples.h"
#include "pdf_tools.h"

namespace quorin {
namespace {

using namespace pdf_test;

// Either member can be given a wrong type, which is how the cases below build bodies that parse as
// JSON but are not valid requests.
Json report_body(Json pages, Json id = "o-1") { return Json{{"id", std::move(id)}, {"pages", std::move(pages)}}; }

TEST(ReportRequest, RefusesBadBodiesWithTheRouteMessages) {
  std::string page = jpeg_data_url(jpeg_with_frame(40, 56));
  struct Case {
    std::string label;
    Json body;
    std::string message;
  };
  // A body without a text id is refused before its pages matter. Entries in pages that are not
  // texts are dropped, so a list of 1, null and an object counts as empty and gets the same
  // message as no pages.
  for (const Case& c : std::vector<Case>{
           {"no body", Json::object(), "Work order not found"},
           {"body is a list", Json::array({page}), "Work order not found"},
           {"id is a number", report_body(Json::array({page}), 12), "Work order not found"},
           {"id is null", report_body(Json::array({page}), nullptr), "Work order not found"},
           {"no pages", Json{{"id", "o-1"}}, "Invalid report pages"},
           {"pages is a text", report_body(page), "Invalid report pages"},
           {"pages is empty", report_body(Json::array()), "Invalid report pages"},
           {"pages hold no texts", report_body(Json::array({1, nullptr, Json::object()})), "Invalid report pages"},
           {"101 pages", report_body(Json(std::vector<std::string>(101, page))), "Invalid report pages"},
           {"a png page", report_body(Json::array({page, "data:image/png;base64,AAAA"})), "Report pages must be JPEG"},
           {"a bad image", report_body(Json::array({jpeg_data_url("\x89PNG....")})), "Invalid report image"},
           {"a huge page", report_body(Json::array({jpeg_data_url(jpeg_with_frame(6000, 10))})),
            "Report page too large"},
       }) {
    auto pdf = report_pdf_from_request(c.body);
    ASSERT_FALSE(pdf.ok()) << c.label;
    EXPECT_EQ(pdf.error(), c.message) << c.label;
  }
}

TEST(ReportRequest, StoredReportIsHandedOutByTheDocumentTask) {
  std::string page = jpeg_data_url(convert_jpeg("navy", 62, 88));
  // The 7 between the two images is skipped, leaving a report of two pages.
  auto pdf = report_pdf_from_request(report_body(Json::array({page, 7, page})));
  ASSERT_TRUE(pdf.ok()) << pdf.error();
  TempFolder folder;
  EXPECT_EQ(check_pdf(folder, "report.pdf", *pdf).pages, 2);

  Json state = fixture_workspace();
  // Copied before the store, as the reference for what must stay unchanged. Order o-1 has to be
  // the fixture's first order and carry no report yet.
  Json before = state["orders"][0];
  auto order = store_service_report(state, "o-1", *pdf, "2026-03-12T10:00:00+00:00");
  ASSERT_TRUE(order.ok()) << order.error();
  EXPECT_EQ((*order)["report"], to_base64(*pdf));
  EXPECT_EQ((*order)["reportAt"], "2026-03-12T10:00:00+00:00");
  // The returned order has to equal the one now in the state, so a caller may send it on without
  // reading the state again.
  EXPECT_EQ(state["orders"][0], *order);
  // With the two report members taken out, the order must equal its earlier copy: storing adds
  // them and touches nothing else.
  Json others = *order;
  others.erase("report");
  others.erase("reportAt");
  EXPECT_EQ(others, before);

  auto document = generate_document_from_state(state, "report", "o-1");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document->file_name, "WO-0012.pdf");
  EXPECT_EQ(document->bytes, *pdf);

  // A second store replaces both members. The bytes here are not a complete PDF, so storing does
  // not depend on their content.
  auto again = store_service_report(state, "o-1", "%PDF-second", "2026-03-13T08:00:00.250+00:00");
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(state["orders"][0]["report"], to_base64("%PDF-second"));
  EXPECT_EQ(state["orders"][0]["reportAt"], "2026-03-13T08:00:00.250+00:00");
}

// Besides an unknown id, the states include orders that are an object, a state that is itself a
// list, and list entries with a numeric id or no object at all. Each has to be refused without an
// exception and without creating an orders member.
TEST(ReportRequest, UnknownWorkOrderLeavesTheStateAlone) {
  for (Json state : {fixture_workspace(), Json::parse(R"({"orders": {"id": "o-1"}})"), Json::array(),
                     Json::parse(R"({"orders": [{"id": 5}, "o-1"]})")}) {
    Json before = state;
    auto order = store_service_report(state, "o-1-missing", "%PDF-", "2026-03-12T10:00:00+00:00");
    ASSERT_FALSE(order.ok());
    EXPECT_EQ(order.error(), "Work order not found");
    EXPECT_EQ(state, before);
  }
}

TEST(ClientPass, AnswersBothImagesOfTheRegularClientsPass) {
  auto images = client_pass_images(fixture_workspace(), "c-1");
  ASSERT_TRUE(images.ok()) << images.error();
  // Both images encode the same pass identifier. Comparing written JSON checks the member names
  // and the complete SVG texts at once.
  EXPECT_EQ(write_json(*images), write_json(Json{{"barcode", code128_svg("QUORIN-0A1B2C3D").value()},
                                                 {"qr", qr_svg("QUORIN-0A1B2C3D").value()}}));
}

// The first client with the id decides, so a later duplicate that has a pass does not help. The
// 15-character identifier is accepted above, while the 18-character one here is too long for the
// QR code.
TEST(ClientPass, RefusesClientsWithoutAUsablePass) {
  struct Case {
    std::string label;
    std::string state;
    std::string id;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{
           {"no such client", R"({"clients": [{"id": "c-1", "passId": "QUORIN-0A1B2C3D"}]})", "c-9",
            "No regular client pass"},
           {"no pass", R"({"clients": [{"id": "c-1"}]})", "c-1", "No regular client pass"},
           {"empty pass", R"({"clients": [{"id": "c-1", "passId": ""}]})", "c-1", "No regular client pass"},
           {"pass not a text", R"({"clients": [{"id": "c-1", "passId": 42}]})", "c-1", "No regular client pass"},
           {"clients not a list", R"({"clients": {"id": "c-1", "passId": "QUORIN-0A1B2C3D"}})", "c-1",
            "No regular client pass"},
           {"first match counts", R"({"clients": [{"id": "c-1"}, {"id": "c-1", "passId": "QUORIN-0A1B2C3D"}]})",
            "c-1", "No regular client pass"},
           {"pass too long for QR", R"({"clients": [{"id": "c-1", "passId": "QUORIN-0A1B2C3D-XY"}]})", "c-1",
            "Pass identifier exceeds QR capacity"},
           {"pass outside code set B", R"({"clients": [{"id": "c-1", "passId": "QUORIN-\u00e90A1B"}]})", "c-1",
            "Unsupported barcode text"},
       }) {
    auto images = client_pass_images(Json::parse(c.state), c.id);
    ASSERT_FALSE(images.ok()) << c.label;
    EXPECT_EQ(images.error(), c.message) << c.label;
  }
}

}  // namespace
}  // namespace quorin
