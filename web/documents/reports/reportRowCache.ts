// The report rows are read again on every entry to the page and every change
// of category: they are made once per workspace state, category and day.
import { colomboDate, type Moment } from "../../rules/values/dates";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { reportRows, type ReportCategory, type ReportRow } from "./reportRows";

const made = new WeakMap<WorkspaceState, Map<string, ReportRow[]>>();

/** `reportRows` of the state and category, the same rows again until the state or the Colombo day changes. */
export function heldReportRows(state: WorkspaceState, category: ReportCategory, now: Moment = Date.now()): ReportRow[] {
  let held = made.get(state);
  if (!held) {
    held = new Map();
    made.set(state, held);
  }
  const key = `${category}\n${colomboDate(now)}`;
  let rows = held.get(key);
  if (!rows) {
    rows = reportRows(state, category, now);
    held.set(key, rows);
  }
  return rows;
}
