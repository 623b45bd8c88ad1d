import { generatedPdfOf, NOT_A_PDF, pdfFileName, pdfRequestOf } from "./pdfDocument";

describe("pdfFileName", () => {
  const letters120 = "A".repeat(120);
  it.each([
    { name: "a slash becomes a hyphen", given: undefined, suggested: "QTN-0003/2", file: "QTN-0003-2.pdf" },
    { name: "an upper-case ending comes off before .pdf", given: undefined, suggested: "INV-0004.PDF", file: "INV-0004.pdf" },
    { name: "120 letters are cut to 90", given: undefined, suggested: letters120, file: `${"A".repeat(90)}.pdf` },
    { name: "a name of replaced characters stays hyphens", given: "///", suggested: "", file: "---.pdf" },
    { name: "an empty name falls back", given: "", suggested: "", file: "QUORIN-Document.pdf" },
    { name: "only the ending falls back", given: ".pdf", suggested: "WO-1.pdf", file: "QUORIN-Document.pdf" },
    { name: "a trailing dot is no second ending", given: "Notes.", suggested: "", file: "Notes.pdf" },
    { name: "trailing dots after the ending", given: "Notes.pdf..", suggested: "", file: "Notes.pdf" },
    { name: "dots alone fall back", given: "...", suggested: "", file: "QUORIN-Document.pdf" },
    { name: "a cut that ends in a dot loses it", given: `${"A".repeat(89)}.B`, suggested: "", file: `${"A".repeat(89)}.pdf` },
    { name: "the given name wins over the suggested one", given: "Daily-Run-Sheet-2026-01-05.pdf", suggested: "x.pdf", file: "Daily-Run-Sheet-2026-01-05.pdf" },
    { name: "spaces, dots and underscores stay", given: "Q 1_a.b", suggested: "", file: "Q 1_a.b.pdf" },
    { name: "a character beyond the BMP is two hyphens", given: "A😀B", suggested: "", file: "A--B.pdf" },
    { name: "and counts twice towards the 90", given: `${"😀".repeat(46)}`, suggested: "", file: `${"-".repeat(90)}.pdf` },
  ])("$name", ({ given, suggested, file }) => {
    expect(pdfFileName(given, suggested)).toBe(file);
  });
});

describe("pdfRequestOf", () => {
  const page = { protocol: "quorin:", host: "localhost" };
  it.each([
    { name: "a quotation by id", href: "/api/quotation?id=a%2Fb", request: { docType: "quotation", param: "a/b" } },
    { name: "an invoice by id", href: "/api/invoice?id=wo-1", request: { docType: "invoice", param: "wo-1" } },
    { name: "a service report by id", href: "/api/report?id=wo-1", request: { docType: "report", param: "wo-1" } },
    { name: "a run sheet by date", href: "/api/run-sheet?date=2026-01-05&id=x", request: { docType: "run-sheet", param: "2026-01-05" } },
    { name: "a run sheet without a date still asks, with an empty param", href: "/api/run-sheet", request: { docType: "run-sheet", param: "" } },
    { name: "the same origin written out", href: "quorin://localhost/api/invoice?id=1", request: { docType: "invoice", param: "1" } },
    { name: "a path without its leading slash, against the origin", href: "api/invoice?id=1", request: { docType: "invoice", param: "1" } },
    { name: "another origin", href: "https://example.com/api/invoice?id=1", request: null },
    { name: "another host on the same scheme", href: "quorin://elsewhere/api/invoice?id=1", request: null },
    { name: "a path that names no document", href: "/api/workspace", request: null },
    { name: "a document type in another case", href: "/api/Quotation?id=1", request: null },
    { name: "a path that climbs out", href: "/api/../api/backup?id=1", request: null },
  ])("$name", ({ href, request }) => {
    expect(pdfRequestOf(href, page)).toEqual(request);
  });
});

describe("generatedPdfOf", () => {
  const pdf = Array.from("%PDF-1.4\n", (c) => c.charCodeAt(0));
  it("keeps the suggested name and the bytes of a PDF", () => {
    const generated = generatedPdfOf(["QTN-0001.pdf", pdf]);
    expect(generated.suggestedName).toBe("QTN-0001.pdf");
    expect(Array.from(generated.bytes)).toEqual(pdf);
  });

  it.each([
    ["bytes that are not a PDF", ["x.pdf", Array.from("<html>", (c) => c.charCodeAt(0))]],
    ["fewer than five bytes", ["x.pdf", [37, 80]]],
    ["an answer that is no pair", { name: "x.pdf" }],
  ])("refuses %s", (_name, answer) => {
    expect(() => generatedPdfOf(answer)).toThrow(NOT_A_PDF);
  });
});
