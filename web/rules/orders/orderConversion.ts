// Converting a service request into its work order: the order carries every
// field of the request, starts unscheduled, and its quoted product lines
// become the material lines that hold stock.
import { formatFixed, isOddAmount, oddAmountRefusal, storedAmount } from "../values/amounts";
import { firstOddNumber, printedNumberRefusal, quotedNumbers } from "./documentAmounts";
import { assignedEmployeeIssue } from "../people/employees";
import { attachEquipment } from "../catalogs/equipment";
import type { Equipment } from "../state/storedRecords";
import { fail } from "../values/failure";
import { isBlank, isRecord, replacedAt, textOf, type JsonRecord } from "../values/json";
import { buildMaterialLines } from "./materials";
import { holdsOddAmount } from "../values/oddAmounts";
import { materialLinesToForm, type MaterialLine } from "../catalogs/productLines";
import { newRecordId, nextRecordNumber } from "../state/recordNumbers";
import { QUOTE_VERSION } from "../requests/requests";
import { isAmountRate } from "../catalogs/serviceRates";
import { serviceVisitFields, workServiceFields, type Service } from "../catalogs/services";
import { allocateStock } from "../catalogs/stock";
import { requestedVisitIssue } from "../requests/visits";
import type { WorkspaceState } from "../state/workspaceState";
import { DEFAULT_VISIT_MINUTES, unscheduledVisitFields } from "./workOrders";

export interface MadeOrder {
  order: JsonRecord;
  /** False when the order already existed and nothing changed. */
  made: boolean;
}

function checkRequestAssignment(state: WorkspaceState, request: JsonRecord): void {
  const hasIntake = request.intakeVersion !== undefined && request.intakeVersion !== null;
  if (request.intakeVersion === 3) {
    const slot = { requestedDate: request.requestedDate, requestedTime: request.requestedTime, duration: request.duration, employeeId: request.employeeId };
    const message = requestedVisitIssue(state, slot, { required: true, ignoreOrderId: request.orderId });
    if (message) fail(message);
  }
  if (hasIntake || !isBlank(request.employeeId)) {
    const message = assignedEmployeeIssue(state, request.employeeId, hasIntake);
    if (message) fail(message);
  }
}

/**
 * Why the request's numbers cannot be carried into a work order: the first
 * quoted number that is not one of its kind (one a request that was never
 * priced holds at all), else a saved service rate that is not one (saving
 * the request again takes it anew from the service); the empty text when
 * every one is.
 */
function conversionAmountIssue(request: JsonRecord, quoted: boolean): string {
  const numbers = quotedNumbers(request);
  const odd = firstOddNumber(quoted ? numbers : numbers.map((number) => ({ ...number, optional: true })));
  if (odd) return printedNumberRefusal(odd, textOf(request.number), "The Request");
  // Once its quoted numbers are read, what is left of a request's stored amounts is its service rate.
  const rate = request.serviceSnapshot;
  const oddRate = quoted ? !(isRecord(rate) && isAmountRate(rate)) : holdsOddAmount("requests", request);
  return oddRate ? oddAmountRefusal("Service Rate", textOf(request.number), "The Request") : "";
}

// The quoted lines as the order keeps them: a purchase cost that is not an amount is not carried over.
function carriedLines(lines: unknown[]): unknown[] {
  return lines.map((line) => (isRecord(line) && isOddAmount(line.purchaseCostCents) ? { ...line, purchaseCostCents: null } : line));
}

/** The work order of a request: the one it has, else a new one added to the state. */
export function convertRequest(state: WorkspaceState, requestId: unknown, now: string, owner: string): MadeOrder {
  const index = state.requests.findIndex((request) => request.id === requestId);
  if (isBlank(requestId) || index < 0) fail("Request not found");
  const request: JsonRecord = state.requests[index];
  const existing = isBlank(request.orderId) ? undefined : state.orders.find((order) => order.id === request.orderId);
  if (existing) return { order: existing, made: false };
  checkRequestAssignment(state, request);
  const quoted = request.quoteVersion === QUOTE_VERSION;
  // The order agrees to the quotation's amounts: one that is not an amount is asked for in the request first.
  const amountIssue = conversionAmountIssue(request, quoted);
  if (amountIssue) fail(amountIssue);
  const service = (state.services as Service[]).find((candidate) => candidate.id === request.serviceId);
  const snapshotName = isRecord(request.serviceSnapshot) ? textOf(request.serviceSnapshot.name) : "";
  const serviceName = snapshotName || textOf(service?.name) || "Service visit";
  const order: JsonRecord = {
    ...request,
    id: newRecordId(),
    number: nextRecordNumber(state.orders as JsonRecord[], "WO", "afterHyphen"),
    requestId: request.id,
    ...(Array.isArray(request.productLines) ? { productLines: carriedLines(request.productLines) } : {}),
    quotedEquipmentChargeCents: storedAmount(request.equipmentChargeCents) ?? 0,
    ...(quoted ? { duration: request.duration, price: Number(formatFixed(request.serviceChargeCents, 2)) } : serviceVisitFields(service, DEFAULT_VISIT_MINUTES)),
    serviceName,
    ...unscheduledVisitFields(now, owner),
  };
  delete order.orderId;
  if (service) Object.assign(order, workServiceFields(service), { serviceName });
  const quotedLines: MaterialLine[] = Array.isArray(request.productLines) ? request.productLines : [];
  order.materialLines = buildMaterialLines(state, materialLinesToForm(order), quotedLines);
  const equipment = state.equipment as Equipment[];
  const attached: unknown[] = Array.isArray(request.equipmentIds) ? request.equipmentIds : [];
  if (attached.some((id) => equipment.find((item) => item.id === id)?.status !== "Active")) fail("Choose Active Equipment.");
  attachEquipment(state, order, request);
  const saved = allocateStock(state, order, null);
  state.orders = [...state.orders, saved as unknown as (typeof state.orders)[number]];
  state.requests = replacedAt(state.requests, index, { ...state.requests[index], orderId: saved.id as string });
  return { order: saved, made: true };
}
