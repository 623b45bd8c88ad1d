// How the calendar writes dates, durations and day numbers for a language:
// always the Gregorian calendar, each date read at 12:00 UTC and shown in UTC
// so that the computer's time zone never changes the day.

export type DateStyle = "medium" | "full" | "weekday" | "monthYear" | "shortWeekday" | "dayMonth" | "month" | "year";

const STYLES: Record<DateStyle, Intl.DateTimeFormatOptions> = {
  medium: { dateStyle: "medium" },
  full: { dateStyle: "full" },
  weekday: { weekday: "long" },
  monthYear: { month: "long", year: "numeric" },
  shortWeekday: { weekday: "short" },
  dayMonth: { day: "numeric", month: "short" },
  month: { month: "long" },
  year: { year: "numeric" },
};

const remembered = new Map<string, Intl.DateTimeFormat | Intl.NumberFormat>();

/** The platform locale of an interface language ("zh" is written as in mainland China). */
export function calendarLocale(language: string): string {
  return language === "zh" ? "zh-CN" : language || "en";
}

function dateFormat(language: string, style: DateStyle): Intl.DateTimeFormat {
  const key = `date:${language}:${style}`;
  let format = remembered.get(key) as Intl.DateTimeFormat | undefined;
  if (!format) {
    format = new Intl.DateTimeFormat(calendarLocale(language), { ...STYLES[style], timeZone: "UTC", calendar: "gregory" });
    remembered.set(key, format);
  }
  return format;
}

function numberFormat(language: string, kind: "minutes" | "plain"): Intl.NumberFormat {
  const key = `number:${language}:${kind}`;
  let format = remembered.get(key) as Intl.NumberFormat | undefined;
  if (!format) {
    const options: Intl.NumberFormatOptions =
      kind === "minutes" ? { style: "unit", unit: "minute", unitDisplay: "short", maximumFractionDigits: 2 } : { useGrouping: false };
    format = new Intl.NumberFormat(calendarLocale(language), options);
    remembered.set(key, format);
  }
  return format;
}

/** A YYYY-MM-DD date written for the language, in the medium style unless another is asked for. */
export function formatCalendarDate(language: string, date: string, style: DateStyle = "medium"): string {
  return dateFormat(language, style).format(new Date(`${date}T12:00:00.000Z`));
}

/** A duration in minutes, in the language's short unit form. */
export function formatDuration(language: string, minutes: number): string {
  return numberFormat(language, "minutes").format(minutes);
}

/** The day of the month in the language's digits. */
export function dayNumber(language: string, date: string): string {
  return numberFormat(language, "plain").format(Number(date.slice(8, 10)));
}

/** The short weekday names from Monday to Sunday (1 to 7 January 2024). */
export function weekdayHeadings(language: string): string[] {
  return Array.from({ length: 7 }, (_, index) => formatCalendarDate(language, `2024-01-0${index + 1}`, "shortWeekday"));
}
