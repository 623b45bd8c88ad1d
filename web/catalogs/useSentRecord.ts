import { useEffect, useRef } from "react";
import { storedOrNextNumber } from "../rules/state/recordNumbers";

/**
 * The stored record an open editor's save edits. A save of a new record
 * whose wait ran out may still be stored, and its late answer puts the record
 * on the page: the editor's next save then edits that record instead of
 * adding a copy under a new number, and shows that record's number. The
 * record an editor has sent is remembered until another editor opens.
 */
export function useSentRecord(editor: unknown) {
  const sent = useRef<string | undefined>(undefined);
  useEffect(() => {
    sent.current = undefined;
  }, [editor]);
  /** The record of `list` the form edits: its own, else the one this editor has sent. */
  const storedOf = <T extends { id?: unknown }>(list: readonly T[], form: { id?: unknown }): T | null => {
    const id = typeof form.id === "string" && form.id !== "" ? form.id : sent.current;
    return id === undefined ? null : (list.find((record) => record.id === id) ?? null);
  };
  return {
    storedOf,
    /** The number the form is saved under: that of the record it edits, else the next free one. */
    numberOf(list: readonly { id?: unknown; number?: unknown }[], form: { id?: unknown }, prefix: string): string {
      return storedOrNextNumber(storedOf(list, form), list, prefix);
    },
    /** Notes the record a save is about to send. */
    sending<T extends { id: string }>(record: T): T {
      sent.current = record.id;
      return record;
    },
  };
}
