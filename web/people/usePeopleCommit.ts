// One people-catalog save at a time for a page: the guard that the page's
// changes and its attendance panel share.
import { useState } from "react";
import type { Workspace } from "../rules/state/workspace";
import type { PeopleCatalog } from "../rules/people/peopleCatalog";
import { commitPeopleCatalog } from "../widgets/peopleSaves";
import { useFocusBack } from "../widgets/useFocusBack";
import { useSaveTurn } from "../widgets/useSaveTurn";

/** Saves changes to the catalog, built on `base` (the page's workspace unless an editor read its record elsewhere). */
export type PeopleCommit = (changes: Partial<PeopleCatalog>, base?: Workspace) => Promise<void>;

export function usePeopleCommit(workspace: Workspace, apply: (workspace: Workspace) => void): { commit: PeopleCommit; busy: boolean } {
  const turn = useSaveTurn();
  const [busy, setBusy] = useState(false);
  // The page's buttons are disabled while a save runs: the one pressed has the focus back.
  const holdFocus = useFocusBack(busy);
  const commit: PeopleCommit = async (changes, base = workspace) => {
    turn.take();
    holdFocus();
    setBusy(true);
    try {
      await commitPeopleCatalog(base, changes, apply);
    } finally {
      turn.release();
      setBusy(false);
    }
  };
  return { commit, busy };
}
