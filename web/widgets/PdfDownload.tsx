import { useRef, useState, type ReactNode } from "react";
import { failureMessage } from "../rules/values/failure";
import { generatedPdfOf, NOT_DOWNLOADABLE, pdfFileName, pdfRequestOf } from "./pdfDocument";
import { useFocusBack } from "./useFocusBack";
import { useMessageLine } from "./useMessageLine";
import { MessageLine } from "./MessageLine";
import { backend } from "./backend";
import "./pdfDownload.css";

type PdfDownloadProps = {
  /** "/api/quotation", "/api/invoice", "/api/report" or "/api/run-sheet" with its `id` or `date` query. */
  href: string;
  filename?: string;
  children: ReactNode;
  className?: string;
  notify?: (text: string) => void;
  /** Why the document cannot be made from what is stored; a press shows it instead of making the document. */
  refusal?: string;
};

/** Saves `href`'s document as a PDF file: the native side renders it and offers the save dialog. */
async function downloadPdf(href: string, filename: string | undefined): Promise<string | null> {
  const request = pdfRequestOf(href, window.location);
  if (!request) throw new Error(NOT_DOWNLOADABLE);
  const generated = generatedPdfOf(await backend().command("generate_pdf", { ...request }));
  const saved = await backend().command<string | null>("save_quotation_pdf", {
    filename: pdfFileName(filename, generated.suggestedName),
    bytes: Array.from(generated.bytes),
  });
  return saved ?? null;
}

/** The one button through which every PDF of the workspace reaches the disk. */
export function PdfDownload({ href, filename, children, className = "", notify, refusal = "" }: PdfDownloadProps) {
  const [busy, setBusy] = useState(false);
  const [error, setError, errorTurn] = useMessageLine();
  const [status, setStatus, statusTurn] = useMessageLine();
  const busyRef = useRef(false);
  // The button is disabled while the document is made: the focus comes back to it.
  const holdFocus = useFocusBack(busy);

  async function download() {
    if (busyRef.current) return;
    if (refusal) {
      setStatus("");
      setError(refusal);
      return;
    }
    busyRef.current = true;
    holdFocus();
    setBusy(true);
    setError("");
    setStatus("");
    try {
      // A closed save dialog writes nothing and says nothing.
      if ((await downloadPdf(href, filename)) === null) return;
      setStatus("PDF saved");
      notify?.("PDF Saved");
    } catch (failure) {
      setError(failureMessage(failure));
    } finally {
      busyRef.current = false;
      setBusy(false);
    }
  }

  return (
    <span className="pdf-download">
      <button type="button" className={className} disabled={busy} aria-busy={busy} onClick={() => void download()}>
        {busy ? "Preparing PDF…" : children}
      </button>
      <MessageLine message={error} turn={errorTurn} />
      <MessageLine message={status} turn={statusTurn} role="status" tone="plain" className="pdf-download-status" />
    </span>
  );
}
