import { desktopBridge } from "./desktopBridge";

export type WindowCommand = "window_start_drag" | "window_minimize" | "window_toggle_maximize" | "window_close";

/** What a title-bar handler reads of a mouse event. */
type PointerPress = { button: number; target: EventTarget | null };

const INTERACTIVE = 'button, input, select, textarea, a, [role="button"]';
const PRIMARY_BUTTON = 0;

/**
 * Sends a window command to the calling window. The command goes out before this
 * returns, so a drag starts while the mouse button is still down. Failures are
 * ignored: the window simply does not move.
 */
export function sendWindowCommand(command: WindowCommand): void {
  const bridge = desktopBridge();
  if (!bridge) return;
  try {
    bridge.invoke(command, {}).catch(() => undefined);
  } catch {
    // A bridge that throws outright is treated like a refused command.
  }
}

function onInteractiveElement(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(INTERACTIVE) !== null;
}

/** Mouse-down on a title bar: moves the window, unless pressed on a control or with another button. */
export function startWindowDrag(event: PointerPress): void {
  if (event.button !== PRIMARY_BUTTON || onInteractiveElement(event.target)) return;
  sendWindowCommand("window_start_drag");
}

/** Double-click on a title bar: maximizes or restores the window. */
export function toggleMaximizeOnDoubleClick(event: PointerPress): void {
  if (onInteractiveElement(event.target)) return;
  sendWindowCommand("window_toggle_maximize");
}

/** Both handlers, ready to spread onto a title-bar element. */
export const titleBarHandlers = {
  onMouseDown: startWindowDrag,
  onDoubleClick: toggleMaximizeOnDoubleClick,
};
