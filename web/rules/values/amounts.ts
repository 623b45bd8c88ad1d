// Fixed-point amounts: every stored amount is a non-negative safe integer of
// units of 10^-d. Arithmetic runs in plain numbers while every step stays
// below 2^53, where they are exact, and on BigInt beyond; results come back
// only after the limit check, so nothing loses precision.
import { fail } from "./failure";
import { isBlank, isNonNegativeSafeInteger, isRecord, textOf, withFields } from "./json";

export const MAX_FIXED_UNITS = 9_000_000_000_000;
const MAX_FIXED_UNITS_BIG = BigInt(MAX_FIXED_UNITS);
const MAX_DECIMAL_TEXT_LENGTH = 40;
const DECIMAL_TEXT_PATTERN = /^(?:\d+(?:\.\d*)?|\.\d+)$/;
export const MAX_PRODUCT_ROWS = 100;
export const INVALID_STORED_AMOUNT = "Invalid stored amount.";

/** Minor units of a currency (2 decimals). */
export type MoneyCents = number;
/** Thousandths of a unit of measure (3 decimals). */
export type QuantityThousandths = number;
/** Hundredths of a minute (2 decimals). */
export type MinuteHundredths = number;
/** Hours with 4 decimals, as kept on work orders and invoices. */
export type LaborHoursValue = number;
export type FixedPointAmount = MoneyCents | QuantityThousandths | MinuteHundredths | LaborHoursValue;

// JavaScript writes very small and very large numbers in exponent form
// (1e-7, 1e+21); the decimal reader takes only plain digits, so a number is
// written out in full first.
export function plainDecimalText(value: number): string {
  const text = String(value);
  const match = /^(-?)(\d)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!match) return text;
  const [, sign, leading, fraction = "", exponentText] = match;
  const digits = leading + fraction;
  const pointAt = 1 + Number(exponentText);
  if (pointAt <= 0) return `${sign}0.${"0".repeat(-pointAt)}${digits}`;
  if (pointAt >= digits.length) return `${sign}${digits}${"0".repeat(pointAt - digits.length)}`;
  return `${sign}${digits.slice(0, pointAt)}.${digits.slice(pointAt)}`;
}

function decimalTextOf(value: unknown): string {
  if (value === undefined || value === null) return "";
  if (typeof value === "number") return plainDecimalText(value);
  return String(value);
}

// Up to this many digits, whole x 10^decimals + fraction stays below 2^53 and
// is counted exactly in plain numbers; longer texts are counted in BigInt.
const EXACT_NUMBER_DIGITS = 15;

/** The count of units of a non-negative decimal text (or number) with `decimals` decimals, rounded half up. */
export function parseFixed(value: unknown, decimals: number, label = "Value"): number {
  const text = decimalTextOf(value).trim();
  if (text.length > MAX_DECIMAL_TEXT_LENGTH || !DECIMAL_TEXT_PATTERN.test(text)) fail(invalidAmountMessage(label));
  const point = text.indexOf(".");
  const wholeText = point < 0 ? text : text.slice(0, point);
  const fractionText = point < 0 ? "" : text.slice(point + 1);
  const kept = fractionText.slice(0, decimals).padEnd(decimals, "0");
  const roundsUp = (fractionText[decimals] ?? "0") >= "5";
  const exact = Number.isInteger(decimals) && decimals >= 0 && wholeText.length + decimals <= EXACT_NUMBER_DIGITS;
  const units = exact
    ? Number(wholeText || "0") * 10 ** decimals + Number(kept || "0") + (roundsUp ? 1 : 0)
    : Number(bigUnits(wholeText, kept, decimals, roundsUp));
  if (units > MAX_FIXED_UNITS) fail(`${label} is too large.`);
  return units;
}

/** What an amount field says of a text that is not a non-negative number. */
export function invalidAmountMessage(label: string): string {
  return `${label} must be a valid non-negative number.`;
}

function bigUnits(wholeText: string, kept: string, decimals: number, roundsUp: boolean): bigint {
  const units = BigInt(wholeText || "0") * 10n ** BigInt(decimals) + BigInt(kept || "0");
  return roundsUp ? units + 1n : units;
}

/** Whether a stored amount is one that parseFixed can give: a non-negative safe integer within the limit. */
export function isFixedUnits(value: unknown): value is number {
  return isNonNegativeSafeInteger(value) && value <= MAX_FIXED_UNITS;
}

