// The work that needs the owner's attention, in one definition for the overview,
// its notifications and the screens its links open. "Today" is the business
// date (`colomboToday`), handed in so that every caller compares with one day.
import type { JsonRecord } from "../values/json";

/** The filters a notification link hands to the screen it opens. */
export type AttentionFilter = "today" | "unassigned" | "overdue" | "awaiting-report";

/** A work order that stands for a visit: neither cancelled nor missed. */
export function isCountedVisit(order: JsonRecord): boolean {
  return order.status !== "Cancelled" && order.visitStatus !== "Missed";
}

/** A counted visit dated today. */
export function isTodaysVisit(order: JsonRecord, today: string): boolean {
  return order.date === today && isCountedVisit(order);
}

/** A service request that no work order was made from yet. */
export function isUnassignedRequest(request: JsonRecord): boolean {
  return !request.orderId;
}

/** An active plan (a plan without `active` counts as active) whose next due date is before today. */
export function isOverduePlan(plan: JsonRecord, today: string): boolean {
  return plan.active !== false && typeof plan.nextDue === "string" && plan.nextDue !== "" && plan.nextDue < today;
}

/** A completed work order without its service report. */
export function isAwaitingReport(order: JsonRecord): boolean {
  return order.status === "Completed" && !order.report;
}

/** Whether a record passes a notification filter; an unknown or empty filter passes everything. */
export function matchesAttentionFilter(filter: string, record: JsonRecord, today: string): boolean {
  switch (filter) {
    case "today":
      return isTodaysVisit(record, today);
    case "unassigned":
      return isUnassignedRequest(record);
    case "overdue":
      return isOverduePlan(record, today);
    case "awaiting-report":
      return isAwaitingReport(record);
    default:
      return true;
  }
}
