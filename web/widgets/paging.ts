/** Every paged list of the interface shows this many rows a page. */
export const PAGE_SIZE = 10;

/** The number of pages for a row count; at least one, even with no rows. */
export function pageCount(count: number): number {
  return Math.max(1, Math.ceil(count / PAGE_SIZE));
}

/** The pager's range text, e.g. "11–20 of 34"; "0–0 of 0" with no rows. */
export function pageRangeText(count: number, page: number): string {
  const first = count === 0 ? 0 : (page - 1) * PAGE_SIZE + 1;
  const last = Math.min(page * PAGE_SIZE, count);
  return `${first}–${last} of ${count}`;
}

/** The rows of one page. */
export function pageRows<T>(rows: readonly T[], page: number): T[] {
  return rows.slice((page - 1) * PAGE_SIZE, page * PAGE_SIZE);
}
