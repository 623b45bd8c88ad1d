import { describe, expect, it } from "vitest";
import { CHOOSE_PICTURE, pictureFileIssue } from "./pictureFile";

const MIB = 1024 * 1024;

describe("pictureFileIssue", () => {
  it.each<[string, string, number, string]>([
    ["a small PNG", "image/png", 1000, ""],
    ["a JPEG of exactly 5 MiB", "image/jpeg", 5 * MIB, ""],
    ["a WebP", "image/webp", 10, ""],
    ["a JPEG one byte over 5 MiB", "image/jpeg", 5 * MIB + 1, CHOOSE_PICTURE],
    ["a 6 MB JPEG", "image/jpeg", 6_000_000, CHOOSE_PICTURE],
    ["a GIF", "image/gif", 10, CHOOSE_PICTURE],
    ["an SVG", "image/svg+xml", 10, CHOOSE_PICTURE],
    ["a file of unknown type", "", 10, CHOOSE_PICTURE],
  ])("%s", (_name, type, size, message) => {
    expect(pictureFileIssue({ type, size })).toBe(message);
  });
});
