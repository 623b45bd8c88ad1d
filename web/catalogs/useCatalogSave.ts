import { useCallback, useRef, useState } from "react";
import type { Workspace } from "../rules/workspace";
import { failureMessage } from "../rules/failure";
import { CatalogSaveTimeout, storedWorkspaceAfter } from "./catalogSaves";

export const FINISH_CURRENT_SAVE = "Finish The Current Save First.";

export interface CatalogSaveRun {
  /** The workspace the page showed before the save. */
  before: Workspace;
  /** The workspace shown at once, before the command answers; without it nothing is applied until the save succeeds. */
  shown?: Workspace;
  persist: () => Promise<void>;
  /** What follows a successful save. */
  saved?: () => Promise<void>;
}

/**
 * One catalog save at a time for a page. A refused or rejected save puts back
 * the workspace the page had; a save whose wait ran out may still be stored,
 * so the page shows the stored workspace once the command has answered, and
 * stays busy until then.
 */
export function useCatalogSave(apply: (workspace: Workspace) => void) {
  const running = useRef(false);
  const [error, setError] = useState("");

  const save = useCallback(
    async (run: CatalogSaveRun) => {
      if (running.current) {
        setError(FINISH_CURRENT_SAVE);
        throw new Error(FINISH_CURRENT_SAVE);
      }
      running.current = true;
      setError("");
      let release = true;
      try {
        if (run.shown) apply(run.shown);
        await run.persist();
        await run.saved?.();
      } catch (failure) {
        setError(failureMessage(failure));
        if (failure instanceof CatalogSaveTimeout) {
          release = false;
          storedWorkspaceAfter(failure)
            .then(apply, () => run.shown && apply(run.before))
            .finally(() => {
              running.current = false;
            });
        } else if (run.shown) {
          apply(run.before);
        }
        throw failure;
      } finally {
        if (release) running.current = false;
      }
    },
    [apply],
  );

  return { save, error, setError };
}
