// A window shows the workspace it last read or stored; another window may
// have stored since. Before it shows an editor, or when it comes back to the
// front, a window asks whether the view it shows still names the stored state
// (the native side reads the revision alone) and reads the whole workspace
// only when it does not.
import { isRecord } from "../values/json";
import { forwarded } from "./forwardedPath";
import { isViewName, type HeldWorkspace } from "./heldWorkspace";
import { readWorkspace } from "./latestWorkspace";

/** The workspace as stored now when `shown` is no longer the stored state; none while it still is. */
export async function workspaceIfMoved(shown: unknown): Promise<HeldWorkspace | undefined> {
  if (isViewName(shown)) {
    const answer = await forwarded("workspace/current", { revision: shown.revision, view: shown.view });
    if (isRecord(answer) && answer.current === true) return undefined;
  }
  return readWorkspace();
}
