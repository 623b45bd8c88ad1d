// The product warranties tab: the policies by product and the client product
// warranties of the work orders, under one search.
import { textOf, type JsonRecord } from "../rules/values/json";
import type { Product } from "../rules/catalogs/products";
import { makeWarrantyId } from "../rules/state/recordNumbers";
import type { ClientProductWarranty } from "../rules/catalogs/warranties";
import { matchesSearch } from "./catalogRows";

export const WARRANTY_STATUS_FILTERS = ["All Warranties", "Under Warranty", "Expiring Soon", "Expired", "Awaiting Supply", "Cancelled"] as const;

/** The products whose number or name hold the search. */
export function policyRows(products: readonly Product[], search: string): Product[] {
  return products.filter((product) => matchesSearch([product.number, product.name], search));
}

export interface WarrantyRow extends ClientProductWarranty {
  warrantyId: string;
  productNumber: string;
}

/** The client warranties with their identifiers, kept by the search over their texts and by status. */
export function clientWarrantyRows(warranties: readonly ClientProductWarranty[], products: readonly Product[], search: string, status: string): WarrantyRow[] {
  const numbers = new Map(products.map((product) => [product.id, textOf(product.number)]));
  return warranties
    .map((warranty) => ({
      ...warranty,
      warrantyId: makeWarrantyId(warranty.order as JsonRecord, warranty.line as JsonRecord),
      productNumber: numbers.get(textOf(warranty.productId)) ?? "",
    }))
    .filter(
      (row) =>
        (status === "All Warranties" || row.status === status) &&
        matchesSearch([row.warrantyId, row.productNumber, row.productName, row.clientName, textOf(row.order.number)], search),
    );
}
