// The quoted product rows of the request editor: adding, searching, choosing
// a registered product or making a custom item, and what each row shows.
import { MAX_PRODUCT_ROWS, priceProductLines, storedFixedText, type MoneyCents } from "../../rules/values/amounts";
import { isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import { newRecordId } from "../../rules/state/recordNumbers";
import { productWarrantyPolicy, warrantyMonthsText } from "../../rules/catalogs/warranties";
import type { WarrantyPolicy } from "../../rules/catalogs/productLines";

export type ProductRow = JsonRecord;

export function canAddProductRow(rows: readonly ProductRow[]): boolean {
  return rows.length < MAX_PRODUCT_ROWS;
}

/** The rows with an empty one at the end; unchanged at the limit. */
export function withNewProductRow(rows: readonly ProductRow[]): ProductRow[] {
  if (!canAddProductRow(rows)) return [...rows];
  return [...rows, { id: newRecordId(), productId: "", custom: false, name: "", query: "", sku: "", quantity: "1", unitPrice: "" }];
}

/** Typing in a row's search: no product chosen, not custom. */
export function typeProductQuery(row: ProductRow, query: string): ProductRow {
  return { ...row, query, productId: "", name: "", sku: "", custom: false };
}

/** A registered product chosen for a row, at one unit of its price. */
export function chooseProduct(row: ProductRow, product: JsonRecord): ProductRow {
  const name = textOf(product.name);
  return { ...row, query: name, name, sku: textOf(product.sku), productId: textOf(product.id), custom: false, quantity: "1", unitPrice: storedFixedText(product.unitPriceCents) };
}

/** Whether the typed text may become a custom item: no product chosen, not custom yet, some text typed. */
export function canMakeCustom(row: ProductRow): boolean {
  return textOf(row.productId) === "" && row.custom !== true && textOf(row.query).trim() !== "";
}

/** The row as a custom item named by its typed text. */
export function makeCustomItem(row: ProductRow): ProductRow {
  return { ...row, custom: true, name: textOf(row.query).trim(), productId: "", unitPrice: textOf(row.unitPrice) || "0.00" };
}

/** The products a row's search offers: the active ones, and the row's own product when it is inactive. */
export function productOptions(products: readonly JsonRecord[], row: ProductRow): JsonRecord[] {
  return products.filter((product) => product.active !== false || product.id === row.productId);
}

export function productSearchText(product: JsonRecord): string {
  return `${textOf(product.name)} ${textOf(product.sku)}`;
}

/** A row's own total, or null when the row does not price. */
export function rowLineTotal(row: unknown): MoneyCents | null {
  try {
    return priceProductLines([row as JsonRecord]).productsSubtotalCents;
  } catch {
    return null;
  }
}

/** The warranty a registered row carries: its saved line's, else its product's policy. */
export function rowWarranty(row: ProductRow, savedLines: readonly unknown[], products: readonly JsonRecord[]): WarrantyPolicy | null {
  if (row.custom === true || textOf(row.productId) === "") return null;
  const saved = savedLines.find((line) => isRecord(line) && line.id === row.id && line.productId === row.productId);
  if (isRecord(saved)) return isRecord(saved.warranty) ? (saved.warranty as unknown as WarrantyPolicy) : null;
  return productWarrantyPolicy(products.find((product) => product.id === row.productId));
}

/** The line under a registered row's search: its name, code, and the warranty it carries. */
export function registeredRowNote(row: ProductRow, warranty: WarrantyPolicy | null): string {
  const sku = textOf(row.sku);
  const shown = warranty ? warrantyMonthsText(warranty.months) : "";
  const months = shown ? ` · ${shown} Warranty From Supply` : "";
  return `${textOf(row.name)}${sku ? ` · ${sku}` : ""} · Request-specific quantity and price${months}`;
}
