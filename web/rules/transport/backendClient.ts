// The interface's two roads to the native side: a named IPC command, or a
// backend path through `api_call`. Workflow actions, display preferences and
// zone assignments are worked out here with the business rules on the last
// workspace the native side gave, and only what they changed is sent; restores
// are checked here and sent whole. A catalog save goes to its own command, as
// what it changes in the stored workspace, and the held workspace takes the
// catalog as that command stores it.
import { desktopBridge } from "../../platform/desktopBridge";
import { sameJson } from "../values/canonicalJson";
import { fail, isRefusalOf } from "../values/failure";
import { errorOfRejection } from "./answerKind";
import { STALE } from "../editing/carriedEdit";
import { catalogOnStored } from "../editing/catalogEdit";
import { isCatalogCommand, stateWithCatalog, stateWithCatalogValue } from "../catalogs/catalogMerge";
import { dropHeldWorkspace, heldWorkspace, holdWorkspace, holdWorkspaceOf, isHeldWorkspace, isViewName, sameView, viewAfterSave, type HeldWorkspace } from "./heldWorkspace";
import { isRecord, nestsWithin, type JsonRecord } from "../values/json";
import { payloadOnStored } from "../editing/payloadOnStored";
import { reduceWorkspace } from "../workspace/reducer";
import { assignZones } from "../catalogs/serviceZones";
import { checkServiceCatalog, migrateServices, type Service } from "../catalogs/services";
import { shareRepeatedTexts } from "../values/sharedTexts";
import { applyPreferences } from "../workspace/settings";
import { applyStateChanges, isEmptyChanges, stateChanges, type StateChanges } from "../workspace/stateChanges";
import { checkRecordTexts, MAX_RECORD_DEPTH, RECORD_TOO_DEEP } from "../values/textValidation";
import { checkChangedWorkspaceState } from "../workspace/workspaceChangeCheck";
import { checkStateOutline } from "../workspace/workspaceCheck";
import type { WorkspaceState } from "../workspace/workspaceState";
import { enqueueWrite, writesUnfinished } from "./writeQueue";

export const DESKTOP_ACTION_FAILED = "The desktop action could not finish. Please try again.";
export const NOT_A_BACKUP = "This is not a QUORIN KVT backup";
/** The largest backup file a restore accepts (120 MiB); what a download writes never exceeds it. */
export const BACKUP_IMPORT_LIMIT_BYTES = 120 * 1024 * 1024;
/** The native side's refusal of changes made on a state it no longer holds. */
export const WORKSPACE_CHANGED = "The workspace changed while this action ran. Please try again.";
export const BACKUP_TOO_LARGE = "This workspace is larger than the 120 MB backup limit, so a backup of it could not be restored.";
/**
 * The deepest backup a restore takes: a state as deep as the store takes one
 * (509 levels), one level down in the file; the native side takes the same.
 */
export const MAX_BACKUP_NESTING = 510;
const BACKUP_FORMAT = "quorin-kvt";
const BACKUP_VERSION = 1;

/** Backend paths that store the workspace state; they run one at a time. */
const WRITE_PATHS = ["action", "preferences", "restore", "backups/restore", "db/commit-state", "report", "company/setup"];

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

/**
 * An error from a rejection: a refusal the native side coded becomes a
 * refusal of its kind and fields; any other error stays as it is; a text, or
 * an object's text message, becomes a check of no field.
 */
export function toError(rejection: unknown, fallback = DESKTOP_ACTION_FAILED): Error {
  return errorOfRejection(rejection, fallback);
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
  if (!isCatalogCommand(name)) return callBridge(name, args) as Promise<T>;
  return enqueueWrite(() => saveCatalog(name, args) as Promise<T>);
}

/** The workspace a screen built a catalog on: its state, and the name of the view it was read in when known. */
export interface CatalogOrigin {
  revision?: unknown;
  view?: unknown;
  state: WorkspaceState;
}

