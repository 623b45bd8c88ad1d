// How the overview writes its dates: the banner's date in English, the
// chart's days in the computer's locale. Dates are YYYY-MM-DD texts.
const noon = (date: string) => new Date(`${date}T12:00:00.000Z`);

const bannerFormat = new Intl.DateTimeFormat("en-US", { weekday: "long", month: "long", day: "numeric", timeZone: "UTC" });
const shortFormat = new Intl.DateTimeFormat(undefined, { month: "short", day: "numeric", timeZone: "UTC" });
const weekdayFormat = new Intl.DateTimeFormat(undefined, { weekday: "short", timeZone: "UTC" });

/** "Monday, June 2". */
export const bannerDate = (date: string): string => bannerFormat.format(noon(date));
/** The short month name and the day number, in the computer's locale. */
export const shortDate = (date: string): string => shortFormat.format(noon(date));
/** The short weekday name, in the computer's locale. */
export const shortWeekday = (date: string): string => weekdayFormat.format(noon(date));
/** The day of the month. */
export const dayOfMonth = (date: string): string => String(Number(date.slice(8, 10)));
