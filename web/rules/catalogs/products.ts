// The product catalog: parts and materials with a selling price, an optional
// purchase cost, optional tracked stock with a low-stock alert and an optional
// warranty policy.
import {
  formatFixed,
  isAmountSet,
  recordLabel,
  parseFixed,
  parseOptionalFixed,
  plainDecimalText,
  storedAmount,
  storedFixedText,
  storedQuantityText,
  type MoneyCents,
  type QuantityThousandths,
} from "../values/amounts";
import { timestampOf } from "../values/dates";
import { fail } from "../values/failure";
import { IssueList, failOnFirstIssue, type FieldIssue } from "../values/fieldIssues";
import { imageDataUrlIssue } from "../values/imageDataUrl";
import { isBlank, isRecord, textOf, withFields, type JsonRecord } from "../values/json";
import { DEFAULT_UNIT_OF_MEASURE } from "./productLines";
import { newRecordId, nextRecordNumber, type RecordId, type RecordNumber, storedOrNextNumber } from "../state/recordNumbers";
import { judgeAgainst, type StoredJudge } from "../values/storedJudge";
import { oddNumberRefusal, readStored } from "../values/storedNumbers";
import { holdsInvalidCharacters } from "../values/textValidation";
import { warrantyMonthsOf, warrantyPolicyIssues } from "./warranties";

export const UNITS_OF_MEASURE = ["Piece", "Metre", "Roll", "Litre", "Kg", "Box", "Set"] as const;
export const STOCK_SCHEMA = 1;
export const MAX_CATALOG_PRODUCTS = 10_000;
const MAX_UNIT_LENGTH = 60;
const PRODUCT_NUMBER_PATTERN = /^PRD-\d{4,}$/;
const LETTER = /\p{L}/u;

export type StockStatus = "Out Of Stock" | "Low Stock" | "Untracked" | "In Stock";

export interface Product extends JsonRecord {
  id: RecordId;
  number?: RecordNumber;
  name: string;
  sku?: string;
  description?: string;
  unitOfMeasure?: string;
  unitPriceCents: MoneyCents;
  unitPrice?: number;
  purchaseCostCents?: MoneyCents | null;
  availableStockMillis?: QuantityThousandths | null;
  lowStockAlertMillis?: QuantityThousandths | null;
  stockRevision?: number;
  warrantyEnabled?: boolean;
  warrantyMonths?: number | null;
  warrantyProvider?: string;
  warrantyTerms?: string;
  active?: boolean;
  image?: string;
  stockSchema?: number;
  updatedAt?: string;
}

/** What the product editor works on: amounts as decimal texts, every text present. */
export type ProductForm = JsonRecord;

interface TextField {
  key: "name" | "sku" | "description";
  label: string;
  max: number;
  multiline: boolean;
}

const TEXT_FIELDS: readonly TextField[] = [
  { key: "name", label: "Product Name", max: 180, multiline: false },
  { key: "sku", label: "Product Code / SKU", max: 100, multiline: false },
  { key: "description", label: "Description", max: 10_000, multiline: true },
];

interface AmountField {
  key: "sellingPrice" | "purchaseCost" | "availableStock" | "lowStockAlert";
  label: string;
  decimals: number;
}

const AMOUNT_FIELDS: readonly AmountField[] = [
  { key: "sellingPrice", label: "Selling Price", decimals: 2 },
  { key: "purchaseCost", label: "Purchase Cost", decimals: 2 },
  { key: "availableStock", label: "Available Stock", decimals: 3 },
  { key: "lowStockAlert", label: "Low Stock Alert", decimals: 3 },
];

/** The unit as shown with a quantity: Box becomes Boxes, Kg stays Kg, other listed units take an s. */
export function unitLabel(unit: string = DEFAULT_UNIT_OF_MEASURE, quantityMillis: QuantityThousandths = 1000): string {
  if (unit === "") return "";
  if (!(UNITS_OF_MEASURE as readonly string[]).includes(unit)) return unit;
  if (quantityMillis === 1000 || unit === "Kg") return unit;
  return unit === "Box" ? "Boxes" : `${unit}s`;
}

export function isAcceptableUnit(unit: unknown): boolean {
  if (typeof unit !== "string") return false;
  const text = unit.trim();
  if (text === "" || (UNITS_OF_MEASURE as readonly string[]).includes(text)) return true;
  return text.length <= MAX_UNIT_LENGTH && LETTER.test(text);
}

