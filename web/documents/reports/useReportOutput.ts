// Exporting a report as a CSV file through the save dialog, and printing it.
import { useRef, useState } from "react";
import { invokeCommand } from "../../rules/backendClient";
import { localDateTimeText } from "../../rules/dates";
import { failureMessage } from "../../rules/failure";
import { reportFileName, toCsv, utf8Bytes } from "./reportCsv";
import type { ReportCategory, ReportRow } from "./reportRows";

export interface ReportOutput {
  /** When the report was last saved or printed, in the computer's own format; empty before. */
  generatedAt: string;
  exporting: boolean;
  error: string;
  exportCsv: (category: ReportCategory, rows: readonly ReportRow[]) => Promise<void>;
  print: () => void;
}

export function useReportOutput(): ReportOutput {
  const [generatedAt, setGeneratedAt] = useState("");
  const [exporting, setExporting] = useState(false);
  const [error, setError] = useState("");
  const running = useRef(false);

  const exportCsv = async (category: ReportCategory, rows: readonly ReportRow[]) => {
    if (running.current) return;
    running.current = true;
    setExporting(true);
    setError("");
    try {
      const bytes = utf8Bytes(toCsv(rows));
      // The command answers the path it saved to, or null when the dialog was closed.
      const saved = await invokeCommand<string | null>("save_export_file", { filename: reportFileName(category), bytes });
      if (typeof saved === "string" && saved !== "") setGeneratedAt(localDateTimeText());
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      running.current = false;
      setExporting(false);
    }
  };

  const print = () => {
    setError("");
    setGeneratedAt(localDateTimeText());
    requestAnimationFrame(() => window.print());
  };

  return { generatedAt, exporting, error, exportCsv, print };
}
