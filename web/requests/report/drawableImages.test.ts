import { describe, expect, it } from "vitest";
import { isDrawableImage, isDrawableSignature, pictureExtension } from "./drawableImages";

describe("stored pictures", () => {
  it.each([
    ["data:image/png;base64,iVBO", true, true, "png"],
    ["data:image/jpeg;base64,/9j/", true, false, "jpg"],
    ["data:image/webp;base64,UklG", true, false, "webp"],
    ["data:image/svg+xml;base64,PHN2", false, false, "png"],
    ["data:text/html;base64,PGI+", false, false, "png"],
    ["javascript:alert(1)", false, false, "png"],
  ])("%s: drawn %s, as a signature %s, saved as .%s", (value, drawn, signature, extension) => {
    expect(isDrawableImage(value)).toBe(drawn);
    expect(isDrawableSignature(value)).toBe(signature);
    expect(pictureExtension(value)).toBe(extension);
  });
});
