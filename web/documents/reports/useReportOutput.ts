// Exporting a report as a CSV file through the save dialog, and printing it.
import { useEffect, useRef, useState } from "react";
import { flushSync } from "react-dom";
import { localDateTimeText } from "../../rules/values/dates";
import { failureMessage } from "../../rules/values/failure";
import { useFocusBack } from "../../widgets/useFocusBack";
import { useMessageLine } from "../../widgets/useMessageLine";
import { reportFileName, toCsv, utf8Bytes } from "./reportCsv";
import type { ReportCategory, ReportRow } from "./reportRows";
import { backend } from "../../widgets/backend";

export interface ReportOutput {
  /** When the report was last saved or printed, in the computer's own format; empty before. */
  generatedAt: string;
  /** The generated line's turn: each save or print draws it anew, in the same minute too. */
  generatedTurn: number;
  exporting: boolean;
  /** While a print runs: the printed table exists only then, so a large report costs nothing on screen. */
  printing: boolean;
  error: string;
  /** The error line's turn: a new one draws the line anew, the same message included. */
  errorTurn: number;
  exportCsv: (category: ReportCategory, rows: readonly ReportRow[]) => Promise<void>;
  print: () => void;
}

export function useReportOutput(): ReportOutput {
  const [generatedAt, setGeneratedAt, generatedTurn] = useMessageLine();
  const [exporting, setExporting] = useState(false);
  const [error, setError, errorTurn] = useMessageLine();
  const [printing, setPrinting] = useState(false);
  const running = useRef(false);
  // Generate CSV Report is disabled while the save dialog is open: the focus comes back to it.
  const holdFocus = useFocusBack(exporting);

  // A print started another way (the browser's own menu) gets the table too.
  useEffect(() => {
    const show = () => flushSync(() => setPrinting(true));
    const hide = () => setPrinting(false);
    window.addEventListener("beforeprint", show);
    window.addEventListener("afterprint", hide);
    return () => {
      window.removeEventListener("beforeprint", show);
      window.removeEventListener("afterprint", hide);
    };
  }, []);

  const exportCsv = async (category: ReportCategory, rows: readonly ReportRow[]) => {
    if (running.current) return;
    running.current = true;
    holdFocus();
    setExporting(true);
    setError("");
    try {
      const bytes = utf8Bytes(toCsv(rows));
      // The command answers the path it saved to, or null when the dialog was closed.
      const saved = await backend().command<string | null>("save_export_file", { filename: reportFileName(category), bytes });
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
    setPrinting(true);
    // The table is on the page by the next frame; the print call returns once the pages are made.
    requestAnimationFrame(() => {
      window.print();
      setPrinting(false);
    });
  };

  return { generatedAt, generatedTurn, exporting, printing, error, errorTurn, exportCsv, print };
}
