import { describe, expect, it } from "vitest";
import type { JsonRecord } from "../../rules/values/json";
import { requestWorkspace } from "../../rules/requests/requests.fixture";
import { requestToForm, type RequestForm } from "../../rules/requests/requestForm";
import { chooseClient, chooseService } from "./requestForm";
import { firstFailure, SAVE_STEPS, SECTION_STEPS } from "./sectionChecks";
import { rememberedTeamChoices, teamChoices, teamSlotOf } from "./teamChoices";

const state = requestWorkspace();
const template = { clientId: "", priority: "Normal", issue: "", serviceId: "" };

/** A new request that passes every check: a client, a service, a date, a fitting employee. */
function complete(overrides: Partial<RequestForm> = {}): RequestForm {
  const withClient = chooseClient(state, requestToForm(state, template), state.clients[0]).form;
  const withService = chooseService(withClient, state.services[0] as JsonRecord);
  return { ...withService, issue: "AC not cooling", requestedDate: "2031-03-04", employeeId: "emp", ...overrides };
}

describe("section checks", () => {
  it.each([
    { name: "no client", form: complete({ clientId: "" }), step: 0, message: "Select A Saved Client Or Register A New Client." },
    { name: "no service", form: complete({ serviceId: "" }), step: 1, message: "Select An Active Service." },
    { name: "no issue", form: complete({ issue: " " }), step: 1, message: "Problem Or Requested Work Is Required." },
    { name: "a bad priority", form: complete({ priority: "Soon" }), step: 1, message: "Choose A Valid Priority." },
    { name: "a strict request without a date", form: complete({ requestedDate: "" }), step: 1, message: "Choose A Requested Date." },
    { name: "equipment needed, none chosen", form: complete({ equipmentNeeded: true }), step: 2, message: "Select The Required Equipment Or Choose No Company Equipment." },
    { name: "retired equipment", form: complete({ equipmentNeeded: true, equipmentIds: ["retired"] }), step: 2, message: "Choose Active Equipment." },
    { name: "repeated equipment", form: complete({ equipmentNeeded: true, equipmentIds: ["eq", "eq"] }), step: 2, message: "Choose Active Equipment." },
    { name: "no provider", form: complete({ productProvider: "" }), step: 3, message: "Choose Who Provides The Products." },
    {
      name: "the second row names no product",
      form: complete({ productProvider: "company", productLines: [{ id: "a", productId: "gas", custom: false, quantity: "1", unitPrice: "1" }, { id: "b", productId: "", custom: false, quantity: "1", unitPrice: "1" }] }),
      step: 3, message: "Choose A Registered Product Or Add A Custom Item.", productRow: 1,
    },
    {
      name: "the second row does not price and names its number",
      form: complete({ productProvider: "company", productLines: [{ id: "a", productId: "gas", custom: false, quantity: "1", unitPrice: "1" }, { id: "b", productId: "gas", custom: false, quantity: "0", unitPrice: "1" }] }),
      step: 3, message: "Product 2 quantity must be at least 0.001.", productRow: 1,
    },
    { name: "a row that is not an object", form: complete({ productProvider: "company", productLines: [null as unknown as JsonRecord] }), step: 3, message: "Product 1: choose a registered product or explicitly add a custom item.", productRow: 0 },
    { name: "no employee", form: complete({ employeeId: "" }), step: 4, message: "Assign An Employee." },
    { name: "a strict request with an employee of another trade", form: complete({ employeeId: "cctv" }), step: 4, message: "Assign An Employee In The Selected Service Category." },
    { name: "a legacy request may take an employee of another trade", form: complete({ employeeId: "cctv", intakeVersion: 2 }), step: null, message: null },
    { name: "an unparsable equipment charge", form: complete({ equipmentNeeded: true, equipmentIds: ["eq"], equipmentCharge: "x" }), step: 5, message: "Equipment Charge must be a valid non-negative number." },
    { name: "an unparsable duration", form: complete({ duration: "x" }), step: 5, message: "Service duration must be a valid non-negative number.", field: "request-duration" },
    {
      name: "an empty charge on a form priced by its charge",
      form: complete({ pricingBasis: "charge", serviceCharge: "" }), step: 5, message: "Service charge must be a valid non-negative number.", field: "request-charge",
    },
    { name: "a complete request", form: complete(), step: null, message: null },
  ])("$name", ({ form, step, message, productRow, field }) => {
    const failure = firstFailure(SAVE_STEPS, state, form);
    expect(failure?.step ?? null).toBe(step);
    expect(failure?.message ?? null).toBe(message);
    if (productRow !== undefined) expect(failure?.productRow).toBe(productRow);
    if (field !== undefined) expect(failure?.field).toBe(field);
  });

  it("each section checks only its own steps", () => {
    const form = complete({ clientId: "", issue: "" });
    expect(firstFailure(SECTION_STEPS[1], state, form)?.message).toBe("Problem Or Requested Work Is Required.");
    expect(firstFailure(SECTION_STEPS[2], state, form)).toBeNull();
  });
});

