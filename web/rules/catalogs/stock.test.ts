import { describe, expect, it } from "vitest";
import { MAX_FIXED_UNITS } from "../values/amounts";
import type { JsonRecord } from "../values/json";
import { allocateStock } from "./stock";

function line(productId: string, quantityMillis: number, extra: JsonRecord = {}): JsonRecord {
  return { id: `${productId}-${quantityMillis}`, productId, custom: false, name: productId, quantityMillis, unitPriceCents: 100, lineTotalCents: 0, ...extra };
}

function workspace(): { products: JsonRecord[] } {
  return {
    products: [
      { id: "pipe", name: "Copper Pipe", availableStockMillis: 2000, stockRevision: 4 },
      { id: "gas", name: "Refrigerant", availableStockMillis: 5000, stockRevision: 0 },
      { id: "labour", name: "Cable Ties", availableStockMillis: null, stockRevision: 0 },
    ],
  };
}

const stockOf = (state: { products: JsonRecord[] }, id: string) => state.products.find((product) => product.id === id)?.availableStockMillis;

describe("allocateStock", () => {
  it("takes the stock of new lines and records one allocation per product", () => {
    const state = workspace();
    const order = allocateStock(state, { status: "Scheduled", materialLines: [line("gas", 1000), line("gas", 500), line("labour", 3000)] }, null);
    expect(order.stockAllocations).toEqual([
      { productId: "gas", quantityMillis: 1500, tracked: true },
      { productId: "labour", quantityMillis: 3000, tracked: false },
    ]);
    expect(stockOf(state, "gas")).toBe(3500);
    expect(state.products[1].stockRevision).toBe(1);
    expect(state.products[2]).toEqual(workspace().products[2]);
  });

  it("refuses more than the stock and changes nothing", () => {
    const state = workspace();
    expect(() => allocateStock(state, { status: "Scheduled", materialLines: [line("gas", 1000), line("pipe", 3000)] }, null)).toThrow(
      "Insufficient Stock For Copper Pipe.",
    );
    expect(state).toEqual(workspace());
  });

  it("returns stock when a line is reduced and everything when the order is cancelled", () => {
    const state = workspace();
    const saved = allocateStock(state, { status: "Scheduled", materialLines: [line("pipe", 2000)] }, null);
    expect(stockOf(state, "pipe")).toBe(0);
    const reduced = allocateStock(state, { ...saved, materialLines: [line("pipe", 500)] }, saved);
    expect(stockOf(state, "pipe")).toBe(1500);
    expect(reduced.stockAllocations).toEqual([{ productId: "pipe", quantityMillis: 500, tracked: true }]);
    const cancelled = allocateStock(state, { ...reduced, status: "Cancelled" }, reduced);
    expect(stockOf(state, "pipe")).toBe(2000);
    expect(cancelled.stockAllocations).toEqual([]);
    expect(state.products[0].stockRevision).toBe(7);
  });

  it("takes the quoted lines of an order without material lines", () => {
    const state = workspace();
    allocateStock(state, { status: "Unscheduled", productProvider: "company", productLines: [line("gas", 2000)] }, null);
    expect(stockOf(state, "gas")).toBe(3000);
  });

  it("skips custom items, which hold no stock", () => {
    const state = workspace();
    const order = allocateStock(state, { status: "Unscheduled", materialLines: [line("gas", 1000), { id: "c", productId: null, custom: true, name: "Bracket", quantityMillis: 1000 }] }, null);
    expect(order.stockAllocations).toEqual([{ productId: "gas", quantityMillis: 1000, tracked: true }]);
  });

  it.each([
    ["an unknown product", { status: "Scheduled", materialLines: [line("ghost", 1000)] }, null, "Work Order Product Was Not Found."],
    ["an unknown held product", { status: "Cancelled" }, { stockAllocations: [{ productId: "ghost", quantityMillis: 1, tracked: true }] }, "Work Order Product Was Not Found."],
    ["101 rows", { status: "Scheduled", materialLines: Array.from({ length: 101 }, (_, i) => line("labour", i + 1)) }, null, "A Work Order Can Have Up To 100 Product Rows."],
  ])("refuses %s", (_, order, stored, message) => {
    expect(() => allocateStock(workspace(), order, stored)).toThrow(message);
  });

  it("refuses a stock that would pass the limit of a stored amount", () => {
    const state = { products: [{ id: "big", name: "Big", availableStockMillis: MAX_FIXED_UNITS - 5 }] };
    const stored = { stockAllocations: [{ productId: "big", quantityMillis: 10, tracked: true }] };
    expect(() => allocateStock(state, { status: "Cancelled" }, stored)).toThrow("Stock Quantity Is Too Large.");
  });

  it("takes the full quantity once an untracked product becomes tracked", () => {
    const state = workspace();
    const saved = allocateStock(state, { status: "Scheduled", materialLines: [line("labour", 1000)] }, null);
    state.products[2] = { ...state.products[2], availableStockMillis: 4000 };
    allocateStock(state, saved, saved);
    expect(stockOf(state, "labour")).toBe(3000);
  });

  // The stored order held 2 kg of gas (stock 5,000 left 3,000 here) when another tool changed its allocations.
  it.each<[string, unknown]>([
    ["taken away", undefined],
    ["null", null],
    ["an empty list", []],
    ["a text", "x"],
    ["an entry whose tracked mark is null", [{ productId: "gas", quantityMillis: 2000, tracked: null }]],
    ["an entry that is no record", [null]],
  ])("reads allocations %s as what the stored lines held, taking only what a save adds", (_kind, allocations) => {
    const state = { products: [{ id: "gas", name: "Refrigerant", availableStockMillis: 3000, stockRevision: 1 }] };
    const stored: JsonRecord = { status: "Completed", materialLines: [line("gas", 2000)], stockAllocations: allocations };
    allocateStock(state, { ...stored }, stored);
    expect(stockOf(state, "gas")).toBe(3000);
    const raised = allocateStock(state, { ...stored, materialLines: [line("gas", 2500)] }, stored);
    expect(stockOf(state, "gas")).toBe(2500);
    expect(raised.stockAllocations).toEqual([{ productId: "gas", quantityMillis: 2500, tracked: true }]);
  });
});

