// A form whose checks name the field they refuse: the field gets the focus,
// placed by the program once the form has drawn it (a refusal may first open
// the field's section), and is tied to the form's message line while that
// refusal is the message shown there.
import { useCallback, useEffect, useState } from "react";
import { placeFocus } from "./placeFocus";
import { fieldControl, useMessageTie } from "./useMessageTie";

/**
 * Given the id of the form's message line and the message it shows, answers
 * the function that refuses the field of an id with a message: the caller
 * shows that message on the line.
 */
export function useFieldRefusal(messageId: string, shown: string): (fieldId: string, message: string) => void {
  const [refused, setRefused] = useState({ field: "", message: "", turn: 0 });
  useMessageTie(refused.field, messageId, shown !== "" && shown === refused.message);
  useEffect(() => {
    if (refused.turn === 0) return;
    const control = fieldControl(refused.field);
    if (control) placeFocus(control);
  }, [refused]);
  return useCallback((fieldId: string, message: string) => setRefused((held) => ({ field: fieldId, message, turn: held.turn + 1 })), []);
}