/** The stock status of a product; a stored stock or alert that is not a quantity reads as not set, as the screens show it. */
export function stockStatus(product: { availableStockMillis?: unknown; lowStockAlertMillis?: unknown }): StockStatus {
  const stock = storedAmount(product.availableStockMillis);
  const alert = storedAmount(product.lowStockAlertMillis);
  if (stock === 0) return "Out Of Stock";
  if (stock !== null && alert !== null && stock <= alert) return "Low Stock";
  return stock !== null ? "In Stock" : "Untracked";
}

function textFieldIssue(field: TextField, value: unknown, descriptionRequired: boolean): string {
  if (value !== undefined && value !== null && typeof value !== "string") return `${field.label} Must Be Text.`;
  const text = textOf(value).trim();
  if (text === "" && field.key === "name") return "Enter A Product Name.";
  if (text === "" && field.key === "description" && descriptionRequired) return "Enter A Product Description.";
  if (text.length > field.max) return `${field.label} Must Be ${field.max} Characters Or Fewer.`;
  if (holdsInvalidCharacters(text, field.multiline)) {
    return `${field.label} Contains Invalid Characters.`;
  }
  return "";
}

const amountPatterns = new Map<number, RegExp>();

// A decimal text with at most `decimals` decimals, the pattern made once per count.
function amountPattern(decimals: number): RegExp {
  let pattern = amountPatterns.get(decimals);
  if (!pattern) {
    pattern = new RegExp(`^(?:\\d+(?:\\.\\d{0,${decimals}})?|\\.\\d{1,${decimals}})$`);
    amountPatterns.set(decimals, pattern);
  }
  return pattern;
}

function amountIssue(field: AmountField, value: unknown): string {
  if (value !== undefined && value !== null && typeof value !== "string" && typeof value !== "number") {
    return `${field.label} Must Be A Valid Non-Negative Number.`;
  }
  if (isBlank(value)) return field.key === "sellingPrice" ? "Enter A Selling Price." : "";
  const text = (typeof value === "number" ? plainDecimalText(value) : (value as string)).trim();
  if (!amountPattern(field.decimals).test(text)) return `${field.label} Must Be Non-Negative With Up To ${field.decimals} Decimal Places.`;
  try {
    parseFixed(text, field.decimals, field.label);
    return "";
  } catch (error) {
    return (error as Error).message;
  }
}

function imageIssue(value: unknown): string {
  if (value !== undefined && value !== null && typeof value !== "string") return "Choose A Valid Product Image.";
  return imageDataUrlIssue(value);
}

/** Every issue of a product form, warranty first (sections: 0 details, 1 pricing & stock, 2 warranty). */
export function productFormIssues(form: ProductForm, stored?: Product | null, descriptionRequired = true): FieldIssue[] {
  const list = new IssueList();
  warrantyPolicyIssues(list, form);
  for (const field of TEXT_FIELDS) list.add(field.key, textFieldIssue(field, form[field.key], descriptionRequired), 0);
  if (form.unitOfMeasure !== undefined && !isAcceptableUnit(form.unitOfMeasure)) {
    list.add("unitOfMeasure", "Choose A Valid Unit Of Measure.", 0);
  }
  if (form.active !== undefined && typeof form.active !== "boolean") list.add("active", "Choose A Valid Status.", 0);
  for (const field of AMOUNT_FIELDS) list.add(field.key, amountIssue(field, form[field.key]), 1);
  list.add("image", imageIssue(form.image), 0);
  if (stored && ((form.id !== undefined && form.id !== stored.id) || (form.number !== undefined && form.number !== stored.number))) {
    list.add("id", "Product ID Cannot Be Changed After Creation.", 0);
  }
  return list.issues;
}

function nullable(value: unknown): unknown {
  return value === undefined ? null : value;
}

