// The overview's figures, next visit and recent work orders, computed in one
// pass over the workspace for a given business date.
import type { AttentionFilter } from "../rules/schedule/attention";
import { isAwaitingReport, isCountedVisit, isOverduePlan, isTodaysVisit, isUnassignedRequest } from "../rules/schedule/attention";
import type { JsonRecord } from "../rules/values/json";
import type { PageId } from "../screenContract/pages";

export type FigureId = "today" | "unassigned" | "overdue" | "reports";

export interface OverviewFigure {
  id: FigureId;
  label: string;
  detail: string;
  page: PageId;
  filter: AttentionFilter;
  value: number;
}

export interface OverviewSummary {
  /** In their fixed order: today's visits, unassigned requests, overdue maintenance, reports to prepare. */
  figures: OverviewFigure[];
  /** Unassigned requests plus overdue maintenance. */
  attention: number;
  nextVisit: JsonRecord | null;
  /** The last four work orders, newest first. */
  recentOrders: JsonRecord[];
}

const RECENT_ORDERS = 4;

const listOf = (value: unknown): JsonRecord[] => (Array.isArray(value) ? (value as JsonRecord[]) : []);
const text = (value: unknown): string => (typeof value === "string" ? value : "");

function countWhere(records: readonly JsonRecord[], test: (record: JsonRecord) => boolean): number {
  let count = 0;
  for (const record of records) if (test(record)) count += 1;
  return count;
}

/** The first counted, not completed visit dated today or later, by date and then time. */
function nextVisitOf(orders: readonly JsonRecord[], today: string): JsonRecord | null {
  let next: JsonRecord | null = null;
  let nextKey = "";
  for (const order of orders) {
    const date = text(order.date);
    if (!date || date < today || order.status === "Completed" || !isCountedVisit(order)) continue;
    const key = date + text(order.time);
    if (next === null || key < nextKey) {
      next = order;
      nextKey = key;
    }
  }
  return next;
}

export function overviewSummary(state: JsonRecord, today: string): OverviewSummary {
  const orders = listOf(state.orders);
  const values: Record<FigureId, number> = {
    today: countWhere(orders, (order) => isTodaysVisit(order, today)),
    unassigned: countWhere(listOf(state.requests), isUnassignedRequest),
    overdue: countWhere(listOf(state.maintenance), (plan) => isOverduePlan(plan, today)),
    reports: countWhere(orders, isAwaitingReport),
  };
  const figures: OverviewFigure[] = [
    { id: "today", label: "Today’s visits", detail: "On your schedule today", page: "orders", filter: "today", value: values.today },
    { id: "unassigned", label: "Unassigned requests", detail: "Ready for your attention", page: "requests", filter: "unassigned", value: values.unassigned },
    { id: "overdue", label: "Overdue maintenance", detail: "Keep equipment at its best", page: "maintenance", filter: "overdue", value: values.overdue },
    { id: "reports", label: "Reports to prepare", detail: "Completed visits without a service report", page: "orders", filter: "awaiting-report", value: values.reports },
  ];
  return {
    figures,
    attention: values.unassigned + values.overdue,
    nextVisit: nextVisitOf(orders, today),
    recentOrders: orders.slice(-RECENT_ORDERS).reverse(),
  };
}

/** The notification panel's line of a figure: its value and its label in lower case. */
export function notificationLine(figure: OverviewFigure): string {
  return `${figure.value} ${figure.label.toLowerCase()} →`;
}

/** The banner's sentence on today's visits. */
export function todaySentence(todayVisits: number): string {
  return todayVisits > 0
    ? `${todayVisits} service visits on your schedule today.`
    : "Your schedule is clear today. Make room for great service.";
}
