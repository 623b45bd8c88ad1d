// A sectioned editor's "Next Section" and "Back" buttons change the section
// shown, and the button pressed may go with it ("Next Section" on the last but
// one section, "Back" on the second): the focus then goes to the first field of
// the section now shown instead of falling to the page.
import { useEffect, useRef, useState } from "react";
import { isDrawn } from "./isDrawn";
import { placeFocus } from "./placeFocus";

const CONTROLS = "input, select, textarea, button, [tabindex]";
// The tab strip and the button row stay where they are; hidden sections,
// controls the layout leaves out and read-only figures are not where a move
// should land.
const PASSED_BY = '[role="tablist"], .dialog-actions, [hidden]';

/** The first drawn control of the form's shown section that takes typing or a press. */
export function firstSectionControl(form: HTMLElement): HTMLElement | null {
  for (const control of form.querySelectorAll<HTMLElement>(CONTROLS)) {
    if (control.closest(PASSED_BY) || control.matches(":disabled") || control.tabIndex < 0) continue;
    if (control instanceof HTMLInputElement && (control.readOnly || control.type === "hidden")) continue;
    if (!isDrawn(control)) continue;
    return control;
  }
  return null;
}

/**
 * For the button row of a sectioned editor: `move` runs a section change and,
 * once the editor has drawn the section it leads to, focuses that section's
 * first field. An editor that refuses the move and focuses a field of its own
 * does so after this, from its own effect.
 */
export function useSectionMoveFocus<T extends HTMLElement>() {
  const row = useRef<T>(null);
  const [moves, setMoves] = useState(0);
  useEffect(() => {
    if (moves === 0) return;
    const form = row.current?.closest("form");
    const control = form && firstSectionControl(form);
    if (control) placeFocus(control);
  }, [moves]);
  const move = (change: () => void) => {
    change();
    setMoves((count) => count + 1);
  };
  return { row, move };
}
