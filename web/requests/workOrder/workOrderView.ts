// What the work-order dialog shows beside the form: the billing preview, the
// employees and services to choose from with their help lines, and the saved
// order's details. Pure over the workspace state and the form.
import { parseFixed, storedAmount, storedMoneyText } from "../../rules/values/amounts";
import { invoicePdfRefusal } from "../../rules/orders/documentAmounts";
import { joinAddress } from "../../rules/requests/customers";
import type { Employee } from "../../rules/state/storedRecords";
import { employeeHasSkillFor } from "../../rules/people/employees";
import { failureMessage } from "../../rules/values/failure";
import { buildInvoice, type Invoice } from "../../rules/orders/invoices";
import { isBlank, isRecord, textOf, type JsonRecord } from "../../rules/values/json";
import { buildMaterialLines } from "../../rules/orders/materials";
import { workServiceIdOf } from "../../rules/orders/orderFinality";
import { materialLinesToForm, orderMaterialLines } from "../../rules/catalogs/productLines";
import { QUOTE_VERSION } from "../../rules/requests/requests";
import { zoneForCity } from "../../rules/catalogs/serviceZones";
import { storedNumberText } from "../../rules/values/storedNumbers";
import { requestedVisitIssue } from "../../rules/requests/visits";
import type { WorkspaceState } from "../../rules/state/workspaceState";
import { shownMember, WORK_ORDER_SCHEMA } from "../../rules/state/recordSchemas";
import type { WorkOrderForm } from "./workOrderForm";

export interface BillingPreview {
  invoice: Invoice | null;
  error: string;
}

/** The invoice the form would give now, or the message of why it cannot be priced. */
export function billingPreview(state: WorkspaceState, form: WorkOrderForm): BillingPreview {
  try {
    const draft = Array.isArray(form.materialDraft) ? (form.materialDraft as JsonRecord[]) : materialLinesToForm(form);
    const order = {
      ...form,
      equipmentChargeCents: parseFixed(isBlank(form.equipmentCharge) ? "0" : form.equipmentCharge, 2, "Equipment Charge"),
      materialLines: buildMaterialLines(state, draft, orderMaterialLines(form)),
    };
    // An issued invoice holding a figure that is not one is named rather than shown with a gap.
    const refusal = invoicePdfRefusal(order);
    return refusal ? { invoice: null, error: refusal } : { invoice: buildInvoice(state, order, true), error: "" };
  } catch (failure) {
    return { invoice: null, error: failureMessage(failure) };
  }
}

/** The billing figures of a preview as money texts; empty when it failed, and each one of a stored invoice that is not an amount. */
export function billingFigures(preview: BillingPreview): { service: string; equipment: string; products: string; total: string; hasEquipment: boolean } {
  const invoice = preview.invoice;
  if (!invoice) return { service: "", equipment: "", products: "", total: "", hasEquipment: false };
  const money = (cents: unknown) => storedMoneyText(cents, invoice.currency);
  return {
    service: money(invoice.serviceChargeCents),
    equipment: money(invoice.equipmentChargeCents),
    products: money(invoice.productsSubtotalCents),
    total: money(invoice.grandTotalCents),
    hasEquipment: (storedAmount(invoice.equipmentChargeCents) ?? 0) > 0,
  };
}

/** The service the form is worked under: the catalog's, else what the order kept of it. */
export function chosenService(state: WorkspaceState, form: WorkOrderForm): { id: string; name: string } | null {
  const id = workServiceIdOf(form);
  if (id === "") return null;
  const service = state.services.find((candidate) => candidate.id === id);
  if (service) return { id, name: textOf(service.name) };
  const snapshot = isRecord(form.catalogServiceSnapshot) ? form.catalogServiceSnapshot : null;
  return { id, name: textOf(snapshot?.name) || textOf(form.serviceName) };
}

/** The active services, and the order's own when it is no longer active. */
export function serviceChoices(state: WorkspaceState, form: WorkOrderForm): Array<{ id: string; name: string }> {
  const active = state.services.filter((service) => service.active !== false).map((service) => ({ id: service.id, name: textOf(service.name) }));
  const own = chosenService(state, form);
  return own && !active.some((service) => service.id === own.id) ? [...active, own] : active;
}

export interface EmployeeChoice {
  id: string;
  label: string;
  disabled: boolean;
  issue: string;
}

/**
 * The employees who fit the chosen service, and the order's own. With a visit
 * date, each is checked for the visit; what stands against the visit itself
 * (its time, its length, the opening hours) is every choice's issue but makes
 * none of them unavailable.
 */
