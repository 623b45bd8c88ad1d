// Workflow actions, display preferences and zone assignments are worked out
// with the business rules on the last workspace the native side gave, and only
// what they changed is sent.
import { isRefusalOf } from "../values/failure";
import { isRecord, type JsonRecord } from "../values/json";
import { applyStateChanges, isEmptyChanges, stateChanges, type StateChanges } from "../state/stateChanges";
import type { WorkspaceState } from "../state/workspaceState";
import { apiCall } from "./bridgeCall";
import { dropHeldWorkspace, holdWorkspace, isViewName, type HeldWorkspace } from "./heldWorkspace";
import { latestWorkspace } from "./latestWorkspace";

export interface ActionResponse {
  workspace: JsonRecord;
  result: unknown;
}

interface RulesOutcome {
  state: WorkspaceState;
  result: unknown;
}

/** Rules run on a shallow working copy of the held state; they may replace its members but never change a record in place. */
export type WorkspaceRules = (workspace: HeldWorkspace, working: WorkspaceState) => RulesOutcome;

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
export async function commitChanges(rules: WorkspaceRules, sendUnchanged = true): Promise<ActionResponse> {
  try {
    return await commitOnce(rules, sendUnchanged);
  } catch (failure) {
    if (!isRefusalOf(failure, "stale")) throw failure;
    dropHeldWorkspace();
    return commitOnce(rules, sendUnchanged);
  }
}
