import { describe, expect, it } from "vitest";
import { calendarRange, pageOf, type CalendarView } from "./calendarPeriods";
import {
  gridDayForKey,
  pageScope,
  pagesFor,
  periodHeadingDates,
  serviceOptions,
  tabForKey,
  turnPage,
  WEEK_DAY_PAGE_SIZE,
  type CalendarPages,
} from "./calendarView";
import { calendarSummary, calendarVisits, filterCalendarVisits } from "./calendarVisits";

const MONDAY = "2024-05-06";
const TUESDAY = "2024-05-07";
const orders = [
  ...Array.from({ length: 12 }, (_, index) => ({ id: `m${index}`, number: `WO-${100 + index}`, date: MONDAY, time: `${String(6 + index).padStart(2, "0")}:00`, status: "Scheduled", employeeId: index < 4 ? "e1" : "" })),
  ...Array.from({ length: 7 }, (_, index) => ({ id: `t${index}`, number: `WO-${200 + index}`, date: TUESDAY, time: `0${index}:30`, status: "Scheduled" })),
];
const visits = calendarVisits({ orders, employees: [{ id: "e1", name: "Kasun" }] });

type Step = { turn?: [string, number]; view?: CalendarView; employee?: string };

// Each step is one drawing after a user's change; the held pages carry over as the screen holds them.
function shownAfter(steps: readonly Step[]): Record<string, string> {
  let held: CalendarPages | null = null;
  let view: CalendarView = "Week";
  let employee = "";
  for (const step of steps) {
    if (step.view) view = step.view;
    if (step.employee !== undefined) employee = step.employee;
    const range = calendarRange(view, MONDAY);
    held = pagesFor(held, pageScope(view, range, { employee, status: "", service: "", query: "" }));
    if (step.turn) held = turnPage(held, ...step.turn);
  }
  const filtered = filterCalendarVisits(visits, { employee });
  const day = (date: string) => {
    const page = pageOf(filtered.filter((visit) => visit.date === date), held?.week[date], WEEK_DAY_PAGE_SIZE);
    return `${page.start}-${page.end}/${page.total}`;
  };
  return { [MONDAY]: day(MONDAY), [TUESDAY]: day(TUESDAY) };
}

describe("the week view's day pagers and the filters", () => {
  it.each<[string, Step[], Record<string, string>]>([
    ["each day starts on its first page of five", [{}], { [MONDAY]: "1-5/12", [TUESDAY]: "1-5/7" }],
    ["turning one day leaves the others alone", [{}, { turn: [MONDAY, 3] }], { [MONDAY]: "11-12/12", [TUESDAY]: "1-5/7" }],
    ["a page past the end shows the last page", [{}, { turn: [TUESDAY, 9] }], { [MONDAY]: "1-5/12", [TUESDAY]: "6-7/7" }],
    ["a filter returns every day to page 1", [{}, { turn: [MONDAY, 2] }, { employee: "unassigned" }], { [MONDAY]: "1-5/8", [TUESDAY]: "1-5/7" }],
    ["clearing the filter again does not bring the old page back", [{}, { turn: [MONDAY, 2] }, { employee: "e1" }, { employee: "" }], { [MONDAY]: "1-5/12", [TUESDAY]: "1-5/7" }],
    ["another view returns every page to 1", [{}, { turn: [MONDAY, 2] }, { view: "Day" }, { view: "Week" }], { [MONDAY]: "1-5/12", [TUESDAY]: "1-5/7" }],
    ["a filter that leaves few visits clamps the page", [{}, { employee: "e1" }, { turn: [MONDAY, 2] }], { [MONDAY]: "1-4/4", [TUESDAY]: "0-0/0" }],
  ])("%s", (_name, steps, expected) => {
    expect(shownAfter(steps)).toEqual(expected);
  });

  it("keeps the held pages while the scope stays, and turns the day and unscheduled lists", () => {
    const first = pagesFor(null, "a");
    expect(pagesFor(first, "a")).toBe(first);
    expect(turnPage(turnPage(first, "day", 2), "unscheduled", 3)).toEqual({ scope: "a", day: 2, unscheduled: 3, week: {} });
  });
});

describe("keyboard moves", () => {
  it.each<[string, number, boolean, number | null]>([
    ["ArrowRight", 3, false, 0],
    ["ArrowLeft", 0, false, 3],
    ["ArrowRight", 1, true, 0],
    ["ArrowLeft", 3, true, 0],
    ["Home", 2, false, 0],
    ["End", 0, true, 3],
    ["Enter", 1, false, null],
  ])("the view tabs: %s from %i (right to left %s) selects %s", (key, index, rtl, expected) => {
    expect(tabForKey(key, index, 4, rtl)).toBe(expected);
  });

  // The grid of May 2024 runs from Monday 29 April to Sunday 9 June.
  it.each<[string, string, boolean, string | null]>([
    ["ArrowRight", "2024-05-15", false, "2024-05-16"],
    ["ArrowRight", "2024-05-15", true, "2024-05-14"],
    ["ArrowLeft", "2024-05-15", true, "2024-05-16"],
    ["ArrowDown", "2024-05-15", false, "2024-05-22"],
    ["ArrowUp", "2024-05-01", false, "2024-04-29"],
    ["ArrowDown", "2024-06-05", false, "2024-06-09"],
    ["ArrowLeft", "2024-04-29", false, "2024-04-29"],
    ["Home", "2024-05-15", true, "2024-05-13"],
    ["End", "2024-05-15", false, "2024-05-19"],
    ["PageDown", "2024-05-15", false, null],
  ])("the month grid: %s from %s (right to left %s) goes to %s", (key, date, rtl, expected) => {
    expect(gridDayForKey(key, date, "2024-04-29", "2024-06-09", rtl)).toBe(expected);
  });
});

describe("headings and choices", () => {
  it.each<[CalendarView, string[]]>([
    ["Day", ["Monday, May 6, 2024"]],
    ["Week", ["May 6, 2024", "May 12, 2024"]],
    ["Month", ["May 2024"]],
    ["Year", ["2024"]],
  ])("the %s heading reads %j", (view, expected) => {
    expect(periodHeadingDates("en", view, calendarRange(view, MONDAY))).toEqual(expected);
  });

  it("offers each visit's service and the catalog's others once, by name", () => {
    const { services } = calendarSummary({
      orders: [{ id: "a", serviceName: "Pump Repair" }, { id: "b", serviceId: "s1", serviceName: "AC Service" }],
      services: [{ id: "s1", name: "AC Service" }, { id: "s2", name: "Boiler Check" }],
    });
    expect(serviceOptions(services, [{ id: "s1", name: "AC Service" }, { id: "s2", name: "Boiler Check" }])).toEqual([
      { value: "s1", label: "AC Service" },
      { value: "s2", label: "Boiler Check" },
      { value: "Pump Repair", label: "Pump Repair" },
    ]);
  });
});
