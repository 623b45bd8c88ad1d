// An editor that shows a list one entry at a time keeps which entry each of
// its lists shows here, by the list's field key, so that a refusal over an
// entry (see conflictSpot) turns that list's pager to it, whatever the list.
import { useCallback, useState } from "react";
import type { ConflictSpot } from "../rules/editing/editingRoad";

/** A paged list's shown entry and its setter, as a pager's component takes them. */
export interface ShownEntry {
  shown: number;
  show: (at: number) => void;
}

export function useShownEntries() {
  const [shown, setShown] = useState<Readonly<Record<string, number>>>({});
  const show = useCallback((field: string, at: number) => setShown((held) => (held[field] === at ? held : { ...held, [field]: at })), []);
  /** The pager of the list of key `field`. */
  const pager = (field: string): ShownEntry => ({ shown: shown[field] ?? 0, show: (at) => show(field, at) });
  /** Turns the pager of a conflict's list to its entry; a conflict over a whole field leaves the pagers as they are. */
  const reveal = useCallback((spot: ConflictSpot | undefined) => {
    if (spot?.at !== undefined) show(spot.field, spot.at);
  }, [show]);
  return { pager, show, reveal };
}

export type ShownEntries = ReturnType<typeof useShownEntries>;
