// Which report rows are shown: a date range over the row's date, and a search
// over the values of its fields (never their labels).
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

// The rows holding each of the latest searches, by list of rows. A search is
// looked for among the rows of an earlier one it contains (each letter typed
// narrows the last result), and a search made again is not looked for afresh
// (each letter taken back).
const LATEST_SEARCHES = 16;
const latestFinds = new WeakMap<readonly ReportRow[], Map<string, readonly ReportRow[]>>();

/** The rows, in their order, whose search text holds the lower-cased `needle`; all of them for an empty one. */
function rowsHolding(rows: readonly ReportRow[], needle: string): readonly ReportRow[] {
  if (needle === "") return rows;
  let finds = latestFinds.get(rows);
  if (!finds) {
    finds = new Map();
    latestFinds.set(rows, finds);
  }
  let found = finds.get(needle);
  if (found) {
    finds.delete(needle);
  } else {
    let among = rows;
    for (const [earlier, rowsOfEarlier] of finds) if (rowsOfEarlier.length < among.length && needle.includes(earlier)) among = rowsOfEarlier;
    found = among.filter((row) => reportSearchText(row).includes(needle));
    if (finds.size >= LATEST_SEARCHES) finds.delete(finds.keys().next().value!);
  }
  finds.set(needle, found);
  return found;
}

/** The rows inside the dates (compared as texts) whose values hold the search text; a row without a date fails any date. */
export function filterReportRows(rows: readonly ReportRow[], filter: ReportFilter): readonly ReportRow[] {
  const holding = rowsHolding(rows, filter.search.trim().toLowerCase());
  return filter.from || filter.to ? holding.filter((row) => withinDates(row.date, filter.from, filter.to)) : holding;
}
