// What the calendar screen derives on every drawing: the period's visits, the
// visits of each day, the service choices, the held pages of its lists and
// the keyboard moves of its tabs and day grids.
import { textOf, type JsonRecord } from "../rules/values/json";
import { addDays, type CalendarView, type DateRange } from "./calendarPeriods";
import { formatCalendarDate } from "./calendarFormats";
import type { CalendarFilters, CalendarVisit } from "./calendarVisits";

export const DAY_PAGE_SIZE = 10;
export const UNSCHEDULED_PAGE_SIZE = 10;
export const WEEK_DAY_PAGE_SIZE = 5;
export const MONTH_DAY_CARDS = 2;

const collator = new Intl.Collator();

export interface ServiceOption {
  value: string;
  label: string;
}

/** The visits' services (key and name), then the catalog's services not already there, by name. */
export function serviceOptions(visitServices: ReadonlyMap<string, string>, services: readonly JsonRecord[]): ServiceOption[] {
  const options = new Map(visitServices);
  for (const service of services) {
    const id = textOf(service.id);
    if (id && !options.has(id)) options.set(id, textOf(service.name));
  }
  return [...options].map(([value, label]) => ({ value, label })).sort((a, b) => collator.compare(a.label, b.label));
}

/** The dated visits of each day, in their sorted order. */
export function visitsByDay(visits: readonly CalendarVisit[]): Map<string, CalendarVisit[]> {
  const days = new Map<string, CalendarVisit[]>();
  for (const visit of visits) {
    if (!visit.date) continue;
    const day = days.get(visit.date);
    if (day) day.push(visit);
    else days.set(visit.date, [visit]);
  }
  return days;
}

/** The visits dated within a period. */
export function visitsWithin(visits: readonly CalendarVisit[], range: DateRange): CalendarVisit[] {
  return visits.filter((visit) => visit.date !== "" && visit.date >= range.start && visit.date <= range.end);
}

/** Between the first and the last day of a week's heading. */
export const PERIOD_HEADING_BETWEEN = " – ";

/** The dates of the period's heading: the full date, the week's first and last day, the month, or the year. */
export function periodHeadingDates(language: string, view: CalendarView, range: DateRange): string[] {
  switch (view) {
    case "Day":
      return [formatCalendarDate(language, range.start, "full")];
    case "Week":
      return [formatCalendarDate(language, range.start), formatCalendarDate(language, range.end)];
    case "Month":
      return [formatCalendarDate(language, range.start, "monthYear")];
    case "Year":
      return [formatCalendarDate(language, range.start, "year")];
  }
}

/** The held pages of the calendar's lists; every page goes back to 1 when the scope changes. */
export interface CalendarPages {
  scope: string;
  day: number;
  unscheduled: number;
  week: Readonly<Record<string, number>>;
}

/** What decides the lists' first pages: the view, the period and the four filters. */
export function pageScope(view: CalendarView, range: DateRange, filters: Required<CalendarFilters>): string {
  return JSON.stringify([view, range.start, range.end, filters.employee, filters.status, filters.service, filters.query]);
}

/** The pages held for a scope: the same pages while the scope stays, page 1 everywhere when it changes. */
export function pagesFor(held: CalendarPages | null, scope: string): CalendarPages {
  return held && held.scope === scope ? held : { scope, day: 1, unscheduled: 1, week: {} };
}

/** The pages with one list turned: "day", "unscheduled", or a week day's date. */
export function turnPage(pages: CalendarPages, list: string, page: number): CalendarPages {
  if (list === "day" || list === "unscheduled") return { ...pages, [list]: page };
  return { ...pages, week: { ...pages.week, [list]: page } };
}

/** The tab an arrow, Home or End key selects (arrows reversed right to left), or null. */
export function tabForKey(key: string, index: number, count: number, rtl: boolean): number | null {
  const step = key === "ArrowRight" ? 1 : key === "ArrowLeft" ? -1 : 0;
  if (step !== 0) return (index + (rtl ? -step : step) + count) % count;
  if (key === "Home") return 0;
  if (key === "End") return count - 1;
  return null;
}

/**
 * The day a key moves to in a Monday-first day grid from `first` to `last`:
 * arrows by a day (exchanged right to left) or a week, Home and End to the
 * ends of the week row; the move stays within the grid. Null for other keys.
 */
export function gridDayForKey(key: string, date: string, first: string, last: string, rtl: boolean): string | null {
  const weekday = (new Date(`${date}T12:00:00Z`).getUTCDay() + 6) % 7;
  const steps: Record<string, number> = {
    ArrowRight: rtl ? -1 : 1,
    ArrowLeft: rtl ? 1 : -1,
    ArrowDown: 7,
    ArrowUp: -7,
    Home: -weekday,
    End: 6 - weekday,
  };
  if (!(key in steps)) return null;
  const moved = addDays(date, steps[key]);
  if (moved < first) return first;
  return moved > last ? last : moved;
}
