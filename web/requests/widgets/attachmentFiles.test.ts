import { attachFiles, attachmentDownloadUrl, attachmentSizeText, type AttachmentFile } from "./attachmentFiles";
import type { Attachment } from "../../rules/values/attachments";

const MB = 1_048_576;
// Cases that read and check megabytes of Base64 take a few seconds on a busy machine.
const MEGABYTE_CASE_TIMEOUT_MS = 30_000;
const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];

type TestFile = AttachmentFile & { bytes: Uint8Array };

function file(name: string, type: string, size: number, head: number[] = PNG): TestFile {
  const bytes = new Uint8Array(size);
  bytes.set(head.slice(0, size));
  return { name, type, size, bytes };
}

const png = (name: string, size = 1000) => file(name, "image/png", size);
const pdf = (name: string, size = 1000) => file(name, "application/pdf", size, Array.from("%PDF-1.4", (c) => c.charCodeAt(0)));

let nextId = 0;

function reading() {
  return {
    readDataUrl: async (chosen: TestFile) => `data:${chosen.type};base64,${Buffer.from(chosen.bytes).toString("base64")}`,
    newId: () => `id-${(nextId += 1)}`,
  };
}

async function heldAttachments(files: TestFile[]): Promise<Attachment[]> {
  return attachFiles([], files, reading());
}

describe("attachFiles", () => {
  it.each([
    { name: "five files on an empty zone", held: [], files: [1, 2, 3, 4, 5].map((n) => png(`p${n}.png`)), message: "Attach Up To Four Photos Or Documents." },
    { name: "a fifth beside four held", held: [1, 2, 3, 4].map((n) => png(`h${n}.png`)), files: [png("new.png")], message: "Attach Up To Four Photos Or Documents." },
    { name: "one file over 3 MB", held: [], files: [png("big.png", 3 * MB + 1)], message: "Each Attachment Must Be 3 MB Or Less." },
    { name: "3 + 3 + 2.5 MB over the 8 MB total", held: [], files: [png("a.png", 3 * MB), png("b.png", 3 * MB), pdf("c.pdf", 2.5 * MB)], message: "Attachments Must Total 8 MB Or Less." },
    { name: "a text file named as a PDF", held: [], files: [file("notes.pdf", "application/pdf", 12, Array.from("plain notes", (c) => c.charCodeAt(0)))], message: "Attachment Contents Do Not Match The File Type." },
    { name: "a type outside the accepted ones", held: [], files: [file("a.txt", "text/plain", 5)], message: "Attachments Must Be PNG, JPEG, WebP, PDF Or Word Documents." },
  ])("refuses $name", async ({ held, files, message }) => {
    const kept = await heldAttachments(held);
    await expect(attachFiles(kept, files, reading())).rejects.toThrow(message);
  }, MEGABYTE_CASE_TIMEOUT_MS);

  it("adds the files after the held ones with their checked sizes", async () => {
    const kept = await heldAttachments([png("site.png", 2 * MB)]);
    const list = await attachFiles(kept, [pdf("quote.pdf", 3 * MB)], reading());
    expect(list[0]).toEqual(kept[0]);
    expect(list.map(({ name, mime, size }) => ({ name, mime, size }))).toEqual([
      { name: "site.png", mime: "image/png", size: 2 * MB },
      { name: "quote.pdf", mime: "application/pdf", size: 3 * MB },
    ]);
  }, MEGABYTE_CASE_TIMEOUT_MS);

  it("a file that cannot be read gives its own message", async () => {
    const failing = { readDataUrl: () => Promise.reject(new Error("gone")), newId: () => "x" };
    await expect(attachFiles([], [png("a.png")], failing)).rejects.toThrow("Unable To Read Attachment.");
  });
});

describe("attachmentDownloadUrl", () => {
  const pdfData = "data:application/pdf;base64,JVBERi0x";
  it.each([
    { name: "a PDF whose data URL matches", mime: "application/pdf", data: pdfData, url: pdfData },
    { name: "a data URL of another type than the record's", mime: "image/png", data: pdfData, url: null },
    { name: "a type outside the accepted ones", mime: "text/html", data: "data:text/html;base64,PGI+", url: null },
    { name: "an address that is not a data URL", mime: "application/pdf", data: "https://example.com/a.pdf", url: null },
    { name: "a data URL whose payload is not Base64", mime: "application/pdf", data: "data:application/pdf;base64,<script>", url: null },
  ])("$name", ({ mime, data, url }) => {
    expect(attachmentDownloadUrl({ mime, attachmentData: data })).toBe(url);
  });
});

it.each([
  [1, "1 KB"],
  [1024, "1 KB"],
  [1025, "2 KB"],
  [undefined, "0 KB"],
])("a saved attachment of %s bytes shows %s", (size, text) => {
  expect(attachmentSizeText(size)).toBe(text);
});
