/**
 * The open modal dialogs, innermost last. Only the innermost one answers the
 * keyboard, and the page behind stops scrolling from the first opened until the
 * last closed.
 */
const openDialogs: HTMLElement[] = [];
let pageOverflow = "";

export function pushDialog(dialog: HTMLElement): void {
  if (openDialogs.length === 0) pageOverflow = document.body.style.overflow;
  openDialogs.push(dialog);
  document.body.style.overflow = "hidden";
}

export function removeDialog(dialog: HTMLElement): void {
  const index = openDialogs.lastIndexOf(dialog);
  if (index >= 0) openDialogs.splice(index, 1);
  if (openDialogs.length === 0) document.body.style.overflow = pageOverflow;
}

export function isInnermostDialog(dialog: HTMLElement): boolean {
  return openDialogs[openDialogs.length - 1] === dialog;
}

/** The innermost open dialog, if any. */
export function innermostDialog(): HTMLElement | undefined {
  return openDialogs.at(-1);
}
