// Clock days follow Asia/Colombo (UTC+05:30); run-tz-tests.mjs reruns these under several zones.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { attendancePayout, buildAttendanceEntry, checkAttendanceList, checkClockRecord, clockInOut, clockTotals, storedStandardMinutes } from "./attendance";
import type { AttendanceEntry, Employee } from "../state/storedRecords";
import type { JsonRecord } from "../values/json";

const kavi: Employee = { id: "kavi", name: "Kavi", active: true, hourlyLaborCostCents: 150000 };
const nuwan: Employee = { id: "nuwan", name: "Nuwan", active: true };
const retired: Employee = { id: "old", name: "Old", active: false };
const at = (iso: string) => Date.parse(iso);

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date("2025-03-10T12:00:00.000Z"));
});
afterEach(() => {
  vi.useRealTimers();
});

describe("buildAttendanceEntry", () => {
  const manual = (overrides: JsonRecord = {}): JsonRecord => ({
    employeeId: "kavi",
    date: "2025-03-10",
    status: "Present",
    checkIn: "08:30",
    checkOut: "17:15",
    overtime: "0",
    ...overrides,
  });

  it.each<[JsonRecord, number, number]>([
    [{ overtime: "0.75" }, 525, 45],
    [{ overtime: "0.01" }, 525, 1],
    [{ overtime: "" }, 525, 0],
    [{ overtime: undefined }, 525, 0],
    [{ overtime: ".5" }, 525, 30],
    [{ overtime: "8.75" }, 525, 525],
    [{ checkIn: "", checkOut: "" }, 0, 0],
    [{ status: "Absent", checkIn: "", checkOut: "" }, 0, 0],
    [{ status: "Leave", checkIn: "", checkOut: "", overtime: "0.00" }, 0, 0],
  ])("%j gives %i worked and %i overtime minutes", (overrides, total, overtime) => {
    const entry = buildAttendanceEntry(manual(overrides), kavi);
    expect(entry).toMatchObject({ totalMinutes: total, overtimeMinutes: overtime });
  });

  it.each<[JsonRecord, Employee | null, string]>([
    [{}, null, "Choose A Valid Employee, Date And Status."],
    [{ date: "2025-02-30" }, kavi, "Choose A Valid Employee, Date And Status."],
    [{ status: "Late" }, kavi, "Choose A Valid Employee, Date And Status."],
    [{ checkOut: "" }, kavi, "Enter Valid Check-In And Check-Out Times In Order."],
    [{ checkIn: "17:15", checkOut: "08:30" }, kavi, "Enter Valid Check-In And Check-Out Times In Order."],
    [{ checkIn: "08:30", checkOut: "08:30" }, kavi, "Enter Valid Check-In And Check-Out Times In Order."],
    [{ checkIn: "8:30" }, kavi, "Enter Valid Check-In And Check-Out Times In Order."],
    [{ status: "Absent" }, kavi, "Absent And Leave Entries Cannot Include Worked Hours."],
    [{ status: "Leave", checkIn: "", checkOut: "", overtime: "1" }, kavi, "Absent And Leave Entries Cannot Include Worked Hours."],
    [{ overtime: "1.234" }, kavi, "Enter Valid Overtime Hours."],
    [{ overtime: "-1" }, kavi, "Enter Valid Overtime Hours."],
    [{ overtime: "1h" }, kavi, "Enter Valid Overtime Hours."],
    [{ overtime: "9" }, kavi, "Overtime Cannot Exceed Total Worked Hours."],
  ])("%j refuses with %j", (overrides, employee, message) => {
    expect(() => buildAttendanceEntry(manual(overrides), employee)).toThrow(message);
  });

  it("writes exactly the entry's fields, with the rate of the stored entry, else the employee's", () => {
    const fresh = buildAttendanceEntry(manual({ extra: "dropped" }), kavi);
    expect(fresh).toEqual({
      id: fresh.id,
      employeeId: "kavi",
      date: "2025-03-10",
      status: "Present",
      checkIn: "08:30",
      checkOut: "17:15",
      totalMinutes: 525,
      overtimeMinutes: 0,
      rateCents: 150000,
      updatedAt: "2025-03-10T12:00:00.000Z",
    });
    const stored = { ...fresh, id: "entry-1", rateCents: 90000 };
    expect(buildAttendanceEntry(manual(), kavi, stored)).toMatchObject({ id: "entry-1", rateCents: 90000 });
    expect(buildAttendanceEntry(manual(), nuwan).rateCents).toBeNull();
  });

  it("checks a clock entry by its own rules", () => {
    const entry = clockInOut([], kavi, "in", at("2025-03-10T03:00:00.000Z"));
    expect(buildAttendanceEntry(entry, kavi)).toEqual(entry);
    expect(() => buildAttendanceEntry({ ...entry, totalMinutes: 5 }, kavi)).toThrow("Worked Hours And Overtime Must Match The Clock Records.");
  });
});

