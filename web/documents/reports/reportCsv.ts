// The CSV file of a category report: every cell quoted, formula-like cells
// defused with an apostrophe so that a spreadsheet never runs them, a
// byte-order mark first and CR LF between lines.
import type { ReportCategory, ReportRow } from "./reportRows";

const BYTE_ORDER_MARK = "\uFEFF";
const LINE_BREAK = "\r\n";
// A spreadsheet reads these starts as a formula.
const FORMULA_START = /^(?:\s*[=+\-@]|[\t\r])/;

function cell(value: string | undefined): string {
  const text = value ?? "";
  const safe = FORMULA_START.test(text) ? `'${text}` : text;
  return `"${safe.replaceAll('"', '""')}"`;
}

// Every label with a value somewhere, in the order it first appears.
function headerLabels(rows: readonly ReportRow[]): string[] {
  const labels: string[] = [];
  for (const row of rows) {
    for (const [label, value] of row.fields) {
      if (value.trim() !== "" && !labels.includes(label)) labels.push(label);
    }
  }
  return labels;
}

/** The CSV text of report rows; a label blank in every row has no column. */
export function toCsv(rows: readonly ReportRow[]): string {
  const labels = headerLabels(rows);
  const lines = rows.map((row) => {
    const values = new Map(row.fields);
    return labels.map((label) => cell(values.get(label))).join(",");
  });
  return BYTE_ORDER_MARK + [labels.map(cell).join(","), ...lines].join(LINE_BREAK);
}

/** "QUORIN-invoiced-sales-2026-05-01.csv": the category in lower case with hyphens and the UTC date. */
export function reportFileName(category: ReportCategory, now: Date = new Date()): string {
  const slug = category.toLowerCase().replaceAll(" ", "-");
  return `QUORIN-${slug}-${now.toISOString().slice(0, 10)}.csv`;
}

/** The UTF-8 bytes of a text as the list of numbers the export command takes. */
export function utf8Bytes(text: string): number[] {
  return Array.from(new TextEncoder().encode(text));
}
