// The work-order journey's workspace, made with the business rules: one
// quoted request of a typed customer converted into an unscheduled work order
// that carries an older signed sign-off.
import { withOrder } from "../../../web/rules/workspace/workflow.fixture";
import type { WorkspaceState } from "../../../web/rules/state/workspaceState";

export function workOrderWorkspace(signature: string): WorkspaceState {
  const { state, order } = withOrder();
  const stored = state.orders.find((candidate) => candidate.id === order.id);
  if (stored) Object.assign(stored, { signature, signer: "Kamal Silva" });
  return state;
}
