// The last workspace the native side gave, by the name of the view of the
// stored state it was built from. Actions start from it instead of reading
// the whole workspace again, and send its name; the native side refuses their
// changes when its stored state is no longer the one that name was handed out for.
import { isRecord, type JsonRecord } from "../values/json";
import { forgetPassedState } from "../workspace/workspaceChangeCheck";
import type { WorkspaceState } from "../state/workspaceState";

/**
 * The name the native side hands a view of its stored state by: the revision,
 * and the view, a text the native side names the state read by, kept by every
 * save made from it (a text, so that it comes back exactly). A revision alone
 * may come back for another state once an earlier copy of the store is put back.
 */
export interface ViewName {
  revision: number;
  view: string;
}

export interface HeldWorkspace extends JsonRecord, ViewName {
  state: WorkspaceState;
}

let held: HeldWorkspace | undefined;

export function isViewName(value: unknown): value is ViewName {
  return isRecord(value) && Number.isInteger(value.revision) && typeof value.view === "string";
}

export function sameView(one: ViewName, other: ViewName): boolean {
  return one.revision === other.revision && one.view === other.view;
}

/** The name of the state one save in the named view stored: the next revision of the same view. */
export function viewAfterSave(name: ViewName): ViewName {
  return { revision: name.revision + 1, view: name.view };
}

export function isHeldWorkspace(value: unknown): value is HeldWorkspace {
  return isRecord(value) && typeof value.id === "string" && isViewName(value) && isRecord(value.state);
}

/** The held workspace, if any. */
export function heldWorkspace(): HeldWorkspace | undefined {
  return held;
}

/** Holds a workspace the native side gave, in place of the one held before. */
export function holdWorkspace(workspace: HeldWorkspace): HeldWorkspace {
  held = workspace;
  return workspace;
}

/**
 * Forgets the held workspace, so that the next action reads the stored one,
 * and the last state that passed the check, which shares its records.
 */
export function dropHeldWorkspace(): void {
  held = undefined;
  forgetPassedState();
}

/**
 * Holds the workspace an answer carries (the answer itself, as the workspace
 * read and sign-ins give it, or its `workspace` member); gives whether it had one.
 */
export function holdWorkspaceOf(answer: unknown): boolean {
  const workspace = isRecord(answer) && isHeldWorkspace(answer.workspace) ? answer.workspace : answer;
  if (!isHeldWorkspace(workspace)) return false;
  holdWorkspace(workspace);
  return true;
}
