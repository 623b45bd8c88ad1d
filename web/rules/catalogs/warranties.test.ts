import { describe, expect, it } from "vitest";
import {
  checkWarrantySupplyDates,
  clientProductWarranties,
  hasValidWarrantyExpiry,
  lineWarranty,
  productWarrantyPolicy,
  productWarrantyStatus,
  warrantyExpiryDate,
} from "./warranties";

const policy = { months: 1, provider: "Maker", terms: "Parts only" };
const product = { id: "p1", warrantyEnabled: true, warrantyMonths: 1, warrantyProvider: "Maker", warrantyTerms: "Parts only" };

describe("warrantyExpiryDate", () => {
  it.each([
    ["2024-01-31", 1, "2024-02-29"],
    ["2023-01-31", 1, "2023-02-28"],
    ["2024-02-29", 12, "2025-02-28"],
    ["2024-02-29", 48, "2028-02-29"],
    ["2024-03-15", 12, "2025-03-15"],
    ["2024-08-31", 1, "2024-09-30"],
    ["2024-10-31", 4, "2025-02-28"],
    ["2024-12-15", 1, "2025-01-15"],
    ["2024-11-30", 120, "2034-11-30"],
  ])("%s plus %s months is %s", (start, months, expected) => {
    expect(warrantyExpiryDate(start, months)).toBe(expected);
  });

  it.each([
    ["2023-02-29", 1],
    ["2024-1-05", 1],
    ["2024-01-05", 0],
    ["2024-01-05", 121],
    ["2024-01-05", 1.5],
    ["2024-01-05", "12"],
  ])("refuses %s with %s months", (start, months) => {
    expect(() => warrantyExpiryDate(start, months)).toThrow("Invalid Product Warranty Date Or Duration.");
  });
});

describe("productWarrantyPolicy", () => {
  it("gives the policy of a product whose warranty is on", () => {
    expect(productWarrantyPolicy(product)).toEqual(policy);
    expect(productWarrantyPolicy({ ...product, warrantyEnabled: false })).toBeNull();
    expect(productWarrantyPolicy(null)).toBeNull();
  });
});

describe("lineWarranty", () => {
  const today = "2024-03-10";

  it("copies the product's policy onto a new line, awaiting supply", () => {
    expect(lineWarranty(product, null, {}, today)).toEqual({ warranty: policy, warrantyStartDate: "", warrantyExpiry: "" });
  });

  it("counts the expiry from the supply date", () => {
    expect(lineWarranty(product, null, { warrantyStartDate: "2024-01-31" }, today)).toEqual({
      warranty: policy,
      warrantyStartDate: "2024-01-31",
      warrantyExpiry: "2024-02-29",
    });
  });

  it("keeps the stored line's policy and supply date whatever the product says now", () => {
    const stored = { warranty: { months: 6, provider: "Old", terms: "Old terms" }, warrantyStartDate: "2024-01-01" };
    expect(lineWarranty({ ...product, warrantyMonths: 24 }, stored, {}, today)).toEqual({
      warranty: stored.warranty,
      warrantyStartDate: "2024-01-01",
      warrantyExpiry: "2024-07-01",
    });
    expect(lineWarranty(product, { warranty: null }, {}, today)).toEqual({});
  });

  it("takes the product's policy again in place of saved months that are not a warranty's, and names a product whose own are not", () => {
    expect(lineWarranty(product, { warranty: { months: 0, provider: "", terms: "" } }, {}, today).warranty).toMatchObject({ months: product.warrantyMonths });
    expect(() => lineWarranty({ ...product, number: "PRD-0009", name: "Inverter", warrantyMonths: "12" }, { warranty: { months: 0, provider: "", terms: "" } }, {}, today)).toThrow(
      "Warranty Of PRD-0009 Inverter Is Not A Valid Duration. Open The Product And Save It To Correct It.",
    );
  });

  it("gives no fields without a policy", () => {
    expect(lineWarranty({ ...product, warrantyEnabled: false }, null, { warrantyStartDate: "2024-01-01" }, today)).toEqual({});
  });

  it.each([
    [{ warrantyStartDate: "2024-03-11" }, "Enter A Valid Supplied Date That Is Not In The Future."],
    [{ warrantyStartDate: "2024-02-30" }, "Enter A Valid Supplied Date That Is Not In The Future."],
  ])("refuses the supply date of %j", (draft, message) => {
    expect(() => lineWarranty(product, null, draft, today)).toThrow(message);
  });

  it("accepts a supply date of today", () => {
    expect(lineWarranty(product, null, { warrantyStartDate: today }, today).warrantyExpiry).toBe("2024-04-10");
  });

  it.each([
    [{ months: 6, provider: "x".repeat(181), terms: "" }],
    [{ months: 6, provider: "", terms: "x".repeat(2001) }],
    ["twelve months"],
  ])("refuses the saved policy %j", (warranty) => {
    expect(() => lineWarranty(product, { warranty }, {}, today)).toThrow("Invalid Saved Product Warranty.");
  });
});