describe("clockInOut", () => {
  it("keeps a stretch across Colombo midnight on the day it began", () => {
    const clockedIn = clockInOut([], kavi, "in", at("2025-03-10T18:20:00.000Z"));
    expect(clockedIn).toMatchObject({ date: "2025-03-10", checkIn: "23:50", checkOut: "", status: "Present", clockVersion: 1, totalMinutes: 0, rateCents: 150000, standardMinutes: 480 });
    const clockedOut = clockInOut([clockedIn], kavi, "out", at("2025-03-10T18:50:00.000Z"));
    expect(clockedOut).toMatchObject({ id: clockedIn.id, date: "2025-03-10", checkIn: "23:50", checkOut: "00:20", totalMinutes: 30, overtimeMinutes: 0 });
    expect(clockedOut.sessions).toEqual([{ start: "2025-03-10T18:20:00.000Z", end: "2025-03-10T18:50:00.000Z" }]);
    const nextDay = clockInOut([clockedOut], kavi, "in", at("2025-03-11T02:30:00.000Z"));
    expect(nextDay.id).not.toBe(clockedIn.id);
    expect(nextDay).toMatchObject({ date: "2025-03-11", checkIn: "08:00" });
  });

  it("counts time beyond the standard day as overtime", () => {
    const clockedIn = clockInOut([], kavi, "in", at("2025-03-10T02:30:00.000Z"));
    const clockedOut = clockInOut([clockedIn], kavi, "out", at("2025-03-10T11:30:00.000Z"));
    expect(clockedOut).toMatchObject({ totalMinutes: 540, overtimeMinutes: 60, checkOut: "17:00" });
    expect(clockTotals(clockedOut)).toEqual({ totalMinutes: 540, overtimeMinutes: 60, regularMinutes: 480 });
  });

  it("uses the given standard day for a new entry and keeps an entry's own", () => {
    const clockedIn = clockInOut([], kavi, "in", at("2025-03-10T02:30:00.000Z"), 420);
    expect(clockedIn.standardMinutes).toBe(420);
    expect(clockInOut([clockedIn], kavi, "out", at("2025-03-10T10:00:00.000Z"), 600)).toMatchObject({ standardMinutes: 420, totalMinutes: 450, overtimeMinutes: 30 });
  });

  it("turns an absence without minutes into the clock entry", () => {
    const absent = buildAttendanceEntry({ employeeId: "kavi", date: "2025-03-10", status: "Absent", overtime: "0" }, kavi);
    const stored = { ...absent, rateCents: 70000 };
    const clockedIn = clockInOut([stored], kavi, "in", at("2025-03-10T04:00:00.000Z"));
    expect(clockedIn).toMatchObject({ id: absent.id, status: "Present", clockVersion: 1, rateCents: 70000 });
  });

  it.each<[string, () => AttendanceEntry]>([
    ["This Employee Is Already Clocked In.", () => {
      const open = clockInOut([], kavi, "in", at("2025-03-10T03:00:00.000Z"));
      return clockInOut([open], kavi, "in", at("2025-03-10T04:00:00.000Z"));
    }],
    ["This Employee Is Already Clocked In.", () => {
      const yesterday = clockInOut([], kavi, "in", at("2025-03-09T03:00:00.000Z"));
      return clockInOut([yesterday], kavi, "in", at("2025-03-10T03:00:00.000Z"));
    }],
    ["Attendance Is Finished For This Day.", () => {
      const open = clockInOut([], kavi, "in", at("2025-03-10T03:00:00.000Z"));
      const done = clockInOut([open], kavi, "out", at("2025-03-10T05:00:00.000Z"));
      return clockInOut([done], kavi, "in", at("2025-03-10T06:00:00.000Z"));
    }],
    ["Clock In Before Clocking Out.", () => clockInOut([], kavi, "out", at("2025-03-10T03:00:00.000Z"))],
    ["The Current Time Precedes Clock-In.", () => {
      const open = clockInOut([], kavi, "in", at("2025-03-10T03:00:00.000Z"));
      return clockInOut([open], kavi, "out", at("2025-03-10T02:59:00.000Z"));
    }],
    ["This Day Has A Historical Attendance Entry. It Cannot Be Replaced By Clocking.", () => {
      const manual = buildAttendanceEntry({ employeeId: "kavi", date: "2025-03-10", status: "Present", overtime: "0" }, kavi);
      return clockInOut([manual], kavi, "in", at("2025-03-10T03:00:00.000Z"));
    }],
    ["Choose An Active Employee.", () => clockInOut([], retired, "in", at("2025-03-10T03:00:00.000Z"))],
    ["Choose An Active Employee.", () => clockInOut([], null, "out", at("2025-03-10T03:00:00.000Z"))],
    ["Choose Clock In Or Clock Out.", () => clockInOut([], kavi, "lunch", at("2025-03-10T03:00:00.000Z"))],
  ])("refuses with %j", (message, run) => {
    expect(run).toThrow(message);
  });

  it("lets an inactive employee clock out of an open stretch", () => {
    const open = clockInOut([], kavi, "in", at("2025-03-10T03:00:00.000Z"));
    expect(clockInOut([open], { ...kavi, active: false }, "out", at("2025-03-10T04:00:00.000Z")).totalMinutes).toBe(60);
  });

  // The whole list is checked again after each of 600 steps, some 20,000 entry
  // checks in all: on a loaded machine that can outlast vitest's default 5 s.
  it("only gives entries that pass their own checks, over random clocking", { timeout: 30_000 }, () => {
    let seed = 20250310;
    const random = () => {
      seed = (seed * 1103515245 + 12345) % 2 ** 31;
      return seed / 2 ** 31;
    };
    const staff = [kavi, nuwan];
    let attendance: AttendanceEntry[] = [];
    let now = at("2025-03-01T00:00:00.000Z");
    let made = 0;
    for (let step = 0; step < 600; step += 1) {
      now += Math.floor(random() * 14 * 60) * 60_000 + Math.floor(random() * 60_000);
      const employee = staff[Math.floor(random() * staff.length)];
      const direction = random() < 0.5 ? "in" : "out";
      let entry: AttendanceEntry;
      try {
        entry = clockInOut(attendance, employee, direction, now);
      } catch {
        continue;
      }
      made += 1;
      expect(checkClockRecord(entry, employee)).toEqual(entry);
      attendance = attendance.some((e) => e.id === entry.id) ? attendance.map((e) => (e.id === entry.id ? entry : e)) : [...attendance, entry];
      checkAttendanceList(attendance, staff);
    }
    expect(made).toBeGreaterThan(100);
  });
});

