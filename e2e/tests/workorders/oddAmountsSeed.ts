// The odd-amounts journey's workspace, made with the business rules: REQ-0001
// and REQ-0002 converted into WO-0001 and WO-0002, each using 2 kg of
// refrigerant at 2,500.00, and REQ-0003 quoted at 2,250.00 and not converted.
import { act, withOrder, withRequest } from "../../../web/rules/workflow.fixture";
import type { WorkspaceState } from "../../../web/rules/workspaceState";

export function oddAmountsWorkspace(): WorkspaceState {
  const { state } = withOrder();
  const { request } = withRequest(state, { issue: "Outdoor unit noisy" });
  act(state, "convert", { id: request.id });
  withRequest(state, { issue: "Compressor trips", employeeId: "emp" });
  return state;
}
