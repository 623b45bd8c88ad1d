// The interface's check before asking for a quotation or an invoice PDF,
// held to the table the program's own documents are tested with: the same
// stored values are refused with the same words, and the same are printed.
import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import { invoicePdfRefusal, quotationPdfRefusal } from "./documentAmounts";
import { mendedInvoice } from "./invoiceMending";
import type { JsonRecord } from "../values/json";

const fixture = (name: string): unknown => JSON.parse(readFileSync(new URL(`../../../desktop/tests/pdf/fixtures/${name}`, import.meta.url), "utf8"));

interface Place {
  document: "quotation" | "invoice";
  record: string;
  pointer: string;
  kind: string;
  optional: boolean;
  refusal: string;
}

interface OddNumberTable {
  kinds: Record<string, { odd: unknown[]; sound: Array<[unknown, string]> }>;
  places: Place[];
}

const table = fixture("odd_numbers.json") as OddNumberTable;

// The record of the fixture workspace that the place names, with `value` stored where it points.
function recordWith(place: Place, value: unknown): JsonRecord {
  const workspace = fixture("workspace.json") as Record<string, JsonRecord[]>;
  const record = workspace[place.document === "quotation" ? "requests" : "orders"].find((candidate) => candidate.id === place.record);
  if (!record) throw new Error(`no record ${place.record}`);
  const path = place.pointer.split("/").slice(1);
  let holder: Record<string, unknown> = record;
  for (const key of path.slice(0, -1)) holder = holder[key] as Record<string, unknown>;
  holder[path[path.length - 1]] = value;
  return record;
}

const refusalOf = (place: Place, value: unknown): string =>
  (place.document === "quotation" ? quotationPdfRefusal : invoicePdfRefusal)(recordWith(place, value));

describe.each(table.places)("the $document's $pointer", (place) => {
  const { odd, sound } = table.kinds[place.kind];
  const refused = place.optional ? odd : [...odd, null];
  const printed = sound.map(([value]) => value).filter((value) => value !== null || place.optional);

  it.each(refused.map((value) => [JSON.stringify(value), value]))("holding %s, is refused as the program refuses it", (_text, value) => {
    expect(refusalOf(place, value)).toBe(place.refusal);
  });

  it.each(printed.map((value) => [JSON.stringify(value), value]))("holding %s, is taken as of its kind", (_text, value) => {
    // An invoice may still refuse figures that then no longer add up.
    expect(refusalOf(place, value)).toMatch(/^$| Does Not Add Up\. /);
  });
});

describe("the PDF checks", () => {
  it("take the documents of the fixture as stored", () => {
    const workspace = fixture("workspace.json") as Record<string, JsonRecord[]>;
    const priced = workspace.requests.filter((request) => request.quoteVersion === 1);
    const refusals = [...priced.map(quotationPdfRefusal), ...workspace.orders.map(invoicePdfRefusal)];
    expect(refusals).toEqual(refusals.map(() => ""));
  });

  it("name the first number the request editor asks for", () => {
    const place = table.places[0];
    const request = recordWith(place, -1);
    expect(quotationPdfRefusal({ ...request, grandTotalCents: -1, durationHundredths: -1 })).toBe(place.refusal);
  });

  it("read the lines of an older invoice from its company order, and none from an order whose client supplies them", () => {
    const order = recordWith(table.places.find((place) => place.record === "o-2") as Place, 1.5);
    expect([invoicePdfRefusal(order), invoicePdfRefusal({ ...order, productProvider: "customer" })]).toEqual([
      "Product 1 Unit Price Of INV/0013 Is Not A Valid Amount. Open The Work Order And Save It To Correct It.",
      "",
    ]);
  });
});

interface InvoiceSumCase {
  record: string;
  pointer: string;
  value: unknown;
  refusal: string;
  mended: Record<string, unknown>;
}

const sums = (fixture("invoice_sums.json") as { cases: InvoiceSumCase[] }).cases;

// The member a JSON pointer names in a stored record.
function memberAt(record: unknown, pointer: string): unknown {
  return pointer
    .split("/")
    .slice(1)
    .reduce<unknown>((holder, key) => (holder as Record<string, unknown> | undefined)?.[key], record);
}

describe.each(sums)("an invoice holding $value at $pointer, each figure of its kind", (sum) => {
  const order = () => recordWith({ document: "invoice", record: sum.record, pointer: sum.pointer, kind: "Amount", optional: false, refusal: "" }, sum.value);

  it("is refused as the program refuses it, naming the first figure that does not add up", () => {
    expect(invoicePdfRefusal(order())).toBe(sum.refusal);
  });

  it("is mended from its lines by a save, and then prints", () => {
    const stored = order();
    const mended = { ...stored, invoice: mendedInvoice(stored.invoice, stored) };
    const pointers = Object.keys(sum.mended);
    expect(pointers.map((pointer) => memberAt(mended, pointer))).toEqual(pointers.map((pointer) => sum.mended[pointer]));
    expect(invoicePdfRefusal(mended)).toBe("");
  });
});
