// A form's one message line often speaks of one field: while both are shown,
// that field is described by the message and marked invalid, so that a screen
// reader says the message with the field the focus was sent to.
import { useEffect } from "react";

const CONTROLS = "input, select, textarea, button, [role='group']";

const tokensOf = (value: string | null) => (value ?? "").split(/\s+/).filter(Boolean);

/** The control of a field's id: the element itself, or the first control inside it (a phone's number, a city entry). */
export function fieldControl(fieldId: string): HTMLElement | null {
  const element = document.getElementById(fieldId);
  if (!element || element.matches(CONTROLS)) return element;
  return element.querySelector<HTMLElement>(CONTROLS) ?? element;
}

/**
 * Ties the message of id `messageId` to `control`: `aria-describedby` names
 * the message and `aria-invalid` is set unless the control marks itself.
 * Answers the function that takes both back.
 */
export function tieMessage(control: Element, messageId: string): () => void {
  if (!tokensOf(control.getAttribute("aria-describedby")).includes(messageId)) {
    control.setAttribute("aria-describedby", [...tokensOf(control.getAttribute("aria-describedby")), messageId].join(" "));
  }
  const markedHere = !control.hasAttribute("aria-invalid");
  if (markedHere) control.setAttribute("aria-invalid", "true");
  return () => {
    const left = tokensOf(control.getAttribute("aria-describedby")).filter((token) => token !== messageId);
    if (left.length > 0) control.setAttribute("aria-describedby", left.join(" "));
    else control.removeAttribute("aria-describedby");
    if (markedHere) control.removeAttribute("aria-invalid");
  };
}

/**
 * Ties the message of id `messageId` to the field of id `fieldId` while
 * `shown`; the tie is taken back when either goes.
 */
export function useMessageTie(fieldId: string, messageId: string, shown: boolean): void {
  useEffect(() => {
    if (!shown || fieldId === "") return;
    const control = fieldControl(fieldId);
    return control ? tieMessage(control, messageId) : undefined;
  }, [fieldId, messageId, shown]);
}
