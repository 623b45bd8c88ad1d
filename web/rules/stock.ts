// Stock allocation: a work order holds the stock of its material lines. Stock
// is taken when a line is added or increased and returned when it is reduced,
// removed or the order is cancelled.
import type { QuantityThousandths } from "./amounts";
import { fail } from "./failure";
import { isNonNegativeSafeInteger, isRecord, textOf, type JsonRecord } from "./json";
import { orderMaterialLines } from "./productLines";
import type { Product } from "./products";

export const MAX_ORDER_PRODUCT_ROWS = 100;

export interface StockAllocation {
  productId: string;
  quantityMillis: QuantityThousandths;
  tracked: boolean;
}

interface StockChange {
  index: number;
  change: number;
}

function isTracked(product: Product): boolean {
  return product.availableStockMillis !== null && product.availableStockMillis !== undefined;
}

// The quantity of each catalog product on the order's lines; custom items hold no stock.
function neededQuantities(order: JsonRecord): Map<string, number> {
  const needed = new Map<string, number>();
  if (order.status === "Cancelled") return needed;
  for (const line of orderMaterialLines(order)) {
    if (line.custom === true || !line.productId) continue;
    needed.set(line.productId, (needed.get(line.productId) ?? 0) + line.quantityMillis);
  }
  return needed;
}

function previousTrackedQuantities(stored: JsonRecord | null | undefined): Map<string, number> {
  const previous = new Map<string, number>();
  const allocations = Array.isArray(stored?.stockAllocations) ? stored.stockAllocations : [];
  for (const allocation of allocations) {
    if (!isRecord(allocation) || allocation.tracked !== true) continue;
    const productId = textOf(allocation.productId);
    previous.set(productId, (previous.get(productId) ?? 0) + Number(allocation.quantityMillis));
  }
  return previous;
}

/**
 * Moves stock for a work order against the stored order and sets its
 * stockAllocations; every check runs before any stock changes, and moved stock
 * gives the state a new products list instead of changing the one it has.
 */
export function allocateStock<T extends JsonRecord>(state: { products: JsonRecord[] }, order: T, stored: JsonRecord | null | undefined): T & { stockAllocations: StockAllocation[] } {
  const products = state.products as Product[];
  if (orderMaterialLines(order).length > MAX_ORDER_PRODUCT_ROWS) fail("A Work Order Can Have Up To 100 Product Rows.");
  const needed = neededQuantities(order);
  const previous = previousTrackedQuantities(stored);
  const allocations: StockAllocation[] = [];
  const changes: StockChange[] = [];
  for (const productId of new Set([...previous.keys(), ...needed.keys()])) {
    const index = products.findIndex((product) => product.id === productId);
    if (index < 0) fail("Work Order Product Was Not Found.");
    const product = products[index];
    const tracked = isTracked(product);
    if (tracked) {
      const change = (needed.get(productId) ?? 0) - (previous.get(productId) ?? 0);
      const remaining = Number(product.availableStockMillis) - change;
      if (remaining < 0) fail(`Insufficient Stock For ${textOf(product.name)}.`);
      if (!Number.isSafeInteger(remaining)) fail("Stock Quantity Is Too Large.");
      if (change !== 0) changes.push({ index, change });
    }
    if (needed.has(productId)) allocations.push({ productId, quantityMillis: needed.get(productId) as number, tracked });
  }
  if (changes.length > 0) {
    const moved = products.slice();
    for (const { index, change } of changes) {
      const product = products[index];
      const revision = isNonNegativeSafeInteger(product.stockRevision) ? product.stockRevision : 0;
      moved[index] = { ...product, availableStockMillis: Number(product.availableStockMillis) - change, stockRevision: revision + 1 };
    }
    state.products = moved;
  }
  return Object.assign(order, { stockAllocations: allocations });
}
