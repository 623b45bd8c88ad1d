// The attendance panel's model: live totals at a moment, the daily rows, the
// monthly totals, the regular workday typed in hours, and durations as text.
import { parseFixed } from "../rules/values/amounts";
import { attendancePayout, clockTotals, isClockEntry, isWorkdayMinutes, storedMinutes, type AttendancePayout } from "../rules/people/attendance";
import type { AttendanceEntry, Employee } from "../rules/state/storedRecords";
import { BUSINESS_TIME_ZONE } from "../rules/values/dates";
import { fail } from "../rules/values/failure";
import { textOf } from "../rules/values/json";

export const WORKDAY_MESSAGE = "Enter A Regular Workday From 0.5 To 24 Hours.";
const WORKDAY_TEXT = /^(?:\d+(?:\.\d{0,2})?|\.\d{1,2})$/;

/** Stored minutes as formatDuration writes them; empty when they are not minutes. */
export function storedDurationText(value: unknown): string {
  const minutes = storedMinutes(value);
  return minutes === null ? "" : formatDuration(minutes);
}

/** 485 minutes read "8h 05m". */
export function formatDuration(minutes: number): string {
  const whole = Math.max(0, Math.floor(minutes));
  return `${Math.floor(whole / 60)}h ${String(whole % 60).padStart(2, "0")}m`;
}

/** The workday field's text of a saved number of minutes. */
export function workdayText(minutes: number): string {
  return String(minutes / 60);
}

/**
 * The minutes of a workday typed in hours. The text is read exactly, as
 * hundredths of an hour, so 8.2 hours are 492 minutes; a workday that is not
 * a whole number of minutes, or outside half an hour to a day, is refused.
 */
export function parseWorkdayMinutes(text: string): number {
  const trimmed = text.trim();
  if (!WORKDAY_TEXT.test(trimmed)) fail(WORKDAY_MESSAGE);
  const hundredths = parseFixed(trimmed, 2, "Regular Workday");
  if ((hundredths * 60) % 100 !== 0) fail(WORKDAY_MESSAGE);
  const minutes = (hundredths * 60) / 100;
  if (!isWorkdayMinutes(minutes)) fail(WORKDAY_MESSAGE);
  return minutes;
}

function isOpenEntry(entry: AttendanceEntry): boolean {
  return isClockEntry(entry) && (entry.sessions ?? []).some((session) => session.end === null || session.end === undefined);
}

/**
 * Entries with the totals of open clock entries taken at `now`: an open
 * session counts up to now. A finished clock entry keeps its stored totals,
 * which the catalog check holds equal to its sessions' totals.
 */
export function liveEntries(entries: readonly AttendanceEntry[], now: number): AttendanceEntry[] {
  return entries.map((entry) => (isOpenEntry(entry) ? { ...entry, ...clockTotals(entry, now) } : entry));
}

/** Clock entries with a session still open. */
export function openEntries(entries: readonly AttendanceEntry[]): AttendanceEntry[] {
  return entries.filter(isOpenEntry);
}

export interface DailyRow {
  employee: Employee;
  entry: AttendanceEntry | undefined;
  clockedIn: boolean;
  status: string;
  worked: string;
  /** The clock button: hidden, or "Clock In" / "Clock Out", and whether an open shift of another day blocks it. */
  clock: { label: "Clock In" | "Clock Out"; blocked: boolean } | null;
  marksAbsence: boolean;
}

export interface DayView {
  employees: readonly Employee[];
  entries: readonly AttendanceEntry[];
  day: string;
  today: string;
  search: string;
}

function isAbsence(entry: AttendanceEntry | undefined): boolean {
  return entry?.status === "Absent" || entry?.status === "Leave";
}

function statusText(entry: AttendanceEntry | undefined, clockedIn: boolean): string {
  if (clockedIn) return "Clocked In";
  if (!entry) return "Not Clocked In";
  return entry.status === "Present" ? "Clocked Out" : entry.status;
}

