import { useState, type ReactNode } from "react";
import { hasValue } from "./hasValue";
import { Pagination } from "./Pagination";
import { PAGE_SIZE, pageCount, pageRangeText, pageRows } from "./paging";
import { Pager } from "./Pager";

export type DirectoryColumn<Row> = {
  label: string;
  value: (row: Row) => ReactNode;
  optional?: boolean;
  /** The row's buttons: kept in view at the end of the table's box while the other columns scroll sideways. */
  pinned?: boolean;
};

type DirectoryTableProps<Row> = {
  rows: readonly Row[];
  columns: readonly DirectoryColumn<Row>[];
  empty?: ReactNode;
  label?: string;
  resetKey?: string;
  /** One button per page (the catalog pages' pager) instead of "page / pages". */
  numberedPages?: boolean;
  className?: string;
};

function rowKey(row: unknown, index: number): string | number {
  if (row && typeof row === "object") {
    const record = row as { id?: unknown; key?: unknown };
    if (typeof record.id === "string" || typeof record.id === "number") return record.id;
    if (typeof record.key === "string" || typeof record.key === "number") return record.key;
  }
  return index;
}

/** Optional columns show only when some row, on any page, fills them in. */
function shownColumns<Row>(rows: readonly Row[], columns: readonly DirectoryColumn<Row>[]) {
  return columns.filter((column) => !column.optional || rows.some((row) => hasValue(column.value(row))));
}

/** A table of records paged by ten, with its own pager; a new reset key returns to page 1. */
export function DirectoryTable<Row>({
  rows,
  columns,
  empty = "No matching records.",
  label = "Records",
  resetKey = "",
  numberedPages = false,
  className = "",
}: DirectoryTableProps<Row>) {
  const [held, setHeld] = useState({ page: 1, resetKey });
  if (held.resetKey !== resetKey) setHeld({ page: 1, resetKey });

  const pages = pageCount(rows.length);
  const page = Math.min(held.resetKey === resetKey ? held.page : 1, pages);
  const visibleColumns = shownColumns(rows, columns);
  const goTo = (next: number) => setHeld({ page: next, resetKey });

  return (
    <>
      <div className="table-scroll">
        <table className={`clean-directory-table ${className}`.trim()} aria-label={label}>
          <thead>
            <tr>
              {visibleColumns.map((column) => (
                <th key={column.label} scope="col" className={column.pinned ? "pinned-column" : undefined}>
                  {column.label}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {pageRows(rows, page).map((row, index) => (
              <tr key={rowKey(row, (page - 1) * PAGE_SIZE + index)}>
                {visibleColumns.map((column) => (
                  <td key={column.label} className={column.pinned ? "pinned-column" : undefined}>
                    {column.value(row)}
                  </td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {rows.length === 0 && <div className="directory-empty">{empty}</div>}
      {numberedPages ? (
        <Pagination count={rows.length} page={page} pages={pages} change={goTo} />
      ) : (
        <Pager className="pagination">
          <span>{pageRangeText(rows.length, page)}</span>
          <div>
            <button type="button" disabled={page <= 1} onClick={() => goTo(page - 1)}>
              Previous
            </button>
            <span>
              {page} / {pages}
            </span>
            <button type="button" disabled={page >= pages} onClick={() => goTo(page + 1)}>
              Next
            </button>
          </div>
        </Pager>
      )}
    </>
  );
}
