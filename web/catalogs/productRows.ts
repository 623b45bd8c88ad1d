// The products page's rules over plain records: the three tabs' filters, the
// quantities as shown, the editor's save that never changes stock, and the
// stock update with its revision guard.
import { formatQuantity, storedAmount } from "../rules/values/amounts";
import { fail } from "../rules/values/failure";
import type { FieldIssue } from "../rules/values/fieldIssues";
import { isBlank } from "../rules/values/json";
import { buildProduct, productFormIssues, productToForm, stockStatus, unitLabel, type Product, type ProductForm } from "../rules/catalogs/products";
import { matchesActive, matchesSearch } from "./catalogRows";

export const PRODUCT_TABS = ["Products", "Stock", "Warranties"] as const;
export type ProductTab = (typeof PRODUCT_TABS)[number];
export const STOCK_FILTERS = ["All Stock", "In Stock", "Low Stock", "Out Of Stock"] as const;
export const STOCK_HAS_CHANGED = "Stock Has Changed. Close And Reopen This Form To Use The Latest Quantity.";
export const ENTER_AVAILABLE_STOCK = "Enter The Available Stock Quantity.";

export interface ProductFilters {
  search: string;
  status: string;
  stock: string;
}

export const NO_PRODUCT_FILTERS: ProductFilters = { search: "", status: "All", stock: "All Stock" };

/** Where the page starts: the navigation filter "low" opens the Stock tab on "Low Stock". */
export function initialProductView(initialFilter: string): { tab: ProductTab; filters: ProductFilters } {
  return initialFilter === "low" ? { tab: "Stock", filters: { ...NO_PRODUCT_FILTERS, stock: "Low Stock" } } : { tab: "Products", filters: NO_PRODUCT_FILTERS };
}

function matchesStock(product: Product, filter: string): boolean {
  switch (filter) {
    case "In Stock":
      return (storedAmount(product.availableStockMillis) ?? 0) > 0;
    case "Low Stock":
      return stockStatus(product) === "Low Stock" || stockStatus(product) === "Out Of Stock";
    case "Out Of Stock":
      return stockStatus(product) === "Out Of Stock";
    default:
      return true;
  }
}

/** The products the Products or Stock directory lists; the stock filter counts on the Stock tab only. */
export function productRows(products: readonly Product[], filters: ProductFilters, tab: ProductTab): Product[] {
  const needle = filters.search.trim().toLowerCase();
  return products.filter(
    (product) =>
      (needle === "" || matchesSearch([product.number, product.name], needle)) &&
      matchesActive(product.active, filters.status) &&
      (tab !== "Stock" || matchesStock(product, filters.stock)),
  );
}

/**
 * A quantity with its unit, such as "2.5 Metres"; empty when there is none or the stored one is not a quantity. A
 * stored unit that is not text is left out.
 */
export function quantityText(millis: unknown, unit: unknown): string {
  const quantity = storedAmount(millis);
  return quantity === null ? "" : `${formatQuantity(quantity)} ${unitLabel(typeof unit === "string" ? unit : "", quantity)}`.trim();
}

/** The record the editor saves: a stored product keeps its stored stock whatever the form says. */
export function editedProduct(form: ProductForm, stored: Product | null, products: readonly Product[]): Product {
  if (!stored) return buildProduct(form, null, products);
  const storedForm = productToForm(stored);
  return buildProduct({ ...form, availableStock: storedForm.availableStock, lowStockAlert: storedForm.lowStockAlert }, stored, products);
}

export interface StockUpdate {
  id: string;
  stockRevision: number;
  availableStock: string;
  lowStockAlert: string;
}

const STOCK_KEYS = ["availableStock", "lowStockAlert"];

/** The issues of a stock update's two fields; a blank available stock comes first. */
export function stockUpdateIssues(update: Pick<StockUpdate, "availableStock" | "lowStockAlert">, product: Product): FieldIssue[] {
  const form = { ...productToForm(product), availableStock: update.availableStock, lowStockAlert: update.lowStockAlert };
  const issues = productFormIssues(form, product, false).filter((issue) => STOCK_KEYS.includes(issue.key));
  return isBlank(update.availableStock) ? [{ key: "availableStock", message: ENTER_AVAILABLE_STOCK, section: 1 }, ...issues] : issues;
}

/** The product with its new stock; refused when the product is gone or its stock changed since the dialog opened. */
export function stockUpdatedProduct(update: StockUpdate, products: readonly Product[]): Product {
  const stored = products.find((product) => product.id === update.id);
  if (!stored) fail("Product Was Not Found.");
  if ((stored.stockRevision ?? 0) !== update.stockRevision) fail(STOCK_HAS_CHANGED);
  const form = { ...productToForm(stored), availableStock: update.availableStock, lowStockAlert: update.lowStockAlert };
  return buildProduct(form, stored, products, false);
}
