import { describe, expect, it } from "vitest";
import { STALE, carriedEdit, editedFields } from "./carriedEdit";

// The record as the screen opened it; each case gives the screen's edit and what another writer stored meanwhile.
const origin = { id: "c1", name: "Nimal", phone: "+94771234567", email: "", tags: ["ac"], address: { city: "Galle", line: "1 Sea Rd" } };

describe("carriedEdit", () => {
  it.each<[string, unknown, unknown, unknown]>([
    ["nothing stored since: the edit as sent, a field it dropped too",
      { id: "c1", name: "Nimal Perera", tags: ["ac"], address: origin.address },
      origin,
      { id: "c1", name: "Nimal Perera", tags: ["ac"], address: origin.address }],
    ["another writer changed another field: both kept",
      { ...origin, phone: "+94770000000" },
      { ...origin, email: "nimal@example.lk" },
      { ...origin, phone: "+94770000000", email: "nimal@example.lk" }],
    ["another writer added a field: kept beside the edit",
      { ...origin, name: "Nimal Perera" },
      { ...origin, nic: "901234567V" },
      { ...origin, name: "Nimal Perera", nic: "901234567V" }],
    ["the edit dropped a field another writer left alone: dropped",
      { id: "c1", name: "Nimal", phone: "+94771234567", tags: ["ac"], address: origin.address },
      { ...origin, name: "Nimal Silva" },
      { id: "c1", name: "Nimal Silva", phone: "+94771234567", tags: ["ac"], address: origin.address }],
    ["both made the same change: kept",
      { ...origin, phone: "+94770000000" },
      { ...origin, phone: "+94770000000", email: "x@example.lk" },
      { ...origin, phone: "+94770000000", email: "x@example.lk" }],
    ["the edit changed nothing: what the other writer stored",
      { ...origin },
      { ...origin, name: "Nimal Silva" },
      { ...origin, name: "Nimal Silva" }],
    ["both changed one field to other values: stale",
      { ...origin, phone: "+94770000000" },
      { ...origin, phone: "+94779999999" },
      STALE],
    ["a list of names is carried name by name: both writers' names kept",
      { ...origin, tags: ["ac", "solar"] },
      { ...origin, tags: ["cctv", "ac"] },
      { ...origin, tags: ["cctv", "ac", "solar"] }],
    ["a record inside is one field, whichever of its fields changed",
      { ...origin, address: { ...origin.address, city: "Matara" } },
      { ...origin, address: { ...origin.address, line: "2 Hill St" } },
      STALE],
    ["another writer removed the record the edit changed: stale",
      { ...origin, name: "Nimal Perera" },
      undefined,
      STALE],
    ["another writer removed a record the edit left alone: it stays removed",
      { ...origin },
      undefined,
      undefined],
  ])("%s", (_name, edited, stored, expected) => {
    expect(carriedEdit<unknown>(origin, edited, stored)).toEqual(expected);
  });

  it("keeps a list only the edit changed as the edit left it, in its order", () => {
    const listed = { ...origin, tags: ["ac", "solar"] };
    expect(carriedEdit(listed, { ...listed, tags: ["solar", "ac"] }, { ...listed, email: "nimal@example.lk" })).toEqual({ ...listed, tags: ["solar", "ac"], email: "nimal@example.lk" });
  });

  it.each<[string, unknown, unknown, unknown, unknown]>([
    ["only one side changed it: that side's", [1], [1, 2], [1], [1, 2]],
    ["only the edit changed it: the edit's", "a", "b", "a", "b"],
    ["both changed it to others: stale", "a", "b", "c", STALE],
  ])("a value that is not a record: %s", (_name, before, edited, stored, expected) => {
    expect(carriedEdit<unknown>(before, edited, stored)).toEqual(expected);
  });

  it.each<[string, object, object, unknown]>([
    ["derived fields both sides stamped tell no change: the edit's are taken with its change",
      { ...origin, phone: "+94770000000", updatedAt: "edit" },
      { ...origin, email: "nimal@example.lk", updatedAt: "other" },
      { ...origin, phone: "+94770000000", email: "nimal@example.lk", updatedAt: "edit" }],
    ["an edit of derived fields alone carries nothing",
      { ...origin, updatedAt: "edit" },
      { ...origin, email: "nimal@example.lk", updatedAt: "other" },
      { ...origin, email: "nimal@example.lk", updatedAt: "other" }],
  ])("%s", (_name, edited, stored, expected) => {
    expect(carriedEdit<object>({ ...origin, updatedAt: "open" }, edited, stored, ["updatedAt"])).toEqual(expected);
  });
});

describe("editedFields", () => {
  it("names the fields changed, added or dropped, whatever the order of keys inside", () => {
    const edited = { address: { line: "1 Sea Rd", city: "Galle" }, id: "c1", name: "Nimal Perera", email: "", tags: ["ac"], nic: "9" };
    expect(editedFields(origin, edited)).toEqual(["name", "phone", "nic"]);
    expect(editedFields(origin, edited, ["nic"])).toEqual(["name", "phone"]);
  });
});
