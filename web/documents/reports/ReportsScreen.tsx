import { useMemo, useState } from "react";
import { textOf } from "../../rules/values/json";
import { DirectoryTable, type DirectoryColumn } from "../../widgets/DirectoryTable";
import { Field } from "../../widgets/Field";
import type { ScreenProps } from "../../screenContract/screenProps";
import { StatusBadge } from "../../widgets/StatusBadge";
import { reportColumns, shownReportColumns, type ReportColumn } from "./reportColumns";
import { ReportDetails } from "./ReportDetails";
import { filterReportRows, NO_REPORT_FILTER, type ReportFilter } from "./reportFilter";
import { ReportPrint } from "./ReportPrint";
import { heldReportRows } from "./reportRowCache";
import { REPORT_CATEGORIES, type ReportCategory, type ReportRow } from "./reportRows";
import { useReportOutput } from "./useReportOutput";
import "./reports.css";
import { MessageLine } from "../../widgets/MessageLine";

// Numbers, dates and amounts keep their own reading order in a right-to-left page.
function isolated(text: string | undefined) {
  return text ? <bdi>{text}</bdi> : "";
}

function screenColumn(column: ReportColumn, showDetails: (row: ReportRow) => void): DirectoryColumn<ReportRow> {
  if (column.key === "number") {
    return {
      label: column.label,
      value: (row) => (
        <button type="button" className="service-id" onClick={() => showDetails(row)}>
          {row.number}
        </button>
      ),
    };
  }
  if (column.key === "status") {
    return { label: column.label, optional: true, value: (row) => (row.status ? <StatusBadge value={row.status} /> : "") };
  }
  return { label: column.label, optional: column.optional, value: (row) => isolated(row[column.key]) };
}

/** The category reports: flat tables of the saved records, filtered, exported as CSV or printed. */
export function ReportsScreen({ workspace, open }: Pick<ScreenProps, "workspace" | "open">) {
  const [category, setCategory] = useState<ReportCategory>(REPORT_CATEGORIES[0]);
  const [filter, setFilter] = useState<ReportFilter>(NO_REPORT_FILTER);
  const [details, setDetails] = useState<ReportRow | null>(null);
  const output = useReportOutput();
  const state = workspace.state;

  const rows = heldReportRows(state, category);
  const shown = useMemo(() => filterReportRows(rows, filter), [rows, filter]);
  const columns = useMemo(() => reportColumns(category).map((column) => screenColumn(column, setDetails)), [category]);
  const change = (fields: Partial<ReportFilter>) => setFilter((held) => ({ ...held, ...fields }));
  const nothingShown = shown.length === 0;

  return (
    <section className="panel directory refined-directory category-report" aria-label="Category Reports">
      <div className="report-heading">
        <h2>{category} Report</h2>
        <p>Generate a report from your saved records. Financial reports use issued invoices and saved material costs.</p>
      </div>
      <div className="directory-filters report-controls">
        <Field label="Report Category">
          <select
            aria-label="Report Category"
            value={category}
            onChange={(event) => {
              setCategory(event.target.value as ReportCategory);
              setDetails(null);
            }}
          >
            {REPORT_CATEGORIES.map((name) => (
              <option key={name}>{name}</option>
            ))}
          </select>
        </Field>
        <Field label="Search">
          <input type="search" aria-label="Search Report" value={filter.search} onChange={(event) => change({ search: event.target.value })} />
        </Field>
        <Field label="From">
          <input type="date" aria-label="Report From" value={filter.from} onChange={(event) => change({ from: event.target.value })} />
        </Field>
        <Field label="To">
          <input type="date" aria-label="Report To" min={filter.from || undefined} value={filter.to} onChange={(event) => change({ to: event.target.value })} />
        </Field>
        <button type="button" onClick={() => setFilter(NO_REPORT_FILTER)}>
          Clear Filters
        </button>
      </div>
      <div className="report-actions">
        <span className="report-count" dir="auto">
          {shown.length} Matching Records
        </span>
        <button type="button" className="primary" disabled={nothingShown || output.exporting} onClick={() => void output.exportCsv(category, shown)}>
          {output.exporting ? "Saving CSV…" : "Generate CSV Report"}
        </button>
        <button type="button" disabled={nothingShown} onClick={output.print}>
          Print Report
        </button>
      </div>
      {output.generatedAt && (
        <p key={output.generatedTurn} className="record-count" role="status">
          Generated <bdi>{output.generatedAt}</bdi>
        </p>
      )}
      <MessageLine message={output.error} turn={output.errorTurn} />
      <div className="report-screen">
        <DirectoryTable
          rows={shown}
          columns={columns}
          label={`${category} Report`}
          resetKey={`${category}\n${filter.search}\n${filter.from}\n${filter.to}`}
        />
      </div>
      {output.printing && (
        <ReportPrint
          business={textOf(state.settings?.name)}
          category={category}
          filter={filter}
          columns={shownReportColumns(category, shown)}
          rows={shown}
        />
      )}
      {details && <ReportDetails category={category} row={details} orders={state.orders} close={() => setDetails(null)} open={open} />}
    </section>
  );
}
