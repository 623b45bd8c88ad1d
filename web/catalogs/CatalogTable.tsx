import type { ReactNode } from "react";
import { Pagination } from "../shell/Pagination";
import { pageCount, pageRows } from "../shell/paging";

export type CatalogColumn<Row> = { label: string; cell: (row: Row) => ReactNode };

type CatalogTableProps<Row extends { id?: unknown; key?: unknown }> = {
  label: string;
  rows: readonly Row[];
  columns: readonly CatalogColumn<Row>[];
  count: string;
  empty: string;
  page: number;
  changePage: (page: number) => void;
};

/** A catalog's count line, its table of ten rows a page, the empty line and the pager. */
export function CatalogTable<Row extends { id?: unknown; key?: unknown }>({ label, rows, columns, count, empty, page, changePage }: CatalogTableProps<Row>) {
  const pages = pageCount(rows.length);
  const shownPage = Math.min(page, pages);
  return (
    <>
      {count && <p className="catalog-count">{count}</p>}
      <div className="table-scroll">
        <table className="clean-directory-table catalog-table" aria-label={label}>
          <thead>
            <tr>
              {columns.map((column) => (
                <th key={column.label} scope="col">
                  {column.label}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {pageRows(rows, shownPage).map((row, index) => (
              <tr key={String(row.id ?? row.key ?? index)}>
                {columns.map((column) => (
                  <td key={column.label}>{column.cell(row)}</td>
                ))}
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {rows.length === 0 && <div className="directory-empty">{empty}</div>}
      <Pagination count={rows.length} page={shownPage} pages={pages} change={changePage} />
    </>
  );
}
