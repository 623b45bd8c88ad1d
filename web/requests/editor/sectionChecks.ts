// The request editor's checks, numbered by step: 0 Client, 1 Request Details,
// 2-4 Resources & Team (equipment, products, team), 5 Quotation. Each gives
// the first problem of its step with the field to focus, or null.
import { MAX_PRODUCT_ROWS, parseFixed, priceProductLines } from "../../rules/values/amounts";
import { savedClientSnapshot } from "../../rules/requests/customers";
import { assignedEmployeeIssue, employeeHasSkillFor } from "../../rules/people/employees";
import type { Employee } from "../../rules/state/storedRecords";
import { failureMessage } from "../../rules/values/failure";
import { textOf, type JsonRecord } from "../../rules/values/json";
import { MAX_REQUEST_TEXT, PRODUCT_PROVIDERS, REQUEST_PRIORITIES } from "../../rules/requests/requests";
import { applyPricingBasis } from "../../rules/catalogs/serviceRates";
import { validateText } from "../../rules/values/textValidation";
import { requestedVisitFields, requestedVisitIssue, type VisitState } from "../../rules/requests/visits";
import type { RequestForm, RequestState } from "../../rules/requests/requestForm";

export type CheckState = RequestState & VisitState & { employees?: readonly JsonRecord[]; equipment?: readonly JsonRecord[] };

export const MAX_PREFERRED_WINDOW = 180;

/** Where the editor shows a field: the step whose section and card hold it, the control to focus and, for a product, the row to show. */
export interface FieldPlace {
  step: number;
  field: string;
  productRow?: number;
}

/** Where a failed check sends the editor, and its message. */
export interface CheckFailure extends FieldPlace {
  message: string;
}

/** The steps that "Next Section →" checks in each section. */
export const SECTION_STEPS: readonly (readonly number[])[] = [[0], [1], [2, 3, 4], [5]];
/** The order of the checks before a save. */
export const SAVE_STEPS: readonly number[] = [0, 1, 2, 3, 5, 4];

/** The section a step belongs to. */
export function sectionOfStep(step: number): number {
  if (step <= 1) return step;
  return step <= 4 ? 2 : 3;
}

/** The resource card a step belongs to (0 Equipment, 1 Products, 2 Team), or null. */
export function cardOfStep(step: number): number | null {
  return step >= 2 && step <= 4 ? step - 2 : null;
}

/** The element id of a form field of the editor. */
export function requestFieldId(name: string): string {
  return `request-${name}`;
}

/** The element id of the control of a part of the product row at `at`; the product's name is the row's own control. */
export function productControlId(at: number, part: string): string {
  return requestFieldId(part === "query" ? `product-${at}` : `product-${at}-${part}`);
}

type Check = (state: CheckState, form: RequestForm) => Omit<CheckFailure, "step"> | null;

function failing(field: string, work: () => void): Omit<CheckFailure, "step"> | null {
  try {
    work();
    return null;
  } catch (failure) {
    return { message: failureMessage(failure), field: requestFieldId(field) };
  }
}

function textIssue(field: string, value: unknown, label: string, multiline: boolean, maxLength: number, required = false) {
  const message = validateText(value, { label, multiline, maxLength, required });
  return message ? { message, field: requestFieldId(field) } : null;
}

function clientStep(state: CheckState, form: RequestForm) {
  if (!form.clientId) return { message: "Select A Saved Client Or Register A New Client.", field: requestFieldId("client") };
  return failing("client", () => savedClientSnapshot(state, form.clientId));
}

function detailsStep(_state: CheckState, form: RequestForm) {
  if (!form.serviceId || !form.serviceSnapshot) return { message: "Select An Active Service.", field: requestFieldId("service") };
  const issue = textIssue("issue", form.issue, "Problem Or Requested Work", true, MAX_REQUEST_TEXT, true);
  if (issue) return issue;
  if (!(REQUEST_PRIORITIES as readonly unknown[]).includes(form.priority)) return { message: "Choose A Valid Priority.", field: requestFieldId("priority") };
  return failing("date", () => requestedVisitFields(form));
}

