import { afterEach, describe, expect, it, vi } from "vitest";
import { colomboDate, colomboToday } from "../values/dates";
import type { JsonRecord } from "../values/json";
import { checkWorkspaceState } from "./workspaceCheck";
import { act, completedOrder, withOrder, withPlan, withRequest } from "./workflow.fixture";
import { fixtureRequestForm, fixtureWorkspace, localDateIn } from "./workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

afterEach(() => vi.restoreAllMocks());

const DAY_MS = 86_400_000;

interface ActionCase {
  name: string;
  given: () => { state: WorkspaceState; payload: JsonRecord };
  action: string;
  fails?: string;
  then?: (result: JsonRecord, state: WorkspaceState) => void;
}

const plain = (payload: JsonRecord) => () => ({ state: fixtureWorkspace(), payload });

const cases: ActionCase[] = [
  { name: "an unknown action", action: "delete", given: plain({}), fails: "Unknown operation" },
  { name: "a save to a collection outside the workspace", action: "save", given: plain({ collection: "attendance", data: {} }), fails: "Unknown operation" },
  { name: "a payload text with a line break where none may be", action: "role", given: plain({ name: "Lead\nTech" }), fails: "Name Contains Invalid Characters." },

  { name: "invoice of an unknown order", action: "invoice", given: plain({ id: "nope" }), fails: "Work Order Not Found." },
  { name: "invoice of an order not yet completed", action: "invoice", given: () => { const { state, order } = withOrder(); return { state, payload: { id: order.id } }; }, fails: "Complete The Work Order Before Generating An Invoice." },
  {
    name: "invoice of a completed order bills the agreed quotation",
    action: "invoice",
    given: () => { const state = fixtureWorkspace(); const order = completedOrder(state, -1); return { state, payload: { id: order.id } }; },
    then: (order) => expect(order.invoice).toMatchObject({ number: "INV-0001", billingBasis: "Agreed Quotation", serviceChargeCents: 225000, grandTotalCents: 225000, employeeName: "Sunil" }),
  },

  {
    name: "request numbers a new request and its quotation",
    action: "request",
    given: plain(fixtureRequestForm()),
    then: (request, state) => {
      expect(request).toMatchObject({ number: "REQ-0001", quotation: { number: "QTN-0001", revision: 1 }, grandTotalCents: 725000 });
      expect(state.clients).toHaveLength(2);
    },
  },
  { name: "request with an unknown id", action: "request", given: plain(fixtureRequestForm({ id: "nope" })), fails: "Request not found" },
  {
    name: "request revised is a new revision of the same quotation",
    action: "request",
    given: () => { const { state, request } = withRequest(); return { state, payload: fixtureRequestForm({ id: request.id, duration: "90" }) }; },
    then: (request, state) => {
      expect(request).toMatchObject({ number: "REQ-0001", quotation: { revision: 2 }, serviceChargeCents: 450000 });
      expect(state.requests).toHaveLength(1);
    },
  },
  {
    name: "request that fails adds neither client nor site",
    action: "request",
    given: plain(fixtureRequestForm({ productLines: [{ id: "r", productId: "gas", custom: false, quantity: "9", unitPrice: "1" }], issue: "" })),
    fails: "Problem or requested work is required.",
  },

  {
    name: "intake of a request for a new client reached by e-mail",
    action: "intake",
    given: plain({ collection: "requests", data: { newClient: "Saman", contact: "saman@example.lk", newSite: "7 Hill St", issue: "Leak", priority: "High" } }),
    then: (request, state) => {
      const client = state.clients.find((candidate) => candidate.id === request.clientId);
      const site = state.sites.find((candidate) => candidate.id === request.siteId);
      expect(client).toMatchObject({ name: "Saman", email: "saman@example.lk", phone: "", number: "CLT-0002" });
      expect(site).toMatchObject({ clientId: client?.id, name: "7 Hill St", address: "7 Hill St" });
      expect(request).toMatchObject({ number: "REQ-0001", issue: "Leak" });
      expect(request).not.toHaveProperty("newClient");
    },
  },
  {
    name: "intake of a plan for a new client reached by phone",
    action: "intake",
    given: plain({ collection: "maintenance", data: { newClient: "Saman", contact: "0771234567", siteId: "", newSite: "7 Hill St", name: "Monthly", serviceId: "svc", interval: 30, nextDue: "2025-02-01" } }),
    then: (plan, state) => {
      expect(state.clients.at(-1)).toMatchObject({ phone: "0771234567", mobile: "0771234567", email: "" });
      expect(plan).toMatchObject({ number: "MNT-0001", siteId: state.sites.at(-1)?.id });
    },
  },
  { name: "intake into another collection", action: "intake", given: plain({ collection: "orders", data: {} }), fails: "Invalid intake collection" },
  { name: "intake without a client", action: "intake", given: plain({ collection: "requests", data: { newSite: "x", issue: "Leak" } }), fails: "Client name is required" },
  { name: "intake without a site", action: "intake", given: plain({ collection: "requests", data: { clientId: "cl", issue: "Leak" } }), fails: "Site name or address is required" },
  { name: "intake of a request without an issue", action: "intake", given: plain({ collection: "requests", data: { clientId: "cl", siteId: "site" } }), fails: "Reported issue is required" },

  { name: "settings stores a trimmed upper-case currency", action: "settings", given: plain({ currency: " usd ", website: "coolair.lk" }), then: (settings) => expect(settings).toMatchObject({ currency: "USD", website: "https://coolair.lk" }) },
  { name: "settings with six days of hours", action: "settings", given: plain({ hours: [{}, {}, {}, {}, {}, {}] }), fails: "Set opening hours for all seven days." },

  { name: "role already offered", action: "role", given: plain({ name: "Technician" }), then: (name, state) => { expect(name).toBe("Technician"); expect(state.roles).toEqual(["Owner", "Technician", "Dispatcher"]); } },
  { name: "role offered in another spelling keeps the stored one", action: "role", given: plain({ name: " technician " }), then: (name, state) => { expect(name).toBe("Technician"); expect(state.roles).toEqual(["Owner", "Technician", "Dispatcher"]); } },
  { name: "role added trimmed", action: "role", given: plain({ name: "  Lead Tech " }), then: (name, state) => { expect(name).toBe("Lead Tech"); expect(state.roles.at(-1)).toBe("Lead Tech"); } },
  { name: "role without a name", action: "role", given: plain({ name: "  " }), fails: "Role is required" },

  { name: "promote of an unknown client", action: "promote", given: plain({ id: "nope" }), fails: "Client not found" },
  {
    name: "promote with two completed past visits and one future one",
    action: "promote",
    given: () => { const state = fixtureWorkspace(); completedOrder(state, -3); completedOrder(state, -2); completedOrder(state, 2); return { state, payload: { id: "cl" } }; },
    fails: "Three completed past visits are required",
  },
  {
    name: "promote with three completed past visits",
    action: "promote",
    given: () => { const state = fixtureWorkspace(); [-4, -3, -2].forEach((days) => completedOrder(state, days)); return { state, payload: { id: "cl" } }; },
    then: (client, state) => {
      expect(client.passId).toMatch(/^QUORIN-[A-F0-9]{8}$/);
      expect(act(state, "promote", { id: "cl" }).passId).toBe(client.passId);
    },
  },

  { name: "convert of an unknown request", action: "convert", given: plain({ id: "nope" }), fails: "Request not found" },
  {
    name: "convert takes the quoted lines' stock",
    action: "convert",
    given: () => { const { state, request } = withRequest(); return { state, payload: { id: request.id } }; },
    then: (order, state) => {
      expect(order).toMatchObject({ number: "WO-0001", status: "Unscheduled", duration: 45, price: 2250, stockAllocations: [{ productId: "gas", quantityMillis: 2000, tracked: true }] });
      expect(state.products[0].availableStockMillis).toBe(3000);
      expect(state.requests[0].orderId).toBe(order.id);
    },
  },
  {
    name: "convert a second time gives the same order and changes nothing",
    action: "convert",
    given: () => { const { state, order } = withOrder(); return { state, payload: { id: order.requestId as string } }; },
    then: (order, state) => { expect(state.orders).toEqual([order]); expect(state.products[0].availableStockMillis).toBe(3000); },
  },

  { name: "scheduleVisit for yesterday", action: "scheduleVisit", given: () => { const { state, request } = withRequest(); return { state, payload: { kind: "requests", id: request.id, date: colomboDate(Date.now() - DAY_MS), time: "10:00", employeeId: "emp" } }; }, fails: "Choose Today Or A Future Date And A Valid Start Time." },
  {
    name: "scheduleVisit of a request for today converts it and schedules the order",
    action: "scheduleVisit",
    given: () => { const { state, request } = withRequest(); return { state, payload: { kind: "requests", id: request.id, date: colomboToday(), time: "10:00", employeeId: "emp" } }; },
    then: (order, state) => {
      expect(order).toMatchObject({ status: "Scheduled", date: colomboToday(), time: "10:00", employeeId: "emp" });
      expect(state.orders).toHaveLength(1);
    },
  },
  {
    name: "scheduleVisit gives the order the business's status for newly scheduled visits",
    action: "scheduleVisit",
    given: () => { const { state, order } = withOrder(); state.settings.defaultStatus = "On Hold"; return { state, payload: { kind: "orders", id: order.id, date: localDateIn(1), time: "10:00", employeeId: "emp" } }; },
    then: (order) => expect(order).toMatchObject({ status: "On Hold", date: localDateIn(1), time: "10:00", employeeId: "emp" }),
  },
  { name: "scheduleVisit of an unknown task", action: "scheduleVisit", given: plain({ kind: "orders", id: "nope", date: localDateIn(1), time: "10:00", employeeId: "emp" }), fails: "Unscheduled Task Not Found." },
  { name: "scheduleVisit of a request that has its order", action: "scheduleVisit", given: () => { const { state, order } = withOrder(); return { state, payload: { kind: "requests", id: order.requestId as string, date: localDateIn(1), time: "10:00", employeeId: "emp" } }; }, fails: "Only Open Unscheduled Tasks Can Be Dropped On The Calendar." },
  { name: "scheduleVisit without an employee", action: "scheduleVisit", given: () => { const { state, order } = withOrder(); return { state, payload: { kind: "orders", id: order.id, date: localDateIn(1), time: "10:00" } }; }, fails: "Assign An Employee." },
  { name: "scheduleVisit with an employee of another trade", action: "scheduleVisit", given: () => { const { state, order } = withOrder(); return { state, payload: { kind: "orders", id: order.id, date: localDateIn(1), time: "10:00", employeeId: "cctv" } }; }, fails: "Choose An Employee In This Service Category." },
  {
    name: "scheduleVisit on the employee's day of leave",
    action: "scheduleVisit",
    given: () => {
      const { state, order } = withOrder();
      state.attendance = [{ id: "a1", employeeId: "emp", date: localDateIn(1), status: "Leave", checkIn: "", checkOut: "", totalMinutes: 0, overtimeMinutes: 0, rateCents: null, updatedAt: "2025-01-01T00:00:00.000Z" }];
      return { state, payload: { kind: "orders", id: order.id, date: localDateIn(1), time: "10:00", employeeId: "emp" } };
    },
    fails: "This Employee Is Absent Or On Leave.",
  },

  {
    name: "generate makes the visit of the plan's due date and moves the plan on",
    action: "generate",
    given: () => { const { state, plan } = withPlan(); return { state, payload: { id: plan.id } }; },
    then: (order, state) => {
      expect(order).toMatchObject({ occurrence: `${state.maintenance[0].id}:2025-01-31`, status: "Unscheduled", serviceName: "AC Repair", duration: 90, number: "WO-0001" });
      expect(state.maintenance[0].nextDue).toBe("2025-03-02");
    },
  },
  {
    name: "generate again for the shown due date gives the same visit",
    action: "generate",
    given: () => { const { state, plan } = withPlan(); act(state, "generate", { id: plan.id }); return { state, payload: { id: plan.id, occurrence: "2025-01-31" } }; },
    then: (order, state) => { expect(state.orders).toEqual([order]); expect(state.maintenance[0].nextDue).toBe("2025-03-02"); },
  },
  { name: "generate for a due date that is no longer current", action: "generate", given: () => { const { state, plan } = withPlan(); return { state, payload: { id: plan.id, occurrence: "2025-01-01" } }; }, fails: "This maintenance occurrence is no longer current" },
  { name: "generate of an inactive plan", action: "generate", given: () => { const { state, plan } = withPlan({ active: false }); return { state, payload: { id: plan.id } }; }, fails: "Activate This Maintenance Plan Before Generating A Visit." },
  { name: "generate of an unknown plan", action: "generate", given: plain({ id: "nope" }), fails: "Maintenance plan not found" },
  {
    name: "generate with retired equipment on the plan",
    action: "generate",
    given: () => { const { state, plan } = withPlan({ equipmentIds: ["eq"] }); state.equipment = state.equipment.map((item) => ({ ...item, status: "Retired" })); return { state, payload: { id: plan.id } }; },
    fails: "Update The Plan To Use Active Equipment.",
  },

  { name: "save of a quoted request", action: "save", given: () => { const { state, request } = withRequest(); return { state, payload: { collection: "requests", data: { id: request.id, issue: "x" } } }; }, fails: "Use the service request editor to preserve the agreed calculation." },
  { name: "save of a request with quotation fields", action: "save", given: plain({ collection: "requests", data: { clientId: "cl", siteId: "site", issue: "x", productLines: [] } }), fails: "Use the service request editor for quotation fields." },
  {
    name: "save of a client keeps its number and its pass",
    action: "save",
    given: () => { const state = fixtureWorkspace(); state.clients[0].passId = "QUORIN-0000000A"; return { state, payload: { collection: "clients", data: { id: "cl", number: "CLT-0099", passId: "QUORIN-FFFFFFFF", phone: "+94770000000" } } }; },
    then: (client) => expect(client).toMatchObject({ number: "CLT-0001", passId: "QUORIN-0000000A", phone: "+94770000000", mobile: "+94770000000" }),
  },
  { name: "save of a client cannot give a pass", action: "save", given: plain({ collection: "clients", data: { id: "cl", passId: "QUORIN-FFFFFFFF" } }), then: (client) => expect(client).not.toHaveProperty("passId") },
  {
    name: "save of a new employee offers its role and numbers it",
    action: "save",
    given: plain({ collection: "employees", data: { name: "Kasun", role: "Supervisor", hourlyLaborCost: "12.50" } }),
    then: (employee, state) => {
      expect(employee).toMatchObject({ number: "EMP-0004", hourlyLaborCostCents: 1250 });
      expect(employee).not.toHaveProperty("hourlyLaborCost");
      expect(state.roles).toContain("Supervisor");
    },
  },
  { name: "save of a site without a client", action: "save", given: plain({ collection: "sites", data: { name: "Shed", clientId: "nope" } }), fails: "Choose a valid client" },
  { name: "save of unknown equipment", action: "save", given: plain({ collection: "equipment", data: { id: "nope", name: "X" } }), fails: "Equipment Not Found." },
  { name: "save of an unknown catalog item", action: "save", given: plain({ collection: "services", data: { id: "nope", name: "X" } }), fails: "Catalog item not found" },
  { name: "save of an unknown zone", action: "save", given: plain({ collection: "serviceZones", data: { id: "nope", name: "X" } }), fails: "Service Zone Not Found." },
  {
    name: "save of a zone assigns it over the workspace",
    action: "save",
    given: plain({ collection: "serviceZones", data: { name: "Hill Country", cities: ["Kandy"] } }),
    then: (zone, state) => {
      expect(zone).toMatchObject({ number: "ZON-0001", name: "Hill Country" });
      expect(state.clients[0]).toMatchObject({ zoneId: zone.id, zoneName: "Hill Country" });
    },
  },
  { name: "save of an unknown plan", action: "save", given: plain({ collection: "maintenance", data: { id: "nope" } }), fails: "Maintenance Plan Not Found." },
];

