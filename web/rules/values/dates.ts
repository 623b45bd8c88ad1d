// Business dates. "Today" and the date of a moment are taken in Asia/Colombo
// whatever the computer's zone; visit slots are read on the local clock.
// Calendar dates are YYYY-MM-DD texts, times of day HH:MM on a 24-hour clock,
// timestamps canonical ISO texts in UTC with milliseconds.

export const BUSINESS_TIME_ZONE = "Asia/Colombo";
export const TIME_OF_DAY_PATTERN = /^([01]\d|2[0-3]):[0-5]\d$/;
export const DATE_TEXT_PATTERN = /^\d{4}-\d{2}-\d{2}$/;
const MS_PER_DAY = 86_400_000;

export type Moment = Date | number;

const colomboParts = new Intl.DateTimeFormat("en-US", {
  timeZone: BUSINESS_TIME_ZONE,
  year: "numeric",
  month: "2-digit",
  day: "2-digit",
  hour: "2-digit",
  minute: "2-digit",
  hourCycle: "h23",
});

// Formatting in a time zone is slow, and the same moments (clock sessions,
// stored timestamps) are read again at every check: their parts are
// remembered, up to a limit.
const MAX_REMEMBERED_MOMENTS = 10_000;
const rememberedParts = new Map<number, Readonly<Record<string, string>>>();

function partsInColombo(moment: Moment): Readonly<Record<string, string>> {
  const time = new Date(moment).getTime();
  const remembered = rememberedParts.get(time);
  if (remembered) return remembered;
  const parts: Record<string, string> = {};
  for (const part of colomboParts.formatToParts(time)) parts[part.type] = part.value;
  if (rememberedParts.size >= MAX_REMEMBERED_MOMENTS) rememberedParts.clear();
  rememberedParts.set(time, parts);
  return parts;
}

function pad(value: number, width = 2): string {
  return String(value).padStart(width, "0");
}

/** The YYYY-MM-DD date of a moment in Asia/Colombo. */
export function colomboDate(moment: Moment = Date.now()): string {
  const parts = partsInColombo(moment);
  return `${parts.year.padStart(4, "0")}-${parts.month}-${parts.day}`;
}

/** Today's date in Asia/Colombo. */
export function colomboToday(): string {
  return colomboDate(Date.now());
}

/** The HH:MM time of day of a moment in Asia/Colombo, on a 24-hour clock. */
export function colomboTimeOfDay(moment: Moment): string {
  const parts = partsInColombo(moment);
  return `${parts.hour}:${parts.minute}`;
}

/** The YYYY-MM-DD date of a moment on the computer's local clock. */
export function localDateText(moment: Moment = Date.now()): string {
  const date = new Date(moment);
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}

/** A moment in the computer's own date-and-time format, for showing when something happened. */
export function localDateTimeText(moment: Moment = Date.now()): string {
  return new Date(moment).toLocaleString();
}

function noonUtc(date: string): number {
  return Date.parse(`${date}T12:00:00.000Z`);
}

/** True only for a YYYY-MM-DD text that names a real calendar day. */
export function isIsoDate(value: unknown): value is string {
  if (typeof value !== "string" || !DATE_TEXT_PATTERN.test(value)) return false;
  const noon = noonUtc(value);
  return !Number.isNaN(noon) && new Date(noon).toISOString().slice(0, 10) === value;
}

/** Whole days from date a to date b, or null when either is not a calendar date. */
export function daysBetween(a: string, b: string): number | null {
  if (!isIsoDate(a) || !isIsoDate(b)) return null;
  return Math.round((noonUtc(b) - noonUtc(a)) / MS_PER_DAY);
}

export function isTimeOfDay(value: unknown): value is string {
  return typeof value === "string" && TIME_OF_DAY_PATTERN.test(value);
}

/** Minutes since midnight of an HH:MM text. */
export function minutesOfDay(time: string): number {
  return Number(time.slice(0, 2)) * 60 + Number(time.slice(3, 5));
}

/** A text is a timestamp only when reading and writing it back in ISO form gives the same text. */
export function isTimestamp(value: unknown): value is string {
  if (typeof value !== "string") return false;
  const time = Date.parse(value);
  return !Number.isNaN(time) && new Date(time).toISOString() === value;
}

/** The timestamp of a moment: ISO 8601 in UTC with milliseconds. */
export function timestampOf(moment: Moment = Date.now()): string {
  return new Date(moment).toISOString();
}

/** A calendar date moved on (or back, for a negative count) by whole days. */
export function addCalendarDays(date: string, days: number): string {
  return new Date(noonUtc(date) + days * MS_PER_DAY).toISOString().slice(0, 10);
}

/** The weekday of a calendar date: 0 for Sunday to 6 for Saturday. */
export function weekdayOfDate(date: string): number {
  return new Date(noonUtc(date)).getUTCDay();
}
