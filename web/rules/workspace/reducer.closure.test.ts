import { describe, expect, it } from "vitest";
import { SEQUENCES_TIME_LIMIT_MS, seeded, stepMaker } from "./actionSequences.fixture";
import { failureMessage } from "../values/failure";
import { reduceWorkspace } from "./reducer";
import { checkWorkspaceState } from "./workspaceCheck";
import { defaultWorkspaceState } from "../state/workspaceState";

// Thousands of actions, each followed by a whole-state check.
describe("random sequences of actions", () => {
  it("always leave a state that passes the whole-state check, and failures leave it untouched", () => {
    const succeeded = new Map<string, number>();
    for (let seed = 1; seed <= 24; seed += 1) {
      const random = seeded(seed);
      const nextStep = stepMaker(random);
      const state = defaultWorkspaceState({ businessName: "Cool Air", businessType: "AC", email: "a@b.lk", phone: "", ownerName: "Owner" });
      for (let step = 0; step < 150; step += 1) {
        const [action, payload] = nextStep(state);
        const before = JSON.stringify(state);
        let ok = true;
        try {
          reduceWorkspace(state, action, payload, "Owner");
        } catch {
          ok = false;
        }
        const where = `seed ${seed}, step ${step}, ${action} ${JSON.stringify(payload).slice(0, 160)}`;
        if (!ok) {
          expect(JSON.stringify(state), where).toBe(before);
          continue;
        }
        const key = action === "save" ? `save ${String(payload.collection)}` : action;
        succeeded.set(key, (succeeded.get(key) ?? 0) + 1);
        try {
          checkWorkspaceState(state);
        } catch (error) {
          expect.fail(`${where}: ${failureMessage(error)}`);
        }
      }
    }
    for (const action of ["convert", "role", "promote", "request", "scheduleVisit", "invoice", "generate", "save orders", "intake"]) {
      expect(succeeded.get(action) ?? 0, action).toBeGreaterThan(0);
    }
  }, SEQUENCES_TIME_LIMIT_MS);
});
