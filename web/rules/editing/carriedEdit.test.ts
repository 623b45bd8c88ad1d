import { describe, expect, it } from "vitest";
import { STALE, carriedEdit, editedFields } from "./carriedEdit";

// The record as the screen opened it; each case gives the screen's edit and what another writer stored meanwhile.
const before = { id: "c1", name: "Nimal", phone: "+94771234567", email: "", tags: ["ac"], address: { city: "Galle", line: "1 Sea Rd" } };

describe("carriedEdit", () => {
  it.each<[string, unknown, unknown, unknown]>([
    ["nothing stored since: the edit as sent, a field it dropped too",
      { id: "c1", name: "Nimal Perera", tags: ["ac"], address: before.address },
      before,
      { id: "c1", name: "Nimal Perera", tags: ["ac"], address: before.address }],
    ["another writer changed another field: both kept",
      { ...before, phone: "+94770000000" },
      { ...before, email: "nimal@example.lk" },
      { ...before, phone: "+94770000000", email: "nimal@example.lk" }],
    ["another writer added a field: kept beside the edit",
      { ...before, name: "Nimal Perera" },
      { ...before, nic: "901234567V" },
      { ...before, name: "Nimal Perera", nic: "901234567V" }],
    ["the edit dropped a field another writer left alone: dropped",
      { id: "c1", name: "Nimal", phone: "+94771234567", tags: ["ac"], address: before.address },
      { ...before, name: "Nimal Silva" },
      { id: "c1", name: "Nimal Silva", phone: "+94771234567", tags: ["ac"], address: before.address }],
    ["both made the same change: kept",
      { ...before, phone: "+94770000000" },
      { ...before, phone: "+94770000000", email: "x@example.lk" },
      { ...before, phone: "+94770000000", email: "x@example.lk" }],
    ["the edit changed nothing: what the other writer stored",
      { ...before },
      { ...before, name: "Nimal Silva" },
      { ...before, name: "Nimal Silva" }],
    ["both changed one field to other values: stale",
      { ...before, phone: "+94770000000" },
      { ...before, phone: "+94779999999" },
      STALE],
    ["a list of names is carried name by name: both writers' names kept",
      { ...before, tags: ["ac", "solar"] },
      { ...before, tags: ["cctv", "ac"] },
      { ...before, tags: ["cctv", "ac", "solar"] }],
    ["a record inside is one field, whichever of its fields changed",
      { ...before, address: { ...before.address, city: "Matara" } },
      { ...before, address: { ...before.address, line: "2 Hill St" } },
      STALE],
    ["another writer removed the record the edit changed: stale",
      { ...before, name: "Nimal Perera" },
      undefined,
      STALE],
    ["another writer removed a record the edit left alone: it stays removed",
      { ...before },
      undefined,
      undefined],
  ])("%s", (_name, edited, stored, expected) => {
    expect(carriedEdit<unknown>(before, edited, stored)).toEqual(expected);
  });

  it("keeps a list only the edit changed as the edit left it, in its order", () => {
    const listed = { ...before, tags: ["ac", "solar"] };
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
      { ...before, phone: "+94770000000", updatedAt: "edit" },
      { ...before, email: "nimal@example.lk", updatedAt: "other" },
      { ...before, phone: "+94770000000", email: "nimal@example.lk", updatedAt: "edit" }],
    ["an edit of derived fields alone carries nothing",
      { ...before, updatedAt: "edit" },
      { ...before, email: "nimal@example.lk", updatedAt: "other" },
      { ...before, email: "nimal@example.lk", updatedAt: "other" }],
  ])("%s", (_name, edited, stored, expected) => {
    expect(carriedEdit<object>({ ...before, updatedAt: "open" }, edited, stored, ["updatedAt"])).toEqual(expected);
  });
});

describe("editedFields", () => {
  it("names the fields changed, added or dropped, whatever the order of keys inside", () => {
    const edited = { address: { line: "1 Sea Rd", city: "Galle" }, id: "c1", name: "Nimal Perera", email: "", tags: ["ac"], nic: "9" };
    expect(editedFields(before, edited)).toEqual(["name", "phone", "nic"]);
    expect(editedFields(before, edited, ["nic"])).toEqual(["name", "phone"]);
  });
});
