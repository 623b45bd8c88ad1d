import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { buildMaterialLines, materialProfit } from "./materials";
import { materialLinesToForm, orderMaterialLines } from "../catalogs/productLines";

const today = "2024-06-01";
const policy = { months: 12, provider: "Maker", terms: "Parts" };
const products = [
  { id: "inv", name: "Inverter", sku: "INV-5", unitOfMeasure: "Set", purchaseCostCents: 10000, active: true, warrantyEnabled: true, warrantyMonths: 12, warrantyProvider: "Maker", warrantyTerms: "Parts" },
  { id: "old", name: "Old Fan", sku: "", unitOfMeasure: "", purchaseCostCents: null, active: false },
];
const state = { products };

describe("buildMaterialLines", () => {
  it("copies the product onto a new line and prices it", () => {
    const [line] = buildMaterialLines(state, [{ productId: "inv", quantity: "2", unitPrice: "150.25" }], [], today);
    expect(line).toMatchObject({
      productId: "inv",
      custom: false,
      name: "Inverter",
      sku: "INV-5",
      unitOfMeasure: "Set",
      purchaseCostCents: 10000,
      quantityMillis: 2000,
      unitPriceCents: 15025,
      lineTotalCents: 30050,
      warranty: policy,
      warrantyStartDate: "",
      warrantyExpiry: "",
    });
    expect(line.id).toMatch(/^[0-9a-f-]{36}$/);
  });

  it("keeps what a stored line copied, with the new amounts and supply date", () => {
    const stored = { id: "l1", productId: "inv", custom: false, name: "Inverter 5kW", sku: "OLD", unitOfMeasure: "Piece", purchaseCostCents: null, quantityMillis: 1000, unitPriceCents: 1, lineTotalCents: 1, warranty: { ...policy, months: 6 }, warrantyStartDate: "", warrantyExpiry: "" };
    const [line] = buildMaterialLines(state, [{ ...stored, quantity: "3", unitPrice: "2.00", warrantyStartDate: "2024-05-31" }], [stored], today);
    expect(line).toEqual({ ...stored, quantityMillis: 3000, unitPriceCents: 200, lineTotalCents: 600, warrantyStartDate: "2024-05-31", warrantyExpiry: "2024-11-30" });
  });

  it("keeps a stored custom line and an inactive product that was already on the order", () => {
    const custom = { id: "c1", productId: null, custom: true, name: "Bracket", sku: "", unitOfMeasure: "Piece", purchaseCostCents: null, quantityMillis: 1000, unitPriceCents: 500, lineTotalCents: 500 };
    const inactive = { id: "l2", productId: "old", custom: false, name: "Old Fan", sku: "", unitOfMeasure: "Piece", purchaseCostCents: null, quantityMillis: 1000, unitPriceCents: 100, lineTotalCents: 100 };
    const lines = buildMaterialLines(state, [{ ...custom, quantity: "2", unitPrice: "5" }, { ...inactive, quantity: "1", unitPrice: "1" }], [custom, inactive], today);
    expect(lines[0]).toEqual({ ...custom, quantityMillis: 2000, lineTotalCents: 1000 });
    expect(lines[1]).toEqual(inactive);
  });

  it.each([
    ["a new custom row", [{ id: "x", productId: null, custom: true, quantity: "1", unitPrice: "1" }], "Choose A Registered Product."],
    ["an inactive product on a new row", [{ productId: "old", quantity: "1", unitPrice: "1" }], "Choose An Active Product."],
    ["an unknown product", [{ productId: "nope", quantity: "1", unitPrice: "1" }], "Choose An Active Product."],
    ["a zero quantity", [{ productId: "inv", quantity: "0", unitPrice: "1" }], "Product 1 quantity must be at least 0.001."],
    ["a supply date in the future", [{ productId: "inv", quantity: "1", unitPrice: "1", warrantyStartDate: "2024-06-02" }], "Enter A Valid Supplied Date That Is Not In The Future."],
  ])("refuses %s", (_, rows, message) => {
    expect(() => buildMaterialLines(state, rows, [], today)).toThrow(message);
  });

  it("gives the lines back as editable texts", () => {
    const lines = buildMaterialLines(state, [{ productId: "inv", quantity: "2.5", unitPrice: "10" }], [], today);
    expect(materialLinesToForm({ materialLines: lines })[0]).toMatchObject({ quantity: "2.5", unitPrice: "10.00" });
  });
});

