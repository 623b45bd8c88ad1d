import { describe, expect, it } from "vitest";
import { INTERFACE_LANGUAGES } from "../rules/state/settings";
import { formatCalendarDate, formatDuration, dayNumber, weekdayHeadings } from "./calendarFormats";
import { CALENDAR_LABELS, CALENDAR_TRANSLATIONS, calendarLabel } from "./calendarLabels";

const echo = (label: string) => `«${label}»`;

describe("calendar labels", () => {
  it("has a complete list for every interface language but English", () => {
    expect(CALENDAR_LABELS).toHaveLength(40);
    const others = INTERFACE_LANGUAGES.filter((language) => language !== "en");
    expect(Object.keys(CALENDAR_TRANSLATIONS).sort()).toEqual([...others].sort());
    for (const language of others) {
      const list = CALENDAR_TRANSLATIONS[language];
      expect(list, language).toHaveLength(40);
      expect(list.every((text) => text.trim() === text && text !== ""), language).toBe(true);
    }
  });

  it.each([
    ["fr", "Day", "Jour"],
    ["fr", "of", "sur"],
    ["de", "Today", "Heute"],
    ["ja", "more", "件を表示"],
    ["ko", "of", "/"],
    ["en", "Week", "«Week»"],
    ["xx", "Week", "«Week»"],
    ["fr", "Daily Run Sheets", "«Daily Run Sheets»"],
    ["de", "Status Legend", "Status · «Calendar»"],
    ["en", "Status Legend", "«Status» · «Calendar»"],
  ])("%s %s reads %s", (language, key, expected) => {
    expect(calendarLabel(language, key, echo)).toBe(expected);
  });
});

describe("calendar formats", () => {
  it.each([
    ["en", "2024-02-29", "Feb 29, 2024"],
    ["fr", "2024-02-29", "29 févr. 2024"],
    ["de", "2024-01-07", "07.01.2024"],
  ])("%s writes %s as %s", (language, date, expected) => {
    expect(formatCalendarDate(language, date)).toBe(expected);
  });

  it("keeps the Gregorian year and the day of the text whatever the language's own calendar", () => {
    expect(formatCalendarDate("fa", "2024-03-20", "year")).toContain("۲۰۲۴");
    expect(formatCalendarDate("zh", "2024-01-01", "monthYear")).toBe("2024年1月");
    expect(formatCalendarDate("en", "2024-12-31", "full")).toBe("Tuesday, December 31, 2024");
  });

  it("writes durations, day numbers and weekday headings for the language", () => {
    expect(formatDuration("en", 90)).toBe("90 min");
    expect(formatDuration("en", 12.345)).toBe("12.35 min");
    expect(dayNumber("bn", "2024-01-09")).toBe("৯");
    expect(dayNumber("en", "2024-01-09")).toBe("9");
    expect(weekdayHeadings("en")).toEqual(["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]);
  });
});
