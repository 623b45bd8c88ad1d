import { describe, expect, it } from "vitest";
import { canonicalJson, sameJson } from "./canonicalJson";

describe("sameJson", () => {
  // Each pair compares as its canonical texts do.
  it.each<[string, unknown, unknown, boolean]>([
    ["keys in another order", { a: 1, b: [1, { c: "x", d: null }] }, { b: [1, { d: null, c: "x" }], a: 1 }, true],
    ["a member left undefined", { a: 1, b: undefined }, { a: 1 }, true],
    ["a member undefined against null", { a: null }, { a: undefined }, false],
    ["an undefined item against null", [undefined, 1], [null, 1], true],
    ["minus zero", { a: -0 }, { a: 0 }, true],
    ["a number against its text", { a: 1 }, { a: "1" }, false],
    ["a longer list", [1, 2], [1, 2, 3], false],
    ["a list against an object", [], {}, false],
    ["an object against null", {}, null, false],
    ["a nested difference", { a: { b: [1, { c: 2 }] } }, { a: { b: [1, { c: 3 }] } }, false],
    ["one more member", { a: 1 }, { a: 1, b: 2 }, false],
    ["members of other names", { a: 1, b: undefined }, { a: 1, c: 2 }, false],
    ["a member named as an inherited one", { constructor: 1 }, {}, false],
  ])("%s", (_name, a, b, same) => {
    expect(sameJson(a, b)).toBe(same);
    expect(sameJson(b, a)).toBe(same);
    expect(canonicalJson(a) === canonicalJson(b)).toBe(same);
  });

  // JSON writes these as null, but a record holding one is not the record the store holds.
  it.each<[string, unknown, unknown]>([
    ["NaN against null", { rateCents: NaN }, { rateCents: null }],
    ["Infinity against null", [Infinity], [null]],
    ["minus Infinity against null", { cost: -Infinity }, { cost: null }],
    ["NaN against NaN", { a: NaN }, { a: NaN }],
  ])("%s differs, though its canonical text is the same, unless compared as written", (_name, a, b) => {
    expect(canonicalJson(a)).toBe(canonicalJson(b));
    expect(sameJson(a, b)).toBe(false);
    expect(sameJson(b, a)).toBe(false);
    expect(sameJson(a, b, true)).toBe(true);
    expect(sameJson(b, a, true)).toBe(true);
  });
});
