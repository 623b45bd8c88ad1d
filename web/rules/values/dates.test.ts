// These cases must hold under every TZ setting: run-tz-tests.mjs reruns this folder
// under several zones.
import { afterEach, describe, expect, it, vi } from "vitest";
import {
  colomboDate,
  colomboTimeOfDay,
  colomboToday,
  daysBetween,
  isIsoDate,
  isTimeOfDay,
  isTimestamp,
  localDateText,
  minutesOfDay,
} from "./dates";

afterEach(() => {
  vi.useRealTimers();
});

describe("colomboDate", () => {
  it.each([
    ["2024-12-31T20:00:00.000Z", "2025-01-01", "01:30"],
    ["2024-12-31T18:29:59.999Z", "2024-12-31", "23:59"],
    ["2024-12-31T18:30:00.000Z", "2025-01-01", "00:00"],
    ["2025-06-15T00:00:00.000Z", "2025-06-15", "05:30"],
    ["2024-02-28T19:00:00.000Z", "2024-02-29", "00:30"],
  ])("the moment %s is %s %s in Colombo", (moment, date, time) => {
    expect(colomboDate(new Date(moment))).toBe(date);
    expect(colomboDate(Date.parse(moment))).toBe(date);
    expect(colomboTimeOfDay(Date.parse(moment))).toBe(time);
  });

  it("gives the same answer when a moment is asked again, and refuses an invalid one", () => {
    const moment = Date.parse("2024-12-31T18:29:59.999Z");
    expect([colomboDate(moment), colomboDate(new Date(moment)), colomboDate(moment + 1), colomboDate(moment)]).toEqual(["2024-12-31", "2024-12-31", "2025-01-01", "2024-12-31"]);
    expect(() => colomboDate(Number.NaN)).toThrow(RangeError);
    expect(() => colomboDate(Number.NaN)).toThrow(RangeError);
  });

  it("takes today in Colombo", () => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date("2025-03-31T19:15:00.000Z"));
    expect(colomboToday()).toBe("2025-04-01");
    expect(colomboDate()).toBe("2025-04-01");
  });
});

describe("localDateText", () => {
  it("reads the local clock", () => {
    expect(localDateText(new Date(2025, 0, 31, 23, 59))).toBe("2025-01-31");
    expect(localDateText(new Date(2025, 1, 1, 0, 0))).toBe("2025-02-01");
    expect(localDateText(new Date(2024, 1, 29, 12, 0).getTime())).toBe("2024-02-29");
  });
});

describe("isIsoDate", () => {
  it.each([
    ["2024-02-29", true],
    ["2025-01-05", true],
    ["2000-02-29", true],
    ["2023-02-29", false],
    ["1900-02-29", false],
    ["2024-13-01", false],
    ["2024-04-31", false],
    ["2024-00-10", false],
    ["2025-1-05", false],
    ["2025-01-05T00:00", false],
    [" 2025-01-05", false],
    [20250105, false],
    [null, false],
  ])("%j is a date: %s", (value, expected) => {
    expect(isIsoDate(value)).toBe(expected);
  });
});

describe("daysBetween", () => {
  it.each([
    ["2025-01-01", "2025-03-02", 60],
    ["2025-01-01", "2024-12-31", -1],
    ["2025-01-01", "2025-01-01", 0],
    ["2024-02-28", "2024-03-01", 2],
    ["2025-03-29", "2025-03-31", 2],
    ["2025-10-25", "2025-10-27", 2],
  ])("from %s to %s is %i days", (a, b, days) => {
    expect(daysBetween(a, b)).toBe(days);
  });
  it("has no answer for a text that is not a date", () => {
    expect(daysBetween("2025-02-30", "2025-03-01")).toBeNull();
    expect(daysBetween("2025-01-01", "")).toBeNull();
  });
});

describe("times of day and timestamps", () => {
  it.each([
    ["00:00", true, 0],
    ["08:30", true, 510],
    ["23:59", true, 1439],
    ["24:00", false, null],
    ["8:30", false, null],
    ["12:60", false, null],
  ])("%s is a time of day: %s", (text, valid, minutes) => {
    expect(isTimeOfDay(text)).toBe(valid);
    if (valid) expect(minutesOfDay(text)).toBe(minutes);
  });

  it.each([
    ["2025-01-31T04:05:06.789Z", true],
    ["2025-01-31T04:05:06Z", false],
    ["2025-01-31T04:05:06.789+00:00", false],
    ["2025-02-30T04:05:06.789Z", false],
    ["2025-01-31", false],
    [1738296306789, false],
  ])("%j is a timestamp: %s", (value, expected) => {
    expect(isTimestamp(value)).toBe(expected);
  });
});
