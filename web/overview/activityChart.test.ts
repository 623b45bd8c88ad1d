import { describe, expect, it } from "vitest";
import { activitySeries, gridLines, isLabelledDay, periodDates, smoothPath } from "./activityChart";

describe("periodDates", () => {
  // 2026-06-03 is a Wednesday, 2026-06-07 a Sunday, 2026-06-01 a Monday.
  it.each([
    ["this week from a Wednesday", "week", "2026-06-03", "2026-06-01", "2026-06-07"],
    ["this week on its Sunday", "week", "2026-06-07", "2026-06-01", "2026-06-07"],
    ["this week on its Monday", "week", "2026-06-01", "2026-06-01", "2026-06-07"],
    ["last week from a Wednesday", "last", "2026-06-03", "2026-05-25", "2026-05-31"],
    ["last week on a Sunday", "last", "2026-06-07", "2026-05-25", "2026-05-31"],
    ["last week across a year end", "last", "2026-01-01", "2025-12-22", "2025-12-28"],
    ["30 days ending today", "month", "2026-03-01", "2026-01-31", "2026-03-01"],
  ] as const)("%s", (_name, period, today, first, last) => {
    const dates = periodDates(period, today);
    expect(dates.length).toBe(period === "month" ? 30 : 7);
    expect([dates[0], dates[dates.length - 1]]).toEqual([first, last]);
  });
});

describe("activitySeries", () => {
  const dates = periodDates("week", "2026-06-03");
  const visit = (date: string, status: string, visitStatus = "Active") => ({ date, status, visitStatus });

  it("counts scheduled and completed visits per day and leaves out cancelled, missed and outside days", () => {
    const series = activitySeries(
      [
        visit("2026-06-01", "Scheduled"),
        visit("2026-06-01", "In Progress"),
        visit("2026-06-01", "Completed"),
        visit("2026-06-02", "Cancelled"),
        visit("2026-06-02", "Scheduled", "Missed"),
        visit("2026-05-31", "Scheduled"),
        visit("", "Unscheduled"),
      ],
      dates,
    );
    expect(series.days[0]).toEqual({ date: "2026-06-01", scheduled: 2, completed: 1 });
    expect(series.days.slice(1).every((day) => day.scheduled === 0 && day.completed === 0)).toBe(true);
    expect(series.total).toBe(3);
    expect(series.top).toBe(4);
  });

  it.each([
    ["no orders", [], 4, ["0", "1", "2", "3", "4"]],
    ["a day of six scheduled visits", Array.from({ length: 6 }, () => visit("2026-06-04", "Scheduled")), 6, ["0", "1.5", "3", "4.5", "6"]],
    ["five completed visits", Array.from({ length: 5 }, () => visit("2026-06-04", "Completed")), 5, ["0", "1.3", "2.5", "3.8", "5"]],
  ])("scale and grid labels with %s", (_name, orders, top, labels) => {
    const series = activitySeries(orders, dates);
    expect(series.top).toBe(top);
    expect(gridLines(series.top).map((line) => line.label)).toEqual(labels);
  });

  it("puts the grid from the baseline at 215 to the top at 40", () => {
    expect(gridLines(4).map((line) => line.y)).toEqual([215, 171.25, 127.5, 83.75, 40]);
  });
});

describe("chart drawing", () => {
  it("joins points with cubic curves whose control points sit at the horizontal midpoint", () => {
    expect(smoothPath([{ x: 52, y: 215 }, { x: 162, y: 40 }, { x: 272, y: 100 }])).toBe(
      "M 52 215 C 107 215, 107 40, 162 40 C 217 40, 217 100, 272 100",
    );
  });

  it("labels every day of a week and the first, every fifth and the last of 30 days", () => {
    expect(Array.from({ length: 7 }, (_, i) => isLabelledDay(i, 7)).every(Boolean)).toBe(true);
    expect(Array.from({ length: 30 }, (_, i) => i).filter((i) => isLabelledDay(i, 30))).toEqual([0, 5, 10, 15, 20, 25, 29]);
  });
});
