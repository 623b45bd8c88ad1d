import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../values/json";
import { addLocalDays, buildMaintenancePlan, numberMaintenancePlans } from "../schedule/maintenance";
import { act, withPlan } from "../workspace/workflow.fixture";
import { fixtureWorkspace } from "../workspace/workspace.fixture";

const NOW = "2025-01-01T00:00:00.000Z";
const form = (fields: JsonRecord = {}): JsonRecord => ({ name: " Quarterly ", clientId: "cl", serviceId: "svc", interval: "30", nextDue: "2025-01-31", ...fields });

describe("numberMaintenancePlans", () => {
  it("numbers plans without one in list order after the highest MNT number", () => {
    const plans = numberMaintenancePlans([{ id: "a" }, { id: "b", number: "MNT-0004" }, { id: "c", number: "" }, { id: "d", number: "X-9" }]);
    expect(plans.map((plan) => plan.number)).toEqual(["MNT-0005", "MNT-0004", "MNT-0006", "X-9"]);
  });
});

describe("buildMaintenancePlan", () => {
  it.each<[string, JsonRecord, string]>([
    ["a plan without a name", form({ name: " " }), "Plan Name Is Required."],
    ["notes that are not text", form({ notes: 5 }), "Notes Must Be Text."],
    ["an unknown client", form({ clientId: "ghost" }), "Choose A Client."],
    ["an unknown service", form({ serviceId: "ghost" }), "Choose An Active Service."],
    ["an interval of 7.5 days", form({ interval: 7.5 }), "Repeat Interval Must Be 1–3650 Days."],
    ["an interval of 0 days", form({ interval: "0" }), "Repeat Interval Must Be 1–3650 Days."],
    ["an interval of 3651 days", form({ interval: 3651 }), "Repeat Interval Must Be 1–3650 Days."],
    ["an interval with a sign", form({ interval: "+7" }), "Repeat Interval Must Be 1–3650 Days."],
    ["a due date that does not exist", form({ nextDue: "2025-02-30" }), "Choose A Valid Next Due Date."],
    ["a status that is not a boolean", form({ active: "yes" }), "Choose A Valid Plan Status."],
    ["a site of another client", form({ siteId: "other-site" }), "Choose A Site Belonging To This Client."],
    ["a client without an address and no site", form({ clientId: "bare" }), "Add A Client Service Address Or Choose An Existing Site."],
    ["retired equipment", form({ equipmentIds: ["retired"] }), "Choose Valid Active Equipment."],
    ["equipment given twice", form({ equipmentIds: ["eq", "eq"] }), "Choose Valid Active Equipment."],
    ["an employee of another trade", form({ employeeId: "cctv" }), "Choose An Active Employee In This Service Category."],
  ])("refuses %s", (_name, given, message) => {
    const state = fixtureWorkspace();
    state.clients.push({ id: "bare", number: "CLT-0002", name: "No Address" }, { id: "other", number: "CLT-0003", name: "Other" });
    state.sites.push({ id: "other-site", clientId: "other", name: "Other" });
    expect(() => buildMaintenancePlan(state, given, null, NOW)).toThrow(message);
  });

  it("builds a plan at the client's site with its fields", () => {
    const state = fixtureWorkspace();
    const plan = buildMaintenancePlan(state, form({ employeeId: "emp", equipmentIds: ["eq"], notes: "Line 1\nLine 2", extra: "dropped" }), null, NOW);
    expect(plan).toMatchObject({ number: "MNT-0001", name: "Quarterly", siteId: "site", assetId: "", employeeId: "emp", equipmentIds: ["eq"], interval: 30, active: true, notes: "Line 1\nLine 2", updatedAt: NOW });
    expect(plan).not.toHaveProperty("extra");
  });

  it("adds a Main Address site for a client's service address once and reuses it", () => {
    const { state, plan } = withPlan({ clientId: "new" }, (() => {
      const state = fixtureWorkspace();
      state.clients.push({ id: "new", number: "CLT-0002", name: "Saman", addressLine1: "1 Old Rd", city: "Kandy", serviceAddress: { addressLine1: "9 Shop St", addressLine2: "Unit 2", city: "Galle" } });
      return state;
    })());
    const site = state.sites.find((candidate) => candidate.id === plan.siteId);
    expect(site).toMatchObject({ clientId: "new", name: "Main Address", address: "9 Shop St, Unit 2, Galle", addressLine1: "9 Shop St", city: "Galle" });
    const again = act(state, "save", { collection: "maintenance", data: { id: plan.id, interval: 60 } });
    expect(again).toMatchObject({ siteId: plan.siteId, interval: 60, number: plan.number });
    expect(state.sites).toHaveLength(2);
  });

  it("keeps an inactive service, retired equipment and the asset a stored plan already has", () => {
    const { state, plan } = withPlan({ equipmentIds: ["eq"], siteId: "site" });
    state.services[0] = { ...state.services[0], active: false };
    state.equipment = state.equipment.map((item) => ({ ...item, status: "Retired" }));
    const stored = { ...plan, assetId: "asset" };
    expect(buildMaintenancePlan(state, { ...stored, notes: "kept" }, stored, NOW)).toMatchObject({ serviceId: "svc", equipmentIds: ["eq"], assetId: "asset", notes: "kept" });
  });

  it("numbers older plans on the first save of any plan", () => {
    const state = fixtureWorkspace();
    state.maintenance = [
      { id: "p1", name: "Old", clientId: "cl", siteId: "site", serviceId: "svc", interval: 7, nextDue: "2025-01-01" },
      { id: "p2", name: "Older", clientId: "cl", siteId: "site", serviceId: "svc", interval: 7, nextDue: "2025-01-01" },
    ];
    const plan = act(state, "save", { collection: "maintenance", data: { name: "New", clientId: "cl", serviceId: "svc", interval: 7, nextDue: "2025-01-01" } });
    expect(state.maintenance.map((item) => item.number)).toEqual(["MNT-0001", "MNT-0002", "MNT-0003"]);
    expect(plan.number).toBe("MNT-0003");
  });
});

describe("addLocalDays", () => {
  it.each([
    ["2025-01-31", 30, "2025-03-02"],
    ["2024-02-28", 1, "2024-02-29"],
    ["2025-12-31", 1, "2026-01-01"],
    ["2025-03-29", 3650, "2035-03-27"],
  ])("%s plus %i days is %s", (date, days, expected) => {
    expect(addLocalDays(date, days)).toBe(expected);
  });
});
