// Every refusal that names a field goes this one road: the field gets the
// focus, placed by the program once the form has drawn it (a refusal may first
// open the field's section), and is marked invalid and tied to the form's
// message line while that refusal is the message shown there. The owner's first
// edit of the field takes the mark and the tie away.
import { useCallback, useEffect, useRef, useState } from "react";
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

/**
 * Given the id of the form's message line and the message it shows, answers
 * the function that refuses the field of an id with a message: the caller
 * shows that message on the line. `edited`, when given, is called at the
 * owner's first edit of the refused field (to take a message away that the
 * edit answers).
 */
export function useFieldRefusal(messageId: string, shown: string, edited?: () => void): (fieldId: string, message: string) => void {
  const [refused, setRefused] = useState<Refused>({ field: "", message: "", turn: 0, madeDuring: null });
  const editedRef = useRef(edited);
  editedRef.current = edited;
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
      editedRef.current?.();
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
  return useCallback((fieldId: string, message: string) => {
    const madeDuring = latestEdit;
    setRefused((held) => ({ field: fieldId, message, turn: held.turn + 1, madeDuring }));
  }, []);
}
