import { describe, expect, it } from "vitest";
import { invoiceAmountIssue, quotationAmountIssue } from "./documentAmounts";
import type { JsonRecord } from "./json";

const line = { id: "l1", name: "Gas", quantityMillis: 1500, unitPriceCents: 250000, lineTotalCents: 375000 };
const request: JsonRecord = {
  quoteVersion: 1,
  serviceChargeCents: 225000,
  durationHundredths: 4500,
  productProvider: "company",
  productLines: [line, { ...line, id: "l2" }],
  equipmentChargeCents: 0,
  productsSubtotalCents: 750000,
  grandTotalCents: 975000,
};
const invoice = {
  number: "INV-0001",
  pricingType: "Hourly Labor",
  hourlyCostCents: 150000,
  serviceChargeCents: 225000,
  equipmentChargeCents: 0,
  productsSubtotalCents: 375000,
  grandTotalCents: 600000,
  materials: [line],
};

// What another tool may have written where the program stores an amount.
const ODD: unknown[] = [1.5, "1.5", "250000", -1, "", "NaN", Number.NaN, Number.MAX_SAFE_INTEGER + 2, 9_000_000_000_001, { cents: 1 }, [1], true];

describe("quotationAmountIssue", () => {
  it("finds nothing in a quotation the program saved, nor in one without an equipment charge", () => {
    expect([quotationAmountIssue(request), quotationAmountIssue({ ...request, equipmentChargeCents: undefined }), quotationAmountIssue({ ...request, equipmentChargeCents: null })]).toEqual(["", "", ""]);
  });

  const withLine = (fields: JsonRecord) => ({ ...request, productLines: [line, { ...line, id: "l2", ...fields }] });
  describe.each(ODD)("with %j stored as", (odd) => {
    it.each<[string, JsonRecord, string]>([
      ["the service charge", { ...request, serviceChargeCents: odd }, "Service charge must be a valid non-negative number."],
      ["the duration", { ...request, durationHundredths: odd }, "Service duration must be a valid non-negative number."],
      ["a line's quantity", withLine({ quantityMillis: odd }), "Product 2 quantity must be a valid non-negative number."],
      ["a line's unit price", withLine({ unitPriceCents: odd }), "Product 2 unit price must be a valid non-negative number."],
      ["a line's total", withLine({ lineTotalCents: odd }), "Invalid stored amount."],
      ["the equipment charge", { ...request, equipmentChargeCents: odd }, "Equipment Charge must be a valid non-negative number."],
      ["the products subtotal", { ...request, productsSubtotalCents: odd }, "Invalid stored amount."],
      ["the grand total", { ...request, grandTotalCents: odd }, "Invalid stored amount."],
    ])("%s, asks for it", (_name, record, message) => {
      expect(quotationAmountIssue(record)).toBe(message);
    });
  });

  it("names the first amount the editor asks for", () => {
    expect(quotationAmountIssue({ ...request, grandTotalCents: -1, serviceChargeCents: -1, durationHundredths: -1 })).toBe("Service charge must be a valid non-negative number.");
  });
});

describe("invoiceAmountIssue", () => {
  const order = (fields: JsonRecord, own: JsonRecord = {}): JsonRecord => ({ id: "o1", invoice: { ...invoice, ...fields }, ...own });

  it.each<[string, JsonRecord]>([
    ["an invoice the program made", order({})],
    ["a fixed-rate invoice without an hourly cost", order({ pricingType: "Fixed Rate", hourlyCostCents: null })],
    ["an hourly invoice without an hourly cost", order({ hourlyCostCents: null })],
    ["an older invoice without an equipment charge", order({ equipmentChargeCents: undefined })],
  ])("finds nothing in %s", (_name, record) => {
    expect(invoiceAmountIssue(record)).toBe("");
  });

  describe.each(ODD)("with %j stored as", (odd) => {
    it.each<[string, JsonRecord]>([
      ["the hourly cost", order({ hourlyCostCents: odd })],
      ["the service charge", order({ serviceChargeCents: odd })],
      ["the equipment charge", order({ equipmentChargeCents: odd })],
      ["the products subtotal", order({ productsSubtotalCents: odd })],
      ["the grand total", order({ grandTotalCents: odd })],
      ["a material's quantity", order({ materials: [{ ...line, quantityMillis: odd }] })],
      ["a material's unit price", order({ materials: [{ ...line, unitPriceCents: odd }] })],
      ["a material's total", order({ materials: [{ ...line, lineTotalCents: odd }] })],
      ["a company line of an older invoice without materials", order({ materials: undefined }, { productProvider: "company", productLines: [{ ...line, quantityMillis: odd }] })],
    ])("%s, refuses it", (_name, record) => {
      expect(invoiceAmountIssue(record)).toBe("Invalid stored amount.");
    });
  });

  it("leaves out the lines an older invoice does not print", () => {
    expect(invoiceAmountIssue(order({ materials: undefined }, { productProvider: "customer", productLines: [{ ...line, quantityMillis: -1 }] }))).toBe("");
  });
});