describe("orderMaterialLines", () => {
  it.each([
    [{ materialLines: [{ id: "m" }], productProvider: "company", productLines: [{ id: "q" }] }, ["m"]],
    [{ productProvider: "company", productLines: [{ id: "q" }] }, ["q"]],
    [{ productProvider: "customer", productLines: [{ id: "q" }] }, []],
    [{}, []],
  ])("%j", (order, ids) => {
    expect(orderMaterialLines(order as JsonRecord).map((line) => line.id)).toEqual(ids);
  });
});

describe("materialProfit", () => {
  it("totals revenue, cost and profit of completed work, rounding cost half away from zero", () => {
    const lines = [
      { id: "a", name: "Pipe", quantityMillis: 1500, lineTotalCents: 1000, purchaseCostCents: 333 },
      { id: "b", name: "Tape", quantityMillis: 1000, lineTotalCents: 200, purchaseCostCents: null },
      { id: "c", name: "Valve", quantityMillis: 500, lineTotalCents: 300, purchaseCostCents: 1 },
    ];
    const profit = materialProfit({
      clients: [{ id: "c1", name: "Nimal" }],
      orders: [
        { id: "o1", number: "WO-0001", clientId: "c1", status: "Completed", materialLines: lines },
        { id: "o2", number: "WO-0002", clientId: "c1", status: "Scheduled", materialLines: lines },
      ],
    });
    // 333 x 1.5 = 499.5 rounds to 500; 1 x 0.5 = 0.5 rounds to 1.
    expect(profit.rows.map(({ id, orderNumber, clientName, revenueCents, costCents, profitCents }) => ({ id, orderNumber, clientName, revenueCents, costCents, profitCents }))).toEqual([
      { id: "a", orderNumber: "WO-0001", clientName: "Nimal", revenueCents: 1000, costCents: 500, profitCents: 500 },
      { id: "b", orderNumber: "WO-0001", clientName: "Nimal", revenueCents: 200, costCents: null, profitCents: null },
      { id: "c", orderNumber: "WO-0001", clientName: "Nimal", revenueCents: 300, costCents: 1, profitCents: 299 },
    ]);
    expect(profit).toMatchObject({ revenueCents: 1500, costCents: 501, profitCents: 799, uncostedLines: 1 });
  });

  // Another tool may have written anything where a line keeps its amounts.
  it.each([1.5, "1.5", "250000", -1, { cents: 1 }])("counts a line whose stored figures are %j as nothing", (odd) => {
    const good = { id: "a", name: "Pipe", quantityMillis: 1000, lineTotalCents: 1000, purchaseCostCents: 400 };
    // A cost below zero is still a cost; one of a fraction of a cent is not.
    const lines = [good, { ...good, id: "b", quantityMillis: odd }, { ...good, id: "c", lineTotalCents: odd }, { ...good, id: "d", purchaseCostCents: 2.5 }];
    const profit = materialProfit({ orders: [{ id: "o1", status: "Completed", materialLines: lines }] });
    expect(profit.rows.map(({ id, revenueCents, costCents, profitCents }) => [id, revenueCents, costCents, profitCents])).toEqual([
      ["a", 1000, 400, 600],
      ["b", 1000, null, null],
      ["c", null, 400, null],
      ["d", 1000, null, null],
    ]);
    expect(profit).toMatchObject({ revenueCents: 3000, costCents: 800, profitCents: 600, uncostedLines: 2 });
  });
});
