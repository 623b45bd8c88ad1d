import type { JsonRecord } from "../values/json";
import { applyPreferences } from "../state/settings";
import { commitChanges, type ActionResponse } from "./commitChanges";

/** Stores the display preferences an update changes, and nothing else of the workspace. */
export function commitPreferences(update: JsonRecord): Promise<ActionResponse> {
  return commitChanges((_workspace, state) => {
    state.settings = applyPreferences(update, state.settings);
    return { state, result: null };
  });
}
