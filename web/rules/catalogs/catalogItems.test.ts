import { describe, expect, it } from "vitest";
import { buildCatalogItem, productImageIssue } from "./catalogItems";
import type { Service } from "./services";

const PNG = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==";

describe("buildCatalogItem", () => {
  it("saves an older service with a new rate version at every save", () => {
    const first = buildCatalogItem("services", { name: " Gas Top-up ", description: "Refill", duration: "45.5", price: "2500" }, null) as Service;
    expect(first).toMatchObject({ name: "Gas Top-up", description: "Refill", active: true, duration: 45.5, price: 2500 });
    expect(first.versions).toHaveLength(1);
    const again = buildCatalogItem("services", { name: "Gas Top-up", price: "2600" }, first) as Service;
    expect(again.id).toBe(first.id);
    expect(again.revision).not.toBe(first.revision);
    expect(again.versions?.map((version) => version.basePriceCents)).toEqual([250000, 260000]);
  });

  it("starts the history of a stored service from its own rate", () => {
    const stored = { id: "s1", name: "Old", duration: 30, price: 100 } as Service;
    const saved = buildCatalogItem("services", { name: "Old", duration: "30", price: "150" }, stored) as Service;
    expect(saved.versions?.map((version) => [version.version, version.basePriceCents])).toEqual([["legacy", 10000], [saved.revision, 15000]]);
  });

  it("saves an older product with its price and image", () => {
    expect(buildCatalogItem("products", { name: "Fan", description: "Ceiling fan", sku: " F1 ", unitPrice: "99.999", image: PNG }, null)).toMatchObject({
      name: "Fan",
      sku: "F1",
      unitPriceCents: 10000,
      unitPrice: 100,
      image: PNG,
    });
  });

  it("saves a product of stock schema 1 with the product rules", () => {
    const stored = buildCatalogItem("products", { name: "Pipe", description: "Copper", sellingPrice: "10", stockSchema: 1, availableStock: "4" }, null, []);
    expect(stored).toMatchObject({ number: "PRD-0001", unitPriceCents: 1000, availableStockMillis: 4000, stockSchema: 1 });
    const repriced = buildCatalogItem("products", { unitPrice: "12.50" }, stored, [stored]);
    expect(repriced).toMatchObject({ id: stored.id, unitPriceCents: 1250, availableStockMillis: 4000, stockRevision: 0 });
  });

  it.each([
    ["services", { name: "X", active: "yes", duration: "1", price: "1" }, "Choose whether the catalog item is active."],
    ["services", { name: " ", duration: "1", price: "1" }, "Name is required."],
    ["services", { name: ["X"], duration: "1", price: "1" }, "Name must be text."],
    ["services", { name: "X", duration: "0", price: "1" }, "Base duration must be at least 0.01 minutes."],
    ["products", { name: "X", description: "" , unitPrice: "1" }, "Description is required."],
    ["products", { name: "X", description: "d", sku: "x".repeat(101), unitPrice: "1" }, "Product code is too long."],
    ["products", { name: "X", description: "d", unitPrice: "-1" }, "Customer unit price must be a valid non-negative number."],
    ["products", { name: "X", description: "d", unitPrice: "1", image: 5 }, "Choose a PNG, JPEG or WebP product image."],
  ] as const)("refuses a %s item %j", (kind, form, message) => {
    expect(() => buildCatalogItem(kind, form, null)).toThrow(message);
  });
});

describe("productImageIssue", () => {
  it.each([
    ["", ""],
    [PNG, ""],
    ["data:image/gif;base64,R0lGODlh", "Product images must be PNG, JPEG or WebP and no larger than 5 MB."],
    ["data:image/png;base64,abc", "Product images must be PNG, JPEG or WebP and no larger than 5 MB."],
    ["data:image/jpeg;base64,iVBORw0KGgoAAAANSUhEUg==", "The product image content does not match its file type or exceeds 5 MB."],
    ["data:image/webp;base64,UklGRgAAAABXRUJQ", ""],
  ])("%s", (value, message) => {
    expect(productImageIssue(value)).toBe(message);
  });
});
