// The workspace reducer: every change of the workflow records is one action,
// applied to the state with the business rules. A failing action leaves the
// given state as it was; a successful one leaves it changed in place.
import { timestampOf } from "../values/dates";
import { fail } from "../values/failure";
import { isBlank, isRecord, replacedAt, textOf, type JsonRecord } from "../values/json";
import { buildInvoice } from "../orders/invoices";
import { generateMaintenanceVisit } from "../schedule/maintenance";
import { convertRequest } from "../orders/orderConversion";
import { newClientPassCode, nextRecordNumber } from "../state/recordNumbers";
import { intakeRecord } from "./workflowIntake";
import { offerRole, saveRecord } from "./recordSave";
import { buildServiceRequest } from "../requests/requests";
import { changedSettings } from "../state/settings";
import { checkRecordTexts } from "../values/textValidation";
import { editedPart } from "../values/editedPart";
import { scheduleVisit } from "../schedule/visitScheduling";
import { orderVisitSpan } from "../requests/visits";
import { checkChangedWorkspaceState } from "./workspaceChangeCheck";
import { upgradeStateCollections, type WorkspaceState } from "../state/workspaceState";

export const WORKFLOW_ACTIONS = [
  "invoice", "request", "intake", "settings", "role", "promote", "convert", "scheduleVisit", "generate", "save",
] as const;
export type WorkflowActionName = (typeof WORKFLOW_ACTIONS)[number];

/** A workflow action: its name and JSON payload. */
export interface WorkspaceAction {
  action: WorkflowActionName;
  payload: JsonRecord;
}

const PASSES_FOR_PROMOTION = 3;

interface ActionContext {
  /** The working copy the action changes. */
  state: WorkspaceState;
  /** The state as it was given, which the check compares records with. */
  stored: WorkspaceState;
  payload: JsonRecord;
  now: string;
  owner: string;
}

type ActionRule = (context: ActionContext) => unknown;

// Lists and records are replaced, never changed in place, so a copy of the
// top level is enough to apply an action without touching the given state.
function workingCopy(state: WorkspaceState): WorkspaceState {
  return { ...state };
}

function checked<T>({ state, stored }: ActionContext, result: T): T {
  checkChangedWorkspaceState(state, stored);
  return result;
}

function invoiceOrder(context: ActionContext): JsonRecord {
  const { state, payload, now } = context;
  const index = state.orders.findIndex((order) => order.id === payload.id);
  if (isBlank(payload.id) || index < 0) fail("Work Order Not Found.");
  const stored = state.orders[index];
  const order = isRecord(stored.invoice) ? stored : { ...stored, invoice: buildInvoice(state, stored, false, now) };
  state.orders = replacedAt(state.orders, index, order);
  return checked(context, order);
}

function reviseRequest(context: ActionContext): JsonRecord {
  const { state, payload } = context;
  const index = isBlank(payload.id) ? -1 : state.requests.findIndex((request) => request.id === payload.id);
  if (!isBlank(payload.id) && index < 0) fail("Request not found");
  const stored = index < 0 ? undefined : state.requests[index];
  const request = buildServiceRequest(state, payload, stored, nextRecordNumber(state.requests as JsonRecord[], "REQ", "afterHyphen"));
  state.requests = stored ? replacedAt(state.requests, index, request) : [...state.requests, request];
  return checked(context, request);
}

function changeSettings(context: ActionContext): JsonRecord {
  const { state, payload } = context;
  state.settings = changedSettings(state.settings, payload);
  return checked(context, state.settings);
}

// A role is offered once, whatever its spelling: the stored spelling wins.
function addRole({ state, payload }: ActionContext): string {
  const name = textOf(payload.name).trim();
  if (name === "") fail("Role is required");
  return offerRole(state, name);
}

function hasPastCompletedVisits(state: WorkspaceState, clientId: string, now: number): boolean {
  let visits = 0;
  for (const order of state.orders) {
    if (order.clientId !== clientId || order.status !== "Completed") continue;
    const span = isBlank(order.time) ? null : orderVisitSpan(order);
    if (span && span.start.getTime() < now) visits += 1;
  }
  return visits >= PASSES_FOR_PROMOTION;
}

// Pass codes are drawn again until one is not held by another client.
function uniquePassCode(state: WorkspaceState): string {
  const taken = new Set(state.clients.map((client) => client.passId));
  let code = newClientPassCode();
  while (taken.has(code)) code = newClientPassCode();
  return code;
}

function promoteClient({ state, payload, now }: ActionContext): JsonRecord {
  const index = state.clients.findIndex((client) => client.id === payload.id);
  if (isBlank(payload.id) || index < 0) fail("Client not found");
  const client = state.clients[index];
  if (!hasPastCompletedVisits(state, client.id, Date.parse(now))) fail("Three completed past visits are required");
  if (!isBlank(client.passId)) return client;
  const promoted = { ...client, passId: uniquePassCode(state) };
  state.clients = replacedAt(state.clients, index, promoted);
  return promoted;
}

const ACTION_RULES: Record<WorkflowActionName, ActionRule> = {
  invoice: invoiceOrder,
  request: reviseRequest,
  intake: ({ state, stored, payload, now, owner }) => intakeRecord(state, payload, now, owner, stored),
  settings: changeSettings,
  role: addRole,
  promote: promoteClient,
  convert: ({ state, payload, now, owner }) => convertRequest(state, payload.id, now, owner).order,
  scheduleVisit: (context) => checked(context, scheduleVisit(context.state, context.payload, context.now, context.owner)),
  generate: (context) => {
    const { order, made } = generateMaintenanceVisit(context.state, context.payload, context.now, context.owner);
    return made ? checked(context, order) : order;
  },
  save: (context) => {
    const { state, payload, now, owner } = context;
    return checked(context, saveRecord(state, payload.collection, isRecord(payload.data) ? payload.data : {}, now, owner));
  },
};

function isWorkflowAction(action: unknown): action is WorkflowActionName {
  return (WORKFLOW_ACTIONS as readonly unknown[]).includes(action);
}

// The saved record a payload sends back: a record's save names its collection and id, a request's edit its id.
function savedRecord(state: WorkspaceState, body: JsonRecord): [data: unknown, stored: JsonRecord | undefined] {
  const saved = isRecord(body.data) ? body.data : body;
  const list: unknown = isRecord(body.data) ? (state as JsonRecord)[textOf(body.collection)] : state.requests;
  const stored = Array.isArray(list) && !isBlank(saved.id) ? list.find((record: unknown) => isRecord(record) && record.id === saved.id) : undefined;
  return [saved, stored];
}

// What of a payload the owner wrote: the members of a saved record it sends back as stored are the store's, judged where they are read.
function typedPart(state: WorkspaceState, body: JsonRecord): unknown {
  const [saved, stored] = savedRecord(state, body);
  if (stored === undefined) return body;
  const edited = editedPart(saved, stored);
  return saved === body ? edited : { ...body, data: edited };
}

/**
 * Applies a workflow action to the state and gives its result record. The
 * owner's display name goes into audit entries. On failure the state is left
 * as it was and the rule's message is raised.
 */
export function reduceWorkspace(state: WorkspaceState, action: unknown, payload: unknown = {}, owner = ""): unknown {
  const body: JsonRecord = isRecord(payload) ? payload : {};
  upgradeStateCollections(state);
  checkRecordTexts(typedPart(state, body));
  if (!isWorkflowAction(action)) fail("Unknown operation");
  const draft = workingCopy(state);
  const result = ACTION_RULES[action]({ state: draft, stored: state, payload: body, now: timestampOf(), owner });
  Object.assign(state, draft);
  return result;
}
