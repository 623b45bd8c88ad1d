// Every refusal that names a field goes this one road: the field gets the
// focus, placed by the program once the form has drawn it (a refusal may first
// open the field's section), and is marked invalid and tied to the form's
// message line while that refusal is the message shown there. The owner's first
// edit of the field takes the mark, the tie and the message away.
import { useCallback, useEffect, useRef, useState } from "react";
import type { Refusal } from "../rules/values/failure";
import { placeFocus } from "./placeFocus";
import { fieldControl, useMessageTie } from "./useMessageTie";

/** A refusal, and the edit during whose handling it was made (a file box refused by its own choice), which is no later edit. */
type Refused = { field: string; message: string; turn: number; madeDuring: Event | null };

// The last edit dispatched in the window, noted before any handler sees it.
let latestEdit: Event | null = null;
const noteEdit = (event: Event) => {
  latestEdit = event;
};
if (typeof window !== "undefined") {
  window.addEventListener("input", noteEdit, true);
  window.addEventListener("change", noteEdit, true);
}

/** Whether `target` lies in the field of id `fieldId`. */
const inField = (fieldId: string, target: EventTarget | null) => target instanceof Node && (document.getElementById(fieldId)?.contains(target) ?? false);

/** The id of the control of each field a form's refusals name: a table, or a function of the field's key. */
export type FieldIds = Readonly<Record<string, string>> | ((field: string) => string | undefined);

const idOf = (fieldIds: FieldIds, field: string) => (typeof fieldIds === "function" ? fieldIds(field) : fieldIds[field]);

/** A form's message line as `useMessageLine` gives it: the message shown, and its setter. */
export type MessageLineState = readonly [string, (message: string) => void, ...unknown[]];

/**
 * Given the id of the form's message line and that line, answers the
 * function that refuses with a refusal: its message goes on the line, and,
 * when the refusal is a check's or a conflict's, the control of its first field (of the id
 * `fieldIds` gives its key) is focused once the form draws it, marked and
 * tied to the line. The owner's first edit of that field takes the mark, the
 * tie and the message away: the edit answers it.
 */
export function useFieldRefusal(messageId: string, line: MessageLineState, fieldIds: FieldIds = {}): (refusal: Refusal) => void {
  const [shown, show] = line;
  const [refused, setRefused] = useState<Refused>({ field: "", message: "", turn: 0, madeDuring: null });
  const showRef = useRef(show);
  showRef.current = show;
  const fieldIdsRef = useRef(fieldIds);
  fieldIdsRef.current = fieldIds;
  useMessageTie(refused.field, messageId, shown !== "" && shown === refused.message);
  useEffect(() => {
    if (refused.turn === 0 || refused.field === "") return;
    const control = fieldControl(refused.field);
    if (control) placeFocus(control);
  }, [refused.turn]);
  useEffect(() => {
    const { field, madeDuring } = refused;
    if (field === "") return;
    const onEdit = (event: Event) => {
      if (event === madeDuring || !inField(field, event.target)) return;
      setRefused((held) => (held.field === field ? { ...held, field: "" } : held));
      showRef.current("");
    };
    // Heard as the edit bubbles up to the document, after the form's own handler has taken the typed value in: a
    // render between the two would put the field's old value back.
    document.addEventListener("input", onEdit);
    document.addEventListener("change", onEdit);
    return () => {
      document.removeEventListener("input", onEdit);
      document.removeEventListener("change", onEdit);
    };
  }, [refused.field, refused.turn]);
  return useCallback((refusal: Refusal) => {
    const madeDuring = latestEdit;
    // A stale view names no field; a conflict's first field is shown with what is stored beside it.
    const key = refusal.kind === "stale" ? undefined : refusal.fields[0];
    const field = key === undefined ? "" : (idOf(fieldIdsRef.current, key) ?? "");
    showRef.current(refusal.message);
    setRefused((held) => ({ field, message: refusal.message, turn: held.turn + 1, madeDuring }));
  }, []);
}
