import { describe, expect, it } from "vitest";
import { buildProduct, checkProductCatalog, migrateProducts, productFormIssues, productToForm, stockStatus, unitLabel, type Product } from "./products";

const PNG = "data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==";
const JPEG_AS_PNG = "data:image/png;base64,/9j/4AAQSkZJRgABAQ==";

const form = {
  name: "Copper Pipe",
  sku: "CP-1",
  description: "Half-inch copper pipe",
  unitOfMeasure: "Metre",
  sellingPrice: "450.50",
  purchaseCost: "300",
  availableStock: "10",
  lowStockAlert: "2.5",
  warrantyEnabled: false,
  warrantyMonths: "",
  warrantyProvider: "",
  warrantyTerms: "",
  active: true,
  image: "",
};

function product(overrides: Record<string, unknown> = {}, list: Product[] = []): Product {
  return buildProduct({ ...form, ...overrides }, null, list);
}

describe("unitLabel", () => {
  it.each([
    ["Box", 2500, "Boxes"],
    ["Box", 1000, "Box"],
    ["Kg", 3000, "Kg"],
    ["Piece", 1000, "Piece"],
    ["Piece", 0, "Pieces"],
    ["Metre", 500, "Metres"],
    ["Bag", 3000, "Bag"],
    ["", 3000, ""],
  ])("%s with %s thousandths is %s", (unit, quantity, expected) => {
    expect(unitLabel(unit, quantity)).toBe(expected);
  });

  it("shows one Piece unless told", () => {
    expect(unitLabel()).toBe("Piece");
  });
});

describe("stockStatus", () => {
  it.each([
    [0, 5, "Out Of Stock"],
    [0, null, "Out Of Stock"],
    [5000, 5000, "Low Stock"],
    [4999, 5000, "Low Stock"],
    [5001, 5000, "In Stock"],
    [5000, null, "In Stock"],
    [null, 5000, "Untracked"],
    [undefined, undefined, "Untracked"],
  ])("stock %s with alert %s", (availableStockMillis, lowStockAlertMillis, expected) => {
    expect(stockStatus({ availableStockMillis, lowStockAlertMillis })).toBe(expected);
  });
});

describe("productFormIssues", () => {
  it("gives no issue for a complete form", () => {
    expect(productFormIssues(form)).toEqual([]);
  });

  it("lists warranty issues first", () => {
    const issues = productFormIssues({ ...form, name: "", warrantyEnabled: true, warrantyMonths: "0" });
    expect(issues.map((issue) => [issue.key, issue.section])).toEqual([["warrantyMonths", 2], ["name", 0]]);
  });

  it.each([
    [{ warrantyEnabled: "yes" }, "Choose A Valid Warranty Option."],
    [{ warrantyEnabled: true, warrantyMonths: "121" }, "Enter A Warranty Duration From 1 To 120 Months."],
    [{ warrantyEnabled: true, warrantyMonths: "1.5" }, "Enter A Warranty Duration From 1 To 120 Months."],
    [{ warrantyProvider: "x".repeat(181) }, "Warranty Provider Must Be 180 Characters Or Fewer."],
    [{ name: 5 }, "Product Name Must Be Text."],
    [{ name: "  " }, "Enter A Product Name."],
    [{ description: " " }, "Enter A Product Description."],
    [{ sku: "x".repeat(101) }, "Product Code / SKU Must Be 100 Characters Or Fewer."],
    [{ name: "Pipe\tA" }, "Product Name Contains Invalid Characters."],
    [{ unitOfMeasure: "12" }, "Choose A Valid Unit Of Measure."],
    [{ unitOfMeasure: "x".repeat(61) }, "Choose A Valid Unit Of Measure."],
    [{ active: "no" }, "Choose A Valid Status."],
    [{ sellingPrice: "" }, "Enter A Selling Price."],
    [{ sellingPrice: {} }, "Selling Price Must Be A Valid Non-Negative Number."],
    [{ sellingPrice: "1.234" }, "Selling Price Must Be Non-Negative With Up To 2 Decimal Places."],
    [{ availableStock: "1.2345" }, "Available Stock Must Be Non-Negative With Up To 3 Decimal Places."],
    [{ purchaseCost: "-1" }, "Purchase Cost Must Be Non-Negative With Up To 2 Decimal Places."],
    [{ sellingPrice: "90000000001" }, "Selling Price is too large."],
    [{ image: 42 }, "Choose A Valid Product Image."],
    [{ image: JPEG_AS_PNG }, "The Image Content Does Not Match Its File Type."],
  ])("%j gives its message", (overrides, message) => {
    expect(productFormIssues({ ...form, ...overrides })[0]?.message).toBe(message);
  });

  it("allows a multi-line description, a custom unit and a blank optional amount", () => {
    expect(productFormIssues({ ...form, description: "Line 1\nLine 2", unitOfMeasure: "Bag", purchaseCost: "", availableStock: 12 })).toEqual([]);
  });

  it("needs no description when told", () => {
    expect(productFormIssues({ ...form, description: "" }, null, false)).toEqual([]);
  });

  it("refuses a changed identity of a stored product", () => {
    const stored = product();
    expect(productFormIssues({ ...productToForm(stored), number: "PRD-0002" }, stored)[0]?.message).toBe("Product ID Cannot Be Changed After Creation.");
  });
});

