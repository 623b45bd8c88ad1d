// Re-verification of a saved quotation, on a request or carried over to its
// work order, so that a stored price never drifts from the rate and rows it
// was agreed with.
import { MAX_FIXED_UNITS, MAX_PRODUCT_ROWS, grandTotal, isFixedUnits, lineTotalOf } from "../values/amounts";
import { typedCustomerSnapshot } from "./customers";
import { fail } from "../values/failure";
import { allDistinct, isRecord, textOf, type JsonRecord } from "../values/json";
import type { IdIndex } from "../state/storedRecords";
import { storedRevision } from "../values/quotationRevision";
import { RATE_UNIT, repriceSavedService, type PricedService } from "../catalogs/serviceRates";
import { requestedVisitFields } from "./visits";
import { oddNumberRefusal } from "../values/storedNumbers";
import { lineWarranty } from "../catalogs/warranties";
import { storedWarrantyMonths } from "../values/warrantyMonths";
import { PRODUCT_PROVIDERS, QUOTE_VERSION } from "./requests";

const MAX_QUOTED_EQUIPMENT = 100;
// The member a refusal of the quoted equipment, or of its snapshots, speaks of.
const EQUIPMENT = ["equipmentIds"];

/** The records a saved quotation names, looked up by id. */
export type QuotationLookups = Readonly<Record<"employees" | "equipment" | "products" | "requests", IdIndex>>;

function isBlankText(value: unknown): boolean {
  return typeof value !== "string" || value.trim() === "";
}

// The request a work order was converted from; a request has none.
function requestOf(state: QuotationLookups, record: JsonRecord): JsonRecord | undefined {
  return isBlankText(record.requestId) ? undefined : state.requests.get(record.requestId);
}

const lineIdOf = (line: unknown): unknown => (isRecord(line) ? line.id : undefined);
const hasLineId = (line: unknown): boolean => !isBlankText(lineIdOf(line));

function checkProvider(record: JsonRecord): JsonRecord[] {
  const lines = record.productLines;
  if (!(PRODUCT_PROVIDERS as readonly unknown[]).includes(record.productProvider) || !Array.isArray(lines) || (record.productProvider === "customer" && lines.length > 0)) {
    fail("Invalid request product provider or rows.");
  }
  if (!lines.every(hasLineId) || !allDistinct(lines, lineIdOf)) fail("Invalid or duplicate request product line IDs.");
  return lines as JsonRecord[];
}

function allRegistered(ids: readonly unknown[], equipment: IdIndex): boolean {
  for (const id of ids) if (!equipment.has(id)) return false;
  return true;
}

function checkEquipment(state: QuotationLookups, record: JsonRecord): void {
  if (record.equipmentIds === undefined) return;
  const ids = record.equipmentIds;
  if (!Array.isArray(ids) || ids.length > MAX_QUOTED_EQUIPMENT || !allDistinct(ids) || !allRegistered(ids, state.equipment)) {
    fail("Invalid Request Equipment.", EQUIPMENT);
  }
  const snapshots = record.equipmentSnapshot;
  const matches = Array.isArray(snapshots) && snapshots.length === ids.length &&
    snapshots.every((snapshot, i) => isRecord(snapshot) && snapshot.id === ids[i] && typeof snapshot.number === "string" && typeof snapshot.name === "string");
  if (!matches) fail("Invalid Request Equipment Snapshot.", EQUIPMENT);
}

// Reading a date text is slow, and every check reads the same quotation dates
// again: what each text gave is remembered, up to a limit.
const MAX_REMEMBERED_DATES = 50_000;
const readableDates = new Map<string, boolean>();

function readable(value: unknown): boolean {
  if (typeof value !== "string") return false;
  let known = readableDates.get(value);
  if (known === undefined) {
    known = !Number.isNaN(Date.parse(value));
    if (readableDates.size >= MAX_REMEMBERED_DATES) readableDates.clear();
    readableDates.set(value, known);
  }
  return known;
}

function checkQuotation(state: QuotationLookups, record: JsonRecord): void {
  const quotation = record.quotation;
  if (quotation === undefined) return;
  const numbered = textOf(requestOf(state, record)?.number) || textOf(record.number);
  const digits = numbered.replace(/^[A-Za-z]+-/, "");
  const valid = isRecord(quotation) &&
    quotation.number === `QTN-${digits}` &&
    storedRevision(quotation.revision) !== null &&
    readable(quotation.createdAt) && readable(quotation.updatedAt) &&
    isRecord(quotation.seller) && typeof quotation.seller.name === "string";
  if (!valid) fail("Invalid Saved Quotation.");
}

function checkServiceSnapshot(record: JsonRecord): JsonRecord {
  const snapshot = record.serviceSnapshot;
  if (!isRecord(snapshot) || snapshot.id !== record.serviceId || typeof snapshot.version !== "string" || isBlankText(snapshot.name)) {
    fail("Invalid service snapshot.", ["serviceId"]);
  }
  const rate = snapshot.rate;
  if (rate !== undefined) {
    const restates = isRecord(rate) && rate.numerator === snapshot.basePriceCents && rate.denominator === snapshot.baseDurationHundredths && rate.unit === RATE_UNIT;
    if (!restates) fail("Invalid saved rate snapshot.");
  }
  return snapshot;
}