/** The stored product of a form; fails with the first issue. */
export function buildProduct(form: ProductForm, stored: Product | null | undefined, products: readonly Product[], descriptionRequired = true): Product {
  failOnFirstIssue(productFormIssues(form, stored, descriptionRequired));
  const name = textOf(form.name).trim();
  if (name === "" || name.length > 180) fail("Enter A Product Name Of Up To 180 Characters.");
  const unitOfMeasure = textOf(form.unitOfMeasure).trim();
  if (!isAcceptableUnit(unitOfMeasure)) fail("Choose A Valid Unit Of Measure.");
  const unitPriceCents = parseFixed(form.sellingPrice, 2, "Selling Price");
  const purchaseCostCents = parseOptionalFixed(form.purchaseCost, 2, "Purchase Cost");
  const availableStockMillis = parseOptionalFixed(form.availableStock, 3, "Available Stock");
  const lowStockAlertMillis = parseOptionalFixed(form.lowStockAlert, 3, "Low Stock Alert");
  const sku = textOf(form.sku).trim();
  const description = textOf(form.description).trim();
  if (sku.length > 100 || description.length > 10_000) fail("Product Code Or Description Is Too Long.");
  if (form.active !== undefined && typeof form.active !== "boolean") fail("Choose A Valid Status.");
  const imageMessage = imageIssue(form.image);
  if (imageMessage) fail(imageMessage);
  const warrantyEnabled = form.warrantyEnabled === true;
  const stockChanged = !!stored && nullable(stored.availableStockMillis) !== availableStockMillis;
  return {
    ...stored,
    id: stored?.id ?? newRecordId(),
    number: storedOrNextNumber(stored, products, "PRD"),
    name,
    sku,
    description,
    unitOfMeasure,
    warrantyEnabled,
    warrantyMonths: warrantyEnabled ? warrantyMonthsOf(form.warrantyMonths) : null,
    warrantyProvider: warrantyEnabled ? textOf(form.warrantyProvider).trim() : "",
    warrantyTerms: warrantyEnabled ? textOf(form.warrantyTerms).trim() : "",
    unitPriceCents,
    unitPrice: Number(formatFixed(unitPriceCents, 2)),
    purchaseCostCents,
    availableStockMillis,
    lowStockAlertMillis,
    stockRevision: (readStored("revision", stored?.stockRevision) ?? 0) + (stockChanged ? 1 : 0),
    active: form.active !== false,
    image: textOf(form.image),
    stockSchema: STOCK_SCHEMA,
    updatedAt: timestampOf(),
  };
}

function amountText(value: unknown, decimals: number): string {
  return decimals === 3 ? storedQuantityText(value) : storedFixedText(value, decimals);
}

/** The editable form of a product: amounts as decimal texts, unset values as empty texts. */
export function productToForm(product: Partial<Product>): ProductForm {
  return withFields(product, {
    name: textOf(product.name),
    sku: textOf(product.sku),
    description: textOf(product.description),
    unitOfMeasure: typeof product.unitOfMeasure === "string" ? product.unitOfMeasure : DEFAULT_UNIT_OF_MEASURE,
    sellingPrice: amountText(product.unitPriceCents, 2),
    purchaseCost: amountText(product.purchaseCostCents, 2),
    availableStock: amountText(product.availableStockMillis, 3),
    lowStockAlert: amountText(product.lowStockAlertMillis, 3),
    warrantyEnabled: product.warrantyEnabled === true,
    warrantyMonths: String(readStored("months", product.warrantyMonths) ?? ""),
    warrantyProvider: textOf(product.warrantyProvider),
    warrantyTerms: textOf(product.warrantyTerms),
    active: product.active !== false,
    image: textOf(product.image),
  });
}

// What a product written before products kept stock is given of each stock member it lacks.
const STOCK_DEFAULTS = { unitOfMeasure: DEFAULT_UNIT_OF_MEASURE, purchaseCostCents: null, availableStockMillis: null, lowStockAlertMillis: null, stockRevision: 0 };

/**
 * Products written before they kept stock (no `stockSchema`), upgraded: each
 * is given the marker, a number when it has none and each stock member it
 * lacks, keeping those it holds; the others kept as they are, in a new list.
 */
export function migrateProducts(products: readonly Product[]): Product[] {
  const upgraded: Product[] = [...products];
  upgraded.forEach((product, index) => {
    // A marker another tool wrote oddly is left for the owner to see, never read as an earlier layout.
    if (product.stockSchema !== undefined) return;
    upgraded[index] = {
      ...STOCK_DEFAULTS,
      ...product,
      number: product.number || nextRecordNumber(upgraded, "PRD"),
      stockSchema: STOCK_SCHEMA,
    };
  });
  return upgraded;
}