function equipmentStep(state: CheckState, form: RequestForm) {
  const field = requestFieldId("equipment");
  const ids = form.equipmentIds;
  if (form.equipmentNeeded && ids.length === 0) return { message: "Select The Required Equipment Or Choose No Company Equipment.", field };
  const active = (id: unknown) => (state.equipment ?? []).some((item) => item.id === id && item.status === "Active");
  if (!Array.isArray(ids) || new Set(ids).size !== ids.length || !ids.every(active)) return { message: "Choose Active Equipment.", field };
  return null;
}

function productsStep(_state: CheckState, form: RequestForm) {
  if (!(PRODUCT_PROVIDERS as readonly unknown[]).includes(form.productProvider)) {
    return { message: "Choose Who Provides The Products.", field: requestFieldId("provider-customer") };
  }
  if (form.productProvider === "company") {
    const rows = form.productLines;
    for (let index = 0; index < Math.min(rows.length, MAX_PRODUCT_ROWS); index += 1) {
      const row = rows[index];
      // Priced with the rows before it, which already passed, so that its message names its number.
      const failed = failing(`product-${index}`, () => priceProductLines(rows.slice(0, index + 1)));
      if (failed) return { ...failed, productRow: index };
      if (row.custom !== true && textOf(row.productId) === "") {
        return { message: "Choose A Registered Product Or Add A Custom Item.", field: requestFieldId(`product-${index}`), productRow: index };
      }
    }
    const together = failing("add-product", () => priceProductLines(rows));
    if (together) return together;
  }
  return textIssue("equipment-notes", form.customerEquipmentNotes, "Customer Equipment Notes", true, MAX_REQUEST_TEXT);
}

/** The duration of the quoted visit in minutes, when the service prices. */
export function quotedMinutes(form: RequestForm): number | null {
  try {
    return form.serviceSnapshot ? applyPricingBasis(form.serviceSnapshot, form, form.pricingBasis).durationHundredths / 100 : null;
  } catch {
    return null;
  }
}

function teamStep(state: CheckState, form: RequestForm) {
  const field = requestFieldId("employee");
  const assigned = assignedEmployeeIssue(state as { employees?: readonly Employee[] }, form.employeeId, true);
  if (assigned) return { message: assigned, field };
  if (form.intakeVersion === 3) {
    const employee = (state.employees ?? []).find((candidate) => candidate.id === form.employeeId) as Employee | undefined;
    if (!employeeHasSkillFor(employee, form.serviceSnapshot)) return { message: "Assign An Employee In The Selected Service Category.", field };
    const slot = { requestedDate: form.requestedDate, requestedTime: form.requestedTime, duration: quotedMinutes(form), employeeId: form.employeeId };
    const visit = requestedVisitIssue(state, slot, { required: true });
    if (visit) return { message: visit, field };
  }
  return (
    textIssue("notes", form.notes, "Additional Notes", true, MAX_REQUEST_TEXT) ??
    textIssue("preferred", form.preferred, "Preferred Visit Window", false, MAX_PREFERRED_WINDOW)
  );
}

function quotationStep(_state: CheckState, form: RequestForm) {
  return (
    failing("equipment-charge", () => parseFixed(form.equipmentCharge || "0", 2, "Equipment Charge")) ??
    failing(form.pricingBasis === "charge" ? "charge" : "duration", () => applyPricingBasis(form.serviceSnapshot ?? {}, form, form.pricingBasis))
  );
}

const STEPS: readonly Check[] = [clientStep, detailsStep, equipmentStep, productsStep, teamStep, quotationStep];

/** The first failing check among the steps, in the order given. */
export function firstFailure(steps: readonly number[], state: CheckState, form: RequestForm): CheckFailure | null {
  for (const step of steps) {
    const failure = STEPS[step](state, form);
    if (failure) return { step, ...failure };
  }
  return null;
}

