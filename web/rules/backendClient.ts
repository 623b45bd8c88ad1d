// The interface's two roads to the native side: a named IPC command, or a
// backend path through `api_call`. Workflow actions, display preferences and
// restores are worked out here with the business rules and committed whole.
import { desktopBridge } from "../shell/desktopBridge";
import { isRecord, type JsonRecord } from "./json";
import { reduceWorkspace } from "./reducer";
import { assignZones } from "./serviceZones";
import { checkServiceCatalog, type Service } from "./services";
import { applyPreferences } from "./settings";
import { checkRecordTexts } from "./textValidation";
import { checkWorkspaceState } from "./workspaceCheck";
import type { WorkspaceState } from "./workspaceState";
import { enqueueWrite } from "./writeQueue";

export const DESKTOP_ACTION_FAILED = "The desktop action could not finish. Please try again.";
export const NOT_A_BACKUP = "This is not an QUORIN KVT backup";
/** The largest backup file a restore accepts (120 MiB); what a download writes never exceeds it. */
export const BACKUP_IMPORT_LIMIT_BYTES = 120 * 1024 * 1024;
export const BACKUP_TOO_LARGE = "This workspace is larger than the 120 MB backup limit, so a backup of it could not be restored.";
const BACKUP_FORMAT = "quorin-kvt";
const BACKUP_VERSION = 1;

/** Backend paths that store the workspace state; they run one at a time. */
const WRITE_PATHS = ["action", "preferences", "restore", "db/commit-state", "report", "company/setup"];
/** Commands that store a catalog into the workspace state; they share the paths' queue. */
const WRITE_COMMANDS = ["save_people_catalog", "save_registry", "save_service_catalog", "save_product_catalog"];

/** The collection an action's result record belongs to, when it has one. */
const RESULT_COLLECTIONS: Record<string, string> = {
  invoice: "orders",
  request: "requests",
  promote: "clients",
  convert: "orders",
  scheduleVisit: "orders",
  generate: "orders",
};

export interface ActionResponse {
  workspace: JsonRecord;
  result: unknown;
}

/** An error from a rejection: an error stays as it is; a text, or an object's text message, becomes one. */
export function toError(rejection: unknown, fallback = DESKTOP_ACTION_FAILED): Error {
  if (rejection instanceof Error) return rejection;
  const text = typeof rejection === "string" ? rejection : isRecord(rejection) && typeof rejection.message === "string" ? rejection.message : "";
  return new Error(text.trim() || fallback);
}

async function callBridge(command: string, args: JsonRecord): Promise<unknown> {
  const bridge = desktopBridge();
  if (!bridge) throw new Error(DESKTOP_ACTION_FAILED);
  try {
    return await bridge.invoke(command, args);
  } catch (rejection) {
    throw toError(rejection);
  }
}

/** Calls a named IPC command with its arguments and gives its answer; catalog saves wait for earlier writes. */
export function invokeCommand<T = unknown>(name: string, args: JsonRecord = {}): Promise<T> {
  const call = () => callBridge(name, args) as Promise<T>;
  return WRITE_COMMANDS.includes(name) ? enqueueWrite(call) : call();
}

function apiCall(path: string, body: unknown): Promise<unknown> {
  return callBridge("api_call", { path, body: body === undefined ? null : body });
}

// Each answer of the bridge is parsed afresh, so the state it holds is this
// call's own working copy: the rules may change it without copying it again.
async function storedWorkspace(): Promise<JsonRecord> {
  const workspace = await apiCall("workspace", null);
  if (!isRecord(workspace) || !isRecord(workspace.state)) throw new Error("Invalid workspace state");
  return workspace;
}

async function commitPreferences(update: JsonRecord): Promise<unknown> {
  const state = (await storedWorkspace()).state as WorkspaceState;
  state.settings = applyPreferences(update, state.settings);
  return apiCall("db/commit-state", { state });
}

async function restoreBackup(backup: JsonRecord): Promise<unknown> {
  if (backup.format !== BACKUP_FORMAT || backup.version !== BACKUP_VERSION) throw new Error(NOT_A_BACKUP);
  checkWorkspaceState(backup.state);
  return apiCall("restore", backup);
}

