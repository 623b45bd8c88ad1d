// The columns of a category report, on screen and on paper.
import { hasValue } from "../../widgets/hasValue";
import type { ReportCategory, ReportRow } from "./reportRows";

export type ReportColumnKey = "number" | "name" | "date" | "status" | "amount" | "quantity";

export interface ReportColumn {
  key: ReportColumnKey;
  label: string;
  /** Shown only when some shown row has a value in it. */
  optional: boolean;
}

function nameLabel(category: ReportCategory): string {
  if (category === "Attendance") return "Employee";
  if (category === "Inventory" || category === "Warranties" || category === "Material Profit") return "Product";
  return category === "Maintenance" ? "Plan" : "Client";
}

export function reportColumns(category: ReportCategory): ReportColumn[] {
  return [
    { key: "number", label: "Record ID", optional: false },
    { key: "name", label: nameLabel(category), optional: false },
    { key: "date", label: "Date", optional: true },
    { key: "status", label: "Status", optional: true },
    { key: "amount", label: category === "Material Profit" ? "Profit" : "Amount", optional: true },
    { key: "quantity", label: category === "Attendance" ? "Worked Hours" : "Quantity", optional: true },
  ];
}

/** The columns that the shown rows fill in. */
export function shownReportColumns(category: ReportCategory, rows: readonly ReportRow[]): ReportColumn[] {
  return reportColumns(category).filter((column) => !column.optional || rows.some((row) => hasValue(row[column.key])));
}
