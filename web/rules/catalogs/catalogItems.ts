// Catalog items saved by the older generic catalog editor: services with a
// plain duration and price, and products written before stock schema 1.
import { formatFixed, parseFixed } from "../values/amounts";
import { timestampOf } from "../values/dates";
import { fail } from "../values/failure";
import { isRecord, textOf, type JsonRecord } from "../values/json";
import { plainText } from "../values/plainTexts";
import { buildProduct, productToForm, STOCK_SCHEMA, type Product } from "./products";
import { newRecordId } from "../state/recordNumbers";
import { parseServiceRate, serviceRateSnapshot } from "./serviceRates";
import { extendedRateVersions, type Service } from "./services";

export type CatalogKind = "services" | "products";

const OLDER_PRODUCT_IMAGE = /^data:image\/(png|jpeg|webp);base64,([A-Za-z0-9+/]*={0,2})$/;
const MAX_OLDER_PRODUCT_IMAGE_BASE64 = 6_990_508;
const MAX_PRODUCT_IMAGE_BYTES = 5_242_880;
const SIGNATURES: Record<string, Array<{ bytes: number[]; at: number }>> = {
  png: [{ bytes: [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], at: 0 }],
  jpeg: [{ bytes: [0xff, 0xd8, 0xff], at: 0 }],
  webp: [{ bytes: [0x52, 0x49, 0x46, 0x46], at: 0 }, { bytes: [0x57, 0x45, 0x42, 0x50], at: 8 }],
};

function decodedBytes(base64: string): Uint8Array | null {
  if (base64.length % 4 !== 0) return null;
  try {
    return Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
  } catch {
    return null;
  }
}

/** The message of the older product image rule, or the empty text for an empty or acceptable image. */
export function productImageIssue(value: unknown): string {
  if (value === undefined || value === null || value === "") return "";
  if (typeof value !== "string") return "Choose a PNG, JPEG or WebP product image.";
  const match = OLDER_PRODUCT_IMAGE.exec(value);
  const bytes = match && match[2].length <= MAX_OLDER_PRODUCT_IMAGE_BASE64 ? decodedBytes(match[2]) : null;
  if (!match || !bytes) return "Product images must be PNG, JPEG or WebP and no larger than 5 MB.";
  const matches = SIGNATURES[match[1]].every(({ bytes: signature, at }) => signature.every((byte, i) => bytes[at + i] === byte));
  return matches && bytes.length <= MAX_PRODUCT_IMAGE_BYTES ? "" : "The product image content does not match its file type or exceeds 5 MB.";
}

function baseItem(kind: CatalogKind, form: JsonRecord, stored: JsonRecord | null | undefined): JsonRecord {
  if (form.active !== undefined && typeof form.active !== "boolean") fail("Choose whether the catalog item is active.");
  const name = plainText(form.name, { label: "Name", max: 180, required: true });
  const description = plainText(form.description, { label: "Description", max: 10_000, required: kind === "products" });
  return {
    ...stored,
    id: textOf(stored?.id) || newRecordId(),
    name,
    description,
    active: (form.active ?? stored?.active) !== false,
    updatedAt: timestampOf(),
  };
}

function olderService(form: JsonRecord, stored: Service | null | undefined): Service {
  const item = baseItem("services", form, stored) as Service;
  const rate = parseServiceRate(form.duration ?? stored?.duration, form.price ?? stored?.price);
  item.duration = Number(formatFixed(rate.baseDurationHundredths, 2));
  item.price = Number(formatFixed(rate.basePriceCents, 2));
  item.revision = newRecordId();
  item.versions = extendedRateVersions(stored, serviceRateSnapshot(item));
  return item;
}

function olderProduct(form: JsonRecord, stored: Product | null | undefined): Product {
  const item = baseItem("products", form, stored) as Product;
  item.sku = plainText(form.sku, { label: "Product code", max: 100 });
  item.unitPriceCents = parseFixed(form.unitPrice, 2, "Customer unit price");
  item.unitPrice = Number(formatFixed(item.unitPriceCents, 2));
  const imageMessage = productImageIssue(form.image);
  if (imageMessage) fail(imageMessage);
  item.image = textOf(form.image);
  return item;
}

function stockProduct(fields: JsonRecord, stored: Product | null | undefined, products: readonly Product[]): Product {
  const form = { ...productToForm(stored ?? {}), ...fields };
  form.sellingPrice = fields.sellingPrice ?? fields.unitPrice ?? productToForm(stored ?? {}).sellingPrice;
  const descriptionChanged = !stored || textOf(stored.description).trim() !== textOf(form.description).trim();
  return buildProduct(form, stored, products, descriptionChanged);
}

/** A service or product saved through the generic catalog editor. */
export function buildCatalogItem(
  kind: CatalogKind,
  form: JsonRecord,
  stored: JsonRecord | null | undefined,
  records: readonly JsonRecord[] = [],
): JsonRecord {
  if (!isRecord(form)) fail("Catalog item not found");
  if (kind === "products" && (stored?.stockSchema ?? form.stockSchema) === STOCK_SCHEMA) {
    return stockProduct(form, stored as Product | null | undefined, records as Product[]);
  }
  return kind === "services" ? olderService(form, stored as Service | null | undefined) : olderProduct(form, stored as Product | null | undefined);
}