// A small deterministic generator, so that a failing sequence can be replayed.
function randomSource(seed: number): () => number {
  let value = seed;
  return () => {
    value = (value * 1_103_515_245 + 12_345) % 2_147_483_648;
    return value / 2_147_483_648;
  };
}

describe("stock conservation", () => {
  it.each([1, 2, 3, 4, 5])("keeps stock plus tracked allocations constant over random saves and cancels (seed %s)", (seed) => {
    const random = randomSource(seed);
    const state = workspace();
    const total = (id: string, orders: JsonRecord[]) =>
      Number(stockOf(state, id)) +
      orders.flatMap((order) => (order.stockAllocations as JsonRecord[] | undefined) ?? []).filter((a) => a.productId === id && a.tracked).reduce((sum, a) => sum + Number(a.quantityMillis), 0);
    const orders: JsonRecord[] = Array.from({ length: 4 }, (_, i) => ({ id: `o${i}`, status: "Unscheduled", materialLines: [] }));
    const before = { pipe: total("pipe", orders), gas: total("gas", orders) };
    for (let step = 0; step < 200; step += 1) {
      const index = Math.floor(random() * orders.length);
      const stored = orders[index];
      const lines = ["pipe", "gas", "labour"].filter(() => random() < 0.5).map((id) => line(id, 1 + Math.floor(random() * 2500)));
      const next = { ...stored, status: random() < 0.2 ? "Cancelled" : "Scheduled", materialLines: lines };
      try {
        orders[index] = allocateStock(state, next, stored);
      } catch (error) {
        expect((error as Error).message).toMatch(/^Insufficient Stock For /);
      }
      expect(total("pipe", orders)).toBe(before.pipe);
      expect(total("gas", orders)).toBe(before.gas);
      expect(Number(stockOf(state, "pipe"))).toBeGreaterThanOrEqual(0);
    }
  });
});
