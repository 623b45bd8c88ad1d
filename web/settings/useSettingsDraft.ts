// The settings draft, kept by the application so that it outlives the settings
// page: the page edits it, the frame follows its language, direction and text
// size, and an update install waits on it while it holds the owner's edits.
import { useCallback, useEffect, useRef, useState } from "react";
import { canonicalJson } from "../rules/values/canonicalJson";
import { isRecord, type JsonRecord } from "../rules/values/json";
import { textDirection } from "../rules/state/settings";
import type { AppUpdates } from "../screenContract/appUpdates";
import { isDraftDirty, zoomOf } from "./settingsDraft";
import { translateLabel } from "./translateLabel";
import { useAppUpdates } from "./useAppUpdates";
import { useSettingsDraftHold } from "./useSettingsDraftHold";

export interface SettingsDraft {
  /** The preferences copy of the workspace settings, edited as the page's draft. */
  draft: JsonRecord;
  setDraft: (draft: JsonRecord) => void;
  /** The stored settings the draft began from: what its edits are told against. */
  opened: JsonRecord;
  /** Begins the draft again from stored settings, showing `draft` (the stored settings when not given). */
  restart: (stored: JsonRecord, draft?: JsonRecord) => void;
  /** Puts a preference stored meanwhile into the draft and into what it began from. */
  takeStored: (key: string, value: unknown) => void;
  language: string;
  translate: (label: string) => string;
  /** The app-update state of the signed-in owner. */
  updates: AppUpdates;
}

/**
 * The draft of the settings as `stored` (those of the workspace shown, none signed out). The draft follows the
 * settings as stored (another window's, read through any screen) while the owner has not edited it; an edited draft
 * keeps the settings it opened on, and its save carries only the owner's edits.
 */
export function useSettingsDraft(stored: JsonRecord | undefined, email: string): SettingsDraft {
  const [draft, setDraft] = useState<JsonRecord>({});
  const [opened, setOpened] = useState<JsonRecord>({});

  // The effect is told by the settings' text, so that it holds no settings later ones have replaced.
  const storedText = canonicalJson(stored ?? null);
  const held = useRef({ stored, draft, opened });
  held.current = { stored, draft, opened };
  useEffect(() => {
    const { stored: now, draft: edited, opened: began } = held.current;
    if (!isRecord(now) || !isDraftDirty(began, now) || isDraftDirty(edited, began)) return;
    setOpened({ ...now });
    setDraft({ ...now });
  }, [storedText]);

  const restart = useCallback((from: JsonRecord, shown: JsonRecord = from) => {
    setOpened(from);
    setDraft(shown);
  }, []);
  const takeStored = useCallback((key: string, value: unknown) => {
    setDraft((before) => ({ ...before, [key]: value }));
    setOpened((before) => ({ ...before, [key]: value }));
  }, []);

  // The update install outlives the settings page; it waits on the settings draft as the owner left it.
  const hold = useSettingsDraftHold(draft, stored);
  const updates = useAppUpdates(email, hold.accept);

  const language = String(draft.language || stored?.language || "en");
  useEffect(() => {
    const root = document.documentElement;
    root.lang = String(draft.language || "en");
    root.dir = textDirection(String(draft.language || "en"), String(draft.direction || "auto"));
    root.style.setProperty("--scale", String(zoomOf(draft) / 100));
  }, [draft.language, draft.direction, draft.zoom]);
  const translate = useCallback((label: string) => translateLabel(language, label), [language]);

  return { draft, setDraft, opened, restart, takeStored, language, translate, updates };
}
