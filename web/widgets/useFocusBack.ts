// A control disabled while the task it started runs cannot keep the focus: the
// web engine drops it to the page body, where a second press of the same key
// lands on nothing and Tab starts over from the top of the page. While the task
// runs, the focus waits instead on what holds the control (its dialog, section
// or form), marked busy; once the task is over the control has it back, unless
// the owner took the focus somewhere else meanwhile.
import { useCallback, useEffect, useLayoutEffect, useRef } from "react";
import { controlAtPlace, FOCUSABLE_CONTROLS, watchRemoval, type RemovalWatch } from "./focusAfterRemoval";
import { focusFallen, placeFocus } from "./placeFocus";

/** What may hold the focus for a disabled control, nearest first: its dialog, else its section, form or page. */
const HOLDERS = 'section, form, main, [role="region"]';

/** The element that waits with the focus for `control`, disabled by a task. */
function holderOf(control: HTMLElement): HTMLElement | null {
  return control.closest<HTMLElement>('[role="dialog"]') ?? control.closest<HTMLElement>(HOLDERS);
}

/**
 * Stops a key pressed on the waiting holder itself from doing the page's own work (Space scrolling it). A control
 * inside the holder (a Cancel the busy screen offers) keeps its own presses.
 */
const swallowPress = (event: KeyboardEvent) => {
  if (event.target !== event.currentTarget) return;
  if (event.key === " " || event.key === "Enter") event.preventDefault();
};

// The holders the focus waits on now, each with the control it waits for.
const waitingHolders = new WeakMap<Element, HTMLElement>();

/** Whether the focus only waits on a holder for a disabled control: a control the busy screen offers (a Cancel) may take it. */
export function focusOnlyWaits(): boolean {
  return document.activeElement !== null && waitingHolders.has(document.activeElement);
}

/** The control the owner is on: the one holding the focus, or the one the focus waits for while its task runs; null on the page body. */
export function ownersControl(): HTMLElement | null {
  const active = document.activeElement;
  if (!(active instanceof HTMLElement) || active === document.body) return null;
  return waitingHolders.get(active) ?? active;
}

/** Gives `holder` the focus for as long as `control`'s task runs, marked busy; returns what undoes the marks. */
function waitOn(holder: HTMLElement, control: HTMLElement): () => void {
  const addedTabIndex = !holder.hasAttribute("tabindex");
  const addedBusy = !holder.hasAttribute("aria-busy");
  if (addedTabIndex) holder.tabIndex = -1;
  if (addedBusy) holder.setAttribute("aria-busy", "true");
  holder.addEventListener("keydown", swallowPress);
  waitingHolders.set(holder, control);
  placeFocus(holder, { preventScroll: true });
  return () => {
    waitingHolders.delete(holder);
    holder.removeEventListener("keydown", swallowPress);
    if (addedBusy) holder.removeAttribute("aria-busy");
    // A holder that keeps the focus (its control went with the task) stays able to hold it.
    if (addedTabIndex && document.activeElement !== holder) holder.removeAttribute("tabindex");
  };
}

const canTakeFocus = (control: HTMLElement) => control.isConnected && !control.matches(":disabled");

/** Gives what notes the focused control before a task that sets `busy` may disable it. */
export function useFocusBack(busy: boolean): () => void {
  const held = useRef<HTMLElement | null>(null);
  // The holder the focus waits on while the task runs, what ends its wait, and the watch on the control's place.
  const waiting = useRef<{ holder: HTMLElement; release: () => void; removal: RemovalWatch } | null>(null);

  // Before the page is drawn with the control disabled, the focus moves to its holder.
  useLayoutEffect(() => {
    const control = held.current;
    if (!busy || !control || !control.matches(":disabled") || !(focusFallen() || document.activeElement === control)) return;
    const holder = holderOf(control);
    if (holder) waiting.current = { holder, release: waitOn(holder, control), removal: watchRemoval(control) };
  }, [busy]);

  useEffect(() => {
    const control = held.current;
    if (busy || !control) return;
    held.current = null;
    const wait = waiting.current;
    waiting.current = null;
    const focusWaited = wait !== null && document.activeElement === wait.holder;
    if ((focusWaited || focusFallen()) && canTakeFocus(control)) placeFocus(control);
    else if (focusWaited) {
      // A control that went with the task hands the focus to what stands where it stood.
      const next = controlAtPlace(wait.holder, FOCUSABLE_CONTROLS, wait.removal.place());
      if (next) placeFocus(next);
    }
    wait?.removal.stop();
    wait?.release();
  }, [busy]);

  // Leaving the page while the task runs takes the marks away.
  useEffect(
    () => () => {
      waiting.current?.removal.stop();
      waiting.current?.release();
    },
    [],
  );

  return useCallback(() => {
    held.current = document.activeElement instanceof HTMLElement ? document.activeElement : null;
  }, []);
}
