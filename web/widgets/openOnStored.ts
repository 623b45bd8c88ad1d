// A screen's editor of a record opens on the record as stored: another window
// may have stored it since this one last read the workspace. The page asks
// first (a revision check; the whole read only when the store moved), and the
// editor opens on the record of that workspace.
import type { JsonRecord } from "../rules/values/json";
import type { Workspace } from "../rules/state/workspace";

/** The workspace as stored, taken in by the page first when another window stored since; none when there is none to show. */
export type StoredNow = () => Promise<Workspace | null>;

/**
 * Opens an editor (`open`) on `record` as `records` find it, by its id, in
 * the workspace as stored now, with that workspace. A record another window
 * deleted meanwhile opens nothing: the page shows the list without it.
 */
export async function openOnStored<R extends JsonRecord>(
  storedNow: StoredNow,
  records: (workspace: Workspace) => readonly R[],
  record: R,
  open: (stored: R, workspace: Workspace) => void,
): Promise<void> {
  const workspace = await storedNow();
  const stored = workspace && records(workspace).find((candidate) => candidate.id === record.id);
  if (workspace && stored) open(stored, workspace);
}
