import { describe, expect, it } from "vitest";
import { PNG_DATA } from "../../rules/requests/requests.fixture";
import { orderToForm } from "../../rules/orders/orderSave";
import { withVisitDate, withWorkService } from "./workOrderForm";

describe("the work-order form", () => {
  it("starts from the saved order with the editor's fields", () => {
    const lists = { checklist: [], parts: [], photos: [] };
    expect(orderToForm({ id: "o", equipmentIds: ["eq"], equipmentChargeCents: 150050, findings: null, ...lists })).toEqual({
      id: "o", equipmentIds: ["eq"], equipmentChargeCents: 150050, attachments: [], equipmentNeeded: true, equipmentCharge: "1500.50",
      notes: "", findings: "", followup: "", actionInstructions: "", labor: 0, materialDraft: [], ...lists,
    });
    expect(orderToForm({ id: "o", equipmentChargeCents: 0, ...lists })).toMatchObject({ equipmentNeeded: false, equipmentCharge: "" });
  });

  // Lists another tool left holding what is not of their kind: the form offers what is, which a save stores.
  it.each([
    ["parts that are no list", { parts: "x" }, { parts: [] }],
    ["a part with no name beside a sound one", { parts: [{ quantity: 1 }, { name: "Belt", quantity: 2 }] }, { parts: [{ name: "Belt", quantity: 2 }] }],
    ["a photo that is no image beside one that is", { photos: ["x", PNG_DATA] }, { photos: [PNG_DATA] }],
    ["a checklist that is no list", { checklist: "x" }, { checklist: [] }],
    ["sound lists", { parts: [{ name: "Belt", quantity: 2 }], photos: [PNG_DATA], checklist: [{ text: "Clean", done: true }] }, null],
  ])("offers, of %s, the entries of their kind", (_name, odd, offered) => {
    const order = { id: "o", checklist: [], parts: [], photos: [], ...odd };
    expect(orderToForm(order)).toMatchObject(offered ?? odd);
  });

  it.each([
    ["the first date of an unscheduled order takes the default status", { status: "Unscheduled", date: "" }, "On Hold"],
    ["a new date of an order that had one keeps its status", { status: "Unscheduled", date: "2026-01-04" }, "Unscheduled"],
    ["a first date of an order in another status keeps it", { status: "In Progress", date: "" }, "In Progress"],
  ])("%s", (_name, form, status) => {
    expect(withVisitDate(form, "2026-01-05", "On Hold")).toEqual({ ...form, date: "2026-01-05", status });
  });

  it("takes another service's fields and clears the employee; the same service changes nothing", () => {
    const service = { id: "hourly", number: "SRV-0002", name: "AC Servicing", duration: 60, price: 0, pricingType: "Hourly Labor", defaultInstructions: "Clean filters; Check gas" };
    const form = { serviceId: "svc", employeeId: "emp" };
    expect(withWorkService(form, service)).toMatchObject({
      workServiceId: "hourly", serviceName: "AC Servicing", employeeId: "", actionInstructions: "Clean filters; Check gas",
      checklist: [{ text: "Clean filters", done: false }, { text: "Check gas", done: false }],
    });
    expect(withWorkService({ ...form, workServiceId: "hourly" }, service)).toEqual({ ...form, workServiceId: "hourly" });
  });
});
