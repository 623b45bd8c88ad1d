// A refusal shown after a press can land outside the window: below a dialog's
// fold, or at the top of a long page whose save button sits at the bottom.
// Each message line (role "alert", which also has it announced) that appears
// or changes after a press is scrolled into view. Typing takes the press
// back, so a message shown while the user types never moves the page.

const ALERT = '[role="alert"]';

/** The message lines a batch of page changes adds or rewrites. */
export function changedAlerts(records: readonly MutationRecord[]): Set<Element> {
  const alerts = new Set<Element>();
  for (const record of records) {
    const target = record.target instanceof Element ? record.target : record.target.parentElement;
    const around = target?.closest(ALERT);
    if (around) alerts.add(around);
    for (const node of record.addedNodes) {
      if (!(node instanceof Element)) continue;
      if (node.matches(ALERT)) alerts.add(node);
      for (const inner of node.querySelectorAll(ALERT)) alerts.add(inner);
    }
  }
  return alerts;
}

/** Starts revealing the message lines that follow a press in `root`; returns the stop. */
export function revealAlertsAfterPress(root: Document): () => void {
  let pressed = false;
  const press = () => {
    pressed = true;
  };
  const typed = () => {
    pressed = false;
  };
  const observer = new MutationObserver((records) => {
    if (!pressed) return;
    const shown = [...changedAlerts(records)].filter((alert) => alert.textContent?.trim());
    if (shown.length === 0) return;
    pressed = false;
    for (const alert of shown) alert.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  });
  observer.observe(root.body, { childList: true, characterData: true, subtree: true });
  root.addEventListener("click", press, true);
  root.addEventListener("submit", press, true);
  root.addEventListener("input", typed, true);
  return () => {
    observer.disconnect();
    root.removeEventListener("click", press, true);
    root.removeEventListener("submit", press, true);
    root.removeEventListener("input", typed, true);
  };
}