async function commitAction(body: JsonRecord): Promise<unknown> {
  const workspace = await storedWorkspace();
  let state = workspace.state as WorkspaceState;
  if (body.serviceCatalog !== undefined) state.services = checkServiceCatalog(body.serviceCatalog, state.services as Service[]);
  const result = reduceWorkspace(state, body.action, isRecord(body.payload) ? body.payload : {}, typeof workspace.owner === "string" ? workspace.owner : "");
  state = assignZones(state);
  return apiCall("db/commit-state", { state, result: freshResultRecord(result, state, resultCollectionOf(body)) });
}

// Saves and intakes name their collection; the other actions have a fixed one, or none.
function resultCollectionOf(body: JsonRecord): string | undefined {
  const named = isRecord(body.payload) ? body.payload.collection : undefined;
  if ((body.action === "save" || body.action === "intake") && typeof named === "string") return named;
  return RESULT_COLLECTIONS[body.action as string];
}

/**
 * The record of the action's collection whose id is the result's, as
 * committed; the result unchanged when it has no id or nothing matches.
 */
export function freshResultRecord(result: unknown, state: JsonRecord, collection?: string): unknown {
  if (!isRecord(result) || typeof result.id !== "string" || collection === undefined) return result;
  const list = state[collection];
  const fresh = Array.isArray(list) ? list.find((record) => isRecord(record) && record.id === result.id) : undefined;
  return fresh ?? result;
}

function routeOf(path: string): string {
  return path.replace(/^\/+/, "");
}

/** Carries out a backend path: the local roads of actions, preferences and restores, else `api_call` as it is. */
export function routeApiCall(path: string, body?: unknown): Promise<unknown> {
  const route = routeOf(path);
  const fields: JsonRecord = isRecord(body) ? body : {};
  const run = (): Promise<unknown> => {
    switch (route) {
      case "preferences":
        return commitPreferences(fields);
      case "restore":
        return restoreBackup(fields);
      case "action":
        return commitAction(fields);
      default:
        return apiCall(route, body);
    }
  };
  return WRITE_PATHS.includes(route.split("?")[0]) ? enqueueWrite(run) : run();
}

/** The single entry for backend paths; every text of a body is checked before anything is sent. */
export async function apiRequest<T = unknown>(path: string, body?: unknown): Promise<T> {
  if (body !== undefined) checkRecordTexts(body);
  return (await routeApiCall(path, body)) as T;
}

const ZONED_COLLECTIONS = ["clients", "sites", "employees", "requests", "orders"] as const;

/**
 * Stores the zone of every client, site, employee, request and work order as
 * the stored zones give it, in one write of the queue; nothing is sent when
 * every record already carries its zone. Gives the workspace as stored.
 */
export function commitAssignedZones(): Promise<JsonRecord> {
  return enqueueWrite(async () => {
    const workspace = await storedWorkspace();
    const state = workspace.state as WorkspaceState;
    const zoned = assignZones(state);
    const changed = ZONED_COLLECTIONS.some((key) => {
      const before = state[key];
      return Array.isArray(before) && before.some((record, index) => record !== zoned[key][index]);
    });
    if (!changed) return workspace;
    const answer = (await apiCall("db/commit-state", { state: zoned })) as ActionResponse;
    return answer.workspace;
  });
}

/**
 * The text a backup file is saved as: indented by two spaces when that fits the
 * restore's size limit, else compact, so that every saved backup can be read
 * back; a document that does not fit even compact is refused.
 */
export function backupFileText(document: unknown, limitBytes = BACKUP_IMPORT_LIMIT_BYTES): string {
  const indented = JSON.stringify(document, null, 2);
  if (new Blob([indented]).size <= limitBytes) return indented;
  const compact = JSON.stringify(document);
  if (new Blob([compact]).size <= limitBytes) return compact;
  throw new Error(BACKUP_TOO_LARGE);
}

/** Fetches a JSON document from a backend path and offers it for saving; gives the saved path, or null when cancelled. */
export async function downloadJson(path: string, fileName: string): Promise<string | null> {
  const content = backupFileText(await routeApiCall(path));
  return invokeCommand<string | null>("save_json_file", { filename: fileName.replaceAll(":", "-"), content });
}
