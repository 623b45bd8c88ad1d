import { describe, expect, it } from "vitest";
import { conflictMessage, draftOnStored, fieldLabel, shownValue } from "./editingRoad";
import type { JsonRecord } from "./json";

// The equipment record as the editor opened it; each case gives the owner's draft and what another window stored.
const origin = { id: "e1", name: "Chiller", manufacturer: "LG", cities: ["Galle"], zoneName: "South" };

describe("draftOnStored", () => {
  it.each<[string, JsonRecord, JsonRecord, JsonRecord, string[]]>([
    ["the other window changed another field: the owner's edit over what is stored, nothing in conflict",
      { ...origin, name: "Chiller South" }, { ...origin, manufacturer: "Daikin" },
      { ...origin, name: "Chiller South", manufacturer: "Daikin" }, []],
    ["both changed the name: the owner's name kept in the draft, the other's manufacturer taken",
      { ...origin, name: "Chiller South" }, { ...origin, name: "Chiller North", manufacturer: "Daikin" },
      { ...origin, name: "Chiller South", manufacturer: "Daikin" }, ["name"]],
    ["both made the same change: no conflict",
      { ...origin, name: "Chiller North" }, { ...origin, name: "Chiller North" },
      { ...origin, name: "Chiller North" }, []],
    ["a list is one field as the form shows it",
      { ...origin, cities: ["Galle", "Matara"] }, { ...origin, cities: ["Galle", "Weligama"] },
      { ...origin, cities: ["Galle", "Matara"] }, ["cities"]],
    ["a derived field comes from what is stored and never conflicts",
      { ...origin, zoneName: "Old" }, { ...origin, zoneName: "Hills" },
      { ...origin, zoneName: "Hills" }, []],
    ["the owner changed nothing: what is stored",
      { ...origin }, { ...origin, name: "Chiller North" },
      { ...origin, name: "Chiller North" }, []],
  ])("%s", (_name, draft, stored, expected, conflicts) => {
    const moved = draftOnStored(origin, draft, stored, ["zoneName"]);
    expect(moved.origin).toBe(stored);
    expect(moved.draft).toEqual(expected);
    expect(moved.conflicts.map((conflict) => conflict.field)).toEqual(conflicts);
  });

  it("gives what is stored and what the owner typed for a field in conflict", () => {
    const moved = draftOnStored(origin, { ...origin, name: "Chiller South" }, { ...origin, name: "Chiller North" });
    expect(moved.conflicts).toEqual([{ field: "name", stored: "Chiller North", typed: "Chiller South" }]);
  });

  it("the next move from the stored record carries only what the owner typed since it was shown", () => {
    const stored = { ...origin, name: "Chiller North", manufacturer: "Daikin" };
    const first = draftOnStored(origin, { ...origin, name: "Chiller South" }, stored);
    const third = { ...stored, manufacturer: "Carrier" };
    expect(draftOnStored(first.origin, first.draft, third)).toEqual({
      origin: third,
      draft: { ...third, name: "Chiller South" },
      conflicts: [],
    });
  });
});

describe("the words of a conflict", () => {
  it.each([
    ["name", "Name"],
    ["installationDate", "Installation Date"],
    ["hours.1.start", "Hours 1 Start"],
    ["address2", "Address 2"],
  ])("labels %s as %s", (field, label) => {
    expect(fieldLabel(field)).toBe(label);
  });

  it("names every field once, in a list", () => {
    const conflicts = ["name", "manufacturer", "name", "notes"].map((field) => ({ field, stored: "", typed: "" }));
    expect(conflictMessage(conflicts)).toBe(
      "Another window changed Name, Manufacturer and Notes while you edited it. Nothing was saved: what is stored now is shown beside your entry, and saving again stores yours.",
    );
  });

  it.each<[unknown, string]>([
    ["", "(empty)"],
    [undefined, "(empty)"],
    ["Daikin", "Daikin"],
    [12, "12"],
    [false, "false"],
    [["Galle", "Matara"], "Galle, Matara"],
    [[{ id: "a" }, { id: "b" }], "2 entries"],
    [[{ id: "a" }], "1 entry"],
    [{ start: "09:00" }, "(changed)"],
  ])("shows %j as %s", (value, shown) => {
    expect(shownValue(value)).toBe(shown);
  });
});
