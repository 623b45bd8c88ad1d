// The products and parts used on a work order, as the material rows edit them:
// the form's draft rows, their subtotal, warranty lines and new rows from the
// product catalog.
import { formatMoney, priceProductLines, storedFixedText, storedMoneyText } from "../../rules/values/amounts";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { materialLinesToForm, type MaterialDraftRow } from "../../rules/catalogs/productLines";
import { productWarrantyPolicy, warrantyExpiryDate, warrantyMonthsText } from "../../rules/catalogs/warranties";

/** The rows being edited: the form's draft, else its material lines as editable texts. */
export function materialRowsOf(draft: JsonRecord): MaterialDraftRow[] {
  return Array.isArray(draft.materialDraft) ? (draft.materialDraft as MaterialDraftRow[]) : materialLinesToForm(draft);
}

/** The rows' subtotal as money, or the empty text while a row does not price. */
export function materialSubtotalText(rows: readonly MaterialDraftRow[], currency: string): string {
  try {
    return formatMoney(priceProductLines(rows).productsSubtotalCents, currency);
  } catch {
    return "";
  }
}

/** A row's unit of measure: its own, else its product's. */
export function materialRowUnit(row: JsonRecord, products: readonly JsonRecord[]): string {
  return textOf(row.unitOfMeasure) || textOf(products.find((product) => product.id === row.productId)?.unitOfMeasure);
}

/** "12 Months Warranty", with " · " and the provider when there is one. */
export function warrantySummary(warranty: JsonRecord): string {
  const provider = textOf(warranty.provider);
  const months = `${warrantyMonthsText(warranty.months)} Warranty`.trimStart();
  return provider ? `${months} · ${provider}` : months;
}

/** The expiry line of a warranted row. */
export function warrantyExpiryText(row: JsonRecord): string {
  const supplied = textOf(row.warrantyStartDate);
  if (!supplied) return "Warranty Starts On Supply";
  try {
    return `Expires ${warrantyExpiryDate(supplied, (row.warranty as JsonRecord | undefined)?.months)}`;
  } catch {
    return "Enter A Valid Supplied Date";
  }
}

/** The row with its supply date set and the expiry that date gives (empty when it gives none). */
export function withSupplyDate(row: MaterialDraftRow, supplied: string): MaterialDraftRow {
  let warrantyExpiry = "";
  try {
    if (supplied) warrantyExpiry = warrantyExpiryDate(supplied, (row.warranty as JsonRecord | undefined)?.months);
  } catch {
    warrantyExpiry = "";
  }
  return { ...row, warrantyStartDate: supplied, warrantyExpiry };
}

/** The products that may go on a new row. */
export function activeProducts(state: { products?: readonly JsonRecord[] }): JsonRecord[] {
  return (state.products ?? []).filter((product) => product.active !== false);
}

/** A product as the product select offers it: "<name> · <price>", with " Per <unit>" when it has a unit. */
export function productOptionLabel(product: JsonRecord, currency: string): string {
  const price = storedMoneyText(product.unitPriceCents, currency);
  const unit = textOf(product.unitOfMeasure);
  const label = price ? `${textOf(product.name)} · ${price}` : textOf(product.name);
  return unit ? `${label} Per ${unit}` : label;
}

/** A new row for a product: one of it at its selling price, with its warranty awaiting supply. */
export function newMaterialRow(product: JsonRecord, id: string): MaterialDraftRow {
  const row: MaterialDraftRow = {
    id,
    productId: product.id,
    name: textOf(product.name),
    unitOfMeasure: textOf(product.unitOfMeasure),
    custom: false,
    quantity: "1",
    unitPrice: storedFixedText(product.unitPriceCents, 2),
  };
  const warranty = productWarrantyPolicy(product);
  return warranty ? { ...row, warranty, warrantyStartDate: "", warrantyExpiry: "" } : row;
}
