// Every refusal that names a field goes this one road: the first field it
// names gets the focus, placed by the program once the form has drawn it (a
// refusal may first open the field's section), and each field it names is
// marked invalid and tied to the form's message line while that refusal is the
// message shown there. A form that finds several issues at once refuses with
// the first and marks the fields of the others beside it. The owner's edit of a
// field takes its mark and tie away; once every field the refusal named has
// been edited, its message goes too. A press of a toggle button (a choice of
// roles) is an edit of the field it lies in.
import { useCallback, useEffect, useRef, useState } from "react";
import type { Refusal } from "../rules/values/failure";
import { placeFocus } from "./placeFocus";
import { fieldControl, markControl, tieMessage } from "./useMessageTie";

/**
 * A refusal as the form holds it: the ids of the fields it names and of those
 * refused beside it still marked, its message, and the edit during whose
 * handling it was made (a file box refused by its own choice), which is no
 * later edit.
 */
type Refused = { named: readonly string[]; beside: readonly string[]; message: string; turn: number; madeDuring: Event | null };

// The last edit dispatched in the window, noted before any handler sees it.
let latestEdit: Event | null = null;
const noteEdit = (event: Event) => {
  latestEdit = event;
};
if (typeof window !== "undefined") {
  window.addEventListener("input", noteEdit, true);
  window.addEventListener("change", noteEdit, true);
}

/** The id of the field among `fieldIds` that `target` lies in, if any. */
const fieldHolding = (fieldIds: readonly string[], target: EventTarget | null) =>
  target instanceof Node ? fieldIds.find((fieldId) => document.getElementById(fieldId)?.contains(target)) : undefined;

/** The id of the control of each field a form's refusals name: a table, or a function of the field's key. */
export type FieldIds = Readonly<Record<string, string>> | ((field: string) => string | undefined);

const idOf = (fieldIds: FieldIds, field: string) => (typeof fieldIds === "function" ? fieldIds(field) : fieldIds[field]);

/** A form's message line as `useMessageLine` gives it: the message shown, and its setter. */
export type MessageLineState = readonly [string, (message: string) => void, ...unknown[]];

/** The ids of the controls of a refusal's fields, those `fieldIds` knows. */
const idsOf = (fieldIds: FieldIds, refusal: Refusal) =>
  refusal.fields.map((field) => idOf(fieldIds, field)).filter((fieldId): fieldId is string => fieldId !== undefined);

/** The function that marks, and ties to the line, each field of a refusal; it takes them back when called. */
const marking = (fieldIds: readonly string[], messageId: string | null) => {
  const undo = fieldIds.flatMap((fieldId) => {
    const control = fieldControl(fieldId);
    if (!control) return [];
    return [messageId === null ? markControl(control) : tieMessage(control, messageId)];
  });
  return () => undo.forEach((takeBack) => takeBack());
};

/**
 * Given the id of the form's message line and that line, answers the
 * function that refuses with a refusal: its message goes on the line, and,
 * when the refusal is a check's or a conflict's, the control of its first field (of the id
 * `fieldIds` gives its key) is focused once the form draws it, and each field
 * it names is marked and tied to the line. The fields of the refusals given
 * `beside` it (the form's other issues) are marked while its message shows and
 * after it went, until the line shows another. The owner's edit of a field
 * takes its mark and tie away; the edit of the last field the refusal named
 * takes its message away too.
 */
export function useFieldRefusal(
  messageId: string,
  line: MessageLineState,
  fieldIds: FieldIds = {},
): (refusal: Refusal, beside?: readonly Refusal[]) => void {
  const [shown, show] = line;
  const [refused, setRefused] = useState<Refused>({ named: [], beside: [], message: "", turn: 0, madeDuring: null });
  const showRef = useRef(show);
  showRef.current = show;
  const fieldIdsRef = useRef(fieldIds);
  fieldIdsRef.current = fieldIds;
  const showing = shown !== "" && shown === refused.message;
  // Run after every drawing of the form: a field drawn only now (its section opened) is marked as well.
  useEffect(() => (showing ? marking(refused.named, messageId) : undefined));
  useEffect(() => (showing || shown === "" ? marking(refused.beside, null) : undefined));
  useEffect(() => {
    if (refused.turn === 0 || refused.named.length === 0) return;
    const control = fieldControl(refused.named[0]);
    if (control) placeFocus(control);
  }, [refused.turn]);
  useEffect(() => {
    const { named, beside, madeDuring } = refused;
    if (named.length === 0 && beside.length === 0) return;
    const onEdit = (event: Event) => {
      if (event.type === "click" && !(event.target instanceof Element && event.target.closest("[aria-pressed]"))) return;
      const edited = event === madeDuring ? undefined : fieldHolding([...named, ...beside], event.target);
      if (edited === undefined) return;
      if (named.length === 1 && named[0] === edited) showRef.current("");
      setRefused((held) =>
        held.turn === refused.turn ? { ...held, named: held.named.filter((id) => id !== edited), beside: held.beside.filter((id) => id !== edited) } : held,
      );
    };
    // Heard as the edit bubbles up to the document, after the form's own handler has taken the typed value in: a
    // render between the two would put the field's old value back.
    document.addEventListener("input", onEdit);
    document.addEventListener("change", onEdit);
    document.addEventListener("click", onEdit);
    return () => {
      document.removeEventListener("input", onEdit);
      document.removeEventListener("change", onEdit);
      document.removeEventListener("click", onEdit);
    };
  }, [refused]);
  return useCallback((refusal: Refusal, beside: readonly Refusal[] = []) => {
    const madeDuring = latestEdit;
    const ids = fieldIdsRef.current;
    // A stale view names no field; a conflict's fields are shown with what is stored beside them.
    const named = refusal.kind === "stale" ? [] : idsOf(ids, refusal);
    const besideIds = beside.flatMap((other) => idsOf(ids, other)).filter((fieldId) => !named.includes(fieldId));
    showRef.current(refusal.message);
    setRefused((held) => ({ named, beside: [...new Set(besideIds)], message: refusal.message, turn: held.turn + 1, madeDuring }));
  }, []);
}
