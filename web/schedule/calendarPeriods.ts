// The periods the calendar shows and how they step. Every date text is read as
// 12:00 UTC of its day and moved in whole UTC days, so the computer's time
// zone and daylight saving never shift a date.
export const CALENDAR_VIEWS = ["Day", "Week", "Month", "Year"] as const;
export type CalendarView = (typeof CALENDAR_VIEWS)[number];

const MS_PER_DAY = 86_400_000;
const GRID_DAYS = 42;

export interface DateRange {
  start: string;
  end: string;
}

const noonOf = (date: string): Date => new Date(`${date}T12:00:00.000Z`);
const textOf = (moment: Date): string => moment.toISOString().slice(0, 10);

/** The date n days later (earlier for negative n). */
export function addDays(date: string, n: number): string {
  return textOf(new Date(noonOf(date).getTime() + n * MS_PER_DAY));
}

/** Monday of the date's week (weeks run Monday to Sunday). */
function mondayOf(date: string): string {
  const weekday = noonOf(date).getUTCDay();
  return addDays(date, -((weekday + 6) % 7));
}

function lastDayOfMonth(year: number, monthIndex: number): number {
  return new Date(Date.UTC(year, monthIndex + 1, 0, 12)).getUTCDate();
}

function dateOf(year: number, monthIndex: number, day: number): string {
  return textOf(new Date(Date.UTC(year, monthIndex, day, 12)));
}

/** The first and last day a view shows around a date. */
export function calendarRange(view: CalendarView, date: string): DateRange {
  const noon = noonOf(date);
  const year = noon.getUTCFullYear();
  const month = noon.getUTCMonth();
  switch (view) {
    case "Day":
      return { start: date, end: date };
    case "Week": {
      const start = mondayOf(date);
      return { start, end: addDays(start, 6) };
    }
    case "Month":
      return { start: dateOf(year, month, 1), end: dateOf(year, month, lastDayOfMonth(year, month)) };
    case "Year":
      return { start: dateOf(year, 0, 1), end: dateOf(year, 11, 31) };
  }
}

/** The date moved by whole periods; months and years keep the day unless the target month is shorter. */
export function shiftPeriod(view: CalendarView, date: string, steps: number): string {
  if (view === "Day") return addDays(date, steps);
  if (view === "Week") return addDays(date, 7 * steps);
  const noon = noonOf(date);
  const months = noon.getUTCFullYear() * 12 + noon.getUTCMonth() + (view === "Month" ? steps : 12 * steps);
  const year = Math.floor(months / 12);
  const month = months - year * 12;
  return dateOf(year, month, Math.min(noon.getUTCDate(), lastDayOfMonth(year, month)));
}

/** Six rows of seven days from the Monday of the week that holds the month's first day. */
export function monthGridDates(date: string): string[] {
  const first = mondayOf(calendarRange("Month", date).start);
  return Array.from({ length: GRID_DAYS }, (_, index) => addDays(first, index));
}

export interface PageOf<T> {
  rows: T[];
  page: number;
  pages: number;
  start: number;
  end: number;
  total: number;
}

/** One page of a list, the asked page kept within the page count. */
export function pageOf<T>(rows: readonly T[], page: number | undefined, size: number): PageOf<T> {
  const total = rows.length;
  const pages = Math.max(1, Math.ceil(total / size));
  const shown = Math.min(Math.max(1, Math.trunc(page ?? 1) || 1), pages);
  const slice = rows.slice((shown - 1) * size, shown * size);
  const start = slice.length === 0 ? 0 : (shown - 1) * size + 1;
  return { rows: slice, page: shown, pages, start, end: start === 0 ? 0 : start + slice.length - 1, total };
}
