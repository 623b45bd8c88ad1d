// The whole-state rules of work-order records: details, materials and stock,
// equipment, visit data and the stored service report.
import { divideHalfUp, isFixedUnits, isOddAmount, oddAmountRefusal, type OddNumberKind } from "../values/amounts";
import { checkAttachments } from "../values/attachments";
import { fail } from "../values/failure";
import { isBase64Text } from "../values/base64";
import { allDistinct, isBlank, isRecord, textOf, type JsonRecord } from "../values/json";
import { DEFAULT_UNIT_OF_MEASURE } from "../catalogs/productLines";
import { isAcceptableUnit } from "../catalogs/products";
import { JUDGE_EVERYTHING, type StoredJudge } from "../values/storedJudge";
import { oddNumberRefusal, readStored, type NumberKindName } from "../values/storedNumbers";
import { hasValidWarrantyExpiry, holdsOddMonths } from "../catalogs/warranties";
import { isOrderStatus } from "./workOrders";
import { QUOTE_VERSION } from "../requests/requests";
import { isOfKind, oddMemberRefusal, WORK_ORDER_SCHEMA } from "../state/recordSchemas";
import type { IdIndex } from "../state/storedRecords";

const PHOTO_PATTERN = /^data:image\/(png|jpeg);base64,[A-Za-z0-9+/]*={0,2}$/;
const SIGNATURE_PATTERN = /^data:image\/png;base64,[A-Za-z0-9+/]*={0,2}$/;
const DATE_FORM = /^\d{4}-\d{2}-\d{2}$/;
const TIME_FORM = /^([01]\d|2[0-3]):[0-5]\d$/;
const PDF_MAGIC = "%PDF-";
// The older work details, each a list, with the name a refusal gives it.
const DETAIL_LISTS = [["audit", "Audit"], ["parts", "Parts"], ["photos", "Photos"], ["checklist", "Checklist"]] as const;
// The figures of a product line, each with the name a refusal gives it.
const LINE_FIGURES = [["quantityMillis", "Quantity"], ["unitPriceCents", "Unit Price"], ["lineTotalCents", "Total"], ["purchaseCostCents", "Purchase Cost"]] as const;

function isPositiveAmount(value: unknown): boolean {
  return isFixedUnits(value) && value > 0;
}

// The field of the order that holds its product lines.
const LINES = ["materialLines"];

// Where the owner corrects a number of the order, named in a refusal of the order's `fields` that hold it.
function refuseOddNumber(order: JsonRecord, field: string, kind: NumberKindName, fields: readonly string[] = []): never {
  return fail(oddNumberRefusal(field, textOf(order.number), kind, "The Work Order"), fields);
}

// The refusal of a stored value of the order, in its member `key`, that is not of its kind: the field, the order and where to correct it.
function refuseOddValue(order: JsonRecord, field: string, kind: OddNumberKind, key: string): never {
  return fail(oddAmountRefusal(field, textOf(order.number), "The Work Order", kind), [key]);
}

// Each record line of the order's materials: months that are no warranty's
// are named, then the expiry must be the one its supply date gives.
function checkLineWarranties(order: JsonRecord): void {
  if (!Array.isArray(order.materialLines)) return;
  order.materialLines.forEach((line: unknown, index: number) => {
    if (!isRecord(line)) return;
    if (holdsOddMonths(line.warranty)) refuseOddNumber(order, `Product ${index + 1} Warranty`, "months", LINES);
    if (!hasValidWarrantyExpiry(line)) fail("Invalid Product Warranty Expiry.", LINES);
  });
}

