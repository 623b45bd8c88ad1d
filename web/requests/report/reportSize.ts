// A report's PDF is its page images one after another plus a few hundred
// bytes a page, and the command that saves a PDF to disk takes at most
// 16 MiB. A report that could not be saved is refused before it is stored.
import { fail } from "../../rules/values/failure";

/** The largest PDF the save command writes. */
export const MAX_SAVED_PDF_BYTES = 16 * 1024 * 1024;
/** More than the objects, cross-reference entries and numbers of one page take in the file. */
const PAGE_OVERHEAD_BYTES = 600;
/** More than the header, catalog, page tree and trailer take. */
const FILE_OVERHEAD_BYTES = 400;
export const REPORT_TOO_LARGE = "Service Report Is Too Large To Save. Use Fewer Or Smaller Photos.";

/** The bytes of the image a Base64 data URL holds. */
export function dataUrlBytes(dataUrl: string): number {
  const base64 = dataUrl.slice(dataUrl.indexOf(",") + 1);
  const padding = base64.endsWith("==") ? 2 : base64.endsWith("=") ? 1 : 0;
  return Math.floor((base64.length * 3) / 4) - padding;
}

/** An upper bound of the size of the PDF made of these pages. */
export function reportPdfBytes(pageBytes: readonly number[]): number {
  return pageBytes.reduce((total, bytes) => total + bytes + PAGE_OVERHEAD_BYTES, FILE_OVERHEAD_BYTES);
}

/** Fails when the pages would make a PDF larger than the save command takes. */
export function checkReportSize(pageBytes: readonly number[]): void {
  if (reportPdfBytes(pageBytes) > MAX_SAVED_PDF_BYTES) fail(REPORT_TOO_LARGE);
}
