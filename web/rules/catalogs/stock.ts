// Stock allocation: a work order holds the stock of its material lines. Stock
// is taken when a line is added or increased and returned when it is reduced,
// removed or the order is cancelled.
import { MAX_FIXED_UNITS, isAmountSet, recordLabel, storedAmount, type QuantityThousandths } from "../values/amounts";
import { sameJson } from "../values/canonicalJson";
import { fail } from "../values/failure";
import { isRecord, textOf, type JsonRecord } from "../values/json";
import { orderMaterialLines } from "./productLines";
import type { Product } from "./products";
import { oddNumberRefusal, readStored } from "../values/storedNumbers";

export const MAX_ORDER_PRODUCT_ROWS = 100;
const STOCK_TOO_LARGE = "Stock Quantity Is Too Large.";

export interface StockAllocation {
  productId: string;
  quantityMillis: QuantityThousandths;
  tracked: boolean;
}

interface StockChange {
  index: number;
  remaining: number;
}

// A quantity per product, or null for a product whose stored quantity is not one.
type Quantities = Map<string, number | null>;

// Adds a quantity to a product's sum; one that is not a quantity leaves the sum unknown.
function added(quantities: Quantities, productId: string, quantity: number | null): void {
  const sum = quantities.has(productId) ? (quantities.get(productId) as number | null) : 0;
  quantities.set(productId, sum === null || quantity === null ? null : sum + quantity);
}

// The quantity of each catalog product on the order's lines (custom items
// hold no stock), null for a product with a line whose quantity is not one.
function linesQuantities(order: JsonRecord): Quantities {
  const quantities: Quantities = new Map();
  if (order.status === "Cancelled") return quantities;
  for (const line of orderMaterialLines(order)) {
    if (line.custom === true || !line.productId) continue;
    added(quantities, line.productId, storedAmount(line.quantityMillis));
  }
  return quantities;
}

// What the order needs now; a line whose quantity is not one is refused, naming the order and the line.
function neededQuantities(order: JsonRecord): Map<string, number> {
  const needed = linesQuantities(order);
  for (const [productId, quantity] of needed) {
    if (quantity === null) {
      const row = orderMaterialLines(order).findIndex((line) => line.productId === productId && storedAmount(line.quantityMillis) === null);
      fail(oddNumberRefusal(`Product ${row + 1} Quantity`, textOf(order.number), "quantity", "The Work Order"));
    }
    if (quantity > MAX_FIXED_UNITS) fail(STOCK_TOO_LARGE);
  }
  return needed as Map<string, number>;
}

// One allocation as the program writes it: a product, a quantity and whether its stock was tracked.
function isSoundAllocation(allocation: unknown): allocation is JsonRecord {
  return isRecord(allocation) && typeof allocation.productId === "string" && typeof allocation.tracked === "boolean";
}

/**
 * What the stored order holds of each product whose stock it took. The
 * program gives every product of the order's lines one allocation, so a
 * product of the stored lines whose allocation another tool took away or made
 * something else (the list, the entry or its tracked mark) is read as holding
 * what those lines needed, which is what the program allocated; so is an
 * allocation whose quantity is not an amount, and where the stored lines
 * cannot tell either, as what the order needs now, so that stock of that
 * product does not move.
 */
function previousTrackedQuantities(stored: JsonRecord | null | undefined, needed: Map<string, number>): Map<string, number> {
  const previous: Quantities = new Map();
  const allocated = new Set<string>();
  const allocations = Array.isArray(stored?.stockAllocations) ? stored.stockAllocations : [];
  for (const allocation of allocations) {
    if (!isSoundAllocation(allocation)) continue;
    allocated.add(textOf(allocation.productId));
    if (allocation.tracked) added(previous, textOf(allocation.productId), storedAmount(allocation.quantityMillis));
  }
  const storedLines = stored ? linesQuantities(stored) : new Map<string, number | null>();
  for (const productId of storedLines.keys()) if (!allocated.has(productId)) added(previous, productId, null);
  const read = new Map<string, number>();
  for (const [productId, quantity] of previous) {
    read.set(productId, quantity ?? storedLines.get(productId) ?? needed.get(productId) ?? 0);
  }
  return read;
}

