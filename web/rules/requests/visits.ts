// Requested and scheduled visit slots, read on the computer's local clock:
// the date and time must exist, the employee must be at work and free, and
// the business's opening hours hold when it enforces them.
import { isTimeOfDay, minutesOfDay } from "../values/dates";
import { asFieldCheck, fail } from "../values/failure";
import { isRecord, type JsonRecord } from "../values/json";
import { readStored } from "../values/storedNumbers";
import { checkAttachments, type Attachment } from "../values/attachments";

export const MAX_VISIT_MINUTES = 1440;
const DATE_FORM = /^\d{4}-\d{2}-\d{2}$/;
const NOON = "12:00";
const MS_PER_MINUTE = 60_000;
const ABSENCE_STATUSES = ["Absent", "Leave"];

export interface VisitSlot {
  requestedDate?: unknown;
  requestedTime?: unknown;
  duration?: unknown;
  employeeId?: unknown;
}

export interface VisitSlotOptions {
  required?: boolean;
  ignoreOrderId?: unknown;
}

export interface VisitState {
  settings?: JsonRecord;
  attendance?: readonly JsonRecord[];
  orders?: readonly JsonRecord[];
}

export interface RequestedVisitFields {
  requestedDate: string;
  requestedTime: string;
  attachments: Attachment[];
}

/**
 * A date at a time of day on the local clock, or null when the clock never
 * shows that time on that date: a day that does not exist, or a time skipped
 * when the clock moves forward for daylight saving.
 */
export function localMoment(date: string, time: string): Date | null {
  const [year, month, day] = date.split("-").map(Number);
  const [hours, minutes] = time.split(":").map(Number);
  const moment = new Date(year, month - 1, day, hours, minutes);
  const sameDate = moment.getFullYear() === year && moment.getMonth() === month - 1 && moment.getDate() === day;
  return sameDate && moment.getHours() === hours && moment.getMinutes() === minutes ? moment : null;
}

function sameLocalDate(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

// Steps shared by every slot: the date and time forms and a real start.
function slotStart(date: unknown, time: unknown, required: boolean): { issue: string | null; start: Date | null } {
  const hasDate = date !== undefined && date !== null && date !== "";
  const hasTime = time !== undefined && time !== null && time !== "";
  if (!hasDate && !hasTime) return { issue: required ? "Choose A Requested Date." : null, start: null };
  if (typeof date !== "string" || !DATE_FORM.test(date) || (hasTime && !isTimeOfDay(time))) {
    return { issue: "Choose A Valid Requested Date And Time.", start: null };
  }
  const start = localMoment(date, hasTime ? (time as string) : NOON);
  return start ? { issue: null, start } : { issue: "Choose A Valid Requested Date.", start: null };
}

/** Whether the employee has an Absent or Leave entry on the date. */
export function isEmployeeAway(state: VisitState, employeeId: unknown, date: string): boolean {
  return (state.attendance ?? []).some(
    (entry) => entry.employeeId === employeeId && entry.date === date && ABSENCE_STATUSES.includes(entry.status as string),
  );
}

/** Whether a visit from start to end lies within the business's opening hours of that day. */
export function isWithinOpeningHours(settings: JsonRecord | undefined, start: Date, end: Date): boolean {
  const hours = Array.isArray(settings?.hours) ? settings.hours : [];
  const day = hours[start.getDay()];
  if (!isRecord(day) || day.open !== true || !isTimeOfDay(day.start) || !isTimeOfDay(day.end)) return false;
  const startMinutes = start.getHours() * 60 + start.getMinutes();
  const endMinutes = end.getHours() * 60 + end.getMinutes();
  return startMinutes >= minutesOfDay(day.start) && sameLocalDate(start, end) && endMinutes <= minutesOfDay(day.end);
}

/** The start and end of a stored work order's visit, or null when it has no readable slot. */
export function orderVisitSpan(order: JsonRecord): { start: Date; end: Date } | null {
  if (typeof order.date !== "string" || !DATE_FORM.test(order.date)) return null;
  const time = isTimeOfDay(order.time) ? order.time : NOON;
  const start = localMoment(order.date, time);
  if (!start) return null;
  const minutes = readStored("duration", order.duration) ?? 0;
  return { start, end: new Date(start.getTime() + minutes * MS_PER_MINUTE) };
}

/** Whether another active visit of the employee overlaps the span. */
export function hasOverlappingVisit(state: VisitState, employeeId: unknown, start: Date, end: Date, ignoreOrderId?: unknown): boolean {
  return (state.orders ?? []).some((order) => {
    if (order.employeeId !== employeeId || order.id === ignoreOrderId) return false;
    if (order.status === "Cancelled" || order.visitStatus === "Missed") return false;
    const span = orderVisitSpan(order);
    return span !== null && span.start < end && span.end > start;
  });
}

/** The first problem of a requested or scheduled visit slot, or null. */
export function requestedVisitIssue(state: VisitState, slot: VisitSlot, options: VisitSlotOptions = {}): string | null {
  const { issue, start } = slotStart(slot.requestedDate, slot.requestedTime, options.required === true);
  if (issue || !start) return issue;
  const employeeId = slot.employeeId;
  const hasEmployee = typeof employeeId === "string" && employeeId !== "";
  if (hasEmployee && isEmployeeAway(state, employeeId, slot.requestedDate as string)) {
    return "Employee Is Absent Or On Leave On This Date.";
  }
  if (slot.requestedTime === undefined || slot.requestedTime === null || slot.requestedTime === "") return null;
  const duration = slot.duration;
  if (typeof duration !== "number" || !(duration > 0) || duration > MAX_VISIT_MINUTES) {
    return "Service Duration Must Be Between 0.01 And 1440 Minutes.";
  }
  const end = new Date(start.getTime() + duration * MS_PER_MINUTE);
  if (state.settings?.enforceHours === true && !isWithinOpeningHours(state.settings, start, end)) {
    return "Requested Visit Falls Outside Business Opening Hours.";
  }
  if (hasEmployee && hasOverlappingVisit(state, employeeId, start, end, options.ignoreOrderId)) {
    return "Employee Has An Overlapping Visit. Choose Another Employee Or Time.";
  }
  return null;
}

/** The intake version of a request: 3 when the form or the stored request has 3, else 2 when either has 2. */
export function intakeVersionOf(form: JsonRecord, stored?: JsonRecord | null): 2 | 3 | undefined {
  if (form.intakeVersion === 3 || stored?.intakeVersion === 3) return 3;
  return form.intakeVersion === 2 || stored?.intakeVersion === 2 ? 2 : undefined;
}

// The fields a requested visit's date or time refusal speaks of.
const VISIT_FIELDS = ["requestedDate", "requestedTime"];

/** The requested date, time and attachments of a request form over the stored request. */
export function requestedVisitFields(form: JsonRecord, stored?: JsonRecord | null): RequestedVisitFields {
  const requestedDate = form.requestedDate ?? stored?.requestedDate ?? "";
  const requestedTime = form.requestedTime ?? stored?.requestedTime ?? "";
  const attachments = asFieldCheck("attachments", () => checkAttachments(form.attachments ?? stored?.attachments ?? []));
  if (typeof requestedDate !== "string" || typeof requestedTime !== "string") fail("Choose A Valid Requested Date And Time.", VISIT_FIELDS);
  const { issue } = slotStart(requestedDate, requestedTime, intakeVersionOf(form, stored) === 3);
  if (issue) fail(issue, VISIT_FIELDS);
  return { requestedDate, requestedTime, attachments };
}
