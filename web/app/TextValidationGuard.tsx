import { useEffect, useState } from "react";
import { createPortal } from "react-dom";
import { validateText } from "../rules/values/textValidation";
import { focusAfterDismiss } from "../widgets/focusAfterDismiss";
import { isDrawn } from "../widgets/isDrawn";
import { placeFocus } from "../widgets/placeFocus";
import { MessageLine } from "../widgets/MessageLine";
import { useMessageLine } from "../widgets/useMessageLine";
import { tieMessage } from "../widgets/useMessageTie";
import { controlRule, isCheckedControl, isTextControl, limitControl, type TextControl } from "./textControlRule";
import "./textValidationGuard.css";

const MESSAGE_ID = "text-validation-message";

function limitEveryControl(): void {
  for (const element of document.querySelectorAll("input, textarea")) {
    if (isTextControl(element)) limitControl(element);
  }
}

function markInvalid(control: TextControl): void {
  control.dataset.textInvalid = "true";
  control.setAttribute("aria-invalid", "true");
}

function clearMark(control: TextControl): void {
  control.setCustomValidity("");
  delete control.dataset.textInvalid;
  control.removeAttribute("aria-invalid");
}

/** The first failing box of a form with its message, in document order. */
function firstFailure(form: HTMLFormElement): { control: TextControl; message: string } | null {
  for (const element of form.querySelectorAll("input, textarea")) {
    if (!isTextControl(element) || !isCheckedControl(element)) continue;
    const message = validateText(element.value, controlRule(element));
    if (message) return { control: element, message };
  }
  return null;
}

/**
 * Where the focus goes from a pressed dismiss: the refused box while it is
 * drawn, else the dialog the message stands in, both at once (the dialog would
 * hand the focus of its taken-out dismiss to a neighbour), else where a
 * dismissed message leaves it.
 */
function giveFocusBack(refused: TextControl | null, dialog: HTMLElement | null): void {
  if (refused?.isConnected && isDrawn(refused)) placeFocus(refused);
  else if (dialog?.isConnected) placeFocus(dialog);
  else focusAfterDismiss(refused);
}

/**
 * Page-wide check of typed texts: every text box gets a length limit, and a form
 * whose visible boxes hold a text the rules refuse is not submitted. The box
 * refused last is described by the message while it shows.
 */
export function TextValidationGuard() {
  const [message, setMessage, messageTurn] = useMessageLine();
  const [refused, setRefused] = useState<TextControl | null>(null);

  useEffect(() => (message && refused?.isConnected ? tieMessage(refused, MESSAGE_ID) : undefined), [message, refused]);

  useEffect(() => {
    limitEveryControl();
    const observer = new MutationObserver(limitEveryControl);
    observer.observe(document.body, { childList: true, subtree: true });

    const onSubmit = (event: Event) => {
      if (!(event.target instanceof HTMLFormElement)) return;
      const failure = firstFailure(event.target);
      if (!failure) return;
      event.preventDefault();
      event.stopImmediatePropagation();
      markInvalid(failure.control);
      setRefused(failure.control);
      setMessage(failure.message);
      placeFocus(failure.control);
    };
    const onInput = (event: Event) => {
      const control = event.target;
      if (!(control instanceof Element) || !isTextControl(control) || control.dataset.textInvalid !== "true") return;
      clearMark(control);
      setMessage("");
    };

    document.addEventListener("submit", onSubmit, true);
    document.addEventListener("input", onInput, true);
    return () => {
      observer.disconnect();
      document.removeEventListener("submit", onSubmit, true);
      document.removeEventListener("input", onInput, true);
    };
  }, [setMessage]);

  if (!message) return null;
  // Drawn inside the dialog of the refused box, if it lies in one, for the keyboard to reach its dismiss from there.
  const dialog = refused?.isConnected ? refused.closest<HTMLElement>("[role='dialog']") : null;
  return createPortal(
    <MessageLine message={message} turn={messageTurn} id={MESSAGE_ID} className="text-validation-toast">
      <button
        type="button"
        className="icon"
        aria-label="Dismiss Validation Message"
        onClick={(event) => {
          if (document.activeElement === event.currentTarget) giveFocusBack(refused, dialog);
          setMessage("");
        }}
      >
        ×
      </button>
    </MessageLine>,
    dialog ?? document.body,
  );
}
