import { describe, expect, it } from "vitest";
import { checkReportSize, dataUrlBytes, MAX_SAVED_PDF_BYTES, REPORT_TOO_LARGE } from "./reportSize";

describe("report size", () => {
  it.each([
    ["data:image/jpeg;base64,/9j/", 3],
    ["data:image/jpeg;base64,/9j/4A==", 4],
    ["data:image/jpeg;base64,/9j/4AA=", 5],
  ])("counts the bytes of %s", (dataUrl, bytes) => {
    expect(dataUrlBytes(dataUrl)).toBe(bytes);
  });

  it.each([
    ["one page well inside the limit", [2_000_000], false],
    ["a hundred pages of 160 KB", Array(100).fill(160_000), false],
    ["pages that together pass 16 MiB", [MAX_SAVED_PDF_BYTES / 2, MAX_SAVED_PDF_BYTES / 2], true],
    ["one page exactly at the limit, leaving no room for the file around it", [MAX_SAVED_PDF_BYTES], true],
  ])("%s", (_name, pages, refused) => {
    const check = () => checkReportSize(pages);
    if (refused) expect(check).toThrow(REPORT_TOO_LARGE);
    else expect(check).not.toThrow();
  });
});
