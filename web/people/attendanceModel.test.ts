import { describe, expect, it } from "vitest";
import { buildAttendanceEntry, clockInOut } from "../rules/people/attendance";
import type { AttendanceEntry, Employee } from "../rules/state/storedRecords";
import { dailyRows, earlierOpenShifts, formatDuration, liveEntries, monthlyTotals, parseWorkdayMinutes, WORKDAY_MESSAGE, workdayText } from "./attendanceModel";

// Colombo is UTC+05:30: 08:00 there is 02:30 UTC.
const at = (date: string, time: string) => Date.parse(`${date}T${time}:00+05:30`);
const kavi: Employee = { id: "k", number: "EMP-0002", name: "Kavi Silva", phone: "+94771234567", active: true, hourlyLaborCostCents: 150000 };
const ruwan: Employee = { id: "r", number: "EMP-0003", name: "Ruwan", active: true };
const retired: Employee = { id: "x", number: "EMP-0004", name: "Retired Hand", active: false };

describe("parseWorkdayMinutes", () => {
  it.each<[string, number | null]>([
    ["0.5", 30],
    ["7.3", 438],
    ["8.2", 492],
    ["4.1", 246],
    ["8", 480],
    ["24", 1440],
    [" 8.20 ", 492],
    [".5", 30],
    ["0.25", null],
    ["7.33", null],
    ["24.01", null],
    ["8.205", null],
    ["-1", null],
    ["", null],
    ["eight", null],
  ])("%j", (text, minutes) => {
    if (minutes === null) expect(() => parseWorkdayMinutes(text)).toThrow(WORKDAY_MESSAGE);
    else expect(parseWorkdayMinutes(text)).toBe(minutes);
  });

  it("shows the saved minutes in hours", () => {
    expect([480, 438, 492, 30].map(workdayText)).toEqual(["8", "7.3", "8.2", "0.5"]);
  });
});

describe("formatDuration", () => {
  it.each<[number, string]>([
    [0, "0h 00m"],
    [5, "0h 05m"],
    [485, "8h 05m"],
    [570, "9h 30m"],
    [1500, "25h 00m"],
  ])("%d minutes", (minutes, text) => {
    expect(formatDuration(minutes)).toBe(text);
  });
});

describe("clock totals of a day", () => {
  it("08:00 to 17:30 with an eight-hour workday is 9h 30m worked, 8h 00m regular, 1h 30m overtime", () => {
    const clockedIn = clockInOut([], kavi, "in", at("2026-03-02", "08:00"), 480);
    const out = clockInOut([clockedIn], kavi, "out", at("2026-03-02", "17:30"), 480);
    const { rows } = monthlyTotals([kavi], [out], "2026-03");
    expect([rows[0].totalMinutes, rows[0].regularMinutes, rows[0].overtimeMinutes].map(formatDuration)).toEqual(["9h 30m", "8h 00m", "1h 30m"]);
    expect(rows[0].payoutCents).toBe(1425000);
  });

  it("an open shift counts up to now without a save", () => {
    const open = clockInOut([], kavi, "in", at("2026-03-02", "08:00"), 480);
    const [live] = liveEntries([open], at("2026-03-02", "09:01"));
    expect(live.totalMinutes).toBe(61);
    expect(open.totalMinutes).toBe(0);
  });
});

describe("dailyRows", () => {
  const today = "2026-03-02";
  const clockedIn = clockInOut([], kavi, "in", at(today, "08:00"), 480);
  const finished = clockInOut([clockInOut([], kavi, "in", at(today, "08:00"), 480)], kavi, "out", at(today, "12:00"), 480);
  const absent = buildAttendanceEntry({ employeeId: "k", date: today, status: "Absent" }, kavi);
  const openYesterday = clockInOut([], kavi, "in", at("2026-03-01", "20:00"), 480);
  const row = (entries: AttendanceEntry[], day = today, employee = kavi) =>
    dailyRows({ employees: [employee], entries, day, today, search: "" })[0];

  it.each<[string, AttendanceEntry[], string, string, { label: string; blocked: boolean } | null, boolean]>([
    ["no entry today", [], "Not Clocked In", "", { label: "Clock In", blocked: false }, true],
    ["clocked in today", [clockedIn], "Clocked In", "0h 00m", { label: "Clock Out", blocked: false }, false],
    ["clocked out today", [finished], "Clocked Out", "4h 00m", null, false],
    ["absent today", [absent], "Absent", "0h 00m", { label: "Clock In", blocked: false }, true],
    ["open since yesterday", [openYesterday], "Not Clocked In", "", { label: "Clock In", blocked: true }, true],
  ])("%s", (_name, entries, status, worked, clock, marksAbsence) => {
    const shown = row(entries);
    expect([shown.status, shown.worked, shown.clock, shown.marksAbsence]).toEqual([status, worked, clock, marksAbsence]);
  });

  it("offers no clock on another day and no absence in the future", () => {
    expect(row([], "2026-03-01").clock).toBeNull();
    expect(row([], "2026-03-01").marksAbsence).toBe(true);
    expect(row([], "2026-03-03").marksAbsence).toBe(false);
  });

  it("lists an inactive employee only with an entry that day, and filters by number, name or phone", () => {
    const retiredAbsent = buildAttendanceEntry({ employeeId: "x", date: today, status: "Absent" }, retired);
    const ids = (entries: AttendanceEntry[], search = "") =>
      dailyRows({ employees: [kavi, ruwan, retired], entries, day: today, today, search }).map((r) => r.employee.id);
    expect(ids([])).toEqual(["k", "r"]);
    expect(ids([retiredAbsent])).toEqual(["k", "r", "x"]);
    expect(ids([], " emp-0003")).toEqual(["r"]);
    expect(ids([], "7712")).toEqual(["k"]);
  });

  it("names open shifts of earlier days", () => {
    expect(earlierOpenShifts([kavi], [openYesterday, clockedIn], today).map((shift) => shift.entry.date)).toEqual(["2026-03-01"]);
  });
});

describe("monthlyTotals", () => {
  it("leaves out employees without worked time and prices only months with a rate", () => {
    const ruwanDay = clockInOut([clockInOut([], ruwan, "in", at("2026-04-01", "08:00"))], ruwan, "out", at("2026-04-01", "09:00"));
    const march = monthlyTotals([kavi, ruwan], [ruwanDay], "2026-03");
    expect(march.rows).toEqual([]);
    const april = monthlyTotals([kavi, ruwan], [ruwanDay], "2026-04");
    expect(april.rows.map((r) => [r.employee.id, r.totalMinutes, r.payoutCents])).toEqual([["r", 60, null]]);
    expect(april.priced).toBe(false);
  });
});