function quotedEquipmentCharge(state: QuotationLookups, record: JsonRecord): unknown {
  const request = requestOf(state, record);
  if (request === undefined && record.requestId === undefined) return record.equipmentChargeCents ?? 0;
  return record.quotedEquipmentChargeCents ?? request?.equipmentChargeCents ?? 0;
}

function checkLines(state: QuotationLookups, record: JsonRecord, lines: JsonRecord[], where: string): void {
  lines.forEach((line, index) => {
    const custom = line.custom;
    const product = state.products.get(line.productId);
    if (isBlankText(line.name) || typeof custom !== "boolean" || (!custom && !product)) fail("Invalid request product snapshot.");
    if (line.warranty !== undefined && line.warranty !== null) {
      if (custom) fail("Custom Products Cannot Have A Catalog Warranty.");
      // Months that are not a warranty's are taken again from the product on the record's next save.
      if (isRecord(line.warranty) && storedWarrantyMonths(line.warranty.months) === null) {
        fail(oddNumberRefusal(`Product ${index + 1} Warranty`, textOf(record.number), "months", where));
      }
      lineWarranty(product, line, line);
    }
  });
}

/**
 * Re-verifies the saved quotation of a request or work order of quotation
 * version 1 against the records it names; `where` is the place a refusal
 * sends the owner to correct it.
 */
export function checkSavedQuotation(record: JsonRecord, state: QuotationLookups, where = "The Request"): void {
  if (!isRecord(record) || record.quoteVersion !== QUOTE_VERSION) return;
  checkQuotedAssignment(record, state, where);
  checkAgreedQuotation(record, state, where);
}

/**
 * What of a saved quotation a work order's save changes: the employee and
 * equipment it names, and warranty months of its lines that are no
 * warranty's, which the save takes again from the product.
 */
export function checkQuotedAssignment(record: JsonRecord, state: QuotationLookups, where = "The Request"): void {
  if (!isRecord(record) || record.quoteVersion !== QUOTE_VERSION) return;
  if (hasIntake(record) && !state.employees.has(record.employeeId)) {
    fail("Invalid Saved Employee Assignment.");
  }
  checkEquipment(state, record);
  const lines: unknown[] = Array.isArray(record.productLines) ? record.productLines : [];
  lines.forEach((line, index) => {
    if (isRecord(line) && isRecord(line.warranty) && storedWarrantyMonths(line.warranty.months) === null) {
      fail(oddNumberRefusal(`Product ${index + 1} Warranty`, textOf(record.number), "months", where));
    }
  });
}

const hasIntake = (record: JsonRecord) => record.intakeVersion !== undefined && record.intakeVersion !== null;

/** The rest of a saved quotation: what the client agreed to, which no editor of a work order changes. */
export function checkAgreedQuotation(record: JsonRecord, state: QuotationLookups, where: string): void {
  if (!isRecord(record) || record.quoteVersion !== QUOTE_VERSION) return;
  typedCustomerSnapshot(record.customerSnapshot, true, !hasIntake(record));
  requestedVisitFields(record, null);
  const lines = checkProvider(record);
  checkQuotation(state, record);
  const snapshot = checkServiceSnapshot(record);
  const repriced = repricedService(snapshot, record);
  if (repriced.durationHundredths !== record.durationHundredths || repriced.serviceChargeCents !== record.serviceChargeCents) {
    fail("Invalid saved service calculation.");
  }
  const equipmentCharge = quotedEquipmentCharge(state, record);
  if (!isFixedUnits(equipmentCharge)) fail("Invalid Quoted Equipment Charge.");
  checkLines(state, record, lines, where);
  if (!savedTotalsMatch(record, lines, repriced.serviceChargeCents, equipmentCharge)) fail("Invalid saved request totals.");
}

function repricedService(snapshot: JsonRecord, record: JsonRecord): PricedService {
  try {
    return repriceSavedService(snapshot, record, record.pricingBasis);
  } catch {
    return fail("Invalid saved service calculation.");
  }
}

// The saved rows priced again from their units, as the editor priced their
// decimal texts: within the row limit, no zero quantity, totals half up. A
// total the amounts cannot hold matches nothing.
function savedTotalsMatch(record: JsonRecord, lines: readonly JsonRecord[], serviceChargeCents: number, equipmentCharge: number): boolean {
  try {
    return totalsMatch(record, lines, serviceChargeCents, equipmentCharge);
  } catch {
    return false;
  }
}

function totalsMatch(record: JsonRecord, lines: readonly JsonRecord[], serviceChargeCents: number, equipmentCharge: number): boolean {
  if (lines.length > MAX_PRODUCT_ROWS) return false;
  let subtotal = 0;
  for (const line of lines) {
    const { quantityMillis, unitPriceCents } = line;
    if (!isFixedUnits(quantityMillis) || !isFixedUnits(unitPriceCents) || quantityMillis === 0) return false;
    const lineTotal = lineTotalOf(quantityMillis, unitPriceCents);
    if (lineTotal !== line.lineTotalCents) return false;
    subtotal += lineTotal;
  }
  return subtotal <= MAX_FIXED_UNITS && subtotal === record.productsSubtotalCents &&
    grandTotal(serviceChargeCents, subtotal, equipmentCharge) === record.grandTotalCents;
}
