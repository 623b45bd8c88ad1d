// Attendance: one day of one employee, entered by hand or clocked in and out.
// Clock days and times of day are taken in Asia/Colombo.
import {
  checkedAmount,
  isAmountSet,
  isFixedUnits,
  isOddAmount,
  parseFixed,
  recordLabel,
  scaledAmount,
  storedAmount,
  type MoneyCents,
} from "../values/amounts";
import {
  colomboDate,
  colomboTimeOfDay,
  isIsoDate,
  isTimeOfDay,
  isTimestamp,
  minutesOfDay,
  timestampOf,
  type Moment,
} from "../values/dates";
import type { Employee, AttendanceEntry, ClockSession } from "../state/storedRecords";
import { fail } from "../values/failure";
import { isRecord, textOf, withFields, type JsonRecord } from "../values/json";
import { newRecordId } from "../state/recordNumbers";
import { JUDGE_EVERYTHING, type StoredJudge } from "../values/storedJudge";
import { oddNumberRefusal, readStored } from "../values/storedNumbers";

export const ATTENDANCE_STATUSES = ["Present", "Absent", "Leave"] as const;
export const DEFAULT_STANDARD_MINUTES = 480;
export const MAX_CLOCK_SESSIONS = 100;
export const CLOCK_VERSION = 1;
const OVERTIME_HOURS_PATTERN = /^(?:\d+(?:\.\d{0,2})?|\.\d{1,2})$/;
const ZERO_HOURS_PATTERN = /^0*(?:\.0*)?$/;
const MS_PER_MINUTE = 60_000;

export interface ClockTotals {
  totalMinutes: number;
  overtimeMinutes: number;
  regularMinutes: number;
}

export interface AttendancePayout extends ClockTotals {
  payoutCents: MoneyCents | null;
}

export type ClockDirection = "in" | "out";

export function isClockEntry(entry: { clockVersion?: unknown }): boolean {
  return entry.clockVersion === CLOCK_VERSION;
}

function isOpen(session: { end?: unknown }): boolean {
  return session.end === null || session.end === undefined;
}

function hasOpenSession(entry: JsonRecord): boolean {
  return isClockEntry(entry) && Array.isArray(entry.sessions) && entry.sessions.some(isOpen);
}

/** Whether a value is a regular workday in whole minutes, from half an hour to a whole day. */
export function isWorkdayMinutes(value: unknown): value is number {
  return readStored("workdayMinutes", value) !== null;
}

/** The stored regular workday new clock entries take: the default when none is stored or the stored one is not a workday's minutes. */
export function storedStandardMinutes(value: unknown): number {
  return isWorkdayMinutes(value) ? value : DEFAULT_STANDARD_MINUTES;
}

/** Worked, overtime and regular minutes of a clock entry; an open session counts up to now. */
export function clockTotals(entry: { sessions?: readonly ClockSession[]; standardMinutes?: number }, now: Moment = Date.now()): ClockTotals {
  const nowMs = new Date(now).getTime();
  let workedMs = 0;
  for (const session of entry.sessions ?? []) {
    const end = session.end === null || session.end === undefined ? nowMs : Date.parse(session.end);
    workedMs += Math.max(0, end - Date.parse(session.start));
  }
  const totalMinutes = Math.floor(workedMs / MS_PER_MINUTE);
  const overtimeMinutes = Math.max(0, totalMinutes - (entry.standardMinutes ?? DEFAULT_STANDARD_MINUTES));
  return { totalMinutes, overtimeMinutes, regularMinutes: totalMinutes - overtimeMinutes };
}

function endedTotals(entry: { sessions: readonly ClockSession[]; standardMinutes?: number }): ClockTotals {
  return clockTotals({ ...entry, sessions: entry.sessions.filter((session) => !isOpen(session)) });
}

