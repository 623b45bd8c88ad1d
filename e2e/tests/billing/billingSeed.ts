// The billing journey's workspace, made with the business rules themselves:
// fourteen quotations (two pages; each work order starts as a request), two
// invoiced work orders and one completed work order ready to be invoiced.
import { act, completedOrder, withRequest } from "../../../web/rules/workspace/workflow.fixture";
import { fixtureWorkspace } from "../../../web/rules/workspace/workspace.fixture";
import type { WorkspaceState } from "../../../web/rules/state/workspaceState";

export function billingWorkspace(): WorkspaceState {
  const state = fixtureWorkspace();
  for (let made = 0; made < 11; made += 1) withRequest(state);
  // One visit a day: a technician's visits may not overlap.
  for (const daysAgo of [3, 2]) act(state, "invoice", { id: completedOrder(state, -daysAgo).id });
  completedOrder(state, -1);
  return state;
}
