import { describe, expect, it } from "vitest";
import { avatarHue, avatarInitials } from "./personAvatar";

describe("avatarInitials", () => {
  it.each<[unknown, string]>([
    [undefined, "?"],
    [42, "?"],
    ["   ", "?"],
    ["john", "JO"],
    ["ann b smith", "AS"],
    ["  Nimal   Perera ", "NP"],
    ["a", "A"],
  ])("%j gives %s", (name, initials) => {
    expect(avatarInitials(name)).toBe(initials);
  });
});

describe("avatarHue", () => {
  it.each<[unknown, number]>([
    [undefined, 210],
    [null, 210],
    ["", 0],
    ["a", 97],
    ["ab", (97 * 31 + 98) % 360],
    // The hash wraps to a negative 32-bit value; the hue is its absolute remainder.
    ["Nimal Perera Silva", Math.abs([..."Nimal Perera Silva"].reduce((h, c) => (Math.imul(h, 31) + c.charCodeAt(0)) | 0, 0) % 360)],
  ])("%j gives %d", (name, hue) => {
    expect(avatarHue(name)).toBe(hue);
  });

  it("stays within 0 to 359", () => {
    for (const name of ["x", "zzzzzzzzzzzzzzzzzzzz", "Ω long name with unicode"]) {
      const hue = avatarHue(name);
      expect(hue).toBeGreaterThanOrEqual(0);
      expect(hue).toBeLessThan(360);
    }
  });
});