function sessionsInOrder(sessions: readonly unknown[]): boolean {
  let previousEnd: number | null = null;
  return sessions.every((session, i) => {
    if (!isRecord(session) || !isTimestamp(session.start)) return false;
    if (!(session.end === null || isTimestamp(session.end))) return false;
    const start = Date.parse(session.start);
    if (previousEnd !== null && start < previousEnd) return false;
    if (session.end === null) return i === sessions.length - 1;
    previousEnd = Date.parse(session.end);
    return previousEnd >= start;
  });
}

/** Checks a clock entry against its employee and gives a copy. */
export function checkClockRecord(entry: JsonRecord, employee: Employee | null | undefined): AttendanceEntry {
  const sessions = entry.sessions;
  if (
    !employee || entry.employeeId !== employee.id || !isIsoDate(entry.date) || entry.status !== "Present" ||
    !Array.isArray(sessions) || sessions.length < 1 || sessions.length > MAX_CLOCK_SESSIONS ||
    !isWorkdayMinutes(entry.standardMinutes)
  ) {
    fail("Invalid Clock Attendance Record.");
  }
  if (!sessionsInOrder(sessions)) fail("Clock Times Must Be In Order.");
  const clocked = sessions as ClockSession[];
  if (colomboDate(Date.parse(clocked[0].start)) !== entry.date) fail("Clock-In Date Does Not Match This Attendance Day.");
  const totals = endedTotals({ sessions: clocked, standardMinutes: entry.standardMinutes as number });
  if (entry.totalMinutes !== totals.totalMinutes || entry.overtimeMinutes !== totals.overtimeMinutes) {
    fail("Worked Hours And Overtime Must Match The Clock Records.");
  }
  if (isOddAmount(entry.rateCents)) {
    fail("Invalid Attendance Rate.");
  }
  return { ...entry, sessions: clocked.map((session) => ({ ...session })) } as AttendanceEntry;
}

function overtimeText(value: unknown): string {
  return value === undefined || value === null ? "" : String(value).trim();
}

// Overtime is typed in hours with at most two decimals; empty counts as none.
function overtimeHundredths(value: unknown): number {
  const text = overtimeText(value) || "0";
  if (!OVERTIME_HOURS_PATTERN.test(text)) fail("Enter Valid Overtime Hours.");
  return parseFixed(text, 2, "Overtime Hours");
}

/**
 * The hourly rate a new entry takes from its employee: the cost, or none when
 * the employee has none. A cost that is not an amount is refused, naming the
 * employee and the cost, and is never taken as a rate.
 */
function employeeRate(employee: Employee): MoneyCents | null {
  const cost = employee.hourlyLaborCostCents;
  if (!isAmountSet(cost)) return null;
  const rate = storedAmount(cost);
  if (rate === null) fail(oddNumberRefusal("Hourly Labor Cost", recordLabel(employee), "amount", "The Employee"));
  return rate;
}

/** Checks a manual entry (or a clock entry, by its own rules) and gives the stored entry. */
export function buildAttendanceEntry(
  form: JsonRecord,
  employee: Employee | null | undefined,
  stored?: AttendanceEntry | null,
): AttendanceEntry {
  // A stored rate that is not an amount reads as none, as a missing one does.
  return checkedEntry(form, employee, stored, () => storedAmount(stored?.rateCents) ?? employeeRate(employee as Employee));
}

