// Keyboard shortcuts: Alt+Ctrl (Option+Command on a Mac) with one key, never
// while typing, composing, repeating, with AltGraph or with a dialog open.
import { DEFAULT_ZOOM } from "../rules/state/settings";
import { readStored } from "../rules/values/storedNumbers";

export interface ShortcutEvent {
  key: string;
  altKey: boolean;
  ctrlKey: boolean;
  metaKey: boolean;
  repeat: boolean;
  isComposing: boolean;
  defaultPrevented: boolean;
  getModifierState(key: string): boolean;
}

export interface ShortcutContext {
  enabled: boolean;
  dialogOpen: boolean;
  /** The key was pressed in an input, text area, select or editable element. */
  editable: boolean;
  mac: boolean;
}

const SHORTCUT_KEYS = new Set(["n", "q", "f", "s", "1", "2", "3", "4", "5", "6", "7", "+", "=", "-", "0"]);

export const ZOOM_STEP = 10;
export const MIN_ZOOM = 80;
export const MAX_ZOOM = 140;

/** The shortcut key a key press stands for, or null. */
export function shortcutKey(event: ShortcutEvent, context: ShortcutContext): string | null {
  if (!context.enabled || context.dialogOpen || context.editable) return null;
  if (event.defaultPrevented || event.isComposing || event.repeat) return null;
  if (event.getModifierState("AltGraph") || !event.altKey) return null;
  if (context.mac ? !event.metaKey || event.ctrlKey : !event.ctrlKey || event.metaKey) return null;
  const key = event.key.toLowerCase();
  return SHORTCUT_KEYS.has(key) ? key : null;
}

export const isZoomKey = (key: string): boolean => key === "+" || key === "=" || key === "-" || key === "0";

/** The text size a zoom key asks for: a step from the current size on the grid of 10, within 80 to 140; "0" resets. */
export function nextZoom(key: string, current: unknown): number {
  if (key === "0") return DEFAULT_ZOOM;
  const size = readStored("textSize", current) ?? DEFAULT_ZOOM;
  const step = key === "-" ? -ZOOM_STEP : ZOOM_STEP;
  const next = Math.round(size / ZOOM_STEP) * ZOOM_STEP + step;
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, next));
}

/** Whether an element takes typed text: an input, text area, select, or content-editable element. */
export function isEditableElement(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  const tag = target.tagName;
  if (tag === "INPUT" || tag === "TEXTAREA" || tag === "SELECT") return true;
  const editable = target.getAttribute("contenteditable");
  return editable !== null && editable !== "false";
}

/** Whether the platform is Apple's, where Command stands for Control. */
export function isApplePlatform(platform: string): boolean {
  return /Mac|iPhone|iPad/.test(platform);
}
