// Material lines of a work order (the products actually used) and the
// material profit of completed work.
import { divideHalfUp, priceProductLines, storedAmount, type MoneyCents } from "../values/amounts";
import { colomboToday } from "../values/dates";
import { fail } from "../values/failure";
import { isRecord, textOf, type JsonRecord } from "../values/json";
import { DEFAULT_UNIT_OF_MEASURE, orderClientName, orderMaterialLines, type MaterialLine } from "../catalogs/productLines";
import type { Product } from "../catalogs/products";
import { newRecordId } from "../state/recordNumbers";
import { lineWarranty } from "../catalogs/warranties";

export interface MaterialProfitRow extends MaterialLine {
  orderId: string;
  orderNumber: string;
  clientName: string;
  revenueCents: MoneyCents | null;
  costCents: MoneyCents | null;
  profitCents: MoneyCents | null;
}

export interface MaterialProfit {
  rows: MaterialProfitRow[];
  revenueCents: MoneyCents;
  costCents: MoneyCents;
  profitCents: MoneyCents;
  uncostedLines: number;
}

interface MaterialState {
  products?: readonly JsonRecord[];
  orders?: readonly JsonRecord[];
  clients?: readonly JsonRecord[];
}

function storedLineOf(lines: readonly MaterialLine[], row: JsonRecord): MaterialLine | undefined {
  return lines.find((line) => line.id === row.id && (line.productId ?? null) === (row.productId ?? null));
}

/** The material lines of a work order from its draft rows, keeping what the stored lines copied. */
export function buildMaterialLines(
  state: MaterialState,
  draftRows: readonly JsonRecord[],
  storedLines: readonly MaterialLine[],
  today: string = colomboToday(),
): MaterialLine[] {
  const { products: priced } = priceProductLines(draftRows);
  return priced.map((row) => {
    const stored = storedLineOf(storedLines, row);
    const amounts = { quantityMillis: row.quantityMillis, unitPriceCents: row.unitPriceCents, lineTotalCents: row.lineTotalCents };
    if (row.custom === true) {
      if (!stored) fail("Choose A Registered Product.");
      return { ...stored, purchaseCostCents: storedAmount(stored.purchaseCostCents), ...amounts };
    }
    const product = (state.products as readonly Product[] | undefined ?? []).find((candidate) => candidate.id === row.productId);
    if (!stored && (!product || product.active === false)) fail("Choose An Active Product.");
    return {
      ...lineWarranty(product, stored, row, today),
      id: textOf(row.id) || newRecordId(),
      productId: textOf(row.productId),
      name: stored?.name ?? textOf(product?.name),
      sku: stored?.sku ?? textOf(product?.sku),
      custom: false,
      unitOfMeasure: stored?.unitOfMeasure || product?.unitOfMeasure || DEFAULT_UNIT_OF_MEASURE,
      purchaseCostCents: storedAmount(stored ? stored.purchaseCostCents : product?.purchaseCostCents),
      ...amounts,
    };
  });
}

// Purchase cost times quantity in thousandths, rounded half up; past the
// limit of an amount the line has no cost it can show.
function lineCost(purchaseCostCents: MoneyCents, quantityMillis: number): MoneyCents | null {
  return storedAmount(Number(divideHalfUp(BigInt(purchaseCostCents) * BigInt(quantityMillis), 1000n)));
}

/**
 * Revenue, cost and profit of the materials of every completed work order. A
 * stored figure that is not an amount (a negative cost included) gives the
 * line no revenue or cost, and the line then counts as nothing in the totals.
 */
export function materialProfit(state: MaterialState): MaterialProfit {
  const rows: MaterialProfitRow[] = (state.orders ?? [])
    .filter((order) => isRecord(order) && order.status === "Completed")
    .flatMap((order) =>
      orderMaterialLines(order).map((line) => {
        const cost = storedAmount(line.purchaseCostCents);
        const quantity = storedAmount(line.quantityMillis);
        const costCents = cost !== null && quantity !== null ? lineCost(cost, quantity) : null;
        const revenueCents = storedAmount(line.lineTotalCents);
        return {
          ...line,
          orderId: textOf(order.id),
          orderNumber: textOf(order.number),
          clientName: orderClientName(state, order),
          revenueCents,
          costCents,
          profitCents: costCents === null || revenueCents === null ? null : revenueCents - costCents,
        };
      }),
    );
  const sum = (values: Array<number | null>) => values.reduce<number>((total, value) => total + (value ?? 0), 0);
  return {
    rows,
    revenueCents: sum(rows.map((row) => row.revenueCents)),
    costCents: sum(rows.map((row) => row.costCents)),
    profitCents: sum(rows.map((row) => row.profitCents)),
    uncostedLines: rows.filter((row) => row.costCents === null).length,
  };
}
