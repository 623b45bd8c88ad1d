import { describe, expect, it } from "vitest";
import { MAX_IMAGE_BYTES, checkImageDataUrl, imageDataUrlIssue } from "./imageDataUrl";

const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0, 0, 0, 13];
const JPEG = [0xff, 0xd8, 0xff, 0xe0, 0, 16];
const WEBP = [...Buffer.from("RIFF"), 36, 0, 0, 0, ...Buffer.from("WEBPVP8 ")];

const dataUrl = (type: string, bytes: number[]) => `data:image/${type};base64,${Buffer.from(bytes).toString("base64")}`;
const CHOOSE = "Choose A PNG, JPG Or WebP Image Up To 5 MB.";
const MISMATCH = "The Image Content Does Not Match Its File Type.";

describe("checkImageDataUrl", () => {
  it.each<[string, unknown, string]>([
    ["missing", undefined, ""],
    ["null", null, ""],
    ["empty", "", ""],
    ["a PNG", dataUrl("png", PNG), ""],
    ["a JPEG", dataUrl("jpeg", JPEG), ""],
    ["a WebP", dataUrl("webp", WEBP), ""],
    ["a PNG holding JPEG bytes", dataUrl("png", JPEG), MISMATCH],
    ["a WebP without its WEBP mark", dataUrl("webp", [...Buffer.from("RIFF"), 0, 0, 0, 0, ...Buffer.from("AVI ")]), MISMATCH],
    ["a JPEG of two bytes", dataUrl("jpeg", [0xff, 0xd8]), MISMATCH],
    ["a GIF", dataUrl("gif", PNG), CHOOSE],
    ["a number", 42, CHOOSE],
    ["a URL", "https://example.lk/logo.png", CHOOSE],
    ["Base64 with a space", "data:image/png;base64,iVBO Rw0K", CHOOSE],
    ["Base64 cut short", `data:image/png;base64,${Buffer.from(PNG).toString("base64").slice(0, -1)}`, CHOOSE],
    ["Base64 of 5 characters", "data:image/png;base64,iVBOR", CHOOSE],
    ["Base64 padded in the middle", "data:image/png;base64,iV==Rw0K", CHOOSE],
    ["content over 5 MB", `data:image/png;base64,${"A".repeat(6_990_508)}`, "Images Must Be Up To 5 MB."],
    ["Base64 over the length limit", `data:image/png;base64,${"A".repeat(6_990_512)}`, CHOOSE],
  ])("%s gives %j", (_, value, message) => {
    expect(imageDataUrlIssue(value)).toBe(message);
    if (message) expect(() => checkImageDataUrl(value)).toThrow(message);
    else expect(() => checkImageDataUrl(value)).not.toThrow();
  });

  it("accepts content of exactly 5 MB", () => {
    const bytes = Buffer.alloc(MAX_IMAGE_BYTES);
    Buffer.from(PNG).copy(bytes);
    expect(imageDataUrlIssue(`data:image/png;base64,${bytes.toString("base64")}`)).toBe("");
  });
});
