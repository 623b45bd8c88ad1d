import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { defaultHours } from "../state/settings";
import { requestedVisitFields, requestedVisitIssue, type VisitState } from "./visits";

// 2031-03-08 is a Saturday and 2031-03-09 a Sunday.
function visitState(overrides: Partial<VisitState> = {}): VisitState {
  return {
    settings: { enforceHours: true, hours: defaultHours() },
    attendance: [{ employeeId: "emp", date: "2031-03-05", status: "Leave" }, { employeeId: "emp", date: "2031-03-06", status: "Present" }],
    orders: [
      { id: "wo1", employeeId: "emp", date: "2031-03-04", time: "10:00", duration: 60, status: "Scheduled" },
      { id: "wo2", employeeId: "emp", date: "2031-03-04", time: "14:00", duration: 60, status: "Cancelled" },
      { id: "wo3", employeeId: "emp", date: "2031-03-04", time: "15:00", duration: 60, status: "Scheduled", visitStatus: "Missed" },
    ],
    ...overrides,
  };
}

const slot = (requestedDate: unknown, requestedTime: unknown, duration: unknown = 60, employeeId: unknown = "emp") => ({ requestedDate, requestedTime, duration, employeeId });

describe("requestedVisitIssue", () => {
  it.each([
    ["no slot, not required", slot("", ""), {}, null],
    ["no slot, required", slot("", ""), { required: true }, "Choose A Requested Date."],
    ["a date without a time", slot("2031-03-05", "", 60, ""), {}, null],
    ["a short date", slot("2031-3-05", "10:00"), {}, "Choose A Valid Requested Date And Time."],
    ["a time without a date", slot("", "10:00"), {}, "Choose A Valid Requested Date And Time."],
    ["a time past midnight", slot("2031-03-04", "24:00"), {}, "Choose A Valid Requested Date And Time."],
    ["a number for a time", slot("2031-03-04", 1000), {}, "Choose A Valid Requested Date And Time."],
    ["a day that does not exist", slot("2031-02-30", "10:00"), {}, "Choose A Valid Requested Date."],
    ["a day on leave", slot("2031-03-05", ""), {}, "Employee Is Absent Or On Leave On This Date."],
    ["a present day", slot("2031-03-06", "09:00"), {}, null],
    ["no duration", slot("2031-03-06", "09:00", 0), {}, "Service Duration Must Be Between 0.01 And 1440 Minutes."],
    ["a day and a minute", slot("2031-03-06", "09:00", 1441), {}, "Service Duration Must Be Between 0.01 And 1440 Minutes."],
    ["a Saturday visit ending after closing", slot("2031-03-08", "16:30"), {}, "Requested Visit Falls Outside Business Opening Hours."],
    ["a Saturday visit ending at closing", slot("2031-03-08", "16:00"), {}, null],
    ["a visit before opening", slot("2031-03-08", "07:59"), {}, "Requested Visit Falls Outside Business Opening Hours."],
    ["a Sunday visit", slot("2031-03-09", "10:00"), {}, "Requested Visit Falls Outside Business Opening Hours."],
    ["a visit inside another", slot("2031-03-04", "10:30"), {}, "Employee Has An Overlapping Visit. Choose Another Employee Or Time."],
    ["a visit ending as another starts", slot("2031-03-04", "09:00"), {}, null],
    ["a visit starting as another ends", slot("2031-03-04", "11:00"), {}, null],
    ["a visit over a cancelled one", slot("2031-03-04", "14:00"), {}, null],
    ["a visit over a missed one", slot("2031-03-04", "15:00"), {}, null],
    ["a visit over its own order", slot("2031-03-04", "10:30"), { ignoreOrderId: "wo1" }, null],
    ["another employee's visit", slot("2031-03-04", "10:30", 60, "other"), {}, null],
  ])("%s", (_, visit, options, expected) => {
    expect(requestedVisitIssue(visitState(), visit, options)).toBe(expected);
  });

  it("refuses a time the local clock skips when it moves forward, and keeps it where the clock shows it", () => {
    // 2031-03-09 02:30 does not exist in zones that move their clocks on that night (America/Los_Angeles).
    const shown = new Date(2031, 2, 9, 2, 30).getHours() === 2;
    const state = visitState({ settings: { enforceHours: false, hours: defaultHours() } });
    expect(requestedVisitIssue(state, slot("2031-03-09", "02:30", 60, ""))).toBe(shown ? null : "Choose A Valid Requested Date.");
  });

  it("allows any hours when the business does not enforce them", () => {
    expect(requestedVisitIssue(visitState({ settings: { enforceHours: false, hours: defaultHours() } }), slot("2031-03-09", "23:30", 60, ""))).toBeNull();
  });
});

describe("requestedVisitFields", () => {
  const stored: JsonRecord = { requestedDate: "2031-03-04", requestedTime: "10:00", attachments: [] };

  it("takes the form's values, else the stored request's", () => {
    expect(requestedVisitFields({ requestedTime: "11:00" }, stored)).toEqual({ requestedDate: "2031-03-04", requestedTime: "11:00", attachments: [] });
    expect(requestedVisitFields({}, null)).toEqual({ requestedDate: "", requestedTime: "", attachments: [] });
  });

  it.each([
    [{ requestedDate: 20310304 }, null, "Choose A Valid Requested Date And Time."],
    [{ requestedDate: "2031-02-29" }, null, "Choose A Valid Requested Date."],
    [{ intakeVersion: 3 }, null, "Choose A Requested Date."],
    [{ requestedDate: "" }, { intakeVersion: 3 }, "Choose A Requested Date."],
  ])("refuses %j over %j", (form, storedRequest, message) => {
    expect(() => requestedVisitFields(form, storedRequest)).toThrow(message);
  });
});
