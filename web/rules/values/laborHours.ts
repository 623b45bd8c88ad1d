// The one reading of stored labour hours: a number, or a text of plain
// decimal digits (a work order may keep its hours as typed), from 0 with at
// most four decimals. Another tool may have written anything in their place;
// such a value is never rounded into hours, and -0 is 0.
import { MAX_FIXED_UNITS } from "./amounts";

export const LABOR_HOUR_DECIMALS = 4;
export const LABOR_UNITS_PER_HOUR = 10 ** LABOR_HOUR_DECIMALS;
const MAX_DECIMAL_TEXT_LENGTH = 40;
const HOURS_TEXT_PATTERN = /^(?:\d+(?:\.\d{0,4})?|\.\d{1,4})$/;

/** The hours in ten-thousandths, or null when the value is not labour hours (a missing one included). */
export function storedLaborHours(value: unknown): number | null {
  if (typeof value === "string") {
    if (value.length > MAX_DECIMAL_TEXT_LENGTH || !HOURS_TEXT_PATTERN.test(value)) return null;
    const [whole, fraction = ""] = value.split(".");
    const units = BigInt(whole || "0") * BigInt(LABOR_UNITS_PER_HOUR) + BigInt(fraction.padEnd(LABOR_HOUR_DECIMALS, "0"));
    return units <= BigInt(MAX_FIXED_UNITS) ? Number(units) : null;
  }
  if (typeof value !== "number" || !(value >= 0 && value * LABOR_UNITS_PER_HOUR <= MAX_FIXED_UNITS)) return null;
  // Hours of at most four decimals are the number nearest to units / 10^4, and division rounds to the nearest.
  const units = Math.round(value * LABOR_UNITS_PER_HOUR);
  return units / LABOR_UNITS_PER_HOUR === value ? units + 0 : null;
}

