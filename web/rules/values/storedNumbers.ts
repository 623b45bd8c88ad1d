// The one reading of each kind of number the program stores. The program
// writes only numbers in a kind's steps and limits; another tool, an older
// file or a damaged copy may leave anything there (a fraction where whole
// units are kept, "90" as text, a negative, a list, true). Such a value reads
// as null: it shows empty, is never computed with or copied into a new
// record, and a step that needs it refuses with oddNumberRefusal. -0 reads as 0.
import { MAX_FIXED_UNITS, oddAmountRefusal, type OddNumberKind } from "./amounts";
import { LABOR_HOUR_DECIMALS, LABOR_UNITS_PER_HOUR, storedLaborHours } from "./laborHours";
import { storedRevision } from "./quotationRevision";
import { MAX_WARRANTY_MONTHS, storedWarrantyMonths } from "./warrantyMonths";

/**
 * A kind of stored number: the word a refusal names it by, its decimals and
 * its limits, and whether a plain decimal text is kept as well (as earlier
 * versions kept labour hours and part quantities).
 */
export interface NumberKind {
  word: OddNumberKind;
  decimals: number;
  min: number;
  max: number;
  text?: boolean;
  /** The kind's own reader, shared with the documents, where the steps and limits alone do not say it. */
  read?: (value: unknown) => number | null;
}

const MAX_LABOR_HOURS = MAX_FIXED_UNITS / LABOR_UNITS_PER_HOUR;
const MAX_PART_QUANTITY = 1_000_000;
const MAX_INTERVAL_DAYS = 3650;
const MAX_SERVICE_PRICE = MAX_FIXED_UNITS / 100;
const MAX_DAY_MINUTES = 1440;
const MIN_WORKDAY_MINUTES = 30;

export const NUMBER_KINDS = {
  /** Minor units of a currency, thousandths of a unit or of a minute: whole units. */
  amount: { word: "Amount", decimals: 0, min: 0, max: MAX_FIXED_UNITS },
  quantity: { word: "Quantity", decimals: 0, min: 0, max: MAX_FIXED_UNITS },
  /** A service's length as a quotation keeps it, in hundredths of a minute. */
  minuteHundredths: { word: "Duration", decimals: 0, min: 0, max: MAX_FIXED_UNITS },
  /** A part's quantity, kept in units of measure with up to three decimals. */
  partQuantity: { word: "Quantity", decimals: 3, min: 0.001, max: MAX_PART_QUANTITY, text: true },
  /** Hours worked on a work order, with up to four decimals. */
  laborHours: { word: "Number", decimals: LABOR_HOUR_DECIMALS, min: 0, max: MAX_LABOR_HOURS, text: true, read: laborHoursOf },
  /** A visit's or a service's length in minutes, with up to two decimals. */
  duration: { word: "Duration", decimals: 2, min: 0.01, max: MAX_FIXED_UNITS / 100 },
  /** A service's price in the currency, with up to two decimals. */
  servicePrice: { word: "Amount", decimals: 2, min: 0, max: MAX_SERVICE_PRICE },
  /** The days between two maintenance visits. */
  interval: { word: "Interval", decimals: 0, min: 1, max: MAX_INTERVAL_DAYS },
  /** Minutes worked, whole; a clock left running past midnight counts past a day's. */
  minutes: { word: "Number Of Minutes", decimals: 0, min: 0, max: MAX_FIXED_UNITS },
  /** The regular workday. */
  workdayMinutes: { word: "Number Of Minutes", decimals: 0, min: MIN_WORKDAY_MINUTES, max: MAX_DAY_MINUTES },
  months: { word: "Duration", decimals: 0, min: 1, max: MAX_WARRANTY_MONTHS, read: storedWarrantyMonths },
  /** A revision counted from 0. */
  revision: { word: "Number", decimals: 0, min: 0, max: Number.MAX_SAFE_INTEGER },
  /** A revision counted from 1. */
  quotationRevision: { word: "Number", decimals: 0, min: 1, max: Number.MAX_SAFE_INTEGER, read: storedRevision },
  /** The text size, in percent. */
  textSize: { word: "Percentage", decimals: 0, min: 80, max: 140 },
} as const satisfies Record<string, NumberKind>;

export type NumberKindName = keyof typeof NUMBER_KINDS;

// Whether a number holds no more decimals than the kind keeps: as written
// with that many decimals, it reads back the same.
function inSteps(value: number, decimals: number): boolean {
  if (decimals === 0) return Number.isInteger(value);
  return Number(value.toFixed(decimals)) === value;
}

// Labour hours are counted in ten-thousandths, and read within the limit of every amount.
function laborHoursOf(value: unknown): number | null {
  const units = storedLaborHours(value);
  return units === null ? null : units / LABOR_UNITS_PER_HOUR;
}

const DECIMAL_TEXT = /^\d{1,15}(?:\.\d{1,15})?$/;

/** The one reading of a stored number of a kind: the number, or null when it is not one the program stores. */
export function readStored(kind: NumberKindName, value: unknown): number | null {
  const rule: NumberKind = NUMBER_KINDS[kind];
  if (rule.read) return rule.read(value);
  const number = rule.text === true && typeof value === "string" && DECIMAL_TEXT.test(value) ? Number(value) : value;
  if (typeof number !== "number" || !Number.isFinite(number) || number < rule.min || number > rule.max || !inSteps(number, rule.decimals)) return null;
  return number === 0 ? 0 : number;
}

/** A stored number of a kind written out, with its unit when given (" minutes"), or the empty text when it is not one of the kind. */
export function storedNumberText(kind: NumberKindName, value: unknown, unit = ""): string {
  const number = readStored(kind, value);
  return number === null ? "" : `${number}${unit}`;
}

/** Whether a stored value is there (not missing, not null) and is not a number of the kind. */
export function isOddNumber(kind: NumberKindName, value: unknown): boolean {
  return value !== undefined && value !== null && readStored(kind, value) === null;
}

/**
 * The refusal of a step that needs a stored value that is not a number of
 * its kind: the field, the record ("WO-0003", "PRD-0001 Refrigerant"), the
 * kind's word and the place the owner opens to correct it ("The Work Order").
 */
export function oddNumberRefusal(field: string, record: string, kind: NumberKindName, where: string): string {
  return oddAmountRefusal(field, record, where, NUMBER_KINDS[kind].word);
}
