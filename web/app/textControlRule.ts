// How the page-wide guard reads a text box: which boxes it looks at, and the
// text rule it checks each one by.
import type { TextKind, TextRule } from "../rules/values/textValidation";
import { englishLabel } from "../settings/translateLabel";
import { isDrawn } from "../widgets/isDrawn";

const TEXT_INPUT_TYPES = new Set(["text", "email", "tel", "url", "search"]);

const TEXTAREA_LIMIT = 10_000;
const EMAIL_LIMIT = 254;
const PHONE_LIMIT = 40;
const DEFAULT_LIMIT = 500;

export type TextControl = HTMLInputElement | HTMLTextAreaElement;

/** A text area, or an input that takes typed text. */
export function isTextControl(element: Element): element is TextControl {
  if (element instanceof HTMLTextAreaElement) return true;
  return element instanceof HTMLInputElement && TEXT_INPUT_TYPES.has(element.type);
}

/**
 * The caption of a box: its own label, else its field's caption, else its id. The messages are written in English:
 * a caption shown in the interface language goes into them as the English label it translates, so that a message
 * reads in one language.
 */
function controlLabel(control: TextControl): string {
  const caption = control.getAttribute("aria-label") || control.closest("label")?.querySelector("span")?.textContent?.trim();
  if (caption) return englishLabel(document.documentElement.lang, caption);
  return control.id || "Text";
}

const NAMED_KINDS: ReadonlySet<string> = new Set<TextKind>(["text", "email", "phone", "postal", "city", "website"]);
// The kinds a box's own type or keyboard says, whatever language its caption is in. A telephone
// box is checked as a phone only where it names that kind: the people editors and the company
// setup check their numbers themselves, in their own words.
const KIND_OF_TYPE: Readonly<Record<string, TextKind>> = { email: "email", url: "website" };

/** The kind of text a box takes: the kind it names (a phone, a postal code, a city), else the kind its type or keyboard says. */
function kindOfControl(control: TextControl): TextKind {
  const named = control.dataset.textKind;
  if (named !== undefined && NAMED_KINDS.has(named)) return named as TextKind;
  const type = control instanceof HTMLInputElement ? control.type : "";
  return KIND_OF_TYPE[type] ?? KIND_OF_TYPE[control.getAttribute("inputmode") ?? ""] ?? "text";
}

function defaultLimit(control: TextControl, kind: TextKind): number {
  if (control instanceof HTMLTextAreaElement) return TEXTAREA_LIMIT;
  if (kind === "email") return EMAIL_LIMIT;
  if (kind === "phone") return PHONE_LIMIT;
  return DEFAULT_LIMIT;
}

/** The rule a box is checked by; an empty box always passes (nothing is required here). */
export function controlRule(control: TextControl): TextRule {
  const label = controlLabel(control);
  const kind = kindOfControl(control);
  const ownLimit = control.hasAttribute("maxlength") ? control.maxLength : -1;
  return {
    label,
    kind,
    required: false,
    multiline: control instanceof HTMLTextAreaElement,
    maxLength: ownLimit >= 0 ? ownLimit : defaultLimit(control, kind),
  };
}

/** Gives a box without a length limit of its own the limit of its rule. */
export function limitControl(control: TextControl): void {
  if (control.readOnly || control.hasAttribute("maxlength")) return;
  control.maxLength = controlRule(control).maxLength;
}

/** Whether a box takes part in a form's check: editable, enabled and drawn on the page. */
export function isCheckedControl(control: TextControl): boolean {
  return !control.readOnly && !control.disabled && isDrawn(control);
}