export function employeeChoices(state: WorkspaceState, form: WorkOrderForm): EmployeeChoice[] {
  const service = chosenService(state, form);
  const current = textOf(form.employeeId);
  const candidates = state.employees.filter(
    (employee: Employee) => employee.id === current || (employee.active !== false && service !== null && employeeHasSkillFor(employee, service)),
  );
  const issueFor = (employeeId: string) =>
    isBlank(form.date)
      ? ""
      : (requestedVisitIssue(state, { requestedDate: form.date, requestedTime: form.time, duration: form.duration, employeeId }, { ignoreOrderId: form.id }) ?? "");
  const visitIssue = issueFor("");
  return candidates.map((employee) => {
    const own = visitIssue === "" ? issueFor(employee.id) : "";
    const name = textOf(employee.name);
    return { id: employee.id, label: own ? `${name} · Unavailable` : name, disabled: own !== "" && employee.id !== current, issue: visitIssue || own };
  });
}

/** The help line under the assignment. */
export function assignmentHelp(form: WorkOrderForm, choices: readonly EmployeeChoice[]): string {
  const current = textOf(form.employeeId);
  // An employee whose record is gone is no choice: the order needs another.
  const chosen = choices.find((choice) => choice.id === current);
  if (chosen === undefined) return "Assign an employee matching this service.";
  if (chosen.issue) return chosen.issue;
  if (!isBlank(form.date) && !isBlank(form.time)) return "Available for the selected visit.";
  return "Availability is checked when the visit date and time are scheduled.";
}

/** The help line on how the service is priced. */
export function pricingHelp(form: WorkOrderForm): string {
  const quoted = form.quoteVersion === QUOTE_VERSION && (isBlank(form.workServiceId) || form.workServiceId === form.serviceId);
  return quoted
    ? "The agreed quotation determines the service charge. Labor hours record actual work."
    : "Service pricing follows the selected fixed fee or employee hourly rate.";
}

const byId = (list: readonly JsonRecord[] | undefined, id: unknown): JsonRecord | undefined =>
  typeof id === "string" && id !== "" ? (list ?? []).find((record) => record.id === id) : undefined;

/** The client's name, the service address and the zone of the visit card. */
export function visitPlace(state: WorkspaceState, order: JsonRecord): { client: string; address: string; zone: string } {
  const snapshot = isRecord(order.customerSnapshot) ? order.customerSnapshot : null;
  const client = byId(state.clients, order.clientId);
  const site = byId(state.sites, order.siteId);
  const zone = zoneForCity(state.serviceZones, textOf(snapshot?.city) || textOf(client?.city));
  return {
    client: textOf(snapshot?.name) || textOf(client?.name),
    address: (snapshot ? joinAddress(snapshot) : "") || textOf(site?.address),
    zone: textOf(zone?.name),
  };
}

// A day and time of an order as shown; a date that is no day or a time past the day reads as none, and a time without a day shows nothing.
function slot(order: JsonRecord, date: string, time: string): string {
  const day = shownMember(WORK_ORDER_SCHEMA, order, date);
  return day === "" ? "" : [day, shownMember(WORK_ORDER_SCHEMA, order, time)].filter((part) => part !== "").join(" ");
}

/** The assigned employee's name: the quotation's copy when it names the order's employee, else the employee record's. */
function assignedEmployeeName(state: WorkspaceState, order: JsonRecord): string {
  const quotation = isRecord(order.quotation) ? order.quotation : null;
  const quoted = quotation && isRecord(quotation.assignedEmployee) ? quotation.assignedEmployee : null;
  if (quoted && quoted.id === order.employeeId && !isBlank(order.employeeId)) return textOf(quoted.name);
  return textOf(byId(state.employees, order.employeeId)?.name);
}

/** The "Saved details" of the summary, empty values included (the card leaves them out). */
export function savedDetails(state: WorkspaceState, order: JsonRecord): Array<[string, string]> {
  const place = visitPlace(state, order);
  const catalog = isRecord(order.catalogServiceSnapshot) ? order.catalogServiceSnapshot : null;
  const quoted = isRecord(order.serviceSnapshot) ? order.serviceSnapshot : null;
  return [
    ["Client", place.client],
    ["Service address", place.address],
    ["Service", textOf(catalog?.name) || textOf(quoted?.name) || textOf(order.serviceName)],
    ["Requested visit", slot(order, "requestedDate", "requestedTime")],
    ["Scheduled visit", slot(order, "date", "time")],
    ["Assigned employee", assignedEmployeeName(state, order)],
    ["Duration", storedNumberText("duration", order.duration, " minutes")],
    ["Reported issue", textOf(order.issue)],
    ["Work completed", textOf(order.findings)],
    ["Additional notes", textOf(order.notes)],
    ["Follow-up actions", textOf(order.followup)],
  ];
}