/**
 * The one reading of a stored amount: the number it is when it is one the
 * program stores, else null (none stored, or a fraction of a unit, a text, a
 * negative or non-finite number, one past the limit, a list, a boolean). A
 * value read as null is never computed with, copied or written.
 */
export function storedAmount(value: unknown): number | null {
  return isFixedUnits(value) ? value : null;
}

/** Whether an optional stored amount is there at all: null and a missing member are not; anything else is, an amount or not. */
export function isAmountSet(value: unknown): boolean {
  return value !== undefined && value !== null;
}

/** The word a refusal calls a kind of stored number by, or a kind of other stored value ("List", "Time"). */
export type OddNumberKind =
  | "Amount" | "Quantity" | "Duration" | "Number" | "Interval" | "Number Of Minutes" | "Percentage"
  | "List" | "Date" | "Time" | "Photo";

/**
 * The refusal of a step that needs a stored number that is not one of its
 * kind: the field, the record ("WO-0007", "PRD-0001 Refrigerant") and where
 * the owner corrects it ("The Work Order", "Products → Stock → Update Stock").
 * The program words the refusal of a document the same way.
 */
export function oddAmountRefusal(field: string, record: string, where: string, kind: OddNumberKind = "Amount"): string {
  return `${field} Of ${record} Is Not A Valid ${kind}. Open ${where} And Save It To Correct It.`;
}

/** How a refusal names a catalog or people record: its number and name, "PRD-0001 Refrigerant". */
export function recordLabel(record: { number?: unknown; name?: unknown }): string {
  return `${textOf(record.number)} ${textOf(record.name)}`.trim();
}

/** A stored optional amount a save carries over: 0 when none is stored, the amount, or the refusal when it is not one. */
export function carriedAmount(value: unknown, refusal: string): number {
  if (!isAmountSet(value)) return 0;
  const amount = storedAmount(value);
  return amount === null ? fail(refusal) : amount;
}

/** Whether a stored value is there and is not an amount the program stores: what no rule computes with, copies or writes. */
export function isOddAmount(value: unknown): boolean {
  return isAmountSet(value) && !isFixedUnits(value);
}

/** An optional amount field: missing or blank is stored as null, anything else is parsed. */
export function parseOptionalFixed(value: unknown, decimals: number, label = "Value"): number | null {
  return isBlank(value) ? null : parseFixed(value, decimals, label);
}

/** The decimal text of a stored amount: 123456 units with 2 decimals give 1234.56. */
export function formatFixed(units: unknown, decimals = 2): string {
  if (!isNonNegativeSafeInteger(units)) fail(INVALID_STORED_AMOUNT);
  if (decimals === 0) return String(units);
  const digits = String(units).padStart(decimals + 1, "0");
  return `${digits.slice(0, -decimals)}.${digits.slice(-decimals)}`;
}

/** A computed amount back as a number once it lies within 0 .. MAX_FIXED_UNITS. */
export function checkedAmount(value: bigint): number {
  if (value < 0n || value > MAX_FIXED_UNITS_BIG) fail("Calculated amount is too large.");
  return Number(value);
}

// A computed amount in plain numbers back within 0 .. MAX_FIXED_UNITS.
function checkedUnits(value: number): number {
  if (value < 0 || value > MAX_FIXED_UNITS) fail("Calculated amount is too large.");
  return value;
}

/**
 * a x b / divisor rounded half up and limit-checked, for non-negative safe
 * integers a and b: in plain numbers while a x b is exact in them, else in BigInt.
 */
export function scaledAmount(a: number, b: number, divisor: number): number {
  const product = a * b;
  if (!(divisor > 0) || product > Number.MAX_SAFE_INTEGER) return checkedAmount(divideHalfUp(BigInt(a) * BigInt(b), BigInt(divisor)));
  const rest = product % divisor;
  return checkedUnits((product - rest) / divisor + (2 * rest >= divisor ? 1 : 0));
}

/** a / b rounded half up, for non-negative a and positive b. */
export function divideHalfUp(a: bigint, b: bigint): bigint {
  if (b <= 0n) fail("Base duration must be greater than zero.");
  return (2n * a + b) / (2n * b);
}