// Products that passed every check that reads the product alone, with no
// description asked of it. Records are replaced, never changed in place, so
// such a product passes those checks again, and only its identity against the
// stored product is left to check.
const passedAlone = new WeakSet<Product>();

const AMOUNT_KEYS = ["unitPriceCents", "purchaseCostCents", "availableStockMillis", "lowStockAlertMillis"] as const;

// The figures of a product: its member, the name a refusal gives it, its kind, where the owner corrects it, and whether it must be there.
const PRODUCT_FIGURES = [
  ["unitPriceCents", "Selling Price", "amount", "The Product", true],
  ["purchaseCostCents", "Purchase Cost", "amount", "The Product", false],
  ["availableStockMillis", "Available Stock", "quantity", "Update Stock", false],
  ["lowStockAlertMillis", "Low Stock Alert", "quantity", "The Product", false],
] as const;

/** Fails naming the product and the first of its figures (all, or those of `keys`) that is not a number of its kind. */
export function checkProductFigures(product: JsonRecord, keys: readonly string[] = AMOUNT_KEYS): void {
  for (const [key, label, kind, where, required] of PRODUCT_FIGURES) {
    if (!keys.includes(key)) continue;
    const value = product[key];
    if ((required || isAmountSet(value)) && readStored(kind, value) === null) fail(oddNumberRefusal(label, recordLabel(product), kind, where));
  }
}

function checkCatalogProduct(product: Product, stored: Product | undefined, catalog: readonly Product[], editing: boolean): void {
  const descriptionChanged = !stored || textOf(stored.description).trim() !== textOf(product.description).trim();
  const descriptionRequired = editing && descriptionChanged;
  const checkIdentity = () => {
    if (editing && stored && (stored.id !== product.id || stored.number !== product.number)) {
      fail("Product Identity Cannot Be Changed After Creation.");
    }
  };
  if (!descriptionRequired && passedAlone.has(product)) return checkIdentity();
  const warrantyIssues = new IssueList();
  warrantyPolicyIssues(warrantyIssues, product);
  failOnFirstIssue(warrantyIssues.issues);
  if (typeof product.id !== "string" || product.id === "" || !PRODUCT_NUMBER_PATTERN.test(textOf(product.number))) {
    fail("Invalid Product ID.");
  }
  if ((["name", "sku", "description", "image"] as const).some((key) => product[key] !== undefined && typeof product[key] !== "string")) {
    fail("Invalid Product Text Or Image.");
  }
  if (typeof product.active !== "boolean") fail("Choose A Valid Status.");
  if (readStored("revision", product.stockRevision) === null) fail("Invalid Stock Revision.");
  checkIdentity();
  checkProductFigures(product);
  const rebuilt = buildProduct(productToForm(product), product, catalog, descriptionRequired);
  if (AMOUNT_KEYS.some((key) => rebuilt[key] !== nullable(product[key]))) fail("Invalid Product Amount.");
  if (!descriptionRequired) passedAlone.add(product);
}

/**
 * Checks a whole product catalog against the stored products and gives it
 * back. The rules of a product left as stored do not refuse it (see storedJudge).
 */
export function checkProductCatalog(
  catalog: unknown,
  stored: readonly Product[],
  editing: boolean,
  judge: StoredJudge = judgeAgainst({ products: stored }),
): Product[] {
  if (!Array.isArray(catalog) || catalog.length > MAX_CATALOG_PRODUCTS || !catalog.every(isRecord)) fail("Invalid Product Catalog.");
  const products = catalog as Product[];
  judge.unique("products", products, "id", {}, "Invalid Product Catalog.");
  judge.unique("products", products, "number", {}, "Invalid Product Catalog.");
  const ids = new Set(products.map((product) => product.id));
  if (stored.some((old) => !ids.has(old.id))) fail("Existing Products Cannot Be Removed.");
  // The first stored product of an id, else of a number.
  const storedBy = (key: "id" | "number") => {
    const found = new Map<unknown, Product>();
    for (const old of stored) if (!found.has(old[key])) found.set(old[key], old);
    return found;
  };
  const storedById = storedBy("id");
  const storedByNumber = storedBy("number");
  for (const product of products) {
    const old = storedById.get(product.id) ?? storedByNumber.get(product.number);
    judge.record("products", product, () => checkCatalogProduct(product, old, products, editing));
  }
  return products;
}
