// The one editing road of every editor that saves a whole record or section:
// the form as it opened (with what it was read from) and the owner's draft,
// sent together; after a refusal because another window stored first, the
// editor goes on from what is stored now (see rules/editingRoad).
import { useCallback, useRef, useState, type SetStateAction } from "react";
import { DELETED_ELSEWHERE, conflictRefusal, draftOnStored, isChangedElsewhere, stillTyped, type FieldConflict } from "../rules/editing/editingRoad";
import type { EditorFields } from "../rules/editing/editorFields";
import type { JsonRecord } from "../rules/values/json";
import type { Workspace } from "../rules/state/workspace";

/** The form an editor opened, and what it read it from (a catalog's workspace), which its save builds on. */
export interface OpenedForm<F extends JsonRecord = JsonRecord, B = unknown> {
  form: F;
  base: B;
}

export interface EditingRoadOptions<F extends JsonRecord, B> {
  opened: OpenedForm<F, B>;
  /** The form the editor would open now on the record as stored; none when the record is gone. */
  reopen: () => Promise<OpenedForm<F, B> | undefined>;
  /** Fields worked out from the rest of the record, always taken as stored. */
  derived?: readonly string[];
  /** The editor's fields, which the refusal that names some of them takes their captions from. */
  fields?: EditorFields;
}


export function useEditingRoad<F extends JsonRecord, B = unknown>({ opened, reopen, derived = [], fields = {} }: EditingRoadOptions<F, B>) {
  const [held, setHeld] = useState(opened);
  const [form, setFormState] = useState<F>(opened.form);
  const [conflicts, setConflicts] = useState<FieldConflict[]>([]);
  const heldRef = useRef(held);
  heldRef.current = held;

  /** Changes the draft; a field or entry in conflict that the owner edits again is no longer shown as one. */
  const setForm = useCallback((next: SetStateAction<F>) => {
    setFormState((current) => {
      const changed = typeof next === "function" ? next(current) : next;
      setConflicts((held) => (held.length === 0 ? held : held.filter((conflict) => stillTyped(conflict, changed))));
      return changed;
    });
  }, []);

  /**
   * Saves `sent` (the draft unless given) as an edit of the opened form. A refusal
   * because another window stored first moves the editor onto the stored
   * record and fails with the fields both changed named (carrying their keys), or with the refusal
   * itself when the owner's edits all still apply.
   */
  const send = useCallback(
    async <T>(save: (sent: F, opened: OpenedForm<F, B>) => Promise<T>, sent: F): Promise<T> => {
      const from = heldRef.current;
      try {
        const answer = await save(sent, from);
        setConflicts([]);
        return answer;
      } catch (failure) {
        if (!isChangedElsewhere(failure)) throw failure;
        const stored = await reopen().catch(() => null);
        if (stored === null) throw failure;
        if (stored === undefined) throw new Error(DELETED_ELSEWHERE);
        const next = draftOnStored(from.form, sent, stored.form, derived);
        const moved = { form: next.openedForm as F, base: stored.base };
        heldRef.current = moved;
        setHeld(moved);
        setFormState(next.draft as F);
        setConflicts(next.conflicts);
        throw next.conflicts.length > 0 ? conflictRefusal(next.conflicts, fields) : failure;
      }
    },
    [reopen, derived, fields],
  );

  /** Begins again from a record as stored now (after a save, or a cancel): it is the opened form and the draft. */
  const restart = useCallback((next: OpenedForm<F, B>) => {
    heldRef.current = next;
    setHeld(next);
    setFormState(next.form);
    setConflicts([]);
  }, []);

  return { opened: held, form, setForm, conflicts, send, restart };
}

export type EditingRoad<F extends JsonRecord = JsonRecord, B = unknown> = ReturnType<typeof useEditingRoad<F, B>>;

/**
 * How an editor of a record of the workspace opens again on the workspace as
 * stored (as `stored` reads it for its page): the form of its record there,
 * or a new record's own form; none when its record is gone.
 */
export function reopenIn<F extends JsonRecord>(
  stored: () => Promise<Workspace>,
  opened: F,
  formIn: (workspace: Workspace, id: string) => F | undefined,
): () => Promise<OpenedForm<F, Workspace> | undefined> {
  return async () => {
    const workspace = await stored();
    const form = typeof opened.id === "string" && opened.id !== "" ? formIn(workspace, opened.id) : opened;
    return form && { form, base: workspace };
  };
}

/**
 * The workspace an edit is built on: the one its editor read the record from;
 * for a new record, the page's as it stands, where a copy of it that a save
 * of unknown outcome stored late is found and edited.
 */
export function editBase<B>(opened: OpenedForm<JsonRecord, B>, page: B): B {
  return typeof opened.form.id === "string" && opened.form.id !== "" ? opened.base : page;
}
