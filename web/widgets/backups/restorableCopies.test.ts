// The states the native listing is tested with (desktop/tests/backups/fixtures):
// a copy it lists as one that can be restored is one the page's restore
// takes, from the folder's copy to the stored state.
import { readFileSync } from "node:fs";
import { afterEach, describe, expect, it } from "vitest";
import { apiRequest } from "../../rules/transport/apiRequest";
import { bridgeDouble, installBridge } from "../../rules/transport/bridge.fixture";
import type { JsonRecord } from "../../rules/values/json";
import { fixtureWorkspace } from "../../rules/workspace/workspace.fixture";
import { COLLECTIONS } from "../../rules/state/workspaceState";
import { restoreCandidate } from "./restoreFile";

interface StateCase {
  name: string;
  changes: { at: string[]; value?: unknown; nestedArrays?: number }[];
  restorable: boolean;
}
const fixture: { state: JsonRecord; cases: StateCase[] } = JSON.parse(
  readFileSync(new URL("../../../desktop/tests/backups/fixtures/restorable_states.json", import.meta.url), "utf8"),
);

const nestedArrays = (levels: number): unknown => JSON.parse("[".repeat(levels) + "]".repeat(levels));

// The base state with the case's changes, as the native test makes it.
function changedState(changes: StateCase["changes"]): JsonRecord {
  const state = structuredClone(fixture.state);
  for (const change of changes) {
    const parent = change.at.slice(0, -1).reduce((record, key) => record[key] as JsonRecord, state);
    const last = change.at[change.at.length - 1];
    if (change.nestedArrays !== undefined) parent[last] = nestedArrays(change.nestedArrays);
    else if ("value" in change) parent[last] = change.value;
    else delete parent[last];
  }
  return state;
}

let removeBridge: () => void = () => undefined;
afterEach(() => removeBridge());

describe("a restore of a saved copy", () => {
  it.each(fixture.cases.map((c) => [c.name, c] as const))("takes it exactly when the listing says it can be restored: %s", async (_, c) => {
    const double = bridgeDouble(fixtureWorkspace());
    removeBridge = installBridge(double);
    const state = changedState(c.changes);
    const copy = { exportedAt: "2026-03-01T08:05:09.120Z", format: "quorin-kvt", managedBy: "quorin-kvt", reason: "manual", sourceBusiness: "b1", state, version: 1 };
    const restore = apiRequest("restore", restoreCandidate(structuredClone(copy), "quorin-b1-copy.json").data);
    if (!c.restorable) {
      await expect(restore).rejects.toThrow();
      expect(double.calls).toEqual([]);
      return;
    }
    await restore;
    const sent = (double.calls.find((call) => call.args.path === "restore")?.args.body as JsonRecord).state as JsonRecord;
    const emptyLists = Object.fromEntries(COLLECTIONS.filter((name) => state[name] === undefined).map((name) => [name, []]));
    expect(sent).toEqual({ ...state, ...emptyLists });
  });
});
