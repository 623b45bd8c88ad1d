// A backend path sent as it is. A write the native side stores on its own
// leaves the held workspace behind, and a sign-out leaves no business at all;
// an answer that carries a workspace is held in its place, and work on it is
// run ahead.
import { apiCall } from "./bridgeCall";
import { dropHeldWorkspace, heldWorkspace, holdWorkspaceOf, type HeldWorkspace } from "./heldWorkspace";
import { checkAhead, shareTextsAhead } from "./workAhead";

/** Backend paths that store the workspace state; they run one at a time. */
const WRITE_PATHS = ["action", "preferences", "restore", "backups/restore", "db/commit-state", "report", "company/setup"];

/** Whether a route, its query aside, stores the workspace state. */
export function isWritePath(route: string): boolean {
  return WRITE_PATHS.includes(route.split("?")[0]);
}

export async function forwarded(route: string, body: unknown): Promise<unknown> {
  const writes = isWritePath(route) || route === "logout";
  try {
    const answer = await apiCall(route, body);
    if (holdWorkspaceOf(answer)) {
      shareTextsAhead(heldWorkspace() as HeldWorkspace);
      checkAhead(heldWorkspace() as HeldWorkspace);
    } else if (writes || route === "workspace") dropHeldWorkspace();
    return answer;
  } catch (failure) {
    if (writes) dropHeldWorkspace();
    throw failure;
  }
}
