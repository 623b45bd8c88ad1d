import { describe, expect, it } from "vitest";
import { calendarStatus, calendarSummary, calendarVisits, canSchedule, filterCalendarVisits, type CalendarFilters } from "./calendarVisits";

const state = {
  clients: [
    { id: "c1", name: "Élec Lanka", phone: "+94771234567", mobile: "", city: "Kandy", addressLine1: "1 Hill Road" },
    { id: "c2", name: "Sea View Hotel", phone: "", mobile: "+94112223344", city: "Galle", serviceAddress: { addressLine1: "9 Fort Lane", city: "Galle Fort" } },
  ],
  sites: [{ id: "s1", clientId: "c1", address: "Unit 4, Peradeniya Road", city: "" }],
  employees: [{ id: "e1", name: "Kasun" }],
  services: [{ id: "svc-ac", name: "AC Service" }],
  requests: [
    { id: "r1", number: "REQ-0001", clientId: "c1", serviceId: "svc-ac", status: "Unscheduled" },
    { id: "r2", number: "REQ-0002", clientId: "c2", serviceName: "CCTV Check", orderId: "" },
    { id: "r3", number: "REQ-0003", clientId: "c2", orderId: "o9" },
  ],
  orders: [
    { id: "o1", number: "WO-0001", requestId: "r1", clientId: "c1", siteId: "s1", date: "2024-05-02", time: "09:00", duration: 90, employeeId: "e1", workServiceId: "svc-ac", status: "Scheduled" },
    { id: "o2", number: "WO-0002", clientId: "c2", date: "2024-05-02", time: "08:00", duration: "x", status: "Cancelled", visitStatus: "Missed" },
    { id: "o3", number: "WO-0003", clientId: "c2", date: "2024-02-30", time: "10:00", status: "Unscheduled",
      customerSnapshot: { name: "Walk-in Guest", mobile: "0777 000 111", addressLine1: "5 Lake Drive", addressLine2: "", city: "Colombo" } },
    { id: "o4", number: "WO-0004", clientId: "c1", date: "2024-05-01", time: "16:00", visitStatus: "Missed", status: "Scheduled" },
  ],
};

describe("calendarVisits", () => {
  const visits = calendarVisits(state);
  const byKey = Object.fromEntries(visits.map((visit) => [visit.key, visit]));

  it("lists every order and each request not yet converted once, dated by day and time, undated last", () => {
    expect(visits.map((visit) => visit.key)).toEqual(["orders:o4", "orders:o2", "orders:o1", "requests:r2", "orders:o3"]);
  });

  it.each([
    ["a converted request's order carries the request number, service and employee", "orders:o1",
      { requestNumber: "REQ-0001", serviceId: "svc-ac", serviceKey: "svc-ac", serviceName: "AC Service", employeeName: "Kasun", duration: 90, city: "Kandy", location: "Unit 4, Peradeniya Road, Kandy" }],
    ["an impossible date is undated; a snapshot gives the customer and place", "orders:o3",
      { date: "", customerName: "Walk-in Guest", phone: "0777 000 111", location: "5 Lake Drive, Colombo", city: "Colombo", status: "Unscheduled" }],
    ["a cancelled order is Cancelled even when missed, and a duration that is no number is 0", "orders:o2",
      { status: "Cancelled", duration: 0, phone: "+94112223344", location: "9 Fort Lane, Galle Fort", employeeName: "" }],
    ["a missed visit is Missed", "orders:o4", { status: "Missed", location: "1 Hill Road, Kandy" }],
    ["an open request is its own request number, keyed by its service name", "requests:r2",
      { requestNumber: "REQ-0002", number: "REQ-0002", date: "", serviceKey: "CCTV Check", status: "Unscheduled" }],
  ])("%s", (_name, key, expected) => {
    expect(byKey[key]).toMatchObject(expected);
  });

  it("reads missing collections as empty", () => {
    expect(calendarVisits({})).toEqual([]);
  });

  // A period reads only its own dated visits; the undated ones (an impossible
  // date among them) are always there, and the order is the whole list's.
  it.each([
    ["one day", { start: "2024-05-02", end: "2024-05-02" }, ["orders:o2", "orders:o1", "requests:r2", "orders:o3"]],
    ["a span around the impossible date", { start: "2024-02-01", end: "2024-03-31" }, ["requests:r2", "orders:o3"]],
    ["a week with every dated visit", { start: "2024-04-29", end: "2024-05-05" }, ["orders:o4", "orders:o2", "orders:o1", "requests:r2", "orders:o3"]],
  ])("within %s", (_name, period, keys) => {
    expect(calendarVisits(state, period).map((visit) => visit.key)).toEqual(keys);
  });

  it("a visit dated in the year 9999 still sorts after the undated ones, as in the whole list", () => {
    const orders = [{ id: "late", date: "9999-12-31" }, { id: "undated" }, { id: "early", date: "2024-05-01" }];
    const keys = (period?: { start: string; end: string }) => calendarVisits({ orders }, period).map((visit) => visit.key);
    expect(keys()).toEqual(["orders:early", "orders:undated", "orders:late"]);
    expect(keys({ start: "2024-01-01", end: "9999-12-31" })).toEqual(keys());
  });
});

