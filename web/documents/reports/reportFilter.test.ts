import { describe, expect, it } from "vitest";
import { filterReportRows, NO_REPORT_FILTER, type ReportFilter } from "./reportFilter";
import { reportRows, type ReportRow } from "./reportRows";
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

describe("filterReportRows while typing", () => {
  const row = (number: string, date: string, ...values: string[]): ReportRow => ({
    id: number,
    number,
    name: values[0],
    date,
    fields: values.map((value, index) => [`Field ${index}`, value]),
  });
  const rows = [
    row("R1", "2026-01-10", "Nimal Perera", "Kandy"),
    row("R2", "2026-02-10", "Nimala Silva", "Colombo"),
    row("R3", "2026-03-10", "Kamal Perera", "Galle"),
    row("R4", "2026-04-10", "nimal", "Kandy Road"),
  ];
  // Letters typed and taken back, a search inside an earlier one, one holding two earlier ones, and dates set meanwhile.
  const searches: Array<Partial<ReportFilter>> = [
    ..."nimal p".split("").map((_, end, typed) => ({ search: typed.slice(0, end + 1).join("") })),
    { search: "imal" },
    { search: "nimal", from: "2026-02-01" },
    { search: "nimal" },
    { search: "nim" },
    { search: "perera" },
    { search: "kandy" },
    { search: "perera kandy" },
    { search: "", to: "2026-02-28" },
    { search: "" },
  ];

  it("shows at each step what the same search shows on rows never searched", () => {
    const shown = searches.map((filter) => filterReportRows(rows, { ...NO_REPORT_FILTER, ...filter }).map((found) => found.number));
    const fresh = searches.map((filter) => filterReportRows([...rows], { ...NO_REPORT_FILTER, ...filter }).map((found) => found.number));
    expect(shown).toEqual(fresh);
    expect(shown[searches.findIndex((filter) => filter.search === "imal")]).toEqual(["R1", "R2", "R4"]);
  });
});
