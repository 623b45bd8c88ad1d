import { describe, expect, it } from "vitest";
import type { WorkspaceState } from "../rules/state/workspaceState";
import { isOverduePlan } from "../rules/schedule/attention";
import { changePlanField, dueState, employeeOptions, initialPlanStatus, planDetails, planRows, PLAN_FIELDS, sectionOfRefusal, type PlanFilters } from "./maintenancePlans";
import { refusalOf, type Refusal } from "../rules/values/failure";
import { buildMaintenancePlan } from "../rules/schedule/maintenance";

const TODAY = "2025-03-10";

const state = {
  clients: [{ id: "c1", name: "Sea View Hotel" }, { id: "c2", name: "Hill Bakery" }],
  services: [{ id: "ac", name: "AC Service" }, { id: "cctv", name: "CCTV Check", active: false }],
  sites: [{ id: "s1", clientId: "c1", name: "Main Address", address: "9 Fort Lane, Galle" }],
  employees: [
    { id: "e1", number: "EMP-0001", name: "Kasun", skills: ["AC repair"] },
    { id: "e2", number: "EMP-0002", name: "Nuwan", skills: ["CCTV"] },
    { id: "e3", number: "EMP-0003", name: "Ruwan", skills: ["AC"], active: false },
  ],
  equipment: [{ id: "q1", number: "EQP-0001", name: "Split AC", status: "Active" }],
  maintenance: [
    { id: "p1", number: "MNT-0001", name: "Quarterly AC", clientId: "c1", serviceId: "ac", nextDue: "2025-03-09", interval: 90, siteId: "s1", equipmentIds: ["q1", "gone"] },
    { id: "p2", name: "Camera check", clientId: "c2", serviceId: "cctv", nextDue: TODAY, interval: 30 },
    { id: "p3", number: "MNT-0007", name: "Old plan", clientId: "c2", serviceId: "ac", nextDue: "2025-01-01", active: false },
    { id: "p4", number: "MNT-0002", name: "Yearly AC", clientId: "c2", serviceId: "ac", nextDue: "2025-03-11" },
  ],
} as unknown as WorkspaceState;

describe("dueState", () => {
  it.each([
    ["due yesterday", { nextDue: "2025-03-09" }, "Overdue"],
    ["due today", { nextDue: TODAY }, "Due Today"],
    ["due tomorrow", { nextDue: "2025-03-11" }, "Upcoming"],
    ["inactive whatever its date", { nextDue: "2020-01-01", active: false }, "Inactive"],
    ["without active, treated as active", { nextDue: "2025-12-31" }, "Upcoming"],
  ])("%s", (_name, plan, expected) => {
    expect(dueState(plan, TODAY)).toBe(expected);
  });
});

describe("planRows", () => {
  it.each<[string, PlanFilters, string[]]>([
    ["every plan, unnumbered ones numbered after the highest", { query: "", status: "" }, ["MNT-0001", "MNT-0008", "MNT-0007", "MNT-0002"]],
    ["by due state", { query: "", status: "Overdue" }, ["MNT-0001"]],
    ["by client name, trimmed and any case", { query: "  HILL bak ", status: "" }, ["MNT-0008", "MNT-0007", "MNT-0002"]],
    ["by service name", { query: "cctv", status: "" }, ["MNT-0008"]],
    ["by the given number", { query: "mnt-0008", status: "" }, ["MNT-0008"]],
    ["both filters", { query: "ac", status: "Upcoming" }, ["MNT-0002"]],
  ])("%s", (_name, filters, numbers) => {
    expect(planRows(state, filters, TODAY).map((plan) => plan.number)).toEqual(numbers);
  });
});

