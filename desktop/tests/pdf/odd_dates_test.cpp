/*
 * Stores odd, blank and sound values in the date and time members of the fixture records and
 * compares what the rendered documents print. The table in odd_dates.json drives both tests: a
 * place names the document, record and member, and its kind names the values to try. Each value
 * goes into a fresh copy of the fixture, which is rendered, read back as text lines and held
 * against a baseline derived from the untouched fixture. Refusals are turned into lines too, so
 * one comparison covers both outcomes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pdf/invoice_pdf.h"
#include "pdf/quotation_pdf.h"
#include "pdf/run_sheet_pdf.h"
#include "pdf_tools.h"

namespace quorin {
namespace {

using pdf_test::fixture_workspace;
using pdf_test::printed_lines;
using Lines = std::vector<std::string>;

// Every date and time the business documents print, by kind, with the
// values another tool may have stored there.
Json odd_date_table() {
  return Json::parse(pdf_test::read_file(std::string(QUORIN_TEST_SOURCE_DIR) + "/fixtures/odd_dates.json"));
}

// The record of `place` in `state`.
Json& record_of(Json& state, const Json& place) {
  // Returns a reference into `state`, so a change made through it changes the state itself; the
  // state must outlive it.
  for (Json& record : state[place["list"].get<std::string>()]) {
    if (record["id"] == place["record"]) return record;
  }
  throw std::runtime_error("no fixture record " + place["record"].dump());
}

// The fixture state with `value` stored where `place` points, or the member
// taken out when there is no value.
Json state_with(const Json& place, const std::optional<Json>& value) {
  Json state = fixture_workspace();
  // The pointer is relative to the record, not to the whole state.
  Json::json_pointer pointer(place["pointer"].get<std::string>());
  Json& record = record_of(state, place);
  if (value) {
    record[pointer] = *value;
  } else {
    // Erasing needs the enclosing object and the last key apart: for "/a/b", "b" is erased from
    // "/a", and for "/a" the parent is the record itself.
    record[pointer.parent_pointer()].erase(pointer.back());
  }
  return state;
}

Result<GeneratedDocument> render(const Json& state, const Json& place) {
  const std::string document = place["document"].get<std::string>();
  if (document == "quotation") return render_quotation_pdf(state, place["record"].get<std::string>());
  if (document == "invoice") return render_invoice_pdf(state, place["record"].get<std::string>());
  // record_of needs a state it may modify, hence the copy. Run sheets are looked up by date, not
  // by id, so the date is taken from the record as it now stands.
  Json copy = state;
  return render_run_sheet_pdf(state, record_of(copy, place)["date"].get<std::string>());
}

Lines lines_of(const Json& state, const Json& place) {
  auto document = render(state, place);
  // A refused render becomes a single line holding its message, which lets a test expect a refusal
  // as it would expect printed text.
  return document.ok() ? printed_lines(document->bytes) : Lines{document.error()};
}

// The fixture's lines with the place's `shows` lines put back as `absent`.
Lines absent_lines(const Json& place) {
  Lines lines = lines_of(fixture_workspace(), place);
  Lines shows = place["shows"].get<Lines>();
  // Finds `shows` as one unbroken run of lines. With lines A, B, C, shows B and absent X, the
  // result is A, X, C; an empty `absent` simply closes the gap.
  auto at = std::search(lines.begin(), lines.end(), shows.begin(), shows.end());
  if (at == lines.end()) return {"the fixture prints no " + place["shows"].dump()};
  Lines absent = place["absent"].get<Lines>();
  at = lines.erase(at, at + static_cast<std::ptrdiff_t>(shows.size()));
  lines.insert(at, absent.begin(), absent.end());
  return lines;
}

TEST(BusinessDocuments, ReadADateOrTimeNotOfItsKindAsAbsent) {
  const Json table = odd_date_table();
  for (const Json& place : table["places"]) {
    const Json& kind = table["kinds"][place["kind"].get<std::string>()];
    const Lines absent = absent_lines(place);
    const std::string where = place["document"].get<std::string>() + place["pointer"].get<std::string>();
    EXPECT_EQ(lines_of(state_with(place, std::nullopt), place), absent) << where << " missing";
    for (const Json& blank : kind["blank"]) {
      EXPECT_EQ(lines_of(state_with(place, blank), place), absent) << where << " = " << blank.dump();
    }
    // Blank values must read as absent everywhere, but a wrong value may make the document refuse
    // where the place lists a refusal.
    const Lines odd_reading = place.contains("refusal") ? Lines{place["refusal"].get<std::string>()} : absent;
    for (const Json& odd : kind["odd"]) {
      EXPECT_EQ(lines_of(state_with(place, odd), place), odd_reading) << where << " = " << odd.dump();
    }
  }
}

TEST(BusinessDocuments, PrintADateOrTimeOfItsKind) {
  const Json table = odd_date_table();
  for (const Json& place : table["places"]) {
    for (const Json& sound : table["kinds"][place["kind"].get<std::string>()]["sound"]) {
      // Each sound entry is a pair: the value to store, then the text that some printed line must
      // contain.
      Lines lines = lines_of(state_with(place, sound[0]), place);
      const std::string shown = sound[1].get<std::string>();
      EXPECT_NE(lines, absent_lines(place)) << place["pointer"] << " = " << sound[0].dump();
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [&](const std::string& line) { return line.find(shown) != std::string::npos; }))
          << place["pointer"] << " = " << sound[0].dump() << " prints " << shown;
    }
  }
}

}  // namespace
}  // namespace quorin
