import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../../rules/values/json";
import { reportRows, signedMoneyText, type ReportCategory, type ReportRow } from "./reportRows";
import { billingRecords, documentRow } from "../billingRows";
import { heldReportRows } from "./reportRowCache";
import { REPORT_NOW, reportWorkspace } from "./reports.fixture";

const fieldsOf = (row: ReportRow) => Object.fromEntries(row.fields);

describe("reportRows", () => {
  const state = reportWorkspace();

  it.each<[ReportCategory, Array<Partial<ReportRow>>]>([
    [
      "Work Orders",
      [
        { id: "o1", number: "WO-0001", name: "Nimal Perera", date: "2026-04-30", status: "Completed", sourceOrderId: "o1" },
        { id: "o2", number: "WO-0002", name: "Kamal Silva", date: "", status: "Unscheduled", sourceOrderId: "o2" },
      ],
    ],
    // Reported at 01:30 on 1 May in Colombo, which is still 30 April in UTC.
    ["Service Reports", [{ id: "o1", number: "WO-0001", date: "2026-05-01", status: "Completed" }]],
    // Invoiced at 02:00 on 1 May in Colombo.
    ["Invoiced Sales", [{ id: "o1", number: "INV-0001", name: "Nimal Perera", date: "2026-05-01", amount: "LKR 98,250.00", sourceOrderId: "o1" }]],
    [
      "Material Profit",
      [
        { id: "o1:l1", number: "WO-0001", name: "Refrigerant", date: "2026-04-30", amount: "LKR -750.00", sourceOrderId: "o1" },
        { id: "o1:l2", number: "WO-0001", name: "Inverter", amount: "" },
      ],
    ],
    [
      "Inventory",
      [
        { id: "gas", number: "PRD-0001", name: "Refrigerant", status: "Low Stock", quantity: "2.5" },
        { id: "inv", number: "PRD-0002", name: "Inverter", status: "Untracked", quantity: "" },
      ],
    ],
    [
      "Attendance",
      [
        { id: "a1", number: "EMP-0002", name: "Sunil", date: "2026-05-01", status: "Clocked In", quantity: "2.50 h" },
        { id: "a2", number: "EMP-0002", date: "2026-04-30", status: "Leave", quantity: "0.00 h" },
      ],
    ],
    [
      "Maintenance",
      [
        { id: "p1", number: "MNT-0001", name: "Quarterly AC", date: "2026-04-01", status: "Inactive" },
        { id: "p2", number: "MNT-0002", name: "Monthly filter", date: "2026-05-01", status: "Due Today" },
      ],
    ],
    ["Warranties", [{ id: "o1:l2", name: "Inverter", date: "2026-04-30", status: "Under Warranty", sourceOrderId: "o1" }]],
  ])("%s", (category, expected) => {
    const rows = reportRows(state, category, REPORT_NOW);
    expect(rows).toHaveLength(expected.length);
    expected.forEach((row, index) => expect(rows[index]).toMatchObject(row));
  });

  it.each<[ReportCategory, number, Record<string, string>]>([
    ["Work Orders", 0, { "Employee": "Sunil", "Work Completed": 'Cleaned the "indoor" unit', "Report Prepared": "2026-04-30T20:00:00+00:00" }],
    ["Invoiced Sales", 0, { "Date": "2026-05-01", "Service Charge": "LKR 4,500.00", "Equipment Charge": "", "Products Total": "LKR 93,750.00" }],
    ["Material Profit", 0, { "Client": "Nimal Perera", "Quantity": "1.5", "Selling Price": "LKR 2,500.00", "Purchase Cost": "LKR 3,000.00", "Material Profit": "LKR -750.00" }],
    ["Material Profit", 1, { "Purchase Cost": "", "Material Profit": "" }],
    ["Inventory", 0, { "Available Stock": "2.5", "Low Stock Alert": "2.5", "Stock Status": "Low Stock" }],
    // The open session counts up to now; the stored status stays in the details.
    ["Attendance", 0, { "Status": "Present", "Clock In": "2026-05-01T04:00:00.000Z", "Clock Out": "", "Worked Hours": "2.50", "Overtime Hours": "1.50" }],
    ["Maintenance", 1, { "Client": "Nimal Perera", "Service": "AC Servicing", "Repeat Every": "30 Days", "Notes": "Bring filters" }],
    ["Warranties", 0, { "Product ID": "PRD-0002", "Client": "Nimal Perera", "Work Order": "WO-0001", "Duration": "12 Months", "Provider": "Maker", "Expiry": "2027-04-30", "Terms": "Parts only" }],
  ])("%s row %i details", (category, index, expected) => {
    expect(fieldsOf(reportRows(state, category, REPORT_NOW)[index])).toMatchObject(expected);
  });

  // Another tool may have written anything where a warranty keeps its months: none is shown, nor a rounding of it.
  it.each([[1.5], ["12"], [0], [-0], [121], [[12]], [true], [""]])("shows a warranty whose stored months are %j with no duration", (odd) => {
    const oddMonths = reportWorkspace();
    const lines = oddMonths.orders[0].materialLines as JsonRecord[];
    lines[1] = { ...lines[1], warranty: { ...(lines[1].warranty as JsonRecord), months: odd } };
    expect(fieldsOf(reportRows(oddMonths, "Warranties", REPORT_NOW)[0])).toMatchObject({ "Work Order": "WO-0001", "Duration": "" });
  });

  it("names a warranty by its order and line", () => {
    expect(reportRows(state, "Warranties", REPORT_NOW)[0].number).toMatch(/^WRT-0001-[0-9A-Z]{8}$/);
  });

  it("counts an active plan due before today as overdue", () => {
    const overdue = reportWorkspace();
    overdue.maintenance[0].active = true;
    expect(reportRows(overdue, "Maintenance", REPORT_NOW)[0].status).toBe("Overdue");
  });

  it("holds a state's rows for its day only: the next day reads the plans' dues again", () => {
    const plans = reportWorkspace();
    plans.maintenance[1].nextDue = "2026-05-02";
    const statusOn = (now: number) => heldReportRows(plans, "Maintenance", now).find((row) => row.id === "p2")?.status;
    expect(heldReportRows(plans, "Maintenance", REPORT_NOW)).toBe(heldReportRows(plans, "Maintenance", REPORT_NOW));
    expect(statusOn(REPORT_NOW)).not.toBe("Overdue");
    expect(statusOn(REPORT_NOW + 2 * 86_400_000)).toBe("Overdue");
  });
});

