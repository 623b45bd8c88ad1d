// The last workspace the native side gave, with the revision of the stored
// state it was built from. Actions start from it instead of reading the whole
// workspace again; the native side refuses their changes when its stored
// state has moved on since that revision.
import { isRecord, type JsonRecord } from "./json";
import { forgetPassedState } from "./workspaceChangeCheck";
import type { WorkspaceState } from "./workspaceState";

export interface HeldWorkspace extends JsonRecord {
  revision: number;
  state: WorkspaceState;
}

let held: HeldWorkspace | undefined;

export function isHeldWorkspace(value: unknown): value is HeldWorkspace {
  return isRecord(value) && typeof value.id === "string" && Number.isInteger(value.revision) && isRecord(value.state);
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
