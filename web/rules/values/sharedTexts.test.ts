import { describe, expect, it } from "vitest";
import { shareRepeatedTexts } from "./sharedTexts";

describe("shareRepeatedTexts", () => {
  it.each([
    ["records repeating texts at several depths", '{"orders":[{"id":"o1","city":"Kandy","lines":[{"unit":"Kg"},{"unit":"Kg"}]},{"id":"o2","city":"Kandy","tags":["Kandy",["Kg",1,null,true]]}]}'],
    ["texts beside other values", '{"a":"x","b":1.5,"c":null,"d":false,"e":"x","f":[],"g":{}}'],
    ["a text longer than those it shares", `{"report":"${"A".repeat(300)}","copy":"${"A".repeat(300)}","short":"A"}`],
    ["an empty text and a top-level list", '[["",""],{"":""}]'],
  ])("leaves %s with the same keys, places and values", (_, text) => {
    const value: unknown = JSON.parse(text);
    shareRepeatedTexts(value);
    expect(JSON.stringify(value)).toBe(text);
  });

  it("keeps a parsed own __proto__ member as data, never as the prototype", () => {
    const record = JSON.parse('{"id":"r1","__proto__":"r1","nested":{"__proto__":{"polluted":"r1"}}}') as Record<string, unknown>;
    shareRepeatedTexts(record);
    expect(Object.getPrototypeOf(record)).toBe(Object.prototype);
    expect(Object.getPrototypeOf(record.nested)).toBe(Object.prototype);
    expect(({} as { polluted?: unknown }).polluted).toBeUndefined();
    expect(JSON.stringify(record)).toBe('{"id":"r1","__proto__":"r1","nested":{"__proto__":{"polluted":"r1"}}}');
  });

  it.each([[null], ["text"], [7], [undefined]])("takes %s, which holds no members, as it is", (value) => {
    expect(() => shareRepeatedTexts(value)).not.toThrow();
  });
});
