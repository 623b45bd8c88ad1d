import { describe, expect, it } from "vitest";
import { checkAttachments } from "./attachments";

const base64Of = (bytes: number[]) => Buffer.from(bytes).toString("base64");
const ascii = (text: string) => Array.from(text, (c) => c.charCodeAt(0));

const contents: Record<string, number[]> = {
  "image/png": [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0],
  "image/jpeg": [0xff, 0xd8, 0xff, 0xe0],
  "image/webp": [...ascii("RIFF"), 0, 0, 0, 0, ...ascii("WEBP")],
  "application/pdf": ascii("%PDF-1.7"),
  "application/msword": [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1, 0],
  "application/vnd.openxmlformats-officedocument.wordprocessingml.document": ascii("PK\u0003\u0004"),
};

function attachment(mime: string, bytes = contents[mime], id = "a1"): Record<string, unknown> {
  return { id, name: "file", mime, attachmentData: `data:${mime};base64,${base64Of(bytes)}` };
}

describe("checkAttachments", () => {
  it.each(Object.keys(contents))("accepts %s", (mime) => {
    expect(checkAttachments([attachment(mime)])).toEqual([{ ...attachment(mime), size: contents[mime].length }]);
  });

  it("accepts a missing list and trims names", () => {
    expect(checkAttachments(undefined)).toEqual([]);
    expect(checkAttachments([{ ...attachment("image/png"), name: "  photo.png " }])[0].name).toBe("photo.png");
  });

  it.each([
    ["five items", [1, 2, 3, 4, 5].map((i) => attachment("image/png", undefined, `a${i}`)), "Attach Up To Four Photos Or Documents."],
    ["a repeated id", [attachment("image/png"), attachment("image/jpeg")], "Invalid Request Attachment."],
    ["an item without id", [{ ...attachment("image/png"), id: "" }], "Invalid Request Attachment."],
    ["a nameless item", [{ ...attachment("image/png"), name: " " }], "Attachment Name Is Required."],
    ["a gif", [{ ...attachment("image/png"), mime: "image/gif" }], "Attachments Must Be PNG, JPEG, WebP, PDF Or Word Documents."],
    ["a PDF named as PNG", [{ ...attachment("application/pdf"), mime: "image/png" }], "Attachment Type Does Not Match Its File."],
    ["PDF bytes in a PNG", [attachment("image/png", contents["application/pdf"])], "Attachment Contents Do Not Match The File Type."],
    ["broken Base64", [{ ...attachment("image/png"), attachmentData: "data:image/png;base64,abc" }], "Each Attachment Must Be 3 MB Or Less."],
    ["empty content", [{ ...attachment("image/png"), attachmentData: "data:image/png;base64," }], "Each Attachment Must Be 3 MB Or Less."],
  ])("refuses %s", (_, list, message) => {
    expect(() => checkAttachments(list)).toThrow(message);
  });

  // Some 12 MB of contents encoded and read back: under a second on an idle
  // machine, far longer on one loaded ten times over its cores.
  it("limits each file to 3 MB and the list to 8 MB", { timeout: 120_000 }, () => {
    const big = (id: string, size: number) => {
      const content = Buffer.alloc(size, 32);
      content.write("%PDF-");
      return { id, name: "scan.pdf", mime: "application/pdf", attachmentData: `data:application/pdf;base64,${content.toString("base64")}` };
    };
    expect(() => checkAttachments([big("a", 3_145_729)])).toThrow("Each Attachment Must Be 3 MB Or Less.");
    expect(checkAttachments([big("a", 3_145_728)])[0].size).toBe(3_145_728);
    expect(() => checkAttachments([big("a", 3_000_000), big("b", 3_000_000), big("c", 3_000_000)])).toThrow("Attachments Must Total 8 MB Or Less.");
  });
});
