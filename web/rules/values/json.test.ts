import { describe, expect, it } from "vitest";
import { withFields, withRecord } from "./json";

describe("withFields", () => {
  it.each([
    ["adds new keys after the record's own", { a: 1, b: 2 }, { c: 3 }, ["a", "b", "c"]],
    ["replaces keys where they stand", { a: 1, b: 2, c: 3 }, { b: 9 }, ["a", "b", "c"]],
    ["mixes both", { a: 1, b: 2 }, { b: 9, c: 3 }, ["a", "b", "c"]],
  ])("%s, as a spread does", (_, record, fields, keys) => {
    const before = JSON.stringify(record);
    const copy = withFields(record, fields);
    expect(copy).toEqual({ ...record, ...fields });
    expect(Object.keys(copy)).toEqual(keys);
    expect(copy).not.toBe(record);
    expect(JSON.stringify(record)).toBe(before);
  });

  it("keeps a parsed own __proto__ key as data, never as the prototype", () => {
    const record = JSON.parse('{"id":"r1","__proto__":{"polluted":true}}') as Record<string, unknown>;
    const copy = withFields(record, { zoneId: "z1" });
    expect(Object.getPrototypeOf(copy)).toBe(Object.prototype);
    expect((copy as { polluted?: unknown }).polluted).toBeUndefined();
    expect(JSON.stringify(copy)).toBe('{"id":"r1","__proto__":{"polluted":true},"zoneId":"z1"}');
  });
});

describe("withRecord", () => {
  const first = { id: "a", name: "First" };
  const second = { id: "b", name: "Second" };
  it.each([
    ["puts a record in place of the one with its id", [first, second], { id: "a", name: "Renamed" }, ["Renamed", "Second"]],
    ["appends a record no entry has the id of", [first], second, ["First", "Second"]],
  ])("%s", (_, list, record, names) => {
    expect(withRecord(list, record).map((entry) => entry.name)).toEqual(names);
    expect(list[0]).toBe(first);
  });
});
