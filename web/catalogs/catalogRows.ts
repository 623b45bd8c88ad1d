// What every catalog directory shares: the search over a record's own values,
// the active/inactive filter, the count line and money in the catalog currency.
import { storedMoneyText } from "../rules/values/amounts";

/** Money in the catalog screens always carries this code, whatever the business currency. */
export const CATALOG_CURRENCY = "LKR";

export const ACTIVE_FILTERS = ["All", "Active", "Inactive"] as const;
export type ActiveFilter = (typeof ACTIVE_FILTERS)[number];

/** Whether the values, joined by spaces and lower-cased, hold the trimmed lower-cased search. */
export function matchesSearch(values: readonly unknown[], search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (needle === "") return true;
  return values.map((value) => (typeof value === "string" ? value : "")).join(" ").toLowerCase().includes(needle);
}

/** Whether a record's `active` flag passes the filter: only false counts as inactive. */
export function matchesActive(active: unknown, filter: string): boolean {
  if (filter === "Active") return active !== false;
  if (filter === "Inactive") return active === false;
  return true;
}

/** "1 Matching Product", "3 Matching Products". */
export function countLine(count: number, singular: string, plural: string): string {
  return `${count} Matching ${count === 1 ? singular : plural}`;
}

/** A stored amount in the catalog currency, or the empty text without one or for one that is not an amount. */
export function catalogMoney(cents: unknown): string {
  return storedMoneyText(cents, CATALOG_CURRENCY);
}

/** "Active" or "Inactive" for a record's `active` flag. */
export function activeLabel(active: unknown): "Active" | "Inactive" {
  return active === false ? "Inactive" : "Active";
}