describe("clockTotals", () => {
  it("counts an open session up to now", () => {
    const entry = { standardMinutes: 480, sessions: [{ start: "2025-03-10T03:00:00.000Z", end: null }] };
    expect(clockTotals(entry, at("2025-03-10T03:59:59.000Z"))).toEqual({ totalMinutes: 59, overtimeMinutes: 0, regularMinutes: 59 });
    expect(clockTotals(entry, at("2025-03-10T12:00:00.000Z"))).toEqual({ totalMinutes: 540, overtimeMinutes: 60, regularMinutes: 480 });
    expect(clockTotals(entry, at("2025-03-10T02:00:00.000Z")).totalMinutes).toBe(0);
  });
});

describe("storedStandardMinutes", () => {
  // Another tool may have stored anything as the regular workday: a clock-in
  // then takes the default instead of a value its entry would be refused for.
  it.each<[unknown, number]>([
    [600, 600],
    [30, 30],
    [1440, 1440],
    [undefined, 480],
    [null, 480],
    [29, 480],
    [1441, 480],
    [1.5, 480],
    ["600", 480],
    [[600], 480],
    [true, 480],
  ])("reads %j as %i", (stored, minutes) => {
    expect(storedStandardMinutes(stored)).toBe(minutes);
  });
});

describe("checkClockRecord", () => {
  const valid = (): JsonRecord => ({
    id: "c1",
    employeeId: "kavi",
    date: "2025-03-10",
    status: "Present",
    clockVersion: 1,
    standardMinutes: 480,
    sessions: [
      { start: "2025-03-10T03:00:00.000Z", end: "2025-03-10T05:00:00.000Z" },
      { start: "2025-03-10T06:00:00.000Z", end: null },
    ],
    totalMinutes: 120,
    overtimeMinutes: 0,
    rateCents: null,
    checkIn: "08:30",
    checkOut: "",
    updatedAt: "2025-03-10T06:00:00.000Z",
  });
  const withSessions = (...sessions: unknown[]) => ({ sessions });

  it("gives a copy of a valid entry", () => {
    const entry = valid();
    const copy = checkClockRecord(entry, kavi);
    expect(copy).toEqual(entry);
    expect(copy.sessions).not.toBe(entry.sessions);
  });

  it.each<[JsonRecord, string]>([
    [{ employeeId: "nuwan" }, "Invalid Clock Attendance Record."],
    [{ date: "2025-3-10" }, "Invalid Clock Attendance Record."],
    [{ status: "Absent" }, "Invalid Clock Attendance Record."],
    [{ sessions: [] }, "Invalid Clock Attendance Record."],
    [{ sessions: Array(101).fill({ start: "2025-03-10T03:00:00.000Z", end: "2025-03-10T03:00:00.000Z" }) }, "Invalid Clock Attendance Record."],
    [{ standardMinutes: 20 }, "Invalid Clock Attendance Record."],
    [{ standardMinutes: 480.5 }, "Invalid Clock Attendance Record."],
    [withSessions({ start: "2025-03-10T03:00:00Z", end: null }), "Clock Times Must Be In Order."],
    [withSessions({ start: "2025-03-10T03:00:00.000Z", end: "2025-03-10T02:00:00.000Z" }), "Clock Times Must Be In Order."],
    [withSessions({ start: "2025-03-10T03:00:00.000Z", end: "2025-03-10T05:00:00.000Z" }, { start: "2025-03-10T04:00:00.000Z", end: null }), "Clock Times Must Be In Order."],
    [withSessions({ start: "2025-03-10T03:00:00.000Z", end: null }, { start: "2025-03-10T04:00:00.000Z", end: null }), "Clock Times Must Be In Order."],
    [withSessions({ start: "2025-03-10T03:00:00.000Z" }), "Clock Times Must Be In Order."],
    [withSessions("2025-03-10T03:00:00.000Z"), "Clock Times Must Be In Order."],
    [withSessions({ start: "2025-03-09T18:29:00.000Z", end: null }), "Clock-In Date Does Not Match This Attendance Day."],
    [{ totalMinutes: 121 }, "Worked Hours And Overtime Must Match The Clock Records."],
    [{ overtimeMinutes: 1 }, "Worked Hours And Overtime Must Match The Clock Records."],
    [{ rateCents: -1 }, "Invalid Attendance Rate."],
    [{ rateCents: 1.5 }, "Invalid Attendance Rate."],
  ])("%j refuses with %j", (overrides, message) => {
    const entry = { ...valid(), ...overrides };
    if (overrides.sessions && !("totalMinutes" in overrides)) entry.totalMinutes = 0;
    expect(() => checkClockRecord(entry, kavi)).toThrow(message);
  });

  it("accepts a session that starts where the last one ended and a first clock-in just after Colombo midnight", () => {
    const touching = withSessions({ start: "2025-03-09T18:30:00.000Z", end: "2025-03-09T19:00:00.000Z" }, { start: "2025-03-09T19:00:00.000Z", end: null });
    expect(() => checkClockRecord({ ...valid(), ...touching, totalMinutes: 30 }, kavi)).not.toThrow();
  });
});

