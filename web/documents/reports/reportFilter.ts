// Which report rows are shown: a date range over the row's date, and a search
// over the values of its fields (never their labels).
import { narrowingSearch } from "../../widgets/narrowingSearch";
import type { ReportRow } from "./reportRows";

export interface ReportFilter {
  search: string;
  from: string;
  to: string;
}

export const NO_REPORT_FILTER: ReportFilter = { search: "", from: "", to: "" };

// The rows are made afresh for each workspace, so their texts are kept per row object.
const searchTexts = new WeakMap<ReportRow, string>();

/** The lower-cased values of a row's fields joined by spaces. */
export function reportSearchText(row: ReportRow): string {
  let text = searchTexts.get(row);
  if (text === undefined) {
    text = row.fields
      .map(([, value]) => value)
      .filter((value) => value.trim() !== "")
      .join(" ")
      .toLowerCase();
    searchTexts.set(row, text);
  }
  return text;
}

function withinDates(date: string | undefined, from: string, to: string): boolean {
  if (from && !(date && date >= from)) return false;
  return !to || Boolean(date && date <= to);
}

const rowsHolding = narrowingSearch<ReportRow>((row, needle) => reportSearchText(row).includes(needle));

/** The rows inside the dates (compared as texts) whose values hold the search text; a row without a date fails any date. */
export function filterReportRows(rows: readonly ReportRow[], filter: ReportFilter): readonly ReportRow[] {
  const holding = rowsHolding(rows, filter.search.trim().toLowerCase());
  return filter.from || filter.to ? holding.filter((row) => withinDates(row.date, filter.from, filter.to)) : holding;
}
