// The visit check of a work order: a dated visit must be a real slot, the
// employee must be at work and free, and the opening hours hold when the
// business enforces them. Times are read on the computer's local clock.
import { fail } from "../values/failure";
import { isBlank, textOf, type JsonRecord } from "../values/json";
import { MAX_VISIT_MINUTES, hasOverlappingVisit, isEmployeeAway, isWithinOpeningHours, localMoment, type VisitState } from "../requests/visits";
import { DATED_STATUSES, MISSED_VISIT, isOrderStatus } from "./workOrders";

const DATE_FORM = /^\d{4}-\d{2}-\d{2}$/;
const TIME_FORM = /^\d{2}:\d{2}$/;
const MS_PER_MINUTE = 60_000;

/** Fails with the first problem of a work order's visit; checkHours adds absence and opening hours. */
export function visitIssue(state: VisitState, order: JsonRecord, checkHours = true): void {
  if (!isOrderStatus(order.status)) fail("Invalid work-order status");
  if (isBlank(order.date)) {
    if (DATED_STATUSES.includes(order.status)) fail("A scheduled date is required");
    return;
  }
  const date = order.date;
  const time = order.time;
  if (typeof date !== "string" || !DATE_FORM.test(date)) fail("Choose a valid visit date and time", ["date"]);
  if (typeof time !== "string" || !TIME_FORM.test(time)) fail("Choose a valid visit date and time", ["time"]);
  const start = localMoment(date, time);
  if (!start) fail("Invalid date or duration (1–1440 minutes)", ["date"]);
  const duration = order.duration;
  if (typeof duration !== "number" || !(duration > 0) || duration > MAX_VISIT_MINUTES) {
    fail("Invalid date or duration (1–1440 minutes)", ["duration"]);
  }
  if (order.status === "Cancelled" || order.visitStatus === MISSED_VISIT) return;
  const end = new Date(start.getTime() + duration * MS_PER_MINUTE);
  const employeeId = textOf(order.employeeId);
  if (checkHours) {
    if (employeeId !== "" && isEmployeeAway(state, employeeId, date)) fail("This Employee Is Absent Or On Leave On This Date.");
    if (state.settings?.enforceHours === true && !isWithinOpeningHours(state.settings, start, end)) {
      fail("Visit falls outside business opening hours");
    }
  }
  if (employeeId !== "" && hasOverlappingVisit(state, employeeId, start, end, order.id)) {
    fail("This technician already has an overlapping visit");
  }
}
