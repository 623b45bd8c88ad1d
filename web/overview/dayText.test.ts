import { expect, it } from "vitest";
import { bannerDate, dayOfMonth } from "./dayText";

it.each([
  ["2025-06-02", "Monday, June 2"],
  ["2026-12-31", "Thursday, December 31"],
])("writes %s on the banner as %s", (date, text) => {
  expect(bannerDate(date)).toBe(text);
  expect(dayOfMonth(date)).toBe(String(Number(date.slice(8))));
});
