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

/**
 * Starts revealing the message lines that follow a press in `root`; returns the stop.
 * The page is watched only from a press until its message shows or the user
 * types, so typing and the work between presses pay nothing for it.
 */
export function revealAlertsAfterPress(root: Document): () => void {
  let watching = false;
  const observer = new MutationObserver((records) => {
    const shown = [...changedAlerts(records)].filter((alert) => alert.textContent?.trim());
    if (shown.length === 0) return;
    stopWatching();
    for (const alert of shown) alert.scrollIntoView?.({ block: "nearest", inline: "nearest" });
  });
  const press = () => {
    if (watching) return;
    observer.observe(root.body, { childList: true, characterData: true, subtree: true });
    watching = true;
  };
  function stopWatching() {
    observer.disconnect();
    watching = false;
  }
  root.addEventListener("click", press, true);
  root.addEventListener("submit", press, true);
  root.addEventListener("input", stopWatching, true);
  return () => {
    stopWatching();
    root.removeEventListener("click", press, true);
    root.removeEventListener("submit", press, true);
    root.removeEventListener("input", stopWatching, true);
  };
}