/**
 * Saves a catalog through its command, after earlier writes, as the changes
 * it makes to the stored workspace in that workspace's view, so that only
 * what changed crosses to the native side. The catalog was built on `origin`
 * (the held workspace when its view is not known); when the stored workspace has moved on
 * since, the screen's edit is carried onto the stored catalog and checked
 * again, and when the native side refuses the changes as stale, once more
 * onto the workspace read then. An edit whose record another writer removed
 * or changed is refused with the stale message and nothing is stored.
 * Answers null.
 */
export function saveCatalogCommand(name: string, businessId: string, catalog: unknown, origin?: CatalogOrigin): Promise<unknown> {
  return enqueueWrite(async () => {
    let target = heldWorkspace() ?? (await readWorkspace());
    const from = origin !== undefined && isViewName(origin) ? origin : target;
    for (let tries = 1; ; tries += 1) {
      const value = sameView(from, target) ? catalog : catalogOnStored(name, from.state, catalog, target.state);
      if (value === undefined) fail(WORKSPACE_CHANGED, [], "stale");
      const state = stateWithCatalogValue(target.state, name, value);
      if (state === undefined) return saveCatalog(name, { businessId, catalog: JSON.stringify(catalog) });
      try {
        const answer = await callBridge(name, { businessId, revision: target.revision, view: target.view, changes: stateChanges(target.state, state) });
        if (!isViewName(answer)) throw new Error("Invalid workspace state");
        holdAfterCatalog(target, { ...target, revision: answer.revision, view: answer.view, state });
        return null;
      } catch (failure) {
        dropHeldWorkspace();
        if (!isRefusalOf(failure, "stale") || tries === 2) throw failure;
      }
      target = await readWorkspace();
    }
  });
}

async function readWorkspace(): Promise<HeldWorkspace> {
  const read = await forwarded("workspace", null);
  if (!isHeldWorkspace(read)) throw new Error("Invalid workspace state");
  return read;
}

// A stored catalog text moves the stored state on by exactly one revision of
// the view held, when nothing else wrote in between: the held workspace then
// takes the catalog as the command merged it. Should another writer have come
// first, the next action is refused as stale and reads the workspace.
async function saveCatalog(name: string, args: JsonRecord): Promise<unknown> {
  const before = heldWorkspace();
  try {
    const answer = await callBridge(name, args);
    const state = before ? stateWithCatalog(before.state, name, args.catalog) : undefined;
    holdAfterCatalog(before, before && state ? { ...before, ...viewAfterSave(before), state } : undefined);
    return answer;
  } catch (failure) {
    dropHeldWorkspace();
    throw failure;
  }
}

// The workspace a catalog save left is held while the one it started from still is.
function holdAfterCatalog(before: HeldWorkspace | undefined, after: HeldWorkspace | undefined): void {
  if (before && after && heldWorkspace() === before) checkAhead(holdWorkspace(after));
  else dropHeldWorkspace();
}

// The zoning and the check every action ends with, run ahead on a workspace
// the native side gave or a catalog save left, once the screen showing it has
// been painted and while no write waits: the first action on it then zones and
// checks only what it changed. A state that fails is left for the action's
// own check, which gives the message; a copy is checked, as actions do.
function checkAhead(workspace: HeldWorkspace): void {
  afterNextPaint(() => {
    if (heldWorkspace() !== workspace || writesUnfinished()) return;
    try {
      assignZones(workspace.state);
      checkChangedWorkspaceState({ ...workspace.state });
    } catch {
      // The next action's check fails the same way and says why.
    }
  });
}

// A workspace read whole has its repeated texts shared once its screen has
// been painted, in a task of its own queued before its check ahead, so that a
// click waits for one of the two at most.
function shareTextsAhead(workspace: HeldWorkspace): void {
  afterNextPaint(() => {
    if (heldWorkspace() === workspace) shareRepeatedTexts(workspace.state);
  });
}

// Work ahead waits here while the screen that shows the workspace is not on
// screen yet (the splash after a sign-in keeps its time).
let aheadWorkHeld: (() => void)[] | null = null;

/** Holds the work run ahead on a workspace just read (sharing its texts, checking it) until `releaseAheadWork`. */
export function holdAheadWork(): void {
  aheadWorkHeld ??= [];
}

