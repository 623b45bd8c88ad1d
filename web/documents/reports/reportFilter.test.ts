import { describe, expect, it } from "vitest";
import { filterReportRows, NO_REPORT_FILTER, type ReportFilter } from "./reportFilter";
import { reportRows } from "./reportRows";
import { REPORT_NOW, reportWorkspace } from "./reports.fixture";

const orders = reportRows(reportWorkspace(), "Work Orders", REPORT_NOW);
const inventory = reportRows(reportWorkspace(), "Inventory", REPORT_NOW);

describe("filterReportRows", () => {
  it.each<[string, Partial<ReportFilter>, string[]]>([
    ["no filter shows every row", {}, ["WO-0001", "WO-0002"]],
    ["a value's part, in any case, with spaces around", { search: "  NIMAL " }, ["WO-0001"]],
    ["a label alone matches nothing", { search: "client" }, []],
    ["JSON punctuation matches nothing", { search: '"' + "," }, []],
    ["a value holding a quotation mark is found as typed", { search: '"indoor"' }, ["WO-0001"]],
    ["values of neighbouring fields joined by a space", { search: "sunil completed" }, ["WO-0001"]],
    ["from a date keeps that date", { from: "2026-04-30" }, ["WO-0001"]],
    ["to the day before drops it", { to: "2026-04-29" }, []],
    ["a row without a date leaves with either date set", { to: "2026-12-31" }, ["WO-0001"]],
  ])("%s", (_name, filter, expected) => {
    const shown = filterReportRows(orders, { ...NO_REPORT_FILTER, ...filter });
    expect(shown.map((row) => row.number)).toEqual(expected);
  });

  it("hides every inventory row once a To date is set", () => {
    expect(filterReportRows(inventory, { ...NO_REPORT_FILTER, to: "2030-01-01" })).toEqual([]);
  });
});
