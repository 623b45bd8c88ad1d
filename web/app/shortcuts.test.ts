// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { isEditableElement, nextZoom, shortcutKey, type ShortcutContext, type ShortcutEvent } from "./shortcuts";

const press = (key: string, fields: Partial<ShortcutEvent> & { altGraph?: boolean } = {}): ShortcutEvent => ({
  key,
  altKey: true,
  ctrlKey: true,
  metaKey: false,
  repeat: false,
  isComposing: false,
  defaultPrevented: false,
  ...fields,
  getModifierState: (name: string) => name === "AltGraph" && fields.altGraph === true,
});
const ON: ShortcutContext = { enabled: true, dialogOpen: false, editable: false, mac: false };

describe("shortcutKey", () => {
  it.each([
    ["Alt+Ctrl+3", press("3"), ON, "3"],
    ["Alt+Ctrl+N in capitals", press("N"), ON, "n"],
    ["Alt+Ctrl+=", press("="), ON, "="],
    ["shortcuts off", press("3"), { ...ON, enabled: false }, null],
    ["a dialog open", press("3"), { ...ON, dialogOpen: true }, null],
    ["typing in a field", press("3"), { ...ON, editable: true }, null],
    ["a repeat of a held key", press("n", { repeat: true }), ON, null],
    ["during composition", press("n", { isComposing: true }), ON, null],
    ["already handled", press("n", { defaultPrevented: true }), ON, null],
    ["AltGraph held", press("q", { altGraph: true }), ON, null],
    ["without Alt", press("3", { altKey: false }), ON, null],
    ["without Control", press("3", { ctrlKey: false }), ON, null],
    ["with Meta as well", press("3", { metaKey: true }), ON, null],
    ["a key that is no shortcut", press("x"), ON, null],
    ["page 8 has no shortcut", press("8"), ON, null],
    ["Option+Command on a Mac", press("s", { ctrlKey: false, metaKey: true }), { ...ON, mac: true }, "s"],
    ["Alt+Ctrl on a Mac", press("s"), { ...ON, mac: true }, null],
    ["Option+Command+Control on a Mac", press("s", { metaKey: true }), { ...ON, mac: true }, null],
  ])("%s", (_name, event, context, expected) => {
    expect(shortcutKey(event, context)).toBe(expected);
  });
});

describe("nextZoom", () => {
  it.each([
    ["+", 100, 110],
    ["=", 130, 140],
    ["+", 140, 140],
    ["-", 80, 80],
    ["-", 100, 90],
    ["0", 130, 100],
    ["+", undefined, 110],
    ["+", 104, 110],
    ["-", 115, 110],
  ])("%s at %s gives %s", (key, current, expected) => {
    expect(nextZoom(key, current)).toBe(expected);
  });
});

describe("isEditableElement", () => {
  it.each([
    ["<input>", true],
    ["<textarea></textarea>", true],
    ["<select></select>", true],
    ['<div contenteditable="true"></div>', true],
    ['<div contenteditable=""></div>', true],
    ['<div contenteditable="false"></div>', false],
    ["<button></button>", false],
  ])("%s", (html, expected) => {
    const holder = document.createElement("div");
    holder.innerHTML = html;
    expect(isEditableElement(holder.firstElementChild)).toBe(expected);
  });
});