describe("calendarSummary", () => {
  it("holds the statuses of every visit and each service key's name as the whole list gives it", () => {
    const summary = calendarSummary(state);
    const visits = calendarVisits(state);
    expect(summary.statuses).toEqual(new Set(visits.map((visit) => visit.status)));
    expect(summary.services).toEqual(new Map([["svc-ac", "AC Service"], ["CCTV Check", "CCTV Check"]]));
  });

  it("lists the service keys in the order of their first visits, not of the records", () => {
    const orders = [{ id: "a", serviceId: "late", date: "2024-05-02" }, { id: "b", serviceId: "early", date: "2024-05-01" }];
    expect([...calendarSummary({ orders }).services.keys()]).toEqual(["early", "late"]);
  });

  // The name of a key comes from its first visit in the calendar's order, not in the records'.
  it.each([
    ["the earlier date wins", [{ id: "a", serviceId: "s", serviceName: "Late", date: "2024-05-02" }, { id: "b", serviceId: "s", serviceName: "Early", date: "2024-05-01" }], "Early"],
    ["an undated visit comes after the dated ones", [{ id: "a", serviceId: "s", serviceName: "Undated" }, { id: "b", serviceId: "s", serviceName: "Dated", date: "2024-05-01" }], "Dated"],
    ["then the earlier time", [{ id: "a", serviceId: "s", serviceName: "Ten", date: "2024-05-01", time: "10:00" }, { id: "b", serviceId: "s", serviceName: "Nine", date: "2024-05-01", time: "09:00" }], "Nine"],
    [
      "a name met again later does not bring its later position back",
      [
        { id: "a", serviceId: "s", serviceName: "X", date: "2024-05-05" },
        { id: "b", serviceId: "s", serviceName: "X", date: "2024-05-01" },
        { id: "c", serviceId: "s", serviceName: "Y", date: "2024-05-03" },
      ],
      "X",
    ],
  ])("%s", (_name, orders, name) => {
    expect(calendarSummary({ orders }).services.get("s")).toBe(name);
    expect(calendarVisits({ orders }).find((visit) => visit.serviceKey === "s")?.serviceName).toBe(name);
  });
});

describe("filterCalendarVisits", () => {
  const visits = calendarVisits(state);
  it.each<[string, CalendarFilters, string[]]>([
    ["no filter passes all", {}, ["o4", "o2", "o1", "r2", "o3"]],
    ["an employee", { employee: "e1" }, ["o1"]],
    ["unassigned", { employee: "unassigned" }, ["o4", "o2", "r2", "o3"]],
    ["a status", { status: "Missed" }, ["o4"]],
    ["a service key", { service: "CCTV Check" }, ["r2"]],
    ["accents and case folded: ÉLEC finds élec", { query: "  ÉLEC " }, ["o4", "o1"]],
    ["a request number finds its order", { query: "req-0001" }, ["o1"]],
    ["a national phone with 0 and spaces finds the international form", { query: "077 123 4567" }, ["o4", "o1"]],
    ["an international query finds a national number", { query: "+94 777 000 111" }, ["o3"]],
    ["94 alone matches by text only, not every phone", { query: "94" }, ["o4", "o2", "o1", "r2"]],
    ["filters combine", { employee: "unassigned", query: "galle" }, ["o2", "r2"]],
    ["nothing matches", { query: "zzz" }, []],
  ])("%s", (_name, filters, ids) => {
    expect(filterCalendarVisits(visits, filters).map((visit) => visit.id)).toEqual(ids);
  });
});

describe("calendarStatus and canSchedule", () => {
  it.each([
    [{ status: "Completed", visitStatus: "Missed" }, "Missed", false],
    [{ status: "Cancelled" }, "Cancelled", false],
    [{ status: "Completed" }, "Completed", false],
    [{}, "Unscheduled", true],
    [{ status: "On Hold" }, "On Hold", true],
  ])("%j is %s", (record, status, schedulable) => {
    expect(calendarStatus(record)).toBe(status);
    const [visit] = calendarVisits({ orders: [{ id: "o", ...record }] });
    expect(canSchedule(visit)).toBe(schedulable);
  });

  it("a dated visit cannot be scheduled again", () => {
    const [visit] = calendarVisits({ orders: [{ id: "o", date: "2024-01-01", status: "Scheduled" }] });
    expect(canSchedule(visit)).toBe(false);
  });
});