// A manual entry checked and built with the rate `rateOf` gives; a clock entry checked by its own rules.
function checkedEntry(
  form: JsonRecord,
  employee: Employee | null | undefined,
  stored: AttendanceEntry | null | undefined,
  rateOf: () => MoneyCents | null,
): AttendanceEntry {
  if (isClockEntry(form)) return checkClockRecord(form, employee);
  if (!employee || !isIsoDate(form.date) || !(ATTENDANCE_STATUSES as readonly unknown[]).includes(form.status)) {
    fail("Choose A Valid Employee, Date And Status.");
  }
  const checkIn = textOf(form.checkIn).trim();
  const checkOut = textOf(form.checkOut).trim();
  const hasTimes = checkIn !== "" || checkOut !== "";
  if (hasTimes && !(isTimeOfDay(checkIn) && isTimeOfDay(checkOut) && checkOut > checkIn)) {
    fail("Enter Valid Check-In And Check-Out Times In Order.");
  }
  const totalMinutes = hasTimes ? minutesOfDay(checkOut) - minutesOfDay(checkIn) : 0;
  const isAbsence = form.status !== "Present";
  if (isAbsence && (hasTimes || !ZERO_HOURS_PATTERN.test(overtimeText(form.overtime)))) {
    fail("Absent And Leave Entries Cannot Include Worked Hours.");
  }
  const hundredths = isAbsence ? 0 : overtimeHundredths(form.overtime);
  const overtimeMinutes = scaledAmount(hundredths, 60, 100);
  if (overtimeMinutes > totalMinutes) fail("Overtime Cannot Exceed Total Worked Hours.");
  return {
    id: stored?.id ?? newRecordId(),
    employeeId: employee.id,
    date: form.date as string,
    status: form.status as string,
    checkIn,
    checkOut,
    totalMinutes,
    overtimeMinutes,
    rateCents: rateOf(),
    updatedAt: timestampOf(),
  };
}

function clockTarget(entries: readonly AttendanceEntry[], direction: ClockDirection, open: AttendanceEntry | undefined, today: string) {
  if (direction === "out") {
    if (!open) fail("Clock In Before Clocking Out.");
    return open;
  }
  const target = entries.find((entry) => entry.date === today);
  if (target && isClockEntry(target) && !hasOpenSession(target)) fail("Attendance Is Finished For This Day.");
  if (open) fail("This Employee Is Already Clocked In.");
  return target;
}

/** The new or updated clock entry of an employee clocking in or out at `now`. */
export function clockInOut(
  attendance: readonly AttendanceEntry[],
  employee: Employee | null | undefined,
  direction: string,
  now: Moment,
  standardMinutes = DEFAULT_STANDARD_MINUTES,
): AttendanceEntry {
  if (!employee || (direction === "in" && employee.active === false)) fail("Choose An Active Employee.");
  if (direction !== "in" && direction !== "out") fail("Choose Clock In Or Clock Out.");
  const moment = new Date(now).getTime();
  const at = timestampOf(moment);
  const today = colomboDate(moment);
  const entries = attendance.filter((entry) => entry.employeeId === employee.id);
  const open = entries.find(hasOpenSession);
  const target = clockTarget(entries, direction, open, today);
  if (target && !isClockEntry(target) && (target.status === "Present" || (target.totalMinutes ?? 0) > 0)) {
    fail("This Day Has A Historical Attendance Entry. It Cannot Be Replaced By Clocking.");
  }
  const sessions: ClockSession[] = target && isClockEntry(target) ? (target.sessions ?? []).map((s) => ({ ...s })) : [];
  const last = sessions[sessions.length - 1];
  if (direction === "in") {
    if (last?.end && moment < Date.parse(last.end)) fail("The Current Time Precedes The Last Clock-Out.");
    sessions.push({ start: at, end: null });
  } else {
    if (moment < Date.parse(last!.start)) fail("The Current Time Precedes Clock-In.");
    last!.end = at;
  }
  const kept = target && isWorkdayMinutes(target.standardMinutes) ? target.standardMinutes : standardMinutes;
  const totals = endedTotals({ sessions, standardMinutes: kept });
  const entry: AttendanceEntry = {
    ...target,
    id: target?.id ?? newRecordId(),
    employeeId: employee.id,
    date: target?.date ?? today,
    status: "Present",
    clockVersion: CLOCK_VERSION,
    sessions,
    standardMinutes: kept,
    rateCents: target ? storedAmount(target.rateCents) : employeeRate(employee),
    checkIn: colomboTimeOfDay(Date.parse(sessions[0].start)),
    checkOut: direction === "out" ? colomboTimeOfDay(moment) : "",
    updatedAt: at,
    totalMinutes: totals.totalMinutes,
    overtimeMinutes: totals.overtimeMinutes,
  };
  return checkClockRecord(entry, employee);
}

/** Stored minutes of an entry: none when missing, null when they are not a whole number of minutes the program stores. */
export function storedMinutes(value: unknown): number | null {
  return value === undefined || value === null ? 0 : readStored("minutes", value);
}

