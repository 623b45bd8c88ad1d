// Every check refuses with one value: the message the owner reads, the keys
// of the fields it speaks of, and its kind. Each row runs a rule as its
// screen does and reads the refusal it raises.
import { describe, expect, it } from "vitest";
import { toError } from "../transport/bridgeCall";
import { WORKSPACE_CHANGED } from "../values/failure";
import { codedRejection } from "../transport/bridge.fixture";
import { buildClient, clientToForm } from "../people/clients";
import { addCalendarDays, colomboToday } from "../values/dates";
import { conflictRefusal, isChangedElsewhere } from "../editing/editingRoad";
import { buildEmployee, employeeToForm } from "../people/employees";
import { buildEquipment } from "../catalogs/equipment";
import { refusalOf, type Refusal } from "../values/failure";
import { checkOrderMaterials } from "../orders/orderChecks";
import { buildProduct, productToForm } from "../catalogs/products";
import { buildService } from "../catalogs/services";
import { buildServiceZone } from "../catalogs/serviceZones";
import { changedSettings, type BusinessSettings } from "../state/settings";
import { act, saveOrder, withOrder, withRequest } from "../workspace/workflow.fixture";
import { fixtureWorkspace, localDateIn } from "../workspace/workspace.fixture";

/** The refusal `run` raises; none when it passes. */
function refusalOfRun(run: () => unknown): Refusal | null {
  try {
    run();
    return null;
  } catch (failure) {
    return refusalOf(failure);
  }
}

const service = { name: "AC Service", pricingType: "Fixed Rate" };
const zone = { name: "Zone A", cities: ["Kandy"], notes: "" };
const visit = (date: string, time: string, employeeId = "emp") => {
  const { state, request } = withRequest();
  return () => act(state, "scheduleVisit", { kind: "requests", id: request.id, date, time, employeeId });
};
const settings = () => fixtureWorkspace().settings as BusinessSettings;

describe("the refusal of each check names its field", () => {
  it.each<[string, () => unknown, string]>([
    ["a client of no type", () => buildClient({ ...clientToForm({}), clientType: "" }, null, [], {}), "clientType"],
    ["an employee without a name", () => buildEmployee({ ...employeeToForm({}), name: "" }, null, [], {}), "name"],
    ["equipment without a name", () => buildEquipment({ name: "" }, null, []), "name"],
    ["a product without a name", () => buildProduct({ ...productToForm({}), name: "" }, null, []), "name"],
    ["a service without a name", () => buildService({ ...service, name: " " }, null, []), "name"],
    ["a service of no pricing type", () => buildService({ ...service, pricingType: "Free" }, null, []), "pricingType"],
    ["a service's fee that is no amount", () => buildService({ ...service, standardFee: "lots" }, null, []), "standardFee"],
    ["a service's duration over a day", () => buildService({ ...service, estimatedDuration: "1441" }, null, []), "estimatedDuration"],
    ["a service's duration that is no number", () => buildService({ ...service, estimatedDuration: "long" }, null, []), "estimatedDuration"],
    ["a service's instructions over their limit", () => buildService({ ...service, defaultInstructions: "x".repeat(10_001) }, null, []), "defaultInstructions"],
    ["a zone without a name", () => buildServiceZone({ ...zone, name: "" }, null, []), "name"],
    ["a zone's notes over their limit", () => buildServiceZone({ ...zone, notes: "x".repeat(10_001) }, null, []), "notes"],
    ["a zone without a city", () => buildServiceZone({ ...zone, cities: [] }, null, []), "cities"],
    ["a zone of no status", () => buildServiceZone({ ...zone, active: "yes" }, null, []), "active"],
    ["a business phone of two digits", () => changedSettings(settings(), { phone: "12" }), "phone"],
    ["a business e-mail that is none", () => changedSettings(settings(), { email: "owner@" }), "email"],
    ["a visit on a past day", visit(addCalendarDays(colomboToday(), -1), "10:00"), "date"],
    ["a visit today without a time", visit(colomboToday(), ""), "time"],
    ["a visit by no employee", visit(colomboToday(), "23:59", "nobody"), "employeeId"],
    [
      "a work order completed with a warranty line not yet supplied",
      () => {
        const { state, order } = withOrder();
        saveOrder(state, { id: order.id, date: localDateIn(-1), time: "10:00", employeeId: "emp", status: "Scheduled" });
        return saveOrder(state, { id: order.id, status: "Completed", materialDraft: [{ productId: "inv", custom: false, quantity: "1", unitPrice: "90000" }] });
      },
      "materialDraft",
    ],
    ["a work order's stored line of a quantity that is none", () => checkOrderMaterials({ number: "WO-0001", materialLines: [{ id: "l1", quantityMillis: 1.5 }] }, new Map()), "materialLines"],
  ])("%s", (_name, run, field) => {
    const refusal = refusalOfRun(run);
    expect(refusal?.message).not.toBe("");
    expect(refusal).toMatchObject({ fields: [field], kind: "check" });
  });
});

describe("a refusal because another writer stored first", () => {
  const CONFLICT = "Another window changed Copies To Keep while you edited it. Nothing was saved.";
  it.each<[string, unknown, Refusal]>([
    ["the store's refusal of a stale view", codedRejection(WORKSPACE_CHANGED, "stale"), { message: WORKSPACE_CHANGED, fields: [], kind: "stale" }],
    ["the backup preferences' conflict", codedRejection(CONFLICT, "conflict", ["keep"]), { message: CONFLICT, fields: ["keep"], kind: "conflict" }],
    ["any other failure of the program", "Workspace not found", { message: "Workspace not found", fields: [], kind: "check" }],
    ["the stale view's words without its code", new Error(WORKSPACE_CHANGED), { message: WORKSPACE_CHANGED, fields: [], kind: "check" }],
  ])("is told by its code: %s", (_name, rejection, expected) => {
    expect(refusalOf(toError(rejection))).toEqual(expected);
    expect(isChangedElsewhere(toError(rejection))).toBe(expected.kind !== "check");
  });

  it("names the fields both windows changed", () => {
    const refusal = conflictRefusal([
      { field: "name", stored: "A", typed: "B" },
      { field: "notes", stored: "", typed: "x" },
    ]);
    expect(refusalOf(refusal)).toEqual({ message: expect.stringMatching(/^Another window changed Name and Notes while/), fields: ["name", "notes"], kind: "conflict" });
  });
});