function searched(employee: Employee, needle: string): boolean {
  return [employee.number, employee.name, employee.phone].some((value) => textOf(value).toLowerCase().includes(needle));
}

/** The day's rows: active employees and those with an entry that day, matching the search. */
export function dailyRows({ employees, entries, day, today, search }: DayView): DailyRow[] {
  const needle = search.trim().toLowerCase();
  const dayEntry = new Map(entries.filter((entry) => entry.date === day).map((entry) => [entry.employeeId, entry]));
  const openOf = new Map(openEntries(entries).map((entry) => [entry.employeeId, entry]));
  return employees
    .filter((employee) => searched(employee, needle) && (employee.active !== false || dayEntry.has(employee.id)))
    .map((employee) => {
      const entry = dayEntry.get(employee.id);
      const open = openOf.get(employee.id);
      const clockedIn = open !== undefined && entry !== undefined && open.id === entry.id;
      const clockable = day === today && (employee.active !== false || clockedIn) && (!entry || clockedIn || isAbsence(entry));
      return {
        employee,
        entry,
        clockedIn,
        status: statusText(entry, clockedIn),
        worked: entry ? storedDurationText(entry.totalMinutes) : "",
        clock: clockable ? { label: clockedIn ? "Clock Out" : "Clock In", blocked: open !== undefined && open.date !== today } : null,
        marksAbsence: (!entry || isAbsence(entry)) && day <= today,
      };
    });
}

export interface MonthRow extends AttendancePayout {
  employee: Employee;
}

export interface MonthView {
  rows: MonthRow[];
  /** Whether some entry of the month carries an hourly rate. */
  priced: boolean;
}

/** Every employee's totals of a month (YYYY-MM); employees without worked time are left out. */
export function monthlyTotals(employees: readonly Employee[], entries: readonly AttendanceEntry[], month: string): MonthView {
  const ofMonth = entries.filter((entry) => textOf(entry.date).startsWith(month));
  const byEmployee = new Map<string, AttendanceEntry[]>();
  for (const entry of ofMonth) byEmployee.set(entry.employeeId, [...(byEmployee.get(entry.employeeId) ?? []), entry]);
  const rows = employees
    .map((employee) => ({ employee, ...attendancePayout(byEmployee.get(employee.id) ?? []) }))
    .filter((row) => row.totalMinutes > 0);
  const priced = ofMonth.some((entry) => entry.rateCents !== null && entry.rateCents !== undefined);
  return { rows, priced };
}

/** Open shifts of earlier days, with their employees. */
export function earlierOpenShifts(employees: readonly Employee[], entries: readonly AttendanceEntry[], today: string): Array<{ entry: AttendanceEntry; employee: Employee }> {
  const byId = new Map(employees.map((employee) => [employee.id, employee]));
  return openEntries(entries)
    .filter((entry) => entry.date !== today && byId.has(entry.employeeId))
    .map((entry) => ({ entry, employee: byId.get(entry.employeeId) as Employee }));
}


const sessionFormat = new Intl.DateTimeFormat(undefined, {
  timeZone: BUSINESS_TIME_ZONE,
  month: "short",
  day: "numeric",
  hour: "2-digit",
  minute: "2-digit",
  second: "2-digit",
});
const clockFormat = new Intl.DateTimeFormat("en-GB", { timeZone: BUSINESS_TIME_ZONE, hour: "2-digit", minute: "2-digit", second: "2-digit", hourCycle: "h23" });

/** A clock session's moment in Sri Lanka time, in the viewer's locale: month, day and time to the second. */
export function sessionTime(timestamp: string): string {
  return sessionFormat.format(Date.parse(timestamp));
}

/** The live clock's text: hours, minutes and seconds on a 24-hour clock in Sri Lanka time. */
export function clockText(now: number): string {
  return clockFormat.format(now);
}
