// Steps of the workflow on the fixture workspace, for tests that need a
// request, a work order or a plan to start from.
import type { JsonRecord } from "../values/json";
import { reduceWorkspace } from "./reducer";
import { OWNER, fixtureRequestForm, fixtureWorkspace, localDateIn } from "./workspace.fixture";
import type { WorkspaceState } from "../state/workspaceState";

export const act = (state: WorkspaceState, action: string, payload: JsonRecord = {}) => reduceWorkspace(state, action, payload, OWNER) as JsonRecord;

export const saveOrder = (state: WorkspaceState, data: JsonRecord) => act(state, "save", { collection: "orders", data });

export function withRequest(state = fixtureWorkspace(), form: JsonRecord = {}): { state: WorkspaceState; request: JsonRecord } {
  return { state, request: act(state, "request", fixtureRequestForm(form)) };
}

export function withOrder(form: JsonRecord = {}, state = fixtureWorkspace()): { state: WorkspaceState; order: JsonRecord } {
  const { request } = withRequest(state, form);
  return { state, order: act(state, "convert", { id: request.id }) };
}

/** A work order of the fixture's client, without products, scheduled some days from today (negative: in the past). */
export function scheduledOrder(state: WorkspaceState, days: number, time = "09:00", employeeId = "emp"): JsonRecord {
  const customer = { ...(fixtureRequestForm().customer as JsonRecord), addressLine1: "12 Lake Rd", city: "Kandy", postalCode: "20000" };
  const request = act(state, "request", fixtureRequestForm({ clientId: "cl", siteId: "site", customer, productProvider: "customer" }));
  const order = act(state, "convert", { id: request.id });
  return saveOrder(state, { id: order.id, date: localDateIn(days), time, employeeId, status: "Scheduled" });
}

export function completedOrder(state: WorkspaceState, days: number): JsonRecord {
  return saveOrder(state, { id: scheduledOrder(state, days).id, status: "Completed" });
}

export function withPlan(data: JsonRecord = {}, state = fixtureWorkspace()): { state: WorkspaceState; plan: JsonRecord } {
  const plan = act(state, "save", { collection: "maintenance", data: { name: "Quarterly", clientId: "cl", serviceId: "svc", interval: "30", nextDue: "2025-01-31", ...data } });
  return { state, plan };
}