describe("reduceWorkspace", () => {
  it.each(cases.map((entry) => [entry.name, entry] as const))("%s", (_name, entry) => {
    const { state, payload } = entry.given();
    if (entry.fails) {
      const before = JSON.stringify(state);
      expect(() => act(state, entry.action, payload)).toThrow(entry.fails);
      expect(JSON.stringify(state)).toBe(before);
      return;
    }
    const result = act(state, entry.action, payload);
    entry.then?.(result, state);
    expect(() => checkWorkspaceState(state)).not.toThrow();
  });

  // Another tool may have written anything where the program stores an amount:
  // an action that needs it asks for it as the editor does, and changes nothing.
  describe.each([1.5, "1.5", "250000", -1])("on records holding %j as an amount", (odd) => {
    const storedRequest = (fields: JsonRecord) => {
      const { state, request } = withRequest();
      Object.assign(state.requests[0], fields);
      return { state, id: request.id as string };
    };
    const line = (state: WorkspaceState) => (state.requests[0].productLines as JsonRecord[])[0];
    // An order using the quoted refrigerant, completed when asked, its stored line then changed.
    const storedOrder = (fields: JsonRecord, completed = false) => {
      const { state, order } = withOrder();
      if (completed) act(state, "save", { collection: "orders", data: { id: order.id, date: localDateIn(-1), time: "09:00", employeeId: "emp", status: "Completed" } });
      const lines = state.orders[0].materialLines as JsonRecord[];
      state.orders[0] = { ...state.orders[0], materialLines: [{ ...lines[0], ...fields }] };
      return { state, id: order.id as string };
    };
    it.each<[string, () => { state: WorkspaceState; payload: JsonRecord }, string, string]>([
      ["converts no request from a stored service charge", () => { const { state, id } = storedRequest({ serviceChargeCents: odd }); return { state, payload: { id } }; }, "convert", "Service Charge Of REQ-0001 Is Not A Valid Amount. Open The Request And Save It To Correct It."],
      [
        "converts no request from a stored line quantity",
        () => { const { state, id } = storedRequest({}); line(state).quantityMillis = odd; return { state, payload: { id } }; },
        "convert",
        "Product 1 Quantity Of REQ-0001 Is Not A Valid Quantity. Open The Request And Save It To Correct It.",
      ],
      ["invoices no order from a stored line quantity", () => { const { state, id } = storedOrder({ quantityMillis: odd }, true); return { state, payload: { id } }; }, "invoice", "Product 1 quantity must be a valid non-negative number."],
      [
        "saves no order that keeps a stored unit price",
        () => { const { state, id } = storedOrder({ unitPriceCents: odd }); return { state, payload: { collection: "orders", data: { id, followup: "Call back" } } }; },
        "save",
        "Product 1 Unit Price Of WO-0001 Is Not A Valid Amount. Open The Work Order And Save It To Correct It.",
      ],
    ])("%s", (_name, given, action, message) => {
      const { state, payload } = given();
      const before = JSON.stringify(state);
      expect(() => act(state, action, payload)).toThrow(message);
      expect(JSON.stringify(state)).toBe(before);
    });

    it("saves an order once its line is given a quantity again", () => {
      const { state, id } = storedOrder({ quantityMillis: odd });
      const draft = (state.orders[0].materialLines as JsonRecord[]).map((row) => ({ ...row, quantity: "2", unitPrice: "2500" }));
      expect(act(state, "save", { collection: "orders", data: { id, materialDraft: draft } }).materialLines).toMatchObject([{ quantityMillis: 2000, lineTotalCents: 500000 }]);
      expect(() => checkWorkspaceState(state)).not.toThrow();
    });
  });

  it("draws a pass code again until no other client holds it", () => {
    const state = fixtureWorkspace();
    [-4, -3, -2].forEach((days) => completedOrder(state, days));
    state.clients.push({ id: "other", number: "CLT-0002", name: "Other", passId: "QUORIN-AAAAAAAA" });
    const uuids = ["aaaaaaaa-0000-4000-8000-000000000000", "bbbbbbbb-0000-4000-8000-000000000000"];
    vi.spyOn(crypto, "randomUUID").mockImplementation(() => uuids.shift() as `${string}-${string}-${string}-${string}-${string}`);
    expect(act(state, "promote", { id: "cl" }).passId).toBe("QUORIN-BBBBBBBB");
  });

  it("gives a state of schema 1 its later collections", () => {
    const state = fixtureWorkspace() as JsonRecord;
    delete state.products;
    act(state as WorkspaceState, "role", { name: "Lead" });
    expect(state.products).toEqual([]);
  });
});
