/*
 * Renders quotations and invoices from a JSON workspace and compares the printed lines, file name
 * or error text with exact expectations. Each test takes the shared fixture state, often changes
 * one field or record of it, and passes it with a record id to a renderer that returns either a
 * document or a message. Whole-document tests fix the order and wording of the lines, while others
 * look for a single line. The odd-number and sum tests take their cases from JSON tables, with
 * state_with planting a value and render choosing the renderer. Smaller tests cover the amount
 * formatting and name collection on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "pdf/amount_text.h"
#include "pdf/document_lines.h"
#include "pdf/invoice_pdf.h"
#include "pdf/quotation_pdf.h"
#include "pdf_tools.h"

namespace quorin {
namespace {

using pdf_test::fixture_workspace;
using pdf_test::printed_lines;
using Lines = std::vector<std::string>;

// The number of blank lines the writer was given (empty show operators).
size_t blank_lines(const GeneratedDocument& document) {
  // The search runs over the raw document bytes, so it depends on the page content being stored
  // uncompressed and on the writer's exact spacing around the operators. If either changed, the
  // count would drop to zero although the blank lines were still there.
  size_t count = 0;
  for (size_t at = document.bytes.find(" Tm () Tj"); at != std::string::npos;
       at = document.bytes.find(" Tm () Tj", at + 1)) {
    ++count;
  }
  return count;
}

// The value is a whole number of the smallest units and decimals says how many of its digits
// follow the point, so 123456 with 2 gives 1,234.56 and 1500 with 3 gives 1.500. No rounding is
// involved.
TEST(AmountText, FormatsFixedPointIntegers) {
  struct Case {
    int64_t value;
    int decimals;
    bool grouping;
    std::string text;
  };
  // The edges are the point here: 5 needs zeros filled in to become 0.05, 99999 has a three-digit
  // whole part and so gets no comma, and the sign stays in front of the grouped digits. INT64_MIN
  // has no positive counterpart in int64_t, so formatting that simply negates the value would
  // overflow. INT64_MAX is cut at four decimals to show that the split does not assume two.
  for (const Case& c : std::vector<Case>{
           {123456, 2, true, "1,234.56"},
           {5, 2, true, "0.05"},
           {-150, 2, true, "-1.50"},
           {1500, 3, false, "1.500"},
           {0, 3, false, "0.000"},
           {99999, 2, true, "999.99"},
           {123456789, 2, true, "1,234,567.89"},
           {100000000, 2, false, "1000000.00"},
           {-123456789, 2, true, "-1,234,567.89"},
           {INT64_MIN, 2, true, "-92,233,720,368,547,758.08"},
           {INT64_MAX, 4, false, "922337203685477.5807"},
       }) {
    EXPECT_EQ(pdf_fixed_text(c.value, c.decimals, c.grouping), c.text) << c.value;
  }
  // Money text is the currency code, a space and the grouped amount with two decimals. The minus
  // sign belongs to the number and not to the code, hence LKR -1.50.
  EXPECT_EQ(pdf_money_text(123456789, "LKR"), "LKR 1,234,567.89");
  EXPECT_EQ(pdf_money_text(0, "USD"), "USD 0.00");
  EXPECT_EQ(pdf_money_text(-150, "LKR"), "LKR -1.50");
}

// An entry counts when it is an object whose name is text. The number 3 and the bare string "b"
// are skipped, but the empty name is kept, so a caller can still receive blank entries. A value
// that is not a list yields no names instead of an error.
TEST(DocumentLines, CollectsTextNamesOnly) {
  Json list = Json::parse(R"([{"name": "a"}, {"name": 3}, "b", {"name": ""}, {"name": "c"}])");
  EXPECT_EQ(collect_names(list), (Lines{"a", "", "c"}));
  EXPECT_TRUE(collect_names(Json::object()).empty());
}

TEST(QuotationPdf, PrintsTheStoredQuotation) {
  auto document = render_quotation_pdf(fixture_workspace(), "r-1");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document->file_name, "QTN-0042.pdf");
  EXPECT_EQ(printed_lines(document->bytes), (Lines{
                                                "Lanka Cool Services (Pvt) Ltd",
                                                "QUOTATION",
                                                "QTN-0042",
                                                "Revision: 2",
                                                "Date: 2026-03-03",
                                                "Request: REQ-0042",
                                                "12 Galle Road, Colombo 03",
                                                "office@lankacool.lk",
                                                "Client: Nimal Perera",
                                                "45 Temple Lane",
                                                "Kandy",
                                                "20000",
                                                "+94771234567",
                                                "nimal@example.lk",
                                                "Service: AC Full Service",
                                                "Duration: 90.50 Minutes",
                                                "Service Charge: LKR 12,500.00",
                                                "Required Equipment",
                                                "EQP-0001 - Split AC (AR12)",
                                                "EQP-0002 - Ladder",
                                                "Requested Visit: 2026-03-10 09:30 (Subject To Confirmation)",
                                                "Priority: High",
                                                "Attachments: photo-1.jpg, plan.pdf",
                                                "Equipment Charge: LKR 1,500.00",
                                                "Assigned Employee: Kasun Silva",
                                                "Products Supplied By Company",
                                                "Gas R32: 1.500 Units x LKR 2,500.00 = LKR 3,750.00",
                                                "Warranty: 6 Months From Supply - CoolParts",
                                                "Covers leaks only.",
                                                "Filter (HEPA): 2.000 Units x LKR 1,200.50 = LKR 2,401.00",
                                                "Products Subtotal: LKR 6,151.00",
                                                "TOTAL QUOTATION: LKR 20,151.00",
                                                "Requested Work: Unit leaks water",
                                                "Notes: Gate code 1234",
                                                "Quotation Only - Not An Invoice Or Payment Receipt.",
                                            }));
  // The expected lines above hold no empty entries, so the spacing between sections is checked
  // separately by this count. Adding or removing a gap in the layout changes this number and
  // nothing in the list.
  EXPECT_EQ(blank_lines(*document), 7u);
}

// This record shows what is printed when little is stored: the Client and Requested Work labels
// stay with nothing after them, the duration becomes 0.00 and the equipment list says None
// Specified. Lines such as Priority, Attachments and Equipment Charge disappear altogether. The
// total is the service charge plus an empty product subtotal, 1.50 + 0.00.
TEST(QuotationPdf, FallsBackToTheRequestAndSettings) {
  auto document = render_quotation_pdf(fixture_workspace(), "r-2");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document->file_name, "QTN-0007.pdf");
  EXPECT_EQ(printed_lines(document->bytes), (Lines{
                                                "Lanka Cool Services",
                                                "QUOTATION",
                                                "QTN-0007",
                                                "Revision: 1",
                                                "Date: 2026-04-01",
                                                "Request: REQ-0007",
                                                "12 Galle Road, Colombo 03",
                                                "+94112345678",
                                                "office@lankacool.lk",
                                                "Client:",
                                                "Service: Inspection",
                                                "Duration: 0.00 Minutes",
                                                "Service Charge: LKR 1.50",
                                                "Required Equipment",
                                                "None Specified",
                                                "Products Supplied By Client",
                                                "Products Subtotal: LKR 0.00",
                                                "TOTAL QUOTATION: LKR 1.50",
                                                "Requested Work:",
                                                "Quotation Only - Not An Invoice Or Payment Receipt.",
                                            }));
}

// The slash, the space, the colon and both bytes of the accented letter are dropped, not replaced,
// while letters, digits and the underscore stay, so QTN/00 42:é_x becomes QTN0042_x. The hyphen in
// QTN-0042.pdf shows that it is kept too.
TEST(QuotationPdf, FileNameKeepsOnlySafeCharacters) {
  Json state = fixture_workspace();
  state["requests"][0]["quotation"]["number"] = "QTN/00 42:é_x";
  // With the settings unusable and the stored seller removed, neither source can supply a company
  // name, and the heading falls back to QUORIN. Both changes are needed to reach that last
  // fallback, and settings of the wrong type must not stop the rendering.
  state["settings"] = "not an object";
  state["requests"][0]["quotation"].erase("seller");
  auto document = render_quotation_pdf(state, "r-1");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document->file_name, "QTN0042_x.pdf");
  EXPECT_EQ(printed_lines(document->bytes).front(), "QUORIN");
}

// Two refusals are told apart. An id that matches no record, or a state without a proper list of
// requests, gives Quotation Not Found, while a record that is found but not priced asks the user
// to complete it. The lookup therefore has to come before the pricing check.
TEST(QuotationPdf, RefusesMissingAndUnpricedRequests) {
  struct Case {
    Json state;
    std::string id;
    std::string message;
  };
  Json fixture = fixture_workspace();
  // Types are compared strictly: a stored id of the number 5 does not match the text "5", and a
  // quoteVersion of the text "1" does not count as a version.
  for (const Case& c : std::vector<Case>{
           {fixture, "nope", "Quotation Not Found."},
           {fixture, "", "Quotation Not Found."},
           {Json::parse(R"({"requests": {"id": "r-1"}})"), "r-1", "Quotation Not Found."},
           {Json::parse(R"({"requests": [{"id": 5}]})"), "5", "Quotation Not Found."},
           {Json::array(), "r-1", "Quotation Not Found."},
           {fixture, "r-3", "Complete And Save A Priced Request First."},
           {fixture, "r-4", "Complete And Save A Priced Request First."},
           {Json::parse(R"({"requests": [{"id": "x", "quoteVersion": "1"}]})"), "x",
            "Complete And Save A Priced Request First."},
       }) {
    auto document = render_quotation_pdf(c.state, c.id);
    ASSERT_FALSE(document.ok()) << c.id;
    EXPECT_EQ(document.error(), c.message) << c.id;
  }
}

TEST(InvoicePdf, PrintsTheStoredInvoice) {
  auto document = render_invoice_pdf(fixture_workspace(), "o-1");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document->file_name, "INV-0012.pdf");
  EXPECT_EQ(printed_lines(document->bytes), (Lines{
                                                "Lanka Cool Services",
                                                "Service Invoice",
                                                "INV-0012",
                                                "Work Order: WO-0012",
                                                "Created: 2026-03-12",
                                                "Customer: Nimal Perera",
                                                "45 Temple Lane",
                                                "Kandy",
                                                "20000",
                                                "Service: AC Full Service",
                                                "Pricing Type: Hourly Labor",
                                                "Service Charge Based On Agreed Quotation",
                                                "Employee: Kasun Silva",
                                                "Labor Hours: 2.5",
                                                "Hourly Labor Cost: LKR 2,500.00",
                                                "Service Charge: LKR 6,250.00",
                                                "Gas R32: 1.500 Piece x LKR 2,500.00 = LKR 3,750.00",
                                                "Warranty: 6 Months",
                                                "Supplied: 2026-03-12 - Warranty Expires: 2026-09-12",
                                                "Covers leaks only.",
                                                "Equipment Charge: LKR 1,500.00",
                                                "Products Subtotal: LKR 3,750.00",
                                                "Grand Total: LKR 11,500.00",
                                            }));
  EXPECT_EQ(blank_lines(*document), 3u);
}

// Stored timestamps are in UTC, but documents print the date of the business's own day. For 19:00
// UTC on 3 March to print as 4 March, that day must run at least five hours ahead of UTC. Cutting
// the first ten characters from the timestamp would give the day before.
TEST(BusinessDocuments, PrintTheBusinessDateOfTheirTimestamps) {
  Json state = fixture_workspace();
  // The records are found by id, so this test does not depend on their order in the fixture.
  for (Json& request : state["requests"]) {
    if (request["id"] == "r-1") request["quotation"]["updatedAt"] = "2026-03-03T19:00:00.000Z";
  }
  for (Json& order : state["orders"]) {
    if (order["id"] == "o-1") order["invoice"]["createdAt"] = "2026-03-12T20:15:00.000Z";
    if (order["id"] == "o-2") order["invoice"]["createdAt"] = "garbage, not a timestamp";
  }
  // A refusal becomes a single line holding its message. The checks below then fail in the
  // ordinary way, and the bytes of a document that does not exist are never read.
  auto lines_of = [](const Result<GeneratedDocument>& document) {
    return document.ok() ? printed_lines(document->bytes) : Lines{document.error()};
  };
  // Whole lines are compared, so a bare "Created:" matches only if nothing at all follows the
  // label.
  auto has = [](const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has(lines_of(render_quotation_pdf(state, "r-1")), "Date: 2026-03-04"));
  EXPECT_TRUE(has(lines_of(render_invoice_pdf(state, "o-1")), "Created: 2026-03-13"));
  // A text that is no timestamp prints no date, never a piece of it.
  EXPECT_TRUE(has(lines_of(render_invoice_pdf(state, "o-2")), "Created:"));
}

// The total is again the sum of the parts, 5,000.00 + 3.000 x 10.00 = 5,030.00. Employee, labor
// hours and hourly cost are absent from this document, so those lines are left out and not printed
// with blanks.
TEST(InvoicePdf, FallsBackToTheClientAndTheOrderProducts) {
  auto document = render_invoice_pdf(fixture_workspace(), "o-2");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document->file_name, "INV/0013.pdf");
  EXPECT_EQ(printed_lines(document->bytes), (Lines{
                                                "Lanka Cool Services",
                                                "Service Invoice",
                                                "INV/0013",
                                                "Work Order: WO-0013",
                                                "Created: 2026-03-13",
                                                "Customer: Harbour Hotel",
                                                "80000",
                                                "Service: Repair",
                                                "Pricing Type: Hourly Labor",
                                                "Service Charge: LKR 5,000.00",
                                                "Pipe: 3.000 Meters x LKR 10.00 = LKR 30.00",
                                                "Products Subtotal: LKR 30.00",
                                                "Grand Total: LKR 5,030.00",
                                            }));
}

// Removing the mobile key brings out +94812222222, a line that the unchanged invoice does not
// print. Missing labor hours are printed as null, a currency that is not text falls back to LKR,
// and a missing number leaves INV as the file name. None of these gaps makes the renderer refuse
// the invoice.
TEST(InvoicePdf, ContactLineAndLaborHoursFollowTheStoredFields) {
  Json state = fixture_workspace();
  Json& order = state["orders"][0];
  order["customerSnapshot"].erase("mobile");
  order["invoice"].erase("laborHours");
  order["invoice"]["currency"] = 7;
  order["invoice"].erase("number");
  auto document = render_invoice_pdf(state, "o-1");
  ASSERT_TRUE(document.ok()) << document.error();
  EXPECT_EQ(document->file_name, "INV.pdf");
  Lines lines = printed_lines(document->bytes);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "+94812222222"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Labor Hours: null"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Grand Total: LKR 11,500.00"), lines.end());
}

// The numbers each document prints, by kind, with values of each kind and
// values that are not: the same table checks the interface's refusals.
Json odd_number_table() {
  // The path is built from a source directory set at compile time, so the tests do not depend on
  // the working directory. The table is read again on each call, and malformed JSON throws here,
  // before any case runs.
  return Json::parse(pdf_test::read_file(std::string(QUORIN_TEST_SOURCE_DIR) + "/fixtures/odd_numbers.json"));
}

Result<GeneratedDocument> render(const Json& state, const Json& place) {
  // The record id must be text, since get throws on any other type. Any document value except
  // "quotation" is rendered as an invoice, matching the choice of list in state_with.
  const std::string record = place["record"].get<std::string>();
  return place["document"] == "quotation" ? render_quotation_pdf(state, record) : render_invoice_pdf(state, record);
}

// The fixture state with `value` stored where `place` points.
Json state_with(const Json& place, const Json& value) {
  Json state = fixture_workspace();
  // The reference matters: writing through a copy of the list would leave the returned state
  // unchanged. The pointer is resolved inside the matching record, not from the root of the state,
  // and a key it names that is not there yet is created. If no record has the id, the plain
  // fixture comes back and the test would be checking an unmodified document.
  Json& list = state[place["document"] == "quotation" ? "requests" : "orders"];
  for (Json& record : list) {
    if (record["id"] == place["record"]) record[Json::json_pointer(place["pointer"].get<std::string>())] = value;
  }
  return state;
}

TEST(BusinessDocuments, RefuseANumberNotOfItsKindNamingItAndWhereToCorrectIt) {
  const Json table = odd_number_table();
  for (const Json& place : table["places"]) {
    const Json& kind = table["kinds"][place["kind"].get<std::string>()];
    Json values = kind["odd"];
    // Null stands for a value that was not given. It is acceptable where the place is optional,
    // but for a required number it must bring the same refusal as any odd value.
    if (!place["optional"].get<bool>()) values.push_back(nullptr);
    for (const Json& odd : values) {
      auto document = render(state_with(place, odd), place);
      ASSERT_FALSE(document.ok()) << place["pointer"] << " = " << odd.dump();
      EXPECT_EQ(document.error(), place["refusal"].get<std::string>()) << place["pointer"] << " = " << odd.dump();
    }
    for (const Json& sound : kind["sound"]) {
      // Each sound entry is a pair of the stored value and the line it prints. A null among them
      // applies to optional places only, because the loop above has already required its refusal
      // elsewhere.
      if (sound[0].is_null() && !place["optional"].get<bool>()) continue;
      // Taken as of its kind; an invoice may still refuse figures that then no longer add up.
      auto document = render(state_with(place, sound[0]), place);
      // A sound value can still upset a total, so a refusal passes here if its text says that the
      // figures do not add up. Any other message means that the value was wrongly rejected for its
      // kind.
      EXPECT_TRUE(document.ok() || document.error().find(" Does Not Add Up. ") != std::string::npos)
          << place["pointer"] << " = " << sound[0].dump() << ": " << document.error();
    }
  }
}

TEST(BusinessDocuments, PrintANumberOfItsKindAsTheInterfaceReadsIt) {
  const Json table = odd_number_table();
  for (const auto& [kind, pointer] : table["printedAt"].items()) {
    // The table names one pointer for each kind, and the first place with that pointer supplies
    // the document and record to render.
    auto place = std::find_if(table["places"].begin(), table["places"].end(),
                              [&](const Json& candidate) { return candidate["pointer"] == pointer; });
    ASSERT_NE(place, table["places"].end()) << kind;
    for (const Json& sound : table["kinds"][kind]["sound"]) {
      auto document = render(state_with(*place, sound[0]), *place);
      // Unlike the test above, a refusal over sums is not tolerated here, so a place listed in
      // printedAt must accept every sound value of its kind without breaking a total.
      ASSERT_TRUE(document.ok()) << kind << " " << sound[0].dump() << ": " << document.error();
      Lines lines = printed_lines(document->bytes);
      EXPECT_NE(std::find(lines.begin(), lines.end(), sound[1].get<std::string>()), lines.end())
          << kind << " " << sound[0].dump() << " prints " << sound[1];
    }
  }
}

TEST(BusinessDocuments, LeaveOutAnEquipmentChargeThatIsNotSet) {
  Json state = fixture_workspace();
  // The two ways of being unset are both covered: the key is missing from the request and null in
  // the invoice.
  state["requests"][0].erase("equipmentChargeCents");
  state["orders"][0]["invoice"]["equipmentChargeCents"] = nullptr;
  // The total has to drop by the 1,500.00 charge, from 11,500.00 to 10,000.00 or 1000000 cents.
  // With the old total the invoice would be refused for not adding up, and the missing line could
  // not be checked.
  state["orders"][0]["invoice"]["grandTotalCents"] = 1000000;
  for (const auto& document : {render_quotation_pdf(state, "r-1"), render_invoice_pdf(state, "o-1")}) {
    ASSERT_TRUE(document.ok()) << document.error();
    Lines lines = printed_lines(document->bytes);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& line) { return line.starts_with("Equipment Charge"); }), 0);
  }
}

// Invoices whose figures are each of their kind but do not add up; the same
// table checks the interface's refusals and its mending.
TEST(InvoicePdf, RefusesFiguresThatDoNotAddUpNamingTheFirst) {
  const Json table = Json::parse(pdf_test::read_file(std::string(QUORIN_TEST_SOURCE_DIR) + "/fixtures/invoice_sums.json"));
  for (const Json& c : table["cases"]) {
    Json place = c;
    // The cases leave out the document kind because all of them are invoices, yet state_with and
    // render both read it, so it is added to a copy of the case.
    place["document"] = "invoice";
    auto document = render(state_with(place, c["value"]), place);
    ASSERT_FALSE(document.ok()) << c["pointer"] << " = " << c["value"].dump();
    EXPECT_EQ(document.error(), c["refusal"].get<std::string>()) << c["pointer"];

    // The mending starts from the same faulty state and applies the case's corrections on top,
    // each pointer relative to the order. That the result prints shows the refusal came from the
    // sums and that these corrections are enough to clear it.
    Json mended = state_with(place, c["value"]);
    for (Json& order : mended["orders"]) {
      if (order["id"] != c["record"]) continue;
      for (const auto& [pointer, value] : c["mended"].items()) order[Json::json_pointer(pointer)] = value;
    }
    auto printed = render(mended, place);
    EXPECT_TRUE(printed.ok()) << c["pointer"] << " mended: " << printed.error();
  }
}

// An order without an invoice, an unknown id, orders that are not a list and an invoice that is
// text instead of an object all give one message. Quotations, by contrast, have separate messages
// for a missing and an unpriced record.
TEST(InvoicePdf, RefusesOrdersWithoutAnInvoice) {
  Json fixture = fixture_workspace();
  for (const auto& [state, id] : std::vector<std::pair<Json, std::string>>{
           {fixture, "o-3"},
           {fixture, "missing"},
           {Json::parse(R"({"orders": {}})"), "o-1"},
           {Json::parse(R"({"orders": [{"id": "o-1", "invoice": "INV-1"}]})"), "o-1"},
       }) {
    auto document = render_invoice_pdf(state, id);
    ASSERT_FALSE(document.ok()) << id;
    EXPECT_EQ(document.error(), "Generate The Invoice First.");
  }
}

}  // namespace
}  // namespace quorin
