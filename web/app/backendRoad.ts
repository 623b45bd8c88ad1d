// The application's one road to the native side: the only file outside the
// transport that reaches it. Screens and widgets are handed it as `Backend`;
// the application keeps the few members that only it uses (the start-up
// read, the check on coming back to the window, the work held for the splash).
import type { Workspace } from "../rules/state/workspace";
import { apiRequest } from "../rules/transport/apiRequest";
import { downloadJson } from "../rules/transport/backupDownload";
import { saveCatalogCommand } from "../rules/transport/catalogCommand";
import { heldWorkspace, isViewName, sameView, viewAfterSave } from "../rules/transport/heldWorkspace";
import { invokeCommand } from "../rules/transport/invokeCommand";
import { latestValueSender } from "../rules/transport/latestValueSender";
import { latestWorkspace } from "../rules/transport/latestWorkspace";
import { workspaceIfMoved } from "../rules/transport/storedViewCheck";
import { holdAheadWork, releaseAheadWork } from "../rules/transport/workAhead";
import { commitAssignedZones } from "../rules/transport/zonesCommit";
import { inDesktopShell } from "../platform/desktopBridge";
import { DRAFT_FLAGS, installBackend, type Backend } from "../widgets/backend";

// One sender per flag, so that two reports of a flag are never in flight at once.
const draftSenders = new Map(DRAFT_FLAGS.map((flag) => [flag, latestValueSender((dirty: boolean) => apiRequest(flag, { dirty }))]));

export const backendRoad: Backend = {
  request: apiRequest,
  command: invokeCommand,
  stored: latestWorkspace,
  saveCatalog: saveCatalogCommand,
  // A save that moved the view `before` was read in on by exactly one revision stored that save alone; otherwise it
  // was carried onto what another writer stored.
  othersStoredSince: (before) => {
    const held = heldWorkspace();
    return held !== undefined && isViewName(before) && !sameView(held, viewAfterSave(before));
  },
  assignZones: commitAssignedZones,
  downloadJson,
  reportDraft: (flag, dirty) => (draftSenders.get(flag) as (dirty: boolean) => Promise<void>)(dirty),
};

/** Installs the road for every screen and widget. A freshly loaded page holds no draft: a flag an earlier page left raised is cleared. */
export function installBackendRoad(): void {
  installBackend(backendRoad);
  if (inDesktopShell()) for (const flag of DRAFT_FLAGS) void backendRoad.reportDraft(flag, false);
}

/** The workspace another window stored since `shown` was read, when the view shown is no longer the stored one. */
export async function workspaceMovedSince(shown: Workspace): Promise<Workspace | undefined> {
  return (await workspaceIfMoved(shown)) as unknown as Workspace | undefined;
}

export { holdAheadWork, releaseAheadWork };
