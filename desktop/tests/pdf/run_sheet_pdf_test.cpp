/*
 * Checks the daily run sheet end to end: a JSON state goes through render_run_sheet_pdf, and the
 * text read back from the PDF is compared with the expected lines. The tests share day_state,
 * which puts a hand-made list of orders over the fixture workspace, and several of them go through
 * sheet_lines, which renders, checks the file name and extracts the lines. The remaining tests
 * look at refusals, where the result carries an error message instead of a document, and at the
 * two helpers is_calendar_date and run_sheet_includes directly. The orders in day_state are chosen
 * so that each shows a different rule, so changing one affects several tests.
 */
#include "pdf/run_sheet_pdf.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "pdf/stored_dates.h"
#include "pdf_tools.h"

namespace quorin {
namespace {

using pdf_test::fixture_workspace;
using pdf_test::printed_lines;
using Lines = std::vector<std::string>;

// The function returns a value, so it cannot use ASSERT; a failed render is recorded with EXPECT
// and an empty list is returned instead of reading a document that is not there. The page count is
// handed to printed_lines with the bytes.
Lines sheet_lines(const Json& state, const std::string& date, int pages = 1) {
  auto document = render_run_sheet_pdf(state, date);
  EXPECT_TRUE(document.ok()) << document.error();
  if (!document.ok()) return {};
  EXPECT_EQ(document->file_name, "Daily-Run-Sheet-" + date + ".pdf");
  return printed_lines(document->bytes, pages);
}

// Four of these entries belong on the sheet of 2026-05-04. WO-0105 and WO-0106 drop out through
// "Cancelled" and "Missed", WO-0107 is on the next day, and the closing string is no order at all.
// The list is deliberately out of time order so that sorting shows.
Json day_state() {
  Json state = fixture_workspace();
  // Only the orders are replaced; the names behind ids such as c-2, e-2 and q-1 still come from
  // the fixture workspace.
  state["orders"] = Json::parse(R"([
    {"id": "d-1", "number": "WO-0101", "date": "2026-05-04", "time": "09:30", "status": "Scheduled",
     "clientId": "c-2", "siteId": "s-1", "serviceName": "Chiller Check", "equipmentIds": ["q-404"], "assetId": "a-1"},
    {"id": "d-2", "number": "WO-0102", "date": "2026-05-04", "status": "Open", "serviceName": "Survey"},
    {"id": "d-3", "number": "WO-0103", "date": "2026-05-04", "time": "08:15", "status": "In Progress",
     "customerSnapshot": {"name": "Nimal Perera", "addressLine1": "45 Temple Lane", "addressLine2": "Off Hill St", "city": "Kandy", "postalCode": "20000"},
     "clientId": "c-2", "employeeId": "e-2", "serviceName": "AC Repair", "zoneName": "Central",
     "equipmentSnapshot": [{"number": "EQP-0001", "name": "Split AC", "model": "AR12", "serial": "SN-991"}],
     "equipmentIds": ["q-2"], "actionInstructions": "Bring the long ladder"},
    {"id": "d-4", "number": "WO-0104", "date": "2026-05-04", "time": "09:30", "status": "cancelled",
     "employeeId": "nobody", "serviceName": "Same Time", "equipmentIds": ["q-2", 7, "q-1"]},
    {"id": "d-5", "number": "WO-0105", "date": "2026-05-04", "time": "07:00", "status": "Cancelled"},
    {"id": "d-6", "number": "WO-0106", "date": "2026-05-04", "time": "07:30", "visitStatus": "Missed"},
    {"id": "d-7", "number": "WO-0107", "date": "2026-05-05", "time": "07:45", "status": "Scheduled"},
    "not an order"
  ])");
  return state;
}

// An order without a time sorts first, then 08:15, then the two at 09:30, which keep their order
// in the state: WO-0101 before WO-0104. Customer and Address are printed even when blank, while
// Employee, Service Zone, Equipment and Action Instructions appear only when there is something to
// show. WO-0103 shows that snapshots win over ids: it prints Nimal Perera although its clientId is
// c-2, and the split AC although its equipmentIds name q-2. In WO-0104 the unknown employee and
// the number 7 among the equipment ids are passed over without an error.
TEST(RunSheetPdf, ListsTheDayInOrderOfStartTime) {
  EXPECT_EQ(sheet_lines(day_state(), "2026-05-04"), (Lines{
                                                        "Lanka Cool Services",
                                                        "Daily Run Sheets",
                                                        "Date: 2026-05-04",
                                                        "4 Work Orders",
                                                        "Work Order: WO-0102",
                                                        "Time: Unscheduled",
                                                        "Customer:",
                                                        "Address:",
                                                        "Service: Survey",
                                                        "Status: Open",
                                                        "Work Order: WO-0103",
                                                        "Time: 08:15",
                                                        "Customer: Nimal Perera",
                                                        "Address: 45 Temple Lane, Off Hill St, Kandy, 20000",
                                                        "Service: AC Repair",
                                                        "Employee: Dilani Fernando",
                                                        "Service Zone: Central",
                                                        "Equipment: EQP-0001 - Split AC (AR12) / SN-991",
                                                        "Action Instructions: Bring the long ladder",
                                                        "Status: In Progress",
                                                        "Work Order: WO-0101",
                                                        "Time: 09:30",
                                                        "Customer: Harbour Hotel",
                                                        "Address: Harbour Road, Galle, 80000",
                                                        "Service: Chiller Check",
                                                        "Equipment: Rooftop Chiller / CH-7",
                                                        "Status: Scheduled",
                                                        "Work Order: WO-0104",
                                                        "Time: 09:30",
                                                        "Customer:",
                                                        "Address:",
                                                        "Service: Same Time",
                                                        "Equipment: EQP-0002 - Ladder",
                                                        "Equipment: EQP-0001 - Split AC (AR12) / SN-991",
                                                        "Status: cancelled",
                                                    }));
}

TEST(RunSheetPdf, EmptyDayStillGivesASheet) {
  Json state = day_state();
  // A company name that is present but blank gives no heading line, whereas the empty state
  // further down, with no settings at all, falls back to "QUORIN".
  state["settings"]["name"] = "";
  EXPECT_EQ(sheet_lines(state, "2026-05-06"),
            (Lines{"Daily Run Sheets", "Date: 2026-05-06", "0 Work Orders", "No Work Orders For This Date"}));
  EXPECT_EQ(sheet_lines(Json::object(), "2024-02-29"),
            (Lines{"QUORIN", "Daily Run Sheets", "Date: 2024-02-29", "0 Work Orders", "No Work Orders For This Date"}));
  // Index 3 is the count line, after company name, title and date. The wording stays plural for a
  // single order.
  EXPECT_EQ(sheet_lines(day_state(), "2026-05-05")[3], "1 Work Orders");
}

// At 43 lines a page, six pages hold 258 of the 285 lines, and the remaining 27 need the seventh.
TEST(RunSheetPdf, ManyOrdersRunOverSeveralPages) {
  Json state = Json::object();
  // All orders share one time, so the first one printed is also the first one in the state.
  for (int i = 0; i < 40; ++i) {
    state["orders"].push_back({{"id", "x" + std::to_string(i)}, {"number", "WO-" + std::to_string(1000 + i)},
                               {"date", "2026-06-01"}, {"time", "10:00"}, {"status", "Scheduled"}});
  }
  // 5 heading lines and 7 lines an order: 285 printed lines, so 7 pages.
  Lines lines = sheet_lines(state, "2026-06-01", 7);
  EXPECT_EQ(lines[3], "40 Work Orders");
  EXPECT_EQ(lines[4], "Work Order: WO-1000");
  // The last order's closing line must survive the page breaks; a cut-off last page would end on
  // something else.
  EXPECT_EQ(lines.back(), "Status: Scheduled");
}

// Both the shape and the calendar count: four, two and two digits joined by hyphens, with no
// spaces around them, and a day that exists. 1900 is divisible by 100 but not by 400, so it has no
// 29 February, while 2000 has one.
TEST(RunSheetPdf, RefusesDatesThatAreNotCalendarDays) {
  for (const char* date : {"2023-02-29", "2024-2-9", "2024-02-29 ", " 2024-02-29", "2024-13-01", "2024-00-10",
                           "2024-04-31", "2024/04/01", "", "20240401", "2024-04-0a", "1900-02-29"}) {
    // The state does have orders, so the refusal comes from the date alone.
    auto document = render_run_sheet_pdf(day_state(), date);
    ASSERT_FALSE(document.ok()) << date;
    EXPECT_EQ(document.error(), "Choose A Valid Run Sheet Date.") << date;
  }
  // The first and last four-digit years mark the ends of the accepted range tried here.
  for (const char* date : {"2024-02-29", "2000-02-29", "0001-01-01", "9999-12-31"}) {
    EXPECT_TRUE(is_calendar_date(date)) << date;
  }
}

// The date must be the same text, so a date with a time after it or a number does not match. The
// statuses are compared with their capitals: "Cancelled" takes an order off the sheet, but
// "cancelled" leaves it on, as WO-0104 shows in the full sheet.
TEST(RunSheetPdf, IncludesOnlyOrdersOfTheDayThatStillRun) {
  struct Case {
    const char* order;
    bool included;
  };
  for (const Case& c : std::vector<Case>{
           {R"({"date": "2026-05-04"})", true},
           {R"({"date": "2026-05-04", "status": "cancelled"})", true},
           {R"({"date": "2026-05-04", "visitStatus": "missed"})", true},
           {R"({"date": "2026-05-04", "status": "Cancelled"})", false},
           {R"({"date": "2026-05-04", "visitStatus": "Missed"})", false},
           {R"({"date": "2026-05-04T00:00"})", false},
           {R"({"date": 20260504})", false},
           {R"({})", false},
       }) {
    EXPECT_EQ(run_sheet_includes(Json::parse(c.order), "2026-05-04"), c.included) << c.order;
  }
}

// The day's sheet with WO-0102 (which has no time) given `time`, and WO-0107
// of the next day and the cancelled WO-0105 given `elsewhere`.
Result<GeneratedDocument> sheet_with_times(const Json& time, const Json& elsewhere) {
  // Each call builds a new state, so times set for one case do not carry over to the next.
  Json state = day_state();
  for (Json& order : state["orders"]) {
    // The list ends with a plain string, which has no id to look up.
    if (!order.is_object()) continue;
    if (order["id"] == "d-2") order["time"] = time;
    if (order["id"] == "d-5" || order["id"] == "d-7") order["time"] = elsewhere;
  }
  return render_run_sheet_pdf(state, "2026-05-04");
}

// A time that is set but malformed refuses the whole sheet instead of printing the order as
// unscheduled, and the message names the order so that the user can find it.
TEST(RunSheetPdf, RefusesATimeThatIsNoStartTimeNamingTheOrder) {
  const Json sound_time = "10:00";
  // These are JSON texts, parsed before use: 900 becomes a number, while "9:00" with its inner
  // quotes becomes a string that lacks the leading zero.
  for (const char* odd : {"900", "[\"09:00\"]", "\"25:00\"", "\"9:00\"", "\"09:60\"", "\"09:00 \"", "true", "{\"h\": 9}"}) {
    auto document = sheet_with_times(Json::parse(odd), sound_time);
    ASSERT_FALSE(document.ok()) << odd;
    EXPECT_EQ(document.error(), "Visit Time Of WO-0102 Is Not A Valid Time. Open The Work Order And Save It To Correct It.") << odd;
    // The same bad value on orders that are not printed must not block the day; otherwise one old
    // cancelled order could stop the sheet.
    EXPECT_TRUE(sheet_with_times(sound_time, Json::parse(odd)).ok()) << odd << " on an order off the sheet";
  }
  // Empty text and null both count as no time given, so they print as unscheduled and are not
  // refused.
  for (const char* unset : {"\"\"", "null"}) {
    auto document = sheet_with_times(Json::parse(unset), sound_time);
    ASSERT_TRUE(document.ok()) << unset << ": " << document.error();
    Lines lines = printed_lines(document->bytes);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Time: Unscheduled"), lines.end()) << unset;
  }
  // The first and last minute of the day are both accepted, and the text is printed as it was
  // stored.
  for (const char* time : {"00:00", "23:59", "09:05"}) {
    auto document = sheet_with_times(time, sound_time);
    ASSERT_TRUE(document.ok()) << time << ": " << document.error();
    Lines lines = printed_lines(document->bytes);
    EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("Time: ") + time), lines.end()) << time;
  }
}

}  // namespace
}  // namespace quorin