describe("an invoice whose stored total is not a stored amount", () => {
  it.each([
    ["a fraction of a cent", 9825000.5],
    ["past the money limit", 9_000_000_000_001],
    ["past the safe integers", Number.MAX_SAFE_INTEGER + 2],
  ])("with %s shows on the reports and the billing page without its amount", (_name, grandTotalCents) => {
    const state = reportWorkspace();
    state.orders[0] = { ...state.orders[0], invoice: { ...(state.orders[0].invoice as object), grandTotalCents } };
    expect(reportRows(state, "Invoiced Sales", REPORT_NOW).map((row) => [row.number, row.amount])).toEqual([["INV-0001", ""]]);
    const billed = billingRecords(state, "invoices").map((order) => documentRow(state, "invoices", order));
    expect(billed.map((row) => [row.documentId, row.total])).toEqual([["INV-0001", ""]]);
  });
});

describe("signedMoneyText", () => {
  it.each<[unknown, string | undefined, string]>([
    [123456789, "LKR", "LKR 1,234,567.89"],
    [-5, undefined, "LKR -0.05"],
    [0, "USD", "USD 0.00"],
    [null, "LKR", ""],
    [undefined, "LKR", ""],
    [1.5, "LKR", ""],
    [-1.5, "LKR", ""],
    [9_000_000_000_001, "LKR", ""],
    [Number.MAX_SAFE_INTEGER + 2, "LKR", ""],
  ])("%s %s gives %s", (cents, currency, expected) => {
    expect(signedMoneyText(cents, currency)).toBe(expected);
  });
});
