// A form whose checks name the field they refuse: the field gets the focus,
// placed by the program, and is tied to the form's message line while that
// refusal is the message shown there.
import { useCallback, useState } from "react";
import { placeFocus } from "./placeFocus";
import { useMessageTie } from "./useMessageTie";

/**
 * Given the id of the form's message line and the message it shows, answers
 * the function that refuses the field of an id with a message: the caller
 * shows that message on the line.
 */
export function useFieldRefusal(messageId: string, shown: string): (fieldId: string, message: string) => void {
  const [refused, setRefused] = useState({ field: "", message: "" });
  useMessageTie(refused.field, messageId, shown !== "" && shown === refused.message);
  return useCallback((fieldId: string, message: string) => {
    setRefused({ field: fieldId, message });
    const field = document.getElementById(fieldId);
    if (field) placeFocus(field);
  }, []);
}