describe("attendancePayout", () => {
  const day = (totalMinutes: number, rateCents: number | null, overtimeMinutes = 0) => ({ totalMinutes, overtimeMinutes, rateCents }) as AttendanceEntry;
  it.each<[AttendanceEntry[], number | null]>([
    [[day(90, 1000)], 1500],
    [[day(1, 1)], 0],
    [[day(30, 1)], 1],
    [[day(29, 1)], 0],
    [[day(60, 100), day(30, 200)], 200],
    [[day(0, null), day(60, 6000)], 6000],
    [[day(60, 6000), day(15, null)], null],
    [[], 0],
  ])("%j pays %j", (entries, payout) => {
    expect(attendancePayout(entries).payoutCents).toBe(payout);
  });

  it("totals the minutes even when the payout is unknown", () => {
    expect(attendancePayout([day(540, null, 60), day(300, 100)])).toEqual({ regularMinutes: 780, overtimeMinutes: 60, totalMinutes: 840, payoutCents: null });
  });
});

describe("checkAttendanceList", () => {
  const present = buildAttendanceEntry({ employeeId: "kavi", date: "2025-03-08", status: "Present", checkIn: "08:00", checkOut: "17:00", overtime: "1" }, kavi);
  const open = clockInOut([], kavi, "in", at("2025-03-09T03:00:00.000Z"));
  const later = { ...clockInOut([], kavi, "in", at("2025-03-10T03:00:00.000Z")) };

  it.each<[AttendanceEntry[], string | null]>([
    [[present, open], null],
    [[present, { ...present, id: "again" }], "Duplicate Attendance Entry."],
    [[{ ...present, totalMinutes: 500 }], "Invalid Attendance Hours Or Rate."],
    [[{ ...present, overtimeMinutes: 541 }], "Invalid Attendance Hours Or Rate."],
    [[{ ...present, overtimeMinutes: -1 }], "Invalid Attendance Hours Or Rate."],
    [[{ ...present, rateCents: -5 }], "Invalid Attendance Hours Or Rate."],
    [[{ ...present, employeeId: "ghost" }], "Choose A Valid Employee, Date And Status."],
    [[{ ...present, status: "Absent" }], "Absent And Leave Entries Cannot Include Worked Hours."],
    [[open, later], "Employee Clock Sessions Cannot Overlap."],
    [[open, { ...later, employeeId: "nuwan" }], null],
  ])("%#: checks the list", (entries, message) => {
    const run = () => checkAttendanceList(entries, [kavi, nuwan]);
    if (message === null) expect(run).not.toThrow();
    else expect(run).toThrow(message);
  });

  it("checks an entry that passed once again when its employee is gone", () => {
    checkAttendanceList([present, open], [kavi, nuwan]);
    expect(() => checkAttendanceList([present, open], [{ ...kavi }, nuwan])).not.toThrow();
    expect(() => checkAttendanceList([present], [nuwan])).toThrow("Choose A Valid Employee, Date And Status.");
    expect(() => checkAttendanceList([open], [nuwan])).toThrow("Invalid Clock Attendance Record.");
  });
});
