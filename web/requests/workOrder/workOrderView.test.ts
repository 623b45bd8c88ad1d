import { describe, expect, it } from "vitest";
import { saveOrder, withOrder } from "../../rules/workspace/workflow.fixture";
import { localDateIn } from "../../rules/workspace/workspace.fixture";
import { orderToForm } from "../../rules/orders/orderSave";
import { assignmentHelp, billingPreview, employeeChoices, pricingHelp } from "./workOrderView";

describe("the work-order view", () => {
  it("previews the agreed quotation with the draft's products and the typed equipment charge", () => {
    const { state, order } = withOrder();
    const form = { ...orderToForm(order), equipmentCharge: "100", materialDraft: [{ id: "row1", productId: "gas", custom: false, quantity: "1", unitPrice: "2500" }] };
    expect(billingPreview(state, form).invoice).toMatchObject({ serviceChargeCents: 225000, productsSubtotalCents: 250000, equipmentChargeCents: 10000, grandTotalCents: 485000 });
  });

  it("gives the preview's message when it cannot price the order", () => {
    const { state, order } = withOrder();
    state.services[0] = { ...state.services[0], pricingType: "Fixed Rate", standardFeeCents: null };
    const form = { ...orderToForm(order), workServiceId: "svc2", catalogServiceSnapshot: undefined, serviceId: "svc", quoteVersion: 1 };
    state.services.push({ ...state.services[0], id: "svc2", name: "Gas Refill" });
    expect(billingPreview(state, form)).toEqual({ invoice: null, error: "Enter A Standard Fee For This Service." });
  });

  it("marks an employee with a clashing visit unavailable, unless it is the order's own", () => {
    const { state, order } = withOrder();
    const date = localDateIn(3);
    const other = withOrder({}, state).order;
    saveOrder(state, { id: other.id, date, time: "10:00", employeeId: "emp", status: "Scheduled" });
    const form = { ...orderToForm(order), workServiceId: "hourly", serviceName: "AC Servicing", date, time: "10:30", duration: 60 };
    const [sunil] = employeeChoices(state, form);
    expect(sunil).toMatchObject({ id: "emp", label: "Sunil · Unavailable", disabled: true });
    const own = employeeChoices(state, { ...form, employeeId: "emp" });
    expect(own[0].disabled).toBe(false);
    expect(assignmentHelp({ ...form, employeeId: "emp" }, own)).toBe("Employee Has An Overlapping Visit. Choose Another Employee Or Time.");
    expect(assignmentHelp(form, own)).toBe("Assign an employee matching this service.");
  });

  it("asks for another employee when the order's own was removed, offering the others", () => {
    const { state, order } = withOrder();
    const form = { ...orderToForm(order), workServiceId: "hourly", serviceName: "AC Servicing", date: localDateIn(3), time: "10:30", duration: 60, employeeId: "emp-removed" };
    const choices = employeeChoices(state, form);
    expect(choices.map((choice) => choice.id)).toEqual(["emp"]);
    expect(assignmentHelp(form, choices)).toBe("Assign an employee matching this service.");
  });

  it.each<[string, Record<string, unknown>, string]>([
    ["a time that is no time", { time: "25:00" }, "Choose A Valid Requested Date And Time."],
    ["a time stored as a number", { time: 1000 }, "Choose A Valid Requested Date And Time."],
    ["a length that is no length", { duration: -5 }, "Service Duration Must Be Between 0.01 And 1440 Minutes."],
    ["a visit outside the opening hours", { time: "23:00" }, "Requested Visit Falls Outside Business Opening Hours."],
  ])("makes nobody unavailable for %s, which the assignment's help names", (_name, visit, issue) => {
    const { state, order } = withOrder();
    state.settings = { ...state.settings, enforceHours: true };
    const form = { ...orderToForm(order), workServiceId: "hourly", serviceName: "AC Servicing", date: localDateIn(3), time: "10:00", duration: 60, ...visit };
    const choices = employeeChoices(state, { ...form, employeeId: "emp" });
    expect(choices.map(({ label, disabled }) => ({ label, disabled }))).toEqual([{ label: "Sunil", disabled: false }]);
    expect(assignmentHelp({ ...form, employeeId: "emp" }, choices)).toBe(issue);
  });

  it.each([
    ["the quoted service", { quoteVersion: 1, serviceId: "svc", workServiceId: "" }, "The agreed quotation determines the service charge. Labor hours record actual work."],
    ["a replaced service", { quoteVersion: 1, serviceId: "svc", workServiceId: "hourly" }, "Service pricing follows the selected fixed fee or employee hourly rate."],
    ["an order without a quotation", { serviceId: "svc" }, "Service pricing follows the selected fixed fee or employee hourly rate."],
  ])("explains the pricing of %s", (_name, form, help) => {
    expect(pricingHelp(form)).toBe(help);
  });
});