export interface PricedProductFields {
  quantityMillis: QuantityThousandths;
  unitPriceCents: MoneyCents;
  lineTotalCents: MoneyCents;
}

export interface PricedProductLines<Row> {
  products: Array<Row & PricedProductFields>;
  productsSubtotalCents: MoneyCents;
}

/** Quantity x unit price, rounded half up to the minor unit and limit-checked. */
export function lineTotalOf(quantityMillis: QuantityThousandths, unitPriceCents: MoneyCents): MoneyCents {
  return scaledAmount(quantityMillis, unitPriceCents, 1000);
}

/** Prices up to 100 rows of `quantity` and `unitPrice` texts and totals them. */
export function priceProductLines<Row extends { quantity?: unknown; unitPrice?: unknown }>(
  rows: readonly Row[],
): PricedProductLines<Row> {
  if (!Array.isArray(rows) || rows.length > MAX_PRODUCT_ROWS) {
    fail(`A request can contain up to ${MAX_PRODUCT_ROWS} product rows.`);
  }
  // At most 100 lines of at most MAX_FIXED_UNITS each: the sum stays exact.
  let subtotal = 0;
  const products = rows.map((row, index) => {
    const n = index + 1;
    // A row read from stored or pasted JSON may be anything; only an object has a product to price.
    if (!isRecord(row as unknown)) fail(`Product ${n}: choose a registered product or explicitly add a custom item.`);
    const quantityMillis = parseFixed(row.quantity, 3, `Product ${n} quantity`);
    const unitPriceCents = parseFixed(row.unitPrice, 2, `Product ${n} unit price`);
    if (quantityMillis === 0) fail(`Product ${n} quantity must be at least 0.001.`);
    const lineTotalCents = lineTotalOf(quantityMillis, unitPriceCents);
    subtotal += lineTotalCents;
    return withFields(row, { quantityMillis, unitPriceCents, lineTotalCents });
  });
  return { products, productsSubtotalCents: checkedUnits(subtotal) };
}

/** Service charge + products subtotal + equipment charge; there are no taxes or discounts. */
export function grandTotal(serviceChargeCents: MoneyCents, productsSubtotalCents: MoneyCents, equipmentChargeCents: MoneyCents = 0): MoneyCents {
  for (const amount of [serviceChargeCents, productsSubtotalCents, equipmentChargeCents]) {
    if (!isNonNegativeSafeInteger(amount)) fail(INVALID_STORED_AMOUNT);
  }
  // Each part is a safe integer, so a sum beyond 2^53 still lands beyond the limit.
  return checkedUnits(serviceChargeCents + productsSubtotalCents + equipmentChargeCents);
}

/**
 * "LKR 1,234,567.89": the currency code, a space and the grouped amount; a
 * code another tool stored as something other than a text is left out.
 */
export function formatMoney(cents: MoneyCents, currency: unknown): string {
  const [whole, fraction] = formatFixed(cents, 2).split(".");
  const amount = `${whole.replace(/\B(?=(\d{3})+$)/g, ",")}.${fraction}`;
  const code = typeof currency === "string" ? currency.trim() : "";
  return code === "" ? amount : `${code} ${amount}`;
}

/** A stored amount as money, or the empty text when it is not an amount the program stores (a fraction of a cent, negative, or past the limit). */
export function storedMoneyText(cents: unknown, currency: unknown): string {
  return isFixedUnits(cents) ? formatMoney(cents, currency) : "";
}

/** A quantity with up to three decimals, trailing zeros and point dropped: 2500 gives 2.5. */
export function formatQuantity(thousandths: QuantityThousandths): string {
  return formatFixed(thousandths, 3).replace(/\.?0+$/, "");
}

/** The decimal text of a stored amount, or the empty text when it is not an amount the program stores. */
export function storedFixedText(units: unknown, decimals = 2): string {
  return isFixedUnits(units) ? formatFixed(units, decimals) : "";
}

/** Minutes or money as short text: two decimals without trailing zeros (12550 gives "125.5"); empty for a stored amount that is not one. */
export function compactAmount(units: unknown): string {
  return storedFixedText(units, 2).replace(/\.?0+$/, "");
}

/** A stored quantity as formatQuantity writes it, or the empty text when it is not a quantity the program stores. */
export function storedQuantityText(thousandths: unknown): string {
  return isFixedUnits(thousandths) ? formatQuantity(thousandths) : "";
}
