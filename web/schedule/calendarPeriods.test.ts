// Run under several time zones by web/rules/run-tz-tests.mjs: no date may move with the computer's zone.
import { describe, expect, it } from "vitest";
import { addDays, calendarRange, monthGridDates, pageOf, shiftPeriod, type CalendarView } from "./calendarPeriods";

describe("calendarRange", () => {
  it.each<[CalendarView, string, string, string]>([
    ["Day", "2024-03-10", "2024-03-10", "2024-03-10"],
    ["Week", "2024-01-07", "2024-01-01", "2024-01-07"],
    ["Week", "2024-01-01", "2024-01-01", "2024-01-07"],
    ["Week", "2024-12-31", "2024-12-30", "2025-01-05"],
    ["Week", "2024-03-31", "2024-03-25", "2024-03-31"],
    ["Month", "2024-02-14", "2024-02-01", "2024-02-29"],
    ["Month", "2023-02-14", "2023-02-01", "2023-02-28"],
    ["Month", "2024-12-31", "2024-12-01", "2024-12-31"],
    ["Year", "2024-07-04", "2024-01-01", "2024-12-31"],
  ])("%s around %s runs from %s to %s", (view, date, start, end) => {
    expect(calendarRange(view, date)).toEqual({ start, end });
  });
});

describe("shiftPeriod and addDays", () => {
  it.each<[CalendarView, string, number, string]>([
    ["Day", "2024-12-31", 1, "2025-01-01"],
    ["Day", "2024-03-01", -1, "2024-02-29"],
    ["Week", "2024-12-28", 1, "2025-01-04"],
    ["Week", "2024-01-03", -2, "2023-12-20"],
    ["Month", "2024-01-31", 1, "2024-02-29"],
    ["Month", "2023-01-31", 1, "2023-02-28"],
    ["Month", "2024-03-31", -1, "2024-02-29"],
    ["Month", "2024-12-15", 1, "2025-01-15"],
    ["Month", "2025-01-15", -1, "2024-12-15"],
    ["Month", "2024-05-31", -15, "2023-02-28"],
    ["Year", "2024-02-29", 1, "2025-02-28"],
    ["Year", "2024-02-29", 4, "2028-02-29"],
    ["Year", "2024-02-29", -1, "2023-02-28"],
    ["Year", "2024-12-31", -1, "2023-12-31"],
  ])("%s %s moved by %i is %s", (view, date, steps, expected) => {
    expect(shiftPeriod(view, date, steps)).toBe(expected);
  });

  it("crosses the spring and autumn clock changes by whole days", () => {
    expect(addDays("2024-03-09", 2)).toBe("2024-03-11");
    expect(addDays("2024-11-02", 2)).toBe("2024-11-04");
    expect(addDays("2024-10-26", 2)).toBe("2024-10-28");
    expect(addDays("2025-01-01", -366)).toBe("2024-01-01");
  });
});

describe("monthGridDates", () => {
  it.each([
    ["2024-01-20", "2024-01-01", "2024-02-11"],
    ["2024-09-10", "2024-08-26", "2024-10-06"],
    ["2026-02-01", "2026-01-26", "2026-03-08"],
  ])("the grid of %s runs Monday %s to Sunday %s", (date, first, last) => {
    const grid = monthGridDates(date);
    expect(grid).toHaveLength(42);
    expect([grid[0], grid[41]]).toEqual([first, last]);
    expect(new Set(grid).size).toBe(42);
  });
});

describe("pageOf", () => {
  const twelve = Array.from({ length: 12 }, (_, index) => index + 1);
  it.each([
    ["page 5 of 12 rows by 10 is the last page", twelve, 5, 10, { rows: [11, 12], page: 2, pages: 2, start: 11, end: 12, total: 12 }],
    ["no page asked is page 1", twelve, undefined, 5, { rows: [1, 2, 3, 4, 5], page: 1, pages: 3, start: 1, end: 5, total: 12 }],
    ["page 0 is page 1", twelve, 0, 5, { rows: [1, 2, 3, 4, 5], page: 1, pages: 3, start: 1, end: 5, total: 12 }],
    ["the middle page of three", twelve, 2, 5, { rows: [6, 7, 8, 9, 10], page: 2, pages: 3, start: 6, end: 10, total: 12 }],
    ["no rows are page 1 of 1 from 0 to 0", [], 3, 10, { rows: [], page: 1, pages: 1, start: 0, end: 0, total: 0 }],
  ])("%s", (_name, rows, page, size, expected) => {
    expect(pageOf(rows, page, size)).toEqual(expected);
  });
});