describe("the overview's overdue link", () => {
  it("opens the page on exactly the plans the overview counts as overdue", () => {
    const shown = planRows(state, { query: "", status: initialPlanStatus("overdue") }, TODAY).map((plan) => plan.id);
    const counted = state.maintenance.filter((plan) => isOverduePlan(plan, TODAY)).map((plan) => plan.id);
    expect(shown.length).toBeGreaterThan(0);
    expect([...shown].sort()).toEqual([...counted].sort());
  });

  it.each([["", ""], ["today", ""], ["overdue", "Overdue"]])("the filter %j starts the page on %j", (filter, status) => {
    expect(initialPlanStatus(filter)).toBe(status);
  });
});

describe("the plan editor", () => {
  const editor = { ...state, clients: [...state.clients, { id: "c3", name: "No Address" }] } as unknown as WorkspaceState;
  const sound = { name: "Plan", clientId: "c1", serviceId: "ac", siteId: "s1", employeeId: "e1", equipmentIds: ["q1"], interval: 30, nextDue: TODAY, active: true, notes: "" };
  it.each([
    ["an interval out of range", { interval: 0 }, "Schedule", "plan-interval"],
    ["a next due date that is none", { nextDue: "soon" }, "Schedule", "plan-next-due"],
    ["a status that is none", { active: "yes" }, "Schedule", "plan-status"],
    ["notes over their limit", { notes: "x".repeat(10_001) }, "Schedule", "plan-notes"],
    ["equipment that is not registered", { equipmentIds: ["gone"] }, "Resources", "plan-equipment"],
    ["an employee outside the service", { employeeId: "e2" }, "Resources", "plan-employee"],
    ["an empty name", { name: " " }, "Client & Service", "plan-name"],
    ["another client's site", { siteId: "elsewhere" }, "Client & Service", "plan-site"],
    ["a client without an address or site", { clientId: "c3", siteId: "" }, "Client & Service", "plan-site"],
    ["no client", { clientId: "" }, "Client & Service", "plan-client"],
    ["an inactive service", { serviceId: "cctv", employeeId: "" }, "Client & Service", "plan-service"],
  ])("%s opens %s on %s", (_name, change, section, fieldId) => {
    let refusal: Refusal | undefined;
    try {
      buildMaintenancePlan(structuredClone(editor), { ...sound, ...change });
    } catch (failure) {
      refusal = refusalOf(failure);
    }
    expect(refusal && sectionOfRefusal(refusal)).toBe(section);
    expect(refusal && PLAN_FIELDS[refusal.fields[0]]?.id).toBe(fieldId);
  });

  it("opens the first section for a refusal of no field", () => {
    expect(sectionOfRefusal({ message: "Maintenance Plan Not Found.", fields: [], kind: "check" })).toBe("Client & Service");
  });

  it("clears the site with another client and the employee with another service", () => {
    const form = { clientId: "c1", siteId: "s1", serviceId: "ac", employeeId: "e1" };
    expect(changePlanField(form, "clientId", "c2")).toMatchObject({ clientId: "c2", siteId: "", employeeId: "e1" });
    expect(changePlanField(form, "clientId", "c1")).toMatchObject({ siteId: "s1" });
    expect(changePlanField(form, "serviceId", "cctv")).toMatchObject({ siteId: "s1", employeeId: "" });
  });

  it("offers the active employees who fit the service, or every active one without a service", () => {
    expect(employeeOptions(state, "ac").map((option) => option.label)).toEqual(["EMP-0001 · Kasun"]);
    expect(employeeOptions(state, "").map((option) => option.value)).toEqual(["e1", "e2"]);
  });
});

describe("planDetails", () => {
  it("names the client, service, site, existing equipment and due state", () => {
    expect(Object.fromEntries(planDetails(state, state.maintenance[0], TODAY))).toMatchObject({
      "Plan ID": "MNT-0001",
      Client: "Sea View Hotel",
      Service: "AC Service",
      Site: "9 Fort Lane, Galle",
      Equipment: "Split AC",
      "Repeat Every": "90 Days",
      Status: "Overdue",
      "Assigned Employee": "",
    });
  });
});
