import { describe, expect, it } from "vitest";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { directoryRows, filterDirectoryRows, initialDirectoryFilter, type DirectoryFilter } from "./directoryRows";

const TODAY = "2026-05-01";

function directoryWorkspace(): WorkspaceState {
  return {
    clients: [{ id: "cl", name: "Nimal Perera" }],
    services: [{ id: "svc", name: "AC Servicing" }],
    requests: [
      {
        id: "r1",
        number: "REQ-0001",
        customerSnapshot: { name: "Kamal Silva", mobile: "+94775556666" },
        serviceSnapshot: { name: "AC Repair" },
        issue: "Water leak",
        requestedDate: "2026-05-03",
        requestedTime: "10:30",
      },
      { id: "r2", number: "REQ-0002", clientId: "cl", serviceId: "svc", issue: "Noisy fan", orderId: "o1", requestedDate: "", requestedTime: "" },
    ],
    orders: [
      { id: "o1", number: "WO-0001", clientId: "cl", serviceName: "AC Servicing", status: "Scheduled", date: TODAY, time: "09:00" },
      { id: "o2", number: "WO-0002", clientId: "cl", catalogServiceSnapshot: { name: "Solar Check" }, serviceName: "Old", status: "Cancelled", date: TODAY, time: "" },
      { id: "o3", number: "WO-0003", clientId: "gone", status: "Completed", date: "2026-04-20", report: "JVBERi0=" },
      { id: "o4", number: "WO-0004", clientId: "cl", status: "Completed", date: TODAY, visitStatus: "Missed" },
      { id: "o5", number: "WO-0005", clientId: "cl", status: "In Progress", date: TODAY },
    ],
  } as unknown as WorkspaceState;
}

describe("directoryRows", () => {
  it.each([
    ["a request with a typed customer and a requested slot", "requests", 0, { client: "Kamal Silva", service: "AC Repair", status: "Awaiting Dispatch", date: "2026-05-03 10:30" }],
    ["a converted request of a saved client and a catalog service", "requests", 1, { client: "Nimal Perera", service: "AC Servicing", status: "Work Order Created", date: "" }],
    ["a work order's visit date and time", "orders", 0, { client: "Nimal Perera", service: "AC Servicing", status: "Scheduled", date: `${TODAY} 09:00` }],
    ["the catalog service snapshot before the stored name; a date without a time", "orders", 1, { service: "Solar Check", date: TODAY }],
    ["a client that no longer exists leaves the client empty", "orders", 2, { client: "", service: "", status: "Completed" }],
  ] as const)("%s", (_name, kind, index, expected) => {
    expect(directoryRows(directoryWorkspace(), kind)[index]).toMatchObject(expected);
  });

  it("makes the rows once per workspace state", () => {
    const state = directoryWorkspace();
    expect(directoryRows(state, "orders")).toBe(directoryRows(state, "orders"));
    expect(directoryRows(directoryWorkspace(), "orders")).not.toBe(directoryRows(state, "orders"));
  });
});

describe("filterDirectoryRows", () => {
  const requests = directoryRows(directoryWorkspace(), "requests");
  const orders = directoryRows(directoryWorkspace(), "orders");
  const none: DirectoryFilter = { search: "", status: "", quick: "" };
  const numbers = (rows: { number: string }[]) => rows.map((row) => row.number);

  it.each<[string, typeof requests, Partial<DirectoryFilter>, string[]]>([
    ["part of a customer's mobile number", requests, { search: " 5556 " }, ["REQ-0001"]],
    ["the issue, in another case", requests, { search: "NOISY" }, ["REQ-0002"]],
    ["the number", requests, { search: "req-0002" }, ["REQ-0002"]],
    ["the status is not searched", requests, { search: "awaiting" }, []],
    ["converted requests", requests, { status: "Work Order Created" }, ["REQ-0002"]],
    ["a work-order status", orders, { status: "Completed" }, ["WO-0003", "WO-0004"]],
    ["today's visits leave out cancelled and missed ones", orders, { quick: "today" }, ["WO-0001", "WO-0005"]],
    ["completed orders without a report", orders, { quick: "awaiting-report" }, ["WO-0004"]],
    ["the overview filter together with a search", orders, { quick: "today", search: "wo-0005" }, ["WO-0005"]],
  ])("%s", (_name, rows, filter, expected) => {
    expect(numbers(filterDirectoryRows(rows, { ...none, ...filter }, TODAY))).toEqual(expected);
  });
});

describe("initialDirectoryFilter", () => {
  it.each<[string, "requests" | "orders", string, DirectoryFilter]>([
    ["unassigned requests are the ones awaiting dispatch", "requests", "unassigned", { search: "", status: "Awaiting Dispatch", quick: "" }],
    ["today's visits", "orders", "today", { search: "", status: "", quick: "today" }],
    ["reports to prepare", "orders", "awaiting-report", { search: "", status: "", quick: "awaiting-report" }],
    ["a filter of another page is ignored", "orders", "unassigned", { search: "", status: "", quick: "" }],
    ["no filter", "requests", "", { search: "", status: "", quick: "" }],
  ])("%s", (_name, kind, given, expected) => {
    expect(initialDirectoryFilter(kind, given)).toEqual(expected);
  });
});