/**
 * Minute totals of a list of entries and their pay at each entry's hourly
 * rate; a rate that is not an amount prices nothing, and minutes that are not
 * minutes count for nothing and leave the pay unknown.
 */
export function attendancePayout(entries: readonly AttendanceEntry[]): AttendancePayout {
  let regularMinutes = 0;
  let overtimeMinutes = 0;
  let totalMinutes = 0;
  let minuteCents = 0n;
  let unpriced = false;
  for (const entry of entries) {
    const total = storedMinutes(entry.totalMinutes);
    const overtime = storedMinutes(entry.overtimeMinutes);
    if (total === null || overtime === null) {
      unpriced = true;
      continue;
    }
    totalMinutes += total;
    overtimeMinutes += overtime;
    regularMinutes += total - overtime;
    if (total > 0 && !isFixedUnits(entry.rateCents)) unpriced = true;
    else if (total > 0) minuteCents += BigInt(total) * BigInt(entry.rateCents as number);
  }
  const payoutCents = unpriced ? null : checkedAmount((minuteCents + 30n) / 60n);
  return { regularMinutes, overtimeMinutes, totalMinutes, payoutCents };
}

function checkSessionsDoNotOverlap(entries: readonly AttendanceEntry[]): void {
  // Each start is read once, not at every comparison of the sort.
  const sessions = entries
    .filter(isClockEntry)
    .flatMap((entry) => (entry.sessions ?? []).map((session) => ({ employeeId: entry.employeeId, ...session })))
    .map((session) => ({ session, start: Date.parse(session.start) }))
    .sort((a, b) => a.start - b.start);
  const lastEnd = new Map<string, number | null>();
  for (const { session, start } of sessions) {
    if (lastEnd.has(session.employeeId)) {
      const end = lastEnd.get(session.employeeId);
      if (end === null || start < (end as number)) fail("Employee Clock Sessions Cannot Overlap.");
    }
    lastEnd.set(session.employeeId, isOpen(session) ? null : Date.parse(session.end as string));
  }
}

// The rebuild checks the hours; the entry's own rate is checked here, and no employee's cost is read.
function checkEntryFigures(entry: AttendanceEntry, employee: Employee | undefined): void {
  const rebuilt = checkedEntry(withFields(entry, { overtime: "0" }), employee, entry, () => null);
  const overtime = entry.overtimeMinutes;
  if (
    rebuilt.totalMinutes !== entry.totalMinutes ||
    readStored("minutes", overtime) === null || overtime > entry.totalMinutes ||
    isOddAmount(entry.rateCents)
  ) {
    fail("Invalid Attendance Hours Or Rate.");
  }
}

// Entries are replaced, never changed in place: one that passed beside the
// very same employee record passes again, so a save of a large catalog
// rebuilds only the entries it changed and those of employees it changed.
const entriesPassed = new WeakMap<object, Employee>();

/**
 * The attendance rules of a people catalog: one entry per employee and day,
 * each valid, no overlapping clock sessions. The judge sets aside the rules
 * of an entry left as stored.
 */
export function checkAttendanceList(entries: readonly AttendanceEntry[], employees: readonly Employee[], judge: StoredJudge = JUDGE_EVERYTHING): void {
  const days = new Set<string>();
  for (const entry of entries) {
    const day = `${entry.employeeId}\u0000${entry.date}`;
    if (days.has(day)) fail("Duplicate Attendance Entry.");
    days.add(day);
  }
  const employeeById = new Map<unknown, Employee>();
  for (const employee of employees) if (!employeeById.has(employee.id)) employeeById.set(employee.id, employee);
  for (const entry of entries) {
    const employee = employeeById.get(entry.employeeId);
    if (employee !== undefined && entriesPassed.get(entry) === employee) continue;
    judge.record("attendance", entry, () => {
      checkEntryFigures(entry, employee);
      if (employee !== undefined) entriesPassed.set(entry, employee);
    });
  }
  checkSessionsDoNotOverlap(entries);
}
