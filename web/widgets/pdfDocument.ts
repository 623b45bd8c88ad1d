// How a document address becomes a `generate_pdf` call, how its answer is
// checked, and the name its file is offered under.
export const NOT_DOWNLOADABLE = "This document cannot be downloaded.";
export const NOT_A_PDF = "The document could not be generated as a PDF.";
const DOCUMENT_TYPES = ["quotation", "invoice", "report", "run-sheet"];
const FALLBACK_NAME = "QUORIN-Document";
const MAX_NAME_LENGTH = 90;
const PDF_HEADER = "%PDF-";

export interface PdfRequest {
  docType: string;
  param: string;
}

/**
 * The `generate_pdf` arguments of a document address such as
 * "/api/invoice?id=…" or "/api/run-sheet?date=…"; null when the address leaves
 * the page's own origin or names no document.
 */
export function pdfRequestOf(href: string, page: { protocol: string; host: string }): PdfRequest | null {
  let address: URL;
  try {
    address = new URL(href, `${page.protocol}//${page.host}/`);
  } catch {
    return null;
  }
  // Compared by scheme and host: the desktop's custom scheme has an opaque origin.
  if (address.protocol !== page.protocol || address.host !== page.host) return null;
  const docType = address.pathname.startsWith("/api/") ? address.pathname.slice("/api/".length) : "";
  if (!DOCUMENT_TYPES.includes(docType)) return null;
  const param = address.searchParams.get(docType === "run-sheet" ? "date" : "id") ?? "";
  return { docType, param };
}

export interface GeneratedPdf {
  suggestedName: string;
  bytes: Uint8Array;
}

/** The document task's answer, [file name, bytes], once its bytes are a PDF; fails otherwise. */
export function generatedPdfOf(answer: unknown): GeneratedPdf {
  const [name, numbers] = Array.isArray(answer) ? answer : [];
  const bytes = Uint8Array.from(Array.isArray(numbers) ? numbers : [], (value) => Number(value));
  const header = String.fromCharCode(...bytes.subarray(0, PDF_HEADER.length));
  if (header !== PDF_HEADER) throw new Error(NOT_A_PDF);
  return { suggestedName: typeof name === "string" ? name : "", bytes };
}

/**
 * The file name a PDF is offered under: the given name, else the suggested
 * one, else "QUORIN-Document"; trailing dots and then a final ".pdf" of any
 * case come off, every UTF-16 unit other than ASCII letters, digits, "_",
 * space, "." and "-" becomes "-", at most 90 are kept, without trailing dots,
 * and ".pdf" goes back on.
 */
export function pdfFileName(given: string | undefined, suggested: string): string {
  const name = given || suggested || `${FALLBACK_NAME}.pdf`;
  const cleaned = name
    .replace(/\.+$/, "")
    .replace(/\.pdf$/i, "")
    .replace(/[^A-Za-z0-9_ .-]/g, "-")
    .slice(0, MAX_NAME_LENGTH)
    .replace(/\.+$/, "");
  return `${cleaned || FALLBACK_NAME}.pdf`;
}
