import { describe, expect, it } from "vitest";
import { notificationLine, overviewSummary } from "./overviewSummary";

const TODAY = "2026-06-02";
const order = (id: string, fields: Record<string, unknown> = {}) => ({ id, number: id, status: "Scheduled", date: TODAY, time: "10:00", ...fields });
const valuesOf = (state: Record<string, unknown>) => overviewSummary(state, TODAY).figures.map((figure) => figure.value);

describe("overviewSummary figures", () => {
  it.each([
    ["an empty workspace", {}, [0, 0, 0, 0]],
    [
      "cancelled and missed visits today are not today's visits; a completed one is",
      { orders: [order("a"), order("b", { status: "Cancelled" }), order("c", { visitStatus: "Missed" }), order("d", { status: "Completed", report: "x" })] },
      [2, 0, 0, 0],
    ],
    [
      "requests without a work order and overdue active plans",
      {
        requests: [{ id: "r1" }, { id: "r2" }, { id: "r3", orderId: "o" }],
        maintenance: [{ nextDue: "2026-06-01" }, { active: false, nextDue: "2026-01-01" }, { active: true, nextDue: TODAY }],
      },
      [0, 2, 1, 0],
    ],
    [
      "completed orders without a report, on any date",
      { orders: [order("a", { status: "Completed", date: "2026-01-01" }), order("b", { status: "Completed", report: "pdf", date: "" }), order("c", { status: "In Progress", date: "" })] },
      [0, 0, 0, 1],
    ],
  ])("%s", (_name, state, expected) => {
    expect(valuesOf(state)).toEqual(expected);
  });

  it("counts unassigned requests and overdue maintenance as needing attention, and lists them in figure order", () => {
    const summary = overviewSummary(
      { requests: [{ id: "r1" }, { id: "r2" }], maintenance: [{ nextDue: "2026-05-30" }], orders: [order("a")] },
      TODAY,
    );
    expect(summary.attention).toBe(3);
    expect(summary.figures.filter((figure) => figure.value > 0).map(notificationLine)).toEqual([
      "1 today’s visits →",
      "2 unassigned requests →",
      "1 overdue maintenance →",
    ]);
    expect(summary.figures.map((figure) => [figure.page, figure.filter])).toEqual([
      ["orders", "today"],
      ["requests", "unassigned"],
      ["maintenance", "overdue"],
      ["orders", "awaiting-report"],
    ]);
  });
});

describe("overviewSummary next visit and recent orders", () => {
  it.each([
    ["none without orders", [], null],
    ["same date orders by time text", [order("late", { time: "14:00" }), order("early", { time: "09:30" })], "early"],
    ["an earlier date wins over an earlier time", [order("b", { date: "2026-06-05", time: "08:00" }), order("a", { date: "2026-06-03", time: "16:00" })], "a"],
    [
      "past, undated, completed, cancelled and missed orders never qualify",
      [
        order("past", { date: "2026-06-01" }),
        order("undated", { date: "" }),
        order("done", { status: "Completed" }),
        order("cancelled", { status: "Cancelled" }),
        order("missed", { visitStatus: "Missed" }),
        order("later", { date: "2026-07-01" }),
      ],
      "later",
    ],
  ])("next visit: %s", (_name, orders, expected) => {
    expect(overviewSummary({ orders }, TODAY).nextVisit?.id ?? null).toBe(expected);
  });

  it("lists the last four work orders, newest first", () => {
    const orders = ["1", "2", "3", "4", "5"].map((id) => order(id));
    expect(overviewSummary({ orders }, TODAY).recentOrders.map((entry) => entry.id)).toEqual(["5", "4", "3", "2"]);
  });
});
