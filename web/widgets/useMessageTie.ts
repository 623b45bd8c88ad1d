// A form's one message line often speaks of its fields: while both are shown,
// each is described by the message and marked invalid, so that a screen
// reader says the message with the field the focus was sent to.

const CONTROLS = "input, select, textarea, button, [role='group']";

const tokensOf = (value: string | null) => (value ?? "").split(/\s+/).filter(Boolean);

/**
 * The control of a field's id: the element itself, or the control inside it
 * (a phone's number, a city entry): a group of choices by its chosen one, as
 * the arrow keys move from there, else its first control.
 */
export function fieldControl(fieldId: string): HTMLElement | null {
  const element = document.getElementById(fieldId);
  if (!element || element.matches(CONTROLS)) return element;
  return element.querySelector<HTMLElement>("input[type='radio']:checked") ?? element.querySelector<HTMLElement>(CONTROLS) ?? element;
}

/** Marks `control` invalid unless it marks itself. Answers the function that takes the mark back. */
export function markControl(control: Element): () => void {
  const markedHere = !control.hasAttribute("aria-invalid");
  if (markedHere) control.setAttribute("aria-invalid", "true");
  return () => {
    if (markedHere) control.removeAttribute("aria-invalid");
  };
}

/** Describes `control` by the message of id `messageId`. Answers the function that takes the description back. */
function describeControl(control: Element, messageId: string): () => void {
  if (!tokensOf(control.getAttribute("aria-describedby")).includes(messageId)) {
    control.setAttribute("aria-describedby", [...tokensOf(control.getAttribute("aria-describedby")), messageId].join(" "));
  }
  return () => {
    const left = tokensOf(control.getAttribute("aria-describedby")).filter((token) => token !== messageId);
    if (left.length > 0) control.setAttribute("aria-describedby", left.join(" "));
    else control.removeAttribute("aria-describedby");
  };
}

/**
 * Ties the message of id `messageId` to `control`: `aria-describedby` names
 * the message and `aria-invalid` is set unless the control marks itself.
 * Answers the function that takes both back.
 */
export function tieMessage(control: Element, messageId: string): () => void {
  const undescribe = describeControl(control, messageId);
  const unmark = markControl(control);
  return () => {
    undescribe();
    unmark();
  };
}
