// The refusal journey's workspace, made with the business rules: a request
// converted into an unscheduled work order, a request still open, and an
// invoiced work order whose stored grand total another tool wrote as 1.5.
import { act, completedOrder, withOrder, withRequest } from "../../../web/rules/workspace/workflow.fixture";
import type { JsonRecord } from "../../../web/rules/values/json";
import type { WorkspaceState } from "../../../web/rules/state/workspaceState";

export function refusalWorkspace(): WorkspaceState {
  const { state } = withOrder();
  withRequest(state);
  const invoiced = act(state, "invoice", { id: completedOrder(state, -2).id });
  const stored = state.orders.find((order) => order.id === invoiced.id) as JsonRecord;
  (stored.invoice as JsonRecord).grandTotalCents = 1.5;
  return state;
}
