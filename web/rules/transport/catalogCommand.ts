// A catalog save goes to its own command, as what it changes in the stored
// workspace, and the held workspace takes the catalog as that command stores it.
import { stateWithCatalog } from "../catalogs/catalogMerge";
import { stateAfterCatalogSave, type CatalogBase } from "../editing/catalogEdit";
import { isRefusalOf } from "../values/failure";
import type { JsonRecord } from "../values/json";
import { stateChanges } from "../state/stateChanges";
import { callBridge } from "./bridgeCall";
import { dropHeldWorkspace, heldWorkspace, holdWorkspace, isViewName, sameView, viewAfterSave, type HeldWorkspace } from "./heldWorkspace";
import { readWorkspace } from "./latestWorkspace";
import { checkAhead } from "./workAhead";
import { enqueueWrite } from "./writeQueue";

/**
 * Saves a catalog through its command, after earlier writes, as the changes
 * it makes to the stored workspace in that workspace's view, so that only
 * what changed crosses to the native side. The catalog was built on `base`
 * (the held workspace when its view is not known); when the stored workspace has moved on
 * since, the screen's edit is carried onto the stored catalog and checked
 * again, and when the native side refuses the changes as stale, once more
 * onto the workspace read then. An edit whose record another writer removed
 * or changed is refused with the stale message and nothing is stored.
 * Answers null.
 */
export function saveCatalogCommand(name: string, businessId: string, catalog: unknown, base?: CatalogBase): Promise<unknown> {
  return enqueueWrite(async () => {
    let target = heldWorkspace() ?? (await readWorkspace());
    const from = base !== undefined && isViewName(base) ? base : target;
    for (let tries = 1; ; tries += 1) {
      const state = stateAfterCatalogSave(name, from.state, catalog, target.state, !sameView(from, target));
      if (state === undefined) return saveCatalogText(name, { businessId, catalog: JSON.stringify(catalog) });
      try {
        const answer = await callBridge(name, { businessId, revision: target.revision, view: target.view, changes: stateChanges(target.state, state) });
        if (!isViewName(answer)) throw new Error("Invalid workspace state");
        holdAfterCatalog(target, { ...target, revision: answer.revision, view: answer.view, state });
        return null;
      } catch (failure) {
        dropHeldWorkspace();
        if (!isRefusalOf(failure, "stale") || tries === 2) throw failure;
      }
      target = await readWorkspace();
    }
  });
}

// A stored catalog text moves the stored state on by exactly one revision of
// the view held, when nothing else wrote in between: the held workspace then
// takes the catalog as the command merged it. Should another writer have come
// first, the next action is refused as stale and reads the workspace.
export async function saveCatalogText(name: string, args: JsonRecord): Promise<unknown> {
  const before = heldWorkspace();
  try {
    const answer = await callBridge(name, args);
    const state = before ? stateWithCatalog(before.state, name, args.catalog) : undefined;
    holdAfterCatalog(before, before && state ? { ...before, ...viewAfterSave(before), state } : undefined);
    return answer;
  } catch (failure) {
    dropHeldWorkspace();
    throw failure;
  }
}

// The workspace a catalog save left is held while the one it started from still is.
function holdAfterCatalog(before: HeldWorkspace | undefined, after: HeldWorkspace | undefined): void {
  if (before && after && heldWorkspace() === before) checkAhead(holdWorkspace(after));
  else dropHeldWorkspace();
}