describe("buildProduct", () => {
  it("builds the stored product with its amounts", () => {
    const built = product({ image: PNG, warrantyEnabled: true, warrantyMonths: "12", warrantyProvider: " Maker ", warrantyTerms: "Parts" });
    expect(built).toMatchObject({
      number: "PRD-0001",
      name: "Copper Pipe",
      unitOfMeasure: "Metre",
      unitPriceCents: 45050,
      unitPrice: 450.5,
      purchaseCostCents: 30000,
      availableStockMillis: 10000,
      lowStockAlertMillis: 2500,
      stockRevision: 0,
      warrantyEnabled: true,
      warrantyMonths: 12,
      warrantyProvider: "Maker",
      warrantyTerms: "Parts",
      active: true,
      image: PNG,
      stockSchema: 1,
    });
  });

  it("stores no warranty details while the warranty is off and null for blank amounts", () => {
    expect(product({ warrantyMonths: "12", warrantyProvider: "Maker", purchaseCost: "", availableStock: " " })).toMatchObject({
      warrantyEnabled: false,
      warrantyMonths: null,
      warrantyProvider: "",
      purchaseCostCents: null,
      availableStockMillis: null,
    });
  });

  it("raises the stock revision only when the stock changes", () => {
    const stored = product();
    const restocked = buildProduct({ ...productToForm(stored), availableStock: "12" }, stored, [stored]);
    expect(restocked.stockRevision).toBe(1);
    const repriced = buildProduct({ ...productToForm(restocked), sellingPrice: "500" }, restocked, [restocked]);
    expect(repriced.stockRevision).toBe(1);
    expect(repriced.id).toBe(stored.id);
    expect(repriced.number).toBe("PRD-0001");
  });

  it("numbers after the largest PRD number", () => {
    expect(product({}, [{ number: "PRD-0041" } as Product]).number).toBe("PRD-0042");
  });
});

describe("productToForm", () => {
  it("gives decimal texts and empty texts for unset values", () => {
    const form = productToForm({ id: "p", name: "Fan", unitPriceCents: 123456, purchaseCostCents: null, availableStockMillis: 2500, warrantyMonths: 6 } as Product);
    expect(form).toMatchObject({
      sellingPrice: "1234.56",
      purchaseCost: "",
      availableStock: "2.5",
      lowStockAlert: "",
      unitOfMeasure: "Piece",
      warrantyMonths: "6",
      sku: "",
      description: "",
      active: true,
    });
  });

  it("rebuilds a product unchanged in its amounts", () => {
    const stored = product();
    const rebuilt = buildProduct(productToForm(stored), stored, [stored]);
    expect({ ...rebuilt, updatedAt: stored.updatedAt }).toEqual(stored);
  });
});

