import { describe, expect, it } from "vitest";
import { buildProduct, type Product } from "../rules/catalogs/products";
import { editedProduct, initialProductView, productRows, quantityText, stockUpdateIssues, stockUpdatedProduct, NO_PRODUCT_FILTERS, STOCK_HAS_CHANGED } from "./productRows";

const product = (number: string, name: string, stock: string, alert: string, extra: Partial<Product> = {}): Product => ({
  ...buildProduct({ name, description: "Part", sellingPrice: "100", availableStock: stock, lowStockAlert: alert }, null, []),
  number,
  ...extra,
});

const products = [
  product("PRD-0001", "Camera", "3", "5"), // low, but in stock
  product("PRD-0002", "Cable", "12", "5"), // plenty
  product("PRD-0003", "Bracket", "0", "2"), // out
  product("PRD-0004", "Labour kit", "", ""), // untracked
  product("PRD-0005", "Old DVR", "4", "", { active: false }),
];

const stockNumbers = (stock: string, status = "All") => productRows(products, { ...NO_PRODUCT_FILTERS, stock, status }, "Stock").map((row) => row.number);

describe("stock filters", () => {
  it.each([
    ["All Stock", ["PRD-0001", "PRD-0002", "PRD-0003", "PRD-0004", "PRD-0005"]],
    ["In Stock", ["PRD-0001", "PRD-0002", "PRD-0005"]],
    ["Low Stock", ["PRD-0001", "PRD-0003"]],
    ["Out Of Stock", ["PRD-0003"]],
  ])("%s", (filter, expected) => {
    expect(stockNumbers(filter)).toEqual(expected);
  });

  it("counts the stock filter on the Stock tab only, and filters by status and search", () => {
    expect(productRows(products, { ...NO_PRODUCT_FILTERS, stock: "Out Of Stock" }, "Products")).toHaveLength(5);
    expect(stockNumbers("In Stock", "Inactive")).toEqual(["PRD-0005"]);
    expect(productRows(products, { ...NO_PRODUCT_FILTERS, search: "  prd-0002 " }, "Products").map((row) => row.name)).toEqual(["Cable"]);
    expect(productRows(products, { ...NO_PRODUCT_FILTERS, search: "CAB" }, "Products").map((row) => row.name)).toEqual(["Cable"]);
  });

  it("starts on Low Stock in the Stock tab for the navigation filter low", () => {
    expect(initialProductView("low")).toEqual({ tab: "Stock", filters: { ...NO_PRODUCT_FILTERS, stock: "Low Stock" } });
    expect(initialProductView("")).toEqual({ tab: "Products", filters: NO_PRODUCT_FILTERS });
  });

  it.each([
    [2500, "Metre", "2.5 Metres"],
    [1000, "Kg", "1 Kg"],
    [3000, "Box", "3 Boxes"],
    [null, "Piece", ""],
  ])("shows %s thousandths of %s as %s", (millis, unit, text) => {
    expect(quantityText(millis, unit)).toBe(text);
  });
});

describe("saving a product from the editor", () => {
  it("never changes the stock of a stored product, even when the form's stock texts were altered", () => {
    const stored = products[0];
    const saved = editedProduct({ ...stored, name: "Dome camera", sellingPrice: "120", availableStock: "99", lowStockAlert: "1", description: "Part" }, stored, products);
    expect(saved).toMatchObject({ name: "Dome camera", unitPriceCents: 12000, availableStockMillis: 3000, lowStockAlertMillis: 5000, stockRevision: stored.stockRevision });
  });

  it("takes a new product's opening stock", () => {
    const saved = editedProduct({ name: "Lens", description: "Glass", sellingPrice: "10", availableStock: "3", lowStockAlert: "5" }, null, products);
    expect(saved).toMatchObject({ number: "PRD-0006", availableStockMillis: 3000, lowStockAlertMillis: 5000 });
  });
});

describe("updating stock", () => {
  const camera = products[0];
  const update = (fields: Partial<{ availableStock: string; lowStockAlert: string; stockRevision: number; id: string }>) => ({
    id: camera.id,
    stockRevision: camera.stockRevision ?? 0,
    availableStock: "8",
    lowStockAlert: "5",
    ...fields,
  });

  it("sets the new stock and moves the revision on", () => {
    expect(stockUpdatedProduct(update({}), products)).toMatchObject({ availableStockMillis: 8000, stockRevision: (camera.stockRevision ?? 0) + 1 });
  });

  it.each([
    ["a product that is gone", update({ id: "gone" }), [camera], "Product Was Not Found."],
    ["stock that changed since the dialog opened", update({}), [{ ...camera, availableStockMillis: 1000, stockRevision: 4 }], STOCK_HAS_CHANGED],
  ])("refuses %s", (_name, request, list, message) => {
    expect(() => stockUpdatedProduct(request, list)).toThrow(message);
  });

  it("asks for the available stock first when it is cleared", () => {
    expect(stockUpdateIssues({ availableStock: " ", lowStockAlert: "1.2345" }, camera).map((issue) => issue.message)).toEqual([
      "Enter The Available Stock Quantity.",
      "Low Stock Alert Must Be Non-Negative With Up To 3 Decimal Places.",
    ]);
  });
});