describe("supply dates and expiries of work orders", () => {
  const supplied = { id: "l1", name: "Inverter", warranty: policy, warrantyStartDate: "2024-01-31", warrantyExpiry: "2024-02-29" };

  it("accepts supplied lines and lines without a warranty", () => {
    expect(() => checkWarrantySupplyDates({ materialLines: [supplied, { id: "l2", name: "Cable" }] })).not.toThrow();
  });

  it("needs the supply date of every warranty line, also of quoted lines", () => {
    const waiting = { ...supplied, warrantyStartDate: "", warrantyExpiry: "" };
    expect(() => checkWarrantySupplyDates({ materialLines: [waiting] })).toThrow("Enter The Supplied Date For Inverter To Start Its Warranty.");
    expect(() => checkWarrantySupplyDates({ productProvider: "company", productLines: [waiting] })).toThrow("Enter The Supplied Date For Inverter");
  });

  it("refuses an expiry that the supply date does not give", () => {
    expect(() => checkWarrantySupplyDates({ materialLines: [{ ...supplied, warrantyExpiry: "2024-03-01" }] })).toThrow("Invalid Product Warranty Expiry.");
    expect(hasValidWarrantyExpiry({ ...supplied, warrantyStartDate: "", warrantyExpiry: "2024-02-29" })).toBe(false);
    expect(hasValidWarrantyExpiry({ ...supplied, warrantyStartDate: "", warrantyExpiry: "" })).toBe(true);
  });
});

describe("productWarrantyStatus", () => {
  it.each([
    [{ warrantyStartDate: "" }, "Awaiting Supply"],
    [{ warrantyStartDate: "2024-01-01", warrantyExpiry: "2024-12-31" }, "Expired"],
    [{ warrantyStartDate: "2024-01-01", warrantyExpiry: "2025-01-01" }, "Expiring Soon"],
    [{ warrantyStartDate: "2024-01-01", warrantyExpiry: "2025-03-02" }, "Expiring Soon"],
    [{ warrantyStartDate: "2024-01-01", warrantyExpiry: "2025-03-03" }, "Under Warranty"],
    [{ warrantyStartDate: "2024-01-01", warrantyExpiry: "soon" }, "Invalid Warranty Date."],
  ])("%j on 2025-01-01", (line, expected) => {
    expect(productWarrantyStatus(line, "2025-01-01")).toBe(expected);
  });
});

describe("clientProductWarranties", () => {
  it("lists every warranty line with its client, cancelled orders marked", () => {
    const line = { id: "l1", productId: "p1", name: "Inverter", warranty: policy, warrantyStartDate: "2024-12-01", warrantyExpiry: "2025-01-01" };
    const state = {
      clients: [{ id: "c1", name: "Nimal" }],
      orders: [
        { id: "o1", clientId: "c1", status: "Completed", materialLines: [line, { id: "l2", name: "Cable" }] },
        { id: "o2", clientId: "c1", status: "Cancelled", customerSnapshot: { name: "Kamal" }, materialLines: [line] },
      ],
    };
    expect(clientProductWarranties(state, "2024-12-20").map(({ key, productId, productName, clientName, status }) => ({ key, productId, productName, clientName, status }))).toEqual([
      { key: "o1:l1", productId: "p1", productName: "Inverter", clientName: "Nimal", status: "Expiring Soon" },
      { key: "o2:l1", productId: "p1", productName: "Inverter", clientName: "Kamal", status: "Cancelled" },
    ]);
  });
});
