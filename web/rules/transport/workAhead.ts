// Work run ahead on a workspace the native side gave or a catalog save left,
// once the screen showing it has been painted and while no write waits: the
// first action on it then zones and checks only what it changed, and reads
// texts already shared.
import { assignZones } from "../catalogs/serviceZones";
import { shareRepeatedTexts } from "../values/sharedTexts";
import { checkChangedWorkspaceState } from "../workspace/workspaceChangeCheck";
import { heldWorkspace, type HeldWorkspace } from "./heldWorkspace";
import { writesUnfinished } from "./writeQueue";

// The zoning and the check every action ends with, run ahead. A state that
// fails is left for the action's own check, which gives the message; a copy
// is checked, as actions do.
export function checkAhead(workspace: HeldWorkspace): void {
  afterNextPaint(() => {
    if (heldWorkspace() !== workspace || writesUnfinished()) return;
    try {
      assignZones(workspace.state);
      checkChangedWorkspaceState({ ...workspace.state });
    } catch {
      // The next action's check fails the same way and says why.
    }
  });
}

// A workspace read whole has its repeated texts shared once its screen has
// been painted, in a task of its own queued before its check ahead, so that a
// click waits for one of the two at most.
export function shareTextsAhead(workspace: HeldWorkspace): void {
  afterNextPaint(() => {
    if (heldWorkspace() === workspace) shareRepeatedTexts(workspace.state);
  });
}

// Work ahead waits here while the screen that shows the workspace is not on
// screen yet (the splash after a sign-in keeps its time).
let aheadWorkHeld: (() => void)[] | null = null;

/** Holds the work run ahead on a workspace just read (sharing its texts, checking it) until `releaseAheadWork`. */
export function holdAheadWork(): void {
  aheadWorkHeld ??= [];
}

/** Lets the held work ahead run, in its order, once the screen shown now has been painted. */
export function releaseAheadWork(): void {
  const held = aheadWorkHeld;
  aheadWorkHeld = null;
  held?.forEach(afterNextPaint);
}

// Without frames to paint (no page), as soon as the running work is done.
// Work that comes due while work ahead is held joins it.
function afterNextPaint(work: () => void): void {
  const due = () => (aheadWorkHeld ? aheadWorkHeld.push(work) : work());
  if (typeof requestAnimationFrame === "function") requestAnimationFrame(() => setTimeout(due, 0));
  else setTimeout(due, 0);
}
