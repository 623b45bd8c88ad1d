import type { ReactNode } from "react";
import { DirectoryTable, type DirectoryColumn } from "../widgets/DirectoryTable";
import { CatalogToolbar } from "./CatalogFilters";
import { MessageLine } from "../widgets/MessageLine";

type CatalogTableProps<Row> = {
  label: string;
  rows: readonly Row[];
  columns: readonly DirectoryColumn<Row>[];
  count?: string;
  empty: string;
  /** A new key (a changed filter or tab) returns the table to page 1. */
  resetKey: string;
};

/** A catalog's count line, then its table of ten rows a page with one button per page. */
export function CatalogTable<Row>({ label, rows, columns, count, empty, resetKey }: CatalogTableProps<Row>) {
  return (
    <>
      {count && <p className="catalog-count">{count}</p>}
      <DirectoryTable label={label} rows={rows} columns={columns} empty={empty} resetKey={resetKey} numberedPages className="catalog-table" />
    </>
  );
}

type CatalogDirectoryProps<Row> = CatalogTableProps<Row> & {
  filters: ReactNode;
  clear: () => void;
  extra?: ReactNode;
  error: string;
  /** The error line's turn: a new one draws the line anew, the same message included. */
  errorTurn: number;
};

/** A catalog page's directory: its filters, the page's error line and its table, in a section named for it. */
export function CatalogDirectory<Row>({ filters, clear, extra, error, errorTurn, ...table }: CatalogDirectoryProps<Row>) {
  return (
    <section className="panel catalog-directory" aria-label={table.label}>
      <CatalogToolbar clear={clear} extra={extra}>
        {filters}
      </CatalogToolbar>
      <MessageLine message={error} turn={errorTurn} />
      <CatalogTable {...table} />
    </section>
  );
}
