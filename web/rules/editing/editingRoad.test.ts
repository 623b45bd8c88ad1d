import { describe, expect, it } from "vitest";
import { carriedEdit } from "./carriedEdit";
import { conflictMessage, conflictName, conflictRefusal, conflictSpot, draftOnStored, fieldLabel, shownSide, shownValue, type ConflictSpot, type DraftOnStored } from "./editingRoad";
import type { EditorFields } from "./editorFields";
import type { JsonRecord } from "../values/json";

// The equipment record as the editor opened it; each case gives the owner's draft and what another window stored.
const openedForm = { id: "e1", name: "Chiller", manufacturer: "LG", cities: ["Galle"], zoneName: "South" };

describe("draftOnStored", () => {
  it.each<[string, JsonRecord, JsonRecord, JsonRecord, string[]]>([
    ["the other window changed another field: the owner's edit over what is stored, nothing in conflict",
      { ...openedForm, name: "Chiller South" }, { ...openedForm, manufacturer: "Daikin" },
      { ...openedForm, name: "Chiller South", manufacturer: "Daikin" }, []],
    ["both changed the name: the owner's name kept in the draft, the other's manufacturer taken",
      { ...openedForm, name: "Chiller South" }, { ...openedForm, name: "Chiller North", manufacturer: "Daikin" },
      { ...openedForm, name: "Chiller South", manufacturer: "Daikin" }, ["name"]],
    ["both made the same change: no conflict",
      { ...openedForm, name: "Chiller North" }, { ...openedForm, name: "Chiller North" },
      { ...openedForm, name: "Chiller North" }, []],
    ["a list of names is carried name by name: both windows' cities kept",
      { ...openedForm, cities: ["Galle", "Matara"] }, { ...openedForm, cities: ["Galle", "Weligama"] },
      { ...openedForm, cities: ["Galle", "Weligama", "Matara"] }, []],
    ["a derived field comes from what is stored and never conflicts",
      { ...openedForm, zoneName: "Old" }, { ...openedForm, zoneName: "Hills" },
      { ...openedForm, zoneName: "Hills" }, []],
    ["the owner changed nothing: what is stored",
      { ...openedForm }, { ...openedForm, name: "Chiller North" },
      { ...openedForm, name: "Chiller North" }, []],
  ])("%s", (_name, draft, stored, expected, conflicts) => {
    const moved = draftOnStored(openedForm, draft, stored, ["zoneName"]);
    expect(moved.openedForm).toBe(stored);
    expect(moved.draft).toEqual(expected);
    expect(moved.conflicts.map((conflict) => conflict.field)).toEqual(conflicts);
  });

  it("gives what is stored and what the owner typed for a field in conflict", () => {
    const moved = draftOnStored(openedForm, { ...openedForm, name: "Chiller South" }, { ...openedForm, name: "Chiller North" });
    expect(moved.conflicts).toEqual([{ field: "name", stored: "Chiller North", typed: "Chiller South" }]);
  });

  it("the next move from the stored record carries only what the owner typed since it was shown", () => {
    const stored = { ...openedForm, name: "Chiller North", manufacturer: "Daikin" };
    const first = draftOnStored(openedForm, { ...openedForm, name: "Chiller South" }, stored);
    const third = { ...stored, manufacturer: "Carrier" };
    expect(draftOnStored(first.openedForm, first.draft, third)).toEqual({
      openedForm: third,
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
    [[], "(empty)"],
    [[{ id: "a", name: "site-photo.png" }, { id: "b", name: "warranty-card.pdf" }], "site-photo.png, warranty-card.pdf"],
    [{ open: true, start: "08:00", end: "18:30" }, "08:00–18:30"],
    [{ open: false, start: "08:00", end: "17:00" }, "Closed"],
    [{ id: "l1", name: "Refrigerant", quantity: "2", unitOfMeasure: "Kg" }, "2 Kg"],
    [{ start: "09:00" }, "(changed)"],
  ])("shows %j as %s", (value, shown) => {
    expect(shownValue(value)).toBe(shown);
  });
});

// Every kind of list an editor carries, each with two entries as both windows
// opened it, two entries a window may add, and an entry changed one way or another.
type Entry = JsonRecord | string;
interface ListKind {
  kind: string;
  field: string;
  opened: [Entry, Entry];
  added: [Entry, Entry];
  /** The first entry changed: by the owner (0) or by the other window (1); none for a list of names, whose entries are what they say. */
  changed?: (which: 0 | 1) => Entry;
  /** The conflict's name when both change the first entry, and its stored and typed lines. */
  named?: [string, string, string];
}

const document = (id: string, name: string): JsonRecord => ({ id, name, mime: "application/pdf", attachmentData: `data:application/pdf;base64,${id}` });
const gasLine = (quantity: string): JsonRecord => ({ id: "line-gas", productId: "prd-gas", name: "Refrigerant", sku: "R32", unitOfMeasure: "Kg", quantity, unitPrice: "2500.00" });
const version = (key: string, name: string, price: number): JsonRecord => ({ id: "svc", name, version: key, basePriceCents: price });

const LIST_KINDS: ListKind[] = [
  { kind: "documents", field: "attachments", opened: [document("a1", "site-photo.png"), document("a2", "invoice-scan.pdf")],
    added: [document("a3", "warranty-card.pdf"), document("a4", "gas-log.pdf")],
    changed: (which) => document("a1", which === 0 ? "site-photo-front.png" : "site-photo-back.png"),
    named: ["site-photo-back.png", "site-photo-back.png", "site-photo-front.png"] },
  { kind: "product lines", field: "materialDraft", opened: [gasLine("1"), { ...gasLine("1"), id: "line-cap", productId: "prd-cap", name: "Capacitor", sku: "", unitOfMeasure: "Piece" }],
    added: [{ ...gasLine("1"), id: "line-pipe", name: "Copper Pipe", sku: "" }, { ...gasLine("2"), id: "line-tape", name: "Insulation Tape", sku: "" }],
    changed: (which) => gasLine(which === 0 ? "3" : "2"),
    named: ["Refrigerant R32", "2 Kg", "3 Kg"] },
  { kind: "rate versions", field: "versions", opened: [version("v1", "AC Repair", 400000), version("v2", "AC Repair", 450000)],
    added: [version("v3", "AC Deep Repair", 450000), version("v4", "AC Repair", 500000)],
    changed: (which) => version("v1", "AC Repair", which === 0 ? 410000 : 420000),
    named: ["AC Repair", "AC Repair", "AC Repair"] },
  { kind: "zone cities", field: "cities", opened: ["Galle", "Matara"], added: ["Weligama", "Matale"] },
  { kind: "skills", field: "skills", opened: ["AC Servicing", "Gas Charging"], added: ["Duct Cleaning", "Wiring"] },
  { kind: "roles", field: "roles", opened: ["Technician", "Helper"], added: ["Driver", "Supervisor"] },
  { kind: "a checklist's items", field: "checklist", opened: [{ text: "Clean filters", done: false }, { text: "Check gas", done: true }],
    added: [{ text: "Test drain", done: false }, { text: "Check wiring", done: false }] },
];

describe("draftOnStored carries every kind of list entry by entry", () => {
  const key = (entry: Entry) => (typeof entry === "string" ? entry.toLowerCase() : (entry.id === "svc" ? entry.version : entry.id) as string);
  const move = (kind: ListKind, mine: Entry[], theirs: Entry[]) => {
    const openedForm = { id: "r1", notes: "", [kind.field]: kind.opened };
    return { stored: { ...openedForm, notes: "Gate code 4", [kind.field]: theirs }, moved: draftOnStored(openedForm, { ...openedForm, [kind.field]: mine }, { ...openedForm, notes: "Gate code 4", [kind.field]: theirs }) };
  };
  const listOf = (moved: DraftOnStored, kind: ListKind) => moved.draft[kind.field];

  describe.each(LIST_KINDS)("$kind", (kind) => {
    const [first, second] = kind.opened;
    const [mineAdded, theirsAdded] = kind.added;

    it("both windows add: both entries kept, nothing in conflict", () => {
      const { moved } = move(kind, [first, second, mineAdded], [first, second, theirsAdded]);
      expect(listOf(moved, kind)).toEqual([first, second, theirsAdded, mineAdded]);
      expect(moved.conflicts).toEqual([]);
      expect(moved.draft.notes).toBe("Gate code 4");
    });

    it("one adds while the other removes (or changes) another entry: both edits kept", () => {
      const theirs = kind.changed ? [kind.changed(1), second] : [second];
      const { moved } = move(kind, [first, second, mineAdded], theirs);
      expect(listOf(moved, kind)).toEqual([...theirs, mineAdded]);
      expect(moved.conflicts).toEqual([]);
    });
  });

  // The kinds whose entries can change; a name is what it says, and two windows can only add or remove it.
  describe.each(LIST_KINDS.filter((kind) => kind.changed))("$kind", (kind) => {
    const [first, second] = kind.opened;
    const theirsAdded = kind.added[1];

    it("both change the same entry: named by the entry, the owner's kept beside the other's entries, and the second press stores that", () => {
      const changed = kind.changed as (which: 0 | 1) => Entry;
      const { stored, moved } = move(kind, [changed(0), second], [changed(1), second, theirsAdded]);
      expect(moved.conflicts).toEqual([{ field: kind.field, entry: key(first), at: 0, stored: changed(1), typed: changed(0) }]);
      expect(listOf(moved, kind)).toEqual([changed(0), second, theirsAdded]);
      const [name, storedLine, typedLine] = kind.named as [string, string, string];
      expect(conflictMessage(moved.conflicts)).toMatch(new RegExp(`^Another window changed ${name} while`));
      expect(moved.conflicts.map((conflict) => [conflictName(conflict), shownSide(conflict, conflict.stored), shownSide(conflict, conflict.typed)])).toEqual([[name, storedLine, typedLine]]);
      expect(carriedEdit(moved.openedForm, moved.draft, stored)).toEqual({ ...stored, [kind.field]: [changed(0), second, theirsAdded] });
    });

    it("one removes what the other changes: a conflict either way, the owner's choice kept", () => {
      const changed = kind.changed as (which: 0 | 1) => Entry;
      const removedByOwner = move(kind, [second], [changed(1), second]).moved;
      expect(removedByOwner.conflicts).toEqual([{ field: kind.field, entry: key(first), stored: changed(1), typed: undefined }]);
      expect(listOf(removedByOwner, kind)).toEqual([second]);
      expect(shownSide(removedByOwner.conflicts[0], undefined)).toBe("(removed)");
      const removedByOther = move(kind, [changed(0), second], [second]).moved;
      expect(removedByOther.conflicts).toEqual([{ field: kind.field, entry: key(first), at: 0, stored: undefined, typed: changed(0) }]);
      expect(listOf(removedByOther, kind)).toEqual([changed(0), second]);
    });
  });
});

describe("conflictSpot: where an editor shows the first conflict of a save", () => {
  // A list shown one entry at a time, beside a field with a control of its own.
  const fields: EditorFields = {
    notes: { caption: "Notes", focus: "notes" },
    lines: { caption: "Lines", focus: "lines", entry: { name: () => "A line", parts: { quantity: { caption: "Quantity" }, price: { caption: "Price" } }, focus: (at, part) => `line-${at}-${part}` } },
  };
  const line = (id: string, quantity: string, price: string) => ({ id, quantity, price });
  const opened = { notes: "", lines: [line("a", "1", "10"), line("b", "1", "10")] };
  const spotOf = (draft: JsonRecord, stored: JsonRecord) => {
    const { conflicts } = draftOnStored(opened, draft, stored);
    return conflictSpot(conflictRefusal(conflicts, fields), fields);
  };

  it.each<[string, JsonRecord, JsonRecord, ConflictSpot]>([
    ["a part both changed, on an entry the other window moved down by adding one before it: that part, where the draft shows the entry",
      { ...opened, lines: [line("a", "1", "10"), line("b", "1", "12")] }, { ...opened, lines: [line("new", "1", "1"), line("a", "1", "10"), line("b", "1", "11")] },
      { field: "lines", at: 2, control: "line-2-price" }],
    ["an entry the other window removed that the owner changed: kept in the draft, its first part",
      { ...opened, lines: [line("a", "1", "10"), line("b", "3", "10")] }, { ...opened, lines: [line("a", "1", "10")] },
      { field: "lines", at: 1, control: "line-1-quantity" }],
    ["an entry the owner removed that the other window changed: not in the draft, the list's own control",
      { ...opened, lines: [line("a", "1", "10")] }, { ...opened, lines: [line("a", "1", "10"), line("b", "5", "10")] },
      { field: "lines", control: "lines" }],
    ["a whole field: its control",
      { ...opened, notes: "Mine" }, { ...opened, notes: "Theirs" },
      { field: "notes", control: "notes" }],
  ])("%s", (_name, draft, stored, spot) => {
    expect(spotOf(draft, stored)).toEqual(spot);
  });

  it("a failure that is no conflict has no spot", () => {
    expect(conflictSpot(new Error("Disk full"), fields)).toBeUndefined();
  });
});