/** Lets the held work ahead run, in its order, once the screen shown now has been painted. */
export function releaseAheadWork(): void {
  const held = aheadWorkHeld;
  aheadWorkHeld = null;
  held?.forEach(afterNextPaint);
}

// Without frames to paint (no page), as soon as the running work is done.
// Work that comes due while work ahead is held joins it.
function afterNextPaint(work: () => void): void {
  const due = () => (aheadWorkHeld ? aheadWorkHeld.push(work) : work());
  if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => setTimeout(due, 0));
  else setTimeout(due, 0);
}

function apiCall(path: string, body: unknown): Promise<unknown> {
  return callBridge("api_call", { path, body: body === undefined ? null : body });
}

// A write the native side stores on its own leaves the held workspace behind,
// and a sign-out leaves no business at all; an answer that carries a
// workspace is held in its place.
async function forwarded(route: string, body: unknown): Promise<unknown> {
  const writes = WRITE_PATHS.includes(route.split("?")[0]) || route === "logout";
  try {
    const answer = await apiCall(route, body);
    if (holdWorkspaceOf(answer)) {
      shareTextsAhead(heldWorkspace() as HeldWorkspace);
      checkAhead(heldWorkspace() as HeldWorkspace);
    } else if (writes || route === "workspace") dropHeldWorkspace();
    return answer;
  } catch (failure) {
    if (writes) dropHeldWorkspace();
    throw failure;
  }
}

/**
 * The workspace as stored: the one the client holds, which every write
 * through it keeps current, else the one the native side reads. Callers
 * copy it before changing anything.
 */
export async function latestWorkspace<T = HeldWorkspace>(): Promise<T> {
  return (heldWorkspace() ?? (await readWorkspace())) as T;
}

interface RulesOutcome {
  state: WorkspaceState;
  result: unknown;
}

/** Rules run on a shallow working copy of the held state; they may replace its members but never change a record in place. */
type WorkspaceRules = (workspace: HeldWorkspace, working: WorkspaceState) => RulesOutcome;

async function commitOnce(rules: WorkspaceRules, sendUnchanged: boolean): Promise<ActionResponse> {
  const base = await latestWorkspace();
  const { state, result } = rules(base, { ...base.state });
  // The changes as the native side reads them, so that the state held next is the one it stores.
  const changes = JSON.parse(JSON.stringify(stateChanges(base.state, state))) as StateChanges;
  if (!sendUnchanged && isEmptyChanges(changes)) return { workspace: base, result };
  const answer = await apiCall("db/commit-changes", { revision: base.revision, view: base.view, changes, result });
  if (!isRecord(answer) || !isViewName(answer)) throw new Error("Invalid workspace state");
  const stored = applyStateChanges(base.state, changes) as WorkspaceState;
  return { workspace: holdWorkspace({ ...base, revision: answer.revision, view: answer.view, state: stored }), result: answer.result };
}

/**
 * Runs the rules on the held workspace and sends what they changed. When the
 * stored state moved on meanwhile, the stored workspace is read and the rules
 * run once more; a refusal or failure leaves the held workspace as it was.
 */
async function commitChanges(rules: WorkspaceRules, sendUnchanged = true): Promise<ActionResponse> {
  try {
    return await commitOnce(rules, sendUnchanged);
  } catch (failure) {
    if (!isRefusalOf(failure, "stale")) throw failure;
    dropHeldWorkspace();
    return commitOnce(rules, sendUnchanged);
  }
}

function commitPreferences(update: JsonRecord): Promise<ActionResponse> {
  return commitChanges((_workspace, state) => {
    state.settings = applyPreferences(update, state.settings);
    return { state, result: null };
  });
}

