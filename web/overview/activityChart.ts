// The service activity chart: the days of a period, the daily visit counts,
// the scale and the drawing's coordinates, all on a 760 × 250 drawing.
import { isCountedVisit } from "../rules/schedule/attention";
import { addCalendarDays, weekdayOfDate } from "../rules/values/dates";
import type { JsonRecord } from "../rules/values/json";

export type ActivityPeriod = "week" | "last" | "month";

export const ACTIVITY_PERIODS: readonly { value: ActivityPeriod; label: string }[] = [
  { value: "week", label: "This week" },
  { value: "last", label: "Last week" },
  { value: "month", label: "Last 30 days" },
];

export const CHART = { width: 760, height: 250, left: 52, right: 732, baseline: 215, plotHeight: 175, labelX: 34, dayLabelY: 239 };
const MINIMUM_TOP = 4;
const GRID_STEPS = 4;

export interface ActivityDay {
  date: string;
  scheduled: number;
  completed: number;
}

export interface ActivitySeries {
  days: ActivityDay[];
  total: number;
  /** The scale's top: the largest daily value of either series, at least 4. */
  top: number;
}

/** The dates of a period, oldest first: the Monday-to-Sunday week of today or the one before, or the 30 days ending today. */
export function periodDates(period: ActivityPeriod, today: string): string[] {
  let end = today;
  let count = 30;
  if (period !== "month") {
    count = 7;
    end = addCalendarDays(today, (7 - weekdayOfDate(today)) % 7);
    if (period === "last") end = addCalendarDays(end, -7);
  }
  return Array.from({ length: count }, (_, index) => addCalendarDays(end, index - count + 1));
}

/** Counted visits per day of the period: completed ones apart from the rest. */
export function activitySeries(orders: readonly JsonRecord[], dates: readonly string[]): ActivitySeries {
  const byDate = new Map(dates.map((date) => [date, { date, scheduled: 0, completed: 0 }]));
  let total = 0;
  for (const order of orders) {
    const day = typeof order.date === "string" ? byDate.get(order.date) : undefined;
    if (!day || !isCountedVisit(order)) continue;
    if (order.status === "Completed") day.completed += 1;
    else day.scheduled += 1;
    total += 1;
  }
  const days = [...byDate.values()];
  const top = Math.max(MINIMUM_TOP, ...days.map((day) => Math.max(day.scheduled, day.completed)));
  return { days, total, top };
}

/** The five grid values from 0 to the top, each written with one decimal unless it is whole. */
export function gridLines(top: number): { value: number; label: string; y: number }[] {
  return Array.from({ length: GRID_STEPS + 1 }, (_, step) => {
    const value = (top * step) / GRID_STEPS;
    return { value, label: Number.isInteger(value) ? String(value) : value.toFixed(1), y: pointY(value, top) };
  });
}

export function pointX(index: number, dayCount: number): number {
  return CHART.left + (index * (CHART.right - CHART.left)) / (dayCount - 1);
}

export function pointY(value: number, top: number): number {
  return CHART.baseline - (value / top) * CHART.plotHeight;
}

/** A smooth line through the points: each cubic joint has both control points at the horizontal midpoint. */
export function smoothPath(points: readonly { x: number; y: number }[]): string {
  if (points.length === 0) return "";
  const [first, ...rest] = points;
  let path = `M ${first.x} ${first.y}`;
  let previous = first;
  for (const point of rest) {
    const middle = (previous.x + point.x) / 2;
    path += ` C ${middle} ${previous.y}, ${middle} ${point.y}, ${point.x} ${point.y}`;
    previous = point;
  }
  return path;
}

/** The area under a line, closed along the baseline back to the left edge. */
export function areaPath(line: string): string {
  return `${line} L ${CHART.right} ${CHART.baseline} L ${CHART.left} ${CHART.baseline} Z`;
}

/** Which days carry a label: every day of a week, and the first, every fifth and the last of 30 days. */
export function isLabelledDay(index: number, dayCount: number): boolean {
  return dayCount <= 7 || index % 5 === 0 || index === dayCount - 1;
}