/** Whether a value is a photo an order keeps: a PNG or JPEG image data URL. */
export const isPhoto = (photo: unknown): boolean => typeof photo === "string" && PHOTO_PATTERN.test(photo);
/** Whether a value is a visit's date as the order keeps it, YYYY-MM-DD. */
export const isVisitDate = (date: unknown): boolean => typeof date === "string" && DATE_FORM.test(date);
/** Whether a value is a visit's start as the order keeps it, HH:MM. */
export const isVisitTime = (time: unknown): boolean => typeof time === "string" && TIME_FORM.test(time);
/** Whether a value is a part the order used: a name and a quantity. */
export const isPart = (part: unknown): boolean =>
  isRecord(part) && typeof part.name === "string" && part.name.trim() !== "" && readStored("partQuantity", part.quantity) !== null;
const idOf = (record: JsonRecord): unknown => record.id;
const productIdOf = (allocation: unknown): unknown => (isRecord(allocation) ? allocation.productId : allocation);

/**
 * The order's own details: its attachments, its equipment charge, the warranty expiry of each product line,
 * its status, the older work details (audit, parts, checklist, photos, labour
 * and signature), and a report that is text when there is one.
 */
export function checkOrderDetails(order: JsonRecord): void {
  checkAttachments(order.attachments);
  const charge = order.equipmentChargeCents;
  if (isOddAmount(charge)) refuseOddNumber(order, "Equipment Charge", "amount", ["equipmentChargeCents"]);
  checkLineWarranties(order);
  if (!isOrderStatus(order.status)) fail("Invalid order status", ["status"]);
  for (const [key, field] of DETAIL_LISTS) if (!Array.isArray(order[key])) refuseOddValue(order, field, "List", key);
  (order.parts as unknown[]).forEach((part, index) => {
    if (!isRecord(part) || typeof part.name !== "string" || part.name.trim() === "") fail("Part name is required", ["parts"]);
    if (readStored("partQuantity", part.quantity) === null) refuseOddNumber(order, `Part ${index + 1} Quantity`, "partQuantity", ["parts"]);
  });
  if (readStored("laborHours", order.labor) === null) refuseOddNumber(order, "Labor Hours", "laborHours", ["labor"]);
  (order.photos as unknown[]).forEach((photo, index) => {
    if (!isPhoto(photo)) refuseOddValue(order, `Photo ${index + 1}`, "Photo", "photos");
  });
  if (!isBlank(order.signature) && !(typeof order.signature === "string" && SIGNATURE_PATTERN.test(order.signature))) fail("Invalid signature", ["signature"]);
  if (order.report !== undefined && order.report !== null && typeof order.report !== "string") fail("Invalid report", ["report"]);
}

function isLineSnapshot(line: JsonRecord, products: IdIndex): boolean {
  const cost = line.purchaseCostCents;
  return (
    typeof line.name === "string" && line.name.trim() !== "" &&
    (line.custom === true || products.has(line.productId)) &&
    isAcceptableUnit(line.unitOfMeasure ?? DEFAULT_UNIT_OF_MEASURE) &&
    !isOddAmount(cost)
  );
}

function isRepricedTotal(line: JsonRecord): boolean {
  const { quantityMillis, unitPriceCents, lineTotalCents } = line;
  if (!isFixedUnits(quantityMillis) || !isFixedUnits(unitPriceCents)) return false;
  return divideHalfUp(BigInt(quantityMillis) * BigInt(unitPriceCents), 1000n) === BigInt(lineTotalCents as number);
}

// The members of a request or order that name products, each with its refusal when one is not registered.
const PRODUCT_NAMING: ReadonlyArray<[member: string, refusal: string, quotedOnly: boolean]> = [
  ["productLines", "Invalid request product snapshot.", true],
  ["materialLines", "Invalid Work Order Product Snapshot.", false],
  ["stockAllocations", "Invalid Stock Allocation.", false],
];

/**
 * The products a request's or order's quoted lines, an order's lines and its
 * stock allocations name are registered: the record's link to the product
 * catalog, which the rules of the record alone (given every product) leave out.
 */