// The stored order's allocation of a product, as the program writes one.
function heldAllocation(stored: JsonRecord | null | undefined, productId: string): JsonRecord | undefined {
  const allocations: unknown[] = Array.isArray(stored?.stockAllocations) ? stored.stockAllocations : [];
  return allocations.find((allocation): allocation is JsonRecord => isSoundAllocation(allocation) && allocation.productId === productId);
}

// Whether the order keeps its stored lines, cancelled or not as it was, and
// one of them holds a quantity that is not one: nothing tells how much stock
// to move, so the order keeps the hold it has until the quantity is given.
function keepsOddLines(order: JsonRecord, stored: JsonRecord | null | undefined): stored is JsonRecord {
  if (!stored || (order.status === "Cancelled") !== (stored.status === "Cancelled")) return false;
  const lines = orderMaterialLines(order);
  return sameJson(lines, orderMaterialLines(stored)) && [...linesQuantities(order).values()].includes(null);
}

/**
 * Moves stock for a work order against the stored order and sets its
 * stockAllocations; every check runs before any stock changes, and moved stock
 * gives the state a new products list instead of changing the one it has. A
 * product's stock is tracked when it is set; one set to something that is not
 * a quantity is never moved: a move it needs is refused.
 */
export function allocateStock<T extends JsonRecord>(state: { products: JsonRecord[] }, order: T, stored: JsonRecord | null | undefined): T & { stockAllocations: StockAllocation[] } {
  const products = state.products as Product[];
  if (orderMaterialLines(order).length > MAX_ORDER_PRODUCT_ROWS) fail("A Work Order Can Have Up To 100 Product Rows.");
  if (keepsOddLines(order, stored)) return Object.assign(order, { stockAllocations: stored.stockAllocations as StockAllocation[] });
  const needed = neededQuantities(order);
  const previous = previousTrackedQuantities(stored, needed);
  const allocations: StockAllocation[] = [];
  const changes: StockChange[] = [];
  for (const productId of new Set([...previous.keys(), ...needed.keys()])) {
    const index = products.findIndex((product) => product.id === productId);
    if (index < 0) {
      // A product another tool took away or renumbered: the order may keep the hold it has, as stored, but not change it.
      const held = heldAllocation(stored, productId);
      if (held === undefined || storedAmount(held.quantityMillis) !== (needed.get(productId) ?? 0)) fail("Work Order Product Was Not Found.");
      allocations.push(held as unknown as StockAllocation);
      continue;
    }
    const product = products[index];
    const tracked = isAmountSet(product.availableStockMillis);
    const change = (needed.get(productId) ?? 0) - (previous.get(productId) ?? 0);
    if (tracked && change !== 0) {
      const available = storedAmount(product.availableStockMillis);
      if (available === null) fail(oddNumberRefusal("Available Stock", recordLabel(product), "quantity", "Update Stock"));
      const remaining = available - change;
      if (remaining < 0) fail(`Insufficient Stock For ${textOf(product.name)}.`);
      if (remaining > MAX_FIXED_UNITS) fail(STOCK_TOO_LARGE);
      changes.push({ index, remaining });
    }
    if (needed.has(productId)) allocations.push({ productId, quantityMillis: needed.get(productId) as number, tracked });
  }
  if (changes.length > 0) {
    const moved = products.slice();
    for (const { index, remaining } of changes) {
      const product = products[index];
      const revision = readStored("revision", product.stockRevision) ?? 0;
      moved[index] = { ...product, availableStockMillis: remaining, stockRevision: revision + 1 };
    }
    state.products = moved;
  }
  return Object.assign(order, { stockAllocations: allocations });
}
