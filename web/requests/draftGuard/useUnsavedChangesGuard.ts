import { useEffect } from "react";
import { reportRequestDraft } from "./requestDraft";

function holdPageOnLeave(event: BeforeUnloadEvent): void {
  event.preventDefault();
  event.returnValue = "";
}

/**
 * Guards an editor's unsaved changes: the native side's request-draft flag
 * follows `dirty`, the page asks before unloading while it is set, and the
 * flag is cleared when the editor goes away.
 */
export function useUnsavedChangesGuard(dirty: boolean): void {
  useEffect(() => {
    void reportRequestDraft(dirty);
  }, [dirty]);

  useEffect(() => () => void reportRequestDraft(false), []);

  useEffect(() => {
    if (!dirty) return;
    window.addEventListener("beforeunload", holdPageOnLeave);
    return () => window.removeEventListener("beforeunload", holdPageOnLeave);
  }, [dirty]);
}
