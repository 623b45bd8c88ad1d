// How many months a warranty may run, and the one reading of its stored months.

export const MIN_WARRANTY_MONTHS = 1;
export const MAX_WARRANTY_MONTHS = 120;

/** The one reading of a warranty's stored months: a whole number from 1 to 120, else null. */
export function storedWarrantyMonths(value: unknown): number | null {
  return typeof value === "number" && Number.isInteger(value) && value >= MIN_WARRANTY_MONTHS && value <= MAX_WARRANTY_MONTHS ? value : null;
}
