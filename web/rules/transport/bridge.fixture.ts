// A stand-in for the desktop bridge: it keeps one stored workspace and its
// revision, hands out a view of it at each read and takes a save only in a
// view it handed out for the stored state, answers `api_call` the way the
// backend does (JSON in, JSON out), and records calls.
import { catalogMembers, isCatalogCommand, stateWithCatalog } from "../catalogs/catalogMerge";
import { dropHeldWorkspace } from "./heldWorkspace";
import type { RefusalKind } from "../values/failure";
import { isRecord, type JsonRecord } from "../values/json";
import { applyStateChanges } from "../state/stateChanges";
import { upgradeStateCollections, type WorkspaceState } from "../state/workspaceState";

export interface RecordedCall {
  command: string;
  args: JsonRecord;
}

export interface BridgeDouble {
  calls: RecordedCall[];
  /** The stored state as JSON text, exactly as the backend would hold it. */
  storedText(): string;
  /** Stores a state as another writer would, moving the revision on. */
  storeElsewhere(state: JsonRecord): void;
  /** Answers of other commands and paths, by name; a text rejects the call with it. */
  answers: Record<string, unknown>;
  invoke(command: string, args?: JsonRecord): Promise<unknown>;
}

const roundTrip = <T>(value: T): T => JSON.parse(JSON.stringify(value)) as T;
// Every answer arrives on a later turn, as the real bridge's do.
const later = () => new Promise((resolve) => setTimeout(resolve, 0));

/** A refusal the program codes, as its bridge raises it: an Error with the message, `code` and `fields`. */
export function codedRejection(message: string, code: RefusalKind, fields: readonly string[] = []): Error {
  return Object.assign(new Error(message), { code, fields: [...fields] });
}

class Rejection {
  constructor(
    readonly text: string,
    readonly code?: RefusalKind,
  ) {}
}

/** An answer that rejects the call with the text, coded as the program codes that refusal when `code` is given. */
export function rejectWith(text: string, code?: RefusalKind): Rejection {
  return new Rejection(text, code);
}

const WORKSPACE_CHANGED = "The workspace changed while this action ran. Please try again.";

export function bridgeDouble(state: WorkspaceState, owner = "Owner Name"): BridgeDouble {
  let stored = JSON.stringify(state);
  let revision = 1;
  // The views handed out at the stored revision; the revision only moves on,
  // so each names the stored state. A read hands out the name the stored
  // state goes by, the latest, or one named by the revision it read, as the
  // native side names it by the state's generation.
  let views = new Set<string>();
  const store = (next: unknown, keptViews = new Set<string>()) => {
    stored = JSON.stringify(next);
    revision += 1;
    views = keptViews;
  };
  const storedState = () => upgradeStateCollections(JSON.parse(stored) as JsonRecord);
  const workspace = () => {
    const view = [...views].at(-1) ?? `view-${revision}`;
    views.add(view);
    return { id: "biz", email: "hello@coolair.lk", owner, version: "1.0.0", revision, view, state: storedState(), guideSeen: true };
  };
  const commitChanges = (body: JsonRecord) => {
    if (!Number.isInteger(body.revision) || typeof body.view !== "string") throw "Invalid workspace state";
    if (body.revision !== revision || !views.has(body.view)) throw codedRejection(WORKSPACE_CHANGED, "stale");
    let next: JsonRecord;
    try {
      next = applyStateChanges(storedState(), body.changes);
    } catch (failure) {
      throw (failure as Error).message;
    }
    store(next, new Set([body.view]));
    return { revision, view: body.view, result: body.result ?? null };
  };
  const double: BridgeDouble = {
    calls: [],
    answers: {},
    storedText: () => stored,
    storeElsewhere: store,
    async invoke(command, args = {}) {
      double.calls.push({ command, args: roundTrip(args) });
      await later();
      const key = command === "api_call" ? String(args.path) : command;
      if (key in double.answers) {
        const answer = double.answers[key];
        if (answer instanceof Rejection) throw answer.code ? codedRejection(answer.text, answer.code) : answer.text;
        return roundTrip(answer);
      }
      if (isCatalogCommand(command) && args.changes !== undefined) {
        const changes = (isRecord(args.changes) ? args.changes : {}) as JsonRecord;
        const named = [...Object.keys(isRecord(changes.set) ? changes.set : {}), ...Object.keys(isRecord(changes.lists) ? changes.lists : {})];
        if (changes.remove !== undefined || named.some((member) => !catalogMembers(command).includes(member))) throw "Invalid Catalog";
        const { view } = commitChanges({ revision: args.revision, view: args.view, changes });
        return { revision, view };
      }
      if (isCatalogCommand(command)) {
        const next = stateWithCatalog(JSON.parse(stored) as WorkspaceState, command, args.catalog);
        if (!next) throw "Invalid Catalog";
        // Answered nothing, the interface counts on from the view it holds.
        store(next, views);
        return null;
      }
      if (command !== "api_call") return null;
      const body = (isRecord(args.body) ? args.body : {}) as JsonRecord;
      switch (args.path) {
        case "workspace":
          return workspace();
        case "db/commit-state":
          store(body.state);
          return { workspace: workspace(), result: body.result ?? null };
        case "db/commit-changes":
          return commitChanges(body);
        case "restore":
          store(body.state);
          return { workspace: workspace() };
        default:
          throw `Unknown endpoint: ${String(args.path)}`;
      }
    },
  };
  return double;
}

/**
 * Puts the double where the interface finds the desktop bridge; gives a
 * function that removes it. A workspace held from another bridge is forgotten.
 */
export function installBridge(double: BridgeDouble | undefined): () => void {
  const host = globalThis as { window?: unknown };
  const before = host.window;
  dropHeldWorkspace();
  host.window = double ? { __QUORIN_IPC__: { invoke: (command: string, args?: JsonRecord) => double.invoke(command, args) } } : {};
  return () => {
    host.window = before;
    dropHeldWorkspace();
  };
}