describe("migrateProducts", () => {
  it("upgrades older products and keeps current ones", () => {
    const current = product();
    const migrated = migrateProducts([{ id: "a", name: "Old", unitPriceCents: 100 } as Product, current]);
    expect(migrated[0]).toEqual({
      id: "a",
      name: "Old",
      unitPriceCents: 100,
      number: "PRD-0002",
      unitOfMeasure: "Piece",
      purchaseCostCents: null,
      availableStockMillis: null,
      lowStockAlertMillis: null,
      stockRevision: 0,
      stockSchema: 1,
    });
    expect(migrated[1]).toEqual(current);
  });
});

describe("checkProductCatalog", () => {
  const stored = [product()];

  it("accepts the stored catalog and a new product", () => {
    const added = product({ name: "Valve" }, stored);
    expect(checkProductCatalog([...stored, added], stored, true)).toHaveLength(2);
  });

  it("needs a description only for a new or changed one while editing", () => {
    const blank = { ...stored[0], description: "" };
    expect(() => checkProductCatalog([blank], [blank], true)).not.toThrow();
    expect(() => checkProductCatalog([blank], stored, true)).toThrow("Enter A Product Description.");
    expect(() => checkProductCatalog([blank], stored, false)).not.toThrow();
  });

  it.each([
    ["not a list", () => "x", "Invalid Product Catalog."],
    ["a duplicate id", () => [stored[0], { ...stored[0], number: "PRD-0002" }], "Invalid Product Catalog."],
    ["a removed product", () => [], "Existing Products Cannot Be Removed."],
    ["a broken warranty", () => [{ ...stored[0], warrantyEnabled: true, warrantyMonths: 0 }], "Enter A Warranty Duration From 1 To 120 Months."],
    ["a bad number", () => [{ ...stored[0], number: "PRD-1" }], "Invalid Product ID."],
    ["a non-text code", () => [{ ...stored[0], sku: 7 }], "Invalid Product Text Or Image."],
    ["a missing status", () => [{ ...stored[0], active: undefined }], "Choose A Valid Status."],
    ["a bad stock revision", () => [{ ...stored[0], stockRevision: -1 }], "Invalid Stock Revision."],
    ["a fractional price", () => [{ ...stored[0], unitPriceCents: 1.5 }], "Selling Price Of PRD-0001 Copper Pipe Is Not A Valid Amount. Open The Product And Save It To Correct It."],
    ["a negative stock", () => [{ ...stored[0], availableStockMillis: -1 }], "Available Stock Of PRD-0001 Copper Pipe Is Not A Valid Quantity. Open Update Stock And Save It To Correct It."],
  ])("refuses %s", (_, catalog, message) => {
    expect(() => checkProductCatalog(catalog(), stored, true)).toThrow(message);
  });

  it("refuses a changed number while editing", () => {
    const renumbered = { ...stored[0], number: "PRD-0009" };
    expect(() => checkProductCatalog([renumbered], stored, true)).toThrow("Product Identity Cannot Be Changed After Creation.");
  });

  // A product that passed a check before is the very same record in the next
  // catalog: what it is checked against there is still checked.
  it.each([
    ["a changed number", { number: "PRD-0009" }, "Product Identity Cannot Be Changed After Creation."],
    ["a description taken away", { description: "" }, "Enter A Product Description."],
  ])("refuses %s in a product that passed beside no stored product", (_, change, message) => {
    const changed = { ...stored[0], ...change };
    expect(() => checkProductCatalog([changed], [], false)).not.toThrow();
    expect(() => checkProductCatalog([changed], stored, true)).toThrow(message);
  });
});
