import { useCallback } from "react";
import type { Workspace } from "../rules/state/workspace";
import { failureMessage, isRefusalOf } from "../rules/values/failure";
import { useMessageLine } from "../widgets/useMessageLine";
import { useSaveTurn } from "../widgets/useSaveTurn";
import { CatalogSaveTimeout, storedCatalogWorkspace, storedWorkspaceAfter } from "./catalogSaves";
import { backend } from "../widgets/backend";

export interface CatalogSaveRun {
  /** The workspace the page showed before the save. */
  before: Workspace;
  /** The workspace shown at once, before the command answers; without it nothing is applied until the save succeeds. */
  shown?: Workspace;
  persist: () => Promise<void>;
  /** What follows a successful save. */
  saved?: () => Promise<void>;
  /** Shows the workspace as stored after a save of unknown outcome; by default it is applied. */
  showStored?: (stored: Workspace) => Promise<void>;
}

// The workspace to show after a failed save, when it is not the one the page
// had: a save whose wait ran out may still be stored, and a save refused
// because another writer stored first is tried again on what that writer stored.
function storedAfter(failure: unknown): Promise<Workspace> | undefined {
  if (failure instanceof CatalogSaveTimeout) return storedWorkspaceAfter(failure);
  if (isRefusalOf(failure, "stale")) return storedCatalogWorkspace();
  return undefined;
}


/**
 * One catalog save at a time for a page. A refused or rejected save puts back
 * the workspace the page had; after a time-out or a stale refusal the page
 * shows the stored workspace once it can be read, and stays busy until then.
 */
export function useCatalogSave(apply: (workspace: Workspace) => void) {
  const turn = useSaveTurn();
  const [error, setError, errorTurn] = useMessageLine();

  const save = useCallback(
    async (run: CatalogSaveRun) => {
      try {
        turn.take();
      } catch (busy) {
        setError(failureMessage(busy));
        throw busy;
      }
      setError("");
      let release = true;
      try {
        if (run.shown) apply(run.shown);
        await run.persist();
        if (run.saved) await run.saved();
        else if (backend().othersStoredSince(run.before)) apply(await storedCatalogWorkspace());
      } catch (failure) {
        setError(failureMessage(failure));
        const stored = storedAfter(failure);
        if (stored) {
          release = false;
          stored
            .then(run.showStored ?? apply, () => run.shown && apply(run.before))
            .finally(turn.release);
        } else if (run.shown) {
          apply(run.before);
        }
        throw failure;
      } finally {
        if (release) turn.release();
      }
    },
    [apply, setError, turn],
  );

  return { save, error, errorTurn };
}