describe("team choices", () => {
  const busy = { ...state, orders: [{ id: "o1", employeeId: "emp", date: "2031-03-04", time: "10:00", duration: 60, status: "Scheduled", visitStatus: "Active" }] };

  it.each([
    { name: "no service: nobody", form: complete({ serviceId: "", employeeId: "" }), showAll: false, choices: [], status: ["No active employees match this service. Add the relevant specialization in Employees."] },
    {
      name: "no service on a legacy request keeps its employee",
      form: complete({ serviceId: "", employeeId: "cctv", intakeVersion: 2 }), showAll: false, choices: [["cctv", ""]],
      status: ["No time requested. Availability will be checked when the visit is scheduled."],
    },
    { name: "no service on a strict request lists nobody, not even its employee", form: complete({ serviceId: "", employeeId: "emp" }), showAll: false, choices: [], status: ["No active employees match this service. Add the relevant specialization in Employees.", "No time requested. Availability will be checked when the visit is scheduled."] },
    { name: "a fitting employee, no time", form: complete(), showAll: false, choices: [["emp", ""]], status: ["No time requested. Availability will be checked when the visit is scheduled."] },
    {
      name: "the only fitting employee is busy at that time",
      form: complete({ requestedTime: "10:30" }), showAll: false, choices: [["emp", "Employee Has An Overlapping Visit. Choose Another Employee Or Time."]],
      status: ["All matching employees are unavailable for this window. Choose another date or time.", "Employee Has An Overlapping Visit. Choose Another Employee Or Time."],
    },
    { name: "free after the other visit", form: complete({ requestedTime: "11:00" }), showAll: false, choices: [["emp", ""]], status: ["Available for the requested window. The visit is confirmed when scheduled."] },
    { name: "show all is ignored on a strict request", form: complete({ employeeId: "" }), showAll: true, choices: [["emp", ""]], status: [] },
    { name: "show all offers everyone on a legacy request", form: complete({ employeeId: "", intakeVersion: 2 }), showAll: true, choices: [["emp", ""], ["cctv", ""]], status: [] },
  ])("$name", ({ form, showAll, choices, status }) => {
    const team = teamChoices(busy, teamSlotOf(form, showAll));
    expect(team.choices.map((choice) => [choice.id, choice.unavailable])).toEqual(choices);
    expect(team.status).toEqual(status);
  });

  it("works a slot out once: typing elsewhere in the form asks again for free", () => {
    const remembered = rememberedTeamChoices();
    const first = remembered(busy, teamSlotOf(complete(), false));
    expect(remembered(busy, teamSlotOf(complete({ issue: "Typed more", notes: "n" }), false))).toBe(first);
    expect(remembered(busy, teamSlotOf(complete({ requestedTime: "11:00" }), false))).not.toBe(first);
  });
});
