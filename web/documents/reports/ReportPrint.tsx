import type { ReportColumn } from "./reportColumns";
import type { ReportFilter } from "./reportFilter";
import type { ReportCategory, ReportRow } from "./reportRows";

type ReportPrintProps = {
  business: string;
  category: ReportCategory;
  filter: ReportFilter;
  columns: readonly ReportColumn[];
  rows: readonly ReportRow[];
};

/** What a printed report shows, made only while a print runs; the stylesheet hides it on screen and everything else on paper. */
export function ReportPrint({ business, category, filter, columns, rows }: ReportPrintProps) {
  const dates = [filter.from, filter.to].filter(Boolean).join(" to ");
  return (
    <div className="category-report-print">
      <h2>
        {business} · {category}
      </h2>
      {dates && <p>{dates}</p>}
      <table>
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column.key}>{column.label}</th>
            ))}
          </tr>
        </thead>
        <tbody>
          {rows.map((row) => (
            <tr key={row.id}>
              {columns.map((column) => (
                <td key={column.key}>{row[column.key]}</td>
              ))}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
