// Re-verification of a saved quotation, on a request or carried over to its
// work order, so that a stored price never drifts from the rate and rows it
// was agreed with.
import { MAX_FIXED_UNITS, MAX_PRODUCT_ROWS, grandTotal, isFixedUnits, lineTotalOf } from "./amounts";
import { typedCustomerSnapshot } from "./customers";
import { fail } from "./failure";
import { isNonNegativeSafeInteger, isRecord, textOf, type JsonRecord } from "./json";
import { RATE_UNIT, repriceSavedService } from "./serviceRates";
import { requestedVisitFields } from "./visits";
import { lineWarranty } from "./warranties";
import { PRODUCT_PROVIDERS, QUOTE_VERSION } from "./requests";

const MAX_QUOTED_EQUIPMENT = 100;

export interface QuotationState {
  employees?: readonly JsonRecord[];
  equipment?: readonly JsonRecord[];
  products?: readonly JsonRecord[];
  requests?: readonly JsonRecord[];
}

// The same answer, or the given message in place of any failure.
function orFail<T>(message: string, work: () => T): T {
  try {
    return work();
  } catch {
    return fail(message);
  }
}

function isBlankText(value: unknown): boolean {
  return typeof value !== "string" || value.trim() === "";
}

// The request a work order was converted from; a request has none.
function requestOf(state: QuotationState, record: JsonRecord): JsonRecord | undefined {
  return isBlankText(record.requestId) ? undefined : (state.requests ?? []).find((request) => request.id === record.requestId);
}

// Most records hold one row or none, which need no set to be told apart.
function allDistinct(values: readonly unknown[]): boolean {
  return values.length < 2 || new Set(values).size === values.length;
}

function checkProvider(record: JsonRecord): JsonRecord[] {
  const lines = record.productLines;
  if (!(PRODUCT_PROVIDERS as readonly unknown[]).includes(record.productProvider) || !Array.isArray(lines) || (record.productProvider === "customer" && lines.length > 0)) {
    fail("Invalid request product provider or rows.");
  }
  const ids = lines.map((line) => (isRecord(line) ? line.id : undefined));
  if (ids.some(isBlankText) || !allDistinct(ids)) fail("Invalid or duplicate request product line IDs.");
  return lines as JsonRecord[];
}

function checkEquipment(state: QuotationState, record: JsonRecord): void {
  if (record.equipmentIds === undefined) return;
  const ids = record.equipmentIds;
  const registered = (id: unknown) => (state.equipment ?? []).some((item) => item.id === id);
  if (!Array.isArray(ids) || ids.length > MAX_QUOTED_EQUIPMENT || !allDistinct(ids) || !ids.every(registered)) {
    fail("Invalid Request Equipment.");
  }
  const snapshots = record.equipmentSnapshot;
  const matches = Array.isArray(snapshots) && snapshots.length === ids.length &&
    snapshots.every((snapshot, i) => isRecord(snapshot) && snapshot.id === ids[i] && typeof snapshot.number === "string" && typeof snapshot.name === "string");
  if (!matches) fail("Invalid Request Equipment Snapshot.");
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

function checkQuotation(state: QuotationState, record: JsonRecord): void {
  const quotation = record.quotation;
  if (quotation === undefined) return;
  const numbered = textOf(requestOf(state, record)?.number) || textOf(record.number);
  const digits = numbered.replace(/^[A-Za-z]+-/, "");
  const valid = isRecord(quotation) &&
    quotation.number === `QTN-${digits}` &&
    Number.isSafeInteger(quotation.revision) && (quotation.revision as number) >= 1 &&
    readable(quotation.createdAt) && readable(quotation.updatedAt) &&
    isRecord(quotation.seller) && typeof quotation.seller.name === "string";
  if (!valid) fail("Invalid Saved Quotation.");
}

function checkServiceSnapshot(record: JsonRecord): JsonRecord {
  const snapshot = record.serviceSnapshot;
  if (!isRecord(snapshot) || snapshot.id !== record.serviceId || typeof snapshot.version !== "string" || isBlankText(snapshot.name)) {
    fail("Invalid service snapshot.");
  }
  const rate = snapshot.rate;
  if (rate !== undefined) {
    const restates = isRecord(rate) && rate.numerator === snapshot.basePriceCents && rate.denominator === snapshot.baseDurationHundredths && rate.unit === RATE_UNIT;
    if (!restates) fail("Invalid saved rate snapshot.");
  }
  return snapshot;
}

function quotedEquipmentCharge(state: QuotationState, record: JsonRecord): unknown {
  const request = requestOf(state, record);
  if (request === undefined && record.requestId === undefined) return record.equipmentChargeCents ?? 0;
  return record.quotedEquipmentChargeCents ?? request?.equipmentChargeCents ?? 0;
}

function checkLines(state: QuotationState, lines: JsonRecord[]): void {
  for (const line of lines) {
    const custom = line.custom;
    const product = (state.products ?? []).find((candidate) => candidate.id === line.productId);
    if (isBlankText(line.name) || typeof custom !== "boolean" || (!custom && !product)) fail("Invalid request product snapshot.");
    if (line.warranty !== undefined && line.warranty !== null) {
      if (custom) fail("Custom Products Cannot Have A Catalog Warranty.");
      lineWarranty(product, line, line);
    }
  }
}

/** Re-verifies the saved quotation of a request or work order of quotation version 1 against the state. */
export function checkSavedQuotation(record: JsonRecord, state: QuotationState): void {
  if (!isRecord(record) || record.quoteVersion !== QUOTE_VERSION) return;
  const hasIntake = record.intakeVersion !== undefined && record.intakeVersion !== null;
  typedCustomerSnapshot(record.customerSnapshot, true, !hasIntake);
  requestedVisitFields(record, null);
  if (hasIntake && !(state.employees ?? []).some((employee) => employee.id === record.employeeId)) {
    fail("Invalid Saved Employee Assignment.");
  }
  const lines = checkProvider(record);
  checkEquipment(state, record);
  checkQuotation(state, record);
  const snapshot = checkServiceSnapshot(record);
  const repriced = orFail("Invalid saved service calculation.", () => repriceSavedService(snapshot, record, record.pricingBasis));
  if (repriced.durationHundredths !== record.durationHundredths || repriced.serviceChargeCents !== record.serviceChargeCents) {
    fail("Invalid saved service calculation.");
  }
  const equipmentCharge = quotedEquipmentCharge(state, record);
  if (!isNonNegativeSafeInteger(equipmentCharge)) fail("Invalid Quoted Equipment Charge.");
  checkLines(state, lines);
  const totalsMatch = orFail("Invalid saved request totals.", () => savedTotalsMatch(record, lines, repriced.serviceChargeCents, equipmentCharge));
  if (!totalsMatch) fail("Invalid saved request totals.");
}

// The saved rows priced again from their units, as the editor priced their
// decimal texts: within the row limit, no zero quantity, totals half up.
function savedTotalsMatch(record: JsonRecord, lines: readonly JsonRecord[], serviceChargeCents: number, equipmentCharge: number): boolean {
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
