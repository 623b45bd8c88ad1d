import { describe, expect, it } from "vitest";
import { clientHistoryRows, type HistoryFilters } from "./clientHistory";

const clients = [{ id: "a", name: "Nimal Perera" }, { id: "b", name: "Kamal Silva" }];
const orders = [
  { id: "o1", number: "WO-0001", clientId: "a", date: "2026-03-01", serviceName: "AC Servicing", status: "Completed" },
  { id: "o2", number: "WO-0002", clientId: "b", date: "2026-05-10", serviceName: "CCTV Repair", status: "Scheduled", customerSnapshot: { name: "Kamal at Galle" } },
  { id: "o3", number: "WO-0003", clientId: "a", serviceName: "Gas Refill", status: "New" },
  { id: "o4", number: "WO-0004", clientId: "a", date: "2026-04-02", serviceName: "AC Repair", status: "In Progress" },
];
const none: HistoryFilters = { clientId: "", search: "", from: "", to: "" };

describe("clientHistoryRows", () => {
  it.each<[string, Partial<HistoryFilters>, string[]]>([
    ["all orders, latest first, undated last", {}, ["o2", "o4", "o1", "o3"]],
    ["one client", { clientId: "a" }, ["o4", "o1", "o3"]],
    ["from a date leaves undated orders out", { from: "2026-04-01" }, ["o2", "o4"]],
    ["to a date leaves undated orders out", { to: "2026-04-02" }, ["o4", "o1"]],
    ["a range", { from: "2026-03-02", to: "2026-05-09" }, ["o4"]],
    ["search by the snapshot's client name", { search: "galle" }, ["o2"]],
    ["search by the stored client's name, trimmed", { search: "  nimal " }, ["o4", "o1", "o3"]],
    ["search by service", { search: "ac " }, ["o4", "o1"]],
    ["search by number", { search: "wo-0003" }, ["o3"]],
  ])("%s", (_name, filters, ids) => {
    expect(clientHistoryRows(orders, clients, { ...none, ...filters }).map((row) => row.id)).toEqual(ids);
  });

  it("names the client from the snapshot, else the stored client", () => {
    const names = clientHistoryRows(orders, clients, none).map((row) => row.client);
    expect(names).toEqual(["Kamal at Galle", "Nimal Perera", "Nimal Perera", "Nimal Perera"]);
  });
});
