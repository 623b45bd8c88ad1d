import { describe, expect, it } from "vitest";
import { matchesAttentionFilter } from "./attention";

const TODAY = "2026-06-02";

describe("matchesAttentionFilter", () => {
  it.each([
    ["today: a scheduled visit today", "today", { date: TODAY, status: "Scheduled" }, true],
    ["today: a completed visit today still counts", "today", { date: TODAY, status: "Completed" }, true],
    ["today: a cancelled visit today", "today", { date: TODAY, status: "Cancelled" }, false],
    ["today: a missed visit today", "today", { date: TODAY, status: "Scheduled", visitStatus: "Missed" }, false],
    ["today: yesterday's visit", "today", { date: "2026-06-01", status: "Scheduled" }, false],
    ["unassigned: a request without an order", "unassigned", { id: "r" }, true],
    ["unassigned: an empty order id", "unassigned", { orderId: "" }, true],
    ["unassigned: a converted request", "unassigned", { orderId: "o" }, false],
    ["overdue: an active plan due yesterday", "overdue", { active: true, nextDue: "2026-06-01" }, true],
    ["overdue: a plan without active counts as active", "overdue", { nextDue: "2026-05-01" }, true],
    ["overdue: an inactive plan", "overdue", { active: false, nextDue: "2026-05-01" }, false],
    ["overdue: a plan due today", "overdue", { active: true, nextDue: TODAY }, false],
    ["awaiting-report: completed without a report", "awaiting-report", { status: "Completed" }, true],
    ["awaiting-report: completed with a report", "awaiting-report", { status: "Completed", report: "JVBERi0=" }, false],
    ["awaiting-report: still in progress", "awaiting-report", { status: "In Progress" }, false],
    ["no filter passes everything", "", { status: "Cancelled" }, true],
  ])("%s", (_name, filter, record, expected) => {
    expect(matchesAttentionFilter(filter, record, TODAY)).toBe(expected);
  });
});
