// Product lines: the quoted rows of a request and the material lines of a
// work order. Names, codes, units, costs and the warranty policy are copied
// onto a line when it is first made and kept from then on.
import { storedFixedText, storedQuantityText, type MoneyCents, type QuantityThousandths } from "../values/amounts";
import { isRecord, textOf, type JsonRecord } from "../values/json";
import type { RecordId } from "../state/recordNumbers";

export const DEFAULT_UNIT_OF_MEASURE = "Piece";

/** The warranty a product carries onto every line that sells it. */
export interface WarrantyPolicy {
  months: number;
  provider: string;
  terms: string;
}

export interface ProductLine extends JsonRecord {
  id: RecordId;
  productId: string | null;
  custom: boolean;
  name: string;
  sku: string;
  unitOfMeasure: string;
  purchaseCostCents: MoneyCents | null;
  quantityMillis: QuantityThousandths;
  unitPriceCents: MoneyCents;
  lineTotalCents: MoneyCents;
  warranty?: WarrantyPolicy;
  warrantyStartDate?: string;
  warrantyExpiry?: string;
}

/** A product actually used on a work order; it has the shape of a quoted line. */
export type MaterialLine = ProductLine;

/** A material line as the editor works on it, with quantity and unit price texts. */
export type MaterialDraftRow = JsonRecord & { quantity: string; unitPrice: string };

/** The material lines of an order: its own, else the quoted lines when the company provides the products. */
export function orderMaterialLines(order: JsonRecord): MaterialLine[] {
  const own = order.materialLines;
  if (Array.isArray(own)) return own.filter(isRecord) as MaterialLine[];
  if (order.productProvider === "company" && Array.isArray(order.productLines)) {
    return order.productLines.filter(isRecord) as MaterialLine[];
  }
  return [];
}

/**
 * The material lines of an order with quantity and unit price as editable
 * texts; a stored value that is not an amount gives the empty text, which the
 * pricing of the rows then asks to be filled in.
 */
export function materialLinesToForm(order: JsonRecord): MaterialDraftRow[] {
  return orderMaterialLines(order).map((line) => ({
    ...line,
    quantity: storedQuantityText(line.quantityMillis),
    unitPrice: storedFixedText(line.unitPriceCents, 2),
  }));
}

/** The client's name of an order: its customer snapshot's, else its client's, else empty. */
export function orderClientName(state: { clients?: readonly JsonRecord[] }, order: JsonRecord): string {
  const snapshot = isRecord(order.customerSnapshot) ? textOf(order.customerSnapshot.name) : "";
  if (snapshot) return snapshot;
  const client = (state.clients ?? []).find((candidate) => candidate.id === order.clientId);
  return textOf(client?.name);
}