// A backup is a stored workspace, and a restore puts it back whole, as the
// store it came from held it: whatever its records hold (a stored amount that
// is not one, a text no editor takes, a link to a record that is gone; another
// tool may have written it) comes back as it was and is mended in its editor,
// as in that store. It is held to what the store and every screen need of a
// state (checkStateOutline): a list it lacks comes back empty, as the screens
// show it; it may nest as deep as the store keeps a state.
async function restoreBackup(backup: JsonRecord): Promise<unknown> {
  if (backup.format !== BACKUP_FORMAT || backup.version !== BACKUP_VERSION) throw new Error(NOT_A_BACKUP);
  if (!nestsWithin(backup, MAX_BACKUP_NESTING)) throw new Error(RECORD_TOO_DEEP);
  checkStateOutline(backup.state);
  return forwarded("restore", backup);
}

// A sent catalog holding the very data of the held services leaves them in
// place, so that the action's changes and their check stay its own.
function mergedServiceCatalog(sent: unknown, held: Service[]): Service[] {
  const checked = checkServiceCatalog(sent, held);
  const same = checked.length === held.length && checked.every((service, i) => service === held[i]);
  return same || sameJson(checked, held) ? held : checked;
}

// The stored services as the screens show them; the very list when none needs upgrading.
function upgradedServices(services: Service[]): Service[] {
  const upgraded = migrateServices(services);
  return upgraded.every((service, i) => service === services[i]) ? services : upgraded;
}

// An action whose payload is a whole record or section names the form its
// screen opened (`origin`): only the owner's edit of it is applied to the
// stored workspace, or the action is refused as stale. The services are the
// stored ones upgraded as the screens show them, unless a catalog is sent.
function commitAction(body: JsonRecord): Promise<ActionResponse> {
  return commitChanges((workspace, state) => {
    const payload = payloadOnStored(body.action, isRecord(body.payload) ? body.payload : {}, body.origin, state);
    if (payload === STALE) fail(WORKSPACE_CHANGED, [], "stale");
    if (body.serviceCatalog !== undefined) state.services = mergedServiceCatalog(body.serviceCatalog, state.services as Service[]);
    else state.services = upgradedServices(state.services as Service[]);
    const result = reduceWorkspace(state, body.action, payload, typeof workspace.owner === "string" ? workspace.owner : "");
    const zoned = assignZones(state);
    return { state: zoned, result: freshResultRecord(result, zoned, resultCollectionOf(body), state) };
  });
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
 * `placed` is the state the rules left the result in, whose lists the
 * committed state's lists zone record for record: the committed record at
 * the result's place there is taken when it has the result's id (ids are
 * unique in a list that passed the check), which spares reading every record.
 */
export function freshResultRecord(result: unknown, state: JsonRecord, collection?: string, placed?: JsonRecord): unknown {
  if (!isRecord(result) || typeof result.id !== "string" || collection === undefined) return result;
  const list = state[collection];
  if (!Array.isArray(list)) return result;
  const before = placed?.[collection];
  const atPlace: unknown = Array.isArray(before) ? list[before.lastIndexOf(result)] : undefined;
  if (isRecord(atPlace) && atPlace.id === result.id) return atPlace;
  return list.find((record) => isRecord(record) && record.id === result.id) ?? result;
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
        return forwarded(route, body);
    }
  };
  return WRITE_PATHS.includes(route.split("?")[0]) ? enqueueWrite(run) : run();
}

/**
 * The single entry for backend paths; every text of a body is checked before
 * anything is sent, but an action's origin: the form as its screen opened it.
 * A restore's body is a stored workspace, whose texts nobody typed here: its
 * own road checks it (restoreBackup).
 */
export async function apiRequest<T = unknown>(path: string, body?: unknown): Promise<T> {
  if (body !== undefined && routeOf(path) !== "restore") {
    checkRecordTexts(isRecord(body) ? { ...body, origin: undefined } : body, MAX_RECORD_DEPTH);
  }
  return (await routeApiCall(path, body)) as T;
}

/**
 * Stores the zone of every client, site, employee, request and work order as
 * the stored zones give it, in one write of the queue; nothing is sent when
 * every record already carries its zone. Gives the workspace as stored.
 */
export function commitAssignedZones(): Promise<JsonRecord> {
  return enqueueWrite(async () => (await commitChanges((_workspace, state) => ({ state: assignZones(state), result: null }), false)).workspace);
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