export function checkProductLinks(record: JsonRecord, products: IdIndex): void {
  for (const [member, refusal, quotedOnly] of PRODUCT_NAMING) {
    if (quotedOnly && record.quoteVersion !== QUOTE_VERSION) continue;
    const entries: unknown[] = Array.isArray(record[member]) ? record[member] : [];
    const named = entries.filter((entry): entry is JsonRecord => isRecord(entry) && entry.custom !== true);
    if (!named.every((entry) => products.has(entry.productId))) fail(refusal, member === "materialLines" ? LINES : []);
  }
}

function checkStockAllocations(allocations: unknown, products: IdIndex): void {
  if (allocations === undefined) return;
  const valid = Array.isArray(allocations) && allDistinct(allocations, productIdOf) &&
    allocations.every((allocation) =>
      isRecord(allocation) && products.has(allocation.productId) &&
      isPositiveAmount(allocation.quantityMillis) && typeof allocation.tracked === "boolean");
  if (!valid) fail("Invalid Stock Allocation.");
}

/**
 * The order's product lines and the stock it holds: each line a distinct
 * snapshot of a known product (or a custom one) in a known unit, its total the
 * quantity times the unit price; each allocation a known product, once.
 */
export function checkOrderMaterials(order: JsonRecord, products: IdIndex): void {
  const lines = order.materialLines;
  if (lines !== undefined) {
    if (!Array.isArray(lines) || !lines.every(isRecord) || !allDistinct(lines, idOf)) {
      fail("Invalid Work Order Products.", LINES);
    }
    lines.forEach((line, index) => {
      for (const [key, field] of LINE_FIGURES) {
        if (isOddAmount(line[key])) refuseOddNumber(order, `Product ${index + 1} ${field}`, key === "quantityMillis" ? "quantity" : "amount", LINES);
      }
      if (!isLineSnapshot(line, products)) fail("Invalid Work Order Product Snapshot.", LINES);
      if (!isFixedUnits(line.lineTotalCents) || !isRepricedTotal(line)) fail("Invalid Material Total.", LINES);
    });
  }
  checkStockAllocations(order.stockAllocations, products);
}

function isPdfReport(report: string): boolean {
  if (!isBase64Text(report)) return false;
  try {
    return atob(report.slice(0, 8)).startsWith(PDF_MAGIC);
  } catch {
    return false;
  }
}

/**
 * What the order points to and what it keeps of its visit: known equipment,
 * each once; the request it came from; a date with its time and a duration
 * when it is scheduled; a stored report that is a PDF. Given a judge, what
 * the order keeps of its visit does not refuse an order as stored.
 */
export function checkOrderVisit(order: JsonRecord, equipment: IdIndex, requests: IdIndex, judge: StoredJudge = JUDGE_EVERYTHING): void {
  const ids = order.equipmentIds;
  judge.record("orders", order, () => {
    if (ids !== undefined && !(isOfKind("links", ids) && allDistinct(ids as unknown[]))) {
      fail(oddMemberRefusal(WORK_ORDER_SCHEMA, order, "equipmentIds"), ["equipmentIds"]);
    }
  });
  if (isOfKind("links", ids) && !(ids as unknown[]).every((id) => equipment.has(id))) fail("Invalid Work Order Equipment.");
  if (!isBlank(order.requestId) && !requests.has(order.requestId)) fail("Choose a valid request");
  judge.record("orders", order, () => checkVisitData(order));
}

function checkVisitData(order: JsonRecord): void {
  if (!isBlank(order.date)) {
    if (!isVisitDate(order.date)) refuseOddValue(order, "Visit Date", "Date", "date");
    if (!isVisitTime(order.time)) refuseOddValue(order, "Visit Time", "Time", "time");
    if (readStored("duration", order.duration) === null) refuseOddNumber(order, "Visit Duration", "duration", ["duration"]);
  }
  if (typeof order.report === "string" && order.report !== "" && !isPdfReport(order.report)) fail("Invalid PDF report");
}
